// The decoding child on Windows (DecodingChild.h has the flow): the program
// starts itself again with "--tessarine-decode-child", inheriting nothing
// but the opened file, the write end of a pipe for the reply and an event
// the program sets once it has taken the rasters. The child runs in a job
// object that limits its CPU time and its committed memory and ends it with
// the job's last handle, so it dies with the program; for systems whose job
// objects keep no limits (wine), the child also ends itself once its own
// CPU time is spent (it alone can read it there), and the program watches
// its memory while it waits. The
// child's rasters lie in sections of the paging file: the program takes
// them from the child and maps them, so a raster is never copied.
#include "platform/windows/WindowsApi.h"

#include <psapi.h>

#include <chrono>
#include <cstring>
#include <cwchar>
#include <map>
#include <new>
#include <string>
#include <thread>

#include "platform/child/DecodingChild.h"
#include "platform/windows/WindowsServices.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// The child's order is plain ASCII text (digits and marks): a byte for
// each character either way.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

constexpr wchar_t kChildFlag[] = L"--tessarine-decode-child";
// What the child commits beyond a load's memory: the program and its heap.
constexpr std::uint64_t kChildProgramBytes = std::uint64_t{64} << 20;
constexpr std::uint32_t kMaxRasters = DecodeReply::kMaxRasters;
// The exit code of a child that ended itself at its CPU limit (the
// customer bit set: no system code).
constexpr DWORD kEndedAtCpuLimit = 0xE0DEC0DE;

// A handle closed with its owner.
class Handle {
 public:
  explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : h_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  HANDLE get() const { return h_; }
  HANDLE Release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void Reset(HANDLE h = nullptr) {
    if (h_) CloseHandle(h_);
    h_ = h;
  }

 private:
  HANDLE h_;
};

HANDLE AsHandle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }
NativeFile AsNative(HANDLE h) { return reinterpret_cast<NativeFile>(h); }

// A section of the paging file of `bytes`, mapped.
std::uint8_t* MapNewSection(size_t bytes, HANDLE* section) {
  *section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                static_cast<DWORD>(std::uint64_t{bytes} >> 32), static_cast<DWORD>(bytes), nullptr);
  if (!*section) return nullptr;
  void* view = MapViewOfFile(*section, FILE_MAP_WRITE, 0, 0, bytes);
  if (!view) {
    CloseHandle(*section);
    *section = nullptr;
  }
  return static_cast<std::uint8_t*>(view);
}

// Rasters in sections: the child's, to hand over; and the program's, taken
// from the child, unmapped and closed when done.
class SectionRasters final : public RasterMemory {
 public:
  std::uint8_t* Get(size_t bytes) override {
    HANDLE section = nullptr;
    std::uint8_t* view = MapNewSection(bytes, &section);
    if (view) sections_[view] = section;
    return view;
  }
  void Give(std::uint8_t* pixels, size_t) override {
    UnmapViewOfFile(pixels);
    if (auto it = sections_.find(pixels); it != sections_.end()) {
      CloseHandle(it->second);
      sections_.erase(it);
    }
  }
  void Keep(std::uint8_t* view, HANDLE section) { sections_[view] = section; }
  HANDLE SectionOf(const std::uint8_t* pixels) const {
    auto it = sections_.find(const_cast<std::uint8_t*>(pixels));
    return it == sections_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::uint8_t*, HANDLE> sections_;
};

bool WriteAll(HANDLE pipe, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(pipe, data, size, &written, nullptr) && written == size;
}

bool ReadAll(HANDLE pipe, void* data, DWORD size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    DWORD read = 0;
    if (!::ReadFile(pipe, at, size, &read, nullptr) || read == 0) return false;
    at += read, size -= read;
  }
  return true;
}

std::uint64_t Hundreds(const FILETIME& t) { return std::uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime; }

// ---- The child ----

class Win32ChildSide final : public ChildSide {
 public:
  Win32ChildSide(HANDLE file, HANDLE pipe, HANDLE ack) : file_(file), pipe_(pipe), ack_(ack) {}

  std::optional<std::string_view> ReadFile(size_t max_bytes) override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size)) return std::nullopt;
    const size_t bytes = std::min<size_t>(static_cast<size_t>(size.QuadPart), max_bytes);
    if (bytes == 0) return std::string_view();
    // Mapped: nothing copied, only the pages the decoder reads come in.
    HANDLE mapping = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return std::nullopt;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, bytes);
    CloseHandle(mapping);
    CloseHandle(file_);
    if (!view) throw std::bad_alloc();
    return std::string_view(static_cast<const char*>(view), bytes);
  }
  RasterMemory& Rasters() override { return rasters_; }
  NativeFile HandleOf(const std::uint8_t* pixels) override {
    HANDLE section = rasters_.SectionOf(pixels);
    return section ? AsNative(section) : -1;
  }
  // The reply on its way: its length, its bytes, the number of rasters and
  // their sections' handles as the child holds them.
  [[noreturn]] void Reply(const DecodeReply& reply, const std::vector<NativeFile>& rasters) override {
    const std::string bytes = reply.Encode();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const auto count = static_cast<std::uint32_t>(rasters.size());
    WriteAll(pipe_, &length, sizeof length);
    WriteAll(pipe_, bytes.data(), length);
    WriteAll(pipe_, &count, sizeof count);
    for (NativeFile raster : rasters) {
      const auto value = static_cast<std::uint64_t>(raster);
      WriteAll(pipe_, &value, sizeof value);
    }
    // The program takes the sections from this process: wait for it.
    if (count) WaitForSingleObject(ack_, 30000);
    ExitProcess(0);
  }

 private:
  HANDLE file_, pipe_, ack_;
  SectionRasters rasters_;
};

HANDLE HandleFrom(const wchar_t* text) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

}  // namespace

// The child's arguments: the flag, the format, the file, the largest file it
// reads, the reply's pipe and the program's event.
void ServeAsDecodingChild() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 8 || std::wcscmp(args[1], kChildFlag) != 0) {
    if (args) LocalFree(args);
    return;
  }
  const std::optional<DecodeOrder> order = DecodeOrder::Decode(Narrow(args[2]));
  const HANDLE file = HandleFrom(args[3]);
  const auto max_bytes = static_cast<size_t>(std::wcstoull(args[4], nullptr, 10));
  const HANDLE pipe = HandleFrom(args[5]), ack = HandleFrom(args[6]);
  const std::uint64_t cpu_limit = std::wcstoull(args[7], nullptr, 10) * 10'000'000;
  LocalFree(args);
  if (!order) ExitProcess(1);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // an end, not a dialog
  // The CPU limit kept by the child itself, where the job does not keep it.
  std::thread([cpu_limit] {
    for (;;) {
      Sleep(20);
      FILETIME created, ended, kernel, user;
      if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user) &&
          Hundreds(kernel) + Hundreds(user) >= cpu_limit)
        TerminateProcess(GetCurrentProcess(), kEndedAtCpuLimit);
    }
  }).detach();
  Win32ChildSide child(file, pipe, ack);
  ServeDecoding(child, *order, max_bytes);
}

namespace {

// ---- The program ----

SectionRasters& ProgramRasters() {
  static SectionRasters rasters;
  return rasters;
}

class Win32Child final : public ChildProcess {
 public:
  Win32Child(Handle process, Handle job, Handle reply, Handle ack, DecodeLimits limits)
      : process_(std::move(process)), job_(std::move(job)), reply_(std::move(reply)), ack_(std::move(ack)),
        limits_(limits) {}
  ~Win32Child() override { Kill(); }

  bool Wait(int milliseconds) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    for (;;) {
      DWORD waiting = 0;
      if (PeekNamedPipe(reply_.get(), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) return true;
      if (WaitForSingleObject(process_.get(), 10) == WAIT_OBJECT_0) return true;  // ended, maybe without a word
      // The memory limit, watched here as well for systems whose jobs keep
      // none (the child keeps its CPU limit itself).
      PROCESS_MEMORY_COUNTERS_EX memory{};
      if (K32GetProcessMemoryInfo(process_.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) &&
          memory.PrivateUsage > limits_.memory_bytes + kChildProgramBytes)
        return Stop(End::kMemoryLimit);
      if (milliseconds >= 0 && std::chrono::steady_clock::now() >= until) return false;
    }
  }

  Answer TakeAnswer() override {
    Answer answer;
    DWORD waiting = 0;
    std::uint32_t length = 0, count = 0;
    if (!PeekNamedPipe(reply_.get(), nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) return answer;
    std::string bytes;
    if (!ReadAll(reply_.get(), &length, sizeof length) || length >= (1u << 20)) return answer;
    bytes.resize(length);
    if (!ReadAll(reply_.get(), bytes.data(), length) || !ReadAll(reply_.get(), &count, sizeof count) ||
        count > kMaxRasters)
      return answer;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint64_t value = 0;
      if (!ReadAll(reply_.get(), &value, sizeof value)) return answer;
      HANDLE section = nullptr;
      if (!DuplicateHandle(process_.get(), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)),
                           GetCurrentProcess(), &section, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return answer;
      answer.rasters.push_back(AsNative(section));
    }
    SetEvent(ack_.get());
    answer.bytes = std::move(bytes);
    return answer;
  }

  End Ending() override {
    if (limit_ != End::kOther) return limit_;
    // The job ended the child at a limit, or it failed.
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    if (QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                  nullptr) &&
        accounting.TotalTerminatedProcesses > 0)
      return End::kCpuLimit;
    if (code == kEndedAtCpuLimit) return End::kCpuLimit;
    if (code == STATUS_NO_MEMORY || code == ERROR_NOT_ENOUGH_MEMORY) return End::kMemoryLimit;
    return End::kOther;
  }

  void Kill() override {
    if (process_.get()) TerminateProcess(process_.get(), 1);
  }

 private:
  // Ends the child at a limit the system did not keep.
  bool Stop(End limit) {
    limit_ = limit;
    Kill();
    WaitForSingleObject(process_.get(), 1000);
    return true;
  }

  Handle process_, job_, reply_, ack_;
  const DecodeLimits limits_;
  End limit_ = End::kOther;
};

class Win32ChildPlatform final : public ChildPlatform {
 public:
  std::unique_ptr<ChildProcess> Start(const DecodeOrder& order, NativeFile file, size_t max_file_bytes,
                                      const DecodeLimits& limits) override {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reply_read = nullptr, reply_write = nullptr;
    if (!CreatePipe(&reply_read, &reply_write, &inherit, 1 << 16)) CannotStart("CreatePipe");
    Handle ours(reply_read), theirs(reply_write);
    SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
    Handle ack(CreateEventW(&inherit, TRUE, FALSE, nullptr));
    if (!ack.get()) CannotStart("CreateEvent");
    // The file, inheritable by the child alone.
    HANDLE child_file = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), AsHandle(file), GetCurrentProcess(), &child_file, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
      CannotStart("DuplicateHandle");
    Handle inherited_file(child_file);

    // The job: the child's CPU time and committed memory, and its end with
    // the job's last handle (the program's, which ends with it).
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job.get()) CannotStart("CreateJobObject");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                             JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                             JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limit.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = std::int64_t{limits.cpu_seconds} * 10'000'000;
    limit.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memory_bytes + kChildProgramBytes);
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limit, sizeof limit);

    // Only these handles go to the child.
    HANDLE inherited[] = {inherited_file.get(), theirs.get(), ack.get()};
    SIZE_T list_bytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
    std::string list_memory(list_bytes, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_bytes) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                   nullptr))
      CannotStart("UpdateProcThreadAttribute");

    wchar_t self[MAX_PATH * 4];
    const DWORD self_length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (self_length == 0 || self_length >= MAX_PATH * 4) CannotStart("GetModuleFileName");
    auto number = [](auto v) { return std::to_wstring(static_cast<unsigned long long>(v)); };
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + kChildFlag + L" " +
                           Wide(order.Encode()) + L" " +
                           number(reinterpret_cast<std::uintptr_t>(inherited_file.get())) + L" " +
                           number(max_file_bytes) + L" " + number(reinterpret_cast<std::uintptr_t>(theirs.get())) +
                           L" " + number(reinterpret_cast<std::uintptr_t>(ack.get())) + L" " +
                           number(limits.cpu_seconds);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION child{};
    const BOOL created = CreateProcessW(self, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                        nullptr, &startup.StartupInfo, &child);
    DeleteProcThreadAttributeList(list);
    if (!created) CannotStart("CreateProcess");
    Handle process(child.hProcess), thread(child.hThread);
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    theirs.Reset();  // the child's end: the pipe ends with the child
    return std::make_unique<Win32Child>(std::move(process), std::move(job), std::move(ours), std::move(ack), limits);
  }

  NativeFile FileOfBytes(std::string_view bytes) override {
    // A temporary file only this program sees, gone once closed.
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"tes", 0, name)) throw EReadError();
    Handle file(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file.get()) throw EReadError();
    for (size_t done = 0; done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
      DWORD written = 0;
      if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) throw EReadError();
      done += written;
    }
    SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
    return AsNative(file.Release());
  }

  void Close(NativeFile file) override { CloseHandle(AsHandle(file)); }

  std::unique_ptr<TBitmap> MapRaster(NativeFile handle, int width, int height) override {
    HANDLE section = AsHandle(handle);
    TBitmap::CheckSize(width, height);
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    MEMORY_BASIC_INFORMATION region{};
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    if (!view || !VirtualQuery(view, &region, sizeof region) || region.RegionSize < bytes) {
      if (view) UnmapViewOfFile(view);
      CloseHandle(section);
      return nullptr;
    }
    ProgramRasters().Keep(static_cast<std::uint8_t*>(view), section);
    return TBitmap::Adopt(width, height, static_cast<std::uint8_t*>(view), ProgramRasters());
  }

 private:
  [[noreturn]] static void CannotStart(const char* call) {
    throw EOutOfResources(Ansi("画像を読み込めません (子プロセスを起動できません: ") + Ansi(call) + " " +
                          std::to_string(GetLastError()) + Ansi(")"));
  }
};

}  // namespace

std::unique_ptr<ChildPlatform> MakeWin32ChildPlatform() { return std::make_unique<Win32ChildPlatform>(); }
