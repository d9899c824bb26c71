#include "platform/controls/TControl.h"

#include "platform/controls/TApplication.h"

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TControl::Invalidate() {
  if (Peer) Peer->Invalidate();
}

void TButton::Click() {
  if (OnClick) Application().Dispatch(OnClick);
}

void TMenuItem::Click() {
  if (OnClick) Application().Dispatch(OnClick);
}
