// The application object: the error box's full stop, the title from the
// program file's name, and a handler's exception shown without undoing what
// the handler did.
#include <gtest/gtest.h>

#include "platform/controls/SingleLineText.h"
#include "platform/controls/TApplication.h"
#include "platform/graphics/Screen.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

// The last character decides. A double-byte one gets the stop even when it is 。 itself, and so
// does a slash, while a closing bracket, an exclamation mark or a full stop does not. An empty
// message stays empty.
TEST(Application, ErrorBoxAppendsAFullStopAfterLettersDigitsAndDoubleByteCharacters) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"JPEG エラー #42", "JPEG エラー #42."},
      {"ストリームへの書き込みエラー", "ストリームへの書き込みエラー."},
      {"完了。", "完了。."},
      {"ｴﾗｰ", "ｴﾗｰ."},
      {"error (x)", "error (x)"},
      {"stop!", "stop!"},
      {"done.", "done."},
      {"path/", "path/."},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnsiToUtf8(TApplication::ErrorBoxText(Ansi(c.message))), c.shown) << c.message;
}

TEST(Application, TitleComesFromTheProgramFileName) {
  EXPECT_EQ(TApplication::TitleFromExeName("/usr/bin/tessarine"), "tessarine");
  EXPECT_EQ(TApplication::TitleFromExeName("build/Tessarine.EXE"), "Tessarine");
  // The name ends at the first dot, not the last, and capitals after the first letter are lowered.
  EXPECT_EQ(TApplication::TitleFromExeName("TESSA.rine.exe"), "Tessa");
}

TEST(Application, DispatcherShowsWhatAHandlerThrowsAndKeepsWhatItDid) {
  RecordingInterface ui;
  int done = 0;
  Application().Dispatch([&] {
    ++done;
    throw EJPEG(7);
  });
  Application().Dispatch([&] { throw std::runtime_error("plain"); });
  // Runs normally after two exceptions. With the count made before the first throw, done reaches
  // 2.
  Application().Dispatch([&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(ui.Shown(), (std::vector<std::string>{"error: JPEG エラー #7.", "error: plain."}));
  EXPECT_EQ(ui.boxes[0].title, "tessarine");
}
