// The window-shown step: the first draw creates the blank white canvas.
#include "ui/Eraser.h"
#include "ui/Unit1.h"

void TForm1::FormShow() {
  Image1.Canvas().TextOut(kStampLeft, kFirstLineTop, EraserText());
  Image1.Canvas().TextOut(kStampLeft, kSecondLineTop, EraserText());
  Image1.Invalidate();
}
