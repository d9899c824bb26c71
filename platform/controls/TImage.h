#pragma once
// An image control holding a picture. Its drawing surface is the picture's
// bitmap; with an empty picture a white bitmap of the control's size is
// created first, and a JPEG picture has none.
#include "platform/controls/TControl.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"

class TImage : public TControl {
 public:
  TImage(std::string name, TControl* parent);

  TPicture Picture;
  bool Stretch = false;

  // The drawing surface; EInvalidOperation while the picture is a JPEG one.
  TCanvas& Canvas();
};
