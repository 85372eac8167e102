// Modal Qt dialogs in a run without a person: each one is answered as soon
// as it shows, as if its default button had been pressed (a file dialog is
// cancelled: there is nobody to name a file), and its text goes to the
// run's unattended services, so that no such run waits on a dialog.
#pragma once

#include <QtCore/QObject>

namespace platform {

class UnattendedUserServices;

class UnattendedDialogs : public QObject {
 public:
  // Watches every window of the application for the life of the object.
  explicit UnattendedDialogs(UnattendedUserServices* services);
  ~UnattendedDialogs() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  UnattendedUserServices* services_;
};

}  // namespace platform
