// Writes the program's icon as PNG files for the desktop's icon theme:
// OUT/<size>x<size>/apps/tessarine.png at every installed size.
//   tessarine-icons OUT
#include <QDir>
#include <QString>

#include "platform/qt/MainIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (int size : kMainIconSizes) {
    const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (!QDir().mkpath(folder) || !MainIconImage(size).save(folder + "/tessarine.png")) return 1;
  }
  return 0;
}
