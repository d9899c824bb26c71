#pragma once
// The puzzle page: 133 fixed lines of HTML and script, with the base name in
// 17 places, written as the output prefix followed by ".htm".
#include <string>
#include <vector>

#include "platform/controls/TMemo.h"

// The page's lines with `name_in_page` (already as the page must carry it).
std::vector<AnsiString> ClassicPageLines(const AnsiString& name_in_page);

// Fills `memo` with the page for the output `prefix`, saves it and empties
// the memo again, whether or not the save succeeded.
void WriteClassicPage(TMemo& memo, const std::string& prefix);
