// The export of a stamped canvas, in process, next to its floor measured in
// the same run: libjpeg-turbo encoding the seventeen 90 x 90 tiles with the
// same settings and plain writes of the eighteen files, nothing else.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/PuzzlePage.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"
#include "tests/PictureFiles.h"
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

void WriteAll(const std::string& path, const unsigned char* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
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
  for (const AnsiString& line : PuzzlePageLines("q")) page += line + "\r\n";
  const fs::path dir = Scratch();
  int n = 0;
  for (auto _ : state) {
    const fs::path folder = dir / ("f" + std::to_string(n++));
    fs::create_directory(folder);
    for (int t = 0; t < 17; ++t) {
      const std::string tile = MakeJpeg(90, 90, 3, JCS_RGB, tiles[t], JpegScans::kOne, 2, 90);
      WriteAll((folder / ("q" + std::to_string(t == 16 ? 0 : t + 1) + ".jpg")).string(),
               reinterpret_cast<const unsigned char*>(tile.data()), tile.size());
    }
    WriteAll((folder / "q.htm").string(), reinterpret_cast<const unsigned char*>(page.data()), page.size());
  }
  Application().SetUserInterface(nullptr);
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_Export)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
