/*
 * Records each creation only after the wrapped file system has succeeded, so the two lists hold
 * what Undo may remove, in the order made.
 */
#include "platform/sysutils/UndoableFileSystem.h"

FileError UndoableFileSystem::CreateDir(const std::string& path) {
  const FileError error = base_.CreateDir(path);
  if (error == FileError::kNone) dirs_.push_back(path);
  return error;
}

void UndoableFileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  base_.WriteNewFile(path, bytes);  // a file it cannot write whole it takes back itself
  files_.push_back(path);
}

void UndoableFileSystem::Undo() {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) base_.RemoveFile(*it);
  // Newest first lets nested folders go: with a made before a/b, a/b is removed first, leaving a
  // empty.
  for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) base_.RemoveDir(*it);
  files_.clear();
  dirs_.clear();
}

std::vector<std::string> UndoableFileSystem::Made() const {
  std::vector<std::string> made = dirs_;
  made.insert(made.end(), files_.begin(), files_.end());
  return made;
}
