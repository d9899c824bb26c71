#include "platform/graphics/TPicture.h"

#include "platform/graphics/TCanvas.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange();
}

void TPicture::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
  jpeg_.reset();
  bitmap_ = std::move(bitmap);
  if (bitmap_) bitmap_->Canvas().OnChange = [this] { Changed(); };
  Changed();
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
