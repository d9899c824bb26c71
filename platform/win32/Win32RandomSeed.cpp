/*
 * Draws a 64-bit seed from the system's random generator; if that call fails, the steady clock's
 * tick count takes its place.
 */
#include <chrono>

#include "platform/sysutils/RandomSeed.h"
#include "platform/win32/WindowsApi.h"

#include <bcrypt.h>

std::uint64_t RandomSeed() {
  std::uint64_t seed = 0;
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed,
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return seed;
}
