// The file system in the browser: memory, filled and emptied by the page.
#include "platform/sysutils/MemoryFileSystem.h"

FileSystem& FileSystem::Real() {
  static MemoryFileSystem fs;
  return fs;
}
