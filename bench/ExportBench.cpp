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

#include "document/PuzzleDocument.h"
#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/ClassicPage.h"
#include "platform/controls/Platform.h"
#include "platform/graphics/DrawLarger.h"
#include "tests/support/PictureFiles.h"

namespace {

namespace fs = std::filesystem;

// The platform's services, as a program's main starts them (no picture is
// decoded here: none is started again as a decoding child).
const Env& Services() {
  static const Env& env = StartProgram(0, nullptr);
  return env;
}

// Exports `document` as `answer`, saying what went wrong.
void Export(PuzzleDocument& document, const std::string& answer) {
  const ExportResult made = document.Export(answer);
  if (!made.Done()) std::fprintf(stderr, "%s\n", AnsiToUtf8(made.Said()).c_str());
}

fs::path Scratch() {
  fs::path dir = fs::temp_directory_path() / ("tessarine-export-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

void BM_Export(benchmark::State& state) {
  const fs::path dir = Scratch();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PuzzleDocument document(Services());  // a canvas without an earlier export's grid
    document.Start();
    document.Stamp(Ansi("春夏秋冬"));
    const std::string answer = (dir / ("q" + std::to_string(n++) + ".htm")).string();
    state.ResumeTiming();
    Export(document, answer);
  }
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
  PuzzleDocument document(Services());
  document.Start();
  document.Stamp(Ansi("春夏秋冬"));
  const TBitmap& canvas = *document.Picture().Bitmap();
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
  fs::remove_all(dir);
}

// The canvas the modern benchmarks export: typed text (0) or a fitted
// 3000 x 3000 photo-like picture of detail at every scale (1).
void Compose(PuzzleDocument& document, int what) {
  document.Start();
  if (what == 0) {
    document.Stamp(Ansi("春夏秋冬"));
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
  document.UsePicture(std::move(picture));
  document.Fit();
}

void BM_ExportModern(benchmark::State& state) {
  const fs::path dir = Scratch();
  int n = 0;
  PuzzleDocument document(Services());
  Compose(document, static_cast<int>(state.range(0)));
  document.Options.page = PageKind::kModern;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string answer = (dir / ("m" + std::to_string(n++) + ".htm")).string();
    Export(document, answer);
    state.PauseTiming();
    bytes = 0;
    for (const auto& file : fs::directory_iterator(fs::path(answer).replace_extension())) bytes += file.file_size();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  fs::remove_all(dir);
}

void BM_ModernFloor(benchmark::State& state) {
  PuzzleDocument document(Services());
  Compose(document, static_cast<int>(state.range(0)));
  const std::shared_ptr<const TBitmap> board = DrawLarger(*document.Picture().Bitmap(), 360, 360, kModernBoardScale);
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
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_Export)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportModern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModernFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
