// The platform on Windows: files through the wide functions, GDI's fonts,
// pictures decoded in children in a job object, BCryptGenRandom; the
// settings in memory until the window brings the registry's.
#include "platform/controls/Platform.h"
#include "platform/sysutils/SettingsStore.h"
#include "platform/windows/WindowsServices.h"

Env& StartProgram(int, char**) {
  ServeAsDecodingChild();
  static const std::unique_ptr<FileSystem> files = MakeWin32FileSystem();
  static const std::unique_ptr<FontEngine> fonts = MakeGdiFonts();
  static const std::unique_ptr<ChildPlatform> children = MakeWin32ChildPlatform();
  static ChildDecoder pictures(*children);
  static MemorySettings settings;
  static Env env(*files, *fonts, pictures, settings, Win32RandomSeed, Win32Arguments());
  return env;
}
