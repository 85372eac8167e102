/*
 * Supplies the list widget for the two attribute pick dialogs. Registration ties one factory to
 * both dialog templates; the factory builds a plain list and hands it a delegate that paints the
 * rows. The delegate keeps no row data of its own: it takes the label from the list's item and
 * asks the dialog by row number for a swatch colour or pattern kind.
 */
#include "commands/optcmd/qt/attribute_pick_widgets.h"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include "app/qt/tool_pictures.h"
#include "commands/optcmd/attribute_pick_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/qt_canvas.h"

namespace {

using command::optcmd::AttributePickDialog;

// The swatch or picture starts this far right of the row's left edge.
constexpr int kLabelWidth = 30;
constexpr int kMinimumRowHeight = 16;

class AttributePickDelegate : public QStyledItemDelegate {
 public:
  // Keeps only a reference to the dialog, so the dialog has to outlive the list that paints with
  // it.
  AttributePickDelegate(AttributePickDialog& dialog, QObject* parent)
      : QStyledItemDelegate(parent), dialog_(dialog) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {kLabelWidth + 60, std::max(option.fontMetrics.height() + option.fontMetrics.leading(), kMinimumRowHeight)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    painter->fillRect(r, option.palette.base());
    painter->setPen(option.palette.text().color());
    painter->drawText(r.adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    const QRect beside(r.left() + kLabelWidth, r.top(), r.width() - kLabelWidth, r.height());
    std::uint32_t colour = 0;
    if (dialog_.SwatchColour(index.row(), &colour)) {
      painter->fillRect(beside, ui::ToQColor(colour));
    } else if (const int kind = dialog_.PatternKind(index.row()); kind >= 0) {
      const QPixmap picture = LineTypePatternPicture(kind);
      if (!picture.isNull()) painter->drawPixmap(beside, picture);
    }
    if (option.state & QStyle::State_Selected) {
      painter->save();
      // XOR with white inverts a pixel and a second pass would restore it, so the four bars must
      // not overlap. In a 100 by 16 row they are 100x2, 2x14, 98x2 and 2x12, each corner belonging
      // to one bar.
      painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      const QColor invert(Qt::white);
      painter->fillRect(QRect(r.left(), r.top(), r.width(), 2), invert);
      painter->fillRect(QRect(r.right() - 1, r.top() + 2, 2, r.height() - 2), invert);
      painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width() - 2, 2), invert);
      painter->fillRect(QRect(r.left(), r.top() + 2, 2, r.height() - 4), invert);
      painter->restore();
    }
  }

 private:
  AttributePickDialog& dialog_;
};

QWidget* MakePickList(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<AttributePickDialog*>(&model);
  // Null is the answer for controls other than the pick list.
  if (!dialog || control.id != dialog->list_id()) return nullptr;
  auto* list = new QListWidget(parent);
  // The list is the delegate's parent because setItemDelegate takes no ownership.
  list->setItemDelegate(new AttributePickDelegate(*dialog, list));
  return list;
}

}  // namespace

void RegisterAttributePickWidgets() {
  ui::DialogWidget::SetPictureFactory(AttributePickDialog::kColourTemplate, MakePickList);
  ui::DialogWidget::SetPictureFactory(AttributePickDialog::kLineTypeTemplate, MakePickList);
}
