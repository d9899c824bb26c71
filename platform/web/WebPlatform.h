#pragma once
// The platform in the browser (the maker's core): files in memory, which
// the page hands over and takes back; the faces the page brings; pictures
// decoded in the worker's own instance; the page's randomness. The core
// reaches the memory and the faces themselves, to fill and empty them.
#include "platform/graphics/Env.h"
#include "platform/sysutils/MemoryFileSystem.h"
#include "platform/web/BundledFonts.h"

struct WebPlatform {
  MemoryFileSystem& files;
  BundledFonts& fonts;
  Env env;
};

// Made at the first call; StartProgram hands over its env.
WebPlatform& StartWebProgram();
