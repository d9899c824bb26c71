#pragma once
// Small picture files made by the tests themselves: bitmap files field by
// field, and JPEG files through libjpeg directly.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include <algorithm>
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
  std::vector<std::uint32_t> masks;    // red, green, blue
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
  const std::size_t offset = 14 + info.size() + extra.size() + palette.size();
  std::string file = "BM";
  PutLE(file, offset + b.pixels.size(), 4);
  PutLE(file, 0, 4);
  PutLE(file, offset, 4);
  return file + info + extra + palette + b.pixels;
}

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

// How a JPEG's data is laid out in scans: all components in one scan
// (baseline), libjpeg's simple progression, or sequential with one
// component per scan (non-interleaved).
enum class JpegScans { kOne, kProgressive, kPerComponent };

// A JPEG of `components` samples per pixel from libjpeg's defaults and
// `quality`, the first component sampled `luma_sampling` times as densely as
// the others, Huffman tables made for it if `optimize_coding`; `row(y,
// samples)` fills row y, top down.
template <typename RowMaker>
inline std::string MakeJpegRows(int width, int height, int components, J_COLOR_SPACE space, RowMaker row,
                                JpegScans scans = JpegScans::kOne, int luma_sampling = 2, int quality = 95,
                                bool optimize_coding = false) {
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
  jpeg_set_defaults(&c);
  if (space == JCS_UNKNOWN) jpeg_set_colorspace(&c, JCS_UNKNOWN);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = optimize_coding ? TRUE : FALSE;
  if (components == 3) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = luma_sampling;
  if (scans == JpegScans::kProgressive) jpeg_simple_progression(&c);
  std::vector<jpeg_scan_info> per_component(components);
  if (scans == JpegScans::kPerComponent) {
    for (int i = 0; i < components; ++i) per_component[i] = {1, {i}, 0, 63, 0, 0};
    c.scan_info = per_component.data();
    c.num_scans = components;
  }
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> samples(static_cast<size_t>(width) * components);
  while (c.next_scanline < c.image_height) {
    row(static_cast<int>(c.next_scanline), samples.data());
    JSAMPROW p = samples.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

// The same from all the samples at once, rows top down.
inline std::string MakeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                            const std::vector<std::uint8_t>& samples, JpegScans scans = JpegScans::kOne,
                            int luma_sampling = 2, int quality = 95) {
  const size_t row_bytes = static_cast<size_t>(width) * components;
  return MakeJpegRows(
      width, height, components, space,
      [&](int y, std::uint8_t* out) { std::copy_n(samples.data() + y * row_bytes, row_bytes, out); }, scans,
      luma_sampling, quality);
}

// A size x size JPEG of one colour, as libjpeg makes it from its defaults at
// `quality` with baseline tables: what a uniform tile must be, byte for byte.
inline std::string UniformJpeg(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, int quality = 90) {
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < size * size; ++i) samples.insert(samples.end(), {r, g, b});
  return MakeJpeg(size, size, 3, JCS_RGB, samples, JpegScans::kOne, 2, quality);
}

// Left half one colour, right half another, in `components` samples each.
inline std::vector<std::uint8_t> TwoHalves(int width, int height, std::vector<std::uint8_t> left,
                                           std::vector<std::uint8_t> right) {
  std::vector<std::uint8_t> s;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto& c = x < width / 2 ? left : right;
      s.insert(s.end(), c.begin(), c.end());
    }
  return s;
}

// A PNG of `color_type` and `bit_depth` (16-bit samples big-endian in
// `samples`), optionally interlaced, with a palette and tRNS entries.
struct PngLayout {
  int width = 2;
  int height = 2;
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  std::vector<std::uint8_t> samples;  // rows top down, packed as the depth packs them
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> transparency;  // tRNS for a palette
};

inline void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

inline std::string MakePng(const PngLayout& p) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, p.width, p.height, p.bit_depth, p.color_type,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
  if (!p.transparency.empty())
    png_set_tRNS(png, info, p.transparency.data(), static_cast<int>(p.transparency.size()), nullptr);
  png_write_info(png, info);
  const size_t row = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows(p.height);
  for (int y = 0; y < p.height; ++y) rows[y] = const_cast<png_bytep>(p.samples.data() + y * row);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A WebP of RGBA pixels, lossless or lossy at quality 95.
inline std::string MakeWebP(int width, int height, const std::vector<std::uint8_t>& rgba, bool lossless) {
  std::uint8_t* data = nullptr;
  size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &data)
                         : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 95, &data);
  std::string out(reinterpret_cast<char*>(data), size);
  WebPFree(data);
  return out;
}

// An animated WebP of two frames, each the picture of a still WebP file
// (made by MakeWebP) of that size.
inline std::string MakeAnimatedWebP(int width, int height, const std::string& still) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  auto chunk = [&](const char* tag, const std::string& body) {
    return tag + le(static_cast<std::uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
  };
  const std::string picture = still.substr(12);  // the still's one chunk, whole
  const std::string frame = chunk("ANMF", le(0, 3) + le(0, 3) + le(width - 1, 3) + le(height - 1, 3) + le(100, 3) +
                                              std::string(1, '\0') + picture);
  const std::string body = "WEBP" + chunk("VP8X", std::string(1, '\x12') + std::string(3, '\0') + le(width - 1, 3) +
                                                       le(height - 1, 3)) +
                           chunk("ANIM", le(0xFFFFFFFF, 4) + le(0, 2)) + frame + frame;
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The JPEG stream with an Exif block carrying `orientation` right after SOI.
inline std::string WithExifOrientation(const std::string& jpeg, int orientation, bool big_endian = false) {
  auto u16 = [&](unsigned v) {
    return big_endian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v)}
                      : std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  auto u32 = [&](std::uint32_t v) { return big_endian ? u16(v >> 16) + u16(v) : u16(v) + u16(v >> 16); };
  std::string tiff = (big_endian ? "MM" : "II") + u16(42) + u32(8);
  tiff += u16(2);                                                     // two entries:
  tiff += u16(0x010F) + u16(2) + u32(4) + std::string("Cam", 4);      // Make, "Cam"
  tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);  // Orientation
  tiff += u32(0);
  std::string body = std::string("Exif\0\0", 6) + tiff;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>((body.size() + 2) >> 8);
  segment += static_cast<char>(body.size() + 2);
  return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}
