/*
 * Walks the gap of a solved board through random swaps with its neighbours, all drawn from one
 * seeded generator, until the tiles no longer look solved; a player can undo such swaps, so a
 * solution exists.
 */
#include "export/BoardShuffle.h"

#include <cstddef>

#include "export/TileLooks.h"

namespace {

// SplitMix64: small, fast and the same everywhere.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

}  // namespace

std::vector<int> ShuffledBoard(int grid, std::uint64_t seed, const std::vector<int>& looks) {
  const int cells = grid * grid;
  std::vector<int> board(static_cast<std::size_t>(cells));
  for (int cell = 0; cell < cells; ++cell) board[static_cast<std::size_t>(cell)] = cell + 1 < cells ? cell + 1 : 0;
  if (AllLookAlike(looks)) return board;  // nothing can look otherwise
  Generator random(seed);
  int gap = cells - 1, previous = -1;
  // True at first, since the board starts solved; a further pass goes on from the board, gap and
  // generator state the last one left.
  while (LooksSolved(board, looks)) {
    // As many moves as the scripted page makes: enough to mix any grid.
    for (int move = 0; move < cells * 25; ++move) {
      int choices[4], count = 0;
      const int row = gap / grid, column = gap % grid;
      for (const int next : {row > 0 ? gap - grid : -1, row + 1 < grid ? gap + grid : -1,
                             column > 0 ? gap - 1 : -1, column + 1 < grid ? gap + 1 : -1})
        if (next >= 0 && next != previous) choices[count++] = next;  // never straight back
      // From grid 2 up `count` is never zero: even a corner has two neighbours, and at most one of
      // them is `previous`.
      const int next = choices[random.Next() % static_cast<std::uint64_t>(count)];
      board[static_cast<std::size_t>(gap)] = board[static_cast<std::size_t>(next)];
      board[static_cast<std::size_t>(next)] = 0;
      previous = gap;
      gap = next;
    }
  }
  return board;
}
