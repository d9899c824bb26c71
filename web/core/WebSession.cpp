#include "web/core/WebSession.h"

#include <algorithm>
#include <cstring>

#include "export/ExportNames.h"
#include "export/PuzzleExport.h"
#include "export/SenderMessage.h"
#include "platform/controls/HeadlessInterface.h"
#include "platform/controls/ImageShown.h"
#include "platform/controls/TApplication.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/DecodeReply.h"
#include "platform/graphics/Resample.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/MemoryFileSystem.h"
#include "ui/Unit1.h"
#include "ui/Eraser.h"
#include "web/core/ZipStore.h"

namespace {

// The files the session writes and reads: memory, the page's only store.
MemoryFileSystem& Files() { return dynamic_cast<MemoryFileSystem&>(FileSystem::Current()); }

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

}  // namespace

WebSession::WebSession() : ui_(std::make_unique<HeadlessInterface>()) {
  Application().SetUserInterface(ui_.get());
  Application().Title = "Tessarine";
  form_ = std::make_unique<TForm1>();
  form_->DoShow();
}

WebSession::~WebSession() { Application().SetUserInterface(nullptr); }

void WebSession::SetText(const std::string& utf8) { form_->Edit1.SetTextByUser(Utf8ToAnsi(utf8)); }

void WebSession::Restamp() {
  Application().Dispatch([&] { form_->Edit1Change(); });
}

void WebSession::Fit() { form_->MenuFit.Click(); }

void WebSession::Clear() { form_->Button2.Click(); }

void WebSession::SetPuzzle(const PuzzleOptions& options) {
  form_->Puzzle = options;
  form_->Puzzle.message = KeepSenderMessage(options.message).value_or("");
}

void WebSession::SetShuffleSeed(std::optional<std::uint64_t> seed) { form_->ShuffleSeed = seed; }

std::uint8_t* WebSession::PictureBuffer(int width, int height) {
  pending_.reset();
  pending_overview_.reset();
  // One picture's memory at a time: the old one goes first.
  form_->Framing.reset();
  form_->Image1.Picture.Clear();
  Application().Dispatch([&] { pending_ = TBitmap::ToBeFilled(width, height); });
  return pending_ ? pending_->ScanLine(0) : nullptr;
}

std::uint8_t* WebSession::OverviewBuffer(int width, int height, int factor) {
  pending_overview_.reset();
  pending_factor_ = factor;
  Application().Dispatch([&] { pending_overview_ = TBitmap::ToBeFilled(width, height); });
  return pending_overview_ && !pending_overview_->Empty() ? pending_overview_->ScanLine(0) : nullptr;
}

void WebSession::UsePicture() {
  if (!pending_) return;
  if (pending_overview_) pending_->SetOverview(std::move(pending_overview_), pending_factor_);
  form_->Image1.Picture.SetBitmap(std::move(pending_));
  form_->Framing.reset();
  form_->PictureReplaced();
  // On a phone there is no right click: a picture larger than the square is
  // framed at once, ready to be moved.
  if (PictureLargerThanCut()) form_->MenuFit.Click();
}

void WebSession::ReportDecoding(int kind) {
  ui_->messages.push_back((kind == 0 ? DecodingTookTooLong() : kind == 1 ? DecodingTookTooMuchMemory() : DecodingEndedAbruptly())
                              .Message());
}

void WebSession::Pointer(int kind, int x, int y) {
  if (kind == 0) form_->Image1.MouseDown({x, y});
  else if (kind == 1) form_->Image1.MouseMove({x, y});
  else form_->Image1.MouseUp();
}

void WebSession::Zoom(double factor, int x, int y) {
  Application().Dispatch([&] { form_->ZoomFrame(factor, {x, y}, true); });
}

void WebSession::Settle() {
  if (form_->Framing) Application().Dispatch([&] { form_->ShowFrame(false); });
}

void WebSession::Key(int key) {
  if (key >= 0 && key <= static_cast<int>(TImage::Key::kZoomOut)) form_->Image1.KeyDown(static_cast<TImage::Key>(key));
}

std::optional<SquareFrame> WebSession::Frame() const {
  return form_->Framing ? std::optional(form_->Framing->Square()) : std::nullopt;
}

bool WebSession::Blank() const { return !HasPicture() && form_->Edit1.Text().empty(); }

bool WebSession::RunExport(const std::string& name, const PuzzleOptions& options, std::uint16_t dos_date,
                           std::uint16_t dos_time, bool to_play) {
  download_.clear();
  download_name_.clear();
  played_.clear();
  const size_t before = ui_->messages.size();
  const std::string answer = "/" + name;
  const ExportNames names = DeriveExportNames(answer, PathStyle::Posix);
  if (name.find_first_of("/\\") != std::string::npos || !IsPortableBaseName(names.base)) {
    ui_->messages.push_back(Ansi("ファイル名を変更して保存してください"));
    return false;
  }
  const PuzzleOptions chosen = form_->Puzzle;
  form_->Puzzle = options;
  ui_->save_answer = answer;
  form_->Button1.Click();
  ui_->save_answer.clear();
  form_->Puzzle = chosen;
  const bool single_file = ExportsOneFile(options);
  if (single_file) {
    download_ = Files().Take(names.folder + ".htm");
    if (ui_->messages.size() != before || download_.empty()) return false;
    download_name_ = names.base + ".htm";
    if (form_->ExportedNothingToSolve) ui_->messages.push_back(NothingToSolveWarning());
    return true;
  }
  auto files = Files().TakeFolder(names.folder);
  if (ui_->messages.size() != before || files.empty()) return false;
  if (form_->ExportedNothingToSolve) ui_->messages.push_back(NothingToSolveWarning());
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
  return RunExport(name, form_->Puzzle, dos_date, dos_time);
}

bool WebSession::ExportToPlay(const std::string& name) {
  const bool made = RunExport(name, form_->Puzzle, 0, 0, true);
  form_->Image1.Lines.clear();  // no export was saved: no grid to show
  return made;
}

std::string WebSession::Unstamped(const std::string& utf8) {
  size_t bytes = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(utf8, at));
    if (bytes >= kStampBytes) return utf8.substr(at);
    bytes += Utf8ToAnsi(std::string_view(utf8).substr(at, length)).size();
    at += length;
  }
  return {};
}

bool WebSession::HasPicture() const { return form_->MenuFit.Enabled; }

bool WebSession::PictureLargerThanCut() const { return form_->Label2.Visible; }

const std::uint8_t* WebSession::View() {
  ImageShown shown;
  if (!shown.Make(form_->Image1, kCanvasSide, kCanvasSide)) {  // the panel's face shows through
    for (size_t i = 0; i < sizeof view_; i += 4) view_[i] = view_[i + 1] = view_[i + 2] = 240, view_[i + 3] = 255;
    return view_;
  }
  const std::vector<std::uint32_t>& pixels = shown.Pixels();
  for (size_t i = 0; i < pixels.size(); ++i) {
    view_[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
    view_[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    view_[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
    view_[i * 4 + 3] = 255;
  }
  return view_;
}

std::string WebSession::TakeMessages() {
  std::string out = Joined(ui_->messages);
  ui_->messages.clear();
  return out;
}

std::unique_ptr<TBitmap> DecodePictureFile(const std::string& name, std::string bytes, std::string* message) {
  HeadlessInterface ui;
  Application().SetUserInterface(&ui);
  std::string path = "/" + PlainName(name);
  if (PictureFormatOf(path) == PictureFormat::kUnknown)
    if (const PictureFormat seen = PictureFormatOfContent(bytes); seen != PictureFormat::kUnknown)
      path = "/picture" + std::string(ExtensionOf(seen));
  Files().Put(path, std::move(bytes));
  std::unique_ptr<TBitmap> picture;
  {
    TForm1 form;  // no window-shown step: no text is drawn, no font needed
    Application().Dispatch([&] { form.LoadPictureFile(path); });
    // The guarded load empties the canvas for a file that is no valid
    // bitmap; here nothing is lost: the picture is refused, with the message.
    if (ui.messages.empty() && form.Image1.Picture.Empty()) ui.messages.push_back(EInvalidGraphic::InvalidBitmap().Message());
    if (ui.messages.empty()) picture = form.Image1.Picture.TakeBitmap();
  }
  Files().RemoveFile(path);  // the file's memory, for the overview
  // The overview a decoding child makes, so that the maker draws a framed
  // square from what the desktop draws it from.
  if (picture && !picture->Empty())
    if (const int factor = OverviewFactor(picture->Width(), picture->Height()); factor > 1)
      Application().Dispatch([&] { picture->SetOverview(BoxReduce(*picture, factor), factor); });
  Application().SetUserInterface(nullptr);
  *message = Joined(ui.messages);
  return picture;
}

std::string PictureFileRefusal(const std::string& name, std::uint64_t size) {
  if (size <= kMaxPictureFileBytes) return "";
  return AnsiToUtf8(FileTooLarge(PlainName(name)).Message());
}

std::string PictureFileUnreadable(const std::string& name) { return AnsiToUtf8(EFOpenError(PlainName(name)).Message()); }
