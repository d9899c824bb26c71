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
//
// What it draws may have been made beforehand, as the picture was read
// (PictureWanted.h): the square's renders and the small copy previews come
// from. A frame of a picture not kept (the exporter's) has only those.
#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/Types.h"

struct SquareFrame {
  int left = 0;
  int top = 0;
  int size = 0;
  friend bool operator==(const SquareFrame&, const SquareFrame&) = default;
};

// Renders of one square made beforehand: by side, and the small copy its
// previews are drawn from.
struct MadeRenders {
  SquareFrame square;
  std::vector<std::pair<int, std::shared_ptr<const TBitmap>>> sides;
  std::unique_ptr<TBitmap> preview;
};

// Where a square is drawn at `target` from: the picture's overview, where it
// has one (`overview_factor` above 1) holding at least twice `target` across
// the square, else the picture itself; and the square in that raster's
// pixels.
struct RenderSource {
  bool overview = false;
  double left = 0, top = 0, size = 0;
};
RenderSource SourceOfRender(int overview_factor, const SquareFrame& square, int target);

// The small copy previews at `target` are drawn from, for a picture of
// `width` x `height`: the picture (its overview where it has one) scaled
// `scale` times to cover `width` x `height` of it; none where the picture's
// shorter side is no more than four times `target` (previews are then
// drawn as exactly).
struct PreviewCopy {
  bool needed = false;
  double scale = 1;
  int width = 0, height = 0;
};
PreviewCopy PreviewCopyOf(int width, int height, int target);

class PictureFrame {
 public:
  PictureFrame(std::shared_ptr<const TBitmap> picture, int least, MadeRenders made = {});
  // A frame of a picture of `width` x `height` that is not kept: it draws
  // only what was made, of the square it starts with.
  PictureFrame(int width, int height, int least, MadeRenders made);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const SquareFrame& Square() const { return square_; }
  // Whether `square` lies inside a picture of `width` x `height` (or
  // `picture`) and holds a pixel.
  static bool Inside(int width, int height, const SquareFrame& square);
  static bool Inside(const TBitmap& picture, const SquareFrame& square);
  // The square a frame starts with: centred, as large as it may be.
  static SquareFrame Centred(int width, int height);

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
  // else from the picture's own pixels (SourceOfRender); what was made of
  // this square at this side, as it is.
  std::unique_ptr<TBitmap> Render(int target) const;
  // The same, not to be drawn on: what was made shared, not copied.
  std::shared_ptr<const TBitmap> Drawn(int target) const;
  // A quick look at it, for while a gesture goes on: from a copy of the
  // picture made smaller once (about twice `target` across its shorter
  // side, PreviewCopyOf), so it costs as little whatever the picture.
  std::unique_ptr<TBitmap> Preview(int target);

 private:
  int Smallest() const;
  int Largest() const;

  std::shared_ptr<const TBitmap> picture_;  // none for a picture not kept
  int width_, height_;
  int least_;
  SquareFrame square_;
  MadeRenders made_;
  std::unique_ptr<TBitmap> small_;  // for Preview, made at its first call
  double small_scale_ = 1;
};
