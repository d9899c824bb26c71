/*
 * Walks the first directory of the TIFF data inside an Exif block, in either byte order, looking
 * for tag 0x0112, and falls back to 1 wherever the data does not fit.
 */
#include "platform/graphics/formats/ExifOrientation.h"

#include <cstring>

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kExif = 6;  // "Exif\0\0", then a TIFF header
  if (size < kExif + 8 || std::memcmp(data, "Exif\0\0", kExif) != 0) return 1;
  const std::uint8_t* tiff = data + kExif;
  const std::size_t length = size - kExif;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  auto u16 = [&](std::size_t at) -> unsigned {
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | std::uint32_t{u16(at + 2)} << 16 : std::uint32_t{u16(at)} << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  const std::uint32_t ifd = u32(4);
  // The size test above leaves length at 8 or more, so length - 2 cannot wrap, and an offset that
  // passes has room for the two-byte entry count.
  if (ifd > length - 2) return 1;
  const unsigned entries = u16(ifd);
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
    if (entry + 12 > length) return 1;
    if (u16(entry) != 0x0112) continue;
    // Big-endian value bytes 00 06 00 00 give 6 read as 16 bits, but 0x60000 read as 32.
    const unsigned type = u16(entry + 2), value = u16(entry + 8);  // SHORT, one value, stored first
    return type == 3 && u32(entry + 4) == 1 && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}
