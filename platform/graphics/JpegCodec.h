#pragma once
// libjpeg behind two calls. Fatal library errors become EJPEG with the
// library's code; warnings are ignored.
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/TBitmap.h"

// A baseline JFIF stream of the bitmap: libjpeg's defaults, quality 90 with
// baseline tables forced, all tables written, rows top down.
std::string EncodeJpeg(const TBitmap& bitmap, int quality = 90);

// The most scans a file may have.
inline constexpr int kMaxJpegScans = 100;

// Decodes a JPEG stream at full size into a 24-bit raster: colour and
// greyscale files as they are, four-component files (CMYK, YCCK) converted
// to RGB, all turned upright as their Exif orientation says. Block smoothing
// follows `smoothing`. Throws EJPEG for every fatal
// library error (a 0-byte stream included), EInvalidGraphic for a file of
// more than kMaxJpegScans scans, and EOutOfResources, before the raster is
// allocated, for a picture larger than the program holds or one whose
// decoding needs more memory than a load may take (LoadLimits.h).
std::unique_ptr<TBitmap> DecodeJpeg(std::string_view stream, bool smoothing = true);
