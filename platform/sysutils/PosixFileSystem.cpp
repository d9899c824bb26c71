// The file system on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

namespace {

// A descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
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

class PosixFileSystem final : public FileSystem {
 public:
  bool CreateDir(const std::string& path) override {
    if (path.empty() || ::mkdir(path.c_str(), 0777) != 0) return false;
    // Held open: the files of the export go into this very folder, by its
    // descriptor, even if someone puts a link in its place.
    last_dir_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    last_dir_path_ = WithoutTrailingSlashes(path);
    return last_dir_.get() >= 0;
  }

  void WriteNewFile(const std::string& path, std::string_view bytes) override {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const size_t slash = path.rfind('/');
    const bool in_last_dir = last_dir_.get() >= 0 && slash != std::string::npos && slash + 1 < path.size() &&
                             WithoutTrailingSlashes(path.substr(0, slash + 1)) == last_dir_path_;
    Descriptor fd(in_last_dir ? ::openat(last_dir_.get(), path.c_str() + slash + 1, kFlags, 0666)
                              : ::open(path.c_str(), kFlags, 0666));
    if (fd.get() < 0) throw EFCreateError(path);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw EWriteError();
      done += static_cast<size_t>(n);
    }
    if (!fd.Close()) throw EWriteError();
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
  }

  std::string ReadFile(const std::string& path, size_t max_bytes) override {
    // Without blocking: a FIFO or a device would wait for ever for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw EFOpenError(path);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(path);
    if (static_cast<unsigned long long>(st.st_size) > max_bytes)
      throw EOutOfResources(Ansi("ファイル ") + PathForMessage(path) + Ansi(" は大きすぎて読み込めません"));
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError();
      if (n == 0) break;  // the file shrank while we read it
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
  }

 private:
  Descriptor last_dir_;
  std::string last_dir_path_;
};

}  // namespace

FileSystem& FileSystem::Real() {
  static PosixFileSystem fs;
  return fs;
}
