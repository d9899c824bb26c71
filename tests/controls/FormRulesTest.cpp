// The window rules both toolkits follow (FormRules.h), on the program's own
// windows and on a window made to show each rule's edge.
#include <gtest/gtest.h>

#include "platform/controls/Choices.h"
#include "platform/controls/FormRules.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TMenu.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

std::vector<std::string> Names(const std::vector<TControl*>& controls) {
  std::vector<std::string> names;
  for (const TControl* c : controls) names.push_back(c->Name);
  return names;
}

// Buttons of equal tab order, made in the opposite order of their memory.
class Buttons : public TForm {
 public:
  Buttons() : TForm("Buttons") {
    for (auto* b : {&first, &second, &third}) b->TabOrder = 1;
    hidden.TabOrder = 0;
    hidden.Visible = false;
  }
  std::vector<TControl*> Controls() override { return {&third, &first, &hidden, &second}; }
  TButton second{"Second", this}, first{"First", this}, third{"Third", this}, hidden{"Hidden", this};
};

}  // namespace

TEST(FormRules, TabOrderIsByTabOrderThenCreationNeverByMemory) {
  RecordingInterface ui;
  TForm1 form{TestEnv()};
  EXPECT_EQ(Names(TabOrder(form)), (std::vector<std::string>{"Edit1", "Button1", "Button2", "Button3", "Button4"}));
  EXPECT_EQ(FirstFocus(form)->Name, "Edit1");
  Buttons buttons;
  EXPECT_EQ(Names(TabOrder(buttons)), (std::vector<std::string>{"Third", "First", "Second"}));
  buttons.third.SetEnabled(false);
  EXPECT_EQ(FirstFocus(buttons)->Name, "First");
}

TEST(FormRules, TheSettingsWindowsKeysMenuGroupsAndPlace) {
  RecordingInterface ui;
  TForm2 settings({PageKind::kModern, 4, false});
  EXPECT_EQ(FirstFocus(settings), &settings.RadioModern);  // the checked one of the group
  EXPECT_EQ(KeyButton(settings, false), &settings.ButtonOK);
  EXPECT_EQ(KeyButton(settings, true), &settings.ButtonCancel);
  std::vector<std::string> groups;
  for (TControl* c : TabOrder(settings))
    if (StartsGroup(settings, *c)) groups.push_back(c->Name);
  EXPECT_EQ(groups, (std::vector<std::string>{"RadioClassic", "ComboGrid"}));
  EXPECT_EQ(CentredOn(Rect(195, 104, 703, 502), 300, 250), (TPoint{299, 178}));

  TForm1 form{TestEnv()};
  EXPECT_EQ(KeyboardMenuTarget(form), &form.Image1);
  EXPECT_EQ(KeyButton(form, false), nullptr);  // Return in the main window presses no button but the focused one
}
