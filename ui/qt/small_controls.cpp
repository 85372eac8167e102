/*
 * Wraps shared control logic and face recipes in Qt widgets, which pass sizes, mouse positions and
 * texts in and paint the outcome through a QtCanvas or a plain QPainter. Public fields such as
 * colours are read at paint time, so an owner that changes one has to ask for the repaint. The
 * attribute and font combos look their data up by row number, so their items and the lists behind
 * them must be refilled together. The progress dialog disables its owner in Create and enables it
 * again in Close, so the two calls belong in pairs.
 */
#include "ui/qt/small_controls.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QVBoxLayout>

#include "ui/color_table.h"
#include "ui/pickers.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/spin_widgets.h"
#include "ui/spin.h"

namespace ui {

// --- Edit buttons.

EditButton::EditButton(Kind kind, QWidget* parent) : QPushButton(parent), kind_(kind) {
  setFixedSize(22, 22);
  if (kind == Kind::Evaluate) setText("f(x)");
  connect(this, &QPushButton::clicked, this, &EditButton::Act);
}

// The edit is borrowed: set another target, or null, before it is destroyed. With a null target
// the button does nothing.
QLineEdit* EditButton::SetTarget(QLineEdit* target) {
  QLineEdit* previous = target_;
  target_ = target;
  return previous;
}

QLineEdit* EditButton::SetSource(QLineEdit* source) {
  QLineEdit* previous = source_;
  source_ = source;
  return previous;
}

// Works out the new text by kind and writes it only at the end, so an empty source, an empty text
// to negate or a failed evaluation leaves the target as it was.
void EditButton::Act() {
  if (!target_) return;
  const std::string text = target_->text().toStdString();
  std::string result;
  switch (kind_) {
    case Kind::CopyValue:
      if (!source_ || source_->text().isEmpty()) return;
      result = source_->text().toStdString();
      break;
    case Kind::Sign:
      if (text.empty()) return;
      result = ToggleSign(text);
      break;
    case Kind::Zero:
      result = "0";
      break;
    case Kind::Evaluate: {
      // A SpinEdit target passes its value type to the evaluator; another kind of edit passes
      // false and 0.
      auto* spin = qobject_cast<SpinEdit*>(target_);
      if (!EvaluateFieldText(text, spin != nullptr, spin ? spin->state().value_type : 0, &result)) return;
      break;
    }
  }
  target_->setText(QString::fromStdString(result));
  // setText does not emit textEdited, so it is emitted by hand and listeners react as if the user
  // had typed the text.
  emit target_->textEdited(target_->text());
}

void EditButton::paintEvent(QPaintEvent* event) {
  // The evaluate button has a normal text label and keeps Qt's own drawing; the other kinds get a
  // drawn glyph.
  if (kind_ == Kind::Evaluate) {
    QPushButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QtCanvas canvas(painter);
  const EditButtonGlyph glyph = kind_ == Kind::CopyValue ? EditButtonGlyph::Equals
                                : kind_ == Kind::Sign    ? EditButtonGlyph::PlusMinus
                                                         : EditButtonGlyph::Zero;
  DrawEditButtonFace(canvas, glyph, width(), height(), isDown(), hasFocus(), isEnabled());
}

// --- Colour and toggle buttons.

void ColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  DrawColorButtonFace(canvas, width(), height(), color, isDown(), hasFocus());
}

void ToggleColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  // Weight and slant below follow the state the face recipe returns, not the `on` field directly.
  const bool shown = DrawToggleColorButtonFace(canvas, width(), height(), on, isDown(), on_color, off_color);
  QFont face = font();
  if (bold_when_on) face.setWeight(shown ? QFont::Bold : QFont::Normal);
  if (italic_when_on) face.setItalic(shown);
  painter.setFont(face);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

// --- Icon combo.

IconComboBox::IconComboBox(QWidget* parent) : QComboBox(parent) { setMouseTracking(true); }

void IconComboBox::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  // A left press in the zone reports the current index without opening the list. Presses
  // elsewhere, or with nothing selected, go on to the base class as for an ordinary combo.
  if (event->button() == Qt::LeftButton && InIconComboZone(x) && currentIndex() >= 0) {
    setFocus();
    emit selectionReported(currentIndex());
    event->accept();
    return;
  }
  QComboBox::mousePressEvent(event);
}

void IconComboBox::mouseMoveEvent(QMouseEvent* event) {
  // This relies on the mouse tracking set in the constructor; without it, moves would arrive only
  // while a button is held.
  setCursor(InIconComboZone(event->position().toPoint().x()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QComboBox::mouseMoveEvent(event);
}

// --- Text edit with its own font.

ImeEdit::ImeEdit(QWidget* parent, const QFont* font) : QPlainTextEdit(parent) {
  if (font) {
    setFont(*font);
  } else {
    QFont gothic(QString::fromUtf8("ＭＳ ゴシック"));
    gothic.setPixelSize(15);
    setFont(gothic);
  }
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

// --- Origin control.

OriginControl::OriginControl(QWidget* parent) : QWidget(parent) {}

void OriginControl::resizeEvent(QResizeEvent*) { logic.Layout(width(), height()); }

void OriginControl::paintEvent(QPaintEvent*) {
  // Laid out again here so that the cells match the current size whatever happened to the logic
  // since the last resize.
  logic.Layout(width(), height());
  QPainter painter(this);
  QtCanvas canvas(painter);
  logic.Paint(canvas);
}

void OriginControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The cells follow the size the control has now, even before it was shown.
  logic.Layout(width(), height());
  if (logic.Click(event->position().toPoint().x(), event->position().toPoint().y())) update();
  // The linked button is checked on every left press, even when Click returned false and nothing
  // is repainted.
  if (linked_) linked_->setChecked(true);
}

// --- Attribute combos.

namespace {

// Draws one row for both the drop-down list and the closed box, so the two look alike. An index of
// -1, a combo with no current item, draws nothing.
void PaintAttributeItem(QPainter& painter, const QRect& rect, const AttributeCombo& combo, int index,
                        bool selected) {
  if (index < 0) return;
  const bool none = combo.kind() == AttributeCombo::Kind::NoneColor;
  const std::string label = none ? NoneColorComboLabel(index, combo.custom_item_enabled)
                                 : AttributeComboLabel(1, index);
  painter.save();
  painter.fillRect(rect, combo.palette().base());
  painter.setPen(combo.palette().text().color());
  painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(label));
  // The picture starts 30 pixels in, after the label, and keeps 2 pixels free on the other sides:
  // a row 120 wide leaves 120 - 32 = 88 for it.
  const QRect picture(rect.left() + 30, rect.top() + 2, rect.width() - 32, rect.height() - 4);
  const bool has_value = index < static_cast<int>(combo.values.size());
  if (combo.kind() == AttributeCombo::Kind::LineType) {
    // A row without a value gets 99, which fails the test below, so it shows its label but no
    // line.
    const unsigned style = has_value ? combo.values[index] : 99;
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    if (style < 5) {
      painter.setPen(QPen(Qt::black, 1, kStyles[style]));
      painter.drawLine(picture.left(), picture.center().y(), picture.right(), picture.center().y());
    }
  } else if (!(none && index == 0)) {
    Rgb color = has_value ? combo.values[index] : 0;
    bool show = has_value;
    // Row 253 of a NoneColor combo ignores its entry in `values` and shows the custom colour, and
    // only while that item is enabled. Row 0 never gets here and has no swatch.
    if (none && index == 253) {
      show = combo.custom_item_enabled;
      color = combo.custom_color;
    }
    if (show) painter.fillRect(picture, ToQColor(color));
  }
  if (selected) {
    QtCanvas canvas(painter);
    // QRect::right() is the last pixel inside, while Rect ends one past it: left 0 and width 100
    // give right() 99 and an edge of 100.
    DrawComboSelectionMark(canvas, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
  }
  painter.restore();
}

class AttributeDelegate : public QStyledItemDelegate {
 public:
  explicit AttributeDelegate(AttributeCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    PaintAttributeItem(*painter, option.rect, *combo_, index.row(), option.state & QStyle::State_Selected);
  }

 private:
  AttributeCombo* combo_;
};

}  // namespace

AttributeCombo::AttributeCombo(Kind kind, QWidget* parent) : QComboBox(parent), kind_(kind) {
  // The view does not own its delegate; the combo is its parent and deletes it.
  setItemDelegate(new AttributeDelegate(this));
  setMinimumWidth(120);
}

// Replaces values before rebuilding the items, because painting looks colours and styles up by
// row. Signals are not blocked, so listeners can hear the current index change while this runs.
void AttributeCombo::SetValues(const std::vector<unsigned>& new_values) {
  values = new_values;
  clear();
  const bool none = kind_ == Kind::NoneColor;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    addItem(QString::fromStdString(none ? NoneColorComboLabel(i, custom_item_enabled) : AttributeComboLabel(1, i)));
  }
}

void AttributeCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  // The style draws only the box and its arrow; the current item is painted into the edit field
  // afterwards, marked as selected while the combo has focus.
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintAttributeItem(painter, field, *this, currentIndex(), hasFocus());
}

// --- Swatch and slider.

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) { setMinimumSize(24, 24); }

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  const QPalette& p = palette();
  auto rgb = [](const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); };
  // The frame colours come from the widget's palette, so they follow the active theme.
  SwatchColors system{rgb(p.light().color()), rgb(p.shadow().color()), rgb(p.midlight().color()),
                      rgb(p.dark().color())};
  DrawColorSwatch(canvas, width() - 1, height() - 1, isEnabled(), gradient, color_a, color_b, system);
}

ColorSlider::ColorSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void ColorSlider::mousePressEvent(QMouseEvent* event) {
  // Set before the base class runs, because its press handling can move the slider and emit
  // signals whose listeners read this flag.
  if (event->button() == Qt::LeftButton) dragging = true;
  QSlider::mousePressEvent(event);
}

void ColorSlider::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first, so signals it emits on release still find `dragging` set; the
  // linked window is repainted after the flag is cleared.
  QSlider::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  dragging = false;
  if (linked) linked->update();
}

// --- Progress dialog.

ProgressDialog::ProgressDialog(QWidget* owner) : QDialog(owner), owner_(owner) {
  auto* layout = new QVBoxLayout(this);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(260);
  layout->addWidget(bar_);
  // Asking for a customised frame with just a title leaves out the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

int ProgressDialog::Create(const QString& title) {
  bar_->setRange(0, 100);
  bar_->setValue(0);
  setWindowTitle(title);
  adjustSize();
  // adjustSize has to come first, since the position depends on the final size: an owner centred
  // at x 500 and a dialog 300 wide, with its centre at 149, give x = 351.
  if (owner_) move(owner_->geometry().center() - rect().center());
  show();
  if (owner_) owner_->setEnabled(false);
  // The dialog is a child of the owner, so disabling the owner disables it as well; enabling it
  // must come after that.
  setEnabled(true);
  return 0;
}

int ProgressDialog::SetMessage(const QString& title) {
  setWindowTitle(title);
  // Repaints at once instead of queueing an update, which would wait until the running operation
  // returns to the event loop.
  repaint();
  return 0;
}

int ProgressDialog::SetProgress(double done, double total) {
  // Handlers of pending events run inside this call, for about a millisecond at most, so callers
  // must expect other code to run at each step.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  requested_ = ProgressPosition(done, total);
  // requested_ keeps the computed position while the bar gets it limited: a request of 101 is
  // stored as 101 and shown as 100.
  bar_->setValue(std::clamp(requested_, 0, 100));
  return 0;
}

int ProgressDialog::Close() {
  // The owner is enabled before the dialog hides, so that it can take the activation back; a
  // disabled window could not.
  if (owner_) owner_->setEnabled(true);
  hide();
  return 0;
}

void ProgressDialog::OpenProgress(std::string_view message) {
  // The length is passed along because a string_view need not end in a null character.
  Create(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

void ProgressDialog::SetProgressMessage(std::string_view message) {
  SetMessage(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

void ProgressDialog::StepProgress(double done, double total) { SetProgress(done, total); }

void ProgressDialog::CloseProgress() { Close(); }

// --- Font combo items: the kind picture, the face, and a raised line under
// the last recent face.

namespace {

class FontItemDelegate : public QStyledItemDelegate {
 public:
  explicit FontItemDelegate(FontCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const auto& items = combo_->logic.items();
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    if (row >= 0 && row < static_cast<int>(items.size())) {
      // An item without a font entry counts as type 0 and gets no mark, only its text.
      const int type = items[row].entry ? items[row].entry->type : 0;
      const QRect mark(option.rect.left() + 1, option.rect.top() + 2, 14, option.rect.height() - 4);
      if (type & kTrueTypeFont) {
        QFont small = painter->font();
        small.setPixelSize(9);
        small.setBold(true);
        painter->setFont(small);
        painter->drawText(mark, Qt::AlignCenter, "TT");
        // Back to the item's font, or the name would be drawn in the small bold font of the mark.
        painter->setFont(option.font);
      } else if (type & kDeviceFont) {
        painter->drawRect(mark.adjusted(2, 2, -3, -3));
      }
      painter->drawText(option.rect.adjusted(17, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        QString::fromStdString(items[row].text));
      // With 3 recent faces the line falls under row 2; with none the comparison is against -1,
      // which no row matches.
      if (row == combo_->logic.recent_count() - 1) {
        const int y = option.rect.bottom();
        painter->setPen(option.palette.dark().color());
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->setPen(option.palette.light().color());
        painter->drawLine(option.rect.left(), y - 1, option.rect.right(), y - 1);
      }
    }
    painter->restore();
  }

 private:
  FontCombo* combo_;
};

}  // namespace

// --- Font combo.

FontCombo::FontCombo(const std::vector<FontEntry>* fonts, QWidget* parent)
    : QComboBox(parent), logic(fonts) {
  setEditable(true);
  setItemDelegate(new FontItemDelegate(this));
}

void FontCombo::Refill() {
  // Keeps the clearing and refilling from reaching listeners as if the user had changed the
  // selection.
  const QSignalBlocker blocker(this);
  clear();
  for (const FontComboLogic::Item& item : logic.items()) addItem(QString::fromStdString(item.text));
  setCurrentIndex(logic.selection());
}

int FontCombo::GetSelectedFont(FontEntry* chosen) {
  // The current row counts only while the edit still shows its text. Once the user has typed
  // something else, the logic gets -1 and has to work from the text.
  logic.Select(currentIndex() >= 0 && currentText() == itemText(currentIndex()) ? currentIndex() : -1);
  const int result = logic.GetSelectedFont(currentText().toStdString(), chosen);
  // The rows are rebuilt after the call, so they match the items and selection the logic holds
  // now.
  Refill();
  return result;
}

// --- Full-row lists.

FullRowList::FullRowList(QWidget* parent, int margin) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  // Qt's own delegate is remembered before it is replaced. setItemDelegate does not delete the old
  // one, so SetFullRowSelect can switch between the two.
  plain_delegate_ = itemDelegate();
  fitting_delegate_ = new FullRowDelegate(margin, this);
  setItemDelegate(fitting_delegate_);
}

bool FullRowList::SetFullRowSelect(bool on) {
  const bool previous = full_row_;
  full_row_ = on;
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setAllColumnsShowFocus(on);
  setItemDelegate(on ? fitting_delegate_ : plain_delegate_);
  viewport()->update();
  return previous;
}

// --- Full-row delegate.

void FullRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  // Works on a copy, which initStyleOption fills with the text, font and alignment of this index;
  // the copy's text is then replaced by the fitted one.
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QFontMetrics metrics(item.font);
  bool shortened = false;
  const std::string fitted = FitTextWithEllipsis(
      item.text.toStdString(), item.rect.width(), margin_,
      [&](std::string_view text) {
        // Measured with the item's own font, so a row in a different font is cut at the right
        // place.
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
      },
      &shortened);
  item.text = QString::fromStdString(fitted);
  // The text is already fitted, so the style's own shortening is turned off to keep it from
  // cutting a second time.
  item.textElideMode = Qt::ElideNone;
  if (shortened) item.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

}  // namespace ui
