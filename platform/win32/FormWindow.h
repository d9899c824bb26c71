#pragma once
// A form realised as a top-level Win32 window: every visible control becomes
// a child window at its own position and size inside a scrolled content
// window, so the window may grow or shrink while the controls keep their
// place. User events reach the controls through the application's
// dispatcher; the controls' changes reach the windows through peers.
#include "platform/windows/WindowsApi.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/controls/TForm.h"

class Win32UserInterface;

class FormWindow {
 public:
  // With an owner the window is a fixed-size dialog over it.
  FormWindow(TForm& form, Win32UserInterface& ui, int font_pixel_height, HWND owner = nullptr);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND Handle() const { return frame_; }
  HWND WidgetFor(const TControl& control) const;
  TForm& Form() { return form_; }
  bool Closed() const { return closed_; }
  void Show();

  // Return and Esc as the form takes them: a focused button is pressed, or
  // the default or cancel button; true when the key was used.
  bool HandleKey(const MSG& msg);

  // Called once the window has been closed.
  std::function<void()> on_closed;

 private:
  // The window procedure of both classes: the FormWindow given at creation
  // answers through `Handler` until it is closed.
  template <LRESULT (FormWindow::*Handler)(HWND, UINT, WPARAM, LPARAM)>
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  LRESULT OnFrame(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  LRESULT OnContent(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

  HWND CreateControl(TControl& control, HWND parent, int id);
  void Layout();
  void UpdateScrollBars();
  void Scroll(int bar, WPARAM wp);
  void ShowPopupMenu(TControl& control, POINT at, bool from_keyboard);
  void OnCommand(int id, int code, HWND child);
  void OnDpiChanged(int dpi, const RECT& suggested);

  TForm& form_;
  Win32UserInterface& ui_;
  HWND owner_;
  HWND frame_ = nullptr;
  HWND content_ = nullptr;
  HFONT font_ = nullptr;
  int font_pixel_height_;
  SIZE content_size_{};
  POINT scroll_{};
  bool closed_ = false;
  bool shown_ = false;
  std::map<const TControl*, HWND> windows_;
  std::map<int, TControl*> ids_;
  std::vector<std::unique_ptr<ControlPeer>> peers_;
  HWND first_focus_ = nullptr;
  HWND saved_focus_ = nullptr;  // while another window is active
};
