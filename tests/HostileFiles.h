#pragma once
// Picture files made to hurt a reader: a header that declares far more than
// the file holds, scans repeated thousands of times, runs that pour pixels
// past the picture's edge.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "tests/PictureFiles.h"

// Writes `width` x `height` into the frame header of a JPEG stream.
inline void SetJpegSize(std::string& stream, int width, int height) {
  for (size_t at = 2; at + 9 < stream.size(); ++at) {
    auto marker = static_cast<unsigned char>(stream[at + 1]);
    if (stream[at] != '\xFF' || (marker != 0xC0 && marker != 0xC2)) continue;
    stream[at + 5] = static_cast<char>(height >> 8), stream[at + 6] = static_cast<char>(height);
    stream[at + 7] = static_cast<char>(width >> 8), stream[at + 8] = static_cast<char>(width);
    return;
  }
}

// A small progressive colour JPEG that says it is `width` x `height`.
inline std::string ProgressiveClaiming(int width, int height, int luma_sampling) {
  std::vector<std::uint8_t> samples(16 * 16 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37);
  std::string stream = MakeJpeg(16, 16, 3, JCS_RGB, samples, true, luma_sampling);
  SetJpegSize(stream, width, height);
  return stream;
}

// A progressive JPEG whose first scan header is repeated `scans` times, with
// nothing in between: each scan walks the whole declared picture.
inline std::string ScanBomb(int width, int height, int scans) {
  std::string small = ProgressiveClaiming(width, height, 2);
  size_t sos = small.find("\xFF\xDA");
  size_t length = 2 + (static_cast<unsigned char>(small[sos + 2]) << 8 | static_cast<unsigned char>(small[sos + 3]));
  std::string out = small.substr(0, sos);
  out.reserve(out.size() + length * scans + 2);
  for (int i = 0; i < scans; ++i) out += small.substr(sos, length);
  return out + "\xFF\xD9";
}

// A 1 x 1 RLE8 bitmap of about `bytes` bytes: runs of 255 pixels, all but
// the first past the picture's edge.
inline std::string RunLengthWaste(size_t bytes) {
  std::string runs;
  runs.reserve(bytes + 2);
  while (runs.size() < bytes) runs += "\xFF\x01";
  runs += std::string("\x00\x01", 2);
  return MakeBmp({40, 1, 1, 8, 1, {0x000000, 0xFF0000}, {}, runs});
}

// Writes `width` x `height` into a PNG's header, with its checksum.
inline void SetPngSize(std::string& png, std::uint32_t width, std::uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
}
