// Decoding in a child process, on Linux. The program starts itself again
// (/proc/self/exe) with nothing but the file, in a sealed memfd, as
// descriptor 3 and a socket for the reply as descriptor 4; the child sets its
// limits (CPU seconds, address space, no core) before it reads a byte,
// decodes with its rasters in memfds, and sends the reply with the raster's
// memfd, which the program maps: the raster is never copied.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "platform/graphics/DecodeReply.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

extern char** environ;

namespace {

constexpr char kChildFlag[] = "--tessarine-decode-child";
constexpr int kFileFd = 3, kReplyFd = 4;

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
    if (fd.get() < 0 || ::ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) return nullptr;
    // Its pages all at once: a page fault for each of a large raster's 4 KB
    // pages would cost more than decoding into them.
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

MemfdRasters& ProgramRasters() {
  static MemfdRasters rasters;
  return rasters;
}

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

DecodeReply OutOfMemory() {
  DecodeReply reply;
  reply.kind = DecodeReply::kOutOfMemory;
  return reply;
}

[[noreturn]] void Reply(const DecodeReply& reply, int raster_fd) {
  const std::string bytes = reply.Encode();
  iovec part{const_cast<char*>(bytes.data()), bytes.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (raster_fd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &raster_fd, sizeof(int));
  }
  ::sendmsg(kReplyFd, &message, MSG_NOSIGNAL);
  ::_exit(0);
}

}  // namespace

// The child's arguments: the flag, the format, its CPU seconds and memory.
void ServeAsDecodingChild(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], kChildFlag) != 0) return;
  // The limits first. The address space the process has reached by now
  // (its program and libraries) plus what a load may take.
  const auto cpu = static_cast<rlim_t>(std::strtoul(argv[3], nullptr, 10));
  const auto memory = static_cast<rlim_t>(std::strtoull(argv[4], nullptr, 10));
  SetLimit(RLIMIT_CORE, 0, 0);
  SetLimit(RLIMIT_CPU, cpu, cpu + 1);
  const rlim_t space = AddressSpaceNow() + memory;
  SetLimit(RLIMIT_AS, space, space);
  SetDecodeLimits({static_cast<int>(cpu), memory, 0});

  const auto format = static_cast<PictureFormat>(std::atoi(argv[2]));
  struct stat st;
  if (::fstat(kFileFd, &st) != 0) ::_exit(1);
  const auto size = static_cast<size_t>(st.st_size);
  void* file = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, kFileFd, 0) : nullptr;
  if (file == MAP_FAILED) Reply(OutOfMemory(), -1);

  MemfdRasters rasters;
  TBitmap::UseRasterMemory(&rasters);
  std::unique_ptr<TBitmap> bitmap;
  DecodeReply reply = DecodeForReply(format, std::string_view(static_cast<const char*>(file), size), &bitmap);
  int raster_fd = -1;
  if (reply.kind == DecodeReply::kDone && !bitmap->Empty()) {
    raster_fd = rasters.FdOf(bitmap->ScanLine(0));
    if (raster_fd < 0) {  // a small raster, from the heap
      const size_t bytes = static_cast<size_t>(bitmap->Width()) * bitmap->Height() * 3;
      std::uint8_t* shared = rasters.Get(bytes);
      if (!shared) Reply(OutOfMemory(), -1);
      std::memcpy(shared, bitmap->ScanLine(0), bytes);
      raster_fd = rasters.FdOf(shared);
    }
  }
  Reply(reply, raster_fd);
}

namespace {

// ---- The program ----

class ChildJob final : public DecodeJob {
 public:
  ChildJob(pid_t pid, Fd reply) : pid_(pid), reply_(std::move(reply)), started_(std::chrono::steady_clock::now()) {}
  ~ChildJob() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Reap();
    }
  }

  bool Wait(int milliseconds) override {
    if (over_) return true;
    const auto deadline = started_ + std::chrono::seconds(CurrentDecodeLimits().wall_seconds);
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {  // asleep, or starved: ended all the same
        timed_out_ = true;
        Finish();
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
      if (milliseconds >= 0) left = std::min<long long>(left, milliseconds);
      pollfd watch{reply_.get(), POLLIN, 0};
      const int ready = ::poll(&watch, 1, static_cast<int>(left));
      if (ready > 0) {
        Finish();
        return true;
      }
      if (ready < 0 && errno != EINTR) {
        Finish();
        return true;
      }
      if (ready == 0 && milliseconds >= 0) return false;
    }
  }

  void Abandon() override {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    Reap();
    over_ = true;
  }

  std::unique_ptr<TBitmap> Result() override {
    Wait(-1);
    if (timed_out_) throw DecodingTookTooLong();
    const DecodeReply reply = DecodeReply::Decode(answer_);
    if (reply.kind != DecodeReply::kDone) {
      if (reply.kind != DecodeReply::kFailed) reply.Throw();
      // No reply: the child was ended, by its CPU limit or otherwise.
      if (WIFSIGNALED(status_) && (WTERMSIG(status_) == SIGXCPU || WTERMSIG(status_) == SIGKILL))
        throw DecodingTookTooLong();
      throw DecodingEndedAbruptly();
    }
    if (reply.width == 0 || reply.height == 0) return std::make_unique<TBitmap>(reply.width, reply.height);
    TBitmap::CheckSize(reply.width, reply.height);
    const size_t bytes = static_cast<size_t>(reply.width) * reply.height * 3;
    struct stat st;
    if (raster_.get() < 0 || ::fstat(raster_.get(), &st) != 0 || static_cast<size_t>(st.st_size) < bytes)
      throw DecodingEndedAbruptly();
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, raster_.get(), 0);
    if (p == MAP_FAILED) throw DecodingTookTooMuchMemory();
    raster_.Reset();  // the mapping keeps the memory
    return TBitmap::Adopt(reply.width, reply.height, static_cast<std::uint8_t*>(p), ProgramRasters());
  }

 private:
  // Takes the reply, if any, and the child's end.
  void Finish() {
    if (!timed_out_) {
      char buffer[4096];
      iovec part{buffer, sizeof buffer};
      msghdr message{};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      const ssize_t n = ::recvmsg(reply_.get(), &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
      if (n > 0) {
        answer_.assign(buffer, static_cast<size_t>(n));
        for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h))
          if (h->cmsg_level == SOL_SOCKET && h->cmsg_type == SCM_RIGHTS) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(h), sizeof fd);
            raster_.Reset(fd);
          }
      }
    }
    if (pid_ > 0 && (timed_out_ || answer_.empty())) ::kill(pid_, SIGKILL);
    Reap();
    over_ = true;
  }

  void Reap() {
    if (pid_ <= 0) return;
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  pid_t pid_;
  Fd reply_, raster_;
  std::chrono::steady_clock::time_point started_;
  std::string answer_;
  int status_ = 0;
  bool over_ = false, timed_out_ = false;
};

}  // namespace

std::unique_ptr<DecodeJob> StartDecoding(PictureFormat format, const std::string& path, size_t max_file_bytes) {
  // The file goes straight into the memfd the child reads: held once.
  Fd file(::memfd_create("tessarine-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (file.get() < 0) throw DecodingTookTooMuchMemory();
  void* mapped = MAP_FAILED;
  size_t mapped_size = 0;
  struct Unmap {
    void*& p;
    size_t& size;
    ~Unmap() {
      if (p != MAP_FAILED) ::munmap(p, size);
    }
  } unmap{mapped, mapped_size};
  const size_t read = FileSystem::Current().ReadFileInto(path, max_file_bytes, [&](size_t size) -> char* {
    if (size == 0) return nullptr;
    if (::ftruncate(file.get(), static_cast<off_t>(size)) != 0) throw DecodingTookTooMuchMemory();
    mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    if (mapped == MAP_FAILED) throw DecodingTookTooMuchMemory();
    mapped_size = size;
    return static_cast<char*>(mapped);
  });
  if (read < mapped_size && ::ftruncate(file.get(), static_cast<off_t>(read)) != 0) throw EReadError();
  ::fcntl(file.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);

  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) throw DecodingEndedAbruptly();
  Fd ours(pair[0]), theirs(pair[1]);
  // Out of the way of 3 and 4, so that each is a real copy in the child.
  Fd file_high(::fcntl(file.get(), F_DUPFD_CLOEXEC, 10)), theirs_high(::fcntl(theirs.get(), F_DUPFD_CLOEXEC, 10));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, file_high.get(), kFileFd);
  posix_spawn_file_actions_adddup2(&actions, theirs_high.get(), kReplyFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kReplyFd + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGXCPU, SIGXFSZ, SIGPIPE, SIGSEGV, SIGBUS, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const DecodeLimits& limits = CurrentDecodeLimits();
  std::string texts[] = {std::to_string(static_cast<int>(format)), std::to_string(limits.cpu_seconds),
                         std::to_string(limits.memory_bytes)};
  char self[] = "/proc/self/exe";
  char* const args[] = {self, const_cast<char*>(kChildFlag), texts[0].data(), texts[1].data(), texts[2].data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self, &actions, &attributes, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw DecodingEndedAbruptly();
  return std::make_unique<ChildJob>(pid, std::move(ours));
}
