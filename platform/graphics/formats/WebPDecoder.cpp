#include "platform/graphics/formats/WebPDecoder.h"

#include <webp/decode.h>

#include <new>
#include <vector>

#include "platform/graphics/formats/AlphaOverWhite.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureReading.h"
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

void ReadWebP(std::string_view file, PictureReading& reading) {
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

  // Made smaller as it is decoded (the library's own scaling) where what is
  // wanted of it does as well with that.
  const int reduced = reading.MayReduce(width, height);
  const int out_width = (width + reduced - 1) / reduced, out_height = (height + reduced - 1) / reduced;
  reading.Begin(width, height, reduced, out_width, out_height);
  auto bitmap = TBitmap::ToBeFilled(out_width, out_height);
  std::vector<std::uint8_t> buffer(features.has_alpha ? static_cast<size_t>(out_width) * out_height * 4 : 0);
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  if (reduced > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = out_width;
    config.options.scaled_height = out_height;
  }
  config.output.is_external_memory = 1;
  config.output.colorspace = features.has_alpha ? MODE_RGBA : MODE_RGB;
  config.output.u.RGBA.rgba = features.has_alpha ? buffer.data() : bitmap->ScanLine(0);
  config.output.u.RGBA.stride = out_width * (features.has_alpha ? 4 : 3);
  config.output.u.RGBA.size = features.has_alpha ? buffer.size() : static_cast<size_t>(RasterBytes(out_width, out_height));
  const VP8StatusCode status = WebPDecode(data, file.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) Refuse(status);
  if (features.has_alpha)
    for (int y = 0; y < out_height; ++y)
      RgbaOverWhite(buffer.data() + static_cast<size_t>(y) * out_width * 4, bitmap->ScanLine(y), static_cast<size_t>(out_width));
  reading.PutWhole(std::move(bitmap));
}

std::unique_ptr<TBitmap> DecodeWebP(std::string_view file) {
  PictureReading reading({});
  ReadWebP(file, reading);
  return reading.Take().whole;
}

const PictureFormatEntry kWebPFormat = {
    PictureFormat::kWebP, {".webp"}, {}, "image/webp",
    [](std::string_view file) { return file.size() >= 12 && file.starts_with("RIFF") && file.substr(8, 4) == "WEBP"; },
    ReadWebP,
};
