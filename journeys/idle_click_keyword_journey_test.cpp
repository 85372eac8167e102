// A view keyword typed right after the first click of an idle line, with
// the cursor still where it clicked, reaches the command line and turns the
// view; back in the plan the line goes on from its start point.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;
using journeys::Journey;

// Each journey runs in a process of its own: one keyword a test.
void KeywordRightAfterTheFirstClick(const char* keyword) {
  {
    Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    const DrawingPoint start = journey.ViewPoint(0.3, 0.6);
    journey.Click(start);
    journey.Type(QString::fromLatin1(keyword));
    EXPECT_EQ(journey.command_line(), QString::fromLatin1(keyword)) << "the letters did not reach the command line";
    journey.Return();
    journey.WaitUntil([&journey] { return journey.view()->transform().m_nProjection != 0; });
    EXPECT_NE(journey.view()->transform().m_nProjection, 0) << "the view did not turn";
    EXPECT_TRUE(journey.command_line().isEmpty()) << journey.command_line().toStdString();
    journey.TypeLine(QStringLiteral("PLAN"));
    journey.WaitUntil([&journey] { return journey.view()->transform().m_nProjection == 0; });
    ASSERT_EQ(journey.view()->transform().m_nProjection, 0);
    const DrawingPoint end = journey.ViewPoint(0.7, 0.35);
    journey.Move(end);
    journey.Click(end);
    journey.Escape();
    EXPECT_EQ(journey.beeps(), 0);
    journey.Save();
    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
    ASSERT_EQ(lines.size(), 1u);
    const double tolerance = journey.PixelSize() * 1.5;
    const geometry::PrimitiveRecord* r = lines.front();
    EXPECT_NEAR(geometry::Get(r, line::x1), start.x, tolerance);
    EXPECT_NEAR(geometry::Get(r, line::y1), start.y, tolerance);
    EXPECT_NEAR(geometry::Get(r, line::x2), end.x, tolerance);
    EXPECT_NEAR(geometry::Get(r, line::y2), end.y, tolerance);
  }
}

TEST(IdleClickKeywordJourney, NERightAfterTheFirstClickTurnsTheView) { KeywordRightAfterTheFirstClick("NE"); }

TEST(IdleClickKeywordJourney, SWRightAfterTheFirstClickTurnsTheView) { KeywordRightAfterTheFirstClick("SW"); }

}  // namespace
