/*
 * Turns the load bounds into refusals: a need above its bound throws EOutOfResources with the
 * picture's dimensions in the message. CheckLoadMemory and callers with a need of their own share
 * the text made by TooMuchMemory.
 */
#include "platform/graphics/LoadLimits.h"

#include <string>

#include "platform/sysutils/Exceptions.h"

namespace {

AnsiString Size(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + Ansi(" ピクセル");
}

}  // namespace

void CheckLoadMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed) {
  // By default 1024 - 64 = 960 MB are left for a load; a need of exactly that passes.
  if (bytes_needed > kMaxLoadBytes - kProgramBytes) throw TooMuchMemory(width, height, bytes_needed);
}

EOutOfResources TooMuchMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed) {
  constexpr std::uint64_t kAvailable = kMaxLoadBytes - kProgramBytes;
  // Rounds up, so a need one byte over 960 MB reads 961, not the limit itself.
  auto mib = [](std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); };
  return EOutOfResources(Ansi("画像が大きすぎます (") + Size(width, height) + Ansi("、読み込みに ") +
                        mib(bytes_needed) + Ansi(" MB のメモリが必要で、上限は ") + mib(kAvailable) + Ansi(" MB)"));
}

void CheckDecodeWork(std::int64_t width, std::int64_t height, std::uint64_t rows, int bytes_per_sample) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // A 1 x 10,000,000 picture of 8-bit samples in as many rows counts 10,000,000 + 80,000,000.
  const std::uint64_t work = pixels * static_cast<std::uint64_t>(bytes_per_sample) + rows * kRowWork;
  if (work > kMaxDecodeWork)
    throw EOutOfResources(Ansi("画像が細長すぎて読み込めません (") + Size(width, height) + ")");
}
