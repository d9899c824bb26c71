#pragma once
// A JPEG picture. Assigned from a bitmap it encodes that bitmap when saved;
// the file written is exactly the encoder's stream.
#include <memory>
#include <string>

#include "platform/graphics/TBitmap.h"

enum class TJPEGPixelFormat { jf24Bit, jf8Bit };
enum class TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

class TJPEGImage {
 public:
  // How the picture is decoded for display.
  TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
  TJPEGScale Scale = TJPEGScale::jsFullSize;
  bool Grayscale = false;
  bool Smoothing = true;

  TJPEGImage();
  ~TJPEGImage();

  void Assign(const TBitmap& bitmap);
  // Creates `path`, which must not exist yet: EFCreateError, EWriteError, EJPEG.
  void SaveToFile(const std::string& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }

 private:
  TBitmap bitmap_;
};
