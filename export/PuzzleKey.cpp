/*
 * Feeds the tile count, the flag, then each tile's length and bytes into one running hash, and
 * spells its 64 bits in hex.
 */
#include "export/PuzzleKey.h"

#include <cstdint>
#include <string_view>

namespace {

// FNV-1a, 64 bits: small and the same everywhere; a key, not a secret.
class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) hash_ = (hash_ ^ static_cast<std::uint8_t>(c)) * 0x100000001B3u;
  }
  void Add(std::uint64_t n) {
    char bytes[8];
    // Shifts, low byte first, keep the key free of the host's byte order.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(n >> (8 * i));
    Add(std::string_view(bytes, sizeof bytes));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325u;
};

}  // namespace

std::string PuzzleKey(const std::vector<std::string>& tiles, bool numbered) {
  Fnv1a hash;
  hash.Add(std::uint64_t{tiles.size()});
  hash.Add(std::uint64_t{numbered});
  for (const std::string& tile : tiles) {
    // The length marks where a tile ends: without it "ab", "c" and "a", "bc" would feed the same
    // bytes.
    hash.Add(std::uint64_t{tile.size()});
    hash.Add(tile);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 0; i < 16; ++i) key[static_cast<size_t>(i)] = kDigits[(hash.Value() >> (60 - 4 * i)) & 15];
  return key;
}
