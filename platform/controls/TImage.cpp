/*
 * Ties an image control to the picture it shows and passes pointer and key events to its handlers.
 * Watch takes over the picture's OnChange, so that a change drops the lines and asks for a
 * repaint. Handlers run through Dispatch, so their exceptions stop there.
 */
#include "platform/controls/TImage.h"

#include "platform/controls/TApplication.h"
#include "platform/sysutils/Exceptions.h"

TImage::TImage(std::string name, TControl* parent) : TControl(std::move(name), parent) { Watch(own_); }

void TImage::Show(TPicture& picture) {
  // Detached first, so that changes to the image's own picture no longer clear the lines; if
  // `picture` is that one, Watch attaches it again.
  own_.OnChange = nullptr;
  picture_ = &picture;
  Watch(picture);
  Lines.clear();
  Invalidate();
}

void TImage::Watch(TPicture& picture) {
  picture.OnChange = [this] {
    Lines.clear();
    Invalidate();
  };
}

void TImage::MarkGrid(int grid, int side, int width, int height) {
  Lines.clear();
  // Multiplying before dividing spreads the remainder: side 100 and grid 3 give lines at 33 and
  // 66. A grid of 1 gives none.
  for (int k = 1; k < grid; ++k) Lines.push_back({{0, k * side / grid}, {width, k * side / grid}});
  for (int k = 1; k < grid; ++k) Lines.push_back({{k * side / grid, 0}, {k * side / grid, height}});
  Invalidate();
}

TCanvas& TImage::Canvas() {
  if (Picture().Empty())
    Picture().SetBitmap(std::make_unique<TBitmap>(RasterWidth ? RasterWidth : Width,
                                                  RasterHeight ? RasterHeight : Height, clWhite));
  return Picture().Bitmap()->Canvas();
}

bool TImage::MouseDown(TPoint at) {
  // Stays false when there is no handler or the handler throws.
  bool dragging = false;
  if (OnMouseDown) Application().Dispatch([&] { dragging = OnMouseDown(at); });
  return dragging;
}

void TImage::MouseMove(TPoint at) {
  if (OnMouseMove) Application().Dispatch([&] { OnMouseMove(at); });
}

void TImage::MouseUp() {
  if (OnMouseUp) Application().Dispatch([&] { OnMouseUp(); });
}

void TImage::MouseWheel(int notches, TPoint at) {
  if (OnMouseWheel) Application().Dispatch([&] { OnMouseWheel(notches, at); });
}

bool TImage::KeyDown(Key key) {
  bool used = false;
  if (OnKeyDown) Application().Dispatch([&] { used = OnKeyDown(key); });
  return used;
}
