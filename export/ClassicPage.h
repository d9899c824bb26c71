#pragma once
// The puzzle page: 133 fixed lines of HTML and script, with the base name in
// 17 places, written as the output prefix followed by ".htm".
#include <string>
#include <vector>

#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/FileSystem.h"

// The page's lines with `name_in_page` (already as the page must carry it).
std::vector<AnsiString> ClassicPageLines(const AnsiString& name_in_page);

// Writes the page for the output `prefix` into `files`: the lines, each
// followed by CR LF, as the prefix followed by ".htm".
void WriteClassicPage(FileSystem& files, const std::string& prefix);
