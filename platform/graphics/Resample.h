#pragma once
// Smooth scaling of rasters.
#include <memory>

#include "platform/graphics/TBitmap.h"

// The whole of `source` scaled, aspect ratio kept, to cover `width` x
// `height`, centred, with what sticks out cut off. Shrinking averages the
// area each new pixel covers; enlarging interpolates linearly.
std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height);
