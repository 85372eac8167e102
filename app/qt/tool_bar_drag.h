// Dragging tool-bar buttons while the bars are customised: the button is
// picked up from a bar (or from the settings dialog's command list), an
// insertion mark follows the cursor over the bars, and the drop inserts,
// moves, copies (Ctrl) or, outside every bar, removes it.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <functional>
#include <vector>

class CCommandToolBar;
class QWidget;
namespace app {
class ToolBarSet;
}

class ToolBarDragger : public QObject {
  Q_OBJECT

 public:
  enum class DragCursor { None, Copy, Move, NoDrop };

  ToolBarDragger(app::ToolBarSet* set, std::vector<CCommandToolBar*>* bars);
  ~ToolBarDragger() override;

  // Starts a drag of `id` from position `source_position` of bar
  // `source_bar` (-1 = the settings dialog's list). Nothing when one runs.
  // `grabber` takes the mouse until the drop.
  void Begin(int source_bar, int source_position, int id, QWidget* grabber = nullptr);
  // The cursor moved to `global`; Ctrl held or not.
  void Move(QPoint global, bool ctrl);
  // The left button came up at `global`.
  void Drop(QPoint global, bool ctrl);
  // Ends a drag without dropping anything.
  void Cancel();

  bool dragging() const { return dragging_; }
  DragCursor cursor() const { return cursor_; }
  // The bar showing the insertion mark (-1 none) and the mark in its
  // coordinates.
  int mark_bar() const { return mark_bar_; }
  QRect mark_rect() const { return mark_rect_; }

  // Called with the bars whose lists changed (target, then source).
  void set_on_changed(std::function<void(int, int)> f) { on_changed_ = std::move(f); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The bar under `global` (-1 none) and the point in its coordinates.
  int BarAt(QPoint global, QPoint* local) const;
  void SetCursor(DragCursor cursor);
  void ShowMark(int bar, const QRect& rect);

  app::ToolBarSet* set_;
  std::vector<CCommandToolBar*>* bars_;
  bool dragging_ = false;
  int source_bar_ = -1;
  int source_position_ = -1;
  int id_ = 0;
  DragCursor cursor_ = DragCursor::None;
  int mark_bar_ = -1;
  QRect mark_rect_;
  QPointer<QWidget> mark_;
  QPointer<QWidget> grabber_;
  std::function<void(int, int)> on_changed_;
};
