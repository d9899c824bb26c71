#pragma once
// Which of a modern puzzle's tiles look the same, and when a board looks
// whole. Tiles whose pictures are the same bytes (the blank parts of a
// typed text, a plain colour) cannot be told apart: any of them may stand
// in any of their cells. With tile numbers shown, each tile is its own.
//
// A board lists the tile in each cell in reading order, tiles from 1, 0 for
// the gap; the gap's own tile is the last.
#include <string>
#include <vector>

// For tile k (at [k - 1]), the first tile whose picture is tile k's: k
// itself for a picture of its own, and for every tile when `numbered`.
std::vector<int> TileLooks(const std::vector<std::string>& tiles, bool numbered);

// Whether every tile of `board` stands in a cell whose own picture is the
// tile's, so that with the gap's tile in the gap the picture is whole.
bool LooksSolved(const std::vector<int>& board, const std::vector<int>& looks);

// Whether every tile looks the same: there is nothing to solve.
bool AllLookAlike(const std::vector<int>& looks);
