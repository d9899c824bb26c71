#pragma once
// The pixels of a line as the pen draws them, for every surface that draws
// or shows one: the canvas, its log drawn again larger, an image control's
// lines.
#include "platform/graphics/Types.h"

// Calls `plot` for every pixel of the line from `from` to `to`, the end
// point left out, as the pen draws it.
template <typename Plot>
void WalkLine(TPoint from, TPoint to, Plot plot) {
  int x0 = from.x, y0 = from.y;
  const int dx = to.x > x0 ? to.x - x0 : x0 - to.x, dy = -(to.y > y0 ? to.y - y0 : y0 - to.y);
  const int sx = x0 < to.x ? 1 : -1, sy = y0 < to.y ? 1 : -1;
  int err = dx + dy;
  while (x0 != to.x || y0 != to.y) {
    plot(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}
