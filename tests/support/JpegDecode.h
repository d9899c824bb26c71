/*
 * Turns a JPEG held in memory into RGB bytes, rows top down, which DecodedImage then serves by
 * pixel. A fatal libjpeg error goes through Exit, which jumps back into DecodeJpegForTest and
 * makes it return false.
 */
#pragma once
// Decodes a JPEG stream with libjpeg directly, for checking what was written.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  int R(int x, int y) const { return rgb[(y * width + x) * 3]; }
  int G(int x, int y) const { return rgb[(y * width + x) * 3 + 1]; }
  int B(int x, int y) const { return rgb[(y * width + x) * 3 + 2]; }
  // The plain mean, rounded down, not a weighted luma: pure red (255, 0, 0) gives 85.
  int Grey(int x, int y) const { return (R(x, y) + G(x, y) + B(x, y)) / 3; }
};

namespace decode_detail {
struct Err {
  // Must stay first: Exit casts libjpeg's pointer to this member back to Err.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
inline void Exit(j_common_ptr c) { std::longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); }
}  // namespace decode_detail

inline bool DecodeJpegForTest(const std::string& data, DecodedImage& out) {
  jpeg_decompress_struct cinfo;
  decode_detail::Err err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = decode_detail::Exit;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  jpeg_read_header(&cinfo, TRUE);
  // Set after the header is read, which picks a default, and before decompression starts. The
  // buffer's three bytes per pixel rely on it, for greyscale files too.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = cinfo.output_width;
  out.height = cinfo.output_height;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}
