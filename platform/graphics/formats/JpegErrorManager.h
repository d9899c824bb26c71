#pragma once
// libjpeg's error manager for this program: a fatal error jumps back out of
// the library (its code kept for EJPEG); warnings and messages go nowhere.
// Nothing with a destructor may live between setjmp and the library calls.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

inline jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& err) {
  jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
  err.pub.error_exit = [](j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1); };
  err.pub.emit_message = [](j_common_ptr, int) {};
  err.pub.output_message = [](j_common_ptr) {};
  return pub;
}
