#include "export/ExportNames.h"

ExportNames DeriveExportNames(std::string_view chosen, PathStyle style) {
  ExportNames names;
  names.base = RemoveFileExt(ExtractFileName(chosen, style), style);
  names.folder = ExtractFilePath(chosen, style) + names.base;
  names.prefix = names.folder + PathDelimiter(style) + names.base;
  return names;
}
