#pragma once
// What the controls ask of whatever shows them: modal dialogs and message
// boxes, closing a window, waiting for work done elsewhere. The window
// toolkit answers for real; tests and the command-line exporter answer with
// doubles.
#include <functional>

#include "platform/sysutils/Cp932.h"

class TSaveDialog;
class TOpenDialog;
class TForm;

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Runs the dialog; true and its FileName set when the user confirmed.
  virtual bool ExecuteSaveDialog(TSaveDialog& dialog) = 0;
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
  // The simple message dialog: no icon, one OK button.
  virtual void ShowMessage(const AnsiString& title, const AnsiString& text) = 0;
  // The error message box: error icon, one OK button.
  virtual void ShowErrorBox(const AnsiString& title, const AnsiString& text) = 0;
  virtual void CloseForm(TForm&) {}
  // Shows a window modally until it closes.
  virtual void ShowModal(TForm&) {}
  // Shows, or stops showing, that the program is busy (the busy cursor).
  virtual void SetBusy(bool) {}
  // Waits for work done elsewhere: `over(milliseconds)` waits at most that
  // long and says whether it is over. A window toolkit keeps its windows
  // painting meanwhile, holds back the user's input to them, and lets Esc
  // or closing the main window abandon the work (false; the window closes
  // afterwards). Without windows, a plain wait.
  virtual bool WaitFor(const std::function<bool(int milliseconds)>& over) {
    over(-1);
    return true;
  }
  // Runs `call` once the events waiting now have been handled (the window
  // shown and painted); without an event loop, at once.
  virtual void Post(std::function<void()> call) { call(); }
};
