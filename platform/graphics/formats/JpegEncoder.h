#pragma once
// The JPEG encoder, libjpeg behind one call: a fatal library error becomes
// EJPEG with the library's code.
#include <string>

#include "platform/graphics/TBitmap.h"

// How a picture is encoded: libjpeg's quality (with baseline tables forced)
// and whether its Huffman tables are made for the picture (smaller files)
// rather than the standard ones.
struct JpegOptions {
  int quality = 90;
  bool optimize_coding = false;
};

// A baseline JFIF stream of the bitmap: libjpeg's defaults, then `options`,
// all tables written, rows top down.
std::string EncodeJpeg(const TBitmap& bitmap, JpegOptions options = {});
// The same of the part `part` of the bitmap (which lies inside it).
std::string EncodeJpeg(const TBitmap& bitmap, const TRect& part, JpegOptions options);
