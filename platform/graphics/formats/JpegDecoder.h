#pragma once
// The JPEG decoder, libjpeg behind one call: fatal library errors become
// EJPEG with the library's code; warnings are ignored.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureFormat.h"

// The most scans a file may have.
inline constexpr int kMaxJpegScans = 100;
// The most work its scans may take, in coefficients visited (well under a
// second here): the ten scans of a 100-megapixel progressive photo take 0.57
// billion when its colours are not subsampled, 0.3 billion when they are.
inline constexpr std::uint64_t kMaxJpegScanWork = 700'000'000;

// Decodes a JPEG stream at full size into a 24-bit raster: colour and
// greyscale files as they are, four-component files (CMYK, YCCK) converted
// to RGB, all turned upright as their Exif orientation says. Block smoothing
// follows `smoothing`. Throws EJPEG for every fatal
// library error (a 0-byte stream included), EInvalidGraphic for a file of
// more than kMaxJpegScans scans or more than kMaxJpegScanWork of them (before
// the scan that would pass the bound is decoded), and EOutOfResources, before the raster is
// allocated, for a picture larger than the program holds or one whose
// decoding needs more memory than a load may take (LoadLimits.h).
std::unique_ptr<TBitmap> DecodeJpeg(std::string_view stream, bool smoothing = true);
// The same into `reading` (PictureReading.h), made as many times smaller as
// its IDCT allows (1/2, 1/4, 1/8) up to what the reading allows; an upright
// picture's rows handed on as they are decoded.
void ReadJpeg(std::string_view stream, PictureReading& reading, bool smoothing = true);

// The kind, as PictureFormats.h lists it.
extern const PictureFormatEntry kJpegFormat;
