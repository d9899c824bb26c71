#pragma once
// A name for a modern puzzle's content, under which a page keeps its game
// and its best on a player's device: the same tiles (and numbers shown or
// not) give the same key whatever the file is called, where it is, how its
// board was shuffled or what message it carries; other tiles another key.
// Sixteen lower-case hexadecimal digits, the same on every platform.
#include <string>
#include <vector>

std::string PuzzleKey(const std::vector<std::string>& tiles, bool numbered);
