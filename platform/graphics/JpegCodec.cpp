/*
 * Compresses a bitmap into a JPEG stream in memory through libjpeg. EncodeJpeg holds the buffer
 * pointer and size, and Compress fills them while running the library's calls in their required
 * order. A fatal error jumps back into Compress, which returns it as a code; EncodeJpeg then makes
 * that code an exception, outside the reach of the jump.
 */
#include "platform/graphics/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// The error manager jumps back out of the library; nothing with a destructor
// lives between setjmp and the library calls.
struct ErrorManager {
  // Must stay the first member: ErrorExit casts the library's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // The library requires that error_exit not return to it.
  std::longjmp(err->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}
void NoOutput(j_common_ptr) {}

jpeg_error_mgr* InstallErrorManager(ErrorManager& err) {
  jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = IgnoreMessage;
  err.pub.output_message = NoOutput;
  return pub;
}

// Returns 0 or the library's error code; `out` and `size` hold the stream.
int Compress(const TBitmap& bitmap, int quality, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = InstallErrorManager(err);
  // Set before the first library call that can fail; a jump from ErrorExit arrives here with 1.
  if (setjmp(err.jump)) {
    int code = err.pub.msg_code;
    jpeg_destroy_compress(&cinfo);
    // 0 means success to the caller, so a failure without a code becomes -1.
    return code ? code : -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
  cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(bitmap.ScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Flushes the last bytes and stores the final buffer and size through the pointers given to
  // jpeg_mem_dest.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 0;
}

}  // namespace

std::string EncodeJpeg(const TBitmap& bitmap, int quality) {
  // Null and 0 make jpeg_mem_dest allocate the buffer itself.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  int code = Compress(bitmap, quality, &buffer, &size);
  std::string stream;
  if (code == 0) stream.assign(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  if (code != 0) throw EJPEG(code);
  return stream;
}
