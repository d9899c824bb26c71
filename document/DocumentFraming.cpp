// Fitting the picture to the frame and framing it by hand. Fit puts a
// square frame over the whole picture, centred and as large as it may be
// (the picture scaled smoothly to cover the 360 x 360 square the export
// cuts, centred), and that square becomes the canvas, so the export shows
// what the canvas shows. From then on a drag over the canvas moves the
// picture under the frame, the wheel and + and - zoom around the pointer or
// the middle, and the arrow keys move it. The modern board's tiles are cut
// from the same square drawn at the board's size (its detail) at export.
#include <cmath>

#include "document/PuzzleDocument.h"
#include "export/BoardSize.h"
#include "platform/graphics/DrawLarger.h"

namespace {

constexpr int kSharp = kModernBoardSide;
// One notch of the wheel or one press of + or - makes the square this much
// smaller or larger; one arrow key moves the picture this part of it.
constexpr double kZoomStep = 0.9;
constexpr int kArrowStepsPerSquare = 20;

}  // namespace

bool PuzzleDocument::Fit() {
  TBitmap* picture = picture_.Bitmap();
  if (!HasPicture() || !picture || picture->Empty()) return false;
  if (framing_) {  // framed before: centred again
    framing_->Centre();
    ShowFrame(false);
    return true;
  }
  // The picture as it is (with what was drawn on it) is what is framed; a
  // fitted picture of before keeps its detail apart from its pixels. What
  // its load made of it serves while nothing was drawn on it since.
  const DrawingLog& log = picture->Canvas().Log;
  MadeRenders made;
  if (picture == prepared_for_ && !picture->Detail() && log.Size() == 0 && !log.Spoiled()) made = std::move(prepared_);
  prepared_ = {};
  prepared_for_ = nullptr;
  std::shared_ptr<const TBitmap> source;
  if (picture->Detail())
    source = DrawLarger(*picture, picture->Width(), picture->Height(), picture->Detail()->Width() / picture->Width());
  else
    source = picture_.TakeBitmap();
  framing_ = std::make_unique<PictureFrame>(std::move(source), kSharp, std::move(made));
  picture_.SetBitmap(framing_->Render(kCanvasSide));  // a new surface: nothing drawn on it yet
  return true;
}

std::optional<AnsiString> PuzzleDocument::Crop(const SquareFrame& square) {
  const TBitmap* picture = picture_.Bitmap();
  if (!HasPicture() || !picture) return Ansi("切り抜く画像がありません");
  if (square.size < 1) return Ansi("切り抜く正方形の大きさは 1 ピクセル以上にしてください");
  // The picture's own size: the framed picture's, once it is framed.
  const int width = framing_ ? framing_->Width() : picture->Width();
  const int height = framing_ ? framing_->Height() : picture->Height();
  if (!PictureFrame::Inside(width, height, square))
    return Ansi("切り抜く正方形 (" + std::to_string(square.left) + ", " + std::to_string(square.top) + ", " +
                std::to_string(square.size) + ") が画像 (" + std::to_string(width) + " x " + std::to_string(height) +
                " ピクセル) の外にはみ出しています");
  Fit();
  framing_->SetExactly(square);
  ShowFrame(false);
  return std::nullopt;
}

void PuzzleDocument::ShowFrame(bool quick) {
  std::unique_ptr<TBitmap> shown = quick ? framing_->Preview(kCanvasSide) : framing_->Render(kCanvasSide);
  if (TBitmap* before = picture_.Bitmap()) {
    // What was drawn over the square (the stamp) is drawn again over the
    // new one, and the surface goes on as it was.
    TCanvas &from = before->Canvas(), &to = shown->Canvas();
    to.Fonts = from.Fonts;
    if (!from.Log.Spoiled()) from.Log.Replay(to, 1);
    to.Font = from.Font;
    to.Brush = from.Brush;
    to.Pen = from.Pen;
    to.SetPenPos(from.PenPos());
  }
  picture_.SetBitmap(std::move(shown));
}

bool PuzzleDocument::Press(TPoint at) {
  if (!framing_) return false;
  drag_.emplace(at, framing_->Square());
  return true;
}

void PuzzleDocument::Drag(TPoint at) {
  if (!framing_ || !drag_) return;
  // The picture follows the pointer: the square moves the other way.
  const auto& [from, square] = *drag_;
  const double scale = static_cast<double>(square.size) / kCanvasSide;
  framing_->Set({square.left - static_cast<int>(std::lround((at.x - from.x) * scale)),
                 square.top - static_cast<int>(std::lround((at.y - from.y) * scale)), square.size});
  ShowFrame(true);
}

void PuzzleDocument::Release() {
  if (!framing_ || !drag_) return;
  drag_.reset();
  ShowFrame(false);
}

void PuzzleDocument::Zoom(double factor, TPoint around, bool quick) {
  if (!framing_) return;
  const SquareFrame& s = framing_->Square();
  const double scale = static_cast<double>(s.size) / kCanvasSide;
  framing_->ZoomBy(factor, s.left + around.x * scale, s.top + around.y * scale);
  ShowFrame(quick);
}

void PuzzleDocument::Wheel(int notches, TPoint at) {
  if (notches != 0) Zoom(std::pow(kZoomStep, notches), at, false);
}

bool PuzzleDocument::Step(FrameStep step) {
  if (!framing_) return false;
  const SquareFrame& s = framing_->Square();
  const int by = std::max(1, s.size / kArrowStepsPerSquare);
  switch (step) {
    // The picture moves the way of the arrow: the square the other way.
    case FrameStep::kLeft: framing_->MoveBy(by, 0); break;
    case FrameStep::kRight: framing_->MoveBy(-by, 0); break;
    case FrameStep::kUp: framing_->MoveBy(0, by); break;
    case FrameStep::kDown: framing_->MoveBy(0, -by); break;
    case FrameStep::kZoomIn: framing_->ZoomBy(kZoomStep, s.left + s.size / 2.0, s.top + s.size / 2.0); break;
    case FrameStep::kZoomOut: framing_->ZoomBy(1 / kZoomStep, s.left + s.size / 2.0, s.top + s.size / 2.0); break;
  }
  ShowFrame(false);
  return true;
}

void PuzzleDocument::Settle() {
  if (framing_) ShowFrame(false);
}
