#pragma once
// The square of a picture that becomes the canvas: where it lies and how
// large it is, in the picture's own pixels, kept inside the picture, at most
// the picture's shorter side and at least `least` pixels (the size the
// sharpest board is drawn at) or the shorter side where that is smaller, so
// that a frame never asks for more detail than the picture holds. It starts
// centred and as large as it may be (the picture scaled to cover the square,
// centred); dragging moves the picture under it, zooming makes it smaller or
// larger around a point. The window, the exporter and the maker frame
// pictures through this one class.
#include <memory>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/Types.h"

struct SquareFrame {
  int left = 0;
  int top = 0;
  int size = 0;
  friend bool operator==(const SquareFrame&, const SquareFrame&) = default;
};

class PictureFrame {
 public:
  PictureFrame(std::shared_ptr<const TBitmap> picture, int least);

  const TBitmap& Picture() const { return *picture_; }
  const SquareFrame& Square() const { return square_; }
  // Whether `square` lies inside `picture` and holds a pixel.
  static bool Inside(const TBitmap& picture, const SquareFrame& square);

  // Sets the square as asked, then keeps it inside and within its sizes.
  void Set(SquareFrame square);
  // Sets the square exactly as asked, of any size, when it lies inside
  // (Inside); the sizes hold again for the moves after it.
  bool SetExactly(const SquareFrame& square);
  // Moves the square by (dx, dy) picture pixels, as far as the picture goes.
  void MoveBy(int dx, int dy);
  // Scales the square by `factor` (below 1: closer), the picture point
  // (x, y) staying where it is in the square, as far as the sizes allow.
  void ZoomBy(double factor, double x, double y);
  // Centred and as large as it may be.
  void Centre();

  // The square scaled smoothly to `target` x `target`: from the picture's
  // overview where that holds at least twice `target` across the square,
  // else from the picture's own pixels.
  std::unique_ptr<TBitmap> Render(int target) const;
  // A quick look at it, for while a gesture goes on: from a copy of the
  // picture made smaller once (about twice `target` across its shorter
  // side), so it costs as little whatever the picture.
  std::unique_ptr<TBitmap> Preview(int target);

 private:
  int Smallest() const;
  int Largest() const;

  std::shared_ptr<const TBitmap> picture_;
  int least_;
  SquareFrame square_;
  std::unique_ptr<TBitmap> small_;  // for Preview, made at its first call
  double small_scale_ = 1;
};
