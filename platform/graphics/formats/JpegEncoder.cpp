/*
 * Compresses a bitmap, or a rectangle of it, to a JPEG stream in memory with libjpeg. Both
 * EncodeJpeg overloads end in Compress, which reports failure as a code; the exception is thrown
 * only after the library's work is over.
 */
#include "platform/graphics/formats/JpegEncoder.h"

#include <cstdlib>
#include <jerror.h>

#include "platform/graphics/formats/JpegErrorManager.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// Returns 0 or the library's error code; `out` and `size` hold the stream.
int Compress(const TBitmap& bitmap, const TRect& part, JpegOptions options, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegErrorManager err;
  cinfo.err = InstallJpegErrorManager(err);
  if (setjmp(err.jump)) {
    int code = err.pub.msg_code;
    jpeg_destroy_compress(&cinfo);
    // A failure without a message code becomes -1, so it cannot pass for success.
    return code ? code : -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(part.Width());
  cinfo.image_height = static_cast<JDIMENSION>(part.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs the input colour space set, and resets quality and coding options, so those follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  cinfo.optimize_coding = options.optimize_coding ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // `part` must lie within the bitmap, as nothing here clips it. With Left 4, rows start 12
    // bytes into the scan line.
    JSAMPROW row = const_cast<JSAMPROW>(bitmap.ScanLine(part.Top + static_cast<int>(cinfo.next_scanline)) +
                                        static_cast<size_t>(part.Left) * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 0;
}

}  // namespace

std::string EncodeJpeg(const TBitmap& bitmap, JpegOptions options) {
  return EncodeJpeg(bitmap, Rect(0, 0, bitmap.Width(), bitmap.Height()), options);
}

std::string EncodeJpeg(const TBitmap& bitmap, const TRect& part, JpegOptions options) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  int code = Compress(bitmap, part, options, &buffer, &size);
  std::string stream;
  if (code == 0) stream.assign(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  if (code != 0) throw EJPEG(code);
  return stream;
}

