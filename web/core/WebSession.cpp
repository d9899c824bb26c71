#include "web/core/WebSession.h"

#include <algorithm>
#include <cstring>

#include "export/ExportNames.h"
#include "export/PuzzleExport.h"
#include "export/SenderMessage.h"
#include "platform/controls/ImageShown.h"
#include "platform/controls/TApplication.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/DecodeReply.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/Exceptions.h"
#include "web/core/ZipStore.h"

namespace {

// Newlines go between messages and none follows the last; an empty list gives an empty string.
std::string Joined(const std::vector<AnsiString>& messages) {
  std::string out;
  for (const AnsiString& m : messages) out += (out.empty() ? "" : "\n") + AnsiToUtf8(m);
  return out;
}

// The page's file names carry no folder; whatever looks like one goes.
std::string PlainName(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The canvas as the window lays it out, showing `picture`.
void LayOut(TImage& canvas, TPicture& picture) {
  canvas.SetBounds(1, 1, kCanvasSide, kCanvasSide);
  canvas.Stretch = true;
  canvas.Cut = Rect(0, 0, kCanvasSide, kCanvasSide);
  canvas.Show(picture);
}

// What `canvas` shows, as the page's canvas takes it: kCanvasSide rows of
// RGBA into `view`.
void ViewOf(const TImage& canvas, std::uint8_t* view) {
  const size_t bytes = static_cast<size_t>(kCanvasSide) * kCanvasSide * 4;
  ImageShown shown;
  if (!shown.Make(canvas, kCanvasSide, kCanvasSide)) {  // the panel's face shows through
    for (size_t i = 0; i < bytes; i += 4) view[i] = view[i + 1] = view[i + 2] = 240, view[i + 3] = 255;
    return;
  }
  const std::vector<std::uint32_t>& pixels = shown.Pixels();
  for (size_t i = 0; i < pixels.size(); ++i) {
    view[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
    view[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    view[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
    view[i * 4 + 3] = 255;
  }
}

}  // namespace

WebSession::WebSession(const Env& env, MemoryFileSystem& files) : files_(files), document_(env.WithFiles(files)) {
  LayOut(canvas_, document_.Picture());
  Guarded([&] { document_.Start(); });
}

WebSession::~WebSession() = default;

void WebSession::Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const EAbort&) {
  } catch (...) {
    messages_.push_back(TApplication::ErrorBoxText(MessageOfCurrentException()));
  }
}

void WebSession::SetText(const std::string& utf8) {
  const AnsiString text = Utf8ToAnsi(utf8);
  if (text == field_) return;  // a field that did not change stamps nothing
  field_ = text;
  Restamp();
}

void WebSession::Restamp() {
  Guarded([&] { document_.Stamp(field_); });
}

void WebSession::Fit() {
  Guarded([&] { document_.Fit(); });
}

void WebSession::Clear() {
  Guarded([&] {
    document_.Clear();
    // The field emptied, as the window's clear button empties it.
    if (!field_.empty()) document_.Stamp(field_ = AnsiString());
  });
}

void WebSession::SetPuzzle(const PuzzleOptions& options) {
  document_.Options = options;
  document_.Options.message = KeepSenderMessage(options.message).value_or("");
}

void WebSession::SetShuffleSeed(std::optional<std::uint64_t> seed) { document_.ShuffleSeed = seed; }

std::uint8_t* WebSession::PictureBuffer(int width, int height) {
  pending_.reset();
  pending_overview_.reset();
  // One picture's memory at a time: the old one goes first.
  document_.DropPicture();
  Guarded([&] { pending_ = TBitmap::ToBeFilled(width, height); });
  return pending_ ? pending_->ScanLine(0) : nullptr;
}

std::uint8_t* WebSession::OverviewBuffer(int width, int height, int factor) {
  pending_overview_.reset();
  pending_factor_ = factor;
  Guarded([&] { pending_overview_ = TBitmap::ToBeFilled(width, height); });
  return pending_overview_ && !pending_overview_->Empty() ? pending_overview_->ScanLine(0) : nullptr;
}

namespace {

// `raster` made anew at `width` x `height` to be filled: its pixels, or
// nullptr where it cannot be held (it is then none) or holds none.
std::uint8_t* ToBeFilled(std::unique_ptr<TBitmap>& raster, int width, int height) {
  raster.reset();
  try {
    raster = TBitmap::ToBeFilled(width, height);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return raster->Empty() ? nullptr : raster->ScanLine(0);
}

}  // namespace

std::uint8_t* WebSession::RenderBuffer() { return ToBeFilled(pending_render_, kCanvasSide, kCanvasSide); }

std::uint8_t* WebSession::PreviewBuffer(int width, int height) { return ToBeFilled(pending_preview_, width, height); }

void WebSession::UsePicture(const SquareFrame& square) {
  if (!pending_) return;
  if (pending_overview_) pending_->SetOverview(std::move(pending_overview_), pending_factor_);
  MadeRenders made;
  made.square = square;
  if (pending_render_) made.sides.emplace_back(kCanvasSide, std::move(pending_render_));
  made.preview = std::move(pending_preview_);
  document_.UsePicture(std::move(pending_), std::move(made));
  // On a phone there is no right click: a picture larger than the square is
  // framed at once, ready to be moved.
  if (document_.PictureLargerThanCut()) Fit();
}

void WebSession::ReportDecoding(int kind) {
  messages_.push_back((kind == 0 ? DecodingTookTooLong() : kind == 1 ? DecodingTookTooMuchMemory() : DecodingEndedAbruptly())
                          .Message());
}

void WebSession::Pointer(int kind, int x, int y) {
  Guarded([&] {
    if (kind == 0) document_.Press({x, y});
    else if (kind == 1) document_.Drag({x, y});
    else document_.Release();
  });
}

void WebSession::Zoom(double factor, int x, int y) {
  Guarded([&] { document_.Zoom(factor, {x, y}, true); });
}

void WebSession::Settle() {
  Guarded([&] { document_.Settle(); });
}

void WebSession::Key(int key) {
  if (key >= 0 && key <= static_cast<int>(FrameStep::kZoomOut))
    Guarded([&] { document_.Step(static_cast<FrameStep>(key)); });
}

std::optional<SquareFrame> WebSession::Frame() const {
  return document_.Framing() ? std::optional(document_.Framing()->Square()) : std::nullopt;
}

bool WebSession::Blank() const { return document_.Blank(); }

bool WebSession::RunExport(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time, bool to_play) {
  download_.clear();
  download_name_.clear();
  played_.clear();
  const std::string answer = "/" + name;
  const ExportNames names = DeriveExportNames(answer, PathStyle::Posix);
  if (name.find_first_of("/\\") != std::string::npos || !IsPortableBaseName(names.base)) {
    messages_.push_back(Ansi("ファイル名を変更して保存してください"));
    return false;
  }
  ExportResult made;
  Guarded([&] { made = document_.Export(answer); });
  if (!made.Done()) {
    if (!made.Said().empty()) messages_.push_back(made.Said());
    return false;
  }
  // The grid the tiles were cut along, over the canvas, for what was saved.
  if (!to_play) canvas_.MarkGrid(made.grid, kCanvasSide, canvas_.Width, canvas_.Height);
  if (made.nothing_to_solve) messages_.push_back(NothingToSolveWarning());
  if (ExportsOneFile(document_.Options)) {
    download_ = files_.Take(SingleFilePath(names));
    download_name_ = names.base + ".htm";
    return true;
  }
  auto files = files_.TakeFolder(names.folder);
  if (to_play) {
    for (auto& [file, bytes] : files) played_.emplace_back(names.base + "/" + file, std::move(bytes));
    return true;
  }
  ZipStore zip(dos_date, dos_time);
  zip.AddFolder(names.base + "/");
  for (const auto& [file, bytes] : files) zip.Add(names.base + "/" + file, bytes);
  download_ = zip.Finish();
  download_name_ = names.base + ".zip";
  return true;
}

bool WebSession::Export(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time) {
  return RunExport(name, dos_date, dos_time);
}

bool WebSession::ExportToPlay(const std::string& name) {
  return RunExport(name, 0, 0, true);  // nothing saved: no grid to show
}

bool WebSession::HasPicture() const { return document_.HasPicture(); }

bool WebSession::PictureLargerThanCut() const { return document_.PictureLargerThanCut(); }

const std::uint8_t* WebSession::View() {
  ViewOf(canvas_, view_);
  return view_;
}

bool FirstLook(const MadeRenders& made, int width, int height, std::uint8_t* view) {
  // A larger picture is framed at once (UsePicture): the canvas is then the
  // centred square's render, as it was made.
  if (!PuzzleDocument::LargerThanCut(width, height) || made.square.size < 1 || made.sides.empty() ||
      made.sides[0].first != kCanvasSide || !made.sides[0].second)
    return false;
  TPicture picture;
  picture.SetBitmap(TBitmap::Copy(*made.sides[0].second));
  TImage canvas{"Image1", nullptr};
  LayOut(canvas, picture);
  ViewOf(canvas, view);
  return true;
}

std::string WebSession::TakeMessages() {
  std::string out = Joined(messages_);
  messages_.clear();
  return out;
}

std::unique_ptr<TBitmap> DecodePictureFile(const Env& env, MemoryFileSystem& files, const std::string& name,
                                           std::string bytes, std::string* message, MadeRenders* made) {
  std::string path = "/" + PlainName(name);
  if (PictureFormatOf(path) == PictureFormat::kUnknown)
    if (const PictureFormat seen = PictureFormatOfContent(bytes); seen != PictureFormat::kUnknown)
      path = "/picture" + std::string(ExtensionOf(seen));
  files.Put(path, std::move(bytes));
  std::unique_ptr<TBitmap> picture;
  AnsiString said;
  {
    PuzzleDocument document(env.WithFiles(files));  // no window-shown step: no text is drawn, no font needed
    const DocumentResult loaded = document.Load(path, {}, MakerWanted());
    // The guarded load empties the canvas for a file that is no valid
    // bitmap; here nothing is lost: the picture is refused, with the message.
    said = loaded.outcome == DocumentResult::Outcome::kEmptied ? EInvalidGraphic::InvalidBitmap().Message() : loaded.Said();
    if (said.empty()) {
      picture = document.Picture().TakeBitmap();
      if (made) *made = document.TakePrepared();
    }
  }
  files.RemoveFile(path);
  *message = AnsiToUtf8(said);
  return picture;
}

PictureWanted MakerWanted() {
  PictureWanted wanted;
  wanted.square = PictureWanted::Square::kCentred;
  wanted.sides = {kCanvasSide};
  wanted.preview_side = kCanvasSide;
  return wanted;
}

std::string PictureFileRefusal(const std::string& name, std::uint64_t size) {
  // A file of exactly the maximum size is still accepted.
  if (size <= kMaxPictureFileBytes) return "";
  return AnsiToUtf8(FileTooLarge(PlainName(name)).Message());
}

std::string PictureFileUnreadable(const std::string& name) { return AnsiToUtf8(EFOpenError(PlainName(name)).Message()); }
