/*
 * Gives equal tiles one number, so that a board is judged by comparing integers, not pictures.
 */
#include "export/TileLooks.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>

std::vector<int> TileLooks(const std::vector<std::string>& tiles, bool numbered) {
  std::vector<int> looks(tiles.size());
  std::map<std::string_view, int> first;
  for (size_t k = 0; k < tiles.size(); ++k) {
    const int own = static_cast<int>(k) + 1;
    // emplace keeps an earlier entry: tiles A, B, A give 1, 2, 1.
    looks[k] = numbered ? own : first.emplace(tiles[k], own).first->second;
  }
  return looks;
}

bool LooksSolved(const std::vector<int>& board, const std::vector<int>& looks) {
  for (size_t cell = 0; cell < board.size(); ++cell) {
    const int tile = board[cell];
    // The gap, 0, has no entry at tile - 1.
    if (tile && looks[static_cast<size_t>(tile - 1)] != looks[cell]) return false;
  }
  return true;
}

bool AllLookAlike(const std::vector<int>& looks) {
  // Tile 1 has look 1, so alike means all 1; true when empty.
  return std::all_of(looks.begin(), looks.end(), [](int look) { return look == 1; });
}
