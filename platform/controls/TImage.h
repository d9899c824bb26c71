#pragma once
// An image control holding a picture. Its drawing surface is the picture's
// bitmap; with an empty picture a white bitmap of the control's size is
// created first, and a JPEG picture has none. What it marks over the
// picture is shown with it but never drawn into it.
#include <vector>

#include "platform/controls/TControl.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"

class TImage : public TControl {
 public:
  TImage(std::string name, TControl* parent);

  TPicture Picture;
  bool Stretch = false;

  // Marks over the picture where it is shown, in the picture's pixels. A
  // picture larger than `Cut` shows that part lit and the rest dimmed.
  TRect Cut{};
  // Black lines of one pixel on the screen; gone when the picture changes.
  struct Line {
    TPoint from, to;
  };
  std::vector<Line> Lines;

  // The drawing surface; EInvalidOperation while the picture is a JPEG one.
  TCanvas& Canvas();
};
