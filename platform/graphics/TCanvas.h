#pragma once
// The drawing surface of a bitmap, with its drawing state: font, brush, pen
// and current position. A new surface starts with "ＭＳ Ｐゴシック" at 9 points,
// a white solid brush and a black pen of width 1.
#include <functional>
#include <optional>

#include "platform/graphics/DrawingLog.h"
#include "platform/graphics/Types.h"
#include "platform/sysutils/Cp932.h"

class FontEngine;
class TBitmap;

inline constexpr int SHIFTJIS_CHARSET = 128;

struct TFont {
  AnsiString Name = Ansi("ＭＳ Ｐゴシック");
  int Size = 9;  // points
  // As Windows has it: negative, the character height in pixels, which
  // then rules over Size; 0 (the default) lets Size rule.
  int Height = 0;
  TColor Color = clWindowText;
  int Charset = SHIFTJIS_CHARSET;

  // Character height in pixels: -Height, or Size at 96 dots per inch. A
  // raster's text does not depend on the screen it is shown on, so a puzzle
  // is the same whatever the monitor.
  int PixelHeight() const;
};

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TSize {
  int cx = 0;
  int cy = 0;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont Font;
  TBrush Brush;
  TPen Pen;
  // What text is laid out and drawn with: the platform's fonts (Env.h),
  // given by the picture that holds the bitmap. Text without them throws.
  FontEngine* Fonts = nullptr;
  // The current position.
  TPoint PenPos() const;
  void SetPenPos(TPoint at);
  // Called after every operation that changes pixels.
  std::function<void()> OnChange;
  // What was drawn on this surface since its raster was last given new
  // pixels (DrawingLog.h): text, fills and lines; a copy spoils it.
  DrawingLog Log;

  // Draws `text` with the top-left of its character cell at (x, y); a solid
  // brush fills the cell (advance width by cell height) first. The current
  // position moves to the right end of the text. Blank text (spaces) on a
  // raster all of the brush's colour changes no pixel: it is not laid out,
  // and no font is looked for, until the current position is asked for.
  void TextOut(int x, int y, const AnsiString& text);
  TSize TextExtent(const AnsiString& text);

  // Copies `source_rect` of `source` onto `dest` of this surface, scaled if
  // the sizes differ. Pixels outside the source raster read as white.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);

  void FillRect(const TRect& rect);
  void MoveTo(int x, int y);
  // Draws from the current position to (x, y), the end point not drawn.
  void LineTo(int x, int y);

 private:
  FontEngine& Engine() const;
  void Changed();
  void FillRectNoNotify(const TRect& rect);
  // Blank text whose width the current position still waits for.
  struct PendingText {
    TFont font;
    AnsiString text;
  };
  TRect Clip(const TRect& rect) const;

  TBitmap& bitmap_;
  mutable TPoint pen_pos_;
  mutable std::optional<PendingText> pending_;
};
