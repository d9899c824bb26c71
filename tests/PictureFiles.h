/*
 * Builds picture files in memory, so that tests can choose each header field and sample
 * themselves. MakeBmp turns a BmpLayout into bytes without checking that its fields agree, which
 * lets a test declare a size its pixels do not fill; PutLE supplies the little-endian numbers.
 * MakeJpeg compresses an array of samples, such as the one TwoHalves returns. The results are
 * returned by value, and writing them to disk is left to the caller.
 */
#pragma once
// Small picture files made by the tests themselves: bitmap files field by
// field, and JPEG files through libjpeg directly.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct BmpLayout {
  std::uint32_t header_size = 40;
  std::int32_t width = 3;
  std::int32_t height = 2;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  // Written inside the header when header_size is above 40, after it when it is exactly 40, and
  // left out for 12.
  std::vector<std::uint32_t> masks;    // red, green, blue
  // Appended untouched, so row order and the padding of rows to four bytes are the caller's work.
  std::string pixels;
};

inline void PutLE(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string MakeBmp(const BmpLayout& b) {
  const bool core = b.header_size == 12;
  const bool masks_after_header = b.header_size == 40 && !b.masks.empty();
  std::string info;
  PutLE(info, b.header_size, 4);
  if (core) {
    PutLE(info, b.width, 2);
    PutLE(info, b.height, 2);
    PutLE(info, 1, 2);
    PutLE(info, b.bits, 2);
  } else {
    PutLE(info, static_cast<std::uint32_t>(b.width), 4);
    PutLE(info, static_cast<std::uint32_t>(b.height), 4);
    PutLE(info, 1, 2);
    PutLE(info, b.bits, 2);
    PutLE(info, b.compression, 4);
    PutLE(info, b.pixels.size(), 4);
    PutLE(info, 2835, 4);
    PutLE(info, 2835, 4);
    PutLE(info, b.palette.size(), 4);
    PutLE(info, 0, 4);
    if (b.header_size > 40)
      for (std::uint32_t m : b.masks) PutLE(info, m, 4);
    info.resize(b.header_size, '\0');
  }
  std::string extra;
  if (masks_after_header)
    for (std::uint32_t m : b.masks) PutLE(extra, m, 4);
  std::string palette;
  for (std::uint32_t c : b.palette) {
    palette += static_cast<char>(c & 0xFF);
    palette += static_cast<char>((c >> 8) & 0xFF);
    palette += static_cast<char>((c >> 16) & 0xFF);
    if (!core) palette += '\0';
  }
  // 14 is the file header: "BM" and three 4-byte fields. With a 40-byte header, no masks and no
  // palette the pixels start at byte 54.
  const std::size_t offset = 14 + info.size() + extra.size() + palette.size();
  std::string file = "BM";
  PutLE(file, offset + b.pixels.size(), 4);
  PutLE(file, 0, 4);
  PutLE(file, offset, 4);
  return file + info + extra + palette + b.pixels;
}

// Digits must come in unbroken pairs, since p moves by two; spaces may stand only between pairs.
// "42 4D" gives "BM".
inline std::string Hex(const char* hex) {
  std::string out;
  for (const char* p = hex; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    out += static_cast<char>(std::strtol(std::string(p, 2).c_str(), nullptr, 16));
    p += 2;
  }
  return out;
}

// A JPEG of `components` interleaved samples per pixel, rows top down; the
// first component sampled `luma_sampling` times as densely as the others.
inline std::string MakeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                            const std::vector<std::uint8_t>& samples, bool progressive = false,
                            int luma_sampling = 2) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = components;
  c.in_color_space = space;
  // Reads in_color_space, so that must be set before; quality, sampling and progression come
  // after, or the defaults would overwrite them.
  jpeg_set_defaults(&c);
  if (space == JCS_UNKNOWN) jpeg_set_colorspace(&c, JCS_UNKNOWN);
  jpeg_set_quality(&c, 95, TRUE);
  if (components == 3) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = luma_sampling;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + c.next_scanline * width * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // libjpeg allocated the buffer and leaves it to the caller, so the bytes are copied before it is
  // freed.
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Left half one colour, right half another, in `components` samples each.
inline std::vector<std::uint8_t> TwoHalves(int width, int height, std::vector<std::uint8_t> left,
                                           std::vector<std::uint8_t> right) {
  std::vector<std::uint8_t> s;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // An odd width gives its middle column to the right half: of 5 columns, 0 and 1 are left.
      const auto& c = x < width / 2 ? left : right;
      s.insert(s.end(), c.begin(), c.end());
    }
  return s;
}
