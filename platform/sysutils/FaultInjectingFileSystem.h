#pragma once
// Wraps a file system and makes chosen calls fail: a directory or a file that
// cannot be created (permission denied, or another cause), a disk that fills
// after a number of bytes, a file that cannot be read. Everything else passes
// through.
#include <functional>
#include <limits>
#include <string>

#include "platform/sysutils/FileSystem.h"

class FaultInjectingFileSystem final : public FileSystem {
 public:
  using PathPredicate = std::function<bool(const std::string& path)>;

  explicit FaultInjectingFileSystem(FileSystem& base) : base_(base) {}

  void DenyCreateDir(PathPredicate p, FileError cause = FileError::kDenied) {
    deny_create_dir_ = std::move(p);
    deny_create_dir_cause_ = cause;
  }
  void DenyCreate(PathPredicate p, FileError cause = FileError::kDenied) {
    deny_create_ = std::move(p);
    deny_create_cause_ = cause;
  }
  void DenyRead(PathPredicate p) { deny_read_ = std::move(p); }
  // The disk holds `bytes` more bytes across all writes from now on.
  void FillDiskAfter(size_t bytes) { free_bytes_ = bytes; }

  FileError CreateDir(const std::string& path) override;
  void WriteNewFile(const std::string& path, std::string_view bytes) override;
  bool Exists(const std::string& path) override { return base_.Exists(path); }
  bool RemoveFile(const std::string& path) override { return base_.RemoveFile(path); }
  bool RemoveDir(const std::string& path) override { return base_.RemoveDir(path); }
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override;
  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override;
  std::optional<std::string_view> Contents(const std::string& path) override;

 private:
  FileSystem& base_;
  PathPredicate deny_create_dir_;
  FileError deny_create_dir_cause_ = FileError::kDenied;
  PathPredicate deny_create_;
  FileError deny_create_cause_ = FileError::kDenied;
  PathPredicate deny_read_;
  size_t free_bytes_ = std::numeric_limits<size_t>::max();
};
