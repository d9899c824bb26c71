#pragma once
// What the program remembers between runs: text values under keys. The
// window toolkit keeps them in the user's settings; elsewhere (the
// command-line exporter, tests) they live in memory only.
#include <map>
#include <string>

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string Read(const std::string& key, const std::string& fallback) = 0;
  virtual void Write(const std::string& key, const std::string& value) = 0;
};

class MemorySettings final : public SettingsStore {
 public:
  std::string Read(const std::string& key, const std::string& fallback) override {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  void Write(const std::string& key, const std::string& value) override { values[key] = value; }

  std::map<std::string, std::string> values;
};
