/*
 * Watches a dialog for a change to the minimised state and undoes it from a zero timer, restoring
 * a minimised owner window before the dialog itself.
 */
#include "platform/qt/StayShown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

StayShown::StayShown(QWidget* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

bool StayShown::eventFilter(QObject* watched, QEvent* event) {
  auto* dialog = qobject_cast<QWidget*>(watched);
  // The dialog is also the timer's context, so the call is dropped if the dialog is destroyed
  // first.
  if (dialog && event->type() == QEvent::WindowStateChange && (dialog->windowState() & Qt::WindowMinimized)) {
    // After the window manager has done with its own request.
    QTimer::singleShot(0, dialog, [dialog] {
      if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
          owner && owner->isMinimized())
        owner->showNormal();
      dialog->showNormal();
      dialog->raise();
      dialog->activateWindow();
    });
  }
  return QObject::eventFilter(watched, event);
}
