// The cost of one keystroke: erase and stamp, on the blank canvas and on a
// 4000 x 3000 picture. Both should take the same time.
#include <benchmark/benchmark.h>

#include "platform/controls/UserInterface.h"
#include "platform/controls/TApplication.h"
#include "ui/Unit1.h"

namespace {

class SilentInterface final : public UserInterface {
 public:
  bool ExecuteSaveDialog(TSaveDialog&) override { return false; }
  bool ExecuteOpenDialog(TOpenDialog&) override { return false; }
  void ShowMessage(const AnsiString&, const AnsiString&) override {}
  void ShowErrorBox(const AnsiString&, const AnsiString&) override {}
};

void Stamp(benchmark::State& state, int width, int height) {
  SilentInterface ui;
  Application().SetUserInterface(&ui);
  TForm1 form;
  form.DoShow();
  if (width != 360) form.Image1.Picture.SetBitmap(std::make_unique<TBitmap>(width, height, RGBColor(30, 120, 200)));
  const AnsiString texts[2] = {Ansi("春夏秋冬"), Ansi("春夏秋")};
  int i = 0;
  for (auto _ : state) form.Edit1.SetTextByUser(texts[i++ & 1]);
  Application().SetUserInterface(nullptr);
}

void BM_StampOnBlankCanvas(benchmark::State& state) { Stamp(state, 360, 360); }
void BM_StampOn4000x3000Picture(benchmark::State& state) { Stamp(state, 4000, 3000); }

}  // namespace

BENCHMARK(BM_StampOnBlankCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampOn4000x3000Picture)->Unit(benchmark::kMicrosecond);
