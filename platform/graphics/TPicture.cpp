#include "platform/graphics/TPicture.h"

#include "platform/graphics/PictureDecoding.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/TCanvas.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

namespace {

// No picture file the program can hold is larger: 150 million pixels of an
// uncompressed 32-bit bitmap and its headers.
constexpr size_t kMaxPictureFileBytes = size_t{TBitmap::kMaxPixels} * 4 + (1 << 20);

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange();
}

void TPicture::LoadFromFile(const std::string& path) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::kUnknown) throw EInvalidGraphic(Ansi("未知の画像形式です: ") + PathForMessage(path));
  std::unique_ptr<DecodeJob> job = StartDecoding(format, path, kMaxPictureFileBytes);
  if (!WaitForDecoding(*job)) throw EAbort();
  SetBitmap(job->Result());
}

void TPicture::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
  jpeg_.reset();
  bitmap_ = std::move(bitmap);
  if (bitmap_) bitmap_->Canvas().OnChange = [this] { Changed(); };
  Changed();
}

std::unique_ptr<TBitmap> TPicture::TakeBitmap() {
  std::unique_ptr<TBitmap> bitmap = std::move(bitmap_);
  if (bitmap) bitmap->Canvas().OnChange = nullptr;
  Changed();
  return bitmap;
}

void TPicture::SetJpeg(std::unique_ptr<TJPEGImage> jpeg) {
  bitmap_.reset();
  jpeg_ = std::move(jpeg);
  Changed();
}

void TPicture::Clear() {
  bitmap_.reset();
  jpeg_.reset();
  Changed();
}
