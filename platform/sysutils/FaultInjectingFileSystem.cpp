#include "platform/sysutils/FaultInjectingFileSystem.h"

#include <algorithm>

#include "platform/sysutils/Exceptions.h"

bool FaultInjectingFileSystem::CreateDir(const std::string& path) {
  if (deny_create_dir_ && deny_create_dir_(path)) return false;
  return base_.CreateDir(path);
}

void FaultInjectingFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (deny_create_ && deny_create_(path)) throw EFCreateError(path);
  size_t fits = std::min(bytes.size(), free_bytes_);
  base_.WriteNewFile(path, bytes.substr(0, fits));
  if (free_bytes_ != std::numeric_limits<size_t>::max()) free_bytes_ -= fits;
  if (fits < bytes.size()) throw EWriteError();
}

std::string FaultInjectingFileSystem::ReadFile(const std::string& path, size_t max_bytes) {
  if (deny_read_ && deny_read_(path)) throw EFOpenError(path);
  return base_.ReadFile(path, max_bytes);
}
