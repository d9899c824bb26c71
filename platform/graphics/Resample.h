#pragma once
// Smooth scaling of rasters.
#include <memory>

#include "platform/graphics/TBitmap.h"

// The whole of `source` scaled, aspect ratio kept, to cover `width` x
// `height`, centred, with what sticks out cut off. Shrinking averages the
// area each new pixel covers; enlarging interpolates linearly.
std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height);

// The square of `size` x `size` source pixels with its top left at (`left`,
// `top`), in fractions of pixels too, scaled smoothly as ScaleToCover scales
// to `target` x `target`. A square reaching outside the source reads its
// edge pixels there.
std::unique_ptr<TBitmap> ScaleSquare(const TBitmap& source, double left, double top, double size, int target);

// The overview of a picture: `factor` times smaller, each pixel the rounded
// mean of a `factor` x `factor` block; the last columns and rows that make
// no whole block are left out.
std::unique_ptr<TBitmap> BoxReduce(const TBitmap& source, int factor);

// The factor of a picture's overview: as many whole times as its shorter
// side holds kOverviewShortest pixels; 1 (no overview) for a smaller one.
inline constexpr int kOverviewShortest = 2880;
int OverviewFactor(int width, int height);
