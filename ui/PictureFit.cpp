// Fitting the picture to the frame and framing it by hand. 画像を枠に合わせる
// puts a square frame over the whole picture, centred and as large as it may
// be (the picture scaled smoothly to cover the 360 x 360 square the export
// cuts, centred), and that square becomes the canvas, so the export shows
// what the canvas shows. From then on a drag over the canvas moves the
// picture under the frame, the wheel and + and - zoom around the pointer or
// the middle, and the arrow keys move it. The modern board's tiles are cut
// from the same square drawn at the board's size (its detail) at export.
#include <cmath>

#include "export/BoardSize.h"
#include "platform/graphics/DrawLarger.h"
#include "ui/Unit1.h"

namespace {

constexpr int kSharp = kModernBoardSide;
// One notch of the wheel or one press of + or - makes the square this much
// smaller or larger; one arrow key moves the picture this part of it.
constexpr double kZoomStep = 0.9;
constexpr int kArrowStepsPerSquare = 20;

}  // namespace

void TForm1::MenuFitClick() {
  TBitmap* picture = Image1.Picture.Bitmap();
  if (!picture || picture->Empty()) return;
  if (Framing) {  // framed before: centred again
    Framing->Centre();
    ShowFrame(false);
    return;
  }
  // The picture as it is (with what was drawn on it) is what is framed; a
  // fitted picture of before keeps its detail apart from its pixels.
  std::shared_ptr<const TBitmap> source;
  if (picture->Detail())
    source = DrawLarger(*picture, picture->Width(), picture->Height(), picture->Detail()->Width() / picture->Width());
  else
    source = Image1.Picture.TakeBitmap();
  Framing = std::make_unique<PictureFrame>(std::move(source), kSharp);
  Image1.Picture.SetBitmap(Framing->Render(kCanvasSide));  // a new surface: nothing drawn on it yet
  PictureReplaced();
}

bool TForm1::CropPicture(const SquareFrame& square) {
  TBitmap* picture = Image1.Picture.Bitmap();
  if (!picture || !PictureFrame::Inside(*picture, square)) return false;
  MenuFitClick();
  Framing->SetExactly(square);
  ShowFrame(false);
  return true;
}

void TForm1::ShowFrame(bool quick) {
  std::unique_ptr<TBitmap> shown = quick ? Framing->Preview(kCanvasSide) : Framing->Render(kCanvasSide);
  if (TBitmap* before = Image1.Picture.Bitmap()) {
    // What was drawn over the square (the stamp) is drawn again over the
    // new one, and the surface goes on as it was.
    TCanvas &from = before->Canvas(), &to = shown->Canvas();
    if (!from.Log.Spoiled()) from.Log.Replay(to, 1);
    to.Font = from.Font;
    to.Brush = from.Brush;
    to.Pen = from.Pen;
    to.SetPenPos(from.PenPos());
  }
  Image1.Picture.SetBitmap(std::move(shown));
  PictureReplaced();
}

bool TForm1::Image1MouseDown(TPoint at) {
  if (!Framing) return false;
  drag_.emplace(at, Framing->Square());
  return true;
}

void TForm1::Image1MouseMove(TPoint at) {
  if (!Framing || !drag_) return;
  // The picture follows the pointer: the square moves the other way.
  const auto& [from, square] = *drag_;
  const double scale = static_cast<double>(square.size) / kCanvasSide;
  Framing->Set({square.left - static_cast<int>(std::lround((at.x - from.x) * scale)),
                square.top - static_cast<int>(std::lround((at.y - from.y) * scale)), square.size});
  ShowFrame(true);
}

void TForm1::Image1MouseUp() {
  if (!Framing || !drag_) return;
  drag_.reset();
  ShowFrame(false);
}

void TForm1::ZoomFrame(double factor, TPoint around, bool quick) {
  if (!Framing) return;
  const SquareFrame& s = Framing->Square();
  const double scale = static_cast<double>(s.size) / kCanvasSide;
  Framing->ZoomBy(factor, s.left + around.x * scale, s.top + around.y * scale);
  ShowFrame(quick);
}

void TForm1::Image1MouseWheel(int notches, TPoint at) {
  if (notches != 0) ZoomFrame(std::pow(kZoomStep, notches), at, false);
}

bool TForm1::Image1KeyDown(TImage::Key key) {
  if (!Framing) return false;
  const SquareFrame& s = Framing->Square();
  const int step = std::max(1, s.size / kArrowStepsPerSquare);
  switch (key) {
    // The picture moves the way of the arrow: the square the other way.
    case TImage::Key::kLeft: Framing->MoveBy(step, 0); break;
    case TImage::Key::kRight: Framing->MoveBy(-step, 0); break;
    case TImage::Key::kUp: Framing->MoveBy(0, step); break;
    case TImage::Key::kDown: Framing->MoveBy(0, -step); break;
    case TImage::Key::kZoomIn: Framing->ZoomBy(kZoomStep, s.left + s.size / 2.0, s.top + s.size / 2.0); break;
    case TImage::Key::kZoomOut: Framing->ZoomBy(1 / kZoomStep, s.left + s.size / 2.0, s.top + s.size / 2.0); break;
  }
  ShowFrame(false);
  return true;
}
