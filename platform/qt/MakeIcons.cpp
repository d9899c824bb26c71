// Writes the program's icon as PNG files for the desktop's icon theme,
// THEME/<size>x<size>/apps/tessarine.png at every installed size (THEME is
// emptied first, so that no size from an earlier build stays), and as the
// Windows icon file ICO (one PNG image per size); with WEB, also the web
// app's icons WEB/icon-192.png and WEB/icon-512.png.
//   tessarine-icons THEME ICO [WEB]
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/qt/MainIcon.h"

namespace {

void PutLE(QByteArray& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteIco(const QString& path) {
  constexpr int kSizes[] = {16, 24, 32, 48, 64, 256};
  QList<QByteArray> images;
  for (int size : kSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!MainIconImage(size).save(&buffer, "PNG")) return false;
    images << png;
  }
  QByteArray out;
  PutLE(out, 0, 2);  // reserved
  PutLE(out, 1, 2);  // an icon
  PutLE(out, static_cast<unsigned>(images.size()), 2);
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (int i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    PutLE(out, size == 256 ? 0 : static_cast<unsigned>(size), 1);
    PutLE(out, size == 256 ? 0 : static_cast<unsigned>(size), 1);
    PutLE(out, 0, 1);   // no palette
    PutLE(out, 0, 1);
    PutLE(out, 1, 2);   // planes
    PutLE(out, 32, 2);  // bits per pixel
    PutLE(out, static_cast<unsigned>(images[i].size()), 4);
    PutLE(out, offset, 4);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const QByteArray& image : images) out += image;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const QString theme = QString::fromLocal8Bit(argv[1]);
  if (!QDir(theme).removeRecursively()) return 1;
  for (int size : kMainIconSizes) {
    const QString folder = QString("%1/%2x%2/apps").arg(theme).arg(size);
    if (!QDir().mkpath(folder) || !MainIconImage(size).save(folder + "/tessarine.png")) return 1;
  }
  if (argc == 4) {
    const QString web = QString::fromLocal8Bit(argv[3]);
    for (int size : {192, 512})
      if (!QDir().mkpath(web) || !MainIconImage(size).save(QString("%1/icon-%2.png").arg(web).arg(size))) return 1;
  }
  return WriteIco(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
