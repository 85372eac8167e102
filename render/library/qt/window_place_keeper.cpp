/*
 * Watches a dialog widget with an event filter until its window shows, places that window once,
 * then follows its moves and resizes into the shared DialogWindowPlace.
 */
#include "render/library/qt/window_place_keeper.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "render/library/window_place.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {

namespace {

class WindowPlaceKeeper : public QObject {
 public:
  // The inside widget is the QObject parent, so it deletes the keeper with itself.
  WindowPlaceKeeper(QWidget* inside, DialogWindowPlace* place) : QObject(inside), inside_(inside), place_(place) {
    inside->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == inside_ && event->type() == QEvent::Show && !window_) Attach();
    if (window_ && watched == window_) {
      if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Renew();
    }
    return false;
  }

 private:
  void Attach() {
    window_ = inside_->window();
    if (!window_) return;
    // A size of zero or less leaves the window where Qt put it; Renew still runs.
    if (place_->width > 0 && place_->height > 0) {
      window_->resize(place_->width, place_->height);
      if (place_->move) {
        window_->move(place_->x, place_->y);
      } else {
        ui::PlaceWidgetAtCursor(window_, 0);
      }
    }
    window_->installEventFilter(this);
    Renew();
  }
  void Renew() {
    // Right and bottom are exclusive: left 10 and width 300 give 310, where QRect::right() would
    // give 309.
    const QRect g = window_->geometry();
    place_->rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }

  QWidget* inside_;
  QPointer<QWidget> window_;
  DialogWindowPlace* place_;
};

}  // namespace

void KeepWindowPlace(QWidget* inside, DialogWindowPlace* place) {
  if (inside && place) new WindowPlaceKeeper(inside, place);
}

}  // namespace render::library
