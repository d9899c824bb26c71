// The export of a stamped canvas, in process, next to its floor measured in
// the same run: libjpeg-turbo encoding the seventeen 90 x 90 tiles with the
// same settings and plain writes of the eighteen files, nothing else. The
// same for the modern page's 4 x 4 tiles at the board's 1440 x 1440, from
// typed text and from a fitted photo: the floor then encodes the sixteen
// 360 x 360 tiles of the board, already drawn, and writes them and a page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/ClassicPage.h"
#include "platform/graphics/DrawLarger.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"
#include "tests/support/PictureFiles.h"
#include "ui/Unit1.h"

namespace {

namespace fs = std::filesystem;

class SaveTo final : public UserInterface {
 public:
  std::string answer;
  bool ExecuteSaveDialog(TSaveDialog& d) override { return d.FileName = answer, true; }
  bool ExecuteOpenDialog(TOpenDialog&) override { return false; }
  void ShowMessage(const AnsiString&, const AnsiString& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void ShowErrorBox(const AnsiString&, const AnsiString& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

fs::path Scratch() {
  fs::path dir = fs::temp_directory_path() / ("tessarine-export-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

void BM_Export(benchmark::State& state) {
  SaveTo ui;
  Application().SetUserInterface(&ui);
  const fs::path dir = Scratch();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TForm1 form;  // a canvas without an earlier export's grid
    form.DoShow();
    form.Edit1.SetTextByUser(Ansi("春夏秋冬"));
    ui.answer = (dir / ("q" + std::to_string(n++) + ".htm")).string();
    state.ResumeTiming();
    form.Button1.Click();
  }
  Application().SetUserInterface(nullptr);
  fs::remove_all(dir);
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(fd);
}

// One folder of a floor: `tiles` tiles made by `tile(t)` (their number in
// the name and their JPEG), then the page, in plain writes.
template <typename TileMaker>
void WriteFolder(const fs::path& folder, int tiles, TileMaker tile, const std::string& page) {
  fs::create_directory(folder);
  for (int t = 0; t < tiles; ++t) {
    const auto [number, jpeg] = tile(t);
    WriteAll(folder / ("q" + std::to_string(number) + ".jpg"), jpeg);
  }
  WriteAll(folder / "q.htm", page);
}

// The floor: the same seventeen tiles through libjpeg-turbo with the same
// settings and eighteen plain writes.
void BM_Floor(benchmark::State& state) {
  SaveTo ui;
  Application().SetUserInterface(&ui);
  TForm1 form;
  form.DoShow();
  form.Edit1.SetTextByUser(Ansi("春夏秋冬"));
  const TBitmap& canvas = *form.Image1.Picture.Bitmap();
  std::vector<std::uint8_t> tiles[17];
  for (int t = 0; t < 17; ++t) {
    tiles[t].resize(90 * 90 * 3, 255);
    for (int y = 0; y < 90 && t < 16; ++y)
      std::copy_n(canvas.ScanLine(90 * (t / 4) + y) + 90 * (t % 4) * 3, 270, tiles[t].data() + y * 270);
  }
  std::string page;
  for (const AnsiString& line : ClassicPageLines("q")) page += line + "\r\n";
  const fs::path dir = Scratch();
  int n = 0;
  for (auto _ : state) {
    WriteFolder(dir / ("f" + std::to_string(n++)), 17, [&](int t) {
      return std::pair(t == 16 ? 0 : t + 1, MakeJpeg(90, 90, 3, JCS_RGB, tiles[t], JpegScans::kOne, 2, 90));
    }, page);
  }
  Application().SetUserInterface(nullptr);
  fs::remove_all(dir);
}

// The canvas the modern benchmarks export: typed text (0) or a fitted
// 3000 x 3000 photo-like picture of detail at every scale (1).
void Compose(TForm1& form, int what) {
  form.DoShow();
  if (what == 0) {
    form.Edit1.SetTextByUser(Ansi("春夏秋冬"));
    return;
  }
  auto picture = TBitmap::ToBeFilled(3000, 3000);
  std::uint32_t state = 1;
  for (int y = 0; y < 3000; ++y) {
    std::uint8_t* row = picture->ScanLine(y);
    for (int x = 0; x < 3000; ++x) {
      state = state * 1664525 + 1013904223;
      const int noise = static_cast<int>(state >> 28) - 8;
      row[x * 3] = static_cast<std::uint8_t>(128 + 60 * std::sin(x * 0.01 + y * 0.003) + noise);
      row[x * 3 + 1] = static_cast<std::uint8_t>(128 + 50 * std::sin(y * 0.013) + noise);
      row[x * 3 + 2] = static_cast<std::uint8_t>(100 + 40 * std::sin((x + y) * 0.05) + noise);
    }
  }
  form.Image1.Picture.SetBitmap(std::move(picture));
  form.PictureReplaced();
  form.MenuFit.Click();
}

void BM_ExportModern(benchmark::State& state) {
  SaveTo ui;
  Application().SetUserInterface(&ui);
  const fs::path dir = Scratch();
  int n = 0;
  TForm1 form;
  Compose(form, static_cast<int>(state.range(0)));
  form.Puzzle.page = PageKind::kModern;
  size_t bytes = 0;
  for (auto _ : state) {
    ui.answer = (dir / ("m" + std::to_string(n++) + ".htm")).string();
    form.Button1.Click();
    state.PauseTiming();
    bytes = 0;
    for (const auto& file : fs::directory_iterator(fs::path(ui.answer).replace_extension())) bytes += file.file_size();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  Application().SetUserInterface(nullptr);
  fs::remove_all(dir);
}

void BM_ModernFloor(benchmark::State& state) {
  SaveTo ui;
  Application().SetUserInterface(&ui);
  TForm1 form;
  Compose(form, static_cast<int>(state.range(0)));
  std::unique_ptr<TBitmap> board = DrawLarger(*form.Image1.Picture.Bitmap(), 360, 360, kModernBoardScale);
  PuzzleOptions modern;
  modern.page = PageKind::kModern;
  std::vector<int> looks(16);
  for (int k = 0; k < 16; ++k) looks[static_cast<size_t>(k)] = k + 1;
  const std::string page = ModernPage(TileAddresses("q", 16), modern, {ShuffledBoard(4, 1, looks), looks, "k"});
  const fs::path dir = Scratch();
  int n = 0;
  for (auto _ : state) {
    WriteFolder(dir / ("f" + std::to_string(n++)), 16, [&](int t) {
      auto row = [&](int y, std::uint8_t* out) { std::copy_n(board->ScanLine(360 * (t / 4) + y) + 360 * (t % 4) * 3, 1080, out); };
      return std::pair(t + 1, MakeJpegRows(360, 360, 3, JCS_RGB, row, JpegScans::kOne, 2, kModernTileQuality, true));
    }, page);
  }
  Application().SetUserInterface(nullptr);
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_Export)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportModern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModernFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
