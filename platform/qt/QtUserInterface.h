#pragma once
// Answers the controls' requests with Qt: file dialogs in Qt's own form, the
// simple message dialog and the error message box as message boxes, closing
// a window.
#include <QString>
#include <QStringList>
#include <map>

#include "platform/controls/UserInterface.h"

class FontEngine;
class QCoreApplication;
class QWidget;

class QtUserInterface final : public UserInterface {
 public:
  // `fonts`: the platform's, whose faces the windows show their text in.
  explicit QtUserInterface(FontEngine& fonts) : fonts_(fonts) {}
  FontEngine& Fonts() { return fonts_; }

  bool ExecuteSaveDialog(TSaveDialog& dialog) override;
  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  void ShowMessage(const AnsiString& title, const AnsiString& text) override;
  void ShowErrorBox(const AnsiString& title, const AnsiString& text) override;
  void CloseForm(TForm& form) override;
  void ShowModal(TForm& form) override;
  void SetBusy(bool busy) override;
  bool WaitFor(const std::function<bool(int milliseconds)>& over) override;
  void Post(std::function<void()> call) override;

  // The window font's pixel height, for the windows opened later.
  void SetFontPixelHeight(int pixels) { font_pixel_height_ = pixels; }

  void RegisterWindow(TForm& form, QWidget* window) { windows_[&form] = window; }
  void UnregisterWindow(TForm& form) { windows_.erase(&form); }

  // "desc|*.a;*.b|desc2|*.c" as Qt's name filters: "desc (*.a *.b)", ...;
  // the dialogs show only "desc".
  static QStringList NameFilters(const AnsiString& filter);

 private:
  QWidget* ActiveWindow() const;
  FontEngine& fonts_;
  std::map<TForm*, QWidget*> windows_;
  int font_pixel_height_ = 12;
};

// Qt's own dialogs and buttons in Japanese, as every caption of the program
// is, whatever the locale.
void InstallJapaneseTranslations(QCoreApplication& app);

QString FromAnsi(const AnsiString& text);
AnsiString ToAnsi(const QString& text);
