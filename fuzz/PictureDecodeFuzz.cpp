// Any bytes as a picture file of one format (TESSARINE_FUZZ_FORMAT), through
// the load path's decoder: a raster within the load bounds, or one of the
// platform's exceptions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto b = DecodePicture(PictureFormat::TESSARINE_FUZZ_FORMAT,
                           std::string_view(reinterpret_cast<const char*>(data), size));
    if (!b || std::int64_t{b->Width()} * b->Height() > TBitmap::kMaxPixels) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
