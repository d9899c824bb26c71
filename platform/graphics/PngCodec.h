#pragma once
// PNG files through libpng: every colour type and depth into a 24-bit raster,
// transparency laid over white. Throws EInvalidGraphic ("PNG イメージが不正です
// (...)" with libpng's reason) for a damaged file and EOutOfResources, before
// the raster is allocated, for a picture beyond the load bounds.
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"

std::unique_ptr<TBitmap> DecodePng(std::string_view file);
