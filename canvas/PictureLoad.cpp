// Picture loading. ".jpg" takes the plain load: a file that is not a valid
// JPEG shows the error and keeps the canvas. ".bmp" takes the guarded load:
// a file that is no valid bitmap empties the canvas without a message. Any
// other extension, compared byte for byte, is ignored.
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/PathPieces.h"
#include "ui/Unit1.h"

void TForm1::Button4Click() {
  if (!OpenDialog1.Execute()) return;
  const std::string extension = ExtractFileExt(OpenDialog1.FileName);
  if (extension == ".jpg") {
    Image1.Picture.LoadFromFile(OpenDialog1.FileName);
  } else if (extension == ".bmp") {
    try {
      Image1.Picture.LoadFromFile(OpenDialog1.FileName);
    } catch (const EInvalidGraphic&) {
      Image1.Picture.Clear();
    }
    SetJPEGOptions();
  }
}

void TForm1::SetJPEGOptions() {
  TJPEGImage* jpeg = Image1.Picture.Jpeg();
  if (!jpeg) return;
  jpeg->PixelFormat = TJPEGPixelFormat::jf24Bit;
  jpeg->Scale = TJPEGScale::jsFullSize;
  jpeg->Grayscale = false;
  jpeg->Smoothing = false;
}
