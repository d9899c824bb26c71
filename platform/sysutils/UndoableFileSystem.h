#pragma once
// Passes every call to the file system it wraps and keeps what it created
// there, so that its user can take back exactly that and nothing else:
// files first, newest first, then folders. A folder that is no longer empty
// (someone else put something in it) stays.
#include <string>
#include <vector>

#include "platform/sysutils/FileSystem.h"

class UndoableFileSystem final : public FileSystem {
 public:
  explicit UndoableFileSystem(FileSystem& base) : base_(base) {}

  FileError CreateDir(const std::string& path) override;
  void WriteNewFile(const std::string& path, std::string_view bytes) override;
  bool Exists(const std::string& path) override { return base_.Exists(path); }
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    return base_.ReadFileInto(path, max_bytes, place);
  }
  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    return base_.OpenForReading(path, max_bytes);
  }
  std::optional<std::string_view> Contents(const std::string& path) override { return base_.Contents(path); }
  bool RemoveFile(const std::string& path) override { return base_.RemoveFile(path); }
  bool RemoveDir(const std::string& path) override { return base_.RemoveDir(path); }

  // Removes what was created through this wrapper.
  void Undo();
  // What was created through it: the folders, then the files, each in the
  // order made.
  std::vector<std::string> Made() const;

 private:
  FileSystem& base_;
  std::vector<std::string> dirs_, files_;
};
