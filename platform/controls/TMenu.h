#pragma once
// Pop-up menus: their entries, each with an event.
#include <string>
#include <vector>

#include "platform/controls/TControl.h"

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

