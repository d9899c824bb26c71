#include "platform/sysutils/MemoryFileSystem.h"

#include <algorithm>

#include "platform/sysutils/Exceptions.h"

namespace {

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

bool MemoryFileSystem::CreateDir(const std::string& raw) {
  const std::string path = Normal(raw);
  if (path.empty() || path[0] != '/' || IsDir(path) || files_.count(path) || !IsDir(Parent(path))) return false;
  dirs_.push_back(path);
  return true;
}

void MemoryFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/' || IsDir(path) || files_.count(path) || !IsDir(Parent(path)))
    throw EFCreateError(path);
  files_[path] = std::string(bytes);
  created_.push_back(path);
}

bool MemoryFileSystem::Exists(const std::string& path) { return IsDir(Normal(path)) || files_.count(path); }

std::string MemoryFileSystem::ReadFile(const std::string& path, size_t max_bytes) {
  auto it = files_.find(path);
  if (it == files_.end()) throw EFOpenError(path);
  if (it->second.size() > max_bytes)
    throw EOutOfResources(Ansi("ファイル ") + PathForMessage(path) + Ansi(" は大きすぎて読み込めません"));
  return it->second;
}

void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
  if (!files_.count(path)) created_.push_back(path);
  files_[path] = std::move(bytes);
}

void MemoryFileSystem::Remove(const std::string& path) {
  files_.erase(path);
  created_.erase(std::remove(created_.begin(), created_.end(), path), created_.end());
}

std::string MemoryFileSystem::Take(const std::string& path) {
  auto it = files_.find(path);
  std::string bytes = it == files_.end() ? std::string() : std::move(it->second);
  Remove(path);
  return bytes;
}

std::vector<std::pair<std::string, std::string>> MemoryFileSystem::TakeFolder(const std::string& raw) {
  const std::string folder = Normal(raw);
  std::vector<std::pair<std::string, std::string>> taken;
  std::vector<std::string> kept;
  for (const std::string& path : created_) {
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
