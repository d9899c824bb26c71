// The export command: asks where, makes the puzzle's files there
// (PuzzleExport.h), says what went wrong, and marks the grid over the canvas
// where it is shown. An export that fails takes back every file and folder
// it made, and says which file and why.
#include <string>

#include "export/ClassicPage.h"
#include "export/ExportNames.h"
#include "export/PuzzleExport.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"
#include "platform/sysutils/RandomSeed.h"
#include "platform/sysutils/UndoableFileSystem.h"
#include "ui/Unit1.h"

void TForm1::Button1Click() {
  ExportedNothingToSolve = false;
  if (!SaveDialog1.Execute()) return;
  const ExportNames names = DeriveExportNames(SaveDialog1.FileName);
  const bool classic = Puzzle.page == PageKind::kClassic;
  const AnsiString rename = Ansi("ファイル名を変更して保存してください");

  UndoableFileSystem files(FileSystem::Current());
  const FileError made = PrepareExport(files, names, Puzzle);
  if (made == FileError::kExists || made == FileError::kBadName) {
    ShowMessage(rename);
    return;
  }
  if (made != FileError::kNone) {  // the name is not what is wrong
    ShowMessage(Ansi("フォルダー ") + PathForMessage(names.folder) + Ansi(" を作成できません (") + FileErrorText(made) +
                Ansi(")"));
    return;
  }
  CanvasWidth = Image1.Width;
  CanvasHeight = Image1.Height;

  const int grid = classic ? 4 : Puzzle.grid;
  try {
    ScopedFileSystem through(files);
    if (classic) {
      WriteClassicTiles(Image1, Image2, names.prefix);
      WriteClassicPage(Memo1, names.prefix);
    } else {
      ExportedNothingToSolve =
          WriteModernPuzzle(files, Image1, Framing.get(), names, Puzzle, ShuffleSeed ? *ShuffleSeed : RandomSeed())
              .nothing_to_solve;
    }
  } catch (const EFCreateError& e) {
    files.Undo();
    if (e.Cause() != FileError::kBadName) throw;
    ShowMessage(rename);  // a file's name too long for the system: the name is what is wrong
    return;
  } catch (...) {
    files.Undo();
    throw;
  }

  // The grid, over the canvas where it is shown: the rows' lines, then the
  // columns', as long as the control.
  Image1.Lines.clear();
  for (int k = 1; k < grid; ++k) Image1.Lines.push_back({{0, k * kCanvasSide / grid}, {CanvasWidth, k * kCanvasSide / grid}});
  for (int k = 1; k < grid; ++k) Image1.Lines.push_back({{k * kCanvasSide / grid, 0}, {k * kCanvasSide / grid, CanvasHeight}});
  Image1.Invalidate();
}
