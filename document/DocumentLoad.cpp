// Picture loading. ".jpg" takes the plain load: a file that is not a valid
// JPEG is refused with the error and the canvas stays. ".bmp" takes the
// guarded load: a file that is no valid bitmap empties the canvas without
// a message. Extensions are compared without regard to case; ".jpeg",
// ".png" and ".webp" take the plain load too, and any other extension is
// refused with a message.
#include "document/PuzzleDocument.h"

#include "export/BoardSize.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"

DocumentResult PuzzleDocument::Load(const std::string& path, const DecodeWaiter& wait, const PictureWanted& wanted) {
  DocumentResult result;
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::kUnknown) {
    result.outcome = DocumentResult::Outcome::kRefused;
    result.message = Ansi("この形式の画像ファイルは読み込めません");
    return result;
  }
  // Another picture: nothing framed; the frame's picture goes too, before
  // the new one takes its memory.
  const auto replacing = [this] {
    framing_.reset();
    drag_.reset();
    prepared_ = {};
    prepared_for_ = nullptr;
  };
  try {
    try {
      DecodedPicture made = picture_.LoadFromFile(env_.Pictures(), env_.Files(), path, wait, replacing, wanted);
      if (wanted.whole) {
        // The picture itself; what was made of it beside waits for a Fit.
        prepared_ = made.Renders(wanted);
        prepared_for_ = picture_.Bitmap();
      } else {
        // Only its square, framed at once (the exporter's): the canvas is
        // the square as the frame draws it.
        framing_ = std::make_unique<PictureFrame>(made.width, made.height, kModernBoardSide, made.Renders(wanted));
        picture_.SetBitmap(framing_->Render(kCanvasSide));
      }
      loaded_ = true;
    } catch (const EInvalidGraphic&) {
      if (format != PictureFormat::kBmp) throw;
      picture_.Clear();
      replacing();
      loaded_ = false;
      result.outcome = DocumentResult::Outcome::kEmptied;
    }
  } catch (const EAbort&) {
    result.outcome = DocumentResult::Outcome::kAbandoned;
  } catch (...) {
    result.outcome = DocumentResult::Outcome::kFailed;
    result.message = MessageOfCurrentException();
  }
  return result;
}

void PuzzleDocument::DropPicture() {
  framing_.reset();
  drag_.reset();
  prepared_ = {};
  prepared_for_ = nullptr;
  picture_.Clear();
  loaded_ = false;
}

MadeRenders PuzzleDocument::TakePrepared() {
  prepared_for_ = nullptr;
  return std::move(prepared_);
}

void PuzzleDocument::UsePicture(std::unique_ptr<TBitmap> picture, MadeRenders made) {
  DropPicture();
  picture_.SetBitmap(std::move(picture));
  prepared_ = std::move(made);
  prepared_for_ = picture_.Bitmap();
  loaded_ = true;
}
