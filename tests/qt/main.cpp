// The window tests run on Qt's offscreen platform in one application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "platform/controls/Platform.h"
#include "platform/qt/QtUserInterface.h"
#include "tests/support/ChildProcesses.h"

int main(int argc, char** argv) {
  SetTestEnv(StartProgram(argc, argv));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings the tests write go to a folder of their own.
  char config[] = "/tmp/tessarine-qt-config-XXXXXX";
  if (mkdtemp(config)) qputenv("XDG_CONFIG_HOME", config);
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  InstallJapaneseTranslations(app);
  PutTheClocksLimitOutOfReach();
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(config);
  return result;
}
