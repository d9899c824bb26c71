#pragma once
// The file system as the program uses it: create one directory, create a
// new file with its whole content, read a whole file, and take back what it
// created. Paths are as the program holds them: UTF-8 (PathPieces.h). Each
// realisation (POSIX, Windows, memory) lives in a file of its own and comes
// with the platform's services (Env.h); tests hand a wrapper down instead
// to make any call fail (FaultInjectingFileSystem.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sysutils/Cp932.h"

// Why a call failed, as far as the program tells causes apart.
enum class FileError {
  kNone,       // it did not
  kExists,     // something is there already
  kBadName,    // the system takes no such name: too long, characters it refuses, a device
  kNoFolder,   // a folder on the way is missing
  kReadOnly,   // the place is read-only
  kDenied,     // no permission
  kNoSpace,    // the disk, or the user's share of it, is full
  kTooLarge,   // larger than the program may write a file (a file-size limit)
  kIo,         // the device failed
  kOther,
};

// The cause in words, for messages: "ディスクの空き容量が足りません" and the like.
AnsiString FileErrorText(FileError error);

// A file as the system hands it to another process: a descriptor on POSIX,
// a HANDLE on Windows.
using NativeFile = std::intptr_t;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates one directory whose parent exists; kNone, or why it could not
  // (kExists when anything is at `path`). Files created directly in the
  // directory made last land in it even when its path is changed meanwhile.
  virtual FileError CreateDir(const std::string& path) = 0;

  // Creates `path`, which must not exist yet, with `bytes`. Whatever is
  // there already, a file or a link, is left alone and the call throws
  // EFCreateError, as it does when the file cannot be created (with the
  // cause); a link is never followed. When not all bytes can be written the
  // file just created is removed again and the call throws EWriteError with
  // the cause.
  virtual void WriteNewFile(const std::string& path, std::string_view bytes) = 0;

  // Whether anything is at `path`: a file, a folder, a link (not followed).
  virtual bool Exists(const std::string& path) = 0;

  // Reads the whole file into the memory `place(size)` gives for its size;
  // returns the bytes read, fewer when the file shrank meanwhile. Throws
  // EFOpenError when it cannot be opened (missing, no access) or is no
  // regular file (a folder, a FIFO, a device), without waiting for one;
  // EOutOfResources when it exceeds `max_bytes` and EReadError when reading
  // fails.
  using Place = std::function<char*(size_t size)>;
  virtual size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) = 0;
  // The whole file, the same way.
  std::string ReadFile(const std::string& path, size_t max_bytes);
  // The file opened for another process of the program's to read (the
  // decoding child), with ReadFileInto's checks and errors but none of its
  // reading; the caller closes it. Nothing from a file system without
  // such files (in memory): its files are read with ReadFileInto.
  virtual std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes);
  // The file's bytes where the file system holds them itself (in memory),
  // to read without a copy; nothing elsewhere. Valid until the file changes.
  virtual std::optional<std::string_view> Contents(const std::string& path);

  // Take back what this program created: a file, or an empty directory
  // (the one made last only while it is still the one at `path`); false
  // when it is not there or cannot be removed. A link is removed, never
  // followed.
  virtual bool RemoveFile(const std::string& path) = 0;
  virtual bool RemoveDir(const std::string& path) = 0;
};
