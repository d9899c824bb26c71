#pragma once
// A user interface without a window, for the command-line exporter and the
// browser's maker: the dialogs answer with the paths they are given (an
// empty answer cancels), and the messages the window would show are kept,
// in order, for whoever runs it to pass on.
#include <string>
#include <vector>

#include "platform/controls/Dialogs.h"
#include "platform/controls/UserInterface.h"

class HeadlessInterface final : public UserInterface {
 public:
  std::string save_answer;
  std::string open_answer;
  // What the message dialog and the error box would have shown.
  std::vector<AnsiString> messages;

  bool ExecuteSaveDialog(TSaveDialog& dialog) override { return Answer(dialog.FileName, save_answer); }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return Answer(dialog.FileName, open_answer); }
  void ShowMessage(const AnsiString&, const AnsiString& text) override { messages.push_back(text); }
  void ShowErrorBox(const AnsiString&, const AnsiString& text) override { messages.push_back(text); }

 private:
  static bool Answer(std::string& file_name, const std::string& answer) {
    if (answer.empty()) return false;
    file_name = answer;
    return true;
  }
};
