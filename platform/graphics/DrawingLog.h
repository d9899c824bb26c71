#pragma once
// What was drawn on a drawing surface, in its raster's pixels, so that the
// same drawing can be made again on a raster some whole number of times
// larger: text (font, size, colours, position), filled rectangles and lines.
// A step that an opaque step after it covers whole is forgotten, so the log
// of a canvas typed on for hours stays as short as what shows. Pixels copied
// from elsewhere cannot be drawn again: they spoil the log. Pixels written
// straight into the raster, not through its surface, are not in the log:
// the raster's owner gives it new pixels before its surface draws.
#include <optional>
#include <variant>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/sysutils/Cp932.h"

class TCanvas;

class DrawingLog {
 public:
  struct Text {
    int x = 0, y = 0;
    AnsiString font_name;
    int pixel_height = 0;  // the character height the text was drawn at
    TColor color = clBlack;
    bool boxed = true;  // the cell filled with `box` first
    TColor box = clWhite;
    AnsiString text;
  };
  struct Fill {
    TRect rect;
    TColor color = clWhite;
  };
  // A line with a pen of width 1, its end point not drawn.
  struct Line {
    TPoint from, to;
    TColor color = clBlack;
  };

  // `covers` is the part of the raster the step changed; an opaque step
  // replaces every pixel there.
  void Add(std::variant<Text, Fill, Line> step, const TRect& covers, bool opaque);
  void Spoil() { spoiled_ = true; }
  // Starts again, on a raster all of `ground` when it has one colour.
  void Clear(std::optional<TColor> ground);
  bool Spoiled() const { return spoiled_; }
  // The one colour of the raster when the log began, if it had one: then
  // the log alone makes what the raster shows.
  std::optional<TColor> Ground() const { return ground_; }
  size_t Size() const { return steps_.size(); }

  // Draws every step again on `target` at `scale` times its coordinates and
  // sizes: text in the same font at `scale` times the character height, a
  // line's every pixel as a `scale` x `scale` block.
  void Replay(TCanvas& target, int scale) const;

 private:
  struct Step {
    std::variant<Text, Fill, Line> what;
    TRect covers;
  };
  std::vector<Step> steps_;
  bool spoiled_ = false;
  std::optional<TColor> ground_;
};
