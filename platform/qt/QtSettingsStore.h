#pragma once
// Settings kept in the user's own settings file through QSettings
// (~/.config/Tessarine/tessarine.conf on Linux).
#include <QSettings>
#include <memory>

#include "platform/sysutils/SettingsStore.h"

class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore() : settings_(QStringLiteral("Tessarine"), QStringLiteral("tessarine")) {}
  std::string Read(const std::string& key, const std::string& fallback) override {
    return settings_.value(QString::fromStdString(key), QString::fromStdString(fallback)).toString().toStdString();
  }
  void Write(const std::string& key, const std::string& value) override {
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings_.sync();
  }

 private:
  QSettings settings_;
};

// The user's settings, or settings in memory only (the defaults, nothing
// kept) when the settings file's place holds something other than a file:
// a FIFO or a device there would keep the program waiting at start.
std::unique_ptr<SettingsStore> OpenUserSettings();
