/*
 * Builds a zip archive in memory. Adding an entry appends its local header, name and raw bytes to
 * data_, and records in entries_ what the directory will need. Finish works on a copy of data_, so
 * it leaves the store unchanged and more entries can follow.
 */
#include "web/core/ZipStore.h"

#include <zlib.h>

namespace {

// Lowest byte first, whatever the host's byte order: 20 in 2 bytes becomes 14 00 in hex. Higher
// bytes are dropped, so the value must fit.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

constexpr std::uint16_t kVersion = 20;     // 2.0: folders
constexpr std::uint16_t kUtf8Names = 1 << 11;

}  // namespace

void ZipStore::Add(const std::string& name, std::string_view bytes) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  // Must precede the writes below: data_.size() is still where this entry's header starts, 0 for
  // the first.
  entries_.push_back({name, crc, static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(data_.size())});
  Put(data_, 0x04034B50, 4);
  Put(data_, kVersion, 2);
  Put(data_, kUtf8Names, 2);
  Put(data_, 0, 2);  // stored
  Put(data_, time_, 2);
  Put(data_, date_, 2);
  Put(data_, crc, 4);
  // Compressed, then uncompressed size: equal because the bytes are stored.
  Put(data_, static_cast<std::uint32_t>(bytes.size()), 4);
  Put(data_, static_cast<std::uint32_t>(bytes.size()), 4);
  Put(data_, static_cast<std::uint32_t>(name.size()), 2);
  Put(data_, 0, 2);
  data_ += name;
  data_ += bytes;
}

std::string ZipStore::Finish() {
  std::string out = data_;
  const auto directory = static_cast<std::uint32_t>(out.size());
  for (const Entry& e : entries_) {
    const bool folder = !e.name.empty() && e.name.back() == '/';
    Put(out, 0x02014B50, 4);
    Put(out, 3 << 8 | kVersion, 2);  // made on Unix: the attributes below are its modes
    Put(out, kVersion, 2);
    Put(out, kUtf8Names, 2);
    Put(out, 0, 2);
    Put(out, time_, 2);
    Put(out, date_, 2);
    Put(out, e.crc, 4);
    Put(out, e.size, 4);
    Put(out, e.size, 4);
    Put(out, static_cast<std::uint32_t>(e.name.size()), 2);
    Put(out, 0, 2);  // extra
    Put(out, 0, 2);  // comment
    Put(out, 0, 2);  // disk
    Put(out, 0, 2);  // internal attributes
    // Unix mode in the high half, DOS directory bit in the low: a folder gives 0x41ED0010.
    Put(out, (folder ? 040755u : 0100644u) << 16 | (folder ? 0x10 : 0), 4);
    Put(out, e.offset, 4);
    out += e.name;
  }
  // Taken before the end record is appended, so it covers the directory alone.
  const auto size = static_cast<std::uint32_t>(out.size()) - directory;
  Put(out, 0x06054B50, 4);
  Put(out, 0, 2);
  Put(out, 0, 2);
  Put(out, static_cast<std::uint32_t>(entries_.size()), 2);
  Put(out, static_cast<std::uint32_t>(entries_.size()), 2);
  Put(out, size, 4);
  Put(out, directory, 4);
  Put(out, 0, 2);
  return out;
}
