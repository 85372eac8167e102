#include "grid/qt/grid_window_widget.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/cp932.h"

namespace grid {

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
    default: return 0;
  }
}

namespace {

int ModifierFlags(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ControlModifier) ? kModCtrl : 0) |
         ((modifiers & Qt::ShiftModifier) ? kModShift : 0);
}

ui::Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// Draws and measures the list's items through the owner.
class GridWindowWidget::ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(GridWindowWidget* widget) : QStyledItemDelegate(widget), widget_(widget) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    CGridWnd* window = widget_->grid_window();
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
  measure_painter_.begin(&measure_image_);
  measure_canvas_ = std::make_unique<ui::QtCanvas>(measure_painter_);
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  edit_->hide();
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (sheet()) sheet()->OnEditTextChanged(text.toStdString());
  });
  list_ = new QComboBox(this);
  list_->setItemDelegate(new ListDelegate(this));
  list_->hide();
  list_->installEventFilter(this);
  connect(list_, &QComboBox::activated, this, [this](int) {
    if (sheet()) sheet()->OnListEnd(true);
  });
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (sheet() && list_->isVisible()) sheet()->OnListSelectionChanged(index);
  });
}

GridWindowWidget::~GridWindowWidget() {
  if (window_) window_->SetPorts(nullptr, nullptr, nullptr);
  if (sheet()) sheet()->SetEditorView(nullptr);
  measure_canvas_.reset();
  measure_painter_.end();
}

void GridWindowWidget::SetGridWindow(CGridWnd* window) {
  window_ = window;
  if (!window_) {
    SetSheet(nullptr);
    return;
  }
  window_->SetPorts(this, this, status_port());
  window_->SetMeasureCanvas(measure_canvas_.get());
  FollowCurrentSheet();
}

void GridWindowWidget::FollowCurrentSheet() {
  CGridSheet* current = window_ ? window_->current() : nullptr;
  if (current == sheet()) return;
  if (sheet()) sheet()->SetEditorView(nullptr);
  SetSheet(current);
  if (current) current->SetEditorView(this);
  if (window_) window_->OnSize();
  update();
}

void GridWindowWidget::SetAccelerators(
    const std::vector<std::pair<QKeySequence, std::function<void()>>>& keys) {
  for (QShortcut* shortcut : shortcuts_) delete shortcut;
  shortcuts_.clear();
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
    shortcuts_.push_back(shortcut);
  }
}

// ---- Editors ----

void GridWindowWidget::OpenEdit(const ui::Rect& rect, const std::string& text, bool caret_to_end) {
  if (sheet()) edit_->setFont(QFont(QString::fromStdString(sheet()->GetFont().face)));
  edit_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
  edit_->setText(QString::fromStdString(text));
  edit_->selectAll();
  if (caret_to_end) edit_->end(false);
  edit_->show();
  edit_->setFocus();
}

void GridWindowWidget::OpenList(const ui::Rect& rect, const std::vector<std::string>& choices,
                                int selected, int drop_height) {
  const QSignalBlocker block(list_);
  list_->clear();
  for (const std::string& choice : choices) list_->addItem(QString::fromStdString(choice));
  list_->setCurrentIndex(selected);
  list_->view()->setMinimumHeight(0);
  list_->setMaxVisibleItems(std::max(1, drop_height / std::max(1, list_->fontMetrics().height())));
  list_->setGeometry(rect.left, rect.top, rect.width(), std::max(rect.height(), list_->sizeHint().height()));
}

void GridWindowWidget::ShowList() {
  list_->show();
  list_->setFocus();
}

void GridWindowWidget::Move(const ui::Rect& rect) {
  QWidget* editor = list_->isVisible() ? static_cast<QWidget*>(list_) : edit_;
  int top = rect.top;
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
  const int end = QString::fromStdString(text.substr(0, to)).size();
  edit_->setText(all);
  if (end > start) edit_->setSelection(start, end - start);
  else edit_->setCursorPosition(end);
}

void GridWindowWidget::Close() {
  if (edit_->isVisible()) {
    edit_->hide();
  } else if (list_->isVisible()) {
    // The list goes after the notification that closed it has returned.
    QMetaObject::invokeMethod(list_, &QWidget::hide, Qt::QueuedConnection);
  }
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

bool GridWindowWidget::eventFilter(QObject* watched, QEvent* event) {
  CGridSheet* table = sheet();
  if (!table || (watched != edit_ && watched != list_)) return GridSheetWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = GridKeyOfQtKey(static_cast<QKeyEvent*>(event)->key());
      if (key != 0 && table->OnEditorKeyDown(key)) {
        update();
        return true;
      }
      break;
    }
    case QEvent::KeyRelease: table->OnEditorKeyUp(); break;
    case QEvent::FocusOut:
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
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
  window_->Paint(canvas);
}

void GridWindowWidget::resizeEvent(QResizeEvent* event) {
  GridSheetWidget::resizeEvent(event);
  if (window_) window_->OnSize();
}

void GridWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (!window_) return;
  const QPoint at = event->position().toPoint();
  if (window_->ClickStrip(at.x(), at.y())) FollowCurrentSheet();
}

void GridWindowWidget::keyPressEvent(QKeyEvent* event) {
  CGridSheet* table = sheet();
  if (!window_ || !table) return;
  const int key = GridKeyOfQtKey(event->key());
  if (key != 0 && !window_->OnKeyDownHook(key, 1, 0)) return;
  const int flags = ModifierFlags(event->modifiers());
  if (key == kKeyF2) {
    table->ClearModifierBits();
    table->BeginEdit(true, std::string(), true);
  } else if (key == kKeyBackspace) {
    table->BeginEdit(false, "\b", false);
  } else if (key != 0) {
    table->OnKey(key, flags);
  } else {
    const QString text = event->text();
    if (text.isEmpty() || !text[0].isPrint() || (flags & kModCtrl)) return;
    if (!window_->OnCharHook(text[0].unicode(), 1, 0)) return;
    table->ClearModifierBits();
    table->BeginEdit(false, text.toStdString(), false);
  }
  update();
}

}  // namespace grid
