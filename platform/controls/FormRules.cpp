/*
 * Answers a toolkit's questions about a form by walking its controls afresh on each call, keeping
 * nothing in between. First focus and radio grouping both build on the one tab order, so they
 * agree; the button and menu searches take the first match in the form's own order.
 */
#include "platform/controls/FormRules.h"

#include <algorithm>

#include "platform/controls/Choices.h"
#include "platform/controls/StdCtrls.h"

std::vector<TControl*> TabOrder(TForm& form) {
  std::vector<TControl*> order;
  for (TControl* c : form.Controls())
    if (c->TabStop && c->Visible) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
  return order;
}

TControl* FirstFocus(TForm& form) {
  std::vector<TControl*> order;
  for (TControl* c : TabOrder(form))
    if (c->Enabled) order.push_back(c);
  if (order.empty()) return nullptr;
  TControl* first = order.front();
  // A checked button that is disabled is not in this list; the focus then stays on the first,
  // unchecked one.
  if (auto* radio = dynamic_cast<TRadioButton*>(first); radio && !radio->Checked())
    for (TControl* c : order)
      if (auto* other = dynamic_cast<TRadioButton*>(c); other && other->Parent == radio->Parent && other->Checked())
        return other;
  return first;
}

TButton* KeyButton(TForm& form, bool escape) {
  for (TControl* control : form.Controls())
    if (auto* button = dynamic_cast<TButton*>(control); button && (escape ? button->Cancel : button->Default))
      return button;
  return nullptr;
}

TControl* KeyboardMenuTarget(TForm& form) {
  for (TControl* control : form.Controls())
    if (control->PopupMenu && control->Visible) return control;
  return nullptr;
}

TPoint CentredOn(const TRect& owner, int width, int height) {
  // Each half is cut to a whole number before subtracting: an owner from 100 to 301 and a width of
  // 51 give 200 - 25 = 175.
  return {(owner.Left + owner.Right) / 2 - width / 2, (owner.Top + owner.Bottom) / 2 - height / 2};
}

bool StartsGroup(TForm& form, const TControl& control) {
  if (!control.TabStop) return false;
  const TControl* previous = nullptr;
  for (TControl* c : TabOrder(form)) {
    if (c == &control) break;
    if (c->Parent == control.Parent) previous = c;
  }
  const bool radio = dynamic_cast<const TRadioButton*>(&control) != nullptr;
  const bool after_radio = previous && dynamic_cast<const TRadioButton*>(previous) != nullptr;
  // A group begins where the kind changes from the previous tab stop of the same parent, either
  // way. With none before it, a radio button begins one and another control does not.
  return radio != after_radio;
}
