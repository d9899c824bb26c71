/*
 * Keeps a square within a picture and scales it to the size asked for. Moves and zooms go through
 * Set, which clamps them; SetExactly and Centre write square_ directly. Render reads the picture
 * or its overview, while Preview reads small_, a reduced copy that can be kept because no method
 * replaces picture_.
 */
#include "platform/graphics/PictureFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Resample.h"

PictureFrame::PictureFrame(std::shared_ptr<const TBitmap> picture, int least)
    : picture_(std::move(picture)), least_(least) {
  Centre();
}

bool PictureFrame::Inside(const TBitmap& picture, const SquareFrame& s) {
  // Subtracting the size from the side, rather than adding it to the position, keeps a huge left
  // or top from overflowing.
  return s.size >= 1 && s.left >= 0 && s.top >= 0 && s.left <= picture.Width() - s.size &&
         s.top <= picture.Height() - s.size;
}

int PictureFrame::Largest() const { return std::min(picture_->Width(), picture_->Height()); }

// Never above Largest, so the bounds given to clamp stay in order.
int PictureFrame::Smallest() const { return std::min(least_, Largest()); }

void PictureFrame::Set(SquareFrame s) {
  // The size goes first because the position's range depends on it. In a 400 x 300 picture, size
  // 500 at (350, 10) becomes size 300 at (100, 0).
  s.size = std::clamp(s.size, Smallest(), Largest());
  s.left = std::clamp(s.left, 0, picture_->Width() - s.size);
  s.top = std::clamp(s.top, 0, picture_->Height() - s.size);
  square_ = s;
}

bool PictureFrame::SetExactly(const SquareFrame& square) {
  if (!Inside(*picture_, square)) return false;
  square_ = square;
  return true;
}

void PictureFrame::MoveBy(int dx, int dy) { Set({square_.left + dx, square_.top + dy, square_.size}); }

void PictureFrame::ZoomBy(double factor, double x, double y) {
  // Clamped before the ratio is taken, so that the point (x, y) holds still even when a size limit
  // cuts the zoom short.
  const int size = std::clamp(static_cast<int>(std::lround(square_.size * factor)), Smallest(), Largest());
  const double kept = static_cast<double>(size) / square_.size;
  // With left 100, size 200, x 150 and factor 0.5, left becomes 150 - 50 * 0.5 = 125: x is still a
  // quarter of the way across.
  Set({static_cast<int>(std::lround(x - (x - square_.left) * kept)),
       static_cast<int>(std::lround(y - (y - square_.top) * kept)), size});
}

void PictureFrame::Centre() {
  const int size = Largest();
  square_ = {(picture_->Width() - size) / 2, (picture_->Height() - size) / 2, size};
}

std::unique_ptr<TBitmap> PictureFrame::Render(int target) const {
  if (const TBitmap* overview = picture_->Overview(); overview && square_.size / picture_->OverviewFactor() >= 2 * target) {
    // A double, so the square keeps its fractions of an overview pixel: left 101 at factor 4
    // becomes 25.25.
    const double factor = picture_->OverviewFactor();
    return ScaleSquare(*overview, square_.left / factor, square_.top / factor, square_.size / factor, target);
  }
  return ScaleSquare(*picture_, square_.left, square_.top, square_.size, target);
}

std::unique_ptr<TBitmap> PictureFrame::Preview(int target) {
  if (Largest() <= 4 * target) return Render(target);  // small enough as it is
  if (!small_) {  // from the overview where there is one: it costs less
    // Maps picture pixels to the copy's, whichever raster the copy is made from. A shorter side of
    // 4000 and a target of 500 give 0.25, a copy 1000 across.
    small_scale_ = 2.0 * target / Largest();
    const TBitmap& from = picture_->Overview() ? *picture_->Overview() : *picture_;
    small_ = ScaleToCover(from, static_cast<int>(std::lround(picture_->Width() * small_scale_)),
                          static_cast<int>(std::lround(picture_->Height() * small_scale_)));
  }
  const int size = std::max(1, static_cast<int>(std::lround(square_.size * small_scale_)));
  // Position and size are rounded apart and may together pass the edge: at scale 0.5 in a width of
  // 1006, left 503 and size 503 both become 252 in a copy 503 wide, so left is pulled back to 251.
  const int left = std::clamp(static_cast<int>(std::lround(square_.left * small_scale_)), 0, std::max(0, small_->Width() - size));
  const int top = std::clamp(static_cast<int>(std::lround(square_.top * small_scale_)), 0, std::max(0, small_->Height() - size));
  return ScaleSquare(*small_, left, top, size, target);
}
