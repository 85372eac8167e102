/*
 * Builds the command bars from the lists in the bar set and answers where on a bar a point falls.
 * Rebuild makes one action for each list entry, separators and the combo included, so an index
 * into position_actions_ is the position in the list; hit testing, drop positions and the event
 * filter rely on that. Button pictures come from a chain of sources that ends in a fallback. The
 * event filter decides whether a press starts a drag, runs the command at once or is left to Qt.
 */
#include "app/qt/tool_bars.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <limits>

#include "app/command_id_table.h"
#include "app/option_command_slots.h"
#include "app/qt/tool_pictures.h"

namespace {

// The index is the option number, the combo row and the cell of the picture strip at once, so the
// order matters and the loop in Rebuild must run over exactly these 12.
constexpr const char* kSelectOptionItems[] = {"標準", "単一", "ウィンドウ", "クロス",
                                              "クロスライン", "グループ", "レイヤ", "カラー",
                                              "線種", "線幅", "図形種別", "材質"};

// Standard pictures of the window system where they mean the same thing.
bool StandardIcon(int id, QStyle::StandardPixmap* which) {
  switch (id) {
    case 57601: *which = QStyle::SP_DialogOpenButton; return true;
    case 57603: *which = QStyle::SP_DialogSaveButton; return true;
    default: return false;
  }
}

// The search starts at the second row and stops at id -1. A matching row without a name does not
// end it, so a later row with the same id can still supply one.
const char* TypedName(int id) {
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id == id && row->typed_name && *row->typed_name) return row->typed_name;
  }
  return nullptr;
}

}  // namespace

// Probes with one fixed size and icon set, and does not look at picture files in the program
// folder.
bool HasOwnButtonPicture(int id) {
  QStyle::StandardPixmap which;
  return StandardIcon(id, &which) || !OwnCommandPicture(id, 16, app::IconSet::SmallPlain).isNull();
}

// The first source that yields a picture wins: the user's BMP, the style's standard icon, the
// command's own picture, its typed name drawn as text, then the fallback. A missing or unreadable
// BMP loads as a null image and simply falls through to the next source.
QPixmap ButtonPixmap(int id, int size, const std::filesystem::path& program_folder,
                     app::IconSet set) {
  // Registered option-command slots have image numbers after the built-in
  // ones, so a user's picture file names them the same way.
  const int image = app::CurrentButtonImageTable().FindImageIndex(id);
  if (image >= 0 && !program_folder.empty()) {
    const std::filesystem::path file =
        program_folder / "ICON" / (app::ImageName(image) + ".BMP");
    QImage user(QString::fromStdString(file.string()));
    if (!user.isNull()) {
      return QPixmap::fromImage(
          user.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
  }
  QStyle::StandardPixmap which;
  if (StandardIcon(id, &which)) {
    QPixmap standard = QApplication::style()->standardIcon(which).pixmap(size, size);
    // A style may return a pixmap smaller than asked for, so it is stretched to the full size.
    if (!standard.isNull()) return standard.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QPixmap own = OwnCommandPicture(id, size, set);
  if (!own.isNull()) return own;
  if (const char* name = TypedName(id)) return ShortNamePicture(name, size);
  return FallbackPicture(size);
}

CCommandToolBar::CCommandToolBar(app::ToolBarSet* set, int index, QWidget* parent)
    : QToolBar(parent), set_(set), index_(index) {
  setObjectName(QStringLiteral("ToolBar%1").arg(index));
  setWindowTitle(QString::fromStdString(set->bar(index).title));
}

// Must run again after the bar's list changes, because positions are taken from position_actions_
// and not from the list. The old actions and the combo pointer are dropped first so that nothing
// refers to items of the previous build.
void CCommandToolBar::Rebuild(int icon_size, const std::filesystem::path& program_folder,
                              bool use_alpha) {
  clear();
  position_actions_.clear();
  combo_ = nullptr;
  const app::IconMetrics metrics = app::IconMetricsFor(icon_size);
  const app::IconSet set = app::IconSetFor(icon_size, use_alpha);
  setIconSize(QSize(metrics.image, metrics.image));
  setWindowTitle(QString::fromStdString(set_->bar(index_).title));
  const app::ToolBar& bar = set_->bar(index_);
  const int count = app::TrimmedCount(bar);
  for (int j = 0; j < count; ++j) {
    const int id = bar.ids[j];
    QAction* action = nullptr;
    if (id == 0) {
      action = addSeparator();
    } else if (id == app::kComboPlaceId) {
      combo_ = new QComboBox(this);
      combo_->setObjectName(QStringLiteral("SelectionCombo"));
      combo_->setFixedWidth(120);
      combo_->setIconSize(QSize(16, 16));
      for (int item = 0; item < 12; ++item) {
        combo_->addItem(QIcon(StripPicture(kSelectTypeStrip, item)),
                        QString::fromUtf8(kSelectOptionItems[item]));
      }
      SyncSelectOption(select_option_);
      // QComboBox emits activated only for a choice by the user, so setting the index in
      // SyncSelectOption does not call back into on_select_option_.
      connect(combo_, &QComboBox::activated, this, [this](int option) {
        select_option_ = option;
        if (on_select_option_) on_select_option_(option);
      });
      combo_->installEventFilter(this);
      action = addWidget(combo_);
    } else {
      action = addAction(QIcon(ButtonPixmap(id, metrics.image, program_folder, set)),
                         QString::number(id));
      connect(action, &QAction::triggered, this, [this, id] {
        if (run_) run_(id, 0);
      });
      if (QWidget* button = widgetForAction(action)) {
        button->setFixedSize(metrics.button, metrics.button);
        button->installEventFilter(this);
      }
    }
    action->setData(id);
    position_actions_.push_back(action);
  }
}

QAction* CCommandToolBar::ActionAt(int position) const {
  if (position < 0 || position >= static_cast<int>(position_actions_.size())) return nullptr;
  return position_actions_[position];
}

// The option is remembered even without a combo on the bar, and the next Rebuild applies it. A
// number outside the rows leaves the combo's shown item unchanged.
void CCommandToolBar::SyncSelectOption(int option) {
  select_option_ = option;
  if (combo_ && option >= 0 && option < combo_->count()) combo_->setCurrentIndex(option);
}

// Handles every place the command has on this bar, as an id may occur more than once. A button
// becomes checkable when it is first checked; returns false if the id has no button here.
bool CCommandToolBar::SetButtonChecked(int id, bool checked) {
  bool found = false;
  for (QAction* action : position_actions_) {
    if (action->isSeparator() || action->data().toInt() != id || id == app::kComboPlaceId) continue;
    if (checked) action->setCheckable(true);
    action->setChecked(checked);
    found = true;
  }
  return found;
}


// Returns -1 only for an empty bar; a point in a gap or past the end takes the button whose edge
// is nearest along the bar, the earlier one on a tie. A button from x = 100 to 123 has its centre
// at 111, so 112 and beyond is the second half.
int CCommandToolBar::ButtonUnder(QPoint local, bool* second_half) const {
  const int count = static_cast<int>(position_actions_.size());
  *second_half = false;
  if (count == 0) return -1;
  const bool horizontal = orientation() == Qt::Horizontal;
  // The button under the cursor, or the nearest along the bar.
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int j = 0; j < count; ++j) {
    const QWidget* w = widgetForAction(position_actions_[j]);
    if (!w) continue;
    const QRect r = w->geometry();
    if (r.contains(local)) {
      best = j;
      break;
    }
    const int distance =
        horizontal ? std::min(std::abs(local.x() - r.left()), std::abs(local.x() - r.right()))
                   : std::min(std::abs(local.y() - r.top()), std::abs(local.y() - r.bottom()));
    if (distance < best_distance) {
      best_distance = distance;
      best = j;
    }
  }
  if (const QWidget* w = widgetForAction(position_actions_[best])) {
    const QRect r = w->geometry();
    *second_half = horizontal ? local.x() >= r.center().x() + 1 : local.y() >= r.center().y() + 1;
  }
  return best;
}

int CCommandToolBar::DropPositionAt(QPoint local) const {
  bool second = false;
  const int button = ButtonUnder(local, &second);
  if (button < 0) return 0;
  return app::DropPosition(button, second, static_cast<int>(position_actions_.size()));
}

QRect CCommandToolBar::InsertionMarkAt(QPoint local) const {
  const bool horizontal = orientation() == Qt::Horizontal;
  bool second = false;
  const int button = ButtonUnder(local, &second);
  if (button < 0) return horizontal ? QRect(0, 0, 4, height()) : QRect(0, 0, width(), 4);
  const QWidget* w = widgetForAction(position_actions_[button]);
  // The empty rectangle makes the dragger hide its mark.
  if (!w) return {};
  const QRect r = w->geometry();
  // A band 4 pixels across, centred on the edge of the half under the cursor.
  if (horizontal) {
    // QRect::right() is the last pixel inside, hence the + 1. For a button from 100 to 123 the
    // band covers 98 to 101 at the first half and 122 to 125 at the second.
    const int edge = second ? r.right() + 1 : r.left();
    return QRect(edge - 2, r.top(), 4, r.height());
  }
  const int edge = second ? r.bottom() + 1 : r.top();
  return QRect(r.left(), edge - 2, r.width(), 4);
}

// Watches the buttons and the combo, on which Rebuild installs it. position stays -1 when the
// watched widget belongs to no current action.
bool CCommandToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    int position = -1;
    for (int j = 0; j < static_cast<int>(position_actions_.size()); ++j) {
      if (widget && widgetForAction(position_actions_[j]) == widget) position = j;
    }
    if (customising_) {
      // While customising a press picks the button up instead of running it.
      if (position >= 0 && mouse->button() == Qt::LeftButton && on_begin_drag_) {
        on_begin_drag_(index_, position, position_actions_[position]->data().toInt());
      }
      // Presses of the other buttons are swallowed too, so no command runs and the combo does not
      // open while customising.
      return position >= 0;
    }
    // The combo is not a QToolButton, so it keeps its normal press handling here.
    auto* button = qobject_cast<QToolButton*>(watched);
    if (exec_on_press_ && button && position >= 0 &&
        (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
      const int id = position_actions_[position]->data().toInt();
      // The second argument tells how the command was started: 1 for a left press, 2 for a right
      // press, 0 from the triggered signal. Consuming the press keeps the button from also
      // emitting triggered on release, which would run the command twice.
      if (run_) run_(id, mouse->button() == Qt::LeftButton ? 1 : 2);
      return true;
    }
  }
  // A right press that ran the command opens no menu of the bars.
  if (event->type() == QEvent::ContextMenu && (customising_ || exec_on_press_) &&
      qobject_cast<QToolButton*>(watched)) {
    return true;
  }
  return QToolBar::eventFilter(watched, event);
}
