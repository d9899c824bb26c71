// The export command: asks where, has the document write the puzzle there
// (PuzzleDocument::Export), says what went wrong, and marks the grid over
// the canvas where it is shown. An export that fails takes back every file
// and folder it made, and says which file and why.
#include "export/BoardSize.h"
#include "platform/controls/TApplication.h"
#include "ui/Unit1.h"

void TForm1::Button1Click() {
  if (!SaveDialog1.Execute()) return;
  const ExportResult result = Document.Export(SaveDialog1.FileName);
  if (result.began) {
    CanvasWidth = Image1.Width;
    CanvasHeight = Image1.Height;
  }
  if (result.outcome == DocumentResult::Outcome::kRefused) return ShowMessage(result.message);
  if (result.outcome == DocumentResult::Outcome::kFailed) return Application().ShowException(result.message);

  // The grid, over the canvas where it is shown, as long as the control.
  Image1.MarkGrid(result.grid, kCanvasSide, CanvasWidth, CanvasHeight);
}
