// Any bytes as the body of a JPEG's Exif marker: an orientation from 1 to 8.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/formats/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int orientation = ExifOrientation(data, size);
  if (orientation < 1 || orientation > 8) __builtin_trap();
  return 0;
}
