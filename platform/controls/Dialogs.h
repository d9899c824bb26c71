#pragma once
// The common file dialogs and the simple message dialog. File names are
// paths as the program holds them (UTF-8; PathPieces.h).
#include <string>

#include "platform/sysutils/Cp932.h"

class TSaveDialog {
 public:
  AnsiString Filter;
  std::string FileName;
  bool Execute();
};

class TOpenDialog {
 public:
  AnsiString Filter;
  std::string FileName;
  bool Execute();
};

// Modal, titled with the application title, one "OK" button.
void ShowMessage(const AnsiString& text);
