/*
 * Decodes a still WebP picture into a 24-bit raster. The header is read first, so animations,
 * oversized pictures and loads that need too much memory are refused before the raster is
 * allocated. Opaque pictures are decoded straight into the raster; those with transparency go
 * through a 32-bit buffer and are blended over white row by row.
 */
#include "platform/graphics/WebPCodec.h"

#include <webp/decode.h>

#include <string>
#include <vector>

#include "platform/graphics/AlphaOverWhite.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/sysutils/Exceptions.h"

namespace {

[[noreturn]] void Invalid(const std::string& reason) {
  throw EInvalidGraphic(Ansi("WebP イメージが不正です (") + reason + ")");
}

// Turns the library's status into words for the exception's message; states not listed share the
// general one.
const char* Reason(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "file cut short";
    default: return "decoding failed";
  }
}

}  // namespace

std::unique_ptr<TBitmap> DecodeWebP(std::string_view file) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
  WebPBitstreamFeatures features;
  if (VP8StatusCode status = WebPGetFeatures(data, file.size(), &features); status != VP8_STATUS_OK)
    Invalid(Reason(status));
  if (features.has_animation) Invalid("animation");
  const int width = features.width, height = features.height;
  TBitmap::CheckSize(width, height);
  // Lossless files are decoded through a whole picture of 32-bit pixels, the
  // transparency of lossy ones through a plane of bytes; transparent pictures
  // come out as 32-bit pixels before they are laid over white.
  const std::uint64_t pixels = std::uint64_t(width) * height;
  // Counts the decoder's own working memory, with 4 MiB on top for the rest. A lossy picture of
  // 1000 x 1000 with transparency gives 1,000,000 + 4,194,304 bytes here, and 4,000,000 more for
  // `rgba`.
  const std::uint64_t decoder = (features.format == 2 ? 4 * pixels : features.has_alpha ? pixels : 0) + (4 << 20);
  const std::uint64_t rgba = features.has_alpha ? 4 * pixels : 0;
  CheckLoadMemory(width, height, file.size() + RasterBytes(width, height) + decoder + rgba);

  auto bitmap = std::make_unique<TBitmap>(width, height);
  if (!features.has_alpha) {
    const size_t bytes = static_cast<size_t>(RasterBytes(width, height));
    // The raster's rows follow each other without padding, so the decoder can write them in one
    // call from row 0 with a stride of width * 3.
    if (!WebPDecodeRGBInto(data, file.size(), bitmap->ScanLine(0), bytes, width * 3)) Invalid("decoding failed");
    return bitmap;
  }
  std::vector<std::uint8_t> buffer(static_cast<size_t>(rgba));
  if (!WebPDecodeRGBAInto(data, file.size(), buffer.data(), buffer.size(), width * 4)) Invalid("decoding failed");
  // The buffer has four bytes to a pixel and the raster three, so each has its own row step. A
  // black pixel of alpha 128 comes out as 127 in each channel.
  for (int y = 0; y < height; ++y)
    RgbaOverWhite(buffer.data() + static_cast<size_t>(y) * width * 4, bitmap->ScanLine(y), static_cast<size_t>(width));
  return bitmap;
}
