#pragma once
// The file system as the program uses it: create one directory, create a
// new file with its whole content, read a whole file. Paths are in the file
// system's own encoding. Each realisation (POSIX, Windows) lives in a file
// of its own; tests put a wrapper in place (ScopedFileSystem) to make any
// call fail.
#include <memory>
#include <string>
#include <string_view>

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates one directory whose parent exists; false if it cannot (it
  // exists, the parent is missing, the name is invalid, access is denied).
  // Files created directly in the directory made last land in it even when
  // its path is changed meanwhile.
  virtual bool CreateDir(const std::string& path) = 0;

  // Creates `path`, which must not exist yet, with `bytes`. Whatever is
  // there already, a file or a link, is left alone and the call throws
  // EFCreateError, as it does when the file cannot be created; a link is
  // never followed. Throws EWriteError when not all bytes were written; what
  // was written stays.
  virtual void WriteNewFile(const std::string& path, std::string_view bytes) = 0;

  // Whether anything is at `path`: a file, a folder, a link (not followed).
  virtual bool Exists(const std::string& path) = 0;

  // The whole file. Throws EFOpenError when it cannot be opened (missing, no
  // access) or is no regular file (a folder, a FIFO, a device), without
  // waiting for one; EOutOfResources when it exceeds `max_bytes` and
  // EReadError when reading fails.
  virtual std::string ReadFile(const std::string& path, size_t max_bytes) = 0;

  // The file system every platform class uses.
  static FileSystem& Current();
  // The operating system's own, from the realisation built in.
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
