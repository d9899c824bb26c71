#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels one target pixel is made of, and their weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Target pixel i covers source [origin + i / scale, origin + (i + 1) / scale).
std::vector<Taps> Plan(int target, int source, double scale, double origin) {
  std::vector<Taps> plan(target);
  for (int i = 0; i < target; ++i) {
    Taps& t = plan[i];
    if (scale <= 1) {  // shrinking: the area covered, partial pixels in part
      const double from = origin + i / scale, to = origin + (i + 1) / scale;
      t.first = std::clamp(static_cast<int>(std::floor(from)), 0, source - 1);
      const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, t.first, source - 1);
      for (int s = t.first; s <= last; ++s)
        t.weights.push_back(static_cast<float>(std::min<double>(to, s + 1) - std::max<double>(from, s)));
    } else {  // enlarging: between the two nearest pixel centres
      const double centre = origin + (i + 0.5) / scale - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      const float right_weight = static_cast<float>(centre - left);
      t.first = std::clamp(left, 0, source - 1);
      const int right = std::clamp(left + 1, 0, source - 1);
      if (right == t.first) {
        t.weights = {1.0f};
      } else {
        t.weights = {1.0f - right_weight, right_weight};
      }
    }
    float sum = 0;
    for (float w : t.weights) sum += w;
    for (float& w : t.weights) w /= sum;
  }
  return plan;
}

}  // namespace

std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height) {
  auto out = std::make_unique<TBitmap>(width, height);
  if (source.Empty() || width <= 0 || height <= 0) return out;
  const double scale = std::max(static_cast<double>(width) / source.Width(), static_cast<double>(height) / source.Height());
  const std::vector<Taps> columns = Plan(width, source.Width(), scale, (source.Width() - width / scale) / 2);
  const std::vector<Taps> rows = Plan(height, source.Height(), scale, (source.Height() - height / scale) / 2);

  // Columns first, for the source rows the target needs, then rows.
  const int top = rows.front().first;
  const int bottom = rows.back().first + static_cast<int>(rows.back().weights.size());
  std::vector<float> narrow(static_cast<size_t>(bottom - top) * width * 3);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* in = source.ScanLine(y);
    float* line = narrow.data() + static_cast<size_t>(y - top) * width * 3;
    for (int x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      const Taps& t = columns[x];
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint8_t* p = in + (t.first + k) * 3;
        for (int c = 0; c < 3; ++c) sum[c] += t.weights[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) line[x * 3 + c] = sum[c];
    }
  }
  for (int y = 0; y < height; ++y) {
    const Taps& t = rows[y];
    std::uint8_t* dst = out->ScanLine(y);
    for (int i = 0; i < width * 3; ++i) {
      float sum = 0;
      for (size_t k = 0; k < t.weights.size(); ++k)
        sum += t.weights[k] * narrow[(static_cast<size_t>(t.first - top) + k) * width * 3 + i];
      dst[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  }
  return out;
}
