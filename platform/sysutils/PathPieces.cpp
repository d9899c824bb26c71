/*
 * Splits paths at their last delimiter, found by one scan that the name, folder and extension
 * functions share. The style decides which bytes delimit and whether the scan steps by character
 * or by byte.
 */
#include "platform/sysutils/PathPieces.h"

#include "platform/sysutils/Cp932.h"

namespace {

// Index of the last byte of `path` that is one of `delimiters` and starts a
// character, or npos.
size_t LastDelimiter(std::string_view path, std::string_view delimiters, PathStyle style) {
  // Scans forward because in code page 932 a byte seen from the end may be a trail byte: 0x95 0x5C
  // is one character, though 0x5C alone is the backslash. UTF-8 can go byte by byte, as its
  // multibyte sequences contain no ASCII bytes.
  size_t found = std::string_view::npos;
  size_t pos = 0;
  while (pos < path.size()) {
    if (delimiters.find(path[pos]) != std::string_view::npos) found = pos;
    pos += style == PathStyle::Windows ? Cp932CharLength(path, pos) : 1;
  }
  return found;
}

std::string_view Separators(PathStyle style) {
  return style == PathStyle::Windows ? "\\:" : style == PathStyle::WindowsUnicode ? "\\/:" : "/";
}

std::string_view ExtensionDelimiters(PathStyle style) {
  return style == PathStyle::Windows ? ".\\:" : style == PathStyle::WindowsUnicode ? ".\\/:" : "./";
}

size_t ExtensionStart(std::string_view path, PathStyle style) {
  // Separators count as delimiters too, so a dot in a folder name is not taken: "a.b/c" has no
  // extension, while ".profile" is all extension.
  size_t i = LastDelimiter(path, ExtensionDelimiters(style), style);
  if (i != std::string_view::npos && path[i] == '.') return i;
  return path.size();
}

}  // namespace

char PathDelimiter(PathStyle style) { return style == PathStyle::Posix ? '/' : '\\'; }

std::string ExtractFileName(std::string_view path, PathStyle style) {
  size_t i = LastDelimiter(path, Separators(style), style);
  return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

std::string ExtractFilePath(std::string_view path, PathStyle style) {
  size_t i = LastDelimiter(path, Separators(style), style);
  // Without a separator the folder part is empty, whereas ExtractFileName returns the whole path.
  return std::string(i == std::string_view::npos ? std::string_view() : path.substr(0, i + 1));
}

std::string ExtractFileExt(std::string_view path, PathStyle style) {
  return std::string(path.substr(ExtensionStart(path, style)));
}

std::string RemoveFileExt(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, ExtensionStart(path, style)));
}

bool IsWindowsDeviceName(std::string_view file_name) {
  // Cuts at the first dot, not the last, so "nul .tar.gz" becomes "nul " and, trimmed and
  // uppercased, matches NUL.
  std::string name(file_name.substr(0, file_name.find('.')));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
}

std::string PathFromUtf8(std::string_view utf8, PathStyle style) {
  std::string path(utf8);
  if (style != PathStyle::Posix)
    for (char& c : path)
      if (c == '/') c = '\\';
  return path;
}
