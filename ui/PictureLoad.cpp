// Picture loading. ".jpg" takes the plain load: a file that is not a valid
// JPEG shows the error and keeps the canvas. ".bmp" takes the guarded load:
// a file that is no valid bitmap empties the canvas without a message.
// Extensions are compared without regard to case; ".jpeg", ".png" and
// ".webp" take the plain load too, and any other extension is refused with a
// message. A file dropped onto the window loads the same way.
#include "platform/controls/TApplication.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"
#include "ui/Unit1.h"

void TForm1::Button4Click() {
  if (!OpenDialog1.Execute()) return;
  LoadPictureFile(OpenDialog1.FileName);
}

void TForm1::FormDropFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  OpenDialog1.FileName = paths.front();  // the open dialog starts there next time
  LoadPictureFile(paths.front());
}

void TForm1::LoadPictureFile(const std::string& path) {
  TBusyCursor busy;  // a large photo takes a moment
  switch (PictureFormatOf(path)) {
    case PictureFormat::kJpeg:
    case PictureFormat::kPng:
    case PictureFormat::kWebP:
      // Another picture: nothing framed; the frame's picture goes too.
      Image1.Picture.LoadFromFile(path, [this] { Framing.reset(); });
      PictureReplaced();
      break;
    case PictureFormat::kBmp:
      try {
        Image1.Picture.LoadFromFile(path, [this] { Framing.reset(); });
      } catch (const EInvalidGraphic&) {
        Image1.Picture.Clear();
      }
      Framing.reset();
      PictureReplaced();
      SetJPEGOptions();
      break;
    case PictureFormat::kUnknown:
      ShowMessage(Ansi("この形式の画像ファイルは読み込めません"));
      break;
  }
}

void TForm1::PictureReplaced() {
  const TBitmap* picture = Image1.Picture.Bitmap();
  MenuFit.Enabled = picture != nullptr;
  Label2.SetVisible(picture && (picture->Width() > Image1.Cut.Right || picture->Height() > Image1.Cut.Bottom));
}

// A JPEG picture is decoded when it is loaded, at full size and in full
// colour, into the canvas's raster: there are no display options left to
// set on it.
void TForm1::SetJPEGOptions() {}
