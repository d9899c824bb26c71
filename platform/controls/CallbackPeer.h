#pragma once
// A control's peer made of callbacks: a window toolkit's realisation sets
// the ones it needs when it makes the control's widget; those left empty
// do nothing.
#include <functional>

#include "platform/controls/TControl.h"

class CallbackPeer final : public ControlPeer {
 public:
  std::function<void()> on_invalidate;
  std::function<void()> on_text_changed;
  std::function<void()> on_state_changed;
  void Invalidate() override {
    if (on_invalidate) on_invalidate();
  }
  void TextChanged() override {
    if (on_text_changed) on_text_changed();
  }
  void StateChanged() override {
    if (on_state_changed) on_state_changed();
  }
};
