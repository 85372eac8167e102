#include "app/qt/attribute_picker_windows.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include "app/attribute_pickers.h"
#include "app/qt/tool_pictures.h"
#include "ui/qt/dialog_widget.h"

namespace {

QColor ColorOfValue(std::uint32_t value) {
  // 0x02BBGGRR
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Draws an item as its number at the left and, from 30 pixels on, the
// colour or the pattern picture of the picker's own copy of the table.
class AttributeItemDelegate : public QStyledItemDelegate {
 public:
  AttributeItemDelegate(const app::CAttributePickerDlg& picker, QObject* parent)
      : QStyledItemDelegate(parent), picker_(picker) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), kPatternPictureHeight));
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect rect = option.rect;
    painter->fillRect(rect, option.palette.base());
    painter->setPen(option.palette.text().color());
    painter->drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
    const QRect picture(rect.left() + 30, rect.top(), std::max(0, rect.width() - 30),
                        rect.height());
    const int number = index.row() + 1;
    if (picker_.kind() == app::PickerKind::Color) {
      const auto& colors = static_cast<const app::CColorPickerDlg&>(picker_);
      painter->fillRect(picture, ColorOfValue(colors.color_value(number)));
    } else {
      const auto& ltypes = static_cast<const app::CLineTypePickerDlg&>(picker_);
      const QPixmap pattern = LineTypePatternPicture(ltypes.pattern_kind(number));
      if (!pattern.isNull()) painter->drawPixmap(picture, pattern);
    }
    if (option.state & QStyle::State_Selected) {
      // A two-pixel frame along the item's edges marks the selection.
      painter->setPen(QPen(option.palette.highlight().color(), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
  }

 private:
  const app::CAttributePickerDlg& picker_;
};

// The list of a picker template: a double click takes the item like Enter.
QWidget* MakePickerList(const ui::ControlDecl&, ui::DialogModel& model, QWidget* parent) {
  auto* picker = dynamic_cast<app::CAttributePickerDlg*>(&model);
  auto* list = new QListWidget(parent);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (picker && (picker->kind() == app::PickerKind::Color ||
                 picker->kind() == app::PickerKind::LineType)) {
    list->setItemDelegate(new AttributeItemDelegate(*picker, list));
    list->setFrameShape(picker->kind() == app::PickerKind::Color ? QFrame::NoFrame
                                                                 : QFrame::StyledPanel);
  }
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&model](QListWidgetItem*) {
    // The picker may be deleted by its own OK; nothing is touched after.
    model.PressButton(1);
  });
  return list;
}

// Enter confirms, Escape and the close box cancel (the templates carry no
// OK or Cancel buttons of their own).
class PickerKeys : public QObject {
 public:
  PickerKeys(app::CAttributePickerDlg& picker, QObject* parent)
      : QObject(parent), picker_(picker) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        picker_.PressButton(1);
        return true;
      }
      if (key == Qt::Key_Escape) {
        picker_.PressButton(2);
        return true;
      }
    }
    if (event->type() == QEvent::Close && watched == parent()) {
      event->ignore();
      picker_.PressButton(2);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  app::CAttributePickerDlg& picker_;
};

}  // namespace

void InstallAttributePickerViews() {
  for (int template_id : {app::kLayerPickerTemplate, app::kColorPickerTemplate,
                          app::kLineTypePickerTemplate, app::kWidthPickerTemplate,
                          app::kEntryScalePickerTemplate, app::kMaterialPickerTemplate}) {
    ui::DialogWidget::SetPictureFactory(template_id, MakePickerList);
  }
}

QWidget* AttributePickerWindow(const app::CAttributePickerDlg& picker) {
  // Windows of closed pickers wait hidden for their deletion; the shown one
  // is the picker's.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<ui::DialogWidget*>(widget);
    if (dialog && dialog->isVisible() && &dialog->model() == &picker) return dialog;
  }
  return nullptr;
}

void PlaceAttributePicker(app::CAttributePickerDlg& picker) {
  QWidget* window = AttributePickerWindow(picker);
  if (!window) return;
  if (!window->property("orv_picker_keys").toBool()) {
    window->setProperty("orv_picker_keys", true);
    window->installEventFilter(new PickerKeys(picker, window));
    // The picker answers Enter itself: the dialog window's own Enter in an
    // edit would close it a second time, after its first answer freed it.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
      QObject::disconnect(edit, &QLineEdit::returnPressed, window, nullptr);
  }
  if (app::PickerControlFillsClient(picker.kind())) {
    if (QLayout* layout = window->layout()) layout->setContentsMargins(0, 0, 0, 0);
  }
  window->adjustSize();
  // The bottom-right corner of the whole window (frame included) on the
  // anchor, the right and bottom edges lying just inside it.
  const QSize frame = window->frameGeometry().size();
  window->move(picker.anchor_x() - frame.width(), picker.anchor_y() - frame.height());
}
