/*
 * Builds the pixels an image control shows, independent of the window toolkit. Make first copies
 * the bitmap into the view by nearest pixel, then dims what lies outside Cut, draws the frame and
 * finally the lines, so the marks overlie the picture without changing it. The marks are placed by
 * ViewAt, the inverse of the copy's column and row mapping. OneColour and PicturePoint work from
 * the image alone and need no earlier Make.
 */
#include "platform/controls/ImageShown.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/TImage.h"
#include "platform/graphics/WalkLine.h"

namespace {

// The first view position showing source position `at` or beyond, with
// `shown` view pixels for `source` picture pixels.
int ViewAt(int at, int source, int shown) {
  // Rounds up, because the copy rounds down. With 10 picture pixels shown in 4, the view shows
  // columns 0, 2, 5 and 7; position 3 gives (12 + 9) / 10 = 2, the view column showing 5.
  return static_cast<int>((static_cast<long long>(at) * shown + source - 1) / source);
}

// Halves each channel and adds 0x20, so white becomes 0x9F and black 0x20. The mask drops the bit
// shifted in from the neighbouring channel, and no sum carries over.
std::uint32_t Dimmed(std::uint32_t p) { return 0xFF000000u | (((p >> 1) & 0x7F7F7Fu) + 0x202020u); }

}  // namespace

std::optional<TColor> ImageShown::OneColour(const TImage& image) {
  const TBitmap* bitmap = image.Picture().Bitmap();
  if (!bitmap || bitmap->Empty() || !image.Lines.empty()) return std::nullopt;
  if (bitmap->Width() > image.Cut.Right || bitmap->Height() > image.Cut.Bottom) return std::nullopt;
  return bitmap->UniformColor();
}

TPoint ImageShown::PicturePoint(const TImage& image, int x, int y, int width, int height) {
  const TBitmap* bitmap = image.Picture().Bitmap();
  if (!image.Stretch || !bitmap || bitmap->Empty() || width <= 0 || height <= 0) return {x, y};
  auto scaled = [](int at, int shown, int source) {
    // Takes the centre of the view pixel. floor keeps points left of or above the control
    // negative: -1 in a view twice the picture's size gives -0.25, so -1, where a plain cast would
    // give 0.
    return static_cast<int>(std::floor((at + 0.5) * source / shown));
  };
  return {scaled(x, width, bitmap->Width()), scaled(y, height, bitmap->Height())};
}

bool ImageShown::Make(const TImage& image, int width, int height) {
  const TBitmap* bitmap = image.Picture().Bitmap();
  width_ = height_ = 0;
  pixels_.clear();
  if (!bitmap) return false;
  const int source_w = bitmap->Width(), source_h = bitmap->Height();
  width_ = std::max(image.Stretch ? width : std::min(width, source_w), 0);
  height_ = std::max(image.Stretch ? height : std::min(height, source_h), 0);
  // White is what remains when the bitmap is empty: the view then still counts as made.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0xFFFFFFFFu);
  if (bitmap->Empty() || width_ == 0 || height_ == 0) return true;

  // The view's pixel (x, y) shows the picture's (source_x[x], source_y(y)).
  const int across = image.Stretch ? width_ : source_w, down = image.Stretch ? height_ : source_h;
  std::vector<int> source_x(width_);
  for (int x = 0; x < width_; ++x) source_x[x] = static_cast<int>(static_cast<long long>(x) * source_w / across);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* in = bitmap->ScanLine(static_cast<int>(static_cast<long long>(y) * source_h / down));
    std::uint32_t* out = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* p = in + source_x[x] * 3;
      out[x] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
  }
  auto plot = [&](int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
  };

  const TRect& cut = image.Cut;
  if (cut.Right > 0 && cut.Bottom > 0 && (source_w > cut.Right || source_h > cut.Bottom)) {
    // Unstretched, the control may be narrower than the cut, so the edge is held to the view.
    const int right = std::min(ViewAt(cut.Right, source_w, across), width_);
    const int bottom = std::min(ViewAt(cut.Bottom, source_h, down), height_);
    // Rows above `bottom` are dimmed from `right` on, the rows below it across their whole width.
    for (int y = 0; y < height_; ++y)
      for (int x = y < bottom ? right : 0; x < width_; ++x) {
        std::uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
        p = Dimmed(p);
      }
    // A frame a dark and a light pixel wide, seen on any picture.
    for (int i = 0; i < 2; ++i) {
      const std::uint32_t colour = i ? 0xFFFFFFFFu : 0xFF000000u;
      for (int y = 0; y < bottom; ++y) plot(right - 1 - i, y, colour);
      for (int x = 0; x < right; ++x) plot(x, bottom - 1 - i, colour);
    }
  }

  for (const TImage::Line& line : image.Lines) {
    const TPoint from{ViewAt(line.from.x, source_w, across), ViewAt(line.from.y, source_h, down)};
    const TPoint to{ViewAt(line.to.x, source_w, across), ViewAt(line.to.y, source_h, down)};
    // Walked in view pixels, so that shrinking cannot drop a line. An end at the picture's full
    // width maps to one past the view, which plot discards.
    WalkLine(from, to, [&](int x, int y) { plot(x, y, 0xFF000000u); });
  }
  return true;
}
