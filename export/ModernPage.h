#pragma once
// The modern puzzle page: one self-contained HTML5 file in UTF-8 for today's
// browsers, phones included. An N x N board of tiles, shuffled by random
// legal moves on "はじめる"; a tap moves a tile and every tile between it and
// the gap, the arrow keys and swipes move the tile beside the gap; moves and
// time are counted, and the solved board shows the gap's tile and
// "おめでとう。完成しました。". The board is one tab stop, its moves are told
// to screen readers, and it slides without motion for whoever asks for less.
// Where scripts do not run, the page's form plays the same board from a
// shuffle made here: a tap on a tile beside the gap moves it, and a reset
// button goes back to the start. Tiles that look the same are
// interchangeable: the board is solved when it looks whole. A peek shows
// the whole picture while held or until pressed again. The sender's
// message, if any, shows with the whole picture once the puzzle is solved,
// in either way. Played by script, the game survives a reload (it is kept
// in the page's address, and in the browser's storage under the puzzle's
// key with the best game on the device), the clock runs from the first move
// while the page is shown, and the solved game's result can be sent back.
// Where every tile looks the same, the page says there is nothing to solve.
//
// Its contract with tests and with pages that embed it: #board carries
// data-grid, data-puzzle (PuzzleKey) and, played by script, data-state, the
// tile numbers in reading order joined by commas with 0 for the gap; each
// tile carries data-tile="k"; the start button is #start; the peek is #peek;
// the message is #message; the sender's message is #sender-message; the
// result's button is #share-result; the best on this device is #best. Its
// style and its script are the same for every puzzle
// (ModernPageStyle, ModernPageScript), so that a page with a
// content-security policy can name them by their hashes.
#include <string>
#include <string_view>
#include <vector>

#include "export/BoardSize.h"
#include "export/PuzzleOptions.h"

// The tiles' JPEG quality: sharp at that size, light enough for a phone.
inline constexpr int kModernTileQuality = 85;

// What the page's board is made of besides its pictures.
struct ModernBoard {
  std::vector<int> start;  // the form's board at first: the tile in each cell, 0 the gap (ShuffledBoard)
  std::vector<int> looks;  // which tiles look the same (TileLooks)
  std::string key;         // PuzzleKey
};

// The page for the tiles whose pictures are at `addresses`, tile k's at
// [k - 1].
std::string ModernPage(const std::vector<std::string>& addresses, const PuzzleOptions& options,
                       const ModernBoard& board);

// The addresses of tiles beside the page: the base name (`base_in_url`, an
// address segment) followed by the tile number and ".jpg".
std::vector<std::string> TileAddresses(const std::string& base_in_url, int tiles);

// A JPEG file as a data: address, so that a page can carry its pictures.
std::string JpegDataAddress(std::string_view jpeg);

// The page's style and script, as they stand inside its <style> and
// <script> elements (their sources in export/modern/, without comments and
// indentation).
std::string_view ModernPageStyle();
std::string_view ModernPageScript();
