#pragma once
// The names an export derives from the path chosen in the save dialog: the
// base name (the file name without its last extension), the export folder
// (the chosen folder followed by the base name) and the output prefix (the
// export folder, a separator and the base name).
#include <string>
#include <string_view>

#include "platform/sysutils/PathPieces.h"

struct ExportNames {
  std::string base;
  std::string folder;
  std::string prefix;
};

ExportNames DeriveExportNames(std::string_view chosen, PathStyle style = kNativePathStyle);
