#include "platform/controls/TControl.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TControl::Invalidate() {
  if (Peer) Peer->Invalidate();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == Enabled) return;
  Enabled = enabled;
  if (Peer) Peer->StateChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  if (Peer) Peer->StateChanged();
}

TForm* TControl::Form() {
  for (TControl* c = this; c; c = c->Parent)
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

void TButton::Click() {
  if (OnClick) Application().Dispatch(OnClick);
  if (ModalResult == mrNone) return;
  if (TForm* form = Form()) {
    form->ModalResult = ModalResult;
    form->Close();
  }
}

void TMenuItem::Click() {
  if (Enabled && OnClick) Application().Dispatch(OnClick);
}
