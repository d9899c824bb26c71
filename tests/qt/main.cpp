// The window tests run on Qt's offscreen platform in one application object.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/graphics/FontEngine.h"
#include "platform/qt/QtUserInterface.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  FontEngine::Instance();
  QApplication app(argc, argv);
  InstallJapaneseTranslations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
