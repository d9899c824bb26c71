#pragma once
// A file system that passes every call to the one it is switched to: a
// test's form or document lives on it from its start, and the test switches
// it to a failing one for a while (ScopedSwitch). A test's own file system
// that differs in a call or two derives from it.
#include "platform/sysutils/FileSystem.h"

class SwitchedFileSystem : public FileSystem {
 public:
  explicit SwitchedFileSystem(FileSystem& to) : to_(&to) {}

  FileError CreateDir(const std::string& path) override { return to_->CreateDir(path); }
  void WriteNewFile(const std::string& path, std::string_view bytes) override { to_->WriteNewFile(path, bytes); }
  bool Exists(const std::string& path) override { return to_->Exists(path); }
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    return to_->ReadFileInto(path, max_bytes, place);
  }
  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    return to_->OpenForReading(path, max_bytes);
  }
  std::optional<std::string_view> Contents(const std::string& path) override { return to_->Contents(path); }
  bool RemoveFile(const std::string& path) override { return to_->RemoveFile(path); }
  bool RemoveDir(const std::string& path) override { return to_->RemoveDir(path); }

  // Switched to `to` while it lives.
  class ScopedSwitch {
   public:
    ScopedSwitch(SwitchedFileSystem& files, FileSystem& to) : files_(files), before_(files.to_) { files.to_ = &to; }
    ~ScopedSwitch() { files_.to_ = before_; }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

   private:
    SwitchedFileSystem& files_;
    FileSystem* before_;
  };

 private:
  FileSystem* to_;
};
