#include "platform/qt/ImageView.h"

#include <QPainter>
#include <optional>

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

void ImageView::Rebuild() {
  stale_ = false;
  if (!shown_.Make(image_, width(), height()) || shown_.Width() == 0 || shown_.Height() == 0) {
    view_ = QImage();
    return;
  }
  view_ = QImage(reinterpret_cast<const uchar*>(shown_.Pixels().data()), shown_.Width(), shown_.Height(),
                 shown_.Width() * 4, QImage::Format_RGB32);
}

void ImageView::paintEvent(QPaintEvent*) {
  // A picture of one colour (the blank canvas) is one fill, with no copy.
  const TBitmap* bitmap = image_.Picture.Bitmap();
  if (std::optional<TColor> colour = ImageShown::OneColour(image_)) {
    const QSize shown = image_.Stretch ? size() : QSize(std::min(width(), bitmap->Width()), std::min(height(), bitmap->Height()));
    QPainter(this).fillRect(QRect(QPoint(0, 0), shown), QColor(GetRValue(*colour), GetGValue(*colour), GetBValue(*colour)));
    return;
  }
  const QImage& view = View();
  if (view.isNull()) return;  // an empty picture lets the panel show through
  QPainter painter(this);
  painter.drawImage(0, 0, view);
}

void ImageView::resizeEvent(QResizeEvent*) { stale_ = true; }
