#pragma once
// Text as Windows' wide (W) functions take it, from and to the program's
// code page 932 strings, whatever the system's own code page, and UTF-8.
#include <string>
#include <string_view>

#include "platform/sysutils/Cp932.h"

// Code page 932 to UTF-16; a byte that starts no character becomes U+FFFD.
std::wstring WideFromAnsi(std::string_view ansi);
// UTF-16 to code page 932, without Windows' best-fit look-alikes: what the
// code page cannot hold becomes "?", which no file name may contain.
AnsiString AnsiFromWide(std::wstring_view wide);

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
