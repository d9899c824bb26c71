/*
 * Splits a chosen path into an export's names and judges whether a base name suits other systems.
 */
#include "export/ExportNames.h"

// With "/" as separator, "/web/cat.htm" gives base "cat", folder "/web/cat" and prefix
// "/web/cat/cat".
ExportNames DeriveExportNames(std::string_view chosen, PathStyle style) {
  ExportNames names;
  names.base = RemoveFileExt(ExtractFileName(chosen, style), style);
  names.folder = ExtractFilePath(chosen, style) + names.base;
  names.prefix = names.folder + PathDelimiter(style) + names.base;
  return names;
}

bool IsPortableBaseName(std::string_view base) {
  if (base.empty() || base.front() == '.' || base.back() == '.' || base.back() == ' ') return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not count as control characters.
  for (unsigned char c : base)
    if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return !IsWindowsDeviceName(base);
}
