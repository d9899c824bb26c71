/*
 * Joins the lines, each ended by CR LF, the last included, and writes them as a new file.
 */
#include "platform/controls/TMemo.h"

#include "platform/sysutils/FileSystem.h"

AnsiString TMemo::Text() const {
  AnsiString text;
  for (const AnsiString& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TMemo::SaveToFile(FileSystem& files, const std::string& path) const { files.WriteNewFile(path, Text()); }
