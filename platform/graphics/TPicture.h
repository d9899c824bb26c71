#pragma once
// What an image control holds: nothing, or an editable bitmap.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/PictureWanted.h"
#include "platform/graphics/TBitmap.h"

class DecodeJob;
class FileSystem;
class FontEngine;
class PictureDecoder;

// No picture file the program can hold is larger: 150 million pixels of an
// uncompressed 32-bit bitmap and its headers.
inline constexpr size_t kMaxPictureFileBytes = size_t{TBitmap::kMaxPixels} * 4 + (1 << 20);

class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  bool Empty() const { return !bitmap_; }
  TBitmap* Bitmap() { return bitmap_.get(); }
  const TBitmap* Bitmap() const { return bitmap_.get(); }

  // Reads a picture file of `files`, its kind chosen by the extension
  // without regard to case (PictureFormats.h), into a bitmap at the file's
  // own size, decoded apart within hard limits by `decoder`
  // (PictureDecoding.h), waiting through `wait` (a plain wait without one).
  // The picture is replaced only when the file was read; otherwise it
  // throws (EFOpenError, EReadError, EInvalidGraphic and its EJPEG,
  // EOutOfResources, and EAbort when the user abandoned the load).
  // `before_replacing` runs once the file is known to be good, before the
  // new picture takes its memory; the old one is gone by then (one
  // picture's memory at a time). What else `wanted` asks for is made in the
  // same pass and returned; without the picture itself (wanted.whole
  // false), the picture is left empty.
  DecodedPicture LoadFromFile(PictureDecoder& decoder, FileSystem& files, const std::string& path,
                              const std::function<bool(DecodeJob&)>& wait = {},
                              const std::function<void()>& before_replacing = {}, const PictureWanted& wanted = {});

  void SetBitmap(std::unique_ptr<TBitmap> bitmap);
  // Hands the bitmap over; the picture is empty afterwards.
  std::unique_ptr<TBitmap> TakeBitmap();
  void Clear();

  // Called when the picture is replaced or its pixels change.
  std::function<void()> OnChange;
  // The fonts every bitmap the picture holds draws text with (TCanvas).
  FontEngine* Fonts = nullptr;

 private:
  void Changed();

  std::unique_ptr<TBitmap> bitmap_;
};
