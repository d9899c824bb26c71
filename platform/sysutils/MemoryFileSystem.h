#pragma once
// A file system held in memory, with the same contract as the operating
// system's: one level of folders at a time, new files only, reads of what is
// there. The browser's file system (the page hands over the picture files
// and collects the puzzle's), and a plain one for tests. Paths use "/";
// "/" itself always exists.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sysutils/FileSystem.h"

class MemoryFileSystem final : public FileSystem {
 public:
  FileError CreateDir(const std::string& path) override;
  void WriteNewFile(const std::string& path, std::string_view bytes) override;
  bool Exists(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool RemoveDir(const std::string& path) override;
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override;
  std::optional<std::string_view> Contents(const std::string& path) override;

  // Puts a file there, replacing whatever was at `path` (its folder must
  // exist).
  void Put(const std::string& path, std::string bytes);
  // Removes the folder `path` and hands over its files, names and bytes, in
  // the order they were created.
  std::vector<std::pair<std::string, std::string>> TakeFolder(const std::string& path);
  // Removes a file and hands over its bytes (none when there is no file).
  std::string Take(const std::string& path);

 private:
  bool IsDir(const std::string& path) const;

  std::vector<std::string> dirs_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> created_;  // file paths in the order of creation
};
