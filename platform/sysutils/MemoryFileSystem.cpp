/*
 * Keeps folders as a list of paths and files as a map from path to bytes, with created_
 * remembering the order in which files appeared. The keys of files_ and the entries of created_
 * must stay the same set: writing, putting, removing and taking each update both. Folders are
 * stored without a trailing slash, so folder paths pass through Normal before they are looked up.
 */
#include "platform/sysutils/MemoryFileSystem.h"

#include <algorithm>

#include "platform/sysutils/Exceptions.h"

namespace {

// "/a/b" gives "/a"; "/a" gives "/", and so does a name without any slash.
std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Normal(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool MemoryFileSystem::IsDir(const std::string& path) const {
  return path == "/" || std::find(dirs_.begin(), dirs_.end(), path) != dirs_.end();
}

FileError MemoryFileSystem::CreateDir(const std::string& raw) {
  const std::string path = Normal(raw);
  if (path.empty() || path[0] != '/') return FileError::kBadName;
  // Files and folders share one set of names, so either kind blocks a new folder.
  if (IsDir(path) || files_.count(path)) return FileError::kExists;
  if (!IsDir(Parent(path))) return FileError::kNoFolder;
  dirs_.push_back(path);
  return FileError::kNone;
}

void MemoryFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') throw EFCreateError(path, FileError::kBadName);
  if (IsDir(path) || files_.count(path)) throw EFCreateError(path, FileError::kExists);
  if (!IsDir(Parent(path))) throw EFCreateError(path, FileError::kNoFolder);
  files_[path] = std::string(bytes);
  created_.push_back(path);
}

bool MemoryFileSystem::Exists(const std::string& path) { return IsDir(Normal(path)) || files_.count(path); }

size_t MemoryFileSystem::ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) {
  auto it = files_.find(path);
  if (it == files_.end()) throw EFOpenError(path);
  if (it->second.size() > max_bytes)
    throw FileTooLarge(path);
  // Memory is asked for only after both checks have passed, so a refused file costs the caller no
  // buffer.
  std::copy(it->second.begin(), it->second.end(), place(it->second.size()));
  return it->second.size();
}

void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
  // A replaced file keeps its old place in the order and is not listed twice.
  if (!files_.count(path)) created_.push_back(path);
  files_[path] = std::move(bytes);
}

bool MemoryFileSystem::RemoveFile(const std::string& path) {
  if (!files_.erase(path)) return false;
  created_.erase(std::remove(created_.begin(), created_.end(), path), created_.end());
  return true;
}

bool MemoryFileSystem::RemoveDir(const std::string& raw) {
  const std::string path = Normal(raw);
  // IsDir accepts "/" although dirs_ does not hold it, so the root has to be refused separately.
  if (path == "/" || !IsDir(path)) return false;
  for (const auto& [file, bytes] : files_)
    if (Parent(file) == path) return false;
  for (const std::string& dir : dirs_)
    if (Parent(dir) == path) return false;
  dirs_.erase(std::remove(dirs_.begin(), dirs_.end(), path), dirs_.end());
  return true;
}

std::string MemoryFileSystem::Take(const std::string& path) {
  auto it = files_.find(path);
  // The bytes are moved out first, because RemoveFile erases the entry that holds them.
  std::string bytes = it == files_.end() ? std::string() : std::move(it->second);
  RemoveFile(path);
  return bytes;
}

std::vector<std::pair<std::string, std::string>> MemoryFileSystem::TakeFolder(const std::string& raw) {
  const std::string folder = Normal(raw);
  std::vector<std::pair<std::string, std::string>> taken;
  std::vector<std::string> kept;
  for (const std::string& path : created_) {
    // Only files directly in the folder are taken: for "/out", "/out/a.png" is handed over as
    // "a.png", while "/out/sub/b.png" is kept.
    if (Parent(path) == folder) {
      taken.emplace_back(path.substr(folder.size() + 1), std::move(files_[path]));
      files_.erase(path);
    } else {
      kept.push_back(path);
    }
  }
  created_ = std::move(kept);
  dirs_.erase(std::remove(dirs_.begin(), dirs_.end(), folder), dirs_.end());
  return taken;
}

std::optional<std::string_view> MemoryFileSystem::Contents(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  // A std::map does not move its entries, so adding other files leaves this view valid.
  return std::string_view(it->second);
}
