#include "platform/controls/TImage.h"

#include "platform/sysutils/Exceptions.h"

TImage::TImage(std::string name, TControl* parent) : TControl(std::move(name), parent) {
  Picture.OnChange = [this] {
    Lines.clear();
    Invalidate();
  };
}

TCanvas& TImage::Canvas() {
  if (Picture.Jpeg()) throw EInvalidOperation::NoBitmapToChange();
  if (Picture.Empty())
    Picture.SetBitmap(std::make_unique<TBitmap>(RasterWidth ? RasterWidth : Width, RasterHeight ? RasterHeight : Height,
                                                clWhite));
  return Picture.Bitmap()->Canvas();
}
