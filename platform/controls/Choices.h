#pragma once
// Controls for making a choice: a check box, radio buttons (those with one
// parent are one group: checking one unchecks the others) and a drop-down
// list. A change by the user runs the control's event through the
// application's dispatcher; a change by the program runs none.
#include <vector>

#include "platform/controls/TControl.h"

class TCheckBox : public TControl {
 public:
  TCheckBox(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  AnsiString Caption;
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void SetCheckedByUser(bool checked);
  TNotifyEvent OnClick;

 private:
  bool checked_ = false;
};

class TRadioButton : public TControl {
 public:
  TRadioButton(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  AnsiString Caption;
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void SetCheckedByUser();
  TNotifyEvent OnClick;

 private:
  bool checked_ = false;
};

class TComboBox : public TControl {
 public:
  TComboBox(std::string name, TControl* parent) : TControl(std::move(name), parent) { TabStop = true; }
  std::vector<AnsiString> Items;
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  void SetItemIndexByUser(int index);
  TNotifyEvent OnChange;

 private:
  int item_index_ = -1;
};
