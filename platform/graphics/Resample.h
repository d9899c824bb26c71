#pragma once
// Smooth scaling of rasters, whole or as their rows arrive: a decoder hands
// each row on as it is made, and every size a picture is wanted at comes
// out of the one pass (RowScaler, BoxReducer).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/TBitmap.h"

// The whole of `source` scaled, aspect ratio kept, to cover `width` x
// `height`, centred, with what sticks out cut off. Shrinking averages the
// area each new pixel covers; enlarging interpolates linearly.
std::unique_ptr<TBitmap> ScaleToCover(const TBitmap& source, int width, int height);

// The square of `size` x `size` source pixels with its top left at (`left`,
// `top`), in fractions of pixels too, scaled smoothly as ScaleToCover scales
// to `target` x `target`. A square reaching outside the source reads its
// edge pixels there.
std::unique_ptr<TBitmap> ScaleSquare(const TBitmap& source, double left, double top, double size, int target);

// The overview of a picture: `factor` times smaller, each pixel the rounded
// mean of a `factor` x `factor` block; the last columns and rows that make
// no whole block are left out.
std::unique_ptr<TBitmap> BoxReduce(const TBitmap& source, int factor);

// The factor of a picture's overview: as many whole times as its shorter
// side holds kOverviewShortest pixels; 1 (no overview) for a smaller one.
inline constexpr int kOverviewShortest = 2880;
int OverviewFactor(int width, int height);

// Takes a picture's rows (red, green, blue bytes), top to bottom.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // Row `y` of the picture; rows come in order, each once.
  virtual void Put(int y, const std::uint8_t* row) = 0;
};

// One axis of a scaling: which source pixels each target pixel is made of,
// and their weights.
struct ScalePlan {
  std::vector<int> first;       // the first source pixel of each target pixel
  std::vector<int> count;       // how many
  std::vector<int> at;          // where its weights start in `weights`
  std::vector<float> weights;   // each target pixel's, summing to 1
  int Size() const { return static_cast<int>(first.size()); }
  int Last(int i) const { return first[i] + count[i] - 1; }
};

// Scales what a picture's rows make as they come: the pixels ScaleSquare or
// ScaleToCover make of the whole picture, to the last bit. Rows outside
// FirstRow()..LastRow() are not needed and cost nothing.
class RowScaler final : public RowSink {
 public:
  // As ScaleSquare and ScaleToCover, of a source of `width` x `height`.
  static std::unique_ptr<RowScaler> Square(int width, int height, double left, double top, double size, int target);
  static std::unique_ptr<RowScaler> Cover(int width, int height, int target_width, int target_height);

  int FirstRow() const { return rows_.first.front(); }
  int LastRow() const { return rows_.Last(rows_.Size() - 1); }
  void Put(int y, const std::uint8_t* row) override;
  // The scaled raster, once LastRow() was put.
  std::unique_ptr<TBitmap> Take() { return std::move(out_); }

 private:
  RowScaler(ScalePlan columns, ScalePlan rows);

  // A pixel's red, green and blue (and a lane unused), worked together.
  typedef float Pixel4 __attribute__((vector_size(16)));

  ScalePlan columns_, rows_;
  int kept_ = 1;                // source rows held, scaled across: as many as one target row takes
  int first_column_ = 0;        // the first source column read
  std::vector<Pixel4> source_;  // the columns read of the row being put
  std::vector<Pixel4> across_;  // kept_ rows of the target's width
  std::vector<Pixel4> sum_;     // one target row, summed
  int next_ = 0;                // the next target row
  std::unique_ptr<TBitmap> out_;
};

// Makes a picture's overview (BoxReduce) as its rows come, handing each of
// its own rows on to `then` as it is made.
class BoxReducer final : public RowSink {
 public:
  BoxReducer(int width, int height, int factor, std::vector<RowSink*> then = {});
  void Put(int y, const std::uint8_t* row) override;
  std::unique_ptr<TBitmap> Take() { return std::move(out_); }

 private:
  int factor_;
  std::vector<std::uint32_t> sums_;
  std::vector<RowSink*> then_;
  std::unique_ptr<TBitmap> out_;
};

// Every row of `source` into `sinks`.
void PutRows(const TBitmap& source, const std::vector<RowSink*>& sinks);
