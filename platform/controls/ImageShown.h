#pragma once
// What an image control shows, made once for every window toolkit: its
// picture stretched to the control's size with whole pixels (rows and
// columns dropped or repeated, no smoothing) when Stretch is on, otherwise
// from its top left as far as it reaches; then its marks: the part of a
// larger picture that the export cuts lit and the rest dimmed with a frame
// between them, and its lines, each at least one pixel on the screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Types.h"

class TImage;

class ImageShown {
 public:
  // Makes the view of `image` for a control of `width` x `height`; false,
  // with nothing to show, when the picture is empty (the parent shows
  // through).
  bool Make(const TImage& image, int width, int height);

  // The shown part: Width() x Height() pixels 0xFFRRGGBB, rows top down.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  // The one colour the whole view has, when the picture has one and nothing
  // is marked over it: a toolkit may fill instead of copying the view.
  static std::optional<TColor> OneColour(const TImage& image);

  // The picture's pixel under the point (x, y) of a control of `width` x
  // `height`, where the pointer is: beyond the picture's edge too.
  static TPoint PicturePoint(const TImage& image, int x, int y, int width, int height);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};
