#include "commands/print/qt/print_range_widgets.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include "ui/dialog_model.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "commands/print/print_range_commands.h"

namespace view::print {
namespace {

void Click(QWidget* widget, int x, int y) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

TEST(PrintRangeWidgets, BasePointPickerShowsAndSetsTheDialogsCell) {
  RegisterPrintRangeWidgets();
  ui::DialogModel model(PrintRangeTemplate());
  model.SetPosition(CPrintRange::kOrigin, 6);  // top left
  model.Open();
  ui::DialogWidget window(model);
  auto* picker = qobject_cast<ui::OriginControl*>(window.ControlWidget(CPrintRange::kOrigin));
  ASSERT_NE(picker, nullptr);
  window.show();
  picker->grab();  // paints, and so shows the model's cell
  EXPECT_EQ(picker->logic.selected_cell(), 6);

  // A click in each corner and the middle of the picker as it is laid out.
  ASSERT_TRUE(picker->logic.laid_out());
  for (int cell : {8, 4, 2, 0, 7}) {
    const ui::Rect& at = picker->logic.cells[cell];
    Click(picker, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    EXPECT_EQ(model.Control(CPrintRange::kOrigin).position, cell);
  }
  // The model's change reaches the picker.
  model.SetPosition(CPrintRange::kOrigin, 5);
  picker->grab();
  EXPECT_EQ(picker->logic.selected_cell(), 5);
}

}  // namespace
}  // namespace view::print
