// The decoding child on Linux (DecodingChild.h has the flow): the program
// starts itself again (/proc/self/exe) in a process group of its own, with
// nothing but the opened file as descriptor 3 and a socket for the reply as
// descriptor 4. The child dies with the program, sets its limits (CPU
// seconds, address space, no core) before it reads a byte, keeps its rasters
// in memfds and sends their descriptors with the reply; the program maps
// them, so a raster is never copied.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <thread>
#include <utility>

#include "platform/child/DecodingChild.h"
#include "platform/posix/PosixServices.h"
#include "platform/sysutils/Exceptions.h"

extern char** environ;

namespace {

constexpr char kChildFlag[] = "--tessarine-decode-child";
constexpr int kFileFd = 3, kReplyFd = 4;
// Rasters travel as descriptors: the picture, its overview, the renders,
// the small copy.
constexpr int kMaxRasters = static_cast<int>(DecodeReply::kMaxRasters);

// A descriptor closed with its owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Rasters in memfds, mapped shared: the child's, to hand over; and the
// program's, mapped from what the child handed over, unmapped when done.
class MemfdRasters final : public RasterMemory {
 public:
  std::uint8_t* Get(size_t bytes) override {
    Fd fd(::memfd_create("tessarine-raster", MFD_CLOEXEC));
    if (fd.get() < 0) return nullptr;
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) {
      if (errno == EFBIG) throw DecodingFileSizeLimit();  // the raster's memory is a file, under the program's limit
      return nullptr;
    }
    // The child's pages all at once: a page fault for each of a large
    // raster's 4 KB pages would cost more than decoding into them.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd.get(), 0);
    if (p == MAP_FAILED) return nullptr;
    fds_[static_cast<std::uint8_t*>(p)] = fd.Release();
    return static_cast<std::uint8_t*>(p);
  }
  void Give(std::uint8_t* pixels, size_t bytes) override {
    ::munmap(pixels, bytes);
    if (auto it = fds_.find(pixels); it != fds_.end()) {
      ::close(it->second);
      fds_.erase(it);
    }
  }
  // The memfd behind a raster's pixels, -1 when they are not in one.
  int FdOf(const std::uint8_t* pixels) const {
    auto it = fds_.find(const_cast<std::uint8_t*>(pixels));
    return it == fds_.end() ? -1 : it->second;
  }

 private:
  std::map<std::uint8_t*, int> fds_;
};

// ---- The child ----

std::uint64_t AddressSpaceNow() {
  unsigned long long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit limit{soft, hard};
  ::setrlimit(resource, &limit);
}

class PosixChildSide final : public ChildSide {
 public:
  std::optional<std::string_view> ReadFile(size_t max_bytes) override {
    struct stat st;
    if (::fstat(kFileFd, &st) != 0) return std::nullopt;
    const size_t size = std::min<size_t>(static_cast<size_t>(st.st_size), max_bytes);
    if (size == 0) return std::string_view();
    // Mapped: nothing copied, only the pages the decoder reads come in. (A
    // file cut short meanwhile ends the child: the program says it stopped.)
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, kFileFd, 0);
    if (p == MAP_FAILED) {
      if (errno == ENOMEM) throw std::bad_alloc();
      return std::nullopt;
    }
    ::close(kFileFd);
    return std::string_view(static_cast<const char*>(p), size);
  }
  RasterMemory& Rasters() override { return rasters_; }
  NativeFile HandleOf(const std::uint8_t* pixels) override { return rasters_.FdOf(pixels); }
  [[noreturn]] void Reply(const DecodeReply& reply, const std::vector<NativeFile>& rasters) override {
    const std::string bytes = reply.Encode();
    iovec part{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxRasters)] = {};
    if (!rasters.empty() && rasters.size() <= kMaxRasters) {
      int fds[kMaxRasters];
      for (size_t i = 0; i < rasters.size(); ++i) fds[i] = static_cast<int>(rasters[i]);
      message.msg_control = control;
      message.msg_controllen = CMSG_SPACE(sizeof(int) * rasters.size());
      cmsghdr* header = CMSG_FIRSTHDR(&message);
      header->cmsg_level = SOL_SOCKET;
      header->cmsg_type = SCM_RIGHTS;
      header->cmsg_len = CMSG_LEN(sizeof(int) * rasters.size());
      std::memcpy(CMSG_DATA(header), fds, sizeof(int) * rasters.size());
    }
    ::sendmsg(kReplyFd, &message, MSG_NOSIGNAL);
    ::_exit(0);
  }

 private:
  MemfdRasters rasters_;
};

}  // namespace

// The child's arguments: the flag, the format, its CPU seconds, its memory,
// the largest file it reads, and its program's process.
void ServeAsDecodingChild(int argc, char** argv) {
  if (argc != 7 || std::strcmp(argv[1], kChildFlag) != 0) return;
  // It dies with its program, which may already be gone.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != static_cast<pid_t>(std::strtol(argv[6], nullptr, 10))) ::_exit(1);
  // The limits first: the address space the process has reached by now
  // (its program and libraries) plus what a load may take.
  const auto cpu = static_cast<rlim_t>(std::strtoul(argv[3], nullptr, 10));
  const auto memory = static_cast<rlim_t>(std::strtoull(argv[4], nullptr, 10));
  SetLimit(RLIMIT_CORE, 0, 0);
  SetLimit(RLIMIT_CPU, cpu, cpu + 1);
  const rlim_t space = AddressSpaceNow() + memory;
  SetLimit(RLIMIT_AS, space, space);
  const std::optional<DecodeOrder> order = DecodeOrder::Decode(argv[2]);
  if (!order) ::_exit(1);
  PosixChildSide child;
  ServeDecoding(child, *order, std::strtoull(argv[5], nullptr, 10));
}

namespace {

// ---- The program ----

MemfdRasters& ProgramRasters() {
  static MemfdRasters rasters;
  return rasters;
}

// A child no one waits for any more is reaped when it ends, out of the way.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

class PosixChild final : public ChildProcess {
 public:
  PosixChild(pid_t pid, Fd reply, int cpu_seconds) : pid_(pid), reply_(std::move(reply)), cpu_seconds_(cpu_seconds) {}
  ~PosixChild() override { Kill(); }

  bool Wait(int milliseconds) override {
    pollfd watch{reply_.get(), POLLIN, 0};
    const int ready = ::poll(&watch, 1, milliseconds);
    return ready > 0 || (ready < 0 && errno != EINTR);
  }

  Answer TakeAnswer() override {
    Answer answer;
    char buffer[4096];
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxRasters)];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(reply_.get(), &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    if (n > 0) answer.bytes.assign(buffer, static_cast<size_t>(n));
    if (n > 0 && !(message.msg_flags & MSG_CTRUNC))
      for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h))
        if (h->cmsg_level == SOL_SOCKET && h->cmsg_type == SCM_RIGHTS) {
          const size_t count = (h->cmsg_len - CMSG_LEN(0)) / sizeof(int);
          for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(h) + i * sizeof(int), sizeof fd);
            answer.rasters.push_back(fd);
          }
        }
    // Replied, it only ends; without a reply it has ended. Either way it is
    // reaped here, its figures with the program's.
    Reap();
    return answer;
  }

  End Ending() override {
    Reap();
    // SIGXCPU comes from the soft CPU limit alone. A SIGKILL is the hard
    // limit's, a second later, when the child's own CPU time says it got
    // there (rusage's times are sampled: on a busy machine they show up to
    // a tenth of a second less than the kernel counted against the limit,
    // hence the second, not the limit itself);
    // any other end came from elsewhere: the kernel's out-of-memory killer,
    // a user, a fault.
    const double used = static_cast<double>(used_.ru_utime.tv_sec + used_.ru_stime.tv_sec) +
                        (used_.ru_utime.tv_usec + used_.ru_stime.tv_usec) / 1e6;
    if (WIFSIGNALED(status_) &&
        (WTERMSIG(status_) == SIGXCPU || (WTERMSIG(status_) == SIGKILL && used >= cpu_seconds_)))
      return End::kCpuLimit;
    return End::kOther;
  }

  void Kill() override {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) ReapLater(pid_);  // not gone yet: stuck in the file system
    pid_ = -1;
  }

 private:
  void Reap() {
    if (pid_ <= 0) return;
    while (::wait4(pid_, &status_, 0, &used_) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  pid_t pid_;
  Fd reply_;
  int cpu_seconds_;
  int status_ = 0;
  rusage used_{};
};

// Why the child could not be started, in the message: the call and its
// error.
[[noreturn]] void CannotStart(const char* call, int error) {
  throw EOutOfResources(Ansi("画像を読み込めません (子プロセスを起動できません: ") + Ansi(call) + " " +
                        Ansi(std::strerror(error)) + Ansi(")"));
}

class PosixChildPlatform final : public ChildPlatform {
 public:
  std::unique_ptr<ChildProcess> Start(const DecodeOrder& order, NativeFile file, size_t max_file_bytes,
                                      const DecodeLimits& limits) override {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) CannotStart("socketpair", errno);
    Fd ours(pair[0]), theirs(pair[1]);
    // Out of the way of 3 and 4, so that each is a real copy in the child.
    Fd file_high(::fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, kReplyFd + 1));
    if (file_high.get() < 0) CannotStart("fcntl", errno);
    Fd theirs_high(::fcntl(theirs.get(), F_DUPFD_CLOEXEC, kReplyFd + 1));
    if (theirs_high.get() < 0) CannotStart("fcntl", errno);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int e = posix_spawn_file_actions_init(&actions)) CannotStart("posix_spawn_file_actions_init", e);
    struct Done {
      posix_spawn_file_actions_t* actions;
      posix_spawnattr_t* attributes = nullptr;
      ~Done() {
        posix_spawn_file_actions_destroy(actions);
        if (attributes) posix_spawnattr_destroy(attributes);
      }
    } done{&actions};
    int e = 0;
    for (int fd : {0, 1, 2})
      if (!e) e = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    if (!e) e = posix_spawn_file_actions_adddup2(&actions, file_high.get(), kFileFd);
    if (!e) e = posix_spawn_file_actions_adddup2(&actions, theirs_high.get(), kReplyFd);
    if (!e) e = posix_spawn_file_actions_addclosefrom_np(&actions, kReplyFd + 1);
    if (e) CannotStart("posix_spawn_file_actions", e);
    if ((e = posix_spawnattr_init(&attributes))) CannotStart("posix_spawnattr_init", e);
    done.attributes = &attributes;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGXCPU, SIGXFSZ, SIGPIPE, SIGSEGV, SIGBUS, SIGINT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&defaults, signal);
    // A process group of its own: a terminal's Ctrl-Z or Ctrl-C is for the
    // program, which ends its child itself.
    if ((e = posix_spawnattr_setsigmask(&attributes, &none)) || (e = posix_spawnattr_setsigdefault(&attributes, &defaults)) ||
        (e = posix_spawnattr_setpgroup(&attributes, 0)) ||
        (e = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP)))
      CannotStart("posix_spawnattr", e);
    std::string texts[] = {order.Encode(), std::to_string(limits.cpu_seconds),
                           std::to_string(limits.memory_bytes), std::to_string(max_file_bytes),
                           std::to_string(::getpid())};
    char self[] = "/proc/self/exe";
    char* const args[] = {self, const_cast<char*>(kChildFlag), texts[0].data(), texts[1].data(), texts[2].data(),
                          texts[3].data(), texts[4].data(), nullptr};
    pid_t pid = -1;
    if ((e = posix_spawn(&pid, self, &actions, &attributes, args, environ))) CannotStart("posix_spawn", e);
    return std::make_unique<PosixChild>(pid, std::move(ours), limits.cpu_seconds);
  }

  NativeFile FileOfBytes(std::string_view bytes) override {
    Fd fd(::memfd_create("tessarine-picture", MFD_CLOEXEC));
    if (fd.get() < 0) throw DecodingTookTooMuchMemory();
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw DecodingTookTooMuchMemory();
      done += static_cast<size_t>(n);
    }
    if (::lseek(fd.get(), 0, SEEK_SET) != 0) throw EReadError();
    return fd.Release();
  }

  void Close(NativeFile file) override { ::close(static_cast<int>(file)); }

  std::unique_ptr<TBitmap> MapRaster(NativeFile handle, int width, int height) override {
    Fd fd(static_cast<int>(handle));
    TBitmap::CheckSize(width, height);
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || static_cast<size_t>(st.st_size) < bytes) return nullptr;
    // Only the pages the program touches come in: a fitted picture is drawn
    // from its overview, and its own pixels cost nothing here.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (p == MAP_FAILED) throw DecodingTookTooMuchMemory();
    return TBitmap::Adopt(width, height, static_cast<std::uint8_t*>(p), ProgramRasters());
  }
};

}  // namespace

std::unique_ptr<ChildPlatform> MakePosixChildPlatform() { return std::make_unique<PosixChildPlatform>(); }
