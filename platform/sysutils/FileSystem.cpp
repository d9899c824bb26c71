#include "platform/sysutils/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/Exceptions.h"

namespace {

class PosixFileSystem final : public FileSystem {
 public:
  bool CreateDir(const std::string& path) override {
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
  }

  void WriteFile(const std::string& path, std::string_view bytes) override {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw EFCreateError(path);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fd);
        throw EWriteError();
      }
      done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw EWriteError();
  }

  std::string ReadFile(const std::string& path, size_t max_bytes) override {
    // Without blocking: a FIFO or a device would wait for ever for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw EFOpenError(path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw EFOpenError(path);
    }
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
      ::close(fd);
      throw EOutOfResources(Ansi("ファイル ") + PathForMessage(path) + Ansi(" は大きすぎて読み込めません"));
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        throw EReadError();
      }
      if (n == 0) break;  // the file shrank while we read it
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
  }
};

}  // namespace

FileSystem* FileSystem::current_ = nullptr;

FileSystem& FileSystem::Real() {
  static PosixFileSystem fs;
  return fs;
}

FileSystem& FileSystem::Current() { return current_ ? *current_ : Real(); }
