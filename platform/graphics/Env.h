#pragma once
// The platform's services, handed down to whatever needs them as one object,
// as leveldb hands down its Env: the file system, the fonts, picture
// decoding apart, the settings store, random seeds and the program's
// arguments. Each realisation builds its own in its StartProgram
// (platform/posix, platform/windows, platform/web), the one place where a
// platform is chosen; nothing else reaches a service but through an Env.
// An Env is a handful of references: copied freely, it outlives nothing it
// names. A test makes one with a file system that fails (WithFiles); a
// window toolkit one with its own settings store (WithSettings).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FileSystem;
class FontEngine;
class PictureDecoder;
class SettingsStore;

class Env {
 public:
  Env(FileSystem& files, FontEngine& fonts, PictureDecoder& pictures, SettingsStore& settings,
      std::function<std::uint64_t()> random_seed, std::vector<std::string> arguments = {})
      : files_(&files), fonts_(&fonts), pictures_(&pictures), settings_(&settings),
        random_seed_(std::move(random_seed)), arguments_(std::move(arguments)) {}

  FileSystem& Files() const { return *files_; }
  FontEngine& Fonts() const { return *fonts_; }
  PictureDecoder& Pictures() const { return *pictures_; }
  SettingsStore& Settings() const { return *settings_; }
  // A seed no one can guess, from the system's own source of randomness.
  std::uint64_t RandomSeed() const { return random_seed_(); }
  // The program's arguments, its own name first, in UTF-8.
  const std::vector<std::string>& Arguments() const { return arguments_; }

  // The same services but one.
  Env WithFiles(FileSystem& files) const {
    Env env = *this;
    env.files_ = &files;
    return env;
  }
  Env WithSettings(SettingsStore& settings) const {
    Env env = *this;
    env.settings_ = &settings;
    return env;
  }

 private:
  FileSystem* files_;
  FontEngine* fonts_;
  PictureDecoder* pictures_;
  SettingsStore* settings_;
  std::function<std::uint64_t()> random_seed_;
  std::vector<std::string> arguments_;
};
