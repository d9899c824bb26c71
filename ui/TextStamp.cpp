// Text stamping and clearing: every change of the field stamps it over the
// canvas (PuzzleDocument::Stamp); the clear button empties the canvas and
// the field.
#include "ui/Unit1.h"

void TForm1::Edit1Change() {
  Document.Stamp(Edit1.Text());
  Image1.Invalidate();
}

void TForm1::Button2Click() {
  Document.Clear();
  PictureReplaced();  // nothing loaded to fit
  Image1.Invalidate();
  Edit1.SetText("");
}
