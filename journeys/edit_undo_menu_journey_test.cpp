// 元に戻す and やり直し of the Edit menu, clicked as a user does who does not
// know the keys: a deletion taken back and done again, and a line drawn
// then taken back, each seen on screen and kept by the saved drawing.
#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <cmath>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
namespace line = geometry::fields::line;

const DrawingPoint kOnFirst{10000, 10000}, kOnSecond{10000, 20000};

int LiveLines(const journeys::Journey& journey) {
  return static_cast<int>(journeys::LivePrimitives(journey.view()->document(), geometry::OBJ_LINE).size());
}

bool HasLineFrom(const document::COrvaneDoc& doc, double x1, double y1) {
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_LINE))
    if (std::abs(geometry::Get(r, line::x1) - x1) < 1 && std::abs(geometry::Get(r, line::y1) - y1) < 1) return true;
  return false;
}

TEST(EditUndoMenuJourney, TheEditMenuTakesBackAndRedoesWhatTheKeysDo) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1);
  journey.Start(journey.WriteDrawing("UNDO.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : {kOnFirst.y, kOnSecond.y}) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, y, 15000, y);
      doc.AddPrimitive(1, &r);
    }
  }));
  ASSERT_EQ(LiveLines(journey), 2);

  // The items show the keys that do the same.
  QStringList items;
  for (QAction* top : journey.frame().menuBar()->actions())
    if (top->text().startsWith(QStringLiteral("編集")) && top->menu())
      for (QAction* item : top->menu()->actions())
        items << item->text() + QLatin1Char('\t') + item->shortcut().toString();
  EXPECT_TRUE(items.contains(QStringLiteral("元に戻す(&U)\tCtrl+Z"))) << items.join(" | ").toStdString();
  EXPECT_TRUE(items.contains(QStringLiteral("やり直し(&R)\tCtrl+A"))) << items.join(" | ").toStdString();

  // A deletion taken back and done again.
  journey.Click(kOnFirst);
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "the click did not pick the line";
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Settle();
  ASSERT_EQ(LiveLines(journey), 1);
  journey.Menu({QStringLiteral("編集"), QStringLiteral("元に戻す")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 2) << "元に戻す did not bring the deleted line back";
  EXPECT_TRUE(journey.ShowsFigureAt(kOnFirst, 3)) << "the line is back but not drawn";
  journey.Menu({QStringLiteral("編集"), QStringLiteral("やり直し")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 1) << "やり直し did not delete the line again";
  EXPECT_FALSE(journey.ShowsFigureAt(kOnFirst, 1)) << "the deleted line is still drawn";

  // A line drawn through the command line, then taken back.
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({30000, 30000});
  journey.Click({40000, 30000});
  journey.Escape();
  journey.Escape();
  journey.Settle();
  ASSERT_EQ(LiveLines(journey), 2) << "LINE drew no line";
  journey.Menu({QStringLiteral("編集"), QStringLiteral("元に戻す")});
  journey.Settle();
  EXPECT_EQ(LiveLines(journey), 1) << "元に戻す did not take the drawn line back";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 1u);
  EXPECT_FALSE(HasLineFrom(*back, 5000, kOnFirst.y)) << "the line deleted again came back in the file";
  EXPECT_TRUE(HasLineFrom(*back, 5000, kOnSecond.y)) << "the untouched line is missing from the file";
}

}  // namespace
