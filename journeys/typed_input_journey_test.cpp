// Typed points through the real window on a drawing at 1:100: what is typed
// is in real millimetres, as every length of the dialogs and the sheet
// are, so the plan comes out full size on its full-size sheet and keeps
// that size through save and reopen.
#include <gtest/gtest.h>

#include <cmath>

#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;

TEST(TypedInputJourney, MillimetresTypedAtOneToHundredStayFullSize) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = 0.01;
    page.paper_width = 420;
    page.paper_height = 297;
    document::UpdatePaperFrame(doc);
  }));

  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*0,0"));
  journey.TypeLine(QStringLiteral("*8000,0"));
  journey.TypeLine(QStringLiteral("0,6000"));
  journey.Escape();
  journey.Escape();
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(geometry::Get(lines[0], line::x1), 0, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[0], line::x2), 8000, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[1], line::x2), 8000, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[1], line::y2), 6000, 1e-6);
  // The sheet the plan lies on: A3 at 1:100 is 42000 wide.
  const document::PageSettings& page = back->page_settings();
  EXPECT_NEAR(page.paper_width / page.drawing_scale, 42000, 1e-6);
}

}  // namespace
