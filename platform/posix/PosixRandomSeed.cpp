#include <unistd.h>

#include <chrono>

#include "platform/posix/PosixRandomSeed.h"

std::uint64_t PosixRandomSeed() {
  std::uint64_t seed = 0;
  // getentropy fails only without a kernel source; the clock then still
  // differs from one export to the next.
  if (getentropy(&seed, sizeof seed) != 0)
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return seed;
}
