/*
 * Shows the palette editor's cells and hands left clicks to its model. Registration installs a
 * factory for the editor's template, which makes the grid when the window asks for the control
 * kGrid. The widget holds no colours: it asks the model for each cell while painting and for the
 * cell under the mouse.
 */
#include "imageeditor/tools/qt/palette_grid.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "imageeditor/tools/palette_edit_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

constexpr QColor kSeparator(192, 192, 192);

class PaletteGrid : public QWidget {
 public:
  PaletteGrid(CPaletteEditDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("palette_grid"));
    // Cells repeat every 18 pixels and the edges add 8: 16 rows give 296 by 296. The width is
    // always that of 16 columns.
    setFixedSize(18 * 16 + 8, 18 * dialog.grid_rows() + 8);
    // The model has one observer (the window's): the grid polls the count
    // the dialog bumps whenever the cells or the current cell change.
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const int now = dialog_.Control(CPaletteEditDlg::kGrid).position;
      if (now != shown_) {
        shown_ = now;
        update();
      }
    });
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int columns = dialog_.grid_columns(), rows = dialog_.grid_rows();
    const int width = 18 * columns, height = 18 * rows;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        // The index advances by 16 per row whatever the column count: row 2, column 3 is cell 35.
        const RgbColour c = dialog_.CellColour(column + 16 * row);
        p.fillRect(4 + 18 * column, 4 + 18 * row, 18, 18, QColor(c.red, c.green, c.blue));
      }
    // Separator bars leave each cell a 14 x 14 square of colour.
    for (int i = 0; i <= columns; ++i) p.fillRect(18 * i, 0, 4, height + 4, kSeparator);
    for (int i = 0; i <= rows; ++i) p.fillRect(0, 18 * i, width + 4, 4, kSeparator);
    const int cell = dialog_.current_cell();
    p.setPen(Qt::black);
    // The frame lies in the separators around the colour: for cell 35 it covers x 56 to 73, the
    // colour 58 to 71.
    p.drawRect(2 + 18 * (cell % 16), 2 + 18 * (cell / 16), 17, 17);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Qt sends a release before the double-click event, so ClickCell has already run when
    // DoubleClickCell is called.
    if (e->button() == Qt::LeftButton) dialog_.ClickCell(Cell(e));
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) dialog_.DoubleClickCell(Cell(e));
  }

 private:
  int Cell(QMouseEvent* e) const {
    const QPoint at = e->position().toPoint();
    return dialog_.CellFromPoint(at.x(), at.y());
  }
  CPaletteEditDlg& dialog_;
  QTimer timer_;
  int shown_ = -1;
};

}  // namespace

void RegisterPaletteEditWidgets() {
  ui::DialogWidget::SetPictureFactory(
      CPaletteEditDlg::kTemplate,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CPaletteEditDlg*>(&model);
        // For another model or control the factory makes no widget.
        if (!dialog || control.id != CPaletteEditDlg::kGrid) return nullptr;
        return new PaletteGrid(*dialog, parent);
      });
}

}  // namespace imageeditor
