// Program start: the application object, the main window, the event loop.
#include "platform/controls/RunApplication.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  return RunApplication(argc, argv, [](int text_height) { return std::make_unique<TForm1>(text_height); });
}
