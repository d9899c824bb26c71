#pragma once
// Answers the controls' requests with Windows: the common open and save
// dialogs, the simple message dialog and the error message box as message
// boxes, closing a window, modal windows; and runs the message loop.
#include "platform/windows/WindowsApi.h"

#include <functional>
#include <map>

#include "platform/controls/UserInterface.h"

class FormWindow;

class Win32UserInterface final : public UserInterface {
 public:
  bool ExecuteSaveDialog(TSaveDialog& dialog) override;
  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  void ShowMessage(const AnsiString& title, const AnsiString& text) override;
  void ShowErrorBox(const AnsiString& title, const AnsiString& text) override;
  void CloseForm(TForm& form) override;
  void ShowModal(TForm& form) override;
  void SetBusy(bool busy) override;
  bool WaitFor(const std::function<bool(int milliseconds)>& over) override;
  // To the first window, as a message it runs when it takes it.
  void Post(std::function<void()> call) override;
  static constexpr UINT kPostedCall = WM_APP + 1;
  // Whether the busy cursor is to show over the program's windows.
  bool Busy() const { return busy_; }

  // The window font's pixel height, for the windows opened later.
  void SetFontPixelHeight(int pixels) { font_pixel_height_ = pixels; }

  void RegisterWindow(TForm& form, FormWindow* window) { windows_[&form] = window; }
  void UnregisterWindow(TForm& form) { windows_.erase(&form); }

  // Runs the message loop until `done` says so (or the program is asked to
  // quit); keys reach the forms as they take them: Tab moves the focus,
  // Return and Esc press buttons.
  void RunMessages(const std::function<bool()>& done);

  // "desc|*.a;*.b|desc2|*.c" as the common dialogs take it: pairs of
  // strings, each ended by a zero, the list ended by another.
  static std::wstring Filter(const AnsiString& filter);

 private:
  HWND ActiveWindow() const;
  FormWindow* WindowOf(HWND hwnd) const;
  bool RunFileDialog(bool save, const AnsiString& filter, std::string& file_name);

  std::map<TForm*, FormWindow*> windows_;
  int font_pixel_height_ = 12;
  bool busy_ = false;
};
