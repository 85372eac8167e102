/*
 * Turns Qt events into calls on a grid window, and turns the window's requests back into Qt
 * editors, timers, shortcuts and cursors. A window takes part only after SetGridWindow has
 * connected it; until then input is dropped or left to the base widget. A mouse press or a key may
 * make another table current, so those handlers call FollowCurrentSheet before asking for a
 * repaint. One line edit and one combo box serve whichever table is shown, and their keys and
 * focus losses come back to that table through eventFilter. The window is not owned, so the
 * destructor and GridWindowGone each cut the link from their own side.
 */
#include "grid/qt/grid_window_widget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QInputMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "grid/qt/grid_qt_dialogs.h"
#include "grid/window/paged_grid.h"
#include "platform/cp932.h"

namespace grid {

// Qt reports Shift+Tab as Key_Backtab, so both Tab keys share one code and the direction is not
// part of the result. Letters and digits give 0 on purpose: keyPressEvent then uses the key's
// text, and eventFilter leaves the key to the editor.
int GridKeyOfQtKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_F2: return kKeyF2;
    case Qt::Key_F3: return kKeyF3;
    case Qt::Key_F7: return kKeyF7;
    case Qt::Key_F8: return kKeyF8;
    case Qt::Key_F9: return kKeyF9;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    default: return 0;
  }
}

namespace {

// QRect's right() and bottom() name the last pixel inside, while ui::Rect ends one past it. A
// QRect at 10,5 of size 100 x 20 has right 109 and bottom 24 and becomes {10, 5, 110, 25}.
ui::Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// Draws and measures the list's items through the owner.
class GridWindowWidget::ListDelegate : public QStyledItemDelegate {
 public:
  // The widget is also the QObject parent: it deletes the delegate, as a combo box does not own
  // the delegate it is given.
  ListDelegate(GridWindowWidget* widget) : QStyledItemDelegate(widget), widget_(widget) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    CGridWnd* window = widget_->grid_window();
    // Drawing an item calls out to the owner, so the row stays unpainted while the current table
    // has owner calls suspended.
    if (!window || !window->current() || window->current()->owner_calls_suspended()) return;
    ui::QtCanvas canvas(*painter);
    GridListItem item;
    item.index = index.row();
    item.rect = ToRect(option.rect);
    item.selected = option.state & QStyle::State_Selected;
    item.focused = option.state & QStyle::State_HasFocus;
    window->DrawListItem(canvas, item);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (CGridWnd* window = widget_->grid_window()) {
      GridListItem item;
      item.index = index.row();
      // Qt's own height is the proposal the window may change. With 18 proposed, an answer of 24
      // makes the row 24 high, while 0 or less keeps 18. The width stays Qt's.
      item.height = size.height();
      window->MeasureListItem(&item);
      if (item.height > 0) size.setHeight(item.height);
    }
    return size;
  }

 private:
  GridWindowWidget* widget_;
};

GridWindowWidget::GridWindowWidget(QWidget* parent) : GridSheetWidget(parent) {
  // The painter stays open on a 1 x 1 image for the widget's whole life, so the window has a
  // canvas to measure with outside paint events.
  measure_painter_.begin(&measure_image_);
  measure_canvas_ = std::make_unique<ui::QtCanvas>(measure_painter_);
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  edit_->hide();
  edit_->installEventFilter(this);
  // textEdited reports only the user's changes. Text set by OpenEdit or SetEditText does not come
  // back here, which would otherwise loop between table and editor.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (sheet()) sheet()->OnEditTextChanged(text.toStdString());
  });
  list_ = new QComboBox(this);
  list_->setItemDelegate(new ListDelegate(this));
  list_->hide();
  list_->installEventFilter(this);
  // activated also fires when the user picks the item that was already selected, so choosing the
  // same value still ends the list.
  connect(list_, &QComboBox::activated, this, [this](int) {
    if (sheet()) sheet()->OnListEnd(true);
  });
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // currentIndexChanged fires for changes made in code too; the visibility test keeps those made
    // on a hidden list from the table.
    if (sheet() && list_->isVisible()) sheet()->OnListSelectionChanged(index);
  });
  // Without tracking, Qt sends moves only while a button is held, and the cursor could not change
  // when the mouse merely passes over a border.
  setMouseTracking(true);
  setAttribute(Qt::WA_InputMethodEnabled);
  auto_scroll_.setSingleShot(false);
  connect(&auto_scroll_, &QTimer::timeout, this, [this] {
    if (window_) window_->OnTimer(timer_id_);
    update();
  });
}

GridWindowWidget::~GridWindowWidget() {
  if (window_) {
    // The window may live on after the widget, so it must drop its pointers to the ports, the
    // canvas and the dialogs before these are destroyed.
    window_->SetPorts(nullptr, nullptr, nullptr);
    window_->SetMousePort(nullptr);
    window_->SetMeasureCanvas(nullptr);
    // Only this widget's own dialogs are withdrawn; a set installed by someone else stays in
    // place.
    if (dialogs_ && &window_->dialogs() == dialogs_.get()) window_->SetDialogs(nullptr);
  }
  if (sheet()) sheet()->SetEditorView(nullptr);
  // The canvas draws through the painter and the painter on the image, so they are taken down in
  // that order.
  measure_canvas_.reset();
  measure_painter_.end();
}

void GridWindowWidget::GridWindowGone() {
  auto_scroll_.stop();
  edit_->hide();
  list_->hide();
  // Cleared before the signal goes out, so that a slot, or an event it causes, finds no window to
  // call into while that window is being destroyed.
  window_ = nullptr;
  SetSheet(nullptr);
  emit gridWindowGone();
}

void GridWindowWidget::SetGridWindow(CGridWnd* window) {
  window_ = window;
  if (!window_) {
    SetSheet(nullptr);
    return;
  }
  // The ports go in before FollowCurrentSheet, which makes the window lay itself out through
  // OnSize.
  window_->SetPorts(this, this, status_port());
  window_->SetMeasureCanvas(measure_canvas_.get());
  window_->SetMousePort(this);
  // Dialogs the window already has win. The Qt ones are made once, on first need, and reused for
  // later windows.
  if (!window_->has_dialogs()) {
    if (!dialogs_) dialogs_ = std::make_unique<QtGridDialogs>(this);
    window_->SetDialogs(dialogs_.get());
  }
  setAcceptDrops(dynamic_cast<CPagedGridWnd*>(window_) != nullptr);
  FollowCurrentSheet();
}

void GridWindowWidget::FollowCurrentSheet() {
  CGridSheet* current = window_ ? window_->current() : nullptr;
  // The usual case after a key or a click; returning here avoids a needless layout and leaves the
  // editor link alone.
  if (current == sheet()) return;
  // The old table is detached first, so that two tables never drive the shared editors at once.
  if (sheet()) sheet()->SetEditorView(nullptr);
  SetSheet(current);
  if (current) current->SetEditorView(this);
  if (window_) window_->OnSize();
  update();
}

void GridWindowWidget::SetAccelerators(
    const std::vector<std::pair<QKeySequence, std::function<void()>>>& keys) {
  // Old shortcuts go first: Qt treats two enabled shortcuts with the same keys as ambiguous and
  // would not activate either in the normal way.
  for (QShortcut* shortcut : shortcuts_) delete shortcut;
  shortcuts_.clear();
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    // The children must be included because an open editor, not the grid, has the focus.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
    shortcuts_.push_back(shortcut);
  }
}

void GridWindowWidget::InstallGridAccelerators() {
  const std::pair<const char*, int> table[] = {
      {"Ctrl+C", kCmdCopy},       {"Ctrl+Ins", kCmdCopy},   {"Ctrl+V", kCmdPaste},
      {"Shift+Ins", kCmdPaste},   {"Ctrl+X", kCmdCut},      {"Shift+Del", kCmdCut},
      {"Ctrl+Z", kCmdUndo},       {"Alt+Backspace", kCmdUndo}, {"F6", kCmdNextPane},
      {"Shift+F6", kCmdPreviousPane},
  };
  std::vector<std::pair<QKeySequence, std::function<void()>>> keys;
  for (const auto& [sequence, command] : table)
    keys.emplace_back(QKeySequence(QString::fromLatin1(sequence)), [this, id = command] {
      // The window is looked up when the key is pressed, so the table of shortcuts stays valid
      // when another window is set or the window is gone.
      if (window_) window_->OnCommand(id);
      update();
    });
  SetAccelerators(keys);
}

// ---- Editors ----

void GridWindowWidget::OpenEdit(const ui::Rect& rect, const std::string& text, bool caret_to_end) {
  if (sheet()) edit_->setFont(QFont(QString::fromStdString(sheet()->GetFont().face)));
  edit_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
  edit_->setText(QString::fromStdString(text));
  edit_->selectAll();
  // Selecting everything lets the first typed character replace the text. end(false) then drops
  // that selection and leaves the caret behind the last character.
  if (caret_to_end) edit_->end(false);
  edit_->show();
  edit_->setFocus();
}

// Fills and places the list but leaves it hidden; ShowList makes it visible and gives it the
// focus.
void GridWindowWidget::OpenList(const ui::Rect& rect, const std::vector<std::string>& choices,
                                int selected, int drop_height) {
  // clear, addItem and setCurrentIndex would each be able to emit currentIndexChanged, and the
  // table would take the filling for a choice by the user.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const std::string& choice : choices) list_->addItem(QString::fromStdString(choice));
  list_->setCurrentIndex(selected);
  list_->view()->setMinimumHeight(0);
  // The drop height is in pixels and Qt wants rows: 100 pixels with a 16-pixel font give 6. Both
  // maxima guard the ends, against division by zero and a list of no rows.
  list_->setMaxVisibleItems(std::max(1, drop_height / std::max(1, list_->fontMetrics().height())));
  list_->setGeometry(rect.left, rect.top, rect.width(), std::max(rect.height(), list_->sizeHint().height()));
}

void GridWindowWidget::ShowList() {
  list_->show();
  list_->setFocus();
}

// Follows the cell with whichever editor is open; with the list hidden, the line edit is moved
// even if it is hidden too.
void GridWindowWidget::Move(const ui::Rect& rect) {
  QWidget* editor = list_->isVisible() ? static_cast<QWidget*>(list_) : edit_;
  int top = rect.top;
  // The list keeps its own height, which may exceed the cell's. For a cell at top 40 of height 16
  // and a list 24 high, top becomes 40 + (16 - 24) / 2 = 36, so it overlaps by 4 on both sides.
  if (editor == list_) top += (rect.height() - list_->height()) / 2;  // centred on the cell
  editor->setGeometry(rect.left, top, rect.width(), editor == list_ ? list_->height() : rect.height());
  editor->repaint();
}

std::string GridWindowWidget::EditText() const { return edit_->text().toStdString(); }

int GridWindowWidget::ListSelection() const { return list_->currentIndex(); }

void GridWindowWidget::CancelComposition() {
  if (QInputMethod* method = QGuiApplication::inputMethod()) method->reset();
}

void GridWindowWidget::SetEditText(const std::string& text, std::size_t from, std::size_t to) {
  const QString all = QString::fromStdString(text);
  // Byte offsets of the UTF-8 text to character positions.
  const int start = QString::fromStdString(text.substr(0, from)).size();
  // For "aé", three bytes long, offsets 1 and 3 give positions 1 and 2, which selects the é. An
  // offset past the end counts as the end, since substr cuts it. Offsets must not fall inside a
  // character.
  const int end = QString::fromStdString(text.substr(0, to)).size();
  // setText clears the selection and moves the caret, so both are set after it.
  edit_->setText(all);
  if (end > start) edit_->setSelection(start, end - start);
  else edit_->setCursorPosition(end);
}

void GridWindowWidget::Paste() {
  if (edit_->isVisible()) edit_->paste();
}

void GridWindowWidget::Close() {
  if (edit_->isVisible()) {
    edit_->hide();
  } else if (list_->isVisible()) {
    // The list goes after the notification that closed it has returned.
    QMetaObject::invokeMethod(list_, &QWidget::hide, Qt::QueuedConnection);
  }
  // Gives the keyboard back to the grid, so that the next key reaches keyPressEvent.
  setFocus();
}

// ---- Events ----

bool GridWindowWidget::event(QEvent* event) {
  // Tab and Shift+Tab belong to the grid, not to focus changes.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return GridSheetWidget::event(event);
}

// Sees the editors' events before they do. Returning true swallows an event; everything else goes
// on to the editor as usual.
bool GridWindowWidget::eventFilter(QObject* watched, QEvent* event) {
  CGridSheet* table = sheet();
  if (!table || (watched != edit_ && watched != list_)) return GridSheetWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = GridKeyOfQtKey(static_cast<QKeyEvent*>(event)->key());
      // The table has first call on mapped keys such as Enter, Escape or the arrows. One it
      // declines still works inside the editor, for example to move the caret.
      if (key != 0 && table->OnEditorKeyDown(key)) {
        update();
        return true;
      }
      break;
    }
    case QEvent::KeyRelease: table->OnEditorKeyUp(); break;
    case QEvent::FocusOut:
      // A popup, such as the combo box's own drop-down or a context menu, takes the focus only for
      // a while and must not end the edit.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      // An editor that is already hidden has been closed, so its focus loss is not reported as a
      // second ending.
      if (watched == edit_ && edit_->isVisible()) table->OnEditFocusLost();
      if (watched == list_ && list_->isVisible()) table->OnListFocusLost();
      break;
    default: break;
  }
  return GridSheetWidget::eventFilter(watched, event);
}

void GridWindowWidget::paintEvent(QPaintEvent* event) {
  if (!window_ || !window_->current()) {
    GridSheetWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  ui::QtCanvas canvas(painter);
  // The window paints everything itself, so the base class's painting is used only when there is
  // no current table.
  window_->Paint(canvas);
}

void GridWindowWidget::resizeEvent(QResizeEvent* event) {
  GridSheetWidget::resizeEvent(event);
  if (window_) window_->OnSize();
}

void GridWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (!window_) return;
  const QPoint at = event->position().toPoint();
  // Taking the focus first delivers the focus loss of an open editor, so its table hears of that
  // before the window handles the click.
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    window_->OnLeftButtonDown(at.x(), at.y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
  } else if (event->button() == Qt::RightButton) {
    OnRightButton(at);
  }
  FollowCurrentSheet();
  update();
}

void GridWindowWidget::OnRightButton(const QPoint& at) {
  // Needs a window: the caller has checked window_, and the else branch uses it without a test.
  if (auto* paged = dynamic_cast<CPagedGridWnd*>(window_))
    paged->OnPagedRightButtonDown(at.x(), at.y());
  else
    window_->OnRightButtonDown(at.x(), at.y());
}

// ---- Drags from outside (paged grids offer them to their owner) ----

namespace {

// The data of a Qt drag by MIME type.
class MimeDragData : public GridDragData {
 public:
  // Wraps the event's data without owning it. The handlers build one for a single call, so the
  // receiver must read what it needs before returning.
  explicit MimeDragData(const QMimeData* data) : data_(data) {}
  std::vector<std::string> Formats() const override {
    std::vector<std::string> formats;
    if (data_)
      for (const QString& format : data_->formats()) formats.push_back(format.toStdString());
    return formats;
  }
  bool Read(std::string_view format, std::string* bytes) const override {
    // A string_view need not end in a zero, so the length is passed along. A format that is not
    // offered returns false and leaves `bytes` alone, unlike one that is offered but empty.
    const QString name = QString::fromUtf8(format.data(), static_cast<int>(format.size()));
    if (!data_ || !data_->hasFormat(name)) return false;
    *bytes = data_->data(name).toStdString();
    return true;
  }

 private:
  const QMimeData* data_;
};

}  // namespace

void GridWindowWidget::dragEnterEvent(QDragEnterEvent* event) {
  auto* paged = dynamic_cast<CPagedGridWnd*>(window_);
  if (!paged) return event->ignore();
  const QPoint at = event->position().toPoint();
  const int effect = paged->DragEnter(MimeDragData(event->mimeData()), at.x(), at.y());
  // The enter is taken so that moves keep asking the owner.
  event->acceptProposedAction();
  // Must follow acceptProposedAction, which sets the drop action itself and would overwrite this
  // one.
  if (effect == 0) event->setDropAction(Qt::IgnoreAction);
}

void GridWindowWidget::dragMoveEvent(QDragMoveEvent* event) {
  auto* paged = dynamic_cast<CPagedGridWnd*>(window_);
  if (!paged) return event->ignore();
  const QPoint at = event->position().toPoint();
  // The owner is asked anew on each move, so a drag refused at one spot can be taken at the next.
  if (paged->DragOver(MimeDragData(event->mimeData()), at.x(), at.y()) != 0)
    event->acceptProposedAction();
  else
    event->ignore();
  update();
}

void GridWindowWidget::dragLeaveEvent(QDragLeaveEvent*) {
  if (auto* paged = dynamic_cast<CPagedGridWnd*>(window_)) paged->DragLeave();
}

void GridWindowWidget::dropEvent(QDropEvent* event) {
  auto* paged = dynamic_cast<CPagedGridWnd*>(window_);
  if (!paged) return event->ignore();
  const QPoint at = event->position().toPoint();
  if (paged->Drop(MimeDragData(event->mimeData()), at.x(), at.y()))
    event->acceptProposedAction();
  else
    event->ignore();
  update();
}

void GridWindowWidget::focusInEvent(QFocusEvent* event) {
  GridSheetWidget::focusInEvent(event);
  if (window_) window_->SetFocusState(true);
}

void GridWindowWidget::focusOutEvent(QFocusEvent* event) {
  GridSheetWidget::focusOutEvent(event);
  // The grid keeps its focus look while its editors or one of its dialogs
  // (a modal dialog over it, a popup menu) have the focus.
  QWidget* next = QApplication::focusWidget();
  // Asks where the focus went: an editor is a child of this widget, so moving into it does not
  // count as leaving the grid.
  const bool own = next && isAncestorOf(next);
  if (!window_ || own || QApplication::activeModalWidget() ||
      event->reason() == Qt::PopupFocusReason)
    return;
  window_->SetFocusState(false);
}

void GridWindowWidget::showEvent(QShowEvent* event) {
  GridSheetWidget::showEvent(event);
  // The first time the grid shows it becomes its dialog's focus control.
  if (auto* paged = dynamic_cast<CPagedGridWnd*>(window_)) paged->OnEraseBackground();
}

void GridWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!window_) return;
  const QPoint at = event->position().toPoint();
  // Called with or without a button held. Unlike the press and release handlers, this requests no
  // full repaint.
  window_->OnMouseMove(at.x(), at.y());
}

void GridWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!window_ || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  window_->OnLeftButtonUp(at.x(), at.y());
  update();
}

void GridWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!window_ || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // Qt sends this in place of the second press, so the window gets OnDoubleClick there and not
  // another OnLeftButtonDown; the release still follows.
  window_->OnDoubleClick(at.x(), at.y());
  update();
}

void GridWindowWidget::keyPressEvent(QKeyEvent* event) {
  if (!window_ || !sheet()) return;
  const int key = GridKeyOfQtKey(event->key());
  if (key == kKeyBackspace) {
    // Backspace goes in as a character with code 8, not as a key press.
    window_->OnChar("\b", 8);
  } else if (key != 0) {
    // The second argument tells a held key from a fresh one: 2 for an automatic repeat, 1 for the
    // first press.
    window_->OnKeyDown(key, event->isAutoRepeat() ? 2 : 1);
    // With no editor open Escape has no use in the grid but clearing its
    // selection: it goes on to the window around it, which closes as its
    // close button does (the editors take their Escape before this).
    if (key == kKeyEscape) event->ignore();
  } else {
    const QString text = event->text();
    // Keys without printable text, such as a lone modifier, and Ctrl combinations must not be
    // entered as text.
    if (text.isEmpty() || !text[0].isPrint() || (event->modifiers() & Qt::ControlModifier)) return;
    // Passes the text as UTF-8 together with the code of its first character: "é" goes as two
    // bytes and 233.
    window_->OnChar(text.toStdString(), text[0].unicode());
  }
  FollowCurrentSheet();
  update();
}

void GridWindowWidget::keyReleaseEvent(QKeyEvent* event) {
  // Unlike a press, the release of an unmapped key is passed on too, as 0.
  if (window_) window_->OnKeyUp(GridKeyOfQtKey(event->key()));
}

void GridWindowWidget::inputMethodEvent(QInputMethodEvent* event) {
  // The first event of a composition opens the editor, which then takes
  // the composition.
  if (window_ && sheet() && sheet()->editor() == CGridSheet::kNoEditor &&
      (!event->preeditString().isEmpty() || !event->commitString().isEmpty())) {
    window_->OnImeStartComposition();
    // The event was addressed to the grid, so the newly opened editor would miss the start of the
    // composition unless it is handed over here. Later events reach the editor directly, as it has
    // the focus.
    if (edit_->isVisible()) QCoreApplication::sendEvent(edit_, event);
    return;
  }
  GridSheetWidget::inputMethodEvent(event);
}

QVariant GridWindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The platform asks this before it offers composition to a widget; the grid must say yes
  // although it is no text field itself.
  if (query == Qt::ImEnabled) return true;
  return GridSheetWidget::inputMethodQuery(query);
}

// ---- GridMousePort ----

void GridWindowWidget::StartTimer(int id, int interval_ms) {
  // There is one timer, so a new start replaces the running one, and its ticks report the id given
  // last.
  timer_id_ = id;
  // A QTimer with interval 0 fires on every pass of the event loop, so the shortest wait is 1 ms.
  auto_scroll_.start(std::max(1, interval_ms));
}

void GridWindowWidget::StopTimer() { auto_scroll_.stop(); }

namespace {

// The window's own cursors: one line (a border) or two (a split bar) with
// arrows to both sides, drawn black on a white outline.
QCursor DrawnCursor(bool vertical_lines, bool two_lines) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const auto draw = [&](const QColor& colour, int width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
    // Drawn for vertical lines; the horizontal form is the same turned.
    const auto line = [&](int x0, int y0, int x1, int y1) {
      // Swapping x and y mirrors the picture about its diagonal: the stroke from 5,16 to 9,12
      // becomes 16,5 to 12,9, so the side arrows point up and down.
      if (vertical_lines) painter.drawLine(x0, y0, x1, y1);
      else painter.drawLine(y0, x0, y1, x1);
    };
    // Two lines stand at 14 and 18, a single one at 16, which is also the hot spot.
    const int gap = two_lines ? 2 : 0;
    line(16 - gap, 8, 16 - gap, 24);
    if (two_lines) line(16 + gap, 8, 16 + gap, 24);
    line(5, 16, 27, 16);
    line(5, 16, 9, 12);
    line(5, 16, 9, 20);
    line(27, 16, 23, 12);
    line(27, 16, 23, 20);
  };
  // White goes first and wider, so the 1-pixel black strokes keep a white edge and show on dark
  // and light cells alike.
  draw(Qt::white, 3);
  draw(Qt::black, 1);
  painter.end();
  return QCursor(picture, 16, 16);
}

}  // namespace

void GridWindowWidget::SetCursorShape(int cursor) {
  switch (cursor) {
    case kCursorSizeAll: setCursor(Qt::SizeAllCursor); break;
    case kCursorVerticalSplit: setCursor(DrawnCursor(true, true)); break;
    case kCursorHorizontalSplit: setCursor(DrawnCursor(false, true)); break;
    case kCursorRowBorder: setCursor(DrawnCursor(false, false)); break;
    case kCursorColumnBorder: setCursor(DrawnCursor(true, false)); break;
    // Any other value falls back to the cursor inherited from the parent widget.
    default: unsetCursor(); break;
  }
}

QSize GridWindowWidget::minimumSizeHint() const {
  if (!window_) return GridSheetWidget::minimumSizeHint();
  // Layouts read this hint, so the window's own minimum keeps them from squeezing the grid below
  // it.
  const ui::Size size = window_->MinimumClientSize(0, 0, 0);
  return {size.width, size.height};
}

}  // namespace grid
