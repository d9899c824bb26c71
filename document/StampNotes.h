#pragma once
// What of a typed text the stamp does not show as typed, in the words the
// maker's line under its text field and the exporter say it: characters
// code page 932 cannot hold, drawn as "?"; and what lies past the eighth
// byte, not drawn at all.
#include <string>
#include <string_view>
#include <vector>

// One line for each (UTF-8), the characters "?" stands for first; none when
// the whole of `utf8` shows.
std::vector<std::string> StampNotes(std::string_view utf8);
