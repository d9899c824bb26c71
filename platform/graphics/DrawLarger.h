#pragma once
// A raster drawn again larger, as sharp as what it was made of allows.
#include <memory>

#include "platform/graphics/TBitmap.h"

// The top-left `width` x `height` pixels of `bitmap` (the part of them that
// lies inside it) at `scale` times the size: the bitmap's detail where it
// keeps one, else its own pixels enlarged smoothly; then everything its
// surface's log holds drawn again at that scale, so text comes from the font
// at the larger size, not from enlarged pixels. The result is `scale` times
// that part's size. Where nothing was drawn and the detail is that part at
// that scale, it is the detail itself.
std::shared_ptr<const TBitmap> DrawLarger(TBitmap& bitmap, int width, int height, int scale);
