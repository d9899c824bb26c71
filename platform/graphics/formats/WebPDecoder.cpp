#include "platform/graphics/formats/WebPDecoder.h"

#include <webp/decode.h>

#include <new>
#include <vector>

#include "platform/graphics/formats/AlphaOverWhite.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// The reason in Japanese, or nothing where there is nothing a user can do.
[[noreturn]] void Invalid(const char* reason = nullptr) {
  throw EInvalidGraphic(Ansi("WebP イメージが不正です") + (reason ? Ansi(reason) : AnsiString()));
}

[[noreturn]] void Refuse(VP8StatusCode status) {
  if (status == VP8_STATUS_OUT_OF_MEMORY) throw std::bad_alloc();
  Invalid(status == VP8_STATUS_NOT_ENOUGH_DATA ? " (ファイルが途中で切れています)" : nullptr);
}

}  // namespace

std::unique_ptr<TBitmap> DecodeWebP(std::string_view file) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
  WebPBitstreamFeatures features;
  if (VP8StatusCode status = WebPGetFeatures(data, file.size(), &features); status != VP8_STATUS_OK) Refuse(status);
  if (features.has_animation) Invalid(" (アニメーションには対応していません)");
  const int width = features.width, height = features.height;
  TBitmap::CheckSize(width, height);
  // A lossless picture is decoded through a whole picture of 32-bit pixels,
  // and so may be the transparency of a lossy one (when it is compressed
  // with transforms other than a palette); transparent pictures come out as
  // 32-bit pixels before they are laid over white.
  const std::uint64_t pixels = std::uint64_t(width) * height;
  const bool whole_argb = features.format == 2 || features.has_alpha;
  const std::uint64_t decoder = (whole_argb ? 4 * pixels : 0) + (4 << 20);
  const std::uint64_t rgba = features.has_alpha ? 4 * pixels : 0;
  CheckLoadMemory(width, height, file.size() + RasterBytes(width, height) + decoder + rgba);

  auto bitmap = TBitmap::ToBeFilled(width, height);
  std::vector<std::uint8_t> buffer(static_cast<size_t>(rgba));
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  config.output.is_external_memory = 1;
  config.output.colorspace = features.has_alpha ? MODE_RGBA : MODE_RGB;
  config.output.u.RGBA.rgba = features.has_alpha ? buffer.data() : bitmap->ScanLine(0);
  config.output.u.RGBA.stride = width * (features.has_alpha ? 4 : 3);
  config.output.u.RGBA.size = features.has_alpha ? buffer.size() : static_cast<size_t>(RasterBytes(width, height));
  const VP8StatusCode status = WebPDecode(data, file.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) Refuse(status);
  if (features.has_alpha)
    for (int y = 0; y < height; ++y)
      RgbaOverWhite(buffer.data() + static_cast<size_t>(y) * width * 4, bitmap->ScanLine(y), static_cast<size_t>(width));
  return bitmap;
}

const PictureFormatEntry kWebPFormat = {
    PictureFormat::kWebP, {".webp"}, {}, "image/webp",
    [](std::string_view file) { return file.size() >= 12 && file.starts_with("RIFF") && file.substr(8, 4) == "WEBP"; },
    DecodeWebP,
};
