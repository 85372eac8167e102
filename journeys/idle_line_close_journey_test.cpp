// An idle line left waiting for its next point when its drawing closes
// ends with that drawing: in the next drawing the first click starts a new
// line, and the line drawn there is saved as clicked.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>

#include <cmath>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;
using journeys::Journey;

int DrawingWindows(const Journey& journey) {
  return static_cast<int>(journey.frame().mdi_area()->subWindowList().size());
}

// Waits for an exact count, so a second window opening where one is expected ends in false just as
// none does. The false comes back to the caller, which turns it into the failure.
bool WaitForWindows(Journey& journey, int count) {
  return journey.WaitUntil([&journey, count] { return DrawingWindows(journey) == count; }, 5000);
}

// The answer is set up before the menu is chosen, because the dialog has to find it waiting when
// it shows; the lambda holds its own copy of the path. A failed ASSERT here leaves only this
// helper, so the caller still has to check that the file can be read.
void SaveAs(Journey& journey, const std::filesystem::path& file) {
  journey.AnswerNextDialog([file](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  journey.Settle();
  ASSERT_TRUE(journey.answers_used()) << "名前をつけて保存 asked for no name";
}

TEST(IdleLineCloseJourney, LineWaitingForItsNextPointEndsWithItsDrawing) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  // Two clicks give a line, and the chain waits for its next point.
  journey.Click(journey.ViewPoint(0.2, 0.2));
  // Taken after the first click, when the line waits for its next point. The same text after the
  // second click shows that the chain goes on, and a different text after the close that it has
  // ended.
  const QString next_point_prompt = journey.prompt();
  journey.Click(journey.ViewPoint(0.8, 0.2));
  ASSERT_EQ(journey.prompt(), next_point_prompt) << "the chain does not wait for a next point";

  // The drawn line has changed the drawing, so closing it asks about saving; いいえ lets it go
  // unsaved.
  journey.AnswerNextDialogWith(QStringLiteral("いいえ"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Settle();
  ASSERT_EQ(DrawingWindows(journey), 0) << "閉じる left the drawing open";
  EXPECT_NE(journey.prompt(), next_point_prompt) << "the closed drawing's line still waits for its point";

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")});
  ASSERT_TRUE(WaitForWindows(journey, 1)) << "新規作成 opened no drawing";
  journey.Settle();
  ASSERT_NE(journey.view(), nullptr);
  // Worked out only now, since the fractions are of the new drawing's view, not the closed one's.
  const DrawingPoint from = journey.ViewPoint(0.3, 0.6), to = journey.ViewPoint(0.6, 0.4);
  journey.Click(from);
  journey.Click(to);
  journey.Escape();

  const std::filesystem::path file = journey.folder() / "NEXT.MPX";
  SaveAs(journey, file);
  const auto back = journey.ReadBack(file);
  ASSERT_NE(back, nullptr) << "nothing saved as " << file;
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  // A chain left over would draw from its old point to the first click and on to the second: two
  // lines instead of one.
  ASSERT_EQ(lines.size(), 1u) << "the first click joined a point of the closed drawing";
  const double tolerance = journey.PixelSize() * 1.5;
  const geometry::PrimitiveRecord* r = lines.front();
  // The ends are compared in click order, so a line saved from the second click to the first fails
  // too.
  EXPECT_NEAR(geometry::Get(r, line::x1), from.x, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::y1), from.y, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::x2), to.x, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::y2), to.y, tolerance);
}

// Closing the last drawing through its save question leaves the program
// taking its keys: Ctrl+N gives a new drawing at once.
TEST(IdleLineCloseJourney, CtrlNAfterTheSaveQuestionClosedTheLastDrawing) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.Click(journey.ViewPoint(0.2, 0.2));
  journey.Click(journey.ViewPoint(0.8, 0.2));
  journey.AnswerNextDialogWith(QStringLiteral("いいえ"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Settle();
  // Without this check a close that asked nothing would pass, and the case of the save question
  // would go untested.
  ASSERT_TRUE(journey.answers_used()) << "閉じる asked nothing of the changed drawing";
  ASSERT_EQ(DrawingWindows(journey), 0) << "閉じる left the drawing open";
  journeys::GiveActivationBack(journey);
  journey.Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(WaitForWindows(journey, 1)) << "Ctrl+N opened no drawing";
  EXPECT_EQ(journey.beeps(), 0);
}

}  // namespace
