#pragma once
// WebP files through libwebp, lossy and lossless, into a 24-bit raster,
// transparency laid over white. Animated files are refused. Throws
// EInvalidGraphic ("WebP イメージが不正です", with the reason where it helps) for a damaged or animated
// file and EOutOfResources, before the raster is allocated, for a picture
// beyond the load bounds.
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureFormat.h"

std::unique_ptr<TBitmap> DecodeWebP(std::string_view file);
// The same into `reading` (PictureReading.h).
void ReadWebP(std::string_view file, PictureReading& reading);

// The kind, as PictureFormats.h lists it.
extern const PictureFormatEntry kWebPFormat;
