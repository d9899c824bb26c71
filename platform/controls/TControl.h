#pragma once
// A control as a plain object: position, size, visibility, tab order, with
// events as callbacks. A control knows nothing of how it is shown; the
// window toolkit attaches a peer that hears of its changes.
#include <functional>
#include <string>

#include "platform/sysutils/Cp932.h"

class TPopupMenu;

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Invalidate() {}
  virtual void TextChanged() {}
  // Enabled, visible, checked or the chosen item changed.
  virtual void StateChanged() {}
};

using TNotifyEvent = std::function<void()>;

// The results a modal window ends with.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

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
};

