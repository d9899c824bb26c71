// Any bytes as a bitmap file: a raster or one of the reader's exceptions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics/BmpReader.h"
#include "platform/sysutils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    std::unique_ptr<TBitmap> b = ReadBmp(std::string_view(reinterpret_cast<const char*>(data), size));
    if (b->Width() < 0 || b->Height() < 0) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
