// A grid table on screen: paints a CGridSheet with a painter, gives it the
// four scroll bars and the status bar, repaints what it invalidates and
// fills its system look from the widget's palette and style. The grid
// window's mouse and key handling is built on this widget.
#pragma once

#include <QtWidgets/QWidget>

#include <array>
#include <memory>

#include "grid/sheet/grid_sheet.h"

class QScrollBar;
class QStatusBar;

namespace grid {

// The system colours and scroll-bar sizes of a widget.
GridSystemLook LookOfWidget(const QWidget& widget);

class GridSheetWidget : public QWidget, public GridWindowPort, public GridScrollBars {
  Q_OBJECT

 public:
  explicit GridSheetWidget(QWidget* parent = nullptr);
  ~GridSheetWidget() override;

  // Shows `sheet` (not owned); nullptr shows nothing.
  void SetSheet(CGridSheet* sheet);
  CGridSheet* sheet() const { return sheet_; }
  QScrollBar* scroll_bar(int id) const;
  QStatusBar* status_bar() const;

  // GridWindowPort
  void Invalidate(const ui::Rect& rect) override;
  void Validate(const ui::Rect& rect) override {}
  void UpdateNow() override;
  ui::Rect ClientRect() const override;
  int WindowTextWidth(std::string_view utf8) override;

  // GridScrollBars
  void SetRange(int id, int min, int max) override;
  void SetPos(int id, int pos) override;
  void Place(int id, const ui::Rect& rect) override;
  void Show(int id, bool shown) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class StatusBarPort;
  void OnScroll(int id, int action);

  CGridSheet* sheet_ = nullptr;
  std::array<QScrollBar*, 4> bars_{};
  std::unique_ptr<StatusBarPort> status_;
  bool updating_bars_ = false;
};

}  // namespace grid
