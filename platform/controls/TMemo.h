#pragma once
// A multi-line text control used as a line buffer: lines of code page 932
// bytes, saved as each line followed by CR LF.
#include <string>
#include <vector>

#include "platform/controls/TControl.h"

class FileSystem;

class TMemo : public TControl {
 public:
  using TControl::TControl;

  std::vector<AnsiString> Lines;

  void Add(const AnsiString& line) { Lines.push_back(line); }
  void Clear() { Lines.clear(); }
  AnsiString Text() const;
  // Creates `path` in `files`, which must not exist yet: EFCreateError,
  // EWriteError.
  void SaveToFile(FileSystem& files, const std::string& path) const;
};
