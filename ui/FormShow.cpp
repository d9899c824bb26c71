// The window-shown step: the first draw creates the blank white canvas.
#include "ui/Unit1.h"

void TForm1::FormShow() {
  Document.Start();
  Image1.Invalidate();
}
