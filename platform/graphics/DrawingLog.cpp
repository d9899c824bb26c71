/*
 * Keeps drawing steps in the order they were made and plays them back on a larger canvas, scaling
 * coordinates as it goes. The order matters, since later steps paint over earlier ones. Replaying
 * leaves the target's font and brush changed.
 */
#include "platform/graphics/DrawingLog.h"

#include <algorithm>

#include "platform/graphics/TCanvas.h"
#include "platform/graphics/WalkLine.h"

namespace {

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

}  // namespace

void DrawingLog::Add(std::variant<Text, Fill, Line> step, const TRect& covers, bool opaque) {
  // Erases before the new step goes in, which would otherwise cover and remove itself. A fill over
  // 0,0 to 10,10 drops a step covering 2,2 to 8,8 but keeps one reaching x 12, which may still
  // show.
  if (opaque) std::erase_if(steps_, [&](const Step& s) { return Inside(s.covers, covers); });
  steps_.push_back({std::move(step), covers});
}

void DrawingLog::Clear(std::optional<TColor> ground) {
  steps_.clear();
  spoiled_ = false;
  ground_ = ground;
}

void DrawingLog::Replay(TCanvas& target, int scale) const {
  for (const Step& step : steps_) {
    if (const Text* text = std::get_if<Text>(&step.what)) {
      target.Font.Name = text->font_name;
      // Negative means character height; a positive font height would be taken as the cell height.
      target.Font.Height = -text->pixel_height * scale;
      target.Font.Color = text->color;
      target.Brush.Style = text->boxed ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
      target.Brush.Color = text->box;
      target.TextOut(text->x * scale, text->y * scale, text->text);
    } else if (const Fill* fill = std::get_if<Fill>(&step.what)) {
      target.Brush.Style = TBrushStyle::bsSolid;
      target.Brush.Color = fill->color;
      target.FillRect(Rect(fill->rect.Left * scale, fill->rect.Top * scale, fill->rect.Right * scale,
                           fill->rect.Bottom * scale));
    } else if (const Line* line = std::get_if<Line>(&step.what)) {
      target.Brush.Style = TBrushStyle::bsSolid;
      target.Brush.Color = line->color;
      // At scale 4 the pixel 3,2 becomes the block from 12,8 up to, not including, 16,12.
      WalkLine(line->from, line->to, [&](int x, int y) {
        target.FillRect(Rect(x * scale, y * scale, x * scale + scale, y * scale + scale));
      });
    }
  }
}
