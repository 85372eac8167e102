/*
 * Shows the overlay dialog's items as a multi-column list and keeps that list and the dialog model
 * in step. User selections and cell choices go to the COverlayDlg, whose on_changed callback runs
 * Sync to copy texts, selection and check box states back into the widgets. Row r of the list
 * always stands for item r of the dialog. The saved window placement is applied once the event
 * loop runs, and is read back through a second callback.
 */
#include "document/dialogs/qt/overlay_window.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

#include "document/dialogs/overlay_manage.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

// The position in this array is the column number that CellText, OverlayCellChoices and the saved
// column widths also use, so the order must match theirs.
const char* const kCaptions[kOverlayColumns] = {"ファイル", "パス",   "表示", "印刷",
                                                "スナップ", "表示色", "レイヤ"};

class OverlayListWidget : public QTreeWidget {
 public:
  OverlayListWidget(COverlayDlg& dialog, QWidget* parent) : QTreeWidget(parent), dialog_(dialog) {
    setColumnCount(kOverlayColumns);
    QStringList captions;
    for (const char* caption : kCaptions) captions << QString::fromUtf8(caption);
    setHeaderLabels(captions);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setMinimumHeight(50);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
      // Changes made by Sync itself must not be sent back. Otherwise a half-updated selection
      // would overwrite the one being copied from the dialog.
      if (syncing_) return;
      std::vector<int> rows;
      for (QTreeWidgetItem* item : selectedItems()) rows.push_back(indexOfTopLevelItem(item));
      std::sort(rows.begin(), rows.end());
      dialog_.UserSelectRows(rows);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
      EditCell(indexOfTopLevelItem(item), column);
    });
    // Both callbacks capture this widget, so the destructor has to clear them, and the dialog must
    // still exist at that point.
    dialog_.on_changed = [this] { Sync(); };
    dialog_.read_placement = [this](COverlayDlg::Placement* p) {
      const QRect frame = window()->geometry();
      p->left = frame.left(), p->top = frame.top();
      p->width = frame.width(), p->height = frame.height();
      for (int c = 0; c < kOverlayColumns; ++c) p->columns[static_cast<std::size_t>(c)] = columnWidth(c);
    };
    Sync();
    // The window's kept place and size once it is laid out.
    QPointer<OverlayListWidget> guard(this);
    QTimer::singleShot(0, this, [guard] {
      if (guard) guard->ApplyPlacement();
    });
  }
  ~OverlayListWidget() override {
    dialog_.on_changed = nullptr;
    dialog_.read_placement = nullptr;
  }

 private:
  void ApplyPlacement() {
    const COverlayDlg::Placement& p = dialog_.placement;
    // The minimum height is the window's height with the list's share replaced by 50: a window 400
    // high with a list of 200 may shrink to 250.
    QWidget* top = window();
    // Never narrower than its first width nor lower than a 50-pixel list.
    top->setMinimumSize(top->width(), top->height() - height() + 50);
    // A width or height of zero or less means no size to restore, and the laid-out size stays. A
    // smaller saved size is raised to the minimum.
    if (p.width > 0 && p.height > 0) top->resize(std::max(p.width, top->minimumWidth()),
                                                 std::max(p.height, top->minimumHeight()));
    if (p.left >= 0 && p.top >= 0) top->move(p.left, p.top);
    for (int c = 0; c < kOverlayColumns; ++c) {
      const int width = p.columns[static_cast<std::size_t>(c)];
      // A column without a saved width gets an equal share of the viewport, but at least 20
      // pixels: 700 pixels over seven columns gives 100 each.
      setColumnWidth(c, width > 0 ? width : std::max(20, viewport()->width() / kOverlayColumns));
    }
  }

  // Rows are added or removed only at the end until the counts agree, then every row is rewritten,
  // so existing row items are reused.
  void Sync() {
    syncing_ = true;
    const int rows = static_cast<int>(dialog_.items.size());
    while (topLevelItemCount() > rows) delete takeTopLevelItem(topLevelItemCount() - 1);
    while (topLevelItemCount() < rows) addTopLevelItem(new QTreeWidgetItem);
    for (int r = 0; r < rows; ++r) {
      QTreeWidgetItem* item = topLevelItem(r);
      for (int c = 0; c < kOverlayColumns; ++c)
        item->setText(c, QString::fromStdString(dialog_.CellText(r, c)));
      const std::vector<bool>& selected = dialog_.selected();
      // A row beyond the end of the selection vector counts as not selected.
      item->setSelected(r < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(r)]);
    }
    // Check boxes show when the selected items differ.
    if (auto* widget = qobject_cast<ui::DialogWidget*>(window())) {
      for (int id : {COverlayDlg::kDisplay, COverlayDlg::kPrint, COverlayDlg::kSnap, COverlayDlg::kGray}) {
        auto* box = qobject_cast<QCheckBox*>(widget->ControlWidget(id));
        if (!box) continue;
        // Without the blocker, setting the state here would be signalled like a click by the user.
        const QSignalBlocker block(box);
        const int state = dialog_.CheckState(id);
        // State 2 means mixed. The third state is enabled only then, so in other cases a click
        // just switches between on and off.
        box->setTristate(state == 2);
        box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
      }
    }
    syncing_ = false;
  }

  // The combo box over a clicked cell of columns 2-6, dropped down.
  void EditCell(int row, int column) {
    const std::vector<std::string> choices = OverlayCellChoices(column);
    // A column without choices is not editable, and a click there ends here.
    if (row < 0 || choices.empty()) return;
    auto* combo = new QComboBox(viewport());
    for (const std::string& choice : choices) combo->addItem(QString::fromStdString(choice));
    combo->setCurrentIndex(OverlayCellChoice(dialog_.items[static_cast<std::size_t>(row)], column));
    combo->setGeometry(visualRect(indexFromItem(topLevelItem(row), column)));
    combo->show();
    combo->setFocus();
    QPointer<QComboBox> guard(combo);
    connect(combo, &QComboBox::activated, this, [this, guard, row, column](int index) {
      dialog_.UserChooseCell(row, column, index);
      // The combo box is still emitting its signal here, so it is deleted later and not at once.
      // The guard covers its being destroyed while the dialog handled the choice.
      if (guard) guard->deleteLater();
    });
    combo->showPopup();
  }

  COverlayDlg& dialog_;
  bool syncing_ = false;
};

}  // namespace

void InstallQtOverlayDialog() {
  ui::DialogWidget::SetPictureFactory(
      COverlayDlg::kDialogId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != COverlayDlg::kList) return nullptr;
        // The cast is checked, so a model of another type gets no list widget from this factory.
        auto* dialog = dynamic_cast<COverlayDlg*>(&model);
        if (!dialog) return nullptr;
        return new OverlayListWidget(*dialog, parent);
      });
}

}  // namespace document
