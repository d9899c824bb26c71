#pragma once
// The bounds every picture load keeps, whoever made the file: a raster of at
// most TBitmap::kMaxPixels, and at most kMaxLoadBytes of memory for the file's
// bytes, the decoder's own buffers and the raster together. A picture that
// would need more is refused before the large allocations.
#include <cstdint>

#include "platform/sysutils/Exceptions.h"

#ifdef TESSARINE_MAX_LOAD_BYTES
inline constexpr std::uint64_t kMaxLoadBytes = TESSARINE_MAX_LOAD_BYTES;  // fuzzing builds keep runs small
#else
inline constexpr std::uint64_t kMaxLoadBytes = std::uint64_t{1} << 30;
#endif
// What the program itself holds beside a load, within the same gibibyte.
inline constexpr std::uint64_t kProgramBytes = std::uint64_t{64} << 20;

// The bytes of a width x height raster of 24-bit pixels.
constexpr std::uint64_t RasterBytes(std::int64_t width, std::int64_t height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
}

// Throws EOutOfResources ("画像が大きすぎます (...)") when loading a
// width x height picture needs more than the bound allows.
void CheckLoadMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed);
// The refusal itself, for a need found out otherwise.
EOutOfResources TooMuchMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed);
