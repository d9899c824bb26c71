/*
 * Converts text between UTF-16, UTF-8 and code page 932. The UTF-8 pair asks Windows twice, first
 * for the length and then for the text; code page 932 is decoded by the platform's own functions
 * and encoded by way of UTF-8.
 */
#include "platform/windows/WideText.h"

#include "platform/windows/WindowsApi.h"


std::wstring WideFromAnsi(std::string_view ansi) {
  // Character by character, so that a lone byte cannot swallow its neighbour.
  std::wstring out;
  for (size_t pos = 0; pos < ansi.size();) {
    const size_t length = Cp932CharLength(ansi, pos);
    const char32_t cp = Cp932CharToCodePoint(ansi, pos, length);
    // A code point of 0 means failure unless the byte itself is a null, which is kept as a
    // character.
    out += cp || ansi[pos] == '\0' ? static_cast<wchar_t>(cp) : L'\xFFFD';
    pos += length;
  }
  return out;
}

AnsiString AnsiFromWide(std::wstring_view wide) {
  return Utf8ToAnsi(Utf8FromWide(wide));
}

std::wstring WideFromUtf8(std::string_view utf8) {
  // Windows refuses a length of 0, so empty text is answered here. With the length given, n counts
  // no terminator.
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}
