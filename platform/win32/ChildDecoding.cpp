// Decoding in a child process, on Windows. The program starts itself again
// with "--tessarine-decode-child", inheriting nothing but the file (in a
// section of the paging file), the write end of a pipe for the reply and an
// event the program sets once it has taken the raster. The child runs in a
// job object that limits its CPU time and its committed memory and ends it
// with the job; the program also watches both while it waits, for systems
// whose job objects do not. The child's rasters lie in sections too: the
// program takes the raster's section from the child and maps it, so the
// raster is never copied.
#include "platform/win32/WindowsApi.h"

#include <psapi.h>

#include <chrono>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>

#include "platform/graphics/DecodeReply.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"

namespace {

constexpr wchar_t kChildFlag[] = L"--tessarine-decode-child";
// What the child commits beyond a load's memory: the program and its heap.
constexpr std::uint64_t kChildProgramBytes = std::uint64_t{64} << 20;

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

// A section of the paging file of `bytes`, mapped.
std::uint8_t* MapNewSection(size_t bytes, bool inheritable, HANDLE* section) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, inheritable ? TRUE : FALSE};
  *section = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE,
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
    std::uint8_t* view = MapNewSection(bytes, false, &section);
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

SectionRasters& ProgramRasters() {
  static SectionRasters rasters;
  return rasters;
}

bool WriteAll(HANDLE pipe, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(pipe, data, size, &written, nullptr) && written == size;
}

bool ReadAll(HANDLE pipe, void* data, DWORD size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    DWORD read = 0;
    if (!ReadFile(pipe, at, size, &read, nullptr) || read == 0) return false;
    at += read, size -= read;
  }
  return true;
}

// The reply on its way: its length, its bytes, the raster's section handle
// as the child holds it (0 for none).
[[noreturn]] void Reply(HANDLE pipe, HANDLE ack, const DecodeReply& reply, HANDLE section) {
  const std::string bytes = reply.Encode();
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(section));
  WriteAll(pipe, &length, sizeof length);
  WriteAll(pipe, bytes.data(), length);
  WriteAll(pipe, &value, sizeof value);
  // The program takes the section from this process: wait for it.
  if (section) WaitForSingleObject(ack, 30000);
  ExitProcess(0);
}

DecodeReply OutOfMemory() {
  DecodeReply reply;
  reply.kind = DecodeReply::kOutOfMemory;
  return reply;
}

HANDLE HandleFrom(const wchar_t* text) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

}  // namespace

// The child's arguments: the flag, the format, the file's section and size,
// the reply's pipe and the program's event.
void ServeAsDecodingChild(int, char**) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 7 || std::wcscmp(args[1], kChildFlag) != 0) {
    if (args) LocalFree(args);
    return;
  }
  const auto format = static_cast<PictureFormat>(std::wcstol(args[2], nullptr, 10));
  const HANDLE file_section = HandleFrom(args[3]);
  const auto size = static_cast<size_t>(std::wcstoull(args[4], nullptr, 10));
  const HANDLE pipe = HandleFrom(args[5]), ack = HandleFrom(args[6]);
  LocalFree(args);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // an end, not a dialog

  const void* file = size ? MapViewOfFile(file_section, FILE_MAP_READ, 0, 0, size) : nullptr;
  if (size && !file) Reply(pipe, ack, OutOfMemory(), nullptr);
  SectionRasters rasters;
  TBitmap::UseRasterMemory(&rasters);
  std::unique_ptr<TBitmap> bitmap;
  DecodeReply reply = DecodeForReply(format, std::string_view(static_cast<const char*>(file), size), &bitmap);
  HANDLE section = nullptr;
  if (reply.kind == DecodeReply::kDone && !bitmap->Empty()) {
    section = rasters.SectionOf(bitmap->ScanLine(0));
    if (!section) {  // a small raster, from the heap
      const size_t bytes = static_cast<size_t>(bitmap->Width()) * bitmap->Height() * 3;
      std::uint8_t* shared = rasters.Get(bytes);
      if (!shared) Reply(pipe, ack, OutOfMemory(), nullptr);
      std::memcpy(shared, bitmap->ScanLine(0), bytes);
      section = rasters.SectionOf(shared);
    }
  }
  Reply(pipe, ack, reply, section);
}

namespace {

std::uint64_t Hundreds(const FILETIME& t) { return std::uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime; }

class ChildJob final : public DecodeJob {
 public:
  ChildJob(Handle process, Handle job, Handle reply, Handle ack)
      : process_(std::move(process)), job_(std::move(job)), reply_(std::move(reply)), ack_(std::move(ack)),
        started_(std::chrono::steady_clock::now()) {}
  ~ChildJob() override { Abandon(); }

  bool Wait(int milliseconds) override {
    const DecodeLimits& limits = CurrentDecodeLimits();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    while (!over_) {
      DWORD waiting = 0;
      if (PeekNamedPipe(reply_.get(), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        TakeReply();
        break;
      }
      if (WaitForSingleObject(process_.get(), 10) == WAIT_OBJECT_0) {  // ended without a word
        DWORD still = 0;
        if (PeekNamedPipe(reply_.get(), nullptr, 0, nullptr, &still, nullptr) && still > 0) TakeReply();
        over_ = true;
        break;
      }
      // The limits, watched here as well. Where the system keeps no times
      // of another process's running threads (wine: they stand still), the
      // time on the clock stands for them: the child is one thread that
      // waits for nothing, its CPU time never the greater.
      FILETIME created, ended, kernel, user;
      const std::uint64_t running =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_).count() * 10;
      std::uint64_t cpu = 0;
      if (GetProcessTimes(process_.get(), &created, &ended, &kernel, &user)) cpu = Hundreds(kernel) + Hundreds(user);
      if (running > 20'000'000 && cpu < running / 10) cpu = running;
      if (cpu > std::uint64_t(limits.cpu_seconds) * 10'000'000) End(Limit::kTime);
      PROCESS_MEMORY_COUNTERS_EX memory{};
      if (K32GetProcessMemoryInfo(process_.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) &&
          memory.PrivateUsage > limits.memory_bytes + kChildProgramBytes)
        End(Limit::kMemory);
      if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(limits.wall_seconds)) End(Limit::kTime);
      if (!over_ && milliseconds >= 0 && std::chrono::steady_clock::now() >= until) return false;
    }
    return true;
  }

  void Abandon() override {
    if (process_.get()) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), INFINITE);
    }
    over_ = true;
  }

  std::unique_ptr<TBitmap> Result() override {
    Wait(-1);
    if (limit_ == Limit::kTime) throw DecodingTookTooLong();
    if (limit_ == Limit::kMemory) throw DecodingTookTooMuchMemory();
    const DecodeReply reply = DecodeReply::Decode(answer_);
    if (reply.kind != DecodeReply::kDone) {
      if (reply.kind != DecodeReply::kFailed) reply.Throw();
      // No reply: the job ended the child at a limit, or it failed.
      JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
      DWORD code = 0;
      GetExitCodeProcess(process_.get(), &code);
      if (QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                    nullptr) &&
          accounting.TotalTerminatedProcesses > 0)
        throw DecodingTookTooLong();
      if (code == STATUS_NO_MEMORY || code == ERROR_NOT_ENOUGH_MEMORY) throw DecodingTookTooMuchMemory();
      throw DecodingEndedAbruptly();
    }
    if (reply.width == 0 || reply.height == 0) return std::make_unique<TBitmap>(reply.width, reply.height);
    TBitmap::CheckSize(reply.width, reply.height);
    const size_t bytes = static_cast<size_t>(reply.width) * reply.height * 3;
    HANDLE section = nullptr;
    const bool taken = DuplicateHandle(process_.get(), child_section_, GetCurrentProcess(), &section, 0, FALSE,
                                       DUPLICATE_SAME_ACCESS);
    SetEvent(ack_.get());
    if (!taken) throw DecodingEndedAbruptly();
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, bytes);
    if (!view) {
      CloseHandle(section);
      throw DecodingTookTooMuchMemory();
    }
    ProgramRasters().Keep(static_cast<std::uint8_t*>(view), section);
    return TBitmap::Adopt(reply.width, reply.height, static_cast<std::uint8_t*>(view), ProgramRasters());
  }

 private:
  enum class Limit { kNone, kTime, kMemory };

  void TakeReply() {
    std::uint32_t length = 0;
    std::uint64_t value = 0;
    std::string bytes;
    if (ReadAll(reply_.get(), &length, sizeof length) && length < (1u << 20)) {
      bytes.resize(length);
      if (ReadAll(reply_.get(), bytes.data(), length) && ReadAll(reply_.get(), &value, sizeof value)) {
        answer_ = std::move(bytes);
        child_section_ = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
      }
    }
    over_ = true;
  }

  void End(Limit limit) {
    limit_ = limit;
    Abandon();
  }

  Handle process_, job_, reply_, ack_;
  std::chrono::steady_clock::time_point started_;
  std::string answer_;
  HANDLE child_section_ = nullptr;  // a handle value in the child
  Limit limit_ = Limit::kNone;
  bool over_ = false;
};

}  // namespace

std::unique_ptr<DecodeJob> StartDecoding(PictureFormat format, const std::string& path, size_t max_file_bytes) {
  // The file goes straight into the section the child reads: held once.
  Handle file_section;
  std::uint8_t* view = nullptr;
  const size_t read = FileSystem::Current().ReadFileInto(path, max_file_bytes, [&](size_t size) -> char* {
    if (size == 0) return nullptr;
    HANDLE section = nullptr;
    view = MapNewSection(size, true, &section);
    if (!view) throw DecodingTookTooMuchMemory();
    file_section.Reset(section);
    return reinterpret_cast<char*>(view);
  });
  if (view) UnmapViewOfFile(view);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE reply_read = nullptr, reply_write = nullptr;
  if (!CreatePipe(&reply_read, &reply_write, &inherit, 1 << 16)) throw DecodingEndedAbruptly();
  Handle ours(reply_read), theirs(reply_write);
  SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
  Handle ack(CreateEventW(&inherit, TRUE, FALSE, nullptr));

  // The job: the child's CPU time and committed memory, and its end with the
  // job's last handle.
  Handle job(CreateJobObjectW(nullptr, nullptr));
  const DecodeLimits& limits = CurrentDecodeLimits();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
  limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                           JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                           JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  limit.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = std::int64_t{limits.cpu_seconds} * 10'000'000;
  limit.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memory_bytes + kChildProgramBytes);
  if (job.get()) SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limit, sizeof limit);

  // Only these handles go to the child.
  HANDLE inherited[] = {file_section.get() ? file_section.get() : ack.get(), theirs.get(), ack.get()};
  const DWORD inherited_count = file_section.get() ? 3 : 2;
  SIZE_T list_bytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
  std::string list_memory(list_bytes, '\0');
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  InitializeProcThreadAttributeList(list, 1, 0, &list_bytes);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited + (file_section.get() ? 0 : 1),
                            inherited_count * sizeof(HANDLE), nullptr, nullptr);

  wchar_t self[MAX_PATH * 4];
  const DWORD self_length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  if (self_length == 0 || self_length >= MAX_PATH * 4) throw DecodingEndedAbruptly();
  auto number = [](auto v) { return std::to_wstring(static_cast<unsigned long long>(v)); };
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + kChildFlag + L" " + number(static_cast<int>(format)) +
                         L" " + number(reinterpret_cast<std::uintptr_t>(file_section.get())) + L" " + number(read) +
                         L" " + number(reinterpret_cast<std::uintptr_t>(theirs.get())) + L" " +
                         number(reinterpret_cast<std::uintptr_t>(ack.get()));
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = list;
  PROCESS_INFORMATION child{};
  const BOOL created = CreateProcessW(self, command.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                      nullptr, &startup.StartupInfo, &child);
  DeleteProcThreadAttributeList(list);
  if (!created) throw DecodingEndedAbruptly();
  Handle process(child.hProcess), thread(child.hThread);
  if (job.get()) AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  theirs.Reset();  // the child's end: the pipe ends with the child
  return std::make_unique<ChildJob>(std::move(process), std::move(job), std::move(ours), std::move(ack));
}
