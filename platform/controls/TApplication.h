#pragma once
// The application object: its title, the user interface that shows dialogs
// and boxes, and the one dispatcher through which every event handler runs.
// An exception leaving a handler is shown in the error message box and goes
// no further.
#include <functional>
#include <string>

#include "platform/sysutils/Cp932.h"

class DecodeJob;
class UserInterface;

class TApplication {
 public:
  AnsiString Title;

  UserInterface& UI();
  void SetUserInterface(UserInterface* ui) { ui_ = ui; }
  bool HasUserInterface() const { return ui_ != nullptr; }

  // Waits for a picture's decoding through the user interface, which keeps
  // the windows alive meanwhile and may abandon it (false: abandoned, the
  // job stopped); without one, simply until it is over.
  bool WaitForDecoding(DecodeJob& job);

  // Runs `handler`; whatever it throws ends in the error message box.
  void Dispatch(const std::function<void()>& handler);
  // The same, once the events waiting now have been handled.
  void Post(std::function<void()> handler);
  void ShowException(const AnsiString& message);

  // The default title: the program file's name without its folder, cut at
  // its first dot, all but its first byte in lower case.
  static AnsiString TitleFromExeName(const std::string& exe_path);
  // The message with a full stop appended when the first byte of its last
  // character is greater than that of ".".
  static AnsiString ErrorBoxText(const AnsiString& message);

 private:
  UserInterface* ui_ = nullptr;
};

TApplication& Application();

// Shows the busy cursor while it lives, around work the user waits for.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};
