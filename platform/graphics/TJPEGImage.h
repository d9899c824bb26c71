#pragma once
// A JPEG picture. Assigned from a bitmap it encodes that bitmap when saved;
// the file written is exactly the encoder's stream.
#include <memory>
#include <string>

#include "platform/graphics/TBitmap.h"

class FileSystem;

class TJPEGImage {
 public:
  TJPEGImage();
  ~TJPEGImage();

  void Assign(const TBitmap& bitmap);
  // Creates `path` in `files`, which must not exist yet: EFCreateError,
  // EWriteError, EJPEG.
  void SaveToFile(FileSystem& files, const std::string& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }

 private:
  TBitmap bitmap_;
};
