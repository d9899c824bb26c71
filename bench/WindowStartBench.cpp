// From start to the first paint: the Tessarine window (the real start-up,
// RunApplication, to the first paint of the white canvas) against a bare Qt
// 6 window that shows one QLabel (to its first paint), each a process of its
// own on Qt's offscreen platform, in turn, many times; medians of wall and
// CPU time.
//   tessarine_window_start_bench [ROUNDS]
// (Run with --tessarine or --floor, it is one of the two programs.)
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/controls/Platform.h"
#include "bench/Measure.h"
#include "platform/controls/RunApplication.h"
#include "ui/Unit1.h"

namespace {

// Ends the program at the first paint of the widget it watches.
class QuitAtFirstPaint final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
    return QObject::eventFilter(watched, event);
  }
};

int Tessarine(const Env& env, int argc, char** argv) {
  return RunApplication(env, argc, argv, [](const Env& window_env, int text_height) {
    auto form = std::make_unique<TForm1>(window_env, text_height);
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "Image1") w->installEventFilter(new QuitAtFirstPaint(w));
    });
    return form;
  });
}

int Floor(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Tessarine");
  label.installEventFilter(new QuitAtFirstPaint(&label));
  label.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--tessarine") return Tessarine(env, argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--floor") return Floor(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_CONFIG_HOME", "/tmp/tessarine-window-start-bench", 1);
  if (!getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp/tessarine-window-start-bench", 1);
  std::vector<double> ours_wall, ours_cpu, floor_wall, floor_cpu;
  for (int i = 0; i < rounds; ++i)
    for (const char* mode : {"--tessarine", "--floor"}) {
      Run run = Measure([&] {
        if (!std::freopen("/dev/null", "w", stderr)) return 127;  // the toolkit's notices
        execl("/proc/self/exe", argv[0], mode, static_cast<char*>(nullptr));
        return 127;
      });
      if (!run.ok()) std::printf("%s failed (%d)\n", mode, run.status);
      (mode[2] == 't' ? ours_wall : floor_wall).push_back(run.seconds);
      (mode[2] == 't' ? ours_cpu : floor_cpu).push_back(run.cpu_seconds);
    }
  std::printf("start to first paint, medians of %d, ms   wall   CPU\n", rounds);
  std::printf("  Tessarine window (white canvas)         %6.1f %6.1f\n", Median(ours_wall) * 1e3, Median(ours_cpu) * 1e3);
  std::printf("  bare Qt window with one QLabel          %6.1f %6.1f\n", Median(floor_wall) * 1e3, Median(floor_cpu) * 1e3);
  std::printf("  ratio                                   %6.2f %6.2f\n", Median(ours_wall) / Median(floor_wall),
              Median(ours_cpu) / Median(floor_cpu));
  return 0;
}
