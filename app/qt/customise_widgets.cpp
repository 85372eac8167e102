/*
 * Supplies the Qt widgets of the customisation dialogs, which draw command pictures, capture keys
 * and show check marks for the bars. RegisterCustomiseWidgets installs one factory for each dialog
 * or page, and the factory chooses a widget by control id or returns null for a control it does
 * not handle. The capture field and the lists keep no copy of the model's state: they ask the
 * model by row number or pass the user's input to it. The model must therefore outlive them, and
 * list rows must keep the model's order.
 */
#include "app/qt/customise_widgets.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>

#include "app/key_assign_dialog.h"
#include "app/qt/tool_bars.h"
#include "platform/qt/virtual_keys.h"
#include "app/toolbar_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace {

constexpr int kPictureSize = 16;
// Leaves a gap of 4 pixels between the picture and the text.
constexpr int kTextOffset = 20;

// The picture of a command id held in the frame's text, drawn stretched to
// 16 x 16 in its centre; a light grey square when there is none.
class CommandPictureFrame : public QLabel {
 public:
  explicit CommandPictureFrame(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The 8 extra pixels leave 4 on each side for the frame, 24 x 24 in all.
    setFixedSize(kPictureSize + 8, kPictureSize + 8);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect square(QPoint((width() - kPictureSize) / 2, (height() - kPictureSize) / 2),
                       QSize(kPictureSize, kPictureSize));
    // The label's text is only a carrier for the id and is never drawn, as the base class's
    // painting is not called. Empty text or text that is no number converts to 0 and gives the
    // grey square.
    const int id = text().toInt();
    if (id != 0) {
      painter.drawPixmap(square, ButtonPixmap(id, kPictureSize, {}));
    } else {
      painter.fillRect(square, QColor(Qt::lightGray));
    }
    drawFrame(&painter);
  }
};

// Each row: the picture of its command at the left, the text 20 pixels on.
class CommandPictureDelegate : public QStyledItemDelegate {
 public:
  CommandPictureDelegate(std::function<int(int)> id_at, QObject* parent)
      : QStyledItemDelegate(parent), id_at_(std::move(id_at)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text taken out, the style draws only the rest of the row, such as the selection;
    // the text is drawn by hand further down. Left in, it would appear twice.
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect r = option.rect;
    const int id = id_at_ ? id_at_(index.row()) : 0;
    if (id != 0) {
      // The picture is centred in the row's height: in a row 20 high it starts 2 pixels down.
      painter->drawPixmap(QRect(r.left(), r.top() + (r.height() - kPictureSize) / 2, kPictureSize,
                                kPictureSize),
                          ButtonPixmap(id, kPictureSize, {}));
    }
    // The style did not draw the text, so the colour for a selected row has to be chosen here.
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(kTextOffset, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
  }
  // Widens the row by the text's shift, so long names are not measured too short, and keeps it
  // tall enough for the picture.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + kTextOffset);
    size.setHeight(std::max(size.height(), kPictureSize));
    return size;
  }

 private:
  std::function<int(int)> id_at_;
};

// The bars of the display page with their check marks: a click on a mark
// shows or hides the bar at once.
class BarCheckList : public QListWidget {
 public:
  BarCheckList(CToolBarDisplayPage& page, QWidget* parent) : QListWidget(parent), page_(page) {
    setObjectName(QStringLiteral("ToolBarCheckList"));
    // The rows are filled in from outside this class, so each one gets its check box and its state
    // from the page as it arrives.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
      // Setting flags and check states raises itemChanged as well; the flag keeps these changes
      // from being taken for the user's clicks.
      setting_ = true;
      for (int row = first; row <= last; ++row) {
        if (QListWidgetItem* entry = item(row)) {
          entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
          entry->setCheckState(page_.BarChecked(row) ? Qt::Checked : Qt::Unchecked);
        }
      }
      setting_ = false;
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
      if (setting_) return;
      const bool checked = entry->checkState() == Qt::Checked;
      // itemChanged also comes for changes other than the check mark, so the page is told only
      // when the mark differs from its own state.
      if (checked != page_.BarChecked(row(entry))) page_.UserCheckBar(row(entry), checked);
    });
  }

 private:
  CToolBarDisplayPage& page_;
  bool setting_ = false;
};

}  // namespace

KeyCaptureField::KeyCaptureField(CKeyAssignDlg& dialog, QWidget* parent)
    : QLabel(parent), dialog_(dialog) {
  setObjectName(QStringLiteral("KeyCaptureField"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  // A label does not fill its background by default, and the white set below would not show.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  setPalette(white);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(3);
  // Captured text is shown literally, so a key such as < cannot be read as markup.
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::StrongFocus);
  // The 10 pixels are the margin of 3 and the frame line of 2, above and below the text; a font 16
  // high gives a field 26 high.
  setMinimumHeight(fontMetrics().height() + 10);
}

// QWidget handles Tab as a focus change before keyPressEvent sees it, so it is caught here. Tab
// goes on to the dialog, which answers whether the focus moves; Backtab moves the focus back at
// once without asking the dialog.
bool KeyCaptureField::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if (key->key() == Qt::Key_Backtab) {
        focusPreviousChild();
      } else {
        keyPressEvent(key);
      }
      return true;
    }
  }
  return QLabel::event(event);
}

void KeyCaptureField::keyPressEvent(QKeyEvent* event) {
  const int key = VirtualKeyFromQt(event->key(), event->modifiers(), event->text());
  // Keys with Alt, and F10, come to the field as system keys.
  const bool system = (event->modifiers() & Qt::AltModifier) || key == 121;
  // A key with no virtual code counts as ignored without the dialog being called. The others go to
  // one of two handlers: Alt+A to the system one, plain A to the ordinary one.
  const KeyCapture::Answer answer =
      key == 0 ? KeyCapture::Answer::kIgnored
               : system ? dialog_.CaptureSysKeyDown(key) : dialog_.CaptureKeyDown(key);
  switch (answer) {
    case KeyCapture::Answer::kIgnored:
      // Enter, Escape and the other keys without a name work as elsewhere.
      event->ignore();
      return;
    case KeyCapture::Answer::kFocusNext:
      focusNextChild();
      break;
    case KeyCapture::Answer::kFocusPrevious:
      focusPreviousChild();
      break;
    // The remaining answers need no focus move; the key is used up like the two cases above.
    default:
      break;
  }
  event->accept();
}

// A release is accepted even when it has no virtual code, unlike a press, so it does not travel on
// to the parent.
void KeyCaptureField::keyReleaseEvent(QKeyEvent* event) {
  const int key = VirtualKeyFromQt(event->key(), event->modifiers(), event->text());
  if (key != 0) dialog_.CaptureKeyUp(key);
  event->accept();
}

void KeyCaptureField::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  // The dialog hears of both gaining and losing the focus, so its capture state can follow the
  // field.
  dialog_.CaptureFocus(true);
}

void KeyCaptureField::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  dialog_.CaptureFocus(false);
}

void KeyCaptureField::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  QLabel::mousePressEvent(event);
}

CommandPictureList::CommandPictureList(std::function<int(int)> id_at, QWidget* parent)
    : QListWidget(parent) {
  // The view does not take ownership of a delegate, so the list is made its parent to have it
  // deleted along with the list.
  setItemDelegate(new CommandPictureDelegate(std::move(id_at), this));
  // Qt may then measure one row and use that size for the others, which spares a measurement for
  // each command.
  setUniformItemSizes(true);
}

void CommandPictureList::mousePressEvent(QMouseEvent* event) {
  // The base class goes first because it updates the selection tested below. A press on empty
  // space, or one that leaves the row unselected, does not call the callback.
  QListWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !on_press_) return;
  QListWidgetItem* item = itemAt(event->position().toPoint());
  if (item && item->isSelected()) on_press_(row(item));
}

// Has to run before the dialogs are built, since the factories are what create these widgets. Each
// one casts the model to the class it expects and returns null when that fails.
void RegisterCustomiseWidgets() {
  namespace kc = key_assign_control;
  ui::DialogWidget::SetPictureFactory(
      kKeyAssignDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CKeyAssignDlg*>(&model);
        if (!dialog) return nullptr;
        switch (control.id) {
          case kc::kCapture: return new KeyCaptureField(*dialog, parent);
          case kc::kImage: return new CommandPictureFrame(parent);
          case kc::kCommands:
            // The row function holds a plain pointer to the dialog and is called at each paint, so
            // it always shows the dialog's current commands.
            return new CommandPictureList([dialog](int row) { return dialog->CommandIdAt(row); },
                                          parent);
          default: return nullptr;
        }
      });
  ui::DialogWidget::SetPictureFactory(
      kToolBarDisplayPage,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* page = dynamic_cast<CToolBarDisplayPage*>(&model);
        if (!page || control.id != toolbar_control::kBars) return nullptr;
        return new BarCheckList(*page, parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kToolBarCommandPage,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* page = dynamic_cast<CToolBarCommandPage*>(&model);
        // The page's other controls get null here; only the command list is made by this factory.
        if (!page || control.id != toolbar_control::kCommands) return nullptr;
        auto* list =
            new CommandPictureList([page](int row) { return page->CommandIdAt(row); }, parent);
        // A press passes its row to the page, while the key assignment list above sets no such
        // callback and only selects.
        list->set_on_press([page](int row) { page->PressCommand(row); });
        return list;
      });
}
