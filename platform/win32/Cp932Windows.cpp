// Code page 932 characters and Unicode through Windows' own code page 932,
// whatever the system's ANSI code page.
#include "platform/win32/WindowsApi.h"

#include "platform/sysutils/Cp932.h"

namespace {
constexpr UINT kCodePage932 = 932;
}

// Converts the one character of `length` bytes at `pos`, and gives 0 for what is not a valid
// character. The caller must keep pos + length within the text.
char32_t Cp932CharToCodePoint(std::string_view text, size_t pos, size_t length) {
  const unsigned char first = text[pos];
  if (length == 1 && first < 0x80) return first;
  // Single-byte katakana lie in one run: 0xB1 gives 0xFF61 + 0x10 = 0xFF71.
  if (length == 1 && first >= 0xA1 && first <= 0xDF) return 0xFF61 + (first - 0xA1);
  if (length != 2 || !IsCp932LeadByte(first)) return 0;
  wchar_t wide[2];
  const int n = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, text.data() + pos, 2, wide, 2);
  return n == 1 ? static_cast<char32_t>(wide[0]) : 0;
}

AnsiString CodePointToCp932(char32_t code_point) {
  if (code_point < 0x80) return AnsiString(1, static_cast<char>(code_point));
  // Surrogates and code points above 0xFFFF do not fit in one wchar_t.
  if (code_point > 0xFFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return {};
  const wchar_t wide = static_cast<wchar_t>(code_point);
  char bytes[4];
  BOOL used_default = FALSE;
  const int n = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, nullptr,
                                    &used_default);
  if (n <= 0 || n > 2 || used_default) return {};
  const AnsiString converted(bytes, static_cast<size_t>(n));
  // Only a character that converts back to the same code point is accepted; otherwise the result
  // is empty.
  if (Cp932CharToCodePoint(converted, 0, converted.size()) != code_point) return {};
  return converted;
}
