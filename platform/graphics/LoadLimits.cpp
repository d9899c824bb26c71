#include "platform/graphics/LoadLimits.h"

#include <string>

#include "platform/sysutils/Exceptions.h"

void CheckLoadMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed) {
  if (bytes_needed > kMaxLoadBytes - kProgramBytes) throw TooMuchMemory(width, height, bytes_needed);
}

EOutOfResources TooMuchMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed) {
  constexpr std::uint64_t kAvailable = kMaxLoadBytes - kProgramBytes;
  auto mib = [](std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); };
  return EOutOfResources(Ansi("画像が大きすぎます (") + std::to_string(width) + " x " + std::to_string(height) +
                        Ansi(" ピクセル、読み込みに ") + mib(bytes_needed) + Ansi(" MB のメモリが必要で、上限は ") +
                        mib(kAvailable) + Ansi(" MB)"));
}
