/*
 * Serves the controls' dialogs, modal forms and busy cursor through Win32, and pumps the thread's
 * messages meanwhile. windows_ maps forms to their open windows: it tells the program's own
 * windows from others, supplies owners for dialogs and gives posted messages a target. RunMessages
 * is the ordinary loop, which ShowModal nests, while WaitFor pumps during long work and filters
 * the input. Both loops put a WM_QUIT they take back in the queue, so that the enclosing loops end
 * too.
 */
#include "platform/win32/Win32UserInterface.h"


#include <vector>

#include "platform/controls/Dialogs.h"
#include "platform/controls/TForm.h"
#include "platform/win32/FormWindow.h"
#include "platform/windows/WideText.h"

std::wstring Win32UserInterface::Filter(const AnsiString& filter) {
  std::wstring out = WideFromAnsi(filter);
  // The bars are replaced after the conversion, since in CP932 the second byte of a character can
  // itself be 0x7C. "Text|*.txt" becomes Text, zero, *.txt, zero, zero.
  for (wchar_t& c : out)
    if (c == L'|') c = L'\0';
  out += L'\0';
  out += L'\0';
  return out;
}

HWND Win32UserInterface::ActiveWindow() const {
  HWND active = GetActiveWindow();
  if (active && WindowOf(active)) return active;
  // With none of the program's windows active, the first in the map's pointer order is taken; with
  // none open the result is null and a dialog has no owner.
  return windows_.empty() ? nullptr : windows_.begin()->second->Handle();
}

FormWindow* Win32UserInterface::WindowOf(HWND hwnd) const {
  // GA_ROOT climbs from a control to its top-level window but not on to that window's owner, so a
  // modal form is found as itself.
  HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  for (const auto& [form, window] : windows_)
    if (window->Handle() == root) return window;
  return nullptr;
}

// No default extension, no question before an existing file is chosen, the
// chosen file need not exist, and the last path chosen is shown again.
bool Win32UserInterface::RunFileDialog(bool save, const AnsiString& filter, std::string& file_name) {
  std::vector<wchar_t> buffer(32768, L'\0');
  const std::wstring last = WideFromUtf8(file_name);
  std::copy_n(last.begin(), std::min(last.size(), buffer.size() - 1), buffer.begin());
  const std::wstring filters = Filter(filter);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = ActiveWindow();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return false;
  file_name = Utf8FromWide(buffer.data());
  return true;
}

bool Win32UserInterface::ExecuteSaveDialog(TSaveDialog& dialog) {
  return RunFileDialog(true, dialog.Filter, dialog.FileName);
}

bool Win32UserInterface::ExecuteOpenDialog(TOpenDialog& dialog) {
  return RunFileDialog(false, dialog.Filter, dialog.FileName);
}

void Win32UserInterface::ShowMessage(const AnsiString& title, const AnsiString& text) {
  // Centred on the screen, no icon; every window of the program waits.
  MessageBoxW(nullptr, WideFromAnsi(text).c_str(), WideFromAnsi(title).c_str(), MB_OK | MB_TASKMODAL);
}

void Win32UserInterface::ShowErrorBox(const AnsiString& title, const AnsiString& text) {
  MessageBoxW(ActiveWindow(), WideFromAnsi(text).c_str(), WideFromAnsi(title).c_str(), MB_OK | MB_ICONERROR);
}

void Win32UserInterface::SetBusy(bool busy) {
  // SetCursor changes the pointer at once but lasts only until the cursor is set again, so the
  // state is also kept for Busy to report.
  busy_ = busy;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(busy ? 32514 : 32512)));  // IDC_WAIT, IDC_ARROW
}

// The windows paint while the work goes on; the user's keys and clicks to
// them are dropped, but for Esc, which abandons the work, and the close box
// or Alt+F4, which abandon it and close the window afterwards.
bool Win32UserInterface::WaitFor(const std::function<bool(int milliseconds)>& over) {
  HWND closing = nullptr;
  bool abandoned = false, done = false;
  while (!abandoned && !(done = over(10))) {
    MSG msg;
    while (!abandoned && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops outside this one
        abandoned = true;
        break;
      }
      const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
      if (WindowOf(msg.hwnd)) {
        const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
        const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
        if ((msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) ||
            (msg.message == WM_NCLBUTTONDOWN && msg.wParam == HTCLOSE)) {
          abandoned = true;
          closing = root;
          continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) abandoned = true;
        // Non-client mouse messages lie outside the mouse range, so the title bar still responds
        // while clicks inside the window are dropped.
        if (key || mouse) continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Posted rather than sent, so the window closes when a later loop takes the message, not while
  // WaitFor is still running.
  if (closing) PostMessageW(closing, WM_CLOSE, 0, 0);
  return done;
}

void Win32UserInterface::Post(std::function<void()> call) {
  if (windows_.empty()) return call();
  // The call travels as a heap pointer in lParam. Once posted it belongs to whoever takes the
  // message; if posting fails it is run and deleted here.
  auto* posted = new std::function<void()>(std::move(call));
  if (!PostMessageW(windows_.begin()->second->Handle(), kPostedCall, 0, reinterpret_cast<LPARAM>(posted))) {
    (*posted)();
    delete posted;
  }
}

void Win32UserInterface::CloseForm(TForm& form) {
  if (auto it = windows_.find(&form); it != windows_.end()) PostMessageW(it->second->Handle(), WM_CLOSE, 0, 0);
}

void Win32UserInterface::ShowModal(TForm& form) {
  HWND owner = ActiveWindow();
  FormWindow window(form, *this, font_pixel_height_, owner);
  if (owner) EnableWindow(owner, FALSE);
  window.Show();
  RunMessages([&] { return window.Closed(); });
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

void Win32UserInterface::RunMessages(const std::function<bool()>& done) {
  MSG msg;
  while (!done()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops outside this one
      return;
    }
    if (got < 0) return;
    if (FormWindow* window = WindowOf(msg.hwnd)) {
      // The form has first claim on a key, then dialog navigation. IsDialogMessageW has already
      // processed what it returns true for, so dispatching that again would handle it twice.
      if (window->HandleKey(msg)) continue;
      if (IsDialogMessageW(window->Handle(), &msg)) continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
