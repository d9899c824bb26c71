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

// Whether a base name (UTF-8) names a file and a folder that Windows and
// macOS hold as they are, so that a zip of them unpacks everywhere: not
// empty, none of \ / : * ? " < > | nor control characters, no dot first
// (hidden, or no name at all), no dot or space last, no device name.
bool IsPortableBaseName(std::string_view base);
