// Any bytes as a JPEG file: a raster or one of the decoder's exceptions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics/JpegCodec.h"
#include "platform/sysutils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    DecodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
  }
  return 0;
}
