/*
 * Checks the settings path before any QSettings is constructed; a missing file passes, and a link
 * is judged by its target.
 */
#include "platform/qt/QtSettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

std::unique_ptr<SettingsStore> OpenUserSettings() {
  const QFileInfo file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Tessarine/tessarine.conf"));
  if (file.exists() && !file.isFile()) return std::make_unique<MemorySettings>();
  return std::make_unique<QtSettingsStore>();
}
