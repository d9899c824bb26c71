#include "platform/graphics/TBitmap.h"

#include "platform/graphics/TCanvas.h"
#include "platform/sysutils/Exceptions.h"

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TColor fill) { SetSize(width, height, fill); }

TBitmap::~TBitmap() = default;

void TBitmap::CheckSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
    throw EOutOfResources(Ansi("画像が大きすぎます (") + std::to_string(width) + " x " + std::to_string(height) +
                          Ansi(" ピクセル、上限は 1 億 5000 万ピクセル)"));
}

void TBitmap::SetSize(int width, int height, TColor fill) {
  CheckSize(width, height);
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = GetRValue(fill);
    pixels[i + 1] = GetGValue(fill);
    pixels[i + 2] = GetBValue(fill);
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  pixels_ = other.pixels_;
  width_ = other.width_;
  height_ = other.height_;
}

TColor TBitmap::Pixel(int x, int y) const {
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
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}
