// Figures drawn while the current look is off the defaults: every record a
// command stores (members, arcs, elliptic arcs included) carries the current
// layer, colour, line type, width and group, and the command leaves the
// current look as it found it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "commands/draw/bezier_command.h"
#include "commands/draw/hatch_command.h"
#include "commands/draw/polyline_command.h"
#include "commands/draw/spline_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;

constexpr int kEllipseArcThreePoints = 33293, kEllipseThreePoints = 33290, kPolygon = 32790,
              kTwoPointBox = 32791, kArcThreePoints = 32924, kCircleThreePoints = 32922,
              kPolygonalArcThreePoints = 32930, kPolygonalCircleThreePoints = 32928;

void SetOffDefaultLook(document::COrvaneDoc& doc) {
  document::CurrentAttributes& c = doc.current_attributes();
  c.layer = 7, c.color = 5, c.ltype = 3, c.width = 4, c.group = 9;
}

// Every stored record from `first` on has the look SetOffDefaultLook gave,
// and the current look is still that.
void ExpectOffDefaultLook(const document::COrvaneDoc& doc, int first = 0) {
  int seen = 0;
  for (int i = first; i < doc.used_count(); ++i) {
    const PrimitiveRecord& r = doc.records()[i];
    if (r.type() == geometry::EMARK) break;
    if (r.type() < 1 || r.type() >= geometry::kFirstSystemType) continue;
    ++seen;
    SCOPED_TRACE(::testing::Message() << "record " << i << " type " << int(r.type()));
    EXPECT_EQ(r.layer(), 7);
    EXPECT_EQ(r.color(), 5);
    EXPECT_EQ(r.ltype(), 3);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.group(), 9);
  }
  EXPECT_GT(seen, 0) << "nothing was stored";
  const document::CurrentAttributes& c = doc.current_attributes();
  EXPECT_EQ(c.layer, 7);
  EXPECT_EQ(c.color, 5);
  EXPECT_EQ(c.ltype, 3);
  EXPECT_EQ(c.width, 4);
  EXPECT_EQ(c.group, 9);
}

TEST(CurrentLookTest, FiguresOfFractionalPointsTakeTheWholeCurrentLook) {
  const struct {
    const char* name;
    std::function<void(DrawHarness&)> draw;
  } cases[] = {
      {"elliptic arc by three points",
       [](DrawHarness& h) {
         h.StartMenu(kEllipseArcThreePoints);
         h.ClickAt(-10.5, 0.25);
         h.ClickAt(10.5, 0.25);
         h.ClickAt(0, 5.75);
         h.ClickAt(10.5, 0.25);
         h.MoveTo(0, 5.75);
         h.ClickAt(0, 5.75);
       }},
      {"arc by three points, clockwise",
       [](DrawHarness& h) {
         h.StartMenu(kArcThreePoints);
         h.ClickAt(-10.5, 0.25);
         h.ClickAt(0.5, 0.25);
         h.MoveTo(-5, 5.125);
         h.ClickAt(-5, 5.125);
       }},
      {"regular polygon",
       [](DrawHarness& h) {
         h.StartMenuWithoutDialog(kPolygon);
         h.ClickAt(0, 0);
         h.ClickAt(10.5, 3.25);
       }},
      {"two-point box",
       [](DrawHarness& h) {
         h.StartMenuWithoutDialog(kTwoPointBox);
         h.ClickAt(-0.5, 0.125);
         h.ClickAt(10.5, 3.25);
       }},
      {"hatch of a selected outline",
       [](DrawHarness& h) {
         h.profile().WriteInt("Hatch", "bSpecial", 1);
         h.AddRectangle(400.5, 300.25);
         h.SelectAll();
         h.StartMenuWithoutDialog(CHatch::kCommandId);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    SetOffDefaultLook(h.doc());
    c.draw(h);
    ExpectOffDefaultLook(h.doc());
  }
}

// A step that keeps to the drawing of its first point takes no point typed
// while another drawing's window is active: the error beep, and the next
// point typed in its own window finishes the figure there. A click there is
// refused by the view already; a typed point went through, so an arc, a
// circle, an ellipse, a polygon, a box or a polygonal arc or circle of this
// drawing was drawn through a point of the other drawing's coordinates.
TEST(CurrentLookTest, LaterPointsTypedInAnotherDrawingsWindowAreRefused) {
  const struct {
    const char* name;
    int id;
    bool without_dialog;
    int points;
  } cases[] = {
      {"arc by three points", kArcThreePoints, false, 3},
      {"ellipse by three points", kEllipseThreePoints, false, 3},
      {"circle by three points", kCircleThreePoints, false, 3},
      {"regular polygon", kPolygon, true, 2},
      {"two-point box", kTwoPointBox, true, 2},
      {"polygonal arc by three points", kPolygonalArcThreePoints, false, 3},
      {"polygonal circle by three points", kPolygonalCircleThreePoints, false, 3},
  };
  const char* typed[] = {"*0.5,0.25", "*10.5,0.25", "*5.25,3.5"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    SetOffDefaultLook(h.doc());
    if (c.without_dialog)
      h.StartMenuWithoutDialog(c.id);
    else
      h.StartMenu(c.id);
    if (h.app().CurrentOptionDialog()) h.DialogOk();
    h.Type(typed[0]);
    h.ExpectTypedInOtherWindowRefused(typed[1]);
    EXPECT_TRUE(h.Live().empty());
    for (int k = 1; k < c.points; ++k) h.Type(typed[k]);
    ExpectOffDefaultLook(h.doc());
    EXPECT_EQ(h.other_doc().used_count(), 0);
  }
}

// Polylines and curves keep their later points to the drawing of the
// first as well: a point typed (or an arrow-key distance) while another
// drawing's window is active is refused with the error beep, and the
// figure finished in its own window is the one drawn there without the
// detour, record for record.
TEST(CurrentLookTest, LaterPointsOfPolylinesAndCurvesTypedInAnotherDrawingsWindowAreRefused) {
  const struct {
    const char* name;
    int id;
    bool dialog;  // an option dialog to confirm first
    int finish;   // the popup menu's item that ends the figure
  } cases[] = {
      {"polyline", CPolyline::kCommandId, false, CPolyline::kMenuFinish},
      {"spline", CSpline::kCommandId, true, CSpline::kMenuFinish},
      {"Bezier curve", CBezier::kCommandId, true, CBezier::kMenuFinish},
  };
  const char* typed[] = {"*0.5,0.25", "*10.5,0.25", "*12.25,8.5", "*20.75,3.125"};
  const auto draw = [&](DrawHarness& h, const auto& c, bool detour) {
    SetOffDefaultLook(h.doc());
    if (c.dialog) {
      ASSERT_TRUE(h.StartMenu(c.id));
      h.DialogOk();
    } else {
      ASSERT_TRUE(h.Start(c.id));
    }
    h.Type(typed[0]);
    if (detour) {
      h.ExpectTypedInOtherWindowRefused();
      EXPECT_TRUE(h.Live().empty());
    }
    for (int k = 1; k < 4; ++k) h.Type(typed[k]);
    h.ClickAt(500, 500, 2);
    h.PickListItem(c.finish);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One harness at a time: the commands reach the application through
    // one global pointer.
    std::vector<PrimitiveRecord> records[2];
    for (int detour = 0; detour < 2; ++detour) {
      DrawHarness h;
      draw(h, c, detour != 0);
      if (detour) ExpectOffDefaultLook(h.doc());
      EXPECT_EQ(h.other_doc().used_count(), 0);
      records[detour].assign(h.doc().records(), h.doc().records() + h.doc().used_count());
    }
    EXPECT_EQ(records[1].size(), records[0].size());
    for (std::size_t i = 0; i < records[0].size() && i < records[1].size(); ++i)
      EXPECT_EQ(std::memcmp(&records[1][i], &records[0][i], sizeof(PrimitiveRecord)), 0) << "record " << i;
  }
}

}  // namespace
}  // namespace commands::draw::testing
