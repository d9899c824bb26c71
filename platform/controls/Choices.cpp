/*
 * Holds the state of the choice controls and tells the peer when it changes. The plain setters do
 * nothing when the value is already set; the ByUser ones call them and then dispatch the event,
 * even if the state stayed the same.
 */
#include "platform/controls/Choices.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (Peer) Peer->StateChanged();
}

void TCheckBox::SetCheckedByUser(bool checked) {
  SetChecked(checked);
  if (OnClick) Application().Dispatch(OnClick);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (Peer) Peer->StateChanged();
  // Unchecking stops here, so the calls made below on the rest of the group go no deeper.
  if (!checked) return;
  if (TForm* form = FormOf(*this))
    for (TControl* c : form->Controls())
      if (auto* other = dynamic_cast<TRadioButton*>(c); other && other != this && other->Parent == Parent)
        other->SetChecked(false);
}

void TRadioButton::SetCheckedByUser() {
  SetChecked(true);
  if (OnClick) Application().Dispatch(OnClick);
}

void TComboBox::SetItemIndex(int index) {
  // -1 clears the choice; with three items, 3 is ignored.
  if (index < -1 || index >= static_cast<int>(Items.size()) || index == item_index_) return;
  item_index_ = index;
  if (Peer) Peer->StateChanged();
}

void TComboBox::SetItemIndexByUser(int index) {
  SetItemIndex(index);
  if (OnChange) Application().Dispatch(OnChange);
}
