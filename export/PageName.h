#pragma once
// The base name as the page carries it: inside a script string and in image
// addresses. Characters that would end the string or change the address
// (% # ? : ' " \ < > &; a colon would make it start with a scheme), control
// characters and characters code page 932 cannot hold are written as their
// UTF-8 bytes in %XX form; a byte that belongs to no valid character is
// written as itself in %XX form. Everything else is the name's own character
// in code page 932, so ordinary names (letters, digits, spaces, Japanese)
// appear unchanged.
#include <string_view>

#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/PathPieces.h"

// `name` is code page 932 for PathStyle::Windows, UTF-8 for the others.
AnsiString BaseNameForPage(std::string_view name, PathStyle style = kNativePathStyle);

// The base name as one segment of a relative address, in ASCII: every byte
// but letters, digits and "-._~" in %XX form, so any name works. Windows
// names are taken as UTF-8 first, as browsers read file addresses there.
std::string BaseNameForUrl(std::string_view name, PathStyle style = kNativePathStyle);
