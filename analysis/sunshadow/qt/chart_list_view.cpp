/*
 * Supplies the result dialog's list control and draws its rows. The registered factory creates a
 * QListWidget whose delegate takes only the row number from the list and looks up text, point and
 * bar in the dialog, so row n of the list has to stand for line n of the dialog. The colour
 * follows from the point's shadow time and the dialog's choices. Registration has to come before
 * the dialog's widget is built.
 */
#include "analysis/sunshadow/qt/chart_list_view.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "analysis/sunshadow/sun_chart_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace analysis::sunshadow {
namespace {

class ChartListDelegate : public QStyledItemDelegate {
 public:
  // Keeps a reference, so the dialog has to outlive the list that owns this delegate.
  ChartListDelegate(CSunChartResultDlg& dialog, QObject* parent)
      : QStyledItemDelegate(parent), dialog_(dialog) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(CSunChartResultDlg::kItemHeight);
    // A bar is as wide as its indent, its 386 pixels and its end line.
    const std::vector<ChartListLine>& lines = dialog_.lines();
    // With two digits a bar row needs at least 4 * (2 + 3) + 386 + 4 = 410 pixels.
    if (index.row() >= 0 && index.row() < static_cast<int>(lines.size()) && lines[index.row()].bar) {
      size.setWidth(std::max(size.width(),
                             static_cast<int>(4 * (dialog_.digits() + 3) + kChartBarPixels) + 4));
    }
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const std::vector<ChartListLine>& lines = dialog_.lines();
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(lines.size())) return;
    const ChartListLine& line = lines[row];
    // The result may be null and a line may have no point; such a line is written as text in the
    // colour for below the limit.
    const ChartResult* result = dialog_.result;
    const ChartPoint* point = result && line.point >= 0 &&
                                      line.point < static_cast<int>(result->points.size())
                                  ? &result->points[line.point]
                                  : nullptr;
    const QColor colour =
        ChartTextColour(point ? ChartLevelOf(dialog_.choices(), point->shadow) : ChartLevel::kBelow);
    const QRect r = option.rect;
    painter->save();
    // Filled first, so that the text or bar stands on top of the highlight.
    if (option.state & QStyle::State_Selected) painter->fillRect(r, option.palette.highlight());
    if (line.bar && point) {
      PaintChartBar(*painter,
                    MakeChartBarShape(r.left(), r.top(), r.top() + r.height(), dialog_.digits(),
                                      dialog_.start_hour, dialog_.end_hour, point->intervals),
                    colour);
    } else {
      painter->setPen(colour);
      painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(line.text));
    }
    painter->restore();
  }

 private:
  CSunChartResultDlg& dialog_;
};

}  // namespace

QColor ChartTextColour(ChartLevel level) {
  switch (level) {
    case ChartLevel::kOver: return QColor(255, 0, 0);
    case ChartLevel::kNear: return QColor(255, 0, 255);
    case ChartLevel::kBelow: break;
  }
  return QColor(0, 0, 255);
}

void PaintChartBar(QPainter& painter, const ChartBarShape& shape, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is a cosmetic pen, one pixel wide under any scaling.
  painter.setPen(QPen(colour, 0));
  for (const ChartBarShape::Line& l : shape.lines) {
    painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }
  for (const ChartBarShape::Fill& f : shape.fills) {
    const QRectF area(QPointF(f.x1, f.top), QPointF(f.x2, f.bottom));
    painter.fillRect(area.normalized(), colour);
  }
  painter.restore();
}

void RegisterChartListView() {
  ui::DialogWidget::SetPictureFactory(
      CSunChartResultDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CSunChartResultDlg*>(&model);
        // Null for every other control or model, so only the chart list is replaced here.
        if (!dialog || control.id != kChartList) return nullptr;
        auto* list = new QListWidget(parent);
        list->setItemDelegate(new ChartListDelegate(*dialog, list));
        list->setUniformItemSizes(true);
        list->setMinimumHeight(10 * CSunChartResultDlg::kItemHeight);
        // Once the window stands: the stored size, and taller only.
        const int stored_width = dialog->stored_width(), stored_height = dialog->stored_height();
        // The sizes are captured as values, so the dialog is not touched later, and with `list` as
        // context the call is dropped if the list is destroyed first.
        QTimer::singleShot(0, list, [list, stored_width, stored_height] {
          QWidget* window = list->window();
          if (!window) return;
          const QSize made = window->size();
          window->setMinimumSize(made);
          window->setMaximumWidth(made.width());
          // The stored width only has to be positive; the width itself stays as made, and the
          // stored height counts only if it is greater.
          if (stored_width > 0 && stored_height > 0) {
            window->resize(made.width(), std::max(made.height(), stored_height));
          }
        });
        return list;
      });
}

}  // namespace analysis::sunshadow
