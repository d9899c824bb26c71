#include "web/core/WebSession.h"

#include <cstring>

#include "export/ExportNames.h"
#include "platform/controls/HeadlessInterface.h"
#include "platform/controls/TApplication.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/MemoryFileSystem.h"
#include "ui/Unit1.h"
#include "web/core/ZipStore.h"

namespace {

MemoryFileSystem& Files() { return static_cast<MemoryFileSystem&>(FileSystem::Real()); }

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

void WebSession::Fit() { form_->MenuFit.Click(); }

void WebSession::Clear() { form_->Button2.Click(); }

void WebSession::SetPuzzle(bool modern, int grid, bool numbers) {
  PuzzleOptions options;
  if (modern) options = {PageKind::kModern, grid, numbers};
  form_->Puzzle = options;
}

std::uint8_t* WebSession::PictureBuffer(int width, int height) {
  pending_.reset();
  Application().Dispatch([&] { pending_ = TBitmap::ToBeFilled(width, height); });
  return pending_ ? pending_->ScanLine(0) : nullptr;
}

void WebSession::UsePicture() {
  if (!pending_) return;
  form_->Image1.Picture.SetBitmap(std::move(pending_));
  form_->MenuFit.Enabled = true;
}

bool WebSession::Export(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time) {
  zip_.clear();
  zip_name_.clear();
  const size_t before = ui_->messages.size();
  const std::string answer = "/" + name;
  ui_->save_answer = answer;
  form_->Button1.Click();
  ui_->save_answer.clear();
  const ExportNames names = DeriveExportNames(answer, PathStyle::Posix);
  auto files = Files().TakeFolder(names.folder);
  if (ui_->messages.size() != before || files.empty()) return false;
  ZipStore zip(dos_date, dos_time);
  zip.AddFolder(names.base + "/");
  for (const auto& [file, bytes] : files) zip.Add(names.base + "/" + file, bytes);
  zip_ = zip.Finish();
  zip_name_ = names.base + ".zip";
  return true;
}

bool WebSession::HasPicture() const { return form_->MenuFit.Enabled; }

const std::uint8_t* WebSession::View() {
  const TBitmap* bitmap = form_->Image1.Picture.Bitmap();
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 360; ++x) {
      std::uint8_t* out = view_ + (y * 360 + x) * 4;
      out[3] = 255;
      if (!bitmap) {  // the panel's face shows through
        out[0] = out[1] = out[2] = 240;
      } else if (bitmap->Empty()) {
        out[0] = out[1] = out[2] = 255;
      } else {
        const int sx = static_cast<int>(static_cast<long long>(x) * bitmap->Width() / 360);
        const int sy = static_cast<int>(static_cast<long long>(y) * bitmap->Height() / 360);
        std::memcpy(out, bitmap->ScanLine(sy) + sx * 3, 3);
      }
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
  const std::string path = "/" + PlainName(name);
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
  Files().Remove(path);
  Application().SetUserInterface(nullptr);
  *message = Joined(ui.messages);
  return picture;
}
