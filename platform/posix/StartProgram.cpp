// The platform on Linux: the system's files, FreeType with the faces
// fontconfig finds, pictures decoded in children under rlimits, getentropy;
// the settings in memory until the window toolkit brings its own.
#include <csignal>

#include "platform/controls/Platform.h"
#include "platform/posix/PosixRandomSeed.h"
#include "platform/posix/PosixServices.h"
#include "platform/sysutils/SettingsStore.h"

Env& StartProgram(int argc, char** argv) {
  // A file-size limit makes a write fail (EFBIG), said and taken back like
  // a full disk's, rather than end the program in the middle of it.
  ::signal(SIGXFSZ, SIG_IGN);
  ServeAsDecodingChild(argc, argv);
  static const std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  static const std::unique_ptr<FontEngine> fonts = MakeFontconfigFonts();
  static const std::unique_ptr<ChildPlatform> children = MakePosixChildPlatform();
  static ChildDecoder pictures(*children);
  static MemorySettings settings;
  static Env env(*files, *fonts, pictures, settings, PosixRandomSeed, std::vector<std::string>(argv, argv + argc));
  return env;
}
