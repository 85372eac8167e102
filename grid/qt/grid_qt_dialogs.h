// The grid's dialogs on screen: the modal dialog-kit dialogs, the context
// menu as a popup, the system font dialog, the progress window of scans
// and Escape watched while cells are read aloud.
#pragma once

#include <QtWidgets/QDialog>

#include "grid/sheet/grid_scan_progress.h"
#include "grid/window/grid_dialogs.h"
#include "grid/window/paged_grid.h"

class QPushButton;

namespace grid {

// The bar of the progress window: the filled part in white on blue, the
// rest in blue on white, the percentage centred over both.
class GridProgressBarWidget : public QWidget {
 public:
  explicit GridProgressBarWidget(QWidget* parent = nullptr);
  void SetRange(int start, int end);
  void SetPos(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int start_ = 0, end_ = 0, position_ = 0;
};

// "進行状況" at the grid's top-left corner; Cancel only raises the flag.
class QtScanProgress : public QDialog, public GridScanProgress {
 public:
  explicit QtScanProgress(QWidget* grid);
  void Begin() override;
  void SetRange(int start, int end) override { bar_->SetRange(start, end); }
  void SetPos(int position) override;
  void Pump() override;
  bool Cancelled() const override { return cancelled_; }
  void End() override;

 protected:
  void reject() override { cancelled_ = true; }

 private:
  QWidget* grid_;
  GridProgressBarWidget* bar_;
  QWidget* disabled_ = nullptr;
  bool cancelled_ = false;
};

// The widgets of the grid dialogs' own controls: the sort dialog's key grid
// and the sub-label dialog's ticked list.
void RegisterGridDialogWidgets();

// A Qt dialog hosting a paged grid: the end commands close it later with
// OK or Cancel, and the grid becomes its focus widget.
class QtGridHostDialog : public GridHostDialog {
 public:
  QtGridHostDialog(QDialog* dialog, QWidget* grid) : dialog_(dialog), grid_(grid) {}
  void PostEnd(int result) override;
  void FocusGrid() override;

 private:
  QDialog* dialog_;
  QWidget* grid_;
};

class QtGridDialogs : public ModalGridDialogs {
 public:
  // `grid` is the widget menus and windows are placed by.
  explicit QtGridDialogs(QWidget* grid) : grid_(grid) { RegisterGridDialogWidgets(); }
  void RunSearch(CGridWnd& window, CGridSheet& table) override;
  bool AskFont(ui::CanvasFont* font, ui::Rgb* color) override;
  bool ReadAloudStopRequested() override;
  int TrackPopupMenu(const std::vector<GridMenuItem>& menu, int x, int y) override;

 private:
  QWidget* grid_;
};

}  // namespace grid
