#pragma once
// The puzzle being made, with no user interface: the work canvas (a
// picture, its framing, what was stamped over it, all as the canvas's
// drawing log keeps it), the puzzle's options and its export. The window's
// handlers (TForm1), the command-line exporter and the maker's session each
// drive one; what it shows is its Picture(), what it did its results, which
// say in the window's words what went wrong.
//
// The work canvas is the square of kCanvasSide pixels every export cuts,
// white when made. Texts are code page 932 byte strings; the platform's
// services come with the Env it is given.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/PuzzleOptions.h"
#include "platform/graphics/Env.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/graphics/PictureFrame.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"
#include "platform/graphics/Types.h"

// The stamp draws the text's first eight bytes: four on each line.
inline constexpr size_t kStampBytes = 8;

// What a load or an export did.
struct DocumentResult {
  enum class Outcome {
    kDone,
    kRefused,    // refused before anything changed: `message` in the simple message dialog
    kFailed,     // failed: `message` in the error message box (ErrorBoxText adds its stop)
    kAbandoned,  // the user stopped it: nothing to say
    kEmptied,    // a file that is no bitmap at all: the canvas emptied, nothing said
  };
  Outcome outcome = Outcome::kDone;
  AnsiString message;

  bool Done() const { return outcome == Outcome::kDone; }
  // The message as the window shows it (the error box's with its stop), for
  // front ends that print it instead; empty when the window says nothing.
  AnsiString Said() const;
};

// What an export made.
struct ExportResult : DocumentResult {
  // It got past making its folder (or finding the one file's place free):
  // the window's canvas size fields follow from then on.
  bool began = false;
  // The files written, in the order written (the folder first, if made).
  std::vector<std::string> files;
  // The grid the tiles were cut along, for the marks over the canvas.
  int grid = 4;
  // A modern puzzle whose tiles all look the same (NothingToSolveWarning,
  // PuzzleExport.h).
  bool nothing_to_solve = false;
};

// How a frame is nudged from the keyboard: the picture moves the arrow's
// way, or the frame zooms in or out around its middle.
enum class FrameStep { kLeft, kRight, kUp, kDown, kZoomIn, kZoomOut };

class PuzzleDocument {
 public:
  explicit PuzzleDocument(const Env& env);
  ~PuzzleDocument();
  PuzzleDocument(const PuzzleDocument&) = delete;
  PuzzleDocument& operator=(const PuzzleDocument&) = delete;

  const Env& Services() const { return env_; }

  // The work canvas as it is shown: empty until first drawn on.
  TPicture& Picture() { return picture_; }
  // The scratch tile the classic tiles are cut through, kept between
  // exports (with the yellow brush the blank tile leaves on it).
  TPicture& ScratchTile() { return scratch_; }
  // Its drawing surface, made white at the canvas's size when there is none.
  TCanvas& Canvas();

  // ---- Text ----
  // The window-shown step: the two boxes where a stamp stands wiped (the
  // first draw, which makes the blank white canvas).
  void Start();
  // Stamps `text` in the 130-point stamp font: the boxes wiped, then its
  // first four bytes at (1, 1) and the next four at (1, 162).
  void Stamp(const AnsiString& text);
  // Empties the canvas: no picture, nothing framed, the boxes wiped.
  void Clear();
  // What was stamped last.
  const AnsiString& Stamped() const { return stamped_; }

  // ---- Pictures ----
  // Loads a picture file as the load button does, its kind from its
  // extension in any case: ".bmp" with the guarded load (a file that is no
  // bitmap at all empties the canvas), the others with the plain one (the
  // canvas stays when it fails); another extension is refused. Waits
  // through `wait` (a plain wait without one). What else `wanted` asks for
  // is made in the same pass: the centred square's renders, which a Fit
  // then shows at once; without the picture itself, the canvas is the
  // square, framed (the exporter's --fit and --crop).
  DocumentResult Load(const std::string& path, const DecodeWaiter& wait = {}, const PictureWanted& wanted = {});
  // A picture decoded elsewhere (the maker's decoding worker): the old
  // picture and its frame go first (one picture's memory at a time), then
  // `picture` becomes the canvas as a load makes it.
  void DropPicture();
  void UsePicture(std::unique_ptr<TBitmap> picture, MadeRenders made = {});
  // What the last load made of the picture besides, taken with the picture
  // (Picture().TakeBitmap()) to be used elsewhere.
  MadeRenders TakePrepared();
  // Whether the canvas holds a picture (loaded, or fitted), which can be
  // fitted.
  bool HasPicture() const;
  // Whether the picture is larger than the square the export cuts.
  bool PictureLargerThanCut() const;
  // Whether a picture of `width` x `height` is.
  static bool LargerThanCut(int width, int height);
  // Whether the canvas shows nothing yet: no picture and nothing stamped.
  bool Blank() const { return !HasPicture() && stamped_.empty(); }

  // ---- Framing ----
  // Frames the picture centred and as large as it may be (PictureFrame.h),
  // or centres the frame again; the canvas becomes the square. False
  // without a picture.
  bool Fit();
  // Frames `square` of the picture (the exporter's --crop); a refusal, in
  // the exporter's words, when it lies outside the picture.
  std::optional<AnsiString> Crop(const SquareFrame& square);
  // The square framed, when the picture is framed.
  const PictureFrame* Framing() const { return framing_.get(); }
  // A drag over the canvas, at its pixels: pressed (true: the frame moves
  // with it), moved (the picture follows, shown quickly), let go (exactly).
  bool Press(TPoint at);
  void Drag(TPoint at);
  void Release();
  // The frame `factor` times as large around the canvas point `around`,
  // shown quickly or exactly; a wheel's notches; a key; shown exactly again
  // after quick looks.
  void Zoom(double factor, TPoint around, bool quick);
  void Wheel(int notches, TPoint at);
  bool Step(FrameStep step);
  void Settle();

  // ---- The puzzle ----
  PuzzleOptions Options;
  // What the modern page's board for players without scripts is shuffled
  // from; none for a new seed each export.
  std::optional<std::uint64_t> ShuffleSeed;
  // Exports the canvas as the save dialog's answer `chosen` names it, into
  // the Env's file system: the folder (or the one file), the tiles, the
  // page. A name to change is refused; a failure takes back everything it
  // wrote and says which file and why.
  ExportResult Export(const std::string& chosen);
  // The same into `files` instead.
  ExportResult ExportInto(FileSystem& files, const std::string& chosen);

 private:
  void WipeStampBoxes();
  // The framed square on the canvas, what was drawn over it since kept.
  void ShowFrame(bool quick);

  Env env_;
  TPicture picture_;
  TPicture scratch_;
  AnsiString stamped_;
  // A picture was loaded since the canvas was last emptied.
  bool loaded_ = false;
  std::unique_ptr<PictureFrame> framing_;
  // What its load made of the picture besides (PictureWanted.h), for a Fit
  // while the picture is still as it was read.
  MadeRenders prepared_;
  const TBitmap* prepared_for_ = nullptr;
  // Where a drag began: the point, and the square then.
  std::optional<std::pair<TPoint, SquareFrame>> drag_;
};
