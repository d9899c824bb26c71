#pragma once
// Shows an image control's picture as ImageShown makes it. The view is kept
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

 private:
  void Rebuild();

  TImage& image_;
  ImageShown shown_;
  QImage view_;
  bool stale_ = true;
};
