#pragma once
// The file system as the program uses it: create one directory, write a whole
// file, read a whole file. Paths are in the file system's own encoding. Tests
// put a wrapper in place (ScopedFileSystem) to make any call fail.
#include <memory>
#include <string>
#include <string_view>

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates one directory whose parent exists; false if it cannot.
  virtual bool CreateDir(const std::string& path) = 0;

  // Creates or overwrites `path` with `bytes`. Throws EFCreateError when the
  // file cannot be created and EWriteError when not all bytes were written;
  // what was written stays.
  virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;

  // The whole file. Throws EFOpenError when it cannot be opened (missing, no
  // access) or is no regular file (a folder, a FIFO, a device), EOutOfResources when it exceeds `max_bytes` and
  // EReadError when reading fails.
  virtual std::string ReadFile(const std::string& path, size_t max_bytes) = 0;

  // The file system every platform class uses.
  static FileSystem& Current();
  static FileSystem& Real();

 private:
  friend class ScopedFileSystem;
  static FileSystem* current_;
};

// Puts `fs` in place of the current file system for its lifetime.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fs) : previous_(FileSystem::current_) { FileSystem::current_ = &fs; }
  ~ScopedFileSystem() { FileSystem::current_ = previous_; }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};
