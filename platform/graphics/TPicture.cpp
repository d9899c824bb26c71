/*
 * Owns one bitmap and passes its canvas's change calls on as its own. Loading runs a decode job
 * and ends in SetBitmap, which ties the new canvas to this picture; TakeBitmap unties it again.
 */
#include "platform/graphics/TPicture.h"

#include "platform/graphics/PictureDecoding.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/TCanvas.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange();
}

DecodedPicture TPicture::LoadFromFile(PictureDecoder& decoder, FileSystem& files, const std::string& path,
                                      const std::function<bool(DecodeJob&)>& wait,
                                      const std::function<void()>& before_replacing, const PictureWanted& wanted) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::kUnknown) throw EInvalidGraphic(Ansi("未知の画像形式です: ") + PathForMessage(path));
  std::unique_ptr<DecodeJob> job = decoder.Start(files, format, path, kMaxPictureFileBytes, wanted);
  // A false from either wait ends in EAbort before this method has cleared the old picture.
  if (wait ? !wait(*job) : !job->Wait(-1)) throw EAbort();
  DecodedPicture made = job->Result([&] {
    Clear();  // the old picture goes before the new one takes its memory
    if (before_replacing) before_replacing();
  });
  // The raster moves into this picture, so the returned result no longer holds it.
  SetBitmap(std::move(made.whole));
  return made;
}

void TPicture::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
  bitmap_ = std::move(bitmap);
  if (bitmap_) {
    bitmap_->Canvas().OnChange = [this] { Changed(); };
    if (Fonts) bitmap_->Canvas().Fonts = Fonts;
  }
  Changed();
}

std::unique_ptr<TBitmap> TPicture::TakeBitmap() {
  std::unique_ptr<TBitmap> bitmap = std::move(bitmap_);
  // The callback holds `this`, and the bitmap may outlive the picture.
  if (bitmap) bitmap->Canvas().OnChange = nullptr;
  Changed();
  return bitmap;
}

void TPicture::Clear() {
  bitmap_.reset();
  // Listeners are called with no bitmap present, also in the middle of a load.
  Changed();
}
