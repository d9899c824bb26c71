/*
 * Scales rasters of three bytes a pixel. For free scaling, ScaleToCover and ScaleSquare choose a
 * scale and an origin, Plan turns them into weights for each axis separately, and Resample applies
 * the column weights, then the row weights, in floating point. BoxReduce goes its own way,
 * averaging whole blocks in integers.
 */
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The source pixels one target pixel is made of, and their weights.
struct Taps {
  // weights[k] belongs to source pixel first + k. Plan keeps these indexes inside the source, so
  // Resample reads without checking bounds.
  int first = 0;
  std::vector<float> weights;
};

// Target pixel i covers source [origin + i / scale, origin + (i + 1) / scale).
std::vector<Taps> Plan(int target, int source, double scale, double origin) {
  // Needs a source of at least one pixel and a scale above 0; the callers return early otherwise.
  std::vector<Taps> plan(target);
  for (int i = 0; i < target; ++i) {
    Taps& t = plan[i];
    if (scale <= 1) {  // shrinking: the area covered, partial pixels in part
      // At scale 0.4 and origin 0, pixel 1 covers 2.5 to 5: source pixels 2, 3 and 4 with weights
      // 0.5, 1 and 1, which become 0.2, 0.4 and 0.4 once divided by their sum.
      const double from = origin + i / scale, to = origin + (i + 1) / scale;
      t.first = std::clamp(static_cast<int>(std::floor(from)), 0, source - 1);
      const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, t.first, source - 1);
      for (int s = t.first; s <= last; ++s)
        t.weights.push_back(static_cast<float>(std::min<double>(to, s + 1) - std::max<double>(from, s)));
    } else {  // enlarging: between the two nearest pixel centres
      // Pixel s has its centre at s + 0.5; taking off the half turns a position into an index. At
      // scale 2 and origin 0, pixel 1 falls at 0.25: 0.75 of pixel 0 and 0.25 of pixel 1.
      const double centre = origin + (i + 0.5) / scale - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      const float right_weight = static_cast<float>(centre - left);
      t.first = std::clamp(left, 0, source - 1);
      const int right = std::clamp(left + 1, 0, source - 1);
      // Past the first or last centre both neighbours clamp to the same edge pixel, which then
      // counts whole.
      if (right == t.first) {
        t.weights = {1.0f};
      } else {
        t.weights = {1.0f - right_weight, right_weight};
      }
    }
    // Weights must add up to 1, or the picture would change in brightness.
    float sum = 0;
    for (float w : t.weights) sum += w;
    for (float& w : t.weights) w /= sum;
  }
  return plan;
}

}  // namespace

namespace {

// The target pixels, row by row, from the columns' and rows' plans: columns
// first, then rows. A source row is scaled across when a target row first
// needs it, and kept while later ones may: as many as one target row takes,
// however tall the source.
std::unique_ptr<TBitmap> Resample(const TBitmap& source, const std::vector<Taps>& columns, const std::vector<Taps>& rows) {
  const int width = static_cast<int>(columns.size()), height = static_cast<int>(rows.size());
  auto out = std::make_unique<TBitmap>(width, height);
  // The most source rows that one target row takes, and so the number of places in the cache.
  size_t kept = 1;
  for (const Taps& t : rows) kept = std::max(kept, t.weights.size());
  std::vector<float> narrow(kept * width * 3);
  std::vector<int> held(kept, -1);  // the source row in each place
  auto across = [&](int y) -> const float* {
    // Source row y always goes to place y % kept. A target row takes at most `kept` consecutive
    // rows, so no two of them share a place and the pointers gathered in `lines` stay good until
    // that row is done.
    float* line = narrow.data() + static_cast<size_t>(y) % kept * width * 3;
    if (held[static_cast<size_t>(y) % kept] == y) return line;
    held[static_cast<size_t>(y) % kept] = y;
    const std::uint8_t* in = source.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      const Taps& t = columns[x];
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint8_t* p = in + (t.first + k) * 3;
        for (int c = 0; c < 3; ++c) sum[c] += t.weights[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) line[x * 3 + c] = sum[c];
    }
    return line;
  };
  std::vector<const float*> lines(kept);
  for (int y = 0; y < height; ++y) {
    const Taps& t = rows[y];
    for (size_t k = 0; k < t.weights.size(); ++k) lines[k] = across(t.first + static_cast<int>(k));
    std::uint8_t* dst = out->ScanLine(y);
    for (int i = 0; i < width * 3; ++i) {
      float sum = 0;
      for (size_t k = 0; k < t.weights.size(); ++k) sum += t.weights[k] * lines[k][i];
      // The only rounding to whole values, after both passes; the clamp catches float sums that
      // stray outside a byte.
      dst[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height) {
  if (source.Empty() || width <= 0 || height <= 0) return std::make_unique<TBitmap>(std::max(width, 0), std::max(height, 0));
  // The larger ratio covers both sides. For 400 x 200 into 100 x 100 it is 0.5, not 0.25: the
  // target spans 200 source columns, starting at (400 - 200) / 2 = 100.
  const double scale = std::max(static_cast<double>(width) / source.Width(), static_cast<double>(height) / source.Height());
  return Resample(source, Plan(width, source.Width(), scale, (source.Width() - width / scale) / 2),
                  Plan(height, source.Height(), scale, (source.Height() - height / scale) / 2));
}

std::unique_ptr<TBitmap> ScaleSquare(const TBitmap& source, double left, double top, double size, int target) {
  if (source.Empty() || size <= 0 || target <= 0) return std::make_unique<TBitmap>(std::max(target, 0), std::max(target, 0));
  const double scale = target / size;
  return Resample(source, Plan(target, source.Width(), scale, left), Plan(target, source.Height(), scale, top));
}

// Whole division: a shorter side of 6000 gives 2, and 2000 gives 0, raised to 1.
int OverviewFactor(int width, int height) { return std::max(1, std::min(width, height) / kOverviewShortest); }

// The factor must be at least 1, as both sides are divided by it.
std::unique_ptr<TBitmap> BoxReduce(const TBitmap& source, int factor) {
  const int width = source.Width() / factor, height = source.Height() / factor;
  auto out = TBitmap::ToBeFilled(width, height);
  // Up to a factor of 4100, 255 * area plus the rounding half fits in 32 bits.
  const std::uint32_t area = static_cast<std::uint32_t>(factor) * factor;
  std::vector<std::uint32_t> sums(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    // The sums serve one target row at a time and must start again from 0.
    std::fill(sums.begin(), sums.end(), 0);
    for (int row = 0; row < factor; ++row) {
      const std::uint8_t* in = source.ScanLine(y * factor + row);
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < factor; ++k)
          for (int c = 0; c < 3; ++c) sums[static_cast<size_t>(x) * 3 + c] += in[(static_cast<size_t>(x) * factor + k) * 3 + c];
    }
    std::uint8_t* dst = out->ScanLine(y);
    // Half the area is added to round to nearest: at factor 2 a sum of 10 gives (10 + 2) / 4 = 3.
    for (size_t i = 0; i < sums.size(); ++i) dst[i] = static_cast<std::uint8_t>((sums[i] + area / 2) / area);
  }
  return out;
}
