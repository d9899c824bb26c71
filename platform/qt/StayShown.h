#pragma once
// Keeps a dialog of the program in sight: window managers that offer to
// minimise every dialog (openbox does, whatever the window asks) would hide
// a modal one, and with it the program, which cannot go on without it.
// Minimised, the dialog (and the window it belongs to) comes back at once.
#include <QObject>

class QWidget;

class StayShown final : public QObject {
 public:
  explicit StayShown(QWidget* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
