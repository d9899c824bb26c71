#pragma once
// Shows an image control's picture as ImageShown makes it, and hands the
// pointer, the wheel and the keys over it to the control. The view is kept
// and remade only when the picture changes, so a repaint costs the same for
// any picture size.
#include <QImage>
#include <QWidget>

#include "platform/controls/ImageShown.h"

class TImage;

class ImageView final : public QWidget {
 public:
  ImageView(TImage& image, QWidget* parent);
  void PictureChanged();
  const QImage& View();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The pointer, the wheel and the keys, as the image control's events.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Rebuild();
  TPoint PicturePoint(QPointF at) const;

  TImage& image_;
  ImageShown shown_;
  QImage view_;
  bool stale_ = true;
  bool dragging_ = false;
  int wheel_ = 0;  // eighths of a degree not yet a whole notch
};
