/*
 * Draws text, fills, copies and lines straight into the bitmap's bytes while keeping a log of
 * them. An operation clips to the raster, writes its pixels, tells the log and then calls
 * OnChange. Blank text that would change nothing skips layout and log, and leaves its width to be
 * added when the position is next read.
 */
#include "platform/graphics/TCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/WalkLine.h"

int TFont::PixelHeight() const {
  if (Height < 0) return -Height;
  // Rounded as MulDiv rounds: half away from zero.
  constexpr long long kRasterPixelsPerInch = 96;
  long long scaled = static_cast<long long>(Size) * kRasterPixelsPerInch;
  // Adding half the divisor, with the sign of the value, rounds because division truncates towards
  // zero: 9 points give (864 + 36) / 72 = 12 pixels, 10 points give 996 / 72 = 13.
  return static_cast<int>((scaled + (scaled >= 0 ? 36 : -36)) / 72);
}

FontEngine& TCanvas::Engine() const {
  if (!Fonts) throw std::logic_error("text on a surface without fonts");
  return *Fonts;
}

void TCanvas::Changed() {
  if (OnChange) OnChange();
}

TRect TCanvas::Clip(const TRect& r) const {
  return Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, bitmap_.Width()),
              std::min(r.Bottom, bitmap_.Height()));
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  TextLayout layout = Engine().Layout(Font.Name, Font.PixelHeight(), text);
  return {layout.width, layout.height};
}

namespace {

// Text of spaces only, half-width and full-width: no ink.
bool IsBlank(const AnsiString& text) {
  // Steps by whole characters, so the second byte of a double-byte character is never tested as a
  // character of its own.
  for (size_t pos = 0; pos < text.size(); pos += Cp932CharLength(text, pos))
    if (text[pos] != ' ' && text.compare(pos, 2, "\x81\x40") != 0) return false;
  return true;
}

}  // namespace

TPoint TCanvas::PenPos() const {
  if (pending_) {
    // Uses the font saved with the text, not the present one. Blank text put at x = 10 and 12 wide
    // gives 22. The text stays pending if the layout throws.
    pen_pos_.x += Engine().Layout(pending_->font.Name, pending_->font.PixelHeight(), pending_->text).width;
    pending_.reset();
  }
  return pen_pos_;
}

void TCanvas::SetPenPos(TPoint at) {
  // A position set outright replaces the pending one; otherwise the old text's width would later
  // be added to it.
  pending_.reset();
  pen_pos_ = at;
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  // The box would be painted in the colour the whole raster already has, so skipping it changes no
  // pixel. Once a writable row has been taken the colour is unknown and blank text goes the full
  // way below.
  if (!text.empty() && Brush.Style == TBrushStyle::bsSolid && bitmap_.UniformColor() == Brush.Color && IsBlank(text)) {
    pending_ = PendingText{Font, text};
    pen_pos_ = {x, y};
  } else if (!text.empty()) {
    const int pixel_height = Font.PixelHeight();
    // Layout comes before the fill, so a surface without fonts throws with its pixels untouched.
    TextLayout layout = Engine().Layout(Font.Name, pixel_height, text);
    TRect cell = Rect(x, y, x + layout.width, y + layout.height);
    const bool boxed = Brush.Style == TBrushStyle::bsSolid;
    // The box goes under the glyphs. It is neither logged nor announced by itself, as the text's
    // log entry carries it in `boxed`.
    if (boxed) FillRectNoNotify(cell);
    Engine().Render(bitmap_, x, y, layout, Font.Color, Clip(cell));
    Log.Add(DrawingLog::Text{x, y, Font.Name, pixel_height, Font.Color, boxed, Brush.Color, text}, Clip(cell), boxed);
    SetPenPos({x + layout.width, y});
  } else {
    SetPenPos({x, y});
  }
  Changed();
}

void TCanvas::FillRectNoNotify(const TRect& rect) {
  TRect r = Clip(rect);
  const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(GetRValue(Brush.Color)),
                               static_cast<std::uint8_t>(GetGValue(Brush.Color)),
                               static_cast<std::uint8_t>(GetBValue(Brush.Color))};
  // A rectangle wholly outside the raster leaves one of these ranges empty, and nothing is
  // written.
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint8_t* p = bitmap_.ScanLine(y) + r.Left * 3;
    for (int x = r.Left; x < r.Right; ++x, p += 3) std::memcpy(p, rgb, 3);
  }
}

void TCanvas::FillRect(const TRect& rect) {
  FillRectNoNotify(rect);
  Log.Add(DrawingLog::Fill{rect, Brush.Color}, Clip(rect), true);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect) {
  const TBitmap& src = source.bitmap_;
  TRect d = Clip(dest);
  int dw = dest.Width(), dh = dest.Height();
  int sw = source_rect.Width(), sh = source_rect.Height();
  if (dw > 0 && dh > 0 && sw > 0 && sh > 0) {
    // The log has no entry for copied pixels. A copy with an empty or inverted rectangle does not
    // get here and leaves the log usable.
    Log.Spoil();
    // Go through a copy when both sides are one raster, so overlaps stay right.
    TBitmap copy;
    const TBitmap* from = &src;
    if (&src == &bitmap_) {
      copy.Assign(src);
      from = &copy;
    }
    const bool same_size = sw == dw && sh == dh;
    for (int y = d.Top; y < d.Bottom; ++y) {
      // Takes the nearest source row at or before the exact place: 2 rows onto 4 read 0, 0, 1, 1.
      // Counting from dest.Top, not the clipped top, keeps the picture in place when its upper
      // part is cut off. The product is 64-bit because two ints can overflow one.
      int sy = source_rect.Top + static_cast<int>(static_cast<long long>(y - dest.Top) * sh / dh);
      std::uint8_t* out = bitmap_.ScanLine(y) + d.Left * 3;
      bool row_inside = sy >= 0 && sy < from->Height();
      if (same_size) {  // a plain copy: the part of the row inside the source, white around it
        const int offset = source_rect.Left - dest.Left;
        // With dest.Left 0, source_rect.Left -2, a source 5 wide and 10 columns to fill, offset is
        // -2, from_x 2 and to_x 7: columns 0 and 1 are white, 2 to 6 copied, 7 to 9 white. A row
        // outside the source puts both at d.Right, so all of it is white.
        const int from_x = row_inside ? std::clamp(-offset, d.Left, d.Right) : d.Right;
        const int to_x = row_inside ? std::clamp(from->Width() - offset, from_x, d.Right) : d.Right;
        std::memset(out, 0xFF, static_cast<size_t>(from_x - d.Left) * 3);
        if (to_x > from_x)
          std::memcpy(bitmap_.ScanLine(y) + from_x * 3, from->ScanLine(sy) + (from_x + offset) * 3,
                      static_cast<size_t>(to_x - from_x) * 3);
        std::memset(bitmap_.ScanLine(y) + to_x * 3, 0xFF, static_cast<size_t>(d.Right - to_x) * 3);
        continue;
      }
      for (int x = d.Left; x < d.Right; ++x, out += 3) {
        int sx = source_rect.Left + static_cast<int>(static_cast<long long>(x - dest.Left) * sw / dw);
        if (row_inside && sx >= 0 && sx < from->Width())
          std::memcpy(out, from->ScanLine(sy) + sx * 3, 3);
        else
          std::memset(out, 0xFF, 3);
      }
    }
  }
  Changed();
}

void TCanvas::MoveTo(int x, int y) { SetPenPos({x, y}); }

void TCanvas::LineTo(int x, int y) {
  // Reading the position settles pending blank text, so even a line can need the fonts.
  const TPoint from = PenPos(), to = {x, y};
  WalkLine(from, to, [&](int px, int py) {
    if (px >= 0 && py >= 0 && px < bitmap_.Width() && py < bitmap_.Height()) bitmap_.SetPixel(px, py, Pen.Color);
  });
  // Right and Bottom are exclusive, hence the + 1: a line from (2, 3) to (6, 3) covers 2 to 7 by 3
  // to 4.
  const TRect covers = Clip(Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                                 std::max(from.y, to.y) + 1));
  Log.Add(DrawingLog::Line{from, to, Pen.Color}, covers, false);
  SetPenPos(to);
  Changed();
}
