#pragma once
// An image control showing a picture: its own, or one it is given to show
// (a document's), which outlives it. Its drawing surface is the picture's
// bitmap; with an empty picture a white bitmap of the control's size is
// created first. What it marks over the picture is shown with it but never
// drawn into it.
#include <functional>
#include <vector>

#include "platform/controls/TControl.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"

class TImage : public TControl {
 public:
  TImage(std::string name, TControl* parent);

  TPicture& Picture() { return *picture_; }
  const TPicture& Picture() const { return *picture_; }
  // Shows `picture` from now on, in place of the image's own.
  void Show(TPicture& picture);
  bool Stretch = false;
  // The size a new raster is made at when the picture is empty; 0: the
  // control's. A window scaled for the screen's resolution keeps its
  // canvas's raster as designed and only shows it larger.
  int RasterWidth = 0;
  int RasterHeight = 0;

  // Marks over the picture where it is shown, in the picture's pixels. A
  // picture larger than `Cut` shows that part lit and the rest dimmed.
  TRect Cut{};
  // Black lines of one pixel on the screen; gone when the picture changes.
  struct Line {
    TPoint from, to;
  };
  std::vector<Line> Lines;
  // The grid an export cut the picture's square of `side` pixels along:
  // `grid` - 1 lines each way, the rows' first, `width` and `height` long.
  void MarkGrid(int grid, int side, int width, int height);

  // The drawing surface: the picture's, made white at the control's raster
  // size when there is none.
  TCanvas& Canvas();

  // The pointer and the keys over the picture, at the picture's pixels
  // (ImageShown::PicturePoint): the main button pressed, which returns
  // whether a drag began (the toolkit then gives the control the focus), the
  // pointer moved while it is held, let go; the wheel turned by `notches`
  // (away from the user positive); a key pressed while the control has the
  // focus, which returns whether it used the key. Each toolkit turns its
  // events into these.
  enum class Key { kLeft, kRight, kUp, kDown, kZoomIn, kZoomOut };
  std::function<bool(TPoint)> OnMouseDown;
  std::function<void(TPoint)> OnMouseMove;
  std::function<void()> OnMouseUp;
  std::function<void(int notches, TPoint)> OnMouseWheel;
  std::function<bool(Key)> OnKeyDown;
  // Runs `event` through the application's dispatcher, as a user's event.
  bool MouseDown(TPoint at);
  void MouseMove(TPoint at);
  void MouseUp();
  void MouseWheel(int notches, TPoint at);
  bool KeyDown(Key key);

 private:
  void Watch(TPicture& picture);

  TPicture own_;
  TPicture* picture_ = &own_;
};
