#pragma once
// A seed no one can guess: getentropy, which in the browser asks the page's
// crypto; the clock where there is no source (Linux and the browser).
#include <cstdint>

std::uint64_t PosixRandomSeed();
