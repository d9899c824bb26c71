#pragma once
// The puzzle's sizes, for every program that makes one: the canvas's
// top-left square of kCanvasSide pixels is what every export cuts, and the
// modern board is drawn kModernBoardScale times larger: 1440 pixels, as
// wide as a phone 390 pixels wide at 3x (about 1120) or a laptop at 2x (up
// to 1300) shows it.
inline constexpr int kCanvasSide = 360;
inline constexpr int kModernBoardScale = 4;
inline constexpr int kModernBoardSide = kCanvasSide * kModernBoardScale;
