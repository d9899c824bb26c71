#pragma once
// The controls as plain objects: position, size, visibility, tab order and
// text, with events as callbacks. A control knows nothing of how it is shown;
// the window toolkit attaches a peer that hears of its changes.
#include <functional>
#include <string>
#include <vector>

#include "platform/sysutils/Cp932.h"

class TControl;
class TForm;

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Invalidate() {}
  virtual void TextChanged() {}
  // Enabled, visible, checked or the chosen item changed.
  virtual void StateChanged() {}
};

using TNotifyEvent = std::function<void()>;

// An entry of a pop-up menu.
class TMenuItem {
 public:
  explicit TMenuItem(std::string name) : Name(std::move(name)) {}
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Name;
  AnsiString Caption;
  // A disabled entry is shown greyed and cannot be chosen.
  bool Enabled = true;
  TNotifyEvent OnClick;
  // A choice by the user: OnClick through the application's dispatcher
  // (nothing when disabled).
  void Click();
};

// The menu a right click on a control opens, its entries in order.
class TPopupMenu {
 public:
  explicit TPopupMenu(std::string name) : Name(std::move(name)) {}
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  std::string Name;
  std::vector<TMenuItem*> Items;
};

class TControl {
 public:
  TControl(std::string name, TControl* parent) : Name(std::move(name)), Parent(parent) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string Name;
  TControl* Parent;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  bool Enabled = true;
  bool TabStop = false;
  int TabOrder = -1;
  ControlPeer* Peer = nullptr;
  TPopupMenu* PopupMenu = nullptr;

  void SetBounds(int left, int top, int width, int height);
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
  // Asks for a repaint at the next paint.
  void Invalidate();
  // The window the control lies in.
  TForm* Form();
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
  AnsiString Caption;
  int BevelWidth = 1;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  AnsiString Caption;
  // Lines broken to the label's width rather than one line.
  bool WordWrap = false;
};

// The results a modal window ends with.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TButton : public TControl {
 public:
  TButton(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  AnsiString Caption;
  TNotifyEvent OnClick;
  // A button of a modal window: a click ends the window with this result.
  TModalResult ModalResult = mrNone;
  // Return presses the default button, Esc the cancel button.
  bool Default = false;
  bool Cancel = false;
  // A click by the user: OnClick through the application's dispatcher.
  void Click();
};

// A single-line text field; OnChange runs after every change of its text.
class TEdit : public TControl {
 public:
  TEdit(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  const AnsiString& Text() const { return text_; }
  // Sets the text; when it differs, tells the peer and runs OnChange.
  void SetText(const AnsiString& text);
  // A change made by the user: SetText through the application's dispatcher.
  void SetTextByUser(const AnsiString& text);
  TNotifyEvent OnChange;

 private:
  AnsiString text_;
};
