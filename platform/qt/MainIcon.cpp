/*
 * Paints the icon in code at whatever size is wanted, so no image file is loaded. MainIconImage
 * does the drawing; the engine behind MainIcon calls it for each paint or pixmap request and keeps
 * no result, so a clone has no state to copy.
 */
#include "platform/qt/MainIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <algorithm>
#include <QPixmap>

QImage MainIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter p(&image);
  const double cell = size / 4.0;
  for (int n = 0; n < 16; ++n) {
    int row = n / 4, col = n % 4;
    // Hues step by 24 degrees from 200 and wrap at 360: tile 7 gets 368 % 360 = 8.
    QColor colour = n == 15 ? QColor(255, 255, 0) : QColor::fromHsv((n * 360 / 15 + 200) % 360, 150, 230);
    // One pixel off each side leaves black lines between tiles; at size 16, a cell of 4 keeps a 2
    // x 2 square.
    QRectF r(col * cell + 1, row * cell + 1, cell - 2, cell - 2);
    p.fillRect(r, colour);
  }
  return image;
}

namespace {

// Draws the icon at the size asked for, when it is asked for: a window
// toolkit that never shows window icons costs nothing.
class MainIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    // At least one pixel, since a painter cannot work on a null image.
    painter->drawImage(rect, MainIconImage(std::max(1, std::min(rect.width(), rect.height()))));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return QPixmap::fromImage(MainIconImage(std::max(1, std::min(size.width(), size.height()))));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int size : kMainIconSizes) sizes.append(QSize(size, size));
    return sizes;
  }
  QIconEngine* clone() const override { return new MainIconEngine; }
};

}  // namespace

QIcon MainIcon() { return QIcon(new MainIconEngine); }
