#include "platform/qt/MainIcon.h"

#include <QPainter>
#include <QPixmap>

QImage MainIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter p(&image);
  const double cell = size / 4.0;
  for (int n = 0; n < 16; ++n) {
    int row = n / 4, col = n % 4;
    QColor colour = n == 15 ? QColor(255, 255, 0) : QColor::fromHsv((n * 360 / 15 + 200) % 360, 150, 230);
    QRectF r(col * cell + 1, row * cell + 1, cell - 2, cell - 2);
    p.fillRect(r, colour);
  }
  return image;
}

QIcon MainIcon() {
  QIcon icon;
  for (int size : kMainIconSizes) icon.addPixmap(QPixmap::fromImage(MainIconImage(size)));
  return icon;
}
