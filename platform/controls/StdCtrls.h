#pragma once
// The standard controls: a panel, a label, a button, a single-line text
// field, a multi-line field for text in any script.
#include "platform/controls/TControl.h"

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

// A multi-line text field for text in any script, held as UTF-8 (the
// program's own texts are code page 932; this one goes into a UTF-8 page).
// What the user types passes through Keep, the field's rule, before it is
// the control's text; the toolkit shows the kept text. Line breaks are LF.
class TUnicodeMemo : public TControl {
 public:
  TUnicodeMemo(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  const std::string& Text() const { return text_; }
  // Sets the text (Keep applies to the user's edits only); when it differs,
  // tells the peer and runs OnChange.
  void SetText(const std::string& utf8);
  // An edit by the user: what Keep keeps of it, through the application's
  // dispatcher.
  void SetTextByUser(const std::string& utf8);
  std::function<std::string(const std::string&)> Keep;
  TNotifyEvent OnChange;

 private:
  std::string text_;
};
