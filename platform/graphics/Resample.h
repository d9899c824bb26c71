#pragma once
// Smooth scaling of rasters.
#include <memory>

#include "platform/graphics/TBitmap.h"

// The whole of `source` scaled, aspect ratio kept, to cover `width` x
// `height`, centred, with what sticks out cut off. Shrinking averages the
// area each new pixel covers; enlarging interpolates linearly.
std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height);

// The square of `size` x `size` source pixels with its top left at (`left`,
// `top`), scaled smoothly as ScaleToCover scales to `target` x `target`. A
// square reaching outside the source reads its edge pixels there.
std::unique_ptr<TBitmap> ScaleSquare(const TBitmap& source, int left, int top, int size, int target);
