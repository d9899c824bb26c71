#pragma once
// Picture files made to hurt a reader: a header that declares far more than
// the file holds, scans repeated thousands of times, runs that pour pixels
// past the picture's edge.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "tests/support/PictureFiles.h"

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

// A small colour JPEG of several scans (progressive unless told) that says
// it is `width` x `height`.
inline std::string ScansClaiming(int width, int height, int luma_sampling, JpegScans scans = JpegScans::kProgressive) {
  std::vector<std::uint8_t> samples(16 * 16 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37);
  std::string stream = MakeJpeg(16, 16, 3, JCS_RGB, samples, scans, luma_sampling);
  SetJpegSize(stream, width, height);
  return stream;
}

// A progressive JPEG whose first scan header is repeated `scans` times, with
// nothing in between: each scan walks the whole declared picture.
inline std::string ScanBomb(int width, int height, int scans) {
  std::string small = ScansClaiming(width, height, 2);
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

// An arithmetic-coded progressive greyscale JPEG of `width` x `height`:
// its DC scan, then the full AC band (1 to 63) scanned first `repeats`
// times over. Every block holds the same coefficients, all of them 1, so the
// adaptive coder spends next to no bytes on them, yet each scan walks every
// coefficient of every block. (A band is meant to be scanned first once;
// the library goes on with a warning.)
inline std::string ArithmeticRepeatedScans(int width, int height, int repeats) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  c.arith_code = TRUE;
  jpeg_scan_info script[2] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
  c.scan_info = script;
  c.num_scans = 2;
  const JDIMENSION across = (c.image_width + 7) / 8, down = (c.image_height + 7) / 8;
  jvirt_barray_ptr blocks =
      c.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, TRUE, across, down, 1);
  jpeg_write_coefficients(&c, &blocks);
  for (JDIMENSION row = 0; row < down; ++row) {
    JBLOCKARRAY line = c.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&c), blocks, row, 1, TRUE);
    for (JDIMENSION b = 0; b < across; ++b)
      for (int k = 0; k < 64; ++k) line[0][b][k] = k ? 1 : 0;
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  const std::string file(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  // The AC scan: from its SOS to the end of image.
  size_t ac = file.find("\xFF\xDA");
  ac = file.find("\xFF\xDA", ac + 2);
  const std::string scan = file.substr(ac, file.size() - 2 - ac);
  std::string out = file.substr(0, ac);
  for (int i = 0; i < repeats; ++i) out += scan;
  return out + "\xFF\xD9";
}

// A chunk of a PNG file: length, type, data, checksum.
inline std::string PngChunk(const char* type, const std::string& data) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>(data.size() >> (8 * i));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size()));
  for (int i = 3; i >= 0; --i) out += static_cast<char>(crc >> (8 * i));
  return out;
}

// `bytes` zero bytes, deflated as one zlib stream.
inline std::string DeflatedZeros(std::uint64_t bytes) {
  z_stream z{};
  deflateInit(&z, 9);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (std::uint64_t left = bytes;;) {
    const std::uint64_t n = std::min<std::uint64_t>(left, zeros.size());
    left -= n;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(n);
    const int flush = left ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&z);
  return out;
}

// A PNG of zeros, `width` x `height` of `bit_depth` and `color_type`
// (optionally interlaced): every row really there, deflated, and `before`
// (chunks) ahead of the image data.
inline std::string ZeroPng(std::uint32_t width, std::uint32_t height, int bit_depth, int color_type,
                           bool interlaced = false, const std::string& before = "") {
  const int channels = color_type == 2 ? 3 : color_type == 4 ? 2 : color_type == 6 ? 4 : 1;
  auto row_bytes = [&](std::uint64_t columns) { return (columns * channels * bit_depth + 7) / 8 + 1; };
  std::uint64_t raw = 0;
  if (!interlaced) {
    raw = row_bytes(width) * height;
  } else {
    static constexpr int kStartRow[] = {0, 0, 4, 0, 2, 0, 1}, kStartColumn[] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr int kRowStep[] = {8, 8, 8, 4, 4, 2, 2}, kColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
    for (int p = 0; p < 7; ++p) {
      const std::uint64_t columns = width > std::uint32_t(kStartColumn[p]) ? (width - kStartColumn[p] + kColumnStep[p] - 1) / kColumnStep[p] : 0;
      const std::uint64_t rows = height > std::uint32_t(kStartRow[p]) ? (height - kStartRow[p] + kRowStep[p] - 1) / kRowStep[p] : 0;
      if (columns) raw += row_bytes(columns) * rows;
    }
  }
  std::string header;
  for (std::uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) header += static_cast<char>(v >> (8 * i));
  header += {static_cast<char>(bit_depth), static_cast<char>(color_type), 0, 0, static_cast<char>(interlaced)};
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + before +
         PngChunk("IDAT", DeflatedZeros(raw)) + PngChunk("IEND", "");
}

// A 1 x 1 PNG carrying `count` compressed text chunks of `inflated` bytes
// each ahead of its image data.
inline std::string TextChunks(int count, std::uint64_t inflated) {
  const std::string text = PngChunk("zTXt", std::string("Comment\0\0", 9) + DeflatedZeros(inflated));
  std::string chunks;
  for (int i = 0; i < count; ++i) chunks += text;
  return ZeroPng(1, 1, 8, 0, false, chunks);
}

// The size of an uncompressed bitmap file of `width` x `height` at `bits`.
inline std::uint64_t BmpFileSize(int width, int height, int bits) {
  return 14 + 40 + (std::uint64_t(width) * bits + 31) / 32 * 4 * height;
}

// The headers of such a file, alone: the rest can stay a hole in the file.
inline std::string SparseBmpHeader(int width, int height, int bits) {
  return MakeBmp({40, width, height, static_cast<std::uint16_t>(bits), 0, {}, {}, ""});
}
