/*
 * Keeps its own copy of the assigned bitmap, and encodes it completely before the file system is
 * asked to create the file.
 */
#include "platform/graphics/TJPEGImage.h"

#include "platform/graphics/formats/JpegEncoder.h"
#include "platform/sysutils/FileSystem.h"

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(const TBitmap& bitmap) { bitmap_.Assign(bitmap); }

void TJPEGImage::SaveToFile(FileSystem& files, const std::string& path) {
  std::string stream = EncodeJpeg(bitmap_);
  files.WriteNewFile(path, stream);
}
