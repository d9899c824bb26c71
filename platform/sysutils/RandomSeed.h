#pragma once
// A seed no one can guess, from the system's own source of randomness.
// Realised per platform: getentropy on POSIX and in the browser (where it
// asks the page's crypto), BCryptGenRandom on Windows.
#include <cstdint>

std::uint64_t RandomSeed();
