#pragma once
// The user interface of the command-line exporter: the dialogs answer with
// the paths given on the command line, and every message goes to standard
// error in UTF-8.
#include <cstdio>
#include <string>

#include "platform/controls/Dialogs.h"
#include "platform/controls/UserInterface.h"

class HeadlessInterface final : public UserInterface {
 public:
  std::string save_answer;
  std::string open_answer;
  bool reported = false;

  bool ExecuteSaveDialog(TSaveDialog& dialog) override { return Answer(dialog.FileName, save_answer); }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return Answer(dialog.FileName, open_answer); }
  void ShowMessage(const AnsiString&, const AnsiString& text) override { Report(text); }
  void ShowErrorBox(const AnsiString&, const AnsiString& text) override { Report(text); }

  // Writes `text` to standard error in UTF-8.
  void Report(const AnsiString& text) {
    reported = true;
    std::fprintf(stderr, "%s\n", AnsiToUtf8(text).c_str());
  }

 private:
  static bool Answer(std::string& file_name, const std::string& answer) {
    if (answer.empty()) return false;
    file_name = answer;
    return true;
  }
};
