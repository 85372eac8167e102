// The grid window on screen: the child widget an owner (a CGridWnd) builds
// its tables in. It gives the window its ports, paints the current table
// and the tab strip, hands it the mouse, every key (Tab included), the
// input method's first event and the auto-scroll timer, and hosts the
// in-place editors as child widgets. A paged grid also gets the drags from
// outside and the focus of its dialog.
#pragma once

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "grid/qt/grid_sheet_widget.h"
#include "grid/sheet/grid_editor_view.h"
#include "grid/window/grid_window.h"
#include "ui/qt/qt_canvas.h"

class QComboBox;
class QLineEdit;
class QShortcut;

namespace grid {

// The window system's key code of a Qt key (0 for keys the grid ignores).
int GridKeyOfQtKey(int qt_key);

class GridWindowWidget : public GridSheetWidget, public GridEditorView, public GridMousePort {
  Q_OBJECT

 public:
  explicit GridWindowWidget(QWidget* parent = nullptr);
  ~GridWindowWidget() override;

  // Shows `window` (not owned) and connects it; nullptr shows nothing.
  void SetGridWindow(CGridWnd* window);
  CGridWnd* grid_window() const { return window_; }
  // Points the widget at the window's current table after a page change.
  void FollowCurrentSheet();
  // The owner's accelerator table: shortcuts active while the grid or its
  // editors have the focus; replaces the previous table.
  void SetAccelerators(const std::vector<std::pair<QKeySequence, std::function<void()>>>& keys);
  // Accelerator table 130: copy, paste, cut and undo (and the panes' F6,
  // which the owner handles) sent to the window as commands.
  void InstallGridAccelerators();

  QLineEdit* edit() const { return edit_; }
  QComboBox* list() const { return list_; }

  // GridEditorView
  void OpenEdit(const ui::Rect& rect, const std::string& text, bool caret_to_end) override;
  void OpenList(const ui::Rect& rect, const std::vector<std::string>& choices, int selected,
                int drop_height) override;
  void ShowList() override;
  void Move(const ui::Rect& rect) override;
  std::string EditText() const override;
  int ListSelection() const override;
  void CancelComposition() override;
  void SetEditText(const std::string& text, std::size_t from, std::size_t to) override;
  void Close() override;
  void Paste() override;

  // GridMousePort
  void StartTimer(int id, int interval_ms) override;
  void StopTimer() override;
  void SetCursorShape(int cursor) override;

  // GridWindowPort: the owner's grid is being destroyed.
  void GridWindowGone() override;

  QSize minimumSizeHint() const override;

 signals:
  // After GridWindowGone: whoever keeps the grid window lets go of it.
  void gridWindowGone();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The right button; a paged grid shows its page menu on the strip.
  virtual void OnRightButton(const QPoint& at);

 private:
  class ListDelegate;
  CGridWnd* window_ = nullptr;
  QImage measure_image_{1, 1, QImage::Format_RGB32};
  QPainter measure_painter_;
  std::unique_ptr<ui::QtCanvas> measure_canvas_;
  QLineEdit* edit_ = nullptr;
  QComboBox* list_ = nullptr;
  std::vector<QShortcut*> shortcuts_;
  std::unique_ptr<GridDialogs> dialogs_;  // for windows whose owner sets none
  QTimer auto_scroll_;
  int timer_id_ = 0;
};

}  // namespace grid
