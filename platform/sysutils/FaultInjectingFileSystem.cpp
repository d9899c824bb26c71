/*
 * Asks the test's predicates before passing a call to the wrapped file system, and throws or
 * returns the chosen failure when one matches. An unset predicate denies nothing. Writes also draw
 * on a shared byte budget.
 */
#include "platform/sysutils/FaultInjectingFileSystem.h"

#include <algorithm>

#include "platform/sysutils/Exceptions.h"

FileError FaultInjectingFileSystem::CreateDir(const std::string& path) {
  if (deny_create_dir_ && deny_create_dir_(path)) return deny_create_dir_cause_;
  return base_.CreateDir(path);
}

// A full disk as the system has it: the file made, part of it written, then
// taken away again.
void FaultInjectingFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (deny_create_ && deny_create_(path)) throw EFCreateError(path, deny_create_cause_);
  // With 10 bytes free, a 6-byte write leaves 4. A second one then writes 4 bytes, has its file
  // removed and throws, and the 4 remain free because the removed file no longer takes space.
  size_t fits = std::min(bytes.size(), free_bytes_);
  base_.WriteNewFile(path, bytes.substr(0, fits));
  if (fits < bytes.size()) {
    base_.RemoveFile(path);
    throw EWriteError(path, FileError::kNoSpace);
  }
  // The maximum value stands for an unlimited disk and is not counted down.
  if (free_bytes_ != std::numeric_limits<size_t>::max()) free_bytes_ -= fits;
}

size_t FaultInjectingFileSystem::ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) {
  if (deny_read_ && deny_read_(path)) throw EFOpenError(path);
  return base_.ReadFileInto(path, max_bytes, place);
}

std::optional<NativeFile> FaultInjectingFileSystem::OpenForReading(const std::string& path, size_t max_bytes) {
  if (deny_read_ && deny_read_(path)) throw EFOpenError(path);
  return base_.OpenForReading(path, max_bytes);
}

std::optional<std::string_view> FaultInjectingFileSystem::Contents(const std::string& path) {
  if (deny_read_ && deny_read_(path)) throw EFOpenError(path);
  return base_.Contents(path);
}
