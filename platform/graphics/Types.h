/*
 * Packs colour channels into one integer and unpacks them, and measures rectangles, as plain
 * values without range checks.
 */
#pragma once
// Colours and pixel geometry. A colour is 0x00BBGGRR; a rectangle's right and
// bottom are exclusive.
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWindowText = clBlack;

// Each channel must lie in 0..255, as a larger one spills into its neighbour: red 256 reads back
// as red 0, green 1. RGBColor(255, 128, 0) is 0x0080FF.
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // Columns 2 to 4 are Left 2 and Right 5, width 3; a reversed rectangle gives a negative width.
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
