#pragma once
// The maker in the browser: a puzzle document (PuzzleDocument.h) driven as
// the window drives one, the page being its user interface. The page hands
// over what the user does; the session answers with the canvas as the
// window shows it, the messages the window would show, and the puzzle to
// save: a zip of the folder the export writes, or the one file to send.
//
// Pictures are decoded apart (DecodePictureFile below), in an instance of
// the module of their own that the page drops afterwards, so that the memory
// a large picture takes to decode is given back; the session takes the
// decoded raster.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/PuzzleDocument.h"
#include "export/BoardSize.h"
#include "export/PuzzleOptions.h"
#include "platform/controls/TImage.h"
#include "platform/graphics/PictureFrame.h"
#include "platform/graphics/PictureWanted.h"
#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/MemoryFileSystem.h"

class WebSession {
 public:
  // The window-shown step: the blank canvas, on the services of `env` with
  // `files`, the memory the page fills and empties, as its file system.
  // Fonts are needed only once text is typed.
  WebSession(const Env& env, MemoryFileSystem& files);
  ~WebSession();

  void SetText(const std::string& utf8);
  // Stamps the field's text again, as a change of it does.
  void Restamp();
  void Fit();
  void Clear();
  // The puzzle as set; its message as KeepSenderMessage keeps it.
  void SetPuzzle(const PuzzleOptions& options);
  // What the modern page's board for players without scripts is shuffled
  // from: none for a new seed each export.
  void SetShuffleSeed(std::optional<std::uint64_t> seed);
  // A raster of `width` x `height` to fill (nullptr for no pixels, and with
  // a message when the program cannot hold one that large), and its
  // overview's, `factor` times smaller (DecodePictureFile, which makes it
  // where the picture is large); UsePicture then makes them the canvas as a
  // load does.
  std::uint8_t* PictureBuffer(int width, int height);
  std::uint8_t* OverviewBuffer(int width, int height, int factor);
  // What its decoding made beside, to fill likewise: the centred square's
  // render at the canvas's side, and the small copy previews are drawn from
  // (nullptr where the program cannot hold it: the picture does without).
  std::uint8_t* RenderBuffer();
  std::uint8_t* PreviewBuffer(int width, int height);
  // `square` is the one the render shows.
  void UsePicture(const SquareFrame& square = {});
  // A picture's decoding ended without a picture or a refusal: past its
  // deadline (0), out of memory (1), stopped otherwise (2). The message the
  // desktop shows for it.
  void ReportDecoding(int kind);
  // Exports as the save dialog answered `name` would, the puzzle as set:
  // true with the download ready (`name`.zip holding the folder, or the one
  // file `name`.htm), with a warning among the messages when it has nothing
  // to solve; false when the export was refused or failed (see Messages). A
  // name that Windows or macOS could not hold is refused as a name to
  // change.
  bool Export(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time);
  // The puzzle as set, to play here: the one file as Download, or the
  // folder's files (Played, named "BASE/FILE"). The canvas is left as it
  // was: nothing was saved.
  bool ExportToPlay(const std::string& name);
  const std::string& Download() const { return download_; }
  const std::string& DownloadName() const { return download_name_; }
  const std::vector<std::pair<std::string, std::string>>& Played() const { return played_; }

  // The canvas as the window shows it: 360 x 360 RGBA, stretched with whole
  // pixels, with its marks; the panel's face where there is no picture.
  const std::uint8_t* View();
  // Framing the picture (PictureFrame.h), at the canvas's pixels: a press
  // (`kind` 0), a move while pressed (1, shown quickly), a release (2, shown
  // exactly); a zoom by `factor` around (x, y), shown quickly, then Settle
  // to show it exactly; a key (TImage::Key, as a number). A picture larger
  // than the canvas is framed as soon as it is used.
  void Pointer(int kind, int x, int y);
  void Zoom(double factor, int x, int y);
  void Settle();
  void Key(int key);
  // The framed square, when the picture is framed.
  std::optional<SquareFrame> Frame() const;
  // Whether the canvas shows nothing yet: no picture and no text.
  bool Blank() const;
  // Whether the canvas holds a loaded picture, which can be fitted.
  bool HasPicture() const;
  // Whether the picture is larger than the square the export cuts.
  bool PictureLargerThanCut() const;
  // The messages shown since the last call, UTF-8, one a line.
  std::string TakeMessages();

 private:
  // Runs the export for `name`; the files it wrote.
  bool RunExport(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time, bool to_play = false);
  // Runs `step`, saying what it throws as the window's error box would.
  void Guarded(const std::function<void()>& step);

  MemoryFileSystem& files_;
  PuzzleDocument document_;
  // The canvas as the window shows it: the document's picture, with the
  // marks of the last export.
  TImage canvas_{"Image1", nullptr};
  AnsiString field_;  // the text field as the page holds it
  std::vector<AnsiString> messages_;
  std::unique_ptr<TBitmap> pending_, pending_overview_;
  int pending_factor_ = 1;
  std::unique_ptr<TBitmap> pending_render_, pending_preview_;
  std::string download_, download_name_;
  std::vector<std::pair<std::string, std::string>> played_;
  std::uint8_t view_[kCanvasSide * kCanvasSide * 4];
};

// Decodes a picture file named `name` as the load button does, on the
// services of `env` with `files` (the memory it is put in for the while):
// the raster with its overview, made as a decoding child makes it
// (DecodingChild.h), and, in the same pass, what the canvas shows of it
// first in `made` (MakerWanted); or nullptr with the message the window
// would show in `message` (UTF-8).
// Its extension says its kind; a name that says nothing known (a camera
// roll's "1000012345", ".jfif") lets the file's first bytes say it. The
// bytes are read where they are, not copied.
std::unique_ptr<TBitmap> DecodePictureFile(const Env& env, MemoryFileSystem& files, const std::string& name,
                                           std::string bytes, std::string* message, MadeRenders* made = nullptr);
// What the maker's decoding makes beside the picture: the centred square
// at the canvas's side, and the small copy a framing gesture previews from.
PictureWanted MakerWanted();
// The view (View()) a session shows at first of a picture of `width` x
// `height` whose decoding made `made` once it is used, into `view`, for the
// page to show while the picture is on its way; false where it would show
// something else.
bool FirstLook(const MadeRenders& made, int width, int height, std::uint8_t* view);
// Whether a file of `size` bytes may be read at all: "" or the message the
// window would show.
std::string PictureFileRefusal(const std::string& name, std::uint64_t size);
// The message for a picture file that could not be read.
std::string PictureFileUnreadable(const std::string& name);
