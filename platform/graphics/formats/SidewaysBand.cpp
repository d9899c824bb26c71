#include "platform/graphics/formats/SidewaysBand.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kTile = 128;  // columns of the band, raster rows, done together
constexpr int kRunBytes = SidewaysBand::kMaxRows * 3 + 16;

// Copies `bytes` to `to`: whole cache lines past the cache, where the
// processor can (they are not read again soon, and need not be read in
// before they are overwritten), the ragged ends as usual.
void WriteThrough(std::uint8_t* to, const std::uint8_t* from, size_t bytes) {
#ifdef __SSE2__
  const size_t head = (64 - reinterpret_cast<std::uintptr_t>(to) % 64) % 64;
  if (head < bytes) {
    std::memcpy(to, from, head);
    to += head, from += head, bytes -= head;
    for (; bytes >= 64; bytes -= 64, to += 64, from += 64)
      for (int i = 0; i < 64; i += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#endif
  std::memcpy(to, from, bytes);
}

#ifdef __SSE2__
// Four RGBX pixels as four RGB ones, 12 bytes (14 written: the run's
// slack or the next pixels take the rest).
void PutFour(std::uint8_t* at, __m128i pixels) {
  std::uint64_t lo = static_cast<std::uint64_t>(_mm_cvtsi128_si64(pixels));
  std::uint64_t hi = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pixels, pixels)));
  lo = (lo & 0xFFFFFF) | ((lo >> 8) & 0xFFFFFF000000);
  hi = (hi & 0xFFFFFF) | ((hi >> 8) & 0xFFFFFF000000);
  std::memcpy(at, &lo, 8);
  std::memcpy(at + 6, &hi, 8);
}

// Four band rows by four columns, from `in[0..3]` (rows in the run's
// order) at column `x`, into the runs of columns x .. x + 3 at `at`.
void TransposeFour(std::uint8_t (*runs)[kRunBytes], int at, const std::uint8_t* const in[4], size_t x) {
  const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[0] + x * 4));
  const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[1] + x * 4));
  const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[2] + x * 4));
  const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[3] + x * 4));
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
  const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
  PutFour(runs[0] + at * 3, _mm_unpacklo_epi64(t0, t2));
  PutFour(runs[1] + at * 3, _mm_unpackhi_epi64(t0, t2));
  PutFour(runs[2] + at * 3, _mm_unpacklo_epi64(t1, t3));
  PutFour(runs[3] + at * 3, _mm_unpackhi_epi64(t1, t3));
}
#endif

}  // namespace

void PutSideways(TBitmap& out, const SidewaysBand& band, int first, bool reversed_rows, bool reversed_columns) {
  const int count = band.count;
  // The band's rows in the order their pixels take in a run.
  const std::uint8_t* in[SidewaysBand::kMaxRows];
  for (int j = 0; j < count; ++j) in[j] = band.rows[reversed_columns ? count - 1 - j : j];
  alignas(16) std::uint8_t runs[kTile][kRunBytes];
  for (int x0 = 0; x0 < band.width; x0 += kTile) {
    const int n = std::min(kTile, band.width - x0);
    // The start of every row's next tile asked for now (the processor
    // follows each row from there): read row after row, they would come in
    // one at a time.
    if (x0 + kTile < band.width)
      for (int j = 0; j < count; ++j) __builtin_prefetch(in[j] + static_cast<size_t>(x0 + kTile) * band.pixel_bytes);
    int k0 = 0;
#ifdef __SSE2__
    if (band.pixel_bytes == 4) {
      const int fours = count / 4 * 4;
      k0 = n / 4 * 4;
      for (int j = 0; j < fours; j += 4)
        for (int k = 0; k < k0; k += 4) TransposeFour(runs + k, j, in + j, static_cast<size_t>(x0 + k));
      for (int j = fours; j < count; ++j)
        for (int k = 0; k < k0; ++k) std::memcpy(runs[k] + j * 3, in[j] + static_cast<size_t>(x0 + k) * 4, 3);
    }
#endif
    for (int k = k0; k < n; ++k)
      for (int j = 0; j < count; ++j)
        std::memcpy(runs[k] + j * 3, in[j] + static_cast<size_t>(x0 + k) * band.pixel_bytes, 3);
    for (int k = 0; k < n; ++k) {
      const int x = x0 + k;
      WriteThrough(out.ScanLine(reversed_rows ? band.width - 1 - x : x) + static_cast<size_t>(first) * 3, runs[k],
                   static_cast<size_t>(count) * 3);
    }
  }
}
