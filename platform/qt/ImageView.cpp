#include "platform/qt/ImageView.h"

#include <QPainter>
#include <optional>
#include <vector>

#include "platform/controls/TImage.h"

ImageView::ImageView(TImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

void ImageView::PictureChanged() {
  stale_ = true;
  update();
}

const QImage& ImageView::View() {
  if (stale_) Rebuild();
  return view_;
}

QSize ImageView::ShownSize(const TBitmap& bitmap) const {
  if (image_.Stretch) return size();
  return {std::min(width(), bitmap.Width()), std::min(height(), bitmap.Height())};
}

void ImageView::Rebuild() {
  stale_ = false;
  const TBitmap* bitmap = image_.Picture.Bitmap();
  if (!bitmap || width() <= 0 || height() <= 0) {
    view_ = QImage();
    return;
  }
  const QSize shown = ShownSize(*bitmap);
  const int w = shown.width(), h = shown.height();
  view_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  if (bitmap->Empty()) {
    view_.fill(Qt::white);
    return;
  }
  std::vector<int> source_x(w);
  for (int x = 0; x < w; ++x)
    source_x[x] = image_.Stretch ? static_cast<int>(static_cast<long long>(x) * bitmap->Width() / w) : x;
  for (int y = 0; y < h; ++y) {
    int sy = image_.Stretch ? static_cast<int>(static_cast<long long>(y) * bitmap->Height() / h) : y;
    const std::uint8_t* in = bitmap->ScanLine(sy);
    uchar* out = view_.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = in + source_x[x] * 3;
      out[x * 3] = p[0];
      out[x * 3 + 1] = p[1];
      out[x * 3 + 2] = p[2];
    }
  }
}

void ImageView::paintEvent(QPaintEvent*) {
  // A picture of one colour (the blank canvas) is one fill, with no copy.
  const TBitmap* bitmap = image_.Picture.Bitmap();
  if (bitmap && !bitmap->Empty())
    if (std::optional<TColor> colour = bitmap->UniformColor()) {
      QPainter(this).fillRect(QRect(QPoint(0, 0), ShownSize(*bitmap)), QColor(GetRValue(*colour), GetGValue(*colour), GetBValue(*colour)));
      return;
    }
  const QImage& view = View();
  if (view.isNull()) return;  // an empty picture lets the panel show through
  QPainter painter(this);
  painter.drawImage(0, 0, view);
}

void ImageView::resizeEvent(QResizeEvent*) { stale_ = true; }
