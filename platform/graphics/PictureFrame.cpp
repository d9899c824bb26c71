/*
 * Keeps one square inside a picture and draws it at a wanted side. MoveBy and ZoomBy go through
 * Set, which clamps size and place, while SetExactly and Centre write the square directly. Drawing
 * first looks for a ready render of this very square and side, then scales from the overview or
 * the picture. For a large picture, Preview draws from a small copy kept after its first use.
 */
#include "platform/graphics/PictureFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Resample.h"

RenderSource SourceOfRender(int overview_factor, const SquareFrame& square, int target) {
  // The whole-number division rounds down, so the overview must hold two full pixels for each
  // target pixel: at factor 4 and target 256, a square of 2048 gives 512 and passes, 2047 gives
  // 511 and is drawn from the picture.
  if (overview_factor > 1 && square.size / overview_factor >= 2 * target) {
    const double factor = overview_factor;
    return {true, square.left / factor, square.top / factor, square.size / factor};
  }
  return {false, static_cast<double>(square.left), static_cast<double>(square.top), static_cast<double>(square.size)};
}

PreviewCopy PreviewCopyOf(int width, int height, int target) {
  const int shorter = std::min(width, height);
  if (shorter <= 4 * target) return {};
  // For 4000 x 3000 at target 256, the scale is 512 / 3000 and the copy 683 x 512.
  const double scale = 2.0 * target / shorter;
  return {true, scale, static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale))};
}

PictureFrame::PictureFrame(std::shared_ptr<const TBitmap> picture, int least, MadeRenders made)
    : picture_(std::move(picture)), width_(picture_->Width()), height_(picture_->Height()), least_(least),
      made_(std::move(made)) {
  Centre();
}

PictureFrame::PictureFrame(int width, int height, int least, MadeRenders made)
    : width_(width), height_(height), least_(least), square_(made.square), made_(std::move(made)) {}

bool PictureFrame::Inside(int width, int height, const SquareFrame& s) {
  // Taking the size from the width, not adding it to left, keeps a huge left from overflowing.
  return s.size >= 1 && s.left >= 0 && s.top >= 0 && s.left <= width - s.size && s.top <= height - s.size;
}

bool PictureFrame::Inside(const TBitmap& picture, const SquareFrame& s) { return Inside(picture.Width(), picture.Height(), s); }

SquareFrame PictureFrame::Centred(int width, int height) {
  const int size = std::min(width, height);
  return {(width - size) / 2, (height - size) / 2, size};
}

int PictureFrame::Largest() const { return std::min(width_, height_); }

int PictureFrame::Smallest() const { return std::min(least_, Largest()); }

void PictureFrame::Set(SquareFrame s) {
  // The size comes first, since the bounds of left and top depend on it.
  s.size = std::clamp(s.size, Smallest(), Largest());
  s.left = std::clamp(s.left, 0, width_ - s.size);
  s.top = std::clamp(s.top, 0, height_ - s.size);
  square_ = s;
}

bool PictureFrame::SetExactly(const SquareFrame& square) {
  if (!Inside(width_, height_, square)) return false;
  square_ = square;
  return true;
}

void PictureFrame::MoveBy(int dx, int dy) { Set({square_.left + dx, square_.top + dy, square_.size}); }

void PictureFrame::ZoomBy(double factor, double x, double y) {
  // Clamped before the ratio is taken, so that the ratio is the one really applied. Size 400 at
  // left 100, halved around x = 200, gives size 200 and left 200 - 100 * 0.5 = 150: the point is a
  // quarter across both times.
  const int size = std::clamp(static_cast<int>(std::lround(square_.size * factor)), Smallest(), Largest());
  const double kept = static_cast<double>(size) / square_.size;
  Set({static_cast<int>(std::lround(x - (x - square_.left) * kept)),
       static_cast<int>(std::lround(y - (y - square_.top) * kept)), size});
}

void PictureFrame::Centre() { square_ = Centred(width_, height_); }

std::shared_ptr<const TBitmap> PictureFrame::Drawn(int target) const {
  if (square_ == made_.square)
    for (const auto& [side, render] : made_.sides)
      if (side == target && render) return render;
  return Render(target);
}

std::unique_ptr<TBitmap> PictureFrame::Render(int target) const {
  // Copied, as the caller owns the result and may draw on it while made_ serves later calls.
  if (square_ == made_.square)
    for (const auto& [side, render] : made_.sides)
      if (side == target && render) return TBitmap::Copy(*render);
  if (!picture_) return std::make_unique<TBitmap>(target, target);  // nothing else to draw from
  const RenderSource from = SourceOfRender(picture_->Overview() ? picture_->OverviewFactor() : 0, square_, target);
  return ScaleSquare(from.overview ? *picture_->Overview() : *picture_, from.left, from.top, from.size, target);
}

std::unique_ptr<TBitmap> PictureFrame::Preview(int target) {
  const PreviewCopy copy = PreviewCopyOf(width_, height_, target);
  if (!copy.needed) return Render(target);  // small enough as it is
  if (!small_) {  // made as the picture was read, or from the overview where there is one: it costs less
    // A ready copy of another size would not match copy.scale, by which the square is placed
    // below.
    if (made_.preview && made_.preview->Width() == copy.width && made_.preview->Height() == copy.height) {
      small_ = std::move(made_.preview);
    } else {
      if (!picture_) return Render(target);
      small_ = ScaleToCover(picture_->Overview() ? *picture_->Overview() : *picture_, copy.width, copy.height);
    }
    small_scale_ = copy.scale;
  }
  const int size = std::max(1, static_cast<int>(std::lround(square_.size * small_scale_)));
  // Place and size are rounded apart, so together they may pass the copy's edge by a pixel; the
  // clamp brings them back.
  const int left = std::clamp(static_cast<int>(std::lround(square_.left * small_scale_)), 0, std::max(0, small_->Width() - size));
  const int top = std::clamp(static_cast<int>(std::lround(square_.top * small_scale_)), 0, std::max(0, small_->Height() - size));
  return ScaleSquare(*small_, left, top, size, target);
}
