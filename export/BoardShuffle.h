#pragma once
// The modern page's starting board for a player without scripts: random
// legal moves of the gap from the solved board, so that it is always
// solvable, repeated until it no longer looks whole (TileLooks.h); where
// every tile looks the same, the solved board itself. The same seed gives
// the same board on every platform (a generator and a reduction of our own,
// not the standard library's, whose distributions differ between them).
#include <cstdint>
#include <vector>

// The tile in each cell of a `grid` x `grid` board in reading order, tiles
// from 1, 0 for the gap; `looks` as TileLooks gives them.
std::vector<int> ShuffledBoard(int grid, std::uint64_t seed, const std::vector<int>& looks);
