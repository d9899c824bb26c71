#pragma once
// The bounds every picture load keeps, whoever made the file: a raster of at
// most TBitmap::kMaxPixels, at most kMaxLoadBytes of memory for the file's
// bytes, the decoder's own buffers and the raster together, and at most
// kMaxDecodeWork of decoding work. A picture that would need more is refused
// before the large allocations and before the work.
#include <cstdint>

#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Exceptions.h"

#ifdef TESSARINE_MAX_LOAD_BYTES
inline constexpr std::uint64_t kMaxLoadBytes = TESSARINE_MAX_LOAD_BYTES;  // fuzzing builds keep runs small
#else
inline constexpr std::uint64_t kMaxLoadBytes = std::uint64_t{1} << 30;
#endif
// What the program itself holds beside a load, within the same gibibyte.
inline constexpr std::uint64_t kProgramBytes = std::uint64_t{64} << 20;

#ifdef TESSARINE_FUZZ_IGNORE_CHECKSUMS
inline constexpr bool kCheckPictureChecksums = false;  // fuzzers reach past the checksums
#else
inline constexpr bool kCheckPictureChecksums = true;
#endif

// The bytes of a width x height raster of 24-bit pixels.
constexpr std::uint64_t RasterBytes(std::int64_t width, std::int64_t height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
}

// Throws EOutOfResources ("画像が大きすぎます (...)") when loading a
// width x height picture needs more than the bound allows.
void CheckLoadMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed);
// The refusal itself, for a need found out otherwise.
EOutOfResources TooMuchMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes_needed);

// Decoding work counts in samples' worth of pixels: each pixel one, or two
// with 16-bit samples, and each row a decoder hands out kRowWork more, its
// cost whatever its width (measured: a row of libpng costs about what 8
// pixels do). The bound holds any picture within the pixel limit, 16-bit
// ones included, whose rows hold more than a few pixels; a picture of one
// pixel a row and tens of millions of rows exceeds it.
inline constexpr std::uint64_t kRowWork = 8;
inline constexpr std::uint64_t kMaxDecodeWork =
    2 * static_cast<std::uint64_t>(TBitmap::kMaxPixels) + static_cast<std::uint64_t>(TBitmap::kMaxPixels) / 10;

// Throws EOutOfResources when `rows` rows of a width x height picture of
// `bytes_per_sample` (1 or 2) are more work than the bound allows.
void CheckDecodeWork(std::int64_t width, std::int64_t height, std::uint64_t rows, int bytes_per_sample = 1);
