/*
 * Puts the grid's dialogs on screen with Qt. RegisterGridDialogWidgets installs factories for the
 * two controls that need widgets of their own, and constructing a QtGridDialogs calls it. A scan
 * drives QtScanProgress from Begin through SetPos and Pump to End; Pump handles events, so a click
 * on Cancel can raise the flag while the scan still holds the thread. Reading aloud polls
 * EscapeWatch, an application-wide event filter that handles events in the same way but swallows
 * other input meanwhile.
 */
#include "grid/qt/grid_qt_dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "grid/qt/grid_window_widget.h"
#include "ui/qt/dialog_widget.h"

namespace grid {
namespace {

// Watches Escape for the read-aloud: down now, or pressed since the last ask.
class EscapeWatch : public QObject {
 public:
  // Created on first use and kept for the rest of the run. The filter is installed only during
  // that first call, so the application object must exist by then, and an Escape pressed earlier
  // goes unnoticed.
  static EscapeWatch& Instance() {
    static EscapeWatch* watch = [] {
      auto* w = new EscapeWatch;
      if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(w);
      return w;
    }();
    return *watch;
  }
  // Handles waiting events; while it does, other input is swallowed so no
  // command starts in the middle of the reading.
  bool Poll() {
    // The filter runs inside processEvents on this same thread, so the flag covers just the events
    // handled by this call.
    swallowing_ = true;
    QCoreApplication::processEvents();
    swallowing_ = false;
    // pressed_ catches a key that went down and up again before this test, when down_ is already
    // false. It is cleared so that one press is reported once, while a key held down keeps
    // reporting through down_.
    const bool requested = down_ || pressed_;
    pressed_ = false;
    return requested;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Noted before the swallowing test below, so Escape counts whether or not the event
        // travels on.
        if (key->key() == Qt::Key_Escape) {
          const bool press = event->type() == QEvent::KeyPress;
          down_ = press;
          if (press) pressed_ = true;
        }
        if (swallowing_) return true;
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ShortcutOverride:
        if (swallowing_) return true;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool down_ = false, pressed_ = false, swallowing_ = false;
};

}  // namespace

GridProgressBarWidget::GridProgressBarWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 20);
}

// Does not repaint; a new range shows with the next SetPos or paint event.
void GridProgressBarWidget::SetRange(int start, int end) {
  start_ = start;
  end_ = end;
}

void GridProgressBarWidget::SetPos(int position) {
  position_ = position;
  // Paints at once. An update() would wait for the event loop, which a running scan may not reach
  // for a while.
  repaint();
}

void GridProgressBarWidget::paintEvent(QPaintEvent*) {
  const ProgressBarFill fill = ComputeProgressBarFill(start_, end_, position_, width());
  if (!fill.painted) return;
  QPainter painter(this);
  const QColor light(255, 255, 255), dark(0, 0, 255);
  const QString text = QString::fromStdString(fill.text);
  const QRect all = rect();
  // Clamped so the two parts always add up to the full width. With width 240 and 60 filled, this
  // part covers x 0-59 and the rest starts at 60; with nothing filled, right() is -1 and the rest
  // starts at 0.
  const QRect filled(0, 0, std::clamp(fill.filled, 0, width()), height());
  const QRect rest(filled.right() + 1, 0, width() - filled.width(), height());
  // The whole text is drawn twice at the same place, each time clipped to one part, so a digit
  // lying across the edge changes colour in its middle.
  for (const auto& [part, ink, paper] : {std::tuple{filled, light, dark}, std::tuple{rest, dark, light}}) {
    painter.save();
    painter.setClipRect(part);
    painter.fillRect(all, paper);
    painter.setPen(ink);
    painter.drawText(all, Qt::AlignCenter, text);
    painter.restore();
  }
}

void RegisterGridDialogWidgets() {
  // Each factory answers for one control of one dialog and returns null for anything else. The
  // widgets it makes belong to `parent`.
  ui::DialogWidget::SetPictureFactory(
      kSortDialog, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CSortDlg*>(&model);
        if (!dialog || control.id != kSortGridPlace) return nullptr;
        auto* grid = new GridWindowWidget(parent);
        grid->SetGridWindow(&dialog->key_grid());
        grid->FollowCurrentSheet();
        grid->setMinimumSize(500, 18 * 4 + 8);
        grid->resize(500, 18 * 4 + 8);
        return grid;
      });
  ui::DialogWidget::SetPictureFactory(
      kSubLabelDialog, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CSubLabelDlg*>(&model);
        if (!dialog || control.id != kSubLabelList) return nullptr;
        auto* list = new QListWidget(parent);
        const std::vector<std::string>& items = dialog->Control(kSubLabelList).items;
        for (std::size_t i = 0; i < items.size(); ++i) {
          auto* item = new QListWidgetItem(QString::fromStdString(items[i]), list);
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          // `ticks` may be shorter than the item list: a row without a tick starts unchecked, and
          // the handler below ignores changes to it.
          const bool ticked = i < dialog->ticks.size() && dialog->ticks[i];
          item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        // Connected after the list is filled, since setting the first check states would otherwise
        // already call the handler. It keeps the model's address, so the model must live as long
        // as the list can change.
        QObject::connect(list, &QListWidget::itemChanged, list, [dialog, list](QListWidgetItem* item) {
          const int row = list->row(item);
          if (row >= 0 && row < static_cast<int>(dialog->ticks.size()))
            dialog->ticks[static_cast<std::size_t>(row)] = item->checkState() == Qt::Checked;
        });
        return list;
      });
}

// Parented to the grid's top-level window, or to nothing when there is no grid.
QtScanProgress::QtScanProgress(QWidget* grid) : QDialog(grid ? grid->window() : nullptr), grid_(grid) {
  setWindowTitle(QStringLiteral("進行状況"));
  auto* layout = new QVBoxLayout(this);
  bar_ = new GridProgressBarWidget(this);
  layout->addWidget(bar_);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void QtScanProgress::Begin() {
  // Cleared here so the same window can serve another scan after a cancelled one.
  cancelled_ = false;
  // The search dialog waits while the scan runs.
  disabled_ = QApplication::activeModalWidget();
  // This window must not disable itself, or its Cancel button would stop working.
  if (disabled_ == this) disabled_ = nullptr;
  if (disabled_) disabled_->setEnabled(false);
  if (grid_) move(grid_->mapToGlobal(QPoint(0, 0)));
  show();
  repaint();
}

void QtScanProgress::SetPos(int position) { bar_->SetPos(position); }

void QtScanProgress::Pump() {
  // Handles waiting events for about a millisecond at most, so frequent calls do not hold up the
  // scan for long.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void QtScanProgress::End() {
  hide();
  // The widget disabled in Begin must still exist here. Clearing the pointer afterwards makes a
  // second End harmless.
  if (disabled_) disabled_->setEnabled(true);
  disabled_ = nullptr;
}

// The close is queued, so done() runs from the event loop after the calling command has returned.
// The dialog is also the call's context object: if it is deleted first, Qt drops the call. Result
// 1 accepts; other values reject.
void QtGridHostDialog::PostEnd(int result) {
  if (!dialog_) return;
  QDialog* dialog = dialog_;
  QMetaObject::invokeMethod(
      dialog, [dialog, result] { dialog->done(result == 1 ? QDialog::Accepted : QDialog::Rejected); },
      Qt::QueuedConnection);
}

void QtGridHostDialog::FocusGrid() {
  if (grid_) grid_->setFocus(Qt::OtherFocusReason);
}

void QtGridDialogs::RunSearch(CGridWnd& window, CGridSheet& table) {
  // Declared before the dialog and so destroyed after it, which keeps the dialog's pointer to it
  // valid throughout.
  QtScanProgress progress(grid_);
  CSearchDlg dialog;
  dialog.window = &window;
  dialog.table = &table;
  dialog.progress = &progress;
  dialog.DoModal();
}

bool QtGridDialogs::AskFont(ui::CanvasFont* font, ui::Rgb* color) {
  bool ok = false;
  QFont initial(QString::fromStdString(font->face));
  // The sign of the height is dropped, so -16 and 16 both open at 16 pixels, and 0 becomes 1
  // because Qt wants a positive size.
  initial.setPixelSize(std::max(1, std::abs(font->height)));
  const QFont chosen = QFontDialog::getFont(&ok, initial, grid_);
  // Cancelling the font dialog changes nothing. Cancelling the colour dialog that follows still
  // applies the font and keeps the old colour.
  if (!ok) return false;
  const QColor ink = QColorDialog::getColor(
      QColor(ui::RedOf(*color), ui::GreenOf(*color), ui::BlueOf(*color)), grid_);
  font->face = chosen.family().toStdString();
  // Stored as a negative number of at least 1 in size. Qt gives a pixel size of -1 for a font set
  // in points; its point size is then taken.
  font->height = -std::max(1, chosen.pixelSize() > 0 ? chosen.pixelSize() : chosen.pointSize());
  font->weight = chosen.bold() ? 700 : 400;
  if (ink.isValid()) *color = ui::MakeRgb(ink.red(), ink.green(), ink.blue());
  return true;
}

bool QtGridDialogs::ReadAloudStopRequested() {
  // The window keeps repainting while the cells are read.
  return EscapeWatch::Instance().Poll();
}

int QtGridDialogs::TrackPopupMenu(const std::vector<GridMenuItem>& items, int x, int y) {
  QMenu menu(grid_);
  for (const GridMenuItem& item : items) {
    // Id 0 stands for a separator here and for "nothing chosen" in the result, so a command needs
    // another id.
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QString text = QString::fromStdString(item.text);
    QString shortcut;
    // A tab divides the label from its shortcut: "Copy\tCtrl+C" becomes the text "Copy" and the
    // shortcut Ctrl+C.
    const int tab = text.indexOf('\t');
    if (tab >= 0) {
      shortcut = text.mid(tab + 1);
      text = text.left(tab);
    }
    QAction* action = menu.addAction(text);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    action->setEnabled(item.enabled);
    action->setData(item.id);
  }
  // Blocks until the menu closes. The position is relative to the grid, or a screen position when
  // there is none.
  const QAction* chosen = menu.exec(grid_ ? grid_->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
  return chosen ? chosen->data().toInt() : 0;
}

}  // namespace grid
