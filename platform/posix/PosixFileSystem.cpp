// The file system on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/Exceptions.h"
#include "platform/posix/PosixServices.h"

namespace {

// A descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes it now, reporting whether the close went well.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

FileError Cause(int error) {
  switch (error) {
    case EEXIST: return FileError::kExists;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return FileError::kBadName;
    case ENOENT: case ENOTDIR: return FileError::kNoFolder;
    case EROFS: return FileError::kReadOnly;
    case EACCES: case EPERM: return FileError::kDenied;
    case ENOSPC: case EDQUOT: return FileError::kNoSpace;
    case EFBIG: return FileError::kTooLarge;
    case EIO: return FileError::kIo;
    default: return FileError::kOther;
  }
}

class PosixFileSystem final : public FileSystem {
 public:
  FileError CreateDir(const std::string& path) override {
    if (path.empty()) return FileError::kBadName;
    if (::mkdir(path.c_str(), 0777) != 0) return Cause(errno);
    // Held open: the files of the export go into this very folder, by its
    // descriptor, even if someone puts a link in its place.
    last_dir_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    last_dir_path_ = WithoutTrailingSlashes(path);
    return last_dir_.get() >= 0 ? FileError::kNone : Cause(errno);
  }

  void WriteNewFile(const std::string& path, std::string_view bytes) override {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    Descriptor fd(InLastDir(path) ? ::openat(last_dir_.get(), NameIn(path), kFlags, 0666)
                                  : ::open(path.c_str(), kFlags, 0666));
    if (fd.get() < 0) throw EFCreateError(path, Cause(errno));
    auto fail = [&](int error) {
      fd.Reset();
      RemoveFile(path);  // ours: it was made new
      throw EWriteError(path, Cause(error));
    };
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(n < 0 ? errno : ENOSPC);
      done += static_cast<size_t>(n);
    }
    if (!fd.Close()) fail(errno);
  }

  bool RemoveFile(const std::string& path) override {
    return (InLastDir(path) ? ::unlinkat(last_dir_.get(), NameIn(path), 0) : ::unlink(path.c_str())) == 0;
  }

  bool RemoveDir(const std::string& path) override {
    if (last_dir_.get() >= 0 && WithoutTrailingSlashes(path) == last_dir_path_) {
      struct stat held, there;
      if (::fstat(last_dir_.get(), &held) != 0 || ::lstat(path.c_str(), &there) != 0 || held.st_dev != there.st_dev ||
          held.st_ino != there.st_ino)
        return false;  // something else stands there now
      last_dir_.Reset();
      last_dir_path_.clear();
    }
    return ::rmdir(path.c_str()) == 0;
  }

  // Whether `path` names a file directly in the directory made last.
  bool InLastDir(const std::string& path) const {
    const size_t slash = path.rfind('/');
    return last_dir_.get() >= 0 && slash != std::string::npos && slash + 1 < path.size() &&
           WithoutTrailingSlashes(path.substr(0, slash + 1)) == last_dir_path_;
  }
  static const char* NameIn(const std::string& path) { return path.c_str() + path.rfind('/') + 1; }

  bool Exists(const std::string& path) override {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
  }

  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    size_t size = 0;
    Descriptor fd = OpenChecked(path, max_bytes, &size);
    char* bytes = place(size);
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd.get(), bytes + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError();
      if (n == 0) break;  // the file shrank while we read it
      done += static_cast<size_t>(n);
    }
    return done;
  }

  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    size_t size = 0;
    return OpenChecked(path, max_bytes, &size).Release();
  }

 private:
  // The file opened to read, checked: a regular file, no larger than
  // `max_bytes`; its size.
  static Descriptor OpenChecked(const std::string& path, size_t max_bytes, size_t* size) {
    // Without blocking: a FIFO or a device would wait for ever for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw EFOpenError(path);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(path);
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) throw FileTooLarge(path);
    *size = static_cast<size_t>(st.st_size);
    return fd;
  }

  Descriptor last_dir_;
  std::string last_dir_path_;
};

}  // namespace

std::unique_ptr<FileSystem> MakePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }
