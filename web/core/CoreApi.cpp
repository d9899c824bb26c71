// The functions the page's worker calls. One module, two uses: an instance
// that holds the session (the canvas, the text, the export), and throwaway
// instances that each decode one picture and are dropped with the memory
// the decoding took.
#include <emscripten/emscripten.h>

#include <charconv>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "document/StampNotes.h"
#include "export/SenderMessage.h"
#include "platform/controls/SingleLineText.h"
#include "platform/web/WebPlatform.h"
#include "web/core/WebSession.h"

namespace {

std::unique_ptr<WebSession> session;
std::unique_ptr<TBitmap> decoded;
MadeRenders made;  // what its decoding made beside
std::string text;  // the last string handed out
SingleLineEdit kept_edit;  // the text field's last edit as its rule keeps it
int message_characters = 0;  // how many characters the last kept message counts

const char* Out(std::string s) {
  text = std::move(s);
  return text.c_str();
}

}  // namespace

extern "C" {

// Memory for the page to put bytes into, and to give back.
EMSCRIPTEN_KEEPALIVE void* tess_alloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
EMSCRIPTEN_KEEPALIVE void tess_free(void* p) { std::free(p); }

// ---- The session ----
EMSCRIPTEN_KEEPALIVE void tess_add_font(const char* name, const char* family, int part, const char* bytes, size_t size) {
  StartWebProgram().fonts.Add(Utf8ToAnsi(name), family, part, std::string(bytes, size));
}
// The font parts the texts drawn since the last call needed and did not
// have: a line "NAME<tab>PART" for each (BundledFonts.h).
EMSCRIPTEN_KEEPALIVE const char* tess_needed_font_parts() {
  std::string lines;
  for (const auto& [name, part] : StartWebProgram().fonts.TakeNeeded()) lines += AnsiToUtf8(name) + "\t" + std::to_string(part) + "\n";
  return Out(lines);
}
// The text stamped again, once the parts it needed have come.
EMSCRIPTEN_KEEPALIVE void tess_restamp() { session->Restamp(); }
EMSCRIPTEN_KEEPALIVE void tess_start() { session = std::make_unique<WebSession>(StartWebProgram().env, StartWebProgram().files); }
EMSCRIPTEN_KEEPALIVE void tess_set_text(const char* utf8) { session->SetText(utf8); }
EMSCRIPTEN_KEEPALIVE void tess_fit() { session->Fit(); }
EMSCRIPTEN_KEEPALIVE void tess_clear() { session->Clear(); }
EMSCRIPTEN_KEEPALIVE void tess_set_puzzle(int modern, int grid, int numbers, int single_file, const char* message) {
  PuzzleOptions options;
  options.page = modern ? PageKind::kModern : PageKind::kClassic;
  options.grid = grid;
  options.numbers = numbers != 0;
  options.single_file = single_file != 0;
  options.message = message;
  session->SetPuzzle(options);
}
// The shuffle's seed in decimal, or "" for a new one each export.
EMSCRIPTEN_KEEPALIVE void tess_set_shuffle_seed(const char* decimal) {
  std::uint64_t seed = 0;
  const char* end = decimal + std::strlen(decimal);
  const auto [stop, error] = std::from_chars(decimal, end, seed);
  session->SetShuffleSeed(*decimal && error == std::errc() && stop == end ? std::optional(seed) : std::nullopt);
}
EMSCRIPTEN_KEEPALIVE std::uint8_t* tess_picture_buffer(int width, int height) {
  return session->PictureBuffer(width, height);
}
EMSCRIPTEN_KEEPALIVE std::uint8_t* tess_overview_buffer(int width, int height, int factor) {
  return session->OverviewBuffer(width, height, factor);
}
EMSCRIPTEN_KEEPALIVE std::uint8_t* tess_render_buffer() { return session->RenderBuffer(); }
EMSCRIPTEN_KEEPALIVE std::uint8_t* tess_preview_buffer(int width, int height) {
  return session->PreviewBuffer(width, height);
}
// The square the render shows.
EMSCRIPTEN_KEEPALIVE void tess_use_picture(int left, int top, int size) { session->UsePicture({left, top, size}); }
// A picture's decoding ended otherwise (0: past its deadline, 1: out of
// memory, 2: stopped): the message, as the desktop says it.
EMSCRIPTEN_KEEPALIVE void tess_report_decoding(int kind) { session->ReportDecoding(kind); }
EMSCRIPTEN_KEEPALIVE int tess_export(const char* name, int dos_date, int dos_time) {
  return session->Export(name, static_cast<std::uint16_t>(dos_date), static_cast<std::uint16_t>(dos_time)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int tess_export_to_play(const char* name) { return session->ExportToPlay(name) ? 1 : 0; }
// The folder's files made to play, packed: for each, the name's length and
// the file's size (4 bytes each, little-endian), then the name and the file.
EMSCRIPTEN_KEEPALIVE const char* tess_played_files() {
  std::string packed;
  auto put = [&](std::uint32_t n) { for (int i = 0; i < 4; ++i) packed += static_cast<char>(n >> (8 * i)); };
  for (const auto& [name, bytes] : session->Played()) {
    put(static_cast<std::uint32_t>(name.size()));
    put(static_cast<std::uint32_t>(bytes.size()));
    packed += name;
    packed += bytes;
  }
  text = std::move(packed);
  return text.data();
}
EMSCRIPTEN_KEEPALIVE size_t tess_played_files_size() { return text.size(); }
// The single-line field's rule (SingleLineText.h) for the page's text
// field, in UTF-16 code units as the page holds its text: of the edit that
// turned `before` into `after`, what the field keeps (tess_kept_text,
// tess_kept_length units) and where its cursor goes (tess_kept_cursor).
EMSCRIPTEN_KEEPALIVE void tess_keep_single_line(const char16_t* before, int before_length, const char16_t* after,
                                                int after_length) {
  kept_edit = KeepSingleLine({before, static_cast<size_t>(before_length)}, {after, static_cast<size_t>(after_length)});
}
EMSCRIPTEN_KEEPALIVE const char16_t* tess_kept_text() { return kept_edit.text.data(); }
EMSCRIPTEN_KEEPALIVE int tess_kept_length() { return static_cast<int>(kept_edit.text.size()); }
EMSCRIPTEN_KEEPALIVE int tess_kept_cursor() { return kept_edit.cursor; }
// The sender's message field's rule (SenderMessage.h): what it keeps of
// `utf8`, and how many characters that counts (tess_message_characters).
EMSCRIPTEN_KEEPALIVE const char* tess_keep_message(const char* utf8) {
  const std::string kept = KeepSenderMessage(utf8).value_or("");
  message_characters = SenderMessageCharacters(kept);
  return Out(kept);
}
EMSCRIPTEN_KEEPALIVE int tess_message_characters() { return message_characters; }
// What the page's file chooser offers: the picture kinds the core reads
// (PictureFormats.h).
EMSCRIPTEN_KEEPALIVE const char* tess_picture_accept() { return Out(PictureAcceptList()); }
// What of the typed text the stamp does not show as typed (StampNotes.h):
// the lines of it, "" when all shows.
EMSCRIPTEN_KEEPALIVE const char* tess_stamp_notes(const char* utf8) {
  std::string lines;
  for (const std::string& note : StampNotes(utf8)) lines += (lines.empty() ? "" : "。") + note;
  return Out(lines);
}
EMSCRIPTEN_KEEPALIVE const char* tess_download() { return session->Download().data(); }
EMSCRIPTEN_KEEPALIVE size_t tess_download_size() { return session->Download().size(); }
EMSCRIPTEN_KEEPALIVE const char* tess_download_name() { return Out(session->DownloadName()); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_view() { return session->View(); }
// The canvas's side in pixels: the view's, and the square every export cuts.
EMSCRIPTEN_KEEPALIVE int tess_canvas_side() { return kCanvasSide; }
EMSCRIPTEN_KEEPALIVE int tess_has_picture() { return session->HasPicture() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int tess_blank() { return session->Blank() ? 1 : 0; }
// Framing: see WebSession. The square as "left,top,size", or "" unframed.
EMSCRIPTEN_KEEPALIVE void tess_pointer(int kind, int x, int y) { session->Pointer(kind, x, y); }
EMSCRIPTEN_KEEPALIVE void tess_zoom(double factor, int x, int y) { session->Zoom(factor, x, y); }
EMSCRIPTEN_KEEPALIVE void tess_settle() { session->Settle(); }
EMSCRIPTEN_KEEPALIVE void tess_key(int key) { session->Key(key); }
EMSCRIPTEN_KEEPALIVE const char* tess_frame() {
  const std::optional<SquareFrame> s = session->Frame();
  return Out(s ? std::to_string(s->left) + "," + std::to_string(s->top) + "," + std::to_string(s->size) : "");
}
EMSCRIPTEN_KEEPALIVE int tess_picture_larger_than_cut() { return session->PictureLargerThanCut() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* tess_messages() { return Out(session->TakeMessages()); }

// ---- A decoding instance ----
std::string file;  // the picture file, put here by the page once

// "" when a file of `size` bytes may be read, else why not.
EMSCRIPTEN_KEEPALIVE const char* tess_file_refusal(const char* name, double size) {
  return Out(PictureFileRefusal(name, static_cast<std::uint64_t>(size)));
}
// The message for a picture file that could not be read.
EMSCRIPTEN_KEEPALIVE const char* tess_unreadable(const char* name) { return Out(PictureFileUnreadable(name)); }
// Memory for the picture file's `size` bytes, which the page fills.
EMSCRIPTEN_KEEPALIVE char* tess_file_buffer(size_t size) {
  file.resize(size);
  return file.data();
}
// Decodes the first `size` bytes put in the file's memory as the picture
// file `name`: 1 with the raster ready, 0 with the message
// (tess_decode_message).
EMSCRIPTEN_KEEPALIVE int tess_decode(const char* name, size_t size) {
  std::string message;
  file.resize(std::min(size, file.size()));
  WebPlatform& platform = StartWebProgram();
  made = {};
  decoded = DecodePictureFile(platform.env, platform.files, name, std::move(file), &message, &made);
  Out(message);
  return decoded ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* tess_decode_message() { return text.c_str(); }
EMSCRIPTEN_KEEPALIVE int tess_decoded_width() { return decoded ? decoded->Width() : 0; }
EMSCRIPTEN_KEEPALIVE int tess_decoded_height() { return decoded ? decoded->Height() : 0; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_decoded_pixels() {
  return decoded && !decoded->Empty() ? decoded->ScanLine(0) : nullptr;
}
// Its overview, if one was made: `factor` 1 for none.
EMSCRIPTEN_KEEPALIVE int tess_overview_factor() { return decoded && decoded->Overview() ? decoded->OverviewFactor() : 1; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_overview_pixels() {
  return decoded && decoded->Overview() ? decoded->Overview()->ScanLine(0) : nullptr;
}
// What was made beside (MakerWanted): the centred square, its render at the
// canvas's side (nullptr for none), the small copy (width 0 for none).
EMSCRIPTEN_KEEPALIVE int tess_made_square(int part) {
  return part == 0 ? made.square.left : part == 1 ? made.square.top : made.square.size;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_made_render() {
  return made.sides.empty() || !made.sides[0].second ? nullptr : made.sides[0].second->ScanLine(0);
}
EMSCRIPTEN_KEEPALIVE int tess_made_preview_width() { return made.preview ? made.preview->Width() : 0; }
EMSCRIPTEN_KEEPALIVE int tess_made_preview_height() { return made.preview ? made.preview->Height() : 0; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_made_preview() { return made.preview ? made.preview->ScanLine(0) : nullptr; }
// The view the session will show of it at first (FirstLook), nullptr for
// none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tess_first_look() {
  static std::uint8_t view[kCanvasSide * kCanvasSide * 4];
  return decoded && FirstLook(made, decoded->Width(), decoded->Height(), view) ? view : nullptr;
}

}  // extern "C"
