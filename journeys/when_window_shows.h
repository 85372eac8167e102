// Steps taken while a long operation runs: a user or a client acting as
// soon as the operation's progress window shows, inside the operation's
// own look at the events, which goes on only when the steps return.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace journeys {

// Runs `steps` once, as soon as a window that `which` picks has shown: they
// are posted when it shows and run at the operation's first look at the
// events.
class WhenWindowShows : public QObject {
 public:
  WhenWindowShows(std::function<bool(const QWidget*)> which, std::function<void(QWidget*)> steps)
      : which_(std::move(which)), steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~WhenWindowShows() override { qApp->removeEventFilter(this); }
  bool ran() const { return ran_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (steps_ && event->type() == QEvent::Show && w && w->isWindow() && which_(w)) {
      QPointer<QWidget> shown(w);
      QTimer::singleShot(0, this, [this, shown, steps = std::exchange(steps_, nullptr)] {
        ran_ = true;
        ASSERT_FALSE(shown.isNull()) << "the window went before the events were looked at";
        steps(shown.data());
      });
    }
    return false;
  }

 private:
  std::function<bool(const QWidget*)> which_;
  std::function<void(QWidget*)> steps_;
  bool ran_ = false;
};

}  // namespace journeys
