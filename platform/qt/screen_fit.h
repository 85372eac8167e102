// Windows kept within the screen they open on, the window manager's frame
// included: the frame is known only once a window manager has framed a
// shown window, so before that a typical frame is reserved.
#pragma once

#include <QtCore/QMargins>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QScrollArea>

#include <functional>

class QApplication;
class QWidget;

namespace platform {

// What is reserved around a window whose frame is not known yet: a title
// bar above and thin borders.
inline constexpr int kReservedTitleBar = 32, kReservedBorder = 4;

// The frame around a top-level widget: the window manager's once it has
// framed the shown window, else the reserved one.
QMargins WindowFrameMargins(const QWidget* window);

// The work area of the screen a widget is on (the primary screen's when it
// is on none yet).
QRect WorkAreaOf(const QWidget* window);

// The largest size of a window's own area (frame excluded) that lies in
// the work area with its frame.
QSize RoomForWindow(const QWidget* window);

// Where a window whose frame's top-left corner is asked at `corner` goes
// so that it lies, frame included, in the work area as far as it fits (a
// window larger than the work area keeps its top-left corner in it). The
// work area is the window's screen's unless another is given.
QPoint FrameCornerInWorkArea(const QWidget* window, QPoint corner, const QRect& work = {});

// The work area of the screen that holds `point`; the primary screen's
// when none does (the screen it was on has been taken away or made
// smaller since).
QRect WorkAreaAt(QPoint point);

// Moves a window to a place kept from an earlier run (its frame's top-left
// corner): a floating window whose screen has gone since must not come
// back where nobody can reach it. The place holds as far as the window
// fits there in the work area of the screen at that place; a window that
// reaches past it is moved in, onto the primary screen when no screen
// holds the place any more. Size the window first.
void MoveToKeptPlace(QWidget* window, QPoint frame_corner);

// The floating tool bars of a main window whose bar layout was just
// restored, each brought onto the screen as MoveToKeptPlace brings a
// window: the layout puts them back where they were, on a screen that may
// be gone.
void KeepFloatingToolBarsOnScreen(QWidget* main_window);

// Puts a main window back at the rectangle of its own area (frame
// excluded) that an earlier run kept: there as far as it fits, with its
// frame, in the work area of the screen at its corner; a rectangle larger
// than that room is cut to it, one reaching past the screen (or on a
// screen that is gone) is moved in.
void RestoreKeptGeometry(QWidget* window, const QRect& own_area);

// A first size for a main window: `wanted`, cut to the room its screen
// gives it.
void ResizeWithinScreen(QWidget* window, QSize wanted);

// Every dialog window of the application, as it shows, lies within the
// work area of its screen with its frame: cut to the room the screen gives
// it (as far as its layout lets it) and moved in; one that fits stays
// where it was put. Installing it again changes nothing.
void KeepDialogsOnScreen(QApplication& application);

// A frameless scroll area around a window's content that is as large as
// the content wants while that fits in `room` (the room the window leaves
// it on its screen, asked each time the layout asks), and scrolls beyond.
class FittingScrollArea : public QScrollArea {
 public:
  FittingScrollArea(QWidget* content, std::function<QSize()> room, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // The content's new rows make the window grow as they would without
  // the scroll area.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize Fit(QSize wanted) const;
  std::function<QSize()> room_;
};

}  // namespace platform
