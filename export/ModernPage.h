#pragma once
// The modern puzzle page: one self-contained HTML5 file in UTF-8 for today's
// browsers, phones included. An N x N board of the tiles base1.jpg to
// base{N*N}.jpg, shuffled by random legal moves on "はじめる"; a tap moves a
// tile and every tile between it and the gap, the arrow keys move the tile
// beside the gap; moves and time are counted, and the solved board shows the
// gap's tile and "おめでとう。完成しました。".
//
// Its contract with tests and with pages that embed it: #board carries
// data-state, the tile numbers in reading order joined by commas with 0 for
// the gap; each tile carries data-tile="k"; the start button is #start; the
// message is #message.
#include <string>

#include "export/PuzzleOptions.h"

// The page for tiles whose names start with `source` (an address segment).
std::string ModernPage(const std::string& source, const PuzzleOptions& options);

// Writes the page for the output `prefix` as the prefix followed by ".htm".
void WriteModernPage(const std::string& prefix, const PuzzleOptions& options);
