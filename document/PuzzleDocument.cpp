// The document's canvas and its text: the window-shown step, stamping and
// clearing. Whatever the field holds is drawn in the 130-point stamp font,
// its first four bytes at (1, 1) and the next four at (1, 162); the erase
// boxes drawn first wipe the previous stamp.
#include "document/PuzzleDocument.h"

#include "export/BoardSize.h"
#include "platform/controls/TApplication.h"

namespace {

// Four full-width spaces: drawn with the brush, they wipe the two boxes
// where a stamp stands.
const AnsiString& EraserText() {
  static const AnsiString text = Ansi("　　　　");
  return text;
}

constexpr int kStampLeft = 1;
constexpr int kFirstLineTop = 1;
constexpr int kSecondLineTop = 162;

}  // namespace

AnsiString DocumentResult::Said() const {
  switch (outcome) {
    case Outcome::kRefused: return message;
    case Outcome::kFailed: return TApplication::ErrorBoxText(message);
    default: return {};
  }
}

PuzzleDocument::PuzzleDocument(const Env& env) : env_(env) {
  picture_.Fonts = &env_.Fonts();
  Options = {};
}

PuzzleDocument::~PuzzleDocument() = default;

TCanvas& PuzzleDocument::Canvas() {
  if (picture_.Empty()) picture_.SetBitmap(std::make_unique<TBitmap>(kCanvasSide, kCanvasSide, clWhite));
  return picture_.Bitmap()->Canvas();
}

void PuzzleDocument::WipeStampBoxes() {
  Canvas().TextOut(kStampLeft, kFirstLineTop, EraserText());
  Canvas().TextOut(kStampLeft, kSecondLineTop, EraserText());
}

void PuzzleDocument::Start() { WipeStampBoxes(); }

void PuzzleDocument::Stamp(const AnsiString& text) {
  WipeStampBoxes();
  Canvas().Font.Size = 130;
  Canvas().Font.Name = Ansi("ＭＳ ゴシック");
  const AnsiString first = text.substr(0, kStampBytes / 2);
  const AnsiString second = text.size() > kStampBytes / 2 ? text.substr(kStampBytes / 2, kStampBytes / 2) : AnsiString();
  Canvas().TextOut(kStampLeft, kFirstLineTop, first);
  Canvas().TextOut(kStampLeft, kSecondLineTop, second);
  stamped_ = text;
}

void PuzzleDocument::Clear() {
  picture_.Clear();
  framing_.reset();
  drag_.reset();
  loaded_ = false;
  WipeStampBoxes();
  stamped_.clear();
}

bool PuzzleDocument::HasPicture() const { return loaded_ && !picture_.Empty(); }

bool PuzzleDocument::LargerThanCut(int width, int height) { return width > kCanvasSide || height > kCanvasSide; }

bool PuzzleDocument::PictureLargerThanCut() const {
  const TBitmap* picture = picture_.Bitmap();
  return HasPicture() && picture && LargerThanCut(picture->Width(), picture->Height());
}
