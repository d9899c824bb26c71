// Text stamping and clearing. Whatever the field holds is drawn in the
// 130-point stamp font, its first four bytes at (1, 1) and the next four at
// (1, 162); the erase boxes drawn first wipe the previous stamp.
#include "ui/Eraser.h"
#include "ui/Unit1.h"

void TForm1::Edit1Change() {
  Image1.Canvas().TextOut(kStampLeft, kFirstLineTop, EraserText());
  Image1.Canvas().TextOut(kStampLeft, kSecondLineTop, EraserText());
  Image1.Invalidate();
  Image1.Canvas().Font.Size = 130;
  Image1.Canvas().Font.Name = Ansi("ＭＳ ゴシック");
  const AnsiString& text = Edit1.Text();
  AnsiString first = text.substr(0, kStampBytes / 2);
  AnsiString second = text.size() > kStampBytes / 2 ? text.substr(kStampBytes / 2, kStampBytes / 2) : AnsiString();
  Image1.Canvas().TextOut(kStampLeft, kFirstLineTop, first);
  Image1.Canvas().TextOut(kStampLeft, kSecondLineTop, second);
}

void TForm1::Button2Click() {
  Image1.Picture.Clear();
  Framing.reset();
  PictureReplaced();  // nothing loaded to fit
  Image1.Canvas().TextOut(kStampLeft, kFirstLineTop, EraserText());
  Image1.Canvas().TextOut(kStampLeft, kSecondLineTop, EraserText());
  Image1.Invalidate();
  Edit1.SetText("");
}
