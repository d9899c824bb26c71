// The cost of one keystroke: erase and stamp, on the blank canvas and on a
// 4000 x 3000 picture, and the same with the canvas view repainted as the
// window repaints it (Qt's offscreen platform: the scaled view rebuilt and
// painted into the window's backing store). All should take the same time
// whatever the picture's size.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/controls/Platform.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/QtUserInterface.h"
#include "ui/Unit1.h"

namespace {

const AnsiString& Text(int i) {
  static const AnsiString texts[2] = {Ansi("春夏秋冬"), Ansi("春夏秋")};
  return texts[i & 1];
}

const Env* services = nullptr;

void Stamp(benchmark::State& state, int width, int height, bool repaint) {
  QtUserInterface ui(services->Fonts());
  Application().SetUserInterface(&ui);
  TForm1 form(*services);
  FormWindow window(form, ui, 12);
  window.show();
  QApplication::processEvents();
  if (width != 360) form.Document.UsePicture(std::make_unique<TBitmap>(width, height, RGBColor(30, 120, 200)));
  auto* view = static_cast<ImageView*>(window.WidgetFor(form.Image1));
  int i = 0;
  for (auto _ : state) {
    form.Edit1.SetTextByUser(Text(i++));
    if (repaint) view->repaint();
  }
  Application().SetUserInterface(nullptr);
}

void BM_StampOnBlankCanvas(benchmark::State& state) { Stamp(state, 360, 360, false); }
void BM_StampOn4000x3000Picture(benchmark::State& state) { Stamp(state, 4000, 3000, false); }
void BM_StampAndRepaintBlankCanvas(benchmark::State& state) { Stamp(state, 360, 360, true); }
void BM_StampAndRepaint4000x3000Picture(benchmark::State& state) { Stamp(state, 4000, 3000, true); }

}  // namespace

BENCHMARK(BM_StampOnBlankCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampOn4000x3000Picture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampAndRepaintBlankCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampAndRepaint4000x3000Picture)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  services = &StartProgram(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
