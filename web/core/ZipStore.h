#pragma once
// A zip archive of stored (uncompressed) entries, as tiles and pages gain
// nothing from compression: names in UTF-8 (flagged so), CRC-32 from zlib,
// one modification time for all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZipStore {
 public:
  // `dos_date` and `dos_time` as the format keeps them (date: years since
  // 1980 << 9 | month << 5 | day; time: hours << 11 | minutes << 5 | seconds / 2).
  ZipStore(std::uint16_t dos_date, std::uint16_t dos_time) : date_(dos_date), time_(dos_time) {}

  // A folder entry: `name` ends in "/".
  void AddFolder(const std::string& name) { Add(name, {}); }
  void Add(const std::string& name, std::string_view bytes);
  // The archive: the entries, then the central directory.
  std::string Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc, size, offset;
  };
  std::uint16_t date_, time_;
  std::string data_;
  std::vector<Entry> entries_;
};
