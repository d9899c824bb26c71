// Program start: the application object, the main window, the event loop.
//   tessarine [FILE]      opens the window; FILE loads as a file dropped onto it
//   tessarine --help | --version
// Other options are the window toolkit's.
#include <cstdio>

#include "platform/controls/Platform.h"
#include "platform/controls/RunApplication.h"
#include "platform/controls/TApplication.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/PathPieces.h"
#include "ui/Unit1.h"
#include "ui/Version.h"

namespace {

std::string Usage() {
  return "usage: tessarine [FILE]\n"
         "\n"
         "Opens the Tessarine window, which turns a picture or a few typed characters into\n"
         "a sliding-tile puzzle for the web. FILE (" + PictureExtensionWords() + ") is\n"
         "loaded onto the canvas at start, as a picture dropped onto the window is.\n"
         "\n"
         "  --help      show this help\n"
         "  --version   show the program's name and version\n"
         "\n"
         "tessarine-export makes the same puzzles without the window.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  std::string file;
  const std::vector<std::string>& args = env.Arguments();
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    if (args[i] == "--version") {
      std::puts("tessarine " TESSARINE_VERSION);
      return 0;
    }
    if (args[i].empty() || args[i][0] != '-') file = PathFromUtf8(args[i]);
  }
  return RunApplication(env, argc, argv, [file](const Env& window_env, int text_height) {
    auto form = std::make_unique<TForm1>(window_env, text_height);
    if (!file.empty()) {
      TForm1* f = form.get();
      // Loaded once the window is up, as if dropped onto it then.
      f->OnShow = [f, file] {
        f->FormShow();
        Application().Post([f, file] { f->FormDropFiles({file}); });
      };
    }
    return form;
  });
}
