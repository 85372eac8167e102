// The tool palette and the style bar of the real QRX main window: a tool
// chosen by a click on its palette button shows its settings on the style
// bar, where each number keeps its up-down arrows beside its box and a
// click on an arrow steps the number.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/qt/style_bar.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/tools/tool_dispatch.h"

namespace imageeditor {
namespace {

TEST(QrxToolBarJourneyTest, ChosenToolShowsNumbersWithTheirArrowsBesideThem) {
  QrxJourney journey(60);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 48, 36));
  journey.Start({png});
  auto* palette = journey.frame().findChild<CToolPalette*>();
  auto* bar = journey.frame().findChild<CStyleBar*>();
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(bar, nullptr);
  for (const int tool : {kToolLine, kToolPaintbrush}) {
    SCOPED_TRACE(tool);
    QWidget* button = palette->widgetForAction(palette->action(tool));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The bar shows the chosen tool's numbers once the palette has taken
    // the click.
    const auto shown_numbers = [bar] {
      QList<QLineEdit*> shown;
      for (QLineEdit* edit : bar->findChildren<QLineEdit*>())
        if (edit->isVisible()) shown << edit;
      return shown;
    };
    ASSERT_TRUE(QrxJourney::WaitFor(
        [&] { return palette->current_tool() == tool && !shown_numbers().isEmpty(); }, 5000))
        << "the click on the palette did not show the tool's numbers";
    const auto edits = shown_numbers();
    for (QLineEdit* edit : edits) {
      const int right = edit->mapTo(bar, QPoint(edit->width(), 0)).x();
      QList<QToolButton*> arrows = edit->parentWidget()->findChildren<QToolButton*>();
      ASSERT_EQ(arrows.size(), 2);
      for (QToolButton* arrow : arrows)
        EXPECT_LE(std::abs(arrow->mapTo(bar, QPoint(0, 0)).x() - right), 2)
            << "the arrows of " << edit->objectName().toStdString() << " stand away from its box";
      // The up arrow (the first) steps the number by one.
      const int before = edit->text().toInt();
      QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
      QTest::mouseClick(up, Qt::LeftButton);
      EXPECT_EQ(edit->text().toInt(), before + 1);
    }
  }
}

}  // namespace
}  // namespace imageeditor
