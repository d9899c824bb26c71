#pragma once
// Writes a band of decoded rows into a raster that stands a quarter turn
// away from them (Exif orientations 5 to 8). Stored column x becomes raster
// row x, or width - 1 - x with `reversed_rows`; the band's row j becomes
// raster column first + j, or first + count - 1 - j with `reversed_columns`.
// The band is read in tiles that stay in the cache, and each raster row
// takes its whole run at once, written past the cache.
#include <cstdint>

#include "platform/graphics/TBitmap.h"

struct SidewaysBand {
  static constexpr int kMaxRows = 64;

  const std::uint8_t* const* rows;  // `count` rows of `width` pixels
  int count;                        // at most kMaxRows
  int width;
  int pixel_bytes;  // 3 (RGB), or 4 (RGB and a filler byte)
};

void PutSideways(TBitmap& out, const SidewaysBand& band, int first, bool reversed_rows, bool reversed_columns);
