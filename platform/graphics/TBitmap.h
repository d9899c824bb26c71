#pragma once
// A 24-bit raster of any size, 0 x 0 included, stored top-down as red, green,
// blue bytes, with the drawing surface that belongs to it.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/Types.h"

class TCanvas;

// Memory for large rasters from elsewhere than the heap: the child a
// picture is decoded in puts its rasters in memory it can hand to the
// program, and the program keeps them there. Get gives `bytes` (nullptr
// when it cannot); Give takes them back.
class RasterMemory {
 public:
  virtual ~RasterMemory() = default;
  virtual std::uint8_t* Get(size_t bytes) = 0;
  virtual void Give(std::uint8_t* pixels, size_t bytes) = 0;
};

// How a raster's pixels go back where they came from: to `from`, or to the
// heap when it is null.
struct RasterRelease {
  RasterMemory* from = nullptr;
  size_t bytes = 0;
  void operator()(std::uint8_t* p) const;
};

class TBitmap {
 public:
  // The largest raster the program holds; a larger one is refused with
  // EOutOfResources before anything is allocated.
#ifdef TESSARINE_MAX_PIXELS
  static constexpr std::int64_t kMaxPixels = TESSARINE_MAX_PIXELS;  // fuzzing builds keep runs fast
#else
  static constexpr std::int64_t kMaxPixels = 150'000'000;
#endif

  TBitmap();
  TBitmap(int width, int height, TColor fill = clWhite);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Resizes to `width` x `height` filled with `fill`.
  void SetSize(int width, int height, TColor fill = clWhite);

  // A raster whose every pixel the caller writes before anything reads it
  // (a decoder's): not filled first.
  static std::unique_ptr<TBitmap> ToBeFilled(int width, int height);
  // A raster of the pixels at `pixels`, width x height x 3 bytes that
  // `memory` gave, given back to it when the raster goes.
  static std::unique_ptr<TBitmap> Adopt(int width, int height, std::uint8_t* pixels, RasterMemory& memory);
  // From now on rasters of at least kLargeRaster bytes come from `memory`
  // (nullptr: the heap again), in this whole process.
  static constexpr size_t kLargeRaster = size_t{1} << 20;
  static void UseRasterMemory(RasterMemory* memory);

  // Copies the other bitmap's pixels; this bitmap's drawing state stays.
  void Assign(const TBitmap& other);
  // A new bitmap with `other`'s pixels (Assign).
  static std::unique_ptr<TBitmap> Copy(const TBitmap& other);

  // The same picture at a higher resolution, when one was kept: a picture
  // scaled down keeps what its source had beyond the raster's pixels. Its
  // size is a whole multiple of the raster's. New pixels (SetSize, Assign)
  // drop it; drawing through the surface keeps it, as the surface's log
  // holds what was drawn over it.
  const TBitmap* Detail() const { return detail_.get(); }
  const std::shared_ptr<const TBitmap>& SharedDetail() const { return detail_; }
  void SetDetail(std::shared_ptr<const TBitmap> detail) { detail_ = std::move(detail); }

  // The same picture at a lower resolution, when one was made: each of its
  // pixels the mean of `factor` x `factor` of the raster's (BoxReduce), the
  // raster's last columns and rows that make no whole block left out. A
  // square scaled down far is drawn from it, at a fraction of the cost
  // (PictureFrame.h). New pixels drop it.
  const TBitmap* Overview() const { return overview_.get(); }
  int OverviewFactor() const { return overview_factor_; }
  void SetOverview(std::unique_ptr<TBitmap> overview, int factor) {
    overview_ = std::move(overview);
    overview_factor_ = overview_ ? factor : 0;
  }

  // A row to write to (the raster is no longer known to be of one colour).
  std::uint8_t* ScanLine(int y) {
    uniform_ = false;
    return pixels_.get() + static_cast<size_t>(y) * width_ * 3;
  }
  const std::uint8_t* ScanLine(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_ * 3; }

  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  TCanvas& Canvas();

  // The one colour of every pixel, when known: so since SetSize filled it
  // and nothing wrote to a row.
  std::optional<TColor> UniformColor() const { return uniform_ ? std::optional<TColor>(fill_) : std::nullopt; }

  // Throws EOutOfResources unless a raster of this size may be held.
  static void CheckSize(std::int64_t width, std::int64_t height);

 private:
  using Pixels = std::unique_ptr<std::uint8_t, RasterRelease>;
  static Pixels Allocate(size_t bytes);

  int width_ = 0;
  int height_ = 0;
  bool uniform_ = false;
  TColor fill_ = clWhite;
  // New pixels: what was drawn and the detail no longer belong to them.
  void Renewed();

  Pixels pixels_;
  std::unique_ptr<TCanvas> canvas_;
  std::shared_ptr<const TBitmap> detail_;
  std::unique_ptr<TBitmap> overview_;
  int overview_factor_ = 0;
};
