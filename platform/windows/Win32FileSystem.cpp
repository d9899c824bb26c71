// The file system on Windows, through the wide functions: paths are the
// program's code page 932 strings. Devices are refused as files that cannot
// be opened or created, whatever their name ("CON", "NUL", "COM1.jpg",
// "\\.\..."), before anything is read from or written to them.
#include "platform/windows/WindowsApi.h"

#include <memory>
#include <optional>

#include "platform/sysutils/Exceptions.h"
#include "platform/windows/WindowsServices.h"
#include "platform/sysutils/PathPieces.h"
#include "platform/windows/WideText.h"

namespace {

struct CloseHandleDeleter {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Handle = std::unique_ptr<void, CloseHandleDeleter>;

// The device namespace, where no picture or puzzle lives, and the names
// Windows keeps for devices in every folder, with any extension: CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9.
bool IsDevicePath(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return true;
  return IsWindowsDeviceName(ExtractFileName(path, PathStyle::WindowsUnicode));
}

// A handle of a file on a disk; a console, a pipe or another device is not.
bool IsDiskFile(HANDLE h) {
  if (GetFileType(h) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileError Cause(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS: case ERROR_FILE_EXISTS: return FileError::kExists;
    case ERROR_INVALID_NAME: case ERROR_FILENAME_EXCED_RANGE: case ERROR_BAD_PATHNAME: case ERROR_DIRECTORY:
      return FileError::kBadName;
    case ERROR_PATH_NOT_FOUND: case ERROR_FILE_NOT_FOUND: return FileError::kNoFolder;
    case ERROR_WRITE_PROTECT: return FileError::kReadOnly;
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return FileError::kDenied;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return FileError::kNoSpace;
    case ERROR_FILE_TOO_LARGE: return FileError::kTooLarge;
    case ERROR_CRC: case ERROR_WRITE_FAULT: case ERROR_GEN_FAILURE: return FileError::kIo;
    default: return FileError::kOther;
  }
}

class Win32FileSystem final : public FileSystem {
 public:
  FileError CreateDir(const std::string& path) override {
    if (path.empty() || IsDevicePath(path)) return FileError::kBadName;
    return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) ? FileError::kNone : Cause(GetLastError());
  }

  void WriteNewFile(const std::string& path, std::string_view bytes) override {
    if (IsDevicePath(path)) throw EFCreateError(path, FileError::kBadName);
    // CREATE_NEW: whatever is there stays; a link is the name's own entry.
    Handle h(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (h.get() == INVALID_HANDLE_VALUE) throw EFCreateError(path, Cause(GetLastError()));
    if (!IsDiskFile(h.get())) throw EFCreateError(path, FileError::kBadName);
    auto fail = [&](DWORD error) {
      CloseHandle(h.release());
      RemoveFile(path);  // ours: it was made new
      throw EWriteError(path, Cause(error ? error : ERROR_DISK_FULL));
    };
    size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
      DWORD written = 0;
      if (!::WriteFile(h.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) fail(GetLastError());
      done += written;
    }
    if (!CloseHandle(h.release())) fail(GetLastError());
  }

  bool RemoveFile(const std::string& path) override {
    return !IsDevicePath(path) && DeleteFileW(WideFromUtf8(path).c_str()) != 0;
  }

  bool RemoveDir(const std::string& path) override {
    return !IsDevicePath(path) && RemoveDirectoryW(WideFromUtf8(path).c_str()) != 0;
  }

  bool Exists(const std::string& path) override {
    return !path.empty() && GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    size_t total = 0;
    Handle h = OpenChecked(path, max_bytes, &total);
    char* bytes = place(total);
    size_t done = 0;
    while (done < total) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(total - done, 1 << 30));
      DWORD read = 0;
      if (!::ReadFile(h.get(), bytes + done, chunk, &read, nullptr)) throw EReadError();
      if (read == 0) break;  // the file shrank while we read it
      done += read;
    }
    return done;
  }

  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    size_t total = 0;
    return reinterpret_cast<NativeFile>(OpenChecked(path, max_bytes, &total).release());
  }

 private:
  // The file opened to read, checked: a file on a disk, no larger than
  // `max_bytes`; its size.
  static Handle OpenChecked(const std::string& path, size_t max_bytes, size_t* total) {
    if (IsDevicePath(path)) throw EFOpenError(path);
    Handle h(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.get() == INVALID_HANDLE_VALUE || !IsDiskFile(h.get())) throw EFOpenError(path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.get(), &size)) throw EReadError();
    if (static_cast<unsigned long long>(size.QuadPart) > max_bytes) throw FileTooLarge(path);
    *total = static_cast<size_t>(size.QuadPart);
    return h;
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }
