// tessarine-export: makes a puzzle without the window, exactly as the window
// would, driving the same puzzle document: the window-shown step, then the
// optional picture and text, then the export with OUTPUT as the answer of
// the save dialog; what went wrong in the window's words.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document/PuzzleDocument.h"
#include "document/StampNotes.h"
#include "export/PuzzleExport.h"
#include "export/SenderMessage.h"
#include "platform/controls/Platform.h"
#include "platform/controls/SingleLineText.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/PathPieces.h"
#include "ui/Version.h"

namespace {

std::string Usage() {
  return
    "usage: tessarine-export [--picture FILE [--fit]] [--text TEXT]\n"
    "                        [--page classic|modern] [--grid N] [--numbers] [--single-file]\n"
    "                        [--crop X,Y,SIZE] [--message TEXT] [--seed N] OUTPUT\n"
    "\n"
    "Makes a 4 x 4 sliding-tile puzzle as the Tessarine window does, without the window.\n"
    "OUTPUT is the name the save dialog would be given, for example web/quiz.htm:\n"
    "the folder web/quiz is created and receives quiz0.jpg to quiz16.jpg and quiz.htm.\n"
    "\n"
    "  --picture FILE  load FILE (" + PictureExtensionWords() + ", in any case) onto the\n"
    "                  canvas first, as the load button does\n"
    "  --fit           scale the whole picture to cover the canvas, centred, as the canvas\n"
    "                  menu's \"画像を枠に合わせる\" does (without it the export cuts the\n"
    "                  picture's top-left 360 x 360 pixels)\n"
    "  --crop X,Y,SIZE frame the square of SIZE x SIZE pixels with its top left at X, Y of\n"
    "                  the picture (upright, as shown) and scale it to the canvas as --fit\n"
    "                  scales: a square outside the picture is refused\n"
    "  --text TEXT     type TEXT (UTF-8) into the text field, as pasting would: up to\n"
    "                  its first line break, without control characters; what the stamp\n"
    "                  does not show as typed (past the eighth byte, characters outside\n"
    "                  code page 932) is said on standard error\n"
    "  --page KIND     classic (the default): 16 tiles of 90 x 90, the blank tile and the\n"
    "                  classic page; modern: N x N tiles and a page for today's browsers\n"
    "  --grid N        tiles a side, 3 to 6, on the modern page (the classic page has 4)\n"
    "  --numbers       show tile numbers on the modern page\n"
    "  --single-file   the modern page as one file to send, its tiles inside: OUTPUT's\n"
    "                  folder receives NAME.htm and nothing else\n"
    "  --message TEXT  a message (UTF-8) the modern page shows once the puzzle is solved:\n"
    "                  up to 200 characters, line breaks kept, other control characters\n"
    "                  dropped; it is inside the file for anyone to read\n"
    "  --seed N        shuffle the modern page's board for players without scripts from\n"
    "                  N (0 to 18446744073709551615), for the same file every time;\n"
    "                  without it every export draws a new shuffle\n"
    "  --help          show this help\n"
    "  --version       show the program's name and version\n"
    "\n"
    "Prints nothing and exits 0 on success; a modern puzzle whose tiles all look the\n"
    "same (a blank canvas) is made with a warning on standard error. A refusal or an\n"
    "error prints the message the window would show to standard error and exits 1;\n"
    "so does a picture that cannot be used (an unknown extension, a missing, damaged\n"
    "or empty file), with nothing written. An export that fails takes back what it\n"
    "wrote. A usage error exits 2.\n";
}

// "X,Y,SIZE" as three whole numbers (SIZE may be 0 or less: the export
// refuses it, as it does a square outside the picture).
std::optional<SquareFrame> ParseCrop(const std::string& text) {
  // Reads number, comma, number, comma, number, with nothing before, between or after. "10,20,300"
  // gives left 10, top 20, size 300. "10,20" stops at the missing second comma, and "10,20,300x"
  // at the final check for leftover characters. A minus sign is accepted, so range is not judged
  // here.
  SquareFrame square;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  int* fields[] = {&square.left, &square.top, &square.size};
  for (size_t i = 0; i < 3; ++i) {
    // from_chars skips no spaces and takes no plus sign, so "10, 20,300" is refused; a number too
    // large for an int comes back as an error as well.
    const auto [stop, error] = std::from_chars(at, end, *fields[i]);
    if (error != std::errc() || stop == at) return std::nullopt;
    at = stop;
    if (i < 2) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  if (at != end) return std::nullopt;
  return square;
}

int UsageError(const char* what) {
  std::fprintf(stderr, "tessarine-export: %s\n\n%s", what, Usage().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  const std::vector<std::string>& args = env.Arguments();
  std::string output, picture, text;
  PuzzleOptions puzzle;
  bool grid_given = false;
  bool has_picture = false, has_text = false, fit = false, has_message = false;
  std::optional<std::uint64_t> seed;
  std::optional<SquareFrame> crop;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("tessarine-export " TESSARINE_VERSION);
      return 0;
    }
    if (arg == "--fit") {
      fit = true;
    } else if (arg == "--numbers") {
      puzzle.numbers = true;
    } else if (arg == "--single-file") {
      puzzle.single_file = true;
    } else if (arg == "--page") {
      if (!has_value) return UsageError("missing value after an option");
      const std::string& kind = args[++i];
      if (kind != "classic" && kind != "modern") return UsageError("--page is classic or modern");
      puzzle.page = kind == "modern" ? PageKind::kModern : PageKind::kClassic;
    } else if (arg == "--grid") {
      if (!has_value) return UsageError("missing value after an option");
      const std::string& n = args[++i];
      if (n.size() != 1 || n[0] < '0' + PuzzleOptions::kMinGrid || n[0] > '0' + PuzzleOptions::kMaxGrid)
        return UsageError("--grid is 3, 4, 5 or 6");
      puzzle.grid = n[0] - '0';
      grid_given = true;
    } else if (arg == "--message") {
      if (!has_value) return UsageError("missing value after an option");
      const std::optional<std::string> kept = KeepSenderMessage(args[++i]);
      if (!kept) return UsageError("--message is not UTF-8");
      puzzle.message = *kept;
      has_message = true;
    } else if (arg == "--seed") {
      if (!has_value) return UsageError("missing value after an option");
      const std::string& n = args[++i];
      std::uint64_t value = 0;
      const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), value);
      if (n.empty() || error != std::errc() || end != n.data() + n.size()) return UsageError("--seed is a number");
      seed = value;
    } else if (arg == "--crop") {
      if (!has_value) return UsageError("missing value after an option");
      crop = ParseCrop(args[++i]);
      if (!crop) return UsageError("--crop is X,Y,SIZE, three whole numbers");
    } else if (arg == "--picture") {
      if (!has_value) return UsageError("missing value after an option");
      picture = PathFromUtf8(args[++i]);
      has_picture = true;
    } else if (arg == "--text") {
      if (!has_value) return UsageError("missing value after an option");
      // As the text field keeps what is pasted into it: up to the first
      // line break, without control characters.
      const std::optional<std::string> kept = KeepFirstLine(args[++i]);
      if (!kept) return UsageError("--text is not UTF-8");
      text = *kept;
      has_text = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option");
    } else if (output.empty()) {
      output = PathFromUtf8(arg);
    } else {
      return UsageError("more than one OUTPUT");
    }
  }
  if (output.empty()) return UsageError("no OUTPUT given");
  if (fit && !has_picture) return UsageError("--fit needs --picture");
  if (crop && !has_picture) return UsageError("--crop needs --picture");
  if (crop && fit) return UsageError("--crop and --fit both frame the picture: give one");
  if (puzzle.page == PageKind::kClassic && grid_given && puzzle.grid != 4)
    return UsageError("the classic page has a grid of 4");
  if (puzzle.page == PageKind::kClassic && puzzle.numbers) return UsageError("--numbers needs --page modern");
  if (puzzle.page == PageKind::kClassic && puzzle.single_file) return UsageError("--single-file needs --page modern");
  if (puzzle.page == PageKind::kClassic && has_message) return UsageError("--message needs --page modern");
  if (puzzle.page == PageKind::kClassic && seed) return UsageError("--seed needs --page modern");

  PuzzleDocument document(env);
  document.Options = puzzle;
  document.ShuffleSeed = seed;
  document.Start();
  AnsiString said;  // what the window would say, and why the export stops
  if (has_picture) {
    // A framed picture is read only for its square, drawn as it is read at
    // the sizes the export takes: the canvas, and the modern board, which
    // may come from the picture read smaller where that keeps its detail.
    PictureWanted wanted;
    if (fit || crop) {
      const bool modern = puzzle.page != PageKind::kClassic;
      wanted.whole = false;
      wanted.square = fit ? PictureWanted::Square::kCentred : PictureWanted::Square::kGiven;
      if (crop) wanted.given = *crop;
      wanted.sides = modern ? std::vector<int>{kCanvasSide, kModernBoardSide} : std::vector<int>{kCanvasSide};
      wanted.may_reduce = modern;
    }
    const DocumentResult loaded = document.Load(picture, {}, wanted);
    // The guarded load empties the canvas, without a message, for a file
    // that is no valid bitmap; here that is a picture that cannot be used.
    said = loaded.outcome == DocumentResult::Outcome::kEmptied ? EInvalidGraphic::InvalidBitmap().Message() : loaded.Said();
    if (said.empty() && fit) document.Fit();
    if (said.empty() && crop) said = document.Crop(*crop).value_or("");
  }
  if (said.empty() && has_text && !text.empty()) {
    document.Stamp(Utf8ToAnsi(text));
    // Made all the same, but said, as the maker's line under its field says
    // it: what of the text is not stamped as typed.
    for (const std::string& note : StampNotes(text)) std::fprintf(stderr, "%s\n", note.c_str());
  }
  bool nothing_to_solve = false;
  if (said.empty()) {
    const ExportResult made = document.Export(output);
    said = made.Said();
    nothing_to_solve = made.nothing_to_solve;
  }
  if (!said.empty()) std::fprintf(stderr, "%s\n", AnsiToUtf8(said).c_str());
  // Made, but worth a word: the puzzle is whole whatever the player does.
  if (nothing_to_solve) std::fprintf(stderr, "%s\n", AnsiToUtf8(NothingToSolveWarning()).c_str());
  return said.empty() ? 0 : 1;
}
