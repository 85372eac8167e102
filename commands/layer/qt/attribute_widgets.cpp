/*
 * Puts Qt widgets over the models of the attribute dialogs. Factories chosen by template id make
 * the boxes and the list; the boxes copy their tables again at each paint, and the list draws its
 * cells straight from the model. Clicks and editor keys go to the model, whose on_changed callback
 * leads back to Refresh. While Refresh runs, refreshing_ keeps the signals it causes itself from
 * being written into the model.
 */
#include "commands/layer/qt/attribute_widgets.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_palette.h"
#include "platform/messages.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picker_windows.h"
#include "ui/qt/small_controls.h"

namespace commands::layer {
namespace {

QColor ToQColor(ui::Rgb color) { return QColor(ui::RedOf(color), ui::GreenOf(color), ui::BlueOf(color)); }

class AttributeListDelegate : public QStyledItemDelegate {
 public:
  AttributeListDelegate(AttributeListModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  // Draws the cell completely from the model without calling the base class, so the table needs no
  // items. The row must be a valid index of the model's table.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), column = index.column();
    const QPalette& palette = option.palette;
    painter->save();
    QColor text = palette.text().color();
    painter->fillRect(option.rect, palette.base());
    if (column == kColNumber && row == model_.chosen_row) {
      // Only the number cell of the chosen row shows the choice.
      painter->fillRect(option.rect, palette.highlight());
      text = palette.highlightedText().color();
    }
    if (column == kColColor && model_.colors) {
      const int number = model_.table[row].color;
      // The clamp keeps the lookup inside the colour table: a number of 300 would be drawn with
      // colour 255.
      const ui::Rgb color = (*model_.colors)[std::clamp(number, 0, 255)];
      // One pixel stays free at the right and bottom. The grey top and left edges with white
      // bottom and right ones give the swatch a sunken look.
      const QRect swatch = option.rect.adjusted(0, 0, -1, -1);
      painter->fillRect(swatch, ToQColor(color));
      painter->setPen(QColor(0x80, 0x80, 0x80));
      painter->drawLine(swatch.topLeft(), swatch.topRight());
      painter->drawLine(swatch.topLeft(), swatch.bottomLeft());
      painter->setPen(Qt::white);
      painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
      painter->drawLine(swatch.topRight(), swatch.bottomRight());
      // The number is written on the swatch itself, so it turns black from a luminance of 128
      // upwards and white below.
      text = Luminance(color) >= 128 ? Qt::black : Qt::white;
    }
    painter->setPen(text);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      QString::fromStdString(model_.CellText(row, column)));
    painter->restore();
  }

 private:
  AttributeListModel& model_;
};

// The colour and line-type boxes show the swatches and patterns of the
// tables the boxes list now: the palette learns its drawing's tables only
// when it is bound to a drawing, after its boxes were made, and again for
// every other drawing it follows.
class TableAttributeCombo : public ui::AttributeCombo {
 public:
  TableAttributeCombo(Kind kind, AttributeBoxes& boxes, QWidget* parent)
      : ui::AttributeCombo(kind, parent), boxes_(boxes) {
    // Called from a constructor, this runs the version of this class even when a FillColorCombo is
    // being made; that class therefore sets custom_color itself.
    FollowTables();
  }
  void showPopup() override {
    FollowTables();
    ui::AttributeCombo::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    FollowTables();
    ui::AttributeCombo::paintEvent(event);
  }
  // Rebuilds values from the tables as they are now. Line types 1-32 land at positions 0-31, so
  // line type 5 is values[4].
  virtual void FollowTables() {
    const AttributeBoxTables& tables = boxes_.tables;
    if (kind() == Kind::LineType) {
      values.clear();
      for (int n = 1; n <= 32; ++n) values.push_back(static_cast<unsigned>(tables.line_styles[n]));
    } else if (kind() == Kind::NoneColor) {
      // Starts at entry 0, so position and colour number are equal here, from 0 to 253.
      values.assign(tables.colors.begin(), tables.colors.begin() + 254);
    } else {
      // Starts at entry 1 and ends with 252, so colour 7 is found at position 6.
      values.assign(tables.colors.begin() + 1, tables.colors.begin() + 253);
    }
  }
  AttributeBoxes& boxes_;
};

// The fill-colour box shows the dialog's custom colour as it is when the
// box is drawn or its list opens.
class FillColorCombo : public TableAttributeCombo {
 public:
  FillColorCombo(AttributeBoxes& boxes, QWidget* parent) : TableAttributeCombo(Kind::NoneColor, boxes, parent) {
    custom_item_enabled = true;
    custom_color = boxes.values.fill_rgb;
  }

 protected:
  void FollowTables() override {
    TableAttributeCombo::FollowTables();
    custom_color = boxes_.values.fill_rgb;
  }
};

// Finds the boxes in either kind of model and makes the widget whose id matches, or returns null
// for any other model or control. The combos keep a reference to the boxes, so the model must
// outlive them.
QWidget* MakeAttributeBox(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  AttributeBoxes* boxes = nullptr;
  if (auto* dialog = dynamic_cast<CAttributeDialog*>(&model)) boxes = &dialog->boxes;
  if (auto* palette = dynamic_cast<CAttribPalette*>(&model)) boxes = &palette->boxes;
  if (!boxes) return nullptr;
  const AttributeBoxIds& ids = boxes->ids();
  if (control.id == ids.color) return new TableAttributeCombo(ui::AttributeCombo::Kind::NumberColor, *boxes, parent);
  if (control.id == ids.line_type) return new TableAttributeCombo(ui::AttributeCombo::Kind::LineType, *boxes, parent);
  if (control.id == ids.fill) {
    auto* combo = new FillColorCombo(*boxes, parent);
    // Set only while choose_system_color is empty, so a chooser installed beforehand by the owner
    // stays.
    if (!boxes->choose_system_color) UseQtColorChoosers(*boxes);
    return combo;
  }
  return nullptr;
}

QWidget* MakeAttributeList(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != kAttributeListCtrl) return nullptr;
  // The cast is unchecked and relies on this factory being registered for kAttributeListTemplate
  // alone. Another template would need a CAttribListDlg as its model too.
  auto& dialog = static_cast<CAttribListDlg&>(model);
  if (!dialog.choose_file) UseQtFileChooser(dialog);
  return new AttributeListTable(dialog, parent);
}

}  // namespace

void RegisterAttributeDialogWidgets() {
  for (int id : {static_cast<int>(kAttribSetTemplate), static_cast<int>(kAttribActiveTemplate),
                 static_cast<int>(kInsertFileAttribTemplate), static_cast<int>(kAtrChgTemplate),
                 static_cast<int>(kPaletteTemplate)})
    ui::DialogWidget::SetPictureFactory(id, MakeAttributeBox);
  ui::DialogWidget::SetPictureFactory(kAttributeListTemplate, MakeAttributeList);
}

void UseQtColorChoosers(AttributeBoxes& boxes) {
  boxes.choose_system_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
  // An empty result of the colour list is passed on as empty; otherwise only the colour, the first
  // part of the result, is returned.
  boxes.choose_list_color = [](ui::Rgb start) -> std::optional<ui::Rgb> {
    const auto chosen = ui::ChooseFromColorList(start);
    if (!chosen) return std::nullopt;
    return chosen->first;
  };
}

void UseQtFileChooser(CAttribListDlg& dialog) {
  dialog.choose_file = [](bool save) { return ui::ChooseTextFile(save); };
}

// --- The cell editor.

CellEditor::CellEditor(QWidget* parent, std::function<void()> focus_owner,
                       std::function<void(CellEditKey)> report, std::function<void()> focus_lost)
    : QLineEdit(parent),
      focus_owner_(std::move(focus_owner)),
      report_(std::move(report)),
      focus_lost_(std::move(focus_lost)) {
  hide();
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
  CellEditKey key;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = CellEditKey::Enter; break;
    case Qt::Key_Escape: key = CellEditKey::Escape; break;
    case Qt::Key_Up: key = CellEditKey::Up; break;
    case Qt::Key_Down: key = CellEditKey::Down; break;
    default:
      QLineEdit::keyPressEvent(event);
      return;
  }
  // The editor claims these keys: the dialog never sees them as its
  // default or cancel button.
  event->accept();
  DispatchCellEditKey(key, focus_owner_, report_);
}

void CellEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (focus_lost_) focus_lost_();
}

// --- The table.

AttributeListTable::AttributeListTable(CAttribListDlg& dialog, QWidget* parent)
    : QTableWidget(parent), dialog_(dialog), model_(dialog.list) {
  // Qt's own selection and cell editing are off, because the model holds the chosen row and
  // decides when the editor opens.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new AttributeListDelegate(model_, this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  setWordWrap(false);
  editor_ = new CellEditor(
      viewport(), [this] { setFocus(); },
      [this](CellEditKey key) {
        // The text as typed, in case the focus could not move (a window
        // that is not active keeps it).
        if (key != CellEditKey::Escape && model_.editor_visible())
          model_.SetEditorText(editor_->text().toStdString());
        model_.EditorKey(key);
        // The key can leave the editor open while the focus has gone to the table, so the editor
        // takes it back.
        if (model_.editor_visible()) editor_->setFocus();
      },
      [this] {
        // Nothing is committed when the model has already closed the editor or when Refresh itself
        // moved the focus. Otherwise the typed text goes to the model first, so that the commit
        // works on it.
        if (!model_.editor_visible() || refreshing_) return;
        model_.SetEditorText(editor_->text().toStdString());
        model_.CommitEditor();
      });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // setColumnWidth in Refresh emits this signal as well; without the flag, building the columns
    // would write into the widths it is reading.
    if (!refreshing_ && column >= 0 && column < kAttributeListColumns) model_.column_widths[column] = size;
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { dialog_.top_index = value; });
  model_.on_changed = [this] { Refresh(); };
  // Has to come after editor_ is made, since PlaceEditor uses it at once.
  Refresh();
}

// The model belongs to the dialog and can outlive the table; its callback holds this pointer and
// must not run afterwards.
AttributeListTable::~AttributeListTable() { model_.on_changed = nullptr; }

void AttributeListTable::Refresh() {
  refreshing_ = true;
  // Columns, rows and headings are rebuilt only when a count has changed; built_columns_ starts at
  // -1, which forces the first build. A changed cell text needs just the viewport update, as the
  // delegate reads the model while painting.
  if (built_columns_ != model_.column_count() || rowCount() != model_.row_count) {
    built_columns_ = model_.column_count();
    setColumnCount(built_columns_);
    setRowCount(model_.row_count);
    QStringList headings;
    for (int c = 0; c < built_columns_; ++c) headings << QString::fromStdString(AttributeListModel::ColumnHeading(c));
    setHorizontalHeaderLabels(headings);
    for (int c = 0; c < built_columns_; ++c) setColumnWidth(c, model_.column_widths[c]);
  }
  PlaceEditor();
  viewport()->update();
  refreshing_ = false;
}

// Brings the editor widget in line with the model: hidden when the model has no open cell,
// otherwise laid over that cell with the focus.
void AttributeListTable::PlaceEditor() {
  if (!model_.editor_visible()) {
    if (editor_->isVisible()) {
      editor_->setText(QString::fromStdString(model_.editor_text()));
      editor_->hide();
    }
    return;
  }
  const QModelIndex cell = model()->index(model_.editor_row(), model_.editor_column());
  // Scrolling comes first because visualRect gives the cell's place at the current scroll
  // position.
  scrollTo(cell);
  const QRect rect = visualRect(cell);
  // From one pixel right of the column's edge, three pixels above and below
  // the row, no further right than the list.
  const int right = std::min(rect.right(), viewport()->width() - 2);
  // A cell from x 100 to 199 in a viewport 150 wide gives right = 148, so the editor covers 101 to
  // 148. A row 20 high gets an editor 26 high.
  editor_->setGeometry(rect.left() + 1, rect.top() - 3, right - rect.left(), rect.height() + 6);
  editor_->setFont(font());
  const QString text = QString::fromStdString(model_.editor_text());
  // With the text unchanged and the editor already showing, for instance after a resize, the caret
  // and selection are left alone.
  if (editor_->text() != text || !editor_->isVisible()) {
    editor_->setText(text);
    editor_->selectAll();
  }
  editor_->show();
  editor_->raise();
  editor_->setFocus();
}

// Hands the cell under the mouse to the model and carries out the action it returns. Clicks
// outside the cells and buttons other than left and right are ignored.
void AttributeListTable::ClickAt(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  switch (model_.Click(index.row(), index.column(), right)) {
    case ListClickAction::PickerOpened:
      OpenPicker();
      break;
    case ListClickAction::FocusList:
      setFocus();
      break;
    default:
      break;
  }
}

void AttributeListTable::mousePressEvent(QMouseEvent* event) { ClickAt(event); }

// The second press of a double click takes the same path, so quick clicking counts as separate
// clicks.
void AttributeListTable::mouseDoubleClickEvent(QMouseEvent* event) { ClickAt(event); }

void AttributeListTable::OpenPicker() {
  if (!model_.colors) return;
  auto* picker = new ui::NumberPickerWindow(this);
  picker->setWindowTitle(QString::fromStdString(std::string(platform::MessageText(51123))));
  picker->logic.count = kMaxColor;
  picker->logic.current = model_.table[model_.picker_row()].color;
  // Entry 0 is left out, so the first colour of the picker is number 1. The copy needs at least
  // kMaxColor + 1 entries in the model's colours.
  picker->colors.assign(model_.colors->begin() + 1, model_.colors->begin() + 1 + kMaxColor);
  picker->on_choose = [this](int value) { model_.PickerChose(value); };
  const QPoint cursor = QCursor::pos();
  picker->Popup(cursor.x(), cursor.y());
}

void AttributeListTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  // Sizes that arrive before the first show come from building the dialog; recording them would
  // overwrite the stored size before showEvent has used it.
  if (restored_ && window()) {
    dialog_.window_width = window()->width();
    dialog_.window_height = window()->height();
  }
  if (model_.editor_visible()) PlaceEditor();
}

// Restores size and scroll position on the first show only; a later hide and show keeps what the
// user has set.
void AttributeListTable::showEvent(QShowEvent* event) {
  QTableWidget::showEvent(event);
  if (restored_) return;
  restored_ = true;
  // The stored size, never smaller than the dialog's own layout.
  QWidget* top = window();
  if (top && dialog_.window_width > 0 && dialog_.window_height > 0) {
    const QSize least = top->minimumSizeHint();
    // A stored width of 300 with a least width of 420 opens at 420. Without a positive stored
    // width and height the dialog keeps its laid-out size.
    top->resize(std::max(dialog_.window_width, least.width()), std::max(dialog_.window_height, least.height()));
  }
  if (dialog_.top_index > 0) verticalScrollBar()->setValue(dialog_.top_index);
  if (top) {
    // Records the size really reached, which can differ from the stored one.
    dialog_.window_width = top->width();
    dialog_.window_height = top->height();
  }
}

}  // namespace commands::layer
