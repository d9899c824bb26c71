#pragma once
// PNG files through libpng: every colour type and depth into a 24-bit raster,
// transparency laid over white, interlaced passes placed straight into it.
// The header is checked against the load bounds (pixels, memory, decoding
// work) before libpng allocates anything, and ancillary chunks the picture
// does not need (text, profiles) are skipped unread. Throws EInvalidGraphic
// ("PNG イメージが不正です", with " (ファイルが途中で切れています)" for a file
// cut short) for a damaged file and EOutOfResources for a picture beyond the
// bounds.
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureFormat.h"

std::unique_ptr<TBitmap> DecodePng(std::string_view file);
// The same into `reading` (PictureReading.h).
void ReadPng(std::string_view file, PictureReading& reading);

// The kind, as PictureFormats.h lists it.
extern const PictureFormatEntry kPngFormat;
