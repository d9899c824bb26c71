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

// A progressive greyscale JPEG of `width` x `height` whose DC scan is
// followed by `refinements` AC refinement scans, each a handful of bytes: a
// run of empty blocks covers the picture, yet every scan visits every
// coefficient of every block. Huffman tables of one 1-bit code each keep
// the DC scan at a bit per block.
inline std::string RefinementScans(int width, int height, int refinements) {
  auto u16 = [](int v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; };
  auto segment = [&](unsigned char marker, const std::string& body) {
    return std::string{'\xFF', static_cast<char>(marker)} + u16(static_cast<int>(body.size()) + 2) + body;
  };
  std::string out = "\xFF\xD8";
  out += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));                      // all-ones table 0
  out += segment(0xC2, std::string("\x08", 1) + u16(height) + u16(width) + std::string("\x01\x01\x11\x00", 4));
  std::string one_code(16, '\0');
  one_code[0] = 1;                                                                             // one code of 1 bit
  out += segment(0xC4, std::string(1, '\x00') + one_code + std::string(1, '\x00'));          // DC: category 0
  out += segment(0xC4, std::string(1, '\x10') + one_code + std::string(1, '\xE0'));          // AC: EOB run of 2^14+
  const std::uint64_t blocks = std::uint64_t((width + 7) / 8) * ((height + 7) / 8);
  out += segment(0xDA, std::string("\x01\x01\x00\x00\x00\x00", 6));                         // DC, first pass
  out += std::string((blocks + 7) / 8, '\0');
  // Each run: the 1-bit code, then 14 one bits: 2^14 + 2^14 - 1 blocks.
  std::string runs;
  std::uint32_t bits = 0;
  int used = 0;
  auto put = [&](std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      bits = bits << 1 | ((value >> i) & 1);
      if (++used == 8) {
        runs += static_cast<char>(bits);
        if (static_cast<unsigned char>(bits) == 0xFF) runs += '\0';
        bits = 0, used = 0;
      }
    }
  };
  for (std::uint64_t covered = 0; covered < blocks; covered += 32767) put(0x3FFF, 15);
  if (used) put(0x7F, 8 - used);
  for (int i = 0; i < refinements; ++i)
    out += segment(0xDA, std::string("\x01\x01\x00\x01\x3F\x10", 6)) + runs;  // AC 1..63, Ah 1, Al 0
  return out + "\xFF\xD9";
}
