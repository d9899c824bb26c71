/*
 * Draws an image control's picture and turns Qt input into calls on that control. Changes and
 * resizes only mark the view stale; the next paint or View() call rebuilds it. Pointer positions
 * are converted to picture coordinates before the control gets them, and a drag lasts from a press
 * the control accepts to the left button's release.
 */
#include "platform/qt/ImageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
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

// The flag is cleared first, so a picture that yields no view leaves a null image and is not tried
// again until the next change or resize.
void ImageView::Rebuild() {
  stale_ = false;
  if (!shown_.Make(image_, width(), height()) || shown_.Width() == 0 || shown_.Height() == 0) {
    view_ = QImage();
    return;
  }
  // QImage borrows these pixels without copying, at four bytes each, so view_ is valid only while
  // shown_ keeps its buffer.
  view_ = QImage(reinterpret_cast<const uchar*>(shown_.Pixels().data()), shown_.Width(), shown_.Height(),
                 shown_.Width() * 4, QImage::Format_RGB32);
}

void ImageView::paintEvent(QPaintEvent*) {
  // A picture of one colour (the blank canvas) is one fill, with no copy.
  const TBitmap* bitmap = image_.Picture().Bitmap();
  if (std::optional<TColor> colour = ImageShown::OneColour(image_)) {
    // Unstretched, the fill stops at the bitmap's edge: a 100-wide bitmap in a 300-wide widget
    // fills 100.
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

TPoint ImageView::PicturePoint(QPointF at) const {
  return ImageShown::PicturePoint(image_, static_cast<int>(at.x()), static_cast<int>(at.y()), width(), height());
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = image_.MouseDown(PicturePoint(event->position()));
  if (dragging_) setFocus(Qt::MouseFocusReason);  // the keys move the picture too
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) image_.MouseMove(PicturePoint(event->position()));
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  image_.MouseUp();
}

void ImageView::wheelEvent(QWheelEvent* event) {
  // Fine-grained wheels send parts of a notch: three deltas of 50 make 150, which gives one notch
  // and keeps 30. Division truncates towards zero, so -150 likewise gives -1 and keeps -30.
  wheel_ += event->angleDelta().y();
  const int notches = wheel_ / 120;
  wheel_ -= notches * 120;
  if (notches) image_.MouseWheel(notches, PicturePoint(event->position()));
}

void ImageView::keyPressEvent(QKeyEvent* event) {
  static const std::pair<int, TImage::Key> kKeys[] = {
      {Qt::Key_Left, TImage::Key::kLeft},     {Qt::Key_Right, TImage::Key::kRight},
      {Qt::Key_Up, TImage::Key::kUp},         {Qt::Key_Down, TImage::Key::kDown},
      {Qt::Key_Plus, TImage::Key::kZoomIn},   {Qt::Key_Equal, TImage::Key::kZoomIn},
      {Qt::Key_Minus, TImage::Key::kZoomOut},
  };
  // A key the control declines goes to the base class, which lets it travel on to the parent.
  for (const auto& [qt, key] : kKeys)
    if (event->key() == qt && image_.KeyDown(key)) return event->accept();
  QWidget::keyPressEvent(event);
}
