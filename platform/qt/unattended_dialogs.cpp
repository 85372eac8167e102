/*
 * Queues an answer for a modal dialog when its Show event passes the application-wide event
 * filter. The answer runs from the event loop, reports the dialog to the services and then closes
 * it by a button, by accepting or by rejecting.
 */
#include "platform/qt/unattended_dialogs.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "platform/unattended_user_services.h"

namespace platform {
namespace {

unsigned StyleOfIcon(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical: return kMbIconStop;
    case QMessageBox::Warning: return kMbIconExclamation;
    case QMessageBox::Question: return kMbIconQuestion;
    case QMessageBox::Information: return kMbIconInformation;
    default: return kMbIconInformation;
  }
}

// The report comes before the click, since closing the dialog may end the objects its text is read
// from.
void Answer(QDialog* dialog, UnattendedUserServices* services) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    // The services write the text and take note of an error; the box gets
    // its default button.
    services->MessageBox(box->text().toStdString(), box->windowTitle().toStdString(),
                         kMbOk | StyleOfIcon(box->icon()));
    // Without a default of its own, the box's accepting button is what
    // Enter presses.
    QAbstractButton* pressed = box->defaultButton();
    for (QAbstractButton* button : box->buttons()) {
      if (pressed) break;
      const QMessageBox::ButtonRole role = box->buttonRole(button);
      if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) pressed = button;
    }
    // With neither a default nor an accepting button, the first one listed is pressed.
    if (!pressed && !box->buttons().isEmpty()) pressed = box->buttons().front();
    if (pressed) {
      pressed->click();
      return;
    }
    box->done(0);
    return;
  }
  services->MessageBox(dialog->windowTitle().toStdString(), {}, kMbOk | kMbIconInformation);
  if (qobject_cast<QFileDialog*>(dialog)) {
    dialog->reject();
    return;
  }
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isEnabled()) {
      button->click();
      // A click that leaves the dialog open, such as an OK that refuses the input, would keep the
      // run waiting.
      if (dialog->isVisible()) dialog->reject();
      return;
    }
  }
  dialog->accept();
}

}  // namespace

UnattendedDialogs::UnattendedDialogs(UnattendedUserServices* services) : services_(services) {
  qApp->installEventFilter(this);
}

UnattendedDialogs::~UnattendedDialogs() { qApp->removeEventFilter(this); }

bool UnattendedDialogs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow() && dialog->isModal()) {
      QPointer<QDialog> shown(dialog);
      UnattendedUserServices* services = services_;
      // Show arrives before exec() has entered its loop. A zero timer answers from inside that
      // loop, where closing the dialog ends it. The lambda holds the services and not this
      // watcher, so they must outlive the timer.
      QTimer::singleShot(0, dialog, [shown, services] {
        if (shown && shown->isVisible()) Answer(shown, services);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
