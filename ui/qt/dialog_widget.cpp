#include "ui/qt/dialog_widget.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QVariant>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtGui/QTextCursor>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/qt/screen_fit.h"
#include "ui/qt/cp932_length_validator.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/dialog_pump.h"
#include "ui/page_switcher.h"
#include "ui/pickers.h"
#include "ui/qt/page_tabs.h"
#include "ui/qt/spin_widgets.h"

namespace ui {
namespace {

std::map<int, DialogWidget::PictureFactory>& PictureFactories() {
  static std::map<int, DialogWidget::PictureFactory> factories;
  return factories;
}

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// A multi-line edit's text is what the system's edit controls give: lines
// broken by CR LF, which texts store and lay out (the layout breaks at CR).
// Qt's edit breaks its lines by LF alone; these translate at the widget.
std::string StoredLines(const QString& shown) {
  QString stored = shown;
  stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return stored.toStdString();
}
QString ShownLines(const QString& stored) {
  QString shown = stored;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}
// Characters of the shown text before a position (in Qt's UTF-16 units) as
// characters of the stored text: each line break before it counts two.
int StoredChars(const QString& shown, int units) {
  const QString head = shown.left(units);
  return static_cast<int>(head.toUcs4().size() + head.count(QLatin1Char('\n')));
}
// The other way: the first `chars` characters of the stored text, shown,
// in UTF-16 units.
int ShownUnits(const QString& stored, int chars) {
  const QList<uint> head = stored.toUcs4().mid(0, chars);
  return static_cast<int>(
      ShownLines(QString::fromUcs4(reinterpret_cast<const char32_t*>(head.constData()), head.size())).size());
}

// Whether a text holds a mnemonic: an "&" before a character other than
// another "&".
bool HasMnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// A label's text as it is shown: with a buddy the label draws the mnemonic
// itself; without one "&x" shows as "x" and "&&" as "&".
QString LabelShown(const QString& text, const QWidget* buddy) {
  if (buddy || !text.contains(QLatin1Char('&'))) return text;
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

bool IsField(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::SpinEdit:
    case ControlKind::MultiEdit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::EditCombo:
    case ControlKind::Progress:
    case ControlKind::Slider:
    case ControlKind::Picture:
      return true;
    default:
      return false;
  }
}

bool IsBottomButton(const ControlDecl& control) {
  return control.kind == ControlKind::Button && (control.id == 1 || control.id == 2);
}

// The room a dialog's scrolled controls have: the window's room less what
// the dialog puts around them (its margins, the spacing and the bottom row).
QSize RoomAboveBottomRow(const QWidget* dialog, const QLayout* bottom_row) {
  const QSize room = platform::RoomForWindow(dialog->window());
  int width = room.width(), height = room.height();
  if (const QLayout* outer = dialog->layout()) {
    const QMargins m = outer->contentsMargins();
    width -= m.left() + m.right();
    height -= m.top() + m.bottom() + outer->spacing();
  }
  if (bottom_row) height -= bottom_row->sizeHint().height();
  return QSize(width, height);
}

}  // namespace

void DialogWidget::SetPictureFactory(int template_id, PictureFactory factory) {
  PictureFactories()[template_id] = std::move(factory);
}

DialogWidget::DialogWidget(DialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(Q(model.caption()));
  Build();
  SyncAll();
  // A sheet's page keeps this observer after its window went (see Detach):
  // the guard makes it harmless then.
  model_.SetObserver([guard = QPointer<DialogWidget>(this)](int id) {
    if (guard) guard->Sync(id);
  });
}

DialogWidget::~DialogWidget() { Detach(); }

void DialogWidget::Detach() {
  if (detached_) return;
  detached_ = true;
  // A page's model belongs to its sheet, which may be destroying it right
  // now (the sheet's window goes from the sheet's destructor), so a page
  // leaves the model alone; its observer is guarded.
  if (isWindow()) model_.SetObserver(nullptr);
  // Child dialogs shown as pages go with their sheet.
  for (DialogWidget* page : findChildren<DialogWidget*>()) page->Detach();
  // Children still signal while they are torn down (an edit losing the
  // focus); the model must not hear of it any more.
  // (Every child, for the edits inside editable combos too.)
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

QWidget* DialogWidget::ControlWidget(int id) const {
  const auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

void DialogWidget::Build() {
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetMinimumSize);
  // A dialog window lays its controls above the bottom row (when it has
  // one) on a body that can scroll; a page of a sheet, made on its tab
  // control, lays them on itself (its sheet scrolls).
  const std::vector<ControlDecl>& controls = model_.dialog_template().controls;
  const bool page_of_a_sheet = qobject_cast<QTabWidget*>(parentWidget()) != nullptr;
  QWidget* body = nullptr;
  QVBoxLayout* body_layout = outer;
  if (std::any_of(controls.begin(), controls.end(), IsBottomButton) || !page_of_a_sheet) {
    body = new QWidget(this);
    body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(0, 0, 0, 0);
  }
  std::vector<QVBoxLayout*> stack{body_layout};
  std::vector<QWidget*> parents{body ? body : this};
  QHBoxLayout* row = nullptr;
  QLabel* pending_label = nullptr;
  // The last label with a mnemonic that no field follows yet: its "&" moves
  // the focus to the next field, wherever that stands.
  QLabel* mnemonic_label = nullptr;
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  const QFontMetrics metrics(font());
  const int char_width = metrics.averageCharWidth();
  const int line_height = metrics.height();
  const auto picture_factory = PictureFactories().find(model_.template_id());
  QTabWidget* in_tabs = nullptr;  // the tab control whose pages are being built

  for (const ControlDecl& control : model_.dialog_template().controls) {
    QWidget* parent = parents.back();
    if (control.kind == ControlKind::GroupBegin) {
      auto* group = new QGroupBox(Q(control.text), parent);
      if (control.id != -1) widgets_[control.id] = group;
      auto* inner = new QVBoxLayout(group);
      stack.back()->addWidget(group);
      stack.push_back(inner);
      parents.push_back(group);
      row = nullptr;
      pending_label = nullptr;
      continue;
    }
    if (control.kind == ControlKind::TabPage) {
      // The first page makes the tab control; each page is a widget of its
      // own with the page's controls laid out on it.
      auto* tabs = qobject_cast<QTabWidget*>(ControlWidget(control.id));
      if (tabs == nullptr || in_tabs == nullptr) {
        tabs = new QTabWidget(parent);
        stack.back()->addWidget(tabs);
        widgets_[control.id] = tabs;
        const int id = control.id;
        connect(tabs, &QTabWidget::currentChanged, this, [this, id](int index) {
          if (!syncing_) model_.UserSelect(id, index);
        });
        in_tabs = tabs;
      } else {
        stack.pop_back();
        parents.pop_back();
      }
      const int index = tabs->count();
      // A sheet of a given height shows each page within it, scrolled
      // where the page is taller.
      const auto add_page = [&](QWidget* page) {
        if (model_.dialog_template().height_units <= 0) {
          tabs->addTab(page, Q(control.text));
          return;
        }
        const int line = line_height;
        tabs->addTab(new platform::FittingScrollArea(
                         page, [this, tabs, line] { return PageRoom(tabs, line); }, tabs),
                     Q(control.text));
      };
      if (DialogModel* page_model = model_.TabPageModel(control.id, index)) {
        // A child dialog as the page; it keeps its own model in step.
        auto* page = new DialogWidget(*page_model, tabs);
        page->setWindowFlags(Qt::Widget);
        add_page(page);
        stack.push_back(qobject_cast<QVBoxLayout*>(page->layout()));
        parents.push_back(page);
      } else {
        auto* page = new QWidget(tabs);
        auto* inner = new QVBoxLayout(page);
        add_page(page);
        stack.push_back(inner);
        parents.push_back(page);
      }
      row = nullptr;
      pending_label = nullptr;
      continue;
    }
    if (control.kind == ControlKind::TabEnd) {
      if (in_tabs != nullptr && stack.size() > 1) {
        stack.back()->addStretch(1);
        stack.pop_back();
        parents.pop_back();
      }
      in_tabs = nullptr;
      row = nullptr;
      pending_label = nullptr;
      continue;
    }
    if (control.kind == ControlKind::GroupEnd) {
      if (stack.size() > 1) {
        stack.pop_back();
        parents.pop_back();
      }
      row = nullptr;
      pending_label = nullptr;
      continue;
    }
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Label: {
        auto* label = new QLabel(Q(control.text), parent);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(control.flags & kControlReadOnly);
        if (control.max_chars > 0) edit->setValidator(new Cp932LengthValidator(control.max_chars, edit));
        const int id = control.id;
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { model_.UserSetText(id, text.toStdString()); });
        WatchLeaving(edit, id, true);
        // The model hears of the focus, so it can close the input method.
        edit->setProperty("orvControlId", id);
        edit->installEventFilter(this);
        widget = edit;
        break;
      }
      case ControlKind::SpinEdit: {
        // The edit and its arrows side by side; the edit is the control.
        auto* box = new QWidget(parent);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        auto* edit = new SpinEdit(box);
        edit->UseState(&model_.Spin(control.id));
        auto* arrows = new SpinButton(box);
        arrows->SetBuddy(edit);
        layout->addWidget(edit, 1);
        layout->addWidget(arrows);
        const int id = control.id;
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { model_.UserSetText(id, text.toStdString()); });
        WatchLeaving(edit, id, false);
        if (control.max_chars > 0) edit->setMaxLength(control.max_chars);
        if (!control.role.empty()) box->setToolTip(Q(control.role));
        if (control.width > 0) edit->setMinimumWidth(control.width * char_width);
        widgets_[id] = edit;
        if (mnemonic_label) {
          mnemonic_label->setBuddy(edit);
          mnemonic_label = nullptr;
        }
        if (pending_label) {
          pending_label->setBuddy(edit);
          row->addWidget(box, 1);
          pending_label = nullptr;
        } else {
          if (!(control.flags & kControlSameRow) || !row) {
            row = new QHBoxLayout;
            stack.back()->addLayout(row);
          }
          row->addWidget(box, 1);
        }
        continue;
      }
      case ControlKind::MultiEdit: {
        auto* edit = new QPlainTextEdit(parent);
        const int id = control.id;
        // The model keeps the selection in characters of its text (Qt
        // counts UTF-16 units of its own).
        const auto put_selection = [this, edit, id] {
          const QTextCursor cursor = edit->textCursor();
          const QString text = edit->toPlainText();
          model_.UserSetEditSelection(id, StoredChars(text, cursor.selectionStart()),
                                      StoredChars(text, cursor.selectionEnd()));
        };
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, id, put_selection] {
          if (syncing_) return;
          model_.UserSetText(id, StoredLines(edit->toPlainText()));
          // The cursor moved with the typing before the text came (the
          // model held it to the shorter text then).
          put_selection();
        });
        connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this, put_selection] {
          if (!syncing_) put_selection();
        });
        widget = edit;
        break;
      }
      case ControlKind::Button: {
        auto* button = new QPushButton(Q(control.text), parent);
        // Enter presses a focus-notify button that has the focus.
        button->setAutoDefault(control.flags & kControlFocusNotify);
        button->setDefault(control.flags & kControlDefault);
        const int id = control.id;
        if (control.flags & kControlFocusNotify) {
          button->setProperty("orvControlId", id);
          button->installEventFilter(this);
        }
        connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
        widget = button;
        break;
      }
      case ControlKind::CheckBox:
      case ControlKind::Radio: {
        QAbstractButton* button = control.kind == ControlKind::CheckBox
                                      ? static_cast<QAbstractButton*>(new QCheckBox(Q(control.text), parent))
                                      : new QRadioButton(Q(control.text), parent);
        const int id = control.id;
        connect(button, &QAbstractButton::clicked, this,
                [this, id](bool checked) { model_.UserSetChecked(id, checked); });
        widget = button;
        break;
      }
      case ControlKind::ListBox: {
        QListWidget* list = nullptr;
        if (picture_factory != PictureFactories().end()) {
          list = qobject_cast<QListWidget*>(picture_factory->second(control, model_, parent));
        }
        if (!list) list = new QListWidget(parent);
        const int id = control.id;
        // Selection, not the current row: a list that gets the focus makes
        // its first row current without the user choosing anything.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, id] {
          if (syncing_) return;
          const QList<QListWidgetItem*> selected = list->selectedItems();
          model_.UserSelect(id, selected.isEmpty() ? -1 : list->row(selected.first()));
        });
        if (control.flags & kControlChooseOnClick) {
          // Emitted on the release over the item the press selected.
          connect(list, &QListWidget::itemClicked, this, [this, list, id](QListWidgetItem* item) {
            if (!syncing_) model_.UserClickItem(id, list->row(item));
          });
        }
        widget = list;
        break;
      }
      case ControlKind::ComboBox:
      case ControlKind::EditCombo: {
        // Owner-drawn combos (colours, line types) come from the template's
        // picture factory.
        QComboBox* combo = nullptr;
        if (picture_factory != PictureFactories().end()) {
          combo = qobject_cast<QComboBox*>(picture_factory->second(control, model_, parent));
        }
        if (!combo) combo = new QComboBox(parent);
        combo->setEditable(control.kind == ControlKind::EditCombo);
        const int id = control.id;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int index) {
          if (!syncing_) model_.UserSelect(id, index);
        });
        if (QLineEdit* edit = combo->lineEdit()) {
          connect(edit, &QLineEdit::textEdited, this,
                  [this, id](const QString& text) { model_.UserSetText(id, text.toStdString()); });
          WatchLeaving(edit, id, false);
          // Enter in the typed text presses the dialog's default button, as
          // in a plain edit; the combo's completion would take it instead.
          combo->setProperty("orvEnterToDefault", true);
          combo->installEventFilter(this);
          edit->setProperty("orvEnterToDefault", true);
        }
        widget = combo;
        break;
      }
      case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        widget = bar;
        break;
      }
      case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        const int id = control.id;
        connect(slider, &QSlider::valueChanged, this, [this, id](int value) {
          if (!syncing_) model_.UserSetPosition(id, value);
        });
        widget = slider;
        break;
      }
      case ControlKind::Picture: {
        if (picture_factory != PictureFactories().end()) {
          widget = picture_factory->second(control, model_, parent);
        }
        // The tab control of a paged dialog shows its pages, whichever
        // library declared them.
        auto* paged = dynamic_cast<PagedDialog*>(&model_);
        if (!widget && paged && control.id == paged->page_switcher().tab_id())
          widget = MakePageTabs(model_, *paged, parent);
        if (!widget) {
          auto* frame = new QFrame(parent);
          frame->setFrameShape(QFrame::Box);
          frame->setFrameShadow(QFrame::Sunken);
          widget = frame;
        }
        break;
      }
      default:
        break;
    }
    if (!widget) continue;
    if (!control.role.empty()) widget->setToolTip(Q(control.role));
    if (control.width > 0) {
      // A picture (the pages of a paged dialog among them) that needs more
      // than the width it is given keeps it, as it keeps its height below:
      // an explicit minimum would otherwise cut off its right side.
      const int needed = control.kind == ControlKind::Picture ? widget->minimumSizeHint().width() : 0;
      widget->setMinimumWidth(std::max(control.width * char_width, needed));
    }
    if (control.height > 0 && control.kind != ControlKind::Edit && control.kind != ControlKind::Label) {
      // A picture that needs more than the lines it is given keeps it.
      widget->setMinimumHeight(std::max(control.height * line_height, widget->minimumSizeHint().height()));
    }
    if (control.id != -1) widgets_[control.id] = widget;
    if (control.kind == ControlKind::Label && HasMnemonic(control.text)) {
      mnemonic_label = static_cast<QLabel*>(widget);
    } else if (mnemonic_label && IsField(control.kind)) {
      mnemonic_label->setBuddy(widget);
      mnemonic_label = nullptr;
    }

    if (IsBottomButton(control)) {
      bottom->addWidget(widget);
      continue;
    }
    // A label is put beside the field that follows it; "&" in the label
    // then moves the focus to that field.
    if (pending_label && IsField(control.kind)) {
      pending_label->setBuddy(widget);
      row->addWidget(widget, 1);
      pending_label = nullptr;
      continue;
    }
    pending_label = nullptr;
    if (!(control.flags & kControlSameRow) || !row) {
      row = new QHBoxLayout;
      stack.back()->addLayout(row);
    }
    row->addWidget(widget, IsField(control.kind) ? 1 : 0);
    if (control.kind == ControlKind::Label && control.id == -1) pending_label = static_cast<QLabel*>(widget);
  }
  // A label that leads to no field shows its mnemonic letter without the
  // "&", as a label of the system does (a label shows "&" only with a buddy).
  for (QLabel* label : findChildren<QLabel*>())
    if (!label->buddy()) label->setText(LabelShown(label->text(), nullptr));
  // A dialog without bottom buttons (a page of a sheet) owns no bottom row.
  QLayout* bottom_row = bottom->count() > 1 ? bottom : nullptr;
  // The controls above the bottom row scroll only where they would push
  // it off the screen (a tall sheet on a small or scaled screen).
  if (body)
    outer->addWidget(new platform::FittingScrollArea(
                         body, [this, bottom_row] { return RoomAboveBottomRow(this, bottom_row); }, this),
                     1);
  if (bottom_row) outer->addLayout(bottom);
  else delete bottom;
  // A dialog window without OK and Cancel (the typed layer list) closes as
  // OK with Enter in its edit, as Escape closes it as Cancel; a sheet's
  // page leaves Enter to its sheet.
  if (!ControlWidget(1) && !ControlWidget(2)) {
    for (QLineEdit* edit : findChildren<QLineEdit*>())
      connect(edit, &QLineEdit::returnPressed, this, [this] {
        if (isWindow()) Press(1);
      });
  }
}

QSize DialogWidget::PageRoom(const QTabWidget* tabs, int line_height) const {
  // The template's height (in eighths of a line) less the bottom row, the
  // margins and the tabs; any width.
  int height = model_.dialog_template().height_units * line_height / 8;
  if (const QLayout* outer = layout()) {
    const QMargins m = outer->contentsMargins();
    height -= m.top() + m.bottom();
    for (int i = 0; i < outer->count(); ++i)
      if (QLayout* row = outer->itemAt(i)->layout()) height -= row->sizeHint().height() + outer->spacing();
  }
  height -= tabs->tabBar()->sizeHint().height() + 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return QSize(QWIDGETSIZE_MAX, std::max(height, 4 * line_height));
}

void DialogWidget::WatchLeaving(QLineEdit* edit, int id, bool input_method) {
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { OweLeaving(edit); });
  connect(edit, &QLineEdit::editingFinished, this, [this, id, edit, input_method] {
    // Told already by a button pressed while the edit kept the focus.
    const bool told = left_early_ == edit;
    left_early_ = nullptr;
    if (leave_owed_ == edit) leave_owed_ = nullptr;
    if (!finishing_ && !told) model_.UserLeaveControl(id);
    if (input_method) ApplyInputMethod(edit, id);
  });
  edit->setProperty("orvLeaveId", id);
  edit->installEventFilter(this);
}

void DialogWidget::OweLeaving(QLineEdit* edit) {
  leave_owed_ = edit;
  left_early_ = nullptr;
}

void DialogWidget::LeaveTypingEdits() {
  // A sheet's pages are dialogs of their own inside its window.
  QList<DialogWidget*> dialogs = findChildren<DialogWidget*>();
  dialogs.prepend(this);
  const QPointer<DialogWidget> alive(this);
  for (const QPointer<DialogWidget> dialog : dialogs) {
    if (!alive || detached_) return;
    if (!dialog || dialog->window() != window() || dialog->detached_ || !dialog->leave_owed_) continue;
    QLineEdit* edit = dialog->leave_owed_;
    dialog->leave_owed_ = nullptr;
    dialog->left_early_ = edit;
    dialog->model_.UserLeaveControl(edit->property("orvLeaveId").toInt());
  }
}

void DialogWidget::Press(int id) {
  if (detached_) return;
  // A button pressed by a key (Enter on the default button, its mnemonic)
  // leaves the focus in the edit typed into, and a click may find the
  // window without the keyboard: the model hears the edit left before the
  // button, as it does when a click moves the focus. Cancel throws the
  // typing away, so nothing is checked for it.
  if (id != 2) {
    const QPointer<DialogWidget> alive(this);
    LeaveTypingEdits();
    if (!alive || detached_) return;
  }
  if (Rect* kept = model_.window_rect; kept && id != 2) {
    const QRect g = geometry();
    *kept = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  // The command that takes the button may wait on a question of its own
  // (a click in the drawing, a message box) before it returns; that loop
  // deletes the widget of an option dialog the button closed.
  const QPointer<DialogWidget> alive(this);
  model_.PressButton(id, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
  // A modeless dialog may have been closed and its view let go by now.
  if (!alive || detached_) return;
  const int focus = model_.focus_request();
  if (focus >= 0 && model_.is_open()) {
    if (QWidget* widget = ControlWidget(focus)) {
      widget->setFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
    }
  }
}

void DialogWidget::ApplyInputMethod(QLineEdit* edit, int id) {
  if (detached_) return;
  const bool allowed = model_.InputMethodAllowed(id);
  edit->setAttribute(Qt::WA_InputMethodEnabled, allowed);
  edit->setInputMethodHints(allowed ? Qt::ImhNone
                                    : Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText |
                                          Qt::ImhLatinOnly);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !detached_ && watched->property("orvEnterToDefault").isValid()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == 0;
    QComboBox* combo = qobject_cast<QComboBox*>(watched);
    if (!combo) combo = qobject_cast<QComboBox*>(static_cast<QWidget*>(watched)->parentWidget());
    if (enter && combo && !combo->view()->isVisible()) {
      for (QPushButton* button : window()->findChildren<QPushButton*>()) {
        if (!button->isDefault() || !button->isVisible() || !button->isEnabled()) continue;
        // After this key's delivery: the press may close the dialog and
        // take the combo with it.
        QTimer::singleShot(0, button, [button] { button->click(); });
        return true;
      }
    }
  }
  if (event->type() == QEvent::FocusIn && !detached_ && watched->property("orvLeaveId").isValid()) {
    // An edit that gets the focus is left some time, typed into or not.
    OweLeaving(static_cast<QLineEdit*>(watched));
  }
  if (event->type() == QEvent::FocusIn && !detached_) {
    const QVariant id = watched->property("orvControlId");
    if (id.isValid()) {
      model_.UserFocus(id.toInt());
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) ApplyInputMethod(edit, id.toInt());
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  // A page of a sheet is a dialog inside the sheet's window: Enter that no
  // default button of the page takes goes on to the sheet, whose default
  // button (OK) takes it, as it does from the sheet's own controls.
  const bool enter = (event->key() == Qt::Key_Return && !event->modifiers()) ||
                     (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
  if (enter && !isWindow()) {
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    if (std::none_of(buttons.begin(), buttons.end(),
                     [](const QPushButton* b) { return b->isDefault() && b->isVisible(); })) {
      event->ignore();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::reject() {
  if (detached_) {
    QDialog::reject();
    return;
  }
  // A modeless option dialog closed from its title bar is cancelled like its
  // cancel button, so the command that shows it hears of it and the window
  // goes (ending the model alone left the command waiting).
  const auto* option_dialog = dynamic_cast<const CCommandDialog*>(&model_);
  if (model_.HasControl(2) || !model_.is_open() || (option_dialog && !option_dialog->modal())) {
    Press(2);
  } else {
    model_.EndDialog(2);
  }
}

void DialogWidget::SyncAll() {
  for (const auto& [id, widget] : widgets_) Sync(id);
}

void DialogWidget::Sync(int id) {
  if (detached_) return;
  if (id == 0) {
    setWindowTitle(Q(model_.caption()));
    if (!model_.is_open() && model_.result() != 0 && isVisible()) {
      finishing_ = true;
      done(model_.result());
      finishing_ = false;
    }
    return;
  }
  QWidget* widget = ControlWidget(id);
  if (!widget) return;
  const ControlState& state = model_.Control(id);
  syncing_ = true;
  // A spin field is its edit and arrows together.
  QWidget* frame = qobject_cast<SpinEdit*>(widget) ? widget->parentWidget() : widget;
  frame->setEnabled(state.enabled);
  if (frame->isHidden() == state.visible) {
    frame->setVisible(state.visible);
    if (!state.visible) FitHeightLater();
  }
  const QString text = Q(state.text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) {
      if (const auto* limit = dynamic_cast<const Cp932LengthValidator*>(edit->validator()))
        limit->SetTextWhole(edit, text);
      else
        edit->setText(text);
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    const QString shown = ShownLines(text);
    if (plain->toPlainText() != shown) plain->setPlainText(shown);
    const int start = ShownUnits(text, state.selection_start), end = ShownUnits(text, state.selection_end);
    QTextCursor cursor = plain->textCursor();
    if (cursor.selectionStart() != start || cursor.selectionEnd() != end) {
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      plain->setTextCursor(cursor);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(LabelShown(text, label->buddy()));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (!text.isEmpty()) button->setText(text);
    // A button that draws its face from the model shows what it holds now.
    button->update();
    // A box the model made three-state mirrors all three states; a box it
    // never did is left to set its tristate mode itself, as before.
    auto* box = qobject_cast<QCheckBox*>(button);
    if (box && (state.three_state || box->property("orvThreeState").toBool())) {
      box->setProperty("orvThreeState", state.three_state);
      box->setTristate(state.three_state);
      box->setCheckState(state.three_state && state.indeterminate ? Qt::PartiallyChecked
                         : state.checked                          ? Qt::Checked
                                                                  : Qt::Unchecked);
    } else if (button->isCheckable()) {
      button->setChecked(state.checked);
    }
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    if (list->count() != static_cast<int>(state.items.size())) {
      list->clear();
      for (const std::string& item : state.items) list->addItem(Q(item));
    } else {
      for (int i = 0; i < list->count(); ++i) list->item(i)->setText(Q(state.items[i]));
    }
    if (state.selection < 0) {
      list->clearSelection();
    } else {
      list->setCurrentRow(state.selection);
    }
    list->viewport()->update();
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->count() != static_cast<int>(state.items.size())) {
      combo->clear();
      for (const std::string& item : state.items) combo->addItem(Q(item));
    } else {
      // A list refilled with as many items (the vertical faces for the
      // horizontal ones) shows its new texts.
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) != Q(state.items[i])) combo->setItemText(i, Q(state.items[i]));
    }
    combo->setCurrentIndex(state.selection);
    if (combo->isEditable() && combo->currentText() != text && !text.isEmpty()) combo->setEditText(text);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    if (state.selection >= 0 && state.selection < tabs->count())
      tabs->setCurrentIndex(state.selection);
  } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
    bar->setValue(std::clamp(state.position, 0, 100));
  } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
    slider->setMaximum(state.maximum);
    slider->setValue(state.position);
  } else {
    widget->update();
  }
  syncing_ = false;
}

QStringList DialogWidget::ClippedTexts() const {
  QStringList clipped;
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(this)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    else continue;
    if (text.isEmpty()) continue;
    const QSize hint = widget->minimumSizeHint();
    if (widget->width() < hint.width() || widget->height() < hint.height()) clipped << text;
  }
  return clipped;
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // One placed at the cursor near the bottom of the screen would otherwise
  // grow its buttons out of reach.
  KeepOnScreen();
}

void DialogWidget::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The window manager frames a window after it is shown, and a window
  // placed before (centred over the main window, or by the window manager
  // itself) may have its title bar above the screen then.
  KeepOnScreen();
}

void DialogWidget::KeepOnScreen() {
  if (!isWindow() || !isVisible() || !screen()) return;
  // A window larger than the work area is left where it was put. The frame
  // counts, the reserved one while the window manager's is not known.
  const QRect work = platform::WorkAreaOf(this);
  const QRect frame = geometry().marginsAdded(platform::WindowFrameMargins(this));
  int dx = 0, dy = 0;
  if (frame.width() <= work.width()) {
    if (frame.right() > work.right()) dx = work.right() - frame.right();
    else if (frame.left() < work.left()) dx = work.left() - frame.left();
  }
  if (frame.height() <= work.height()) {
    if (frame.bottom() > work.bottom()) dy = work.bottom() - frame.bottom();
    else if (frame.top() < work.top()) dy = work.top() - frame.top();
  }
  if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
}

void DialogWidget::FitHeightLater() {
  if (fit_pending_ || !isWindow() || !isVisible()) return;
  fit_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    fit_pending_ = false;
    if (detached_ || !isVisible()) return;
    if (QLayout* box = layout()) box->activate();
    const int wanted = std::max(minimumSizeHint().height(), sizeHint().height());
    if (height() > wanted) resize(width(), wanted);
  });
}

void DialogWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (std::exchange(shown_once_, true) || detached_ || !isWindow()) return;
  const int focus = model_.focus_request();
  if (focus < 0 || !model_.is_open()) return;
  if (QWidget* widget = ControlWidget(focus); widget && widget->isVisibleTo(this) && widget->isEnabled()) {
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
  }
}

void PlaceDialogWindow(DialogWidget* widget) {
  if (const Rect* kept = widget->model().window_rect; kept && !kept->IsEmpty()) {
    widget->setGeometry(kept->left, kept->top, kept->width(), kept->height());
    return;
  }
  const int anchor = widget->model().place_at_cursor;
  if (anchor < 0) return;
  widget->adjustSize();
  PlaceWidgetAtCursor(widget, anchor);
}

void PlaceWidgetAtCursor(QWidget* widget, int anchor) {
  const QPoint cursor = QCursor::pos();
  const Point corner = PlaceAtAnchor(cursor.x(), cursor.y(), widget->width(), widget->height(), anchor);
  // The position is the frame's corner; the window with its frame stays in
  // the work area of the screen under the cursor.
  QScreen* screen = QGuiApplication::screenAt(cursor);
  const QRect work = screen ? screen->availableGeometry() : platform::WorkAreaOf(widget);
  widget->move(platform::FrameCornerInWorkArea(widget, QPoint(corner.x, corner.y), work));
}

namespace {

class QtDialogView : public DialogView {
 public:
  explicit QtDialogView(DialogModel& model) : widget_(new DialogWidget(model)) {
    widget_->setModal(false);
  }
  // The view may go while one of its own buttons is being handled (OK of an
  // option dialog closes it), so the widget is deleted once control is back
  // in the event loop.
  ~QtDialogView() override {
    // The window may have gone with the main window already (at the end
    // of the program, before the commands that own the dialogs).
    if (!widget_) return;
    widget_->Detach();
    widget_->hide();
    widget_->deleteLater();
  }
  // Before the window is first shown.
  void BlockProgram() {
    if (widget_) widget_->setWindowModality(Qt::ApplicationModal);
  }
  void Show(bool show) override {
    if (!widget_) return;
    if (show && !placed_) {
      placed_ = true;
      PlaceDialogWindow(widget_);
    }
    widget_->setVisible(show);
  }

 private:
  QPointer<DialogWidget> widget_;
  bool placed_ = false;
};

// Key presses seen by the application while the watch lives. The events
// go on to their windows as usual.
class QtKeyWatch : public QObject, public KeyWatch {
 public:
  explicit QtKeyWatch(std::vector<int> keys) : keys_(std::move(keys)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  ~QtKeyWatch() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  // A key held down repeats its presses, so the latest press stands for
  // it being held.
  bool Pressed() override { return std::exchange(went_down_, false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A key event comes to its window first and then goes on to the focus
    // widget and its parents, each seen here: only the window's counts.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
        Watched(static_cast<QKeyEvent*>(event)->key()))
      went_down_ = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  // Escape and the letters have the same virtual key on every keyboard.
  bool Watched(int qt_key) const {
    int virtual_key = 0;
    if (qt_key == Qt::Key_Escape) virtual_key = 27;
    else if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) virtual_key = 'A' + (qt_key - Qt::Key_A);
    return virtual_key != 0 && std::find(keys_.begin(), keys_.end(), virtual_key) != keys_.end();
  }

  std::vector<int> keys_;
  bool went_down_ = false;
};

}  // namespace

void InstallQtDialogs() {
  SetModalRunner([](DialogModel& model) {
    model.Open();
    DialogWidget widget(model);
    if (!model.is_open()) return model.result();
    PlaceDialogWindow(&widget);
    widget.exec();
    if (model.is_open()) model.EndDialog(2);
    return model.result();
  });
  SetDialogViewFactory([](DialogModel& model) -> std::unique_ptr<DialogView> {
    return std::make_unique<QtDialogView>(model);
  });
  SetEventPump([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
  SetProgramBlocker([](DialogView& view) {
    if (auto* window = dynamic_cast<QtDialogView*>(&view)) window->BlockProgram();
  });
  SetKeyWatchFactory([](std::vector<int> keys) -> std::unique_ptr<KeyWatch> {
    return std::make_unique<QtKeyWatch>(std::move(keys));
  });
}

}  // namespace ui
