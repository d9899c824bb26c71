#pragma once
// libjpeg behind two calls. Fatal library errors become EJPEG with the
// library's code; warnings are ignored.
#include <string>
#include <string_view>

class TBitmap;

// A baseline JFIF stream of the bitmap: libjpeg's defaults, quality 90 with
// baseline tables forced, all tables written, rows top down.
std::string EncodeJpeg(const TBitmap& bitmap, int quality = 90);
