// The export: the names from the save dialog's answer, the folder made (or
// the one file's place found free), the tiles and the page written
// (PuzzleExport.h) through a file system that keeps what it made, so that
// a failure takes back exactly that and says which file and why.
#include "document/PuzzleDocument.h"
#include "export/ClassicPage.h"
#include "export/ExportNames.h"
#include "export/PuzzleExport.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/UndoableFileSystem.h"

ExportResult PuzzleDocument::Export(const std::string& chosen) { return ExportInto(env_.Files(), chosen); }

ExportResult PuzzleDocument::ExportInto(FileSystem& target, const std::string& chosen) {
  ExportResult result;
  const ExportNames names = DeriveExportNames(chosen);
  const bool classic = Options.page == PageKind::kClassic;
  result.grid = classic ? 4 : Options.grid;
  const AnsiString rename = Ansi("ファイル名を変更して保存してください");

  UndoableFileSystem files(target);
  const FileError made = PrepareExport(files, names, Options);
  if (made != FileError::kNone) {
    result.outcome = DocumentResult::Outcome::kRefused;
    result.message = made == FileError::kExists || made == FileError::kBadName
                         ? rename  // the name is what is wrong
                         : Ansi("フォルダー ") + PathForMessage(names.folder) + Ansi(" を作成できません (") +
                               FileErrorText(made) + Ansi(")");
    return result;
  }
  result.began = true;

  try {
    Canvas();  // the canvas's raster exists from here on
    if (classic) {
      WriteClassicTiles(files, picture_, scratch_, names.prefix);
      WriteClassicPage(files, names.prefix);
    } else {
      result.nothing_to_solve =
          WriteModernPuzzle(files, picture_, framing_.get(), names, Options, ShuffleSeed ? *ShuffleSeed : env_.RandomSeed())
              .nothing_to_solve;
    }
  } catch (const EFCreateError& e) {
    files.Undo();
    // A file's name too long for the system: the name is what is wrong.
    const bool bad_name = e.Cause() == FileError::kBadName;
    result.outcome = bad_name ? DocumentResult::Outcome::kRefused : DocumentResult::Outcome::kFailed;
    result.message = bad_name ? rename : e.Message();
    return result;
  } catch (...) {
    files.Undo();
    result.outcome = DocumentResult::Outcome::kFailed;
    result.message = MessageOfCurrentException();
    return result;
  }
  result.files = files.Made();
  return result;
}
