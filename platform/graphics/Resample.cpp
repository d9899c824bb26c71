#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Target pixel i covers source [origin + i / scale, origin + (i + 1) / scale).
ScalePlan Plan(int target, int source, double scale, double origin) {
  ScalePlan plan;
  plan.first.resize(target);
  plan.count.resize(target);
  plan.at.resize(target);
  std::vector<float> weights;
  for (int i = 0; i < target; ++i) {
    weights.clear();
    int first;
    if (scale <= 1) {  // shrinking: the area covered, partial pixels in part
      const double from = origin + i / scale, to = origin + (i + 1) / scale;
      first = std::clamp(static_cast<int>(std::floor(from)), 0, source - 1);
      const int last = std::clamp(static_cast<int>(std::ceil(to)) - 1, first, source - 1);
      for (int s = first; s <= last; ++s)
        weights.push_back(static_cast<float>(std::min<double>(to, s + 1) - std::max<double>(from, s)));
    } else {  // enlarging: between the two nearest pixel centres
      const double centre = origin + (i + 0.5) / scale - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      const float right_weight = static_cast<float>(centre - left);
      first = std::clamp(left, 0, source - 1);
      const int right = std::clamp(left + 1, 0, source - 1);
      if (right == first) {
        weights = {1.0f};
      } else {
        weights = {1.0f - right_weight, right_weight};
      }
    }
    float sum = 0;
    for (float w : weights) sum += w;
    for (float& w : weights) w /= sum;
    plan.first[i] = first;
    plan.count[i] = static_cast<int>(weights.size());
    plan.at[i] = static_cast<int>(plan.weights.size());
    plan.weights.insert(plan.weights.end(), weights.begin(), weights.end());
  }
  return plan;
}

// A sum of weighted bytes as a byte: rounded half away from zero, within
// 0..255. (A float is exact as a double, and so is it plus a half; written
// without branches, so that a row is converted many at a time.)
inline std::uint8_t ToByte(float sum) {
  const double v = std::min(std::max(static_cast<double>(sum), 0.0), 255.0);
  return static_cast<std::uint8_t>(static_cast<int>(v + 0.5));
}

}  // namespace

RowScaler::RowScaler(ScalePlan columns, ScalePlan rows) : columns_(std::move(columns)), rows_(std::move(rows)) {
  for (int c : rows_.count) kept_ = std::max(kept_, c);
  const size_t line = static_cast<size_t>(columns_.Size());
  across_.resize(kept_ * line);
  sum_.resize(line);
  // The source columns a row is read from.
  first_column_ = columns_.first.front();
  source_.resize(static_cast<size_t>(columns_.Last(columns_.Size() - 1) - first_column_ + 1));
  out_ = TBitmap::ToBeFilled(columns_.Size(), rows_.Size());
}

std::unique_ptr<RowScaler> RowScaler::Square(int width, int height, double left, double top, double size, int target) {
  const double scale = target / size;
  return std::unique_ptr<RowScaler>(new RowScaler(Plan(target, width, scale, left), Plan(target, height, scale, top)));
}

std::unique_ptr<RowScaler> RowScaler::Cover(int width, int height, int target_width, int target_height) {
  const double scale = std::max(static_cast<double>(target_width) / width, static_cast<double>(target_height) / height);
  return std::unique_ptr<RowScaler>(new RowScaler(Plan(target_width, width, scale, (width - target_width / scale) / 2),
                                                  Plan(target_height, height, scale, (height - target_height / scale) / 2)));
}

// Each source row is scaled across once, into the place it keeps while a
// target row may still take it; a target row is summed, weight by weight,
// as soon as its last source row is in. A pixel's three channels are worked
// together, as the four lanes of one vector (the fourth unused): each lane
// adds its terms in the same order as a channel-by-channel sum would, so
// the pixels are the same to the last bit whatever the machine.
void RowScaler::Put(int y, const std::uint8_t* in) {
  if (next_ >= rows_.Size() || y < FirstRow() || y > rows_.Last(rows_.Size() - 1)) return;
  const int width = columns_.Size();
  const std::uint8_t* p = in + static_cast<size_t>(first_column_) * 3;
  for (size_t x = 0; x < source_.size(); ++x, p += 3) source_[x] = Pixel4{float(p[0]), float(p[1]), float(p[2]), 0.0f};
  Pixel4* line = across_.data() + static_cast<size_t>(y % kept_) * width;
  const int* first = columns_.first.data();
  const int* count = columns_.count.data();
  const int* at = columns_.at.data();
  const float* weights = columns_.weights.data();
  for (int x = 0; x < width; ++x) {
    Pixel4 sum = {0, 0, 0, 0};
    const Pixel4* from = source_.data() + (first[x] - first_column_);
    const float* w = weights + at[x];
    for (int k = 0; k < count[x]; ++k) sum += w[k] * from[k];
    line[x] = sum;
  }
  while (next_ < rows_.Size() && rows_.Last(next_) == y) {
    const int j = next_++;
    Pixel4* sum = sum_.data();
    std::fill(sum, sum + width, Pixel4{0, 0, 0, 0});
    const float* w = rows_.weights.data() + rows_.at[j];
    for (int k = 0; k < rows_.count[j]; ++k) {
      const Pixel4* from = across_.data() + static_cast<size_t>((rows_.first[j] + k) % kept_) * width;
      const float weight = w[k];
      for (int x = 0; x < width; ++x) sum[x] += weight * from[x];
    }
    std::uint8_t* dst = out_->ScanLine(j);
    for (int x = 0; x < width; ++x, dst += 3) {
      dst[0] = ToByte(sum[x][0]);
      dst[1] = ToByte(sum[x][1]);
      dst[2] = ToByte(sum[x][2]);
    }
  }
}

BoxReducer::BoxReducer(int width, int height, int factor, std::vector<RowSink*> then)
    : factor_(factor), sums_(static_cast<size_t>(width / factor) * 3), then_(std::move(then)),
      out_(TBitmap::ToBeFilled(width / factor, height / factor)) {}

void BoxReducer::Put(int y, const std::uint8_t* in) {
  const int width = out_->Width();
  if (y >= out_->Height() * factor_) return;
  if (y % factor_ == 0) std::fill(sums_.begin(), sums_.end(), 0);
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < factor_; ++k)
      for (int c = 0; c < 3; ++c) sums_[static_cast<size_t>(x) * 3 + c] += in[(static_cast<size_t>(x) * factor_ + k) * 3 + c];
  if (y % factor_ != factor_ - 1) return;
  const std::uint32_t area = static_cast<std::uint32_t>(factor_) * factor_;
  std::uint8_t* dst = out_->ScanLine(y / factor_);
  for (size_t i = 0; i < sums_.size(); ++i) dst[i] = static_cast<std::uint8_t>((sums_[i] + area / 2) / area);
  for (RowSink* sink : then_) sink->Put(y / factor_, dst);
}

void PutRows(const TBitmap& source, const std::vector<RowSink*>& sinks) {
  for (int y = 0; y < source.Height(); ++y)
    for (RowSink* sink : sinks) sink->Put(y, source.ScanLine(y));
}

std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height) {
  if (source.Empty() || width <= 0 || height <= 0) return std::make_unique<TBitmap>(std::max(width, 0), std::max(height, 0));
  std::unique_ptr<RowScaler> scaler = RowScaler::Cover(source.Width(), source.Height(), width, height);
  for (int y = scaler->FirstRow(); y <= scaler->LastRow(); ++y) scaler->Put(y, source.ScanLine(y));
  return scaler->Take();
}

std::unique_ptr<TBitmap> ScaleSquare(const TBitmap& source, double left, double top, double size, int target) {
  if (source.Empty() || size <= 0 || target <= 0) return std::make_unique<TBitmap>(std::max(target, 0), std::max(target, 0));
  std::unique_ptr<RowScaler> scaler = RowScaler::Square(source.Width(), source.Height(), left, top, size, target);
  for (int y = scaler->FirstRow(); y <= scaler->LastRow(); ++y) scaler->Put(y, source.ScanLine(y));
  return scaler->Take();
}

// Whole division: a shorter side of 6000 gives 2, and 2000 gives 0, raised to 1.
int OverviewFactor(int width, int height) { return std::max(1, std::min(width, height) / kOverviewShortest); }

std::unique_ptr<TBitmap> BoxReduce(const TBitmap& source, int factor) {
  BoxReducer reducer(source.Width(), source.Height(), factor);
  PutRows(source, {&reducer});
  return reducer.Take();
}
