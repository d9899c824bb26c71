/*
 * Starts the Qt program, shows the form that the caller's factory creates and returns the event
 * loop's exit code. The user interface is registered before the form exists and withdrawn after
 * form and window are destroyed, so both can rely on it throughout.
 */
#include "platform/controls/RunApplication.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

#include "platform/controls/TApplication.h"
#include "platform/graphics/Screen.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/MainIcon.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtUserInterface.h"

int RunApplication(const Env& env, int argc, char** argv, const FormFactory& create_form) {
  // Layout is in device pixels scaled by the program's own rule, so the
  // toolkit must not scale again.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Qt reads the scaling variable while this object is constructed, so it must be set before this
  // line.
  QApplication app(argc, argv);
  app.setWindowIcon(MainIcon());
  InstallJapaneseTranslations(app);

  Application().Title = TApplication::TitleFromExeName(argc > 0 ? argv[0] : "tessarine");
  QtUserInterface ui(env.Fonts());
  Application().SetUserInterface(&ui);
  std::unique_ptr<SettingsStore> settings = OpenUserSettings();

  QScreen* screen = QGuiApplication::primaryScreen();
  // Dots per inch are rounded, 95.6 giving 96; without a screen 96 is assumed.
  SetScreenPixelsPerInch(screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96);
  const int dpi = ScreenPixelsPerInch();
  TFormFont window_font;
  int result;
  {
    std::unique_ptr<TForm> form = create_form(env.WithSettings(*settings), WindowTextHeight(env.Fonts(), window_font, dpi));
    const int font_pixel_height = ScaledFontPixelHeight(form->Font, dpi);
    ui.SetFontPixelHeight(font_pixel_height);
    // Declared after the form it refers to, so it is destroyed first.
    FormWindow window(*form, ui, font_pixel_height);
    window.show();
    result = app.exec();
  }
  Application().SetUserInterface(nullptr);
  return result;
}
