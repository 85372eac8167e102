/*
 * Shows one page of the popup model as a grid of tool buttons and turns presses on them into page
 * turns or command runs. RebuildImages creates the widgets from the model's layout, and
 * ShowButtons then refreshes ids, pictures, checks and tips on those widgets, so a page turn makes
 * new ones only when the number of entries changes. The lists of buttons and layout entries run in
 * parallel, because the event filter finds a cell's id by its button's index. Checked ids are kept
 * apart from the widgets and so survive page turns and rebuilds.
 */
#include "app/qt/command_popup_window.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QToolButton>
#include <algorithm>

#include "app/command_id_table.h"
#include "app/qt/tool_bars.h"
#include "app/toolbars.h"

namespace {

// Each button carries its current id under this property, so a click handler connected once works
// for whatever page is shown.
constexpr const char* kIdProperty = "orv_command_id";

bool IsOptionCommand(int id) {
  return id >= app::kFirstOptionCommandId && id < app::kFirstOptionCommandId + app::kOptionCommandSlots;
}

bool InCommandTable(int id) {
  // The search starts at the second row and stops at the row with id -1, so the table must keep
  // both its leading row and that end mark.
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id == id) return true;
  }
  return false;
}

}  // namespace

// The model is used in place and not owned; it must live as long as the window uses it.
CCommandPopupWindow::CCommandPopupWindow(app::CommandPopupMenu* popup, QWidget* parent)
    : QWidget(parent, Qt::Tool), popup_(popup) {
  setObjectName(QStringLiteral("CommandPopupWindow"));
  // Brought to the cursor without taking the keyboard from the drawing.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(0);
  // The window takes its size from the grid, so it grows or shrinks when a rebuild changes the
  // buttons.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  RebuildImages(0);
}

QPixmap CCommandPopupWindow::CellPicture(int id) const {
  const app::IconMetrics metrics = app::IconMetricsFor(icon_size_);
  // An empty cell, and a command with no picture at all, show grey.
  if (id == app::kVoidId || IsOptionCommand(id) || (!HasOwnButtonPicture(id) && !InCommandTable(id))) {
    QPixmap grey(metrics.image, metrics.image);
    grey.fill(QColor(128, 128, 128));
    return grey;
  }
  return ButtonPixmap(id, metrics.image, program_folder_,
                      app::IconSetFor(icon_size_, use_alpha_));
}

void CCommandPopupWindow::RebuildImages(int icon_size, const std::filesystem::path& program_folder,
                                        bool use_alpha) {
  // Kept because ShowButtons repeats the rebuild with the same values when the layout has changed
  // its length.
  icon_size_ = icon_size;
  program_folder_ = program_folder;
  use_alpha_ = use_alpha;
  auto* grid = static_cast<QGridLayout*>(layout());
  // The old buttons may be the ones whose press led here: they go once
  // the event is done.
  buttons_.clear();
  while (QLayoutItem* item = grid->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so the old button is hidden now and its events are no
      // longer filtered; otherwise it would linger among the new ones.
      widget->hide();
      widget->removeEventFilter(this);
      widget->deleteLater();
    }
    // takeAt hands the layout item to the caller; deleting it does not delete the widget.
    delete item;
  }
  layout_ = popup_->Layout();
  const app::IconMetrics metrics = app::IconMetricsFor(icon_size_);
  // Columns are counted here while the row comes from the entry. A row of four buttons, a
  // separator and one more button fills columns 0 to 5, and the wrap flag on its last entry starts
  // the next row at 0.
  int column = 0;
  for (const app::PopupButton& entry : layout_) {
    if (entry.separator) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedWidth(6);
      grid->addWidget(line, entry.row, column++);
      // The null keeps this list in step with the layout entries.
      buttons_.push_back(nullptr);
    } else {
      auto* button = new QToolButton(this);
      button->setFixedSize(metrics.button, metrics.button);
      button->setIconSize(QSize(metrics.image, metrics.image));
      button->setAutoRaise(true);
      button->installEventFilter(this);
      // The id is read at the time of the click, not when connecting, since a page turn changes
      // it.
      connect(button, &QToolButton::clicked, this, [this, button] {
        if (run_) run_(button->property(kIdProperty).toInt(), 0);
      });
      grid->addWidget(button, entry.row, column++);
      buttons_.push_back(button);
    }
    if (entry.wrap) column = 0;
  }
  ShowButtons();
}

void CCommandPopupWindow::ShowButtons() {
  // The extension page's cells follow the model too, so the layout is
  // taken afresh; its shape only changes with RebuildImages.
  std::vector<app::PopupButton> layout = popup_->Layout();
  // The rebuild calls back here with a layout just taken from the same model, so the lengths then
  // agree and the two methods do not go round again.
  if (layout.size() != layout_.size()) {
    RebuildImages(icon_size_, program_folder_, use_alpha_);
    return;
  }
  layout_ = std::move(layout);
  for (std::size_t i = 0; i < layout_.size(); ++i) {
    QToolButton* button = buttons_[i];
    if (!button) continue;
    const int id = layout_[i].id;
    button->setProperty(kIdProperty, id);
    button->setIcon(QIcon(CellPicture(id)));
    // Nothing runs for an empty cell.
    button->setEnabled(id != app::kVoidId);
    // Only a checked command's button is made checkable, as Qt would otherwise toggle a button by
    // itself on a click. Checkable has to come first: setChecked does nothing on a button that is
    // not.
    const bool checked = checked_ids_.count(id) > 0;
    button->setCheckable(checked);
    button->setChecked(checked);
    // An empty tip is set too, to clear the one left from the page before.
    QString tip;
    if (show_tips_ && tip_text_) tip = tip_text_(id);
    button->setToolTip(tip);
  }
  setWindowTitle(QString::fromStdString(popup_->page_names[popup_->current_page()]));
}

void CCommandPopupWindow::ShowPage(int page) {
  if (!popup_->ShowPage(page)) return;
  ShowButtons();
}

void CCommandPopupWindow::StepPage(int direction) {
  // Without a callback both 3D settings count as 0.
  const auto [use_3d, mode_3d] = paging_state_ ? paging_state_() : std::pair<int, int>(0, 0);
  popup_->StepPage(direction, use_3d, mode_3d);
  ShowButtons();
}

bool CCommandPopupWindow::SetButtonChecked(int id, bool checked) {
  // Kept by id, so the buttons of another page show it as well.
  if (checked) {
    checked_ids_.insert(id);
  } else {
    checked_ids_.erase(id);
  }
  bool found = false;
  for (QToolButton* button : buttons_) {
    // Empty cells share one id and are passed over, so that id is never reported as found.
    if (!button || button->property(kIdProperty).toInt() != id || id == app::kVoidId) continue;
    if (checked) button->setCheckable(true);
    button->setChecked(checked);
    found = true;
  }
  return found;
}

QToolButton* CCommandPopupWindow::ButtonAt(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[index];
}

void CCommandPopupWindow::MoveTo(QPoint global, bool keep_on_screen) {
  if (!isVisible()) return;
  QPoint target = global;
  if (keep_on_screen) {
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
      const QRect area = screen->geometry();
      const QSize size = frameGeometry().size();
      // QRect's right edge is the last pixel inside, hence the + 1. On a screen 1920 wide starting
      // at 0, right() is 1919, so a window 200 wide asked to go to x 1850 stops at 1720.
      target.setX(std::max(0, std::min(target.x(), area.right() + 1 - size.width())));
      target.setY(std::max(0, std::min(target.y(), area.bottom() + 1 - size.height())));
    }
  }
  // Noted before the move and the raise, so that the focus can be given back if either takes it.
  QWidget* focus = QApplication::focusWidget();
  if (frameGeometry().topLeft() != target) move(target);
  // Brought to the cursor is brought in front: a window manager may have
  // put the main window over it since it was shown. Raising it does not
  // activate it.
  raise();
  if (focus && QApplication::focusWidget() != focus) focus->setFocus();
}

// Sees the presses before the buttons do. Returning true swallows the press, so the button never
// goes down and no click follows; that keeps a command run on the press from running again on
// release.
bool CCommandPopupWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The second press of a quick pair arrives as a double click. The page turn takes both kinds, so
  // two fast presses turn two pages.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const bool left = mouse->button() == Qt::LeftButton;
  const bool right = mouse->button() == Qt::RightButton;
  const auto found = std::find(buttons_.begin(), buttons_.end(), watched);
  if (found == buttons_.end() || (!left && !right)) return QWidget::eventFilter(watched, event);
  const int index = static_cast<int>(found - buttons_.begin());
  const int id = layout_[index].id;
  // The page turn in the first cell: left forward, right back.
  if (index == 0 && id == app::kPageTurnId) {
    // This may rebuild both lists, so neither the iterator nor the index may be used afterwards.
    StepPage(left ? +1 : -1);
    return true;
  }
  if (exec_on_press_ && id != 0 && type == QEvent::MouseButtonPress) {
    if (run_) run_(id, left ? 1 : 2);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
