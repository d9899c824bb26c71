// Fitting the picture to the frame (画像を枠に合わせる) and framing it by
// hand over the canvas: the pointer, the wheel and the keys move and zoom
// the document's frame (PuzzleDocument.h).
#include "ui/Unit1.h"

void TForm1::MenuFitClick() {
  if (Document.Fit()) PictureReplaced();
}

bool TForm1::Image1MouseDown(TPoint at) { return Document.Press(at); }

void TForm1::Image1MouseMove(TPoint at) {
  Document.Drag(at);
  PictureReplaced();
}

void TForm1::Image1MouseUp() {
  Document.Release();
  PictureReplaced();
}

void TForm1::Image1MouseWheel(int notches, TPoint at) {
  Document.Wheel(notches, at);
  PictureReplaced();
}

bool TForm1::Image1KeyDown(TImage::Key key) {
  static constexpr FrameStep kSteps[] = {FrameStep::kLeft,  FrameStep::kRight,  FrameStep::kUp,
                                         FrameStep::kDown,  FrameStep::kZoomIn, FrameStep::kZoomOut};
  const bool used = Document.Step(kSteps[static_cast<int>(key)]);
  if (used) PictureReplaced();
  return used;
}
