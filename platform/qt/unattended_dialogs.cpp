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

void Answer(QDialog* dialog, UnattendedUserServices* services) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    // The services write the text and take note of an error; the box gets
    // its default button.
    services->MessageBox(box->text().toStdString(), box->windowTitle().toStdString(),
                         kMbOk | StyleOfIcon(box->icon()));
    if (QPushButton* button = box->defaultButton()) {
      button->click();
      return;
    }
    if (QAbstractButton* button = box->escapeButton()) {
      button->click();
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
      QTimer::singleShot(0, dialog, [shown, services] {
        if (shown && shown->isVisible()) Answer(shown, services);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
