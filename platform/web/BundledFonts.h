#pragma once
// The faces the page brings for the font names the program uses, in the
// browser, where there is no font configuration: IPAGothic for
// "ＭＳ ゴシック", IPAPGothic for "ＭＳ Ｐゴシック", as on Linux.
#include <string>

#include "platform/sysutils/Cp932.h"

// Makes `bytes` (a TrueType file) the face of the font `name`; must come
// before the first text is laid out in that font.
void AddBundledFont(const AnsiString& name, const std::string& family, std::string bytes);
