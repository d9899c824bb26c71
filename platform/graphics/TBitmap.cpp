/*
 * Keeps a raster's pixels in one block of width x height x 3 bytes, paired with the means to give
 * it back. SetSize and Assign allocate and fill the new block before they let go of the old one,
 * so a failed allocation leaves the bitmap as it was. Both end in Renewed, which drops whatever
 * was derived from the old pixels. Knowledge of a single colour starts in SetSize, travels with
 * Assign and ends when a writable row is handed out.
 */
#include "platform/graphics/TBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "platform/graphics/TCanvas.h"
#include "platform/sysutils/Exceptions.h"

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TColor fill) { SetSize(width, height, fill); }

TBitmap::~TBitmap() = default;

void TBitmap::CheckSize(std::int64_t width, std::int64_t height) {
  // Both sides are bounded before they are multiplied, so the 64-bit product cannot overflow: at
  // 150'000'000 each it is 2.25e16. Zero passes.
  if (width < 0 || height < 0 || width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
    throw EOutOfResources(Ansi("画像が大きすぎます (") + std::to_string(width) + " x " + std::to_string(height) +
                          Ansi(" ピクセル、上限は ") + std::to_string(kMaxPixels / 1'000'000) +
                          Ansi(" メガピクセル)"));
}

namespace {
RasterMemory* raster_memory = nullptr;
}  // namespace

void TBitmap::UseRasterMemory(RasterMemory* memory) { raster_memory = memory; }

void RasterRelease::operator()(std::uint8_t* p) const {
  if (from)
    from->Give(p, bytes);
  else
    std::free(p);
}

std::unique_ptr<TBitmap> TBitmap::Adopt(int width, int height, std::uint8_t* pixels, RasterMemory& memory) {
  CheckSize(width, height);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->pixels_ = Pixels(pixels, RasterRelease{&memory, static_cast<size_t>(width) * height * 3});
  bitmap->width_ = width;
  bitmap->height_ = height;
  return bitmap;
}

// Large rasters go on huge pages where the system has them: filling a
// 24-megapixel raster then costs a few page faults instead of thousands.
TBitmap::Pixels TBitmap::Allocate(size_t bytes) {
  // An empty raster holds a null pointer, which is why callers check the size before memset or
  // memcpy.
  if (bytes == 0) return nullptr;
  if (raster_memory && bytes >= kLargeRaster) {
    std::uint8_t* p = raster_memory->Get(bytes);
    if (!p) throw std::bad_alloc();
    // The release remembers the memory used now, so a later UseRasterMemory does not change where
    // this block goes.
    return Pixels(p, RasterRelease{raster_memory, bytes});
  }
#ifdef __linux__
  constexpr size_t kHugePage = size_t{2} << 20;
  if (bytes >= kHugePage) {
    // aligned_alloc takes a multiple of the alignment, so 3 MiB becomes 4 MiB. The block is
    // released by free like a malloc one; if none is had, malloc below is tried.
    size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* p = std::aligned_alloc(kHugePage, rounded)) {
      madvise(p, rounded, MADV_HUGEPAGE);
      return Pixels(static_cast<std::uint8_t*>(p));
    }
  }
#endif
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return Pixels(static_cast<std::uint8_t*>(p));
}

void TBitmap::SetSize(int width, int height, TColor fill) {
  CheckSize(width, height);
  const size_t size = static_cast<size_t>(width) * height * 3;
  const std::uint8_t r = GetRValue(fill), g = GetGValue(fill), b = GetBValue(fill);
  Pixels pixels = Allocate(size);
  if (r == g && g == b) {
    if (size) std::memset(pixels.get(), r, size);
  } else {
    for (size_t i = 0; i < size; i += 3) pixels.get()[i] = r, pixels.get()[i + 1] = g, pixels.get()[i + 2] = b;
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  uniform_ = true;
  fill_ = fill;
  Renewed();
}

// Call it after uniform_ and fill_ are set: the log restarts from UniformColor(). The canvas
// object stays, and with it font, brush, pen and position.
void TBitmap::Renewed() {
  detail_.reset();
  overview_.reset();
  overview_factor_ = 0;
  if (canvas_) canvas_->Log.Clear(UniformColor());
}

std::unique_ptr<TBitmap> TBitmap::ToBeFilled(int width, int height) {
  CheckSize(width, height);
  auto bitmap = std::make_unique<TBitmap>();
  // uniform_ stays false here, since the bytes are not yet written.
  bitmap->pixels_ = Allocate(static_cast<size_t>(width) * height * 3);
  bitmap->width_ = width;
  bitmap->height_ = height;
  return bitmap;
}

std::unique_ptr<TBitmap> TBitmap::Copy(const TBitmap& other) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(other);
  return copy;
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  const size_t size = static_cast<size_t>(other.width_) * other.height_ * 3;
  Pixels pixels = Allocate(size);
  if (size) std::memcpy(pixels.get(), other.pixels_.get(), size);
  pixels_ = std::move(pixels);
  width_ = other.width_;
  height_ = other.height_;
  uniform_ = other.uniform_;
  fill_ = other.fill_;
  Renewed();
}

TColor TBitmap::Pixel(int x, int y) const {
  // The const ScanLine is chosen here, so reading a pixel keeps the known colour. Neither
  // coordinate is checked.
  const std::uint8_t* p = ScanLine(y) + x * 3;
  return RGBColor(p[0], p[1], p[2]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  std::uint8_t* p = ScanLine(y) + x * 3;
  p[0] = GetRValue(color);
  p[1] = GetGValue(color);
  p[2] = GetBValue(color);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>(*this);
    canvas_->Log.Clear(UniformColor());
  }
  return *canvas_;
}
