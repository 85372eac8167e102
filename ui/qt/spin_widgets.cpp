/*
 * Turns Qt events on the numeric widgets into calls on the plain stepping and menu functions, then
 * writes the results back. An arrow click goes from SpinButton::Delta through SpinButtonScrollCode
 * to the buddy's Step, which applies the new text or selection. Enter in a SpinEdit goes through
 * SpinEditEnter, and a right-click builds a menu whose actions come back through RunMenuCommand.
 * SpinEdit looks up state() at each use, so a state set with UseState takes effect at once;
 * SpinComboBox uses its own public fields and has no limits.
 */
#include "ui/qt/spin_widgets.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>

#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace ui {

SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent) {}

void SpinEdit::Step(int code) {
  const std::string text = this->text().toStdString();
  if (text.empty()) return;
  const std::string stepped = StepSpinEditText(state(), text, code);
  setText(QString::fromStdString(stepped));
  // setText does not emit textEdited, so it is sent by hand to let listeners treat a step like
  // typing.
  emit textEdited(this->text());
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const SpinEnterOutcome outcome = SpinEditEnter(state(), text().toStdString(), ctrl);
    if (outcome.text_changed) {
      setText(QString::fromStdString(outcome.text));
      emit textEdited(text());
    }
    // An outcome that does not swallow the key, such as a failed evaluation, falls through to
    // QLineEdit after its text was applied.
    if (outcome.swallow_key) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
  const bool numeric = state().value_type == kSpinInteger || state().value_type == kSpinReal;
  if (numeric && platform::AppProfile().GetInt("General", "Auto FEP Activate", 0) != 0) {
    input_method_was_enabled_ = testAttribute(Qt::WA_InputMethodEnabled);
    input_method_taken_ = true;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
  QLineEdit::focusInEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  // Tests the flag and not the setting or the value type, since either may change while the field
  // has the focus.
  if (input_method_taken_) {
    input_method_taken_ = false;
    setAttribute(Qt::WA_InputMethodEnabled, input_method_was_enabled_);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
  QLineEdit::focusOutEvent(event);
}

void SpinEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::vector<std::string> items;
  ReadSpinTemplateItems(state().template_kind, state().custom_template_path, &items);
  QMenu menu(this);
  for (const MenuItem& item : SpinEditMenu(items)) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
  }
  menu.exec(event->globalPos());
}

void SpinEdit::RunMenuCommand(int id) {
  if (id >= kMenuFirstTemplateItem && id < kMenuFirstTemplateItem + kMaxSpinTemplateItems) {
    std::vector<std::string> items;
    // The file is read again, so the id is an index into its present items: 1026 means items[2].
    // An index past the end empties the field; a failed read leaves it alone.
    if (!ReadSpinTemplateItems(state().template_kind, state().custom_template_path, &items)) return;
    const std::size_t index = static_cast<std::size_t>(id - kMenuFirstTemplateItem);
    setText(index < items.size() ? QString::fromStdString(platform::Cp932ToUtf8(items[index])) : QString());
    emit textEdited(text());
    return;
  }
  switch (id) {
    case kMenuStepDialog: ShowSpinStepDialog(&state()); break;
    case kMenuAddTemplate: {
      std::string value;
      if (EditSpinTemplates(state(), &value)) {
        setText(QString::fromStdString(value));
        emit textEdited(text());
      }
      break;
    }
    case kMenuCut: cut(); break;
    case kMenuCopy: copy(); break;
    case kMenuPaste: paste(); break;
    default: break;
  }
}

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up_, down_}) {
    // A held arrow repeats its clicked signal and so keeps stepping.
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    layout->addWidget(button);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Delta(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { Delta(1); });
}

// Keeps only the pointer and takes no ownership; pass null before the buddy is destroyed, as Delta
// uses it on later clicks.
QWidget* SpinButton::SetBuddy(QWidget* buddy) {
  QWidget* previous = buddy_;
  buddy_ = buddy;
  return previous;
}

void SpinButton::Delta(int delta) {
  if (!buddy_) return;
  const int code = SpinButtonScrollCode(delta, reverse);
  if (auto* edit = qobject_cast<SpinEdit*>(buddy_)) edit->Step(code);
  if (auto* combo = qobject_cast<SpinComboBox*>(buddy_)) combo->Step(code);
}

SpinComboBox::SpinComboBox(QWidget* parent) : QComboBox(parent) {}

void SpinComboBox::Step(int code) {
  const ComboStyle style = isEditable() ? ComboStyle::DropDown : ComboStyle::DropDownList;
  const ComboStepOutcome outcome =
      StepSpinCombo(style, value_type, int_step, real_step, currentIndex(), count(),
                    currentText().toStdString(), code);
  if (outcome.text_changed) setEditText(QString::fromStdString(outcome.text));
  if (outcome.selection != currentIndex()) {
    // Blocks currentIndexChanged during the move; stepping reports through selectionStepped
    // instead, emitted after the blocker has gone out of scope.
    const QSignalBlocker blocker(this);
    setCurrentIndex(outcome.selection);
  }
  if (outcome.notify_selchange) emit selectionStepped(outcome.selection);
}

void SpinComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // A temporary state carries the two steps through the dialog. For index combos
    // ShowSpinStepDialog returns at once, and after Cancel the same values are copied back.
    SpinEditState state;
    state.SetValueType(value_type == kSpinReal ? kSpinReal : value_type == kSpinInteger ? kSpinInteger : kSpinIndex);
    state.int_step = int_step;
    state.real_step = real_step;
    ShowSpinStepDialog(&state);
    int_step = state.int_step;
    real_step = state.real_step;
  }
  QComboBox::mousePressEvent(event);
}

}  // namespace ui
