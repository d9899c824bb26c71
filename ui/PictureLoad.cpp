// Picture loading from the load button, a file dropped onto the window or
// the command line (PuzzleDocument::Load): the busy cursor meanwhile, the
// window painting and taking Esc; what went wrong in the window's boxes.
#include "platform/controls/TApplication.h"
#include "platform/graphics/formats/PictureFormats.h"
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
  const DocumentResult loaded = Document.Load(path, [](DecodeJob& job) { return Application().WaitForDecoding(job); });
  switch (loaded.outcome) {
    case DocumentResult::Outcome::kRefused: ShowMessage(loaded.message); return;
    case DocumentResult::Outcome::kFailed: Application().ShowException(loaded.message); return;
    case DocumentResult::Outcome::kAbandoned: return;
    case DocumentResult::Outcome::kDone:
    case DocumentResult::Outcome::kEmptied: break;
  }
  PictureReplaced();
  if (PictureFormatOf(path) == PictureFormat::kBmp) SetJPEGOptions();
}

void TForm1::PictureReplaced() {
  MenuFit.Enabled = Document.HasPicture();
  Label2.SetVisible(Document.PictureLargerThanCut());
}

// A JPEG picture is decoded when it is loaded, at full size and in full
// colour, into the canvas's raster: there are no display options left to
// set on it.
void TForm1::SetJPEGOptions() {}
