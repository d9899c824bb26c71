#pragma once
// Settings kept under HKEY_CURRENT_USER\Software\Tessarine, one string value
// per key.
#include "platform/sysutils/SettingsStore.h"

class RegistrySettings final : public SettingsStore {
 public:
  std::string Read(const std::string& key, const std::string& fallback) override;
  void Write(const std::string& key, const std::string& value) override;
};
