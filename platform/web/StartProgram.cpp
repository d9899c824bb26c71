/*
 * Builds the browser's environment from function-local statics at the first call; the platform
 * comes last because it refers to the files and fonts made before it.
 */
#include "platform/controls/Platform.h"
#include "platform/posix/PosixRandomSeed.h"
#include "platform/sysutils/SettingsStore.h"
#include "platform/web/InProcessDecoder.h"
#include "platform/web/WebPlatform.h"

WebPlatform& StartWebProgram() {
  static MemoryFileSystem files;
  static BundledFonts fonts;
  static InProcessDecoder pictures;
  static MemorySettings settings;
  static WebPlatform platform{files, fonts, Env(files, fonts, pictures, settings, PosixRandomSeed)};
  return platform;
}

Env& StartProgram(int, char**) { return StartWebProgram().env; }
