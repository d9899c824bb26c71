/*
 * Enlarges the top-left part of a bitmap by laying down a larger background and replaying the
 * bitmap's drawing log over it. A spoiled log cannot reproduce the drawing, so then the pixels are
 * simply stretched.
 */
#include "platform/graphics/DrawLarger.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Resample.h"
#include "platform/graphics/TCanvas.h"

namespace {

// The size must not exceed the source's, as rows are copied unchecked.
std::unique_ptr<TBitmap> TopLeft(const TBitmap& source, int width, int height) {
  auto part = TBitmap::ToBeFilled(width, height);
  for (int y = 0; y < height; ++y) std::memcpy(part->ScanLine(y), source.ScanLine(y), static_cast<size_t>(width) * 3);
  return part;
}

// What lies under the drawing, at the larger size: the detail, the one
// colour the raster began with, or its pixels enlarged (the drawing's
// among them, to be drawn over).
std::unique_ptr<TBitmap> Underneath(TBitmap& bitmap, int width, int height, int scale) {
  if (const TBitmap* detail = bitmap.Detail()) {
    // The detail may be at another multiple than asked: with multiple 2 and scale 3, a part 300
    // wide is cut 600 wide, then scaled to 900.
    const int multiple = detail->Width() / bitmap.Width();
    auto part = TopLeft(*detail, width * multiple, height * multiple);
    return multiple == scale ? std::move(part) : ScaleToCover(*part, width * scale, height * scale);
  }
  if (std::optional<TColor> ground = bitmap.Canvas().Log.Ground())
    return std::make_unique<TBitmap>(width * scale, height * scale, *ground);
  return ScaleToCover(*TopLeft(bitmap, width, height), width * scale, height * scale);
}

}  // namespace

std::shared_ptr<const TBitmap> DrawLarger(TBitmap& bitmap, int width, int height, int scale) {
  width = std::clamp(width, 0, bitmap.Width());
  height = std::clamp(height, 0, bitmap.Height());
  if (width == 0 || height == 0) return std::make_unique<TBitmap>(width * scale, height * scale);
  const DrawingLog& log = bitmap.Canvas().Log;
  if (log.Spoiled()) return ScaleToCover(*TopLeft(bitmap, width, height), width * scale, height * scale);
  // Sharing needs an empty log and a part as wide as the bitmap.
  if (const std::shared_ptr<const TBitmap>& detail = bitmap.SharedDetail();
      detail && log.Size() == 0 && detail->Width() == width * scale && detail->Height() == height * scale &&
      detail->Width() == bitmap.Width() * scale)
    return detail;
  std::unique_ptr<TBitmap> larger = Underneath(bitmap, width, height, scale);
  // Set before Replay, which draws the logged text on this canvas.
  larger->Canvas().Fonts = bitmap.Canvas().Fonts;
  log.Replay(larger->Canvas(), scale);
  return larger;
}
