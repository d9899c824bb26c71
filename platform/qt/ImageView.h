#pragma once
// Shows an image control's picture: stretched to the control's size with
// whole pixels (nearest neighbour) when Stretch is on, otherwise from its top
// left. The scaled view is kept and redone only when the picture changes, so
// a repaint costs the same for any picture size.
#include <QImage>
#include <QWidget>

class TBitmap;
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
  // The part of the widget the picture covers.
  QSize ShownSize(const TBitmap& bitmap) const;
  void Rebuild();

  TImage& image_;
  QImage view_;
  bool stale_ = true;
};
