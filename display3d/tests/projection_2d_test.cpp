/*
 * Checks the conversion of a drawing, seen through a view transform, into a flat list of plan
 * records. Most tests fill a document, build a transform and run Begin and then Convert on a
 * C2DProjection; the output starts with the four lines of the window frame, so converted
 * primitives are found from index 4 on. Others call ConvertRecord directly, limit the buffer or go
 * through DisplayServices. The result codes differ by call: Begin gives 0 on success, Convert
 * gives 1, and ConvertRecord gives -2 for the kinds tested here that have no outline.
 */
#include "display3d/projection_2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_settings.h"
#include "display3d/display_services.h"
#include "document/orvane_doc.h"
#include "document/block_table.h"

namespace display3d {
namespace {

using geometry::PrimitiveRecord;
namespace fields = geometry::fields;

// Tests that check the window's edges read them back from the transform instead of assuming these
// arguments, so they hold even if the window is fitted to the screen's shape.
view::ViewTransform Plan(double x1, double y1, double x2, double y2) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 400);
  v.SetWorldWindow(x1, y1, x2, y2, 0);
  return v;
}

struct Line2 {
  double x1, y1, x2, y2;
};
Line2 LineOf(const PrimitiveRecord& r) {
  return {geometry::Get(&r, fields::line::x1), geometry::Get(&r, fields::line::y1),
          geometry::Get(&r, fields::line::x2), geometry::Get(&r, fields::line::y2)};
}

class Projection2DTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }
  // Uses a fresh converter for each run, with both switches set before Begin. The checks are
  // EXPECT because the fatal ASSERT macros need a function returning void, so a failed run still
  // returns whatever records there are.
  std::vector<PrimitiveRecord> Run(const view::ViewTransform& v, int view_2d = 1,
                                   int block_rect = 0) {
    C2DProjection p;
    p.view_2d = view_2d;
    p.block_rect = block_rect;
    EXPECT_EQ(p.Begin(v, doc), 0);
    EXPECT_EQ(p.Convert(), 1);
    return p.records();
  }
  int Add3DLine(double x1, double y1, double z1, double x2, double y2, double z2) {
    return doc.Add3DLine(x1, y1, z1, x2, y2, z2);
  }
  document::COrvaneDoc doc;
};

TEST_F(Projection2DTest, AnEmptyDrawingGivesTheFourFrameLines) {
  const view::ViewTransform v = Plan(0, 0, 100, 100);
  const std::vector<PrimitiveRecord> r = Run(v);
  ASSERT_EQ(r.size(), 4u);
  const double l = v.m_WinXMin, rt = v.m_WinXMax, b = v.m_WinYMin, t = v.m_WinYMax;
  // Bottom, right, top, left: one closed round from the lower left corner, each line beginning
  // where the last one ended.
  const Line2 expect[4] = {{l, b, rt, b}, {rt, b, rt, t}, {rt, t, l, t}, {l, t, l, b}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].type(), geometry::OBJ_LINE);
    const Line2 got = LineOf(r[i]);
    EXPECT_EQ(got.x1, expect[i].x1);
    EXPECT_EQ(got.y1, expect[i].y1);
    EXPECT_EQ(got.x2, expect[i].x2);
    EXPECT_EQ(got.y2, expect[i].y2);
  }
}

TEST_F(Projection2DTest, SegmentsAreCutAtTheWindowAndPointsOnItsEdgeKept) {
  const view::ViewTransform v = Plan(0, 0, 100, 100);
  const double right = v.m_WinXMax;
  const int inside = Add3DLine(10, 10, 5, 20, 30, 7);
  doc.RecordAt(inside)->set_color(6);
  doc.RecordAt(inside)->set_group(4);
  // Colour and group are carried over to the output, but the selection is not: the flag comes out
  // as 0.
  doc.RecordAt(inside)->set_flag(geometry::kFlagSelected);
  Add3DLine(50, 50, 0, right + 100, 50, 0);  // crosses the right edge
  Add3DLine(right + 10, 0, 0, right + 20, 10, 0);  // wholly outside
  doc.AddPoint(right, 50, 0, 0);                      // on the edge
  doc.AddPoint(right + 1, 50, 0, 0);                  // outside
  const std::vector<PrimitiveRecord> r = Run(v);
  // Three of the five primitives survive, in the order they were added: the inside line, the cut
  // line and the point on the edge.
  ASSERT_EQ(r.size(), 4u + 3u);
  const Line2 a = LineOf(r[4]);
  EXPECT_EQ(a.x1, 10);
  EXPECT_EQ(a.y2, 30);
  EXPECT_EQ(r[4].color(), 6);
  EXPECT_EQ(r[4].group(), 4);
  EXPECT_EQ(r[4].flag(), 0);
  // The source line had heights 5 and 7 at its ends; the plan record carries neither.
  EXPECT_EQ(geometry::Get(&r[4], fields::line::h), 0);
  EXPECT_EQ(geometry::Get(&r[4], fields::line::t), 0);
  // The line ran on to right + 100 at a constant y, so only its x end is cut back. The tolerance
  // allows for a computed intersection.
  EXPECT_NEAR(LineOf(r[5]).x2, right, 1e-9);
  EXPECT_EQ(r[6].type(), geometry::OBJ_POINT);
  EXPECT_EQ(geometry::Get(&r[6], fields::point::x), right);
}

TEST_F(Projection2DTest, KindsWithoutAnOutlineGiveNothing) {
  C2DProjection p;
  // Convert is not run in this test, so no frame lines are written and count() can stay 0 to the
  // end.
  ASSERT_EQ(p.Begin(Plan(0, 0, 100, 100), doc), 0);
  for (int type : {geometry::OBJ_TEXT, geometry::OBJ_ELLIPSE, geometry::OBJ_EARC,
                   geometry::OBJ_IMAGE, geometry::OBJ_DIM, geometry::OBJ_SYMBOL,
                   geometry::OBJ_OVERLAY, geometry::OBJ_BLOCK}) {
    std::vector<PrimitiveRecord> r(3);
    r[0].set_type(static_cast<std::uint8_t>(type));
    r[0].set_nrec(3);
    EXPECT_EQ(p.ConvertRecord(r.data(), 3), -2) << type;
  }
  // The control polygon of a curve.
  std::vector<PrimitiveRecord> curve(2);
  curve[0].set_type(geometry::OBJ_POLYLINE);
  curve[0].set_nrec(2);
  // The second record is an ordinary line; the polyid in the head is what marks it as part of a
  // control polygon.
  geometry::Set(&curve[0], fields::polyline::polyid, 3);
  curve[1].set_type(geometry::OBJ_LINE);
  geometry::Set(&curve[1], fields::line::x2, 10.0);
  EXPECT_EQ(p.ConvertRecord(curve.data(), 2), -2);
  EXPECT_EQ(p.count(), 0);
}

TEST_F(Projection2DTest, WithoutTwoDimensionalPrimitivesOnlyTheModelIsProjected) {
  const view::ViewTransform v = Plan(0, 0, 100, 100);
  doc.AddLine(1, 1, 9, 9, 0, 0);
  Add3DLine(1, 2, 3, 4, 5, 6);
  // Four frame lines and both drawing lines make 6. With view_2d 0 the line from AddLine drops out
  // and 5 are left.
  EXPECT_EQ(Run(v, 1).size(), 6u);
  EXPECT_EQ(Run(v, 0).size(), 5u);
}

TEST_F(Projection2DTest, PackageMembersTakeThePackagesLayerWithoutTheDrawingChanging) {
  std::vector<PrimitiveRecord> body(3);
  body[0].set_type(geometry::OBJ_PACKAGE);
  body[0].bytes[17] = 1;  // a 3D body
  body[0].set_attr(9);
  body[0].set_group(12);
  // The record count includes the head as well as its two members.
  body[0].set_nrec(3);
  doc.Make3DLine(&body[1], 1, 1, 0, 5, 5, 0);
  // The members have layers 2 and 3 of their own, so the 9 found in the output can only come from
  // the package head. The colour is not overridden: the 7 set here is kept.
  body[1].set_attr(2);
  body[1].set_color(7);
  doc.Make3DLine(&body[2], 5, 5, 0, 9, 1, 0);
  body[2].set_attr(3);
  doc.AddPrimitive(3, body.data());
  // Whole records are compared, so a layer or group written into the stored members during the
  // conversion would show up.
  const std::vector<PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count());
  const std::vector<PrimitiveRecord> r = Run(Plan(0, 0, 100, 100));
  ASSERT_EQ(r.size(), 6u);
  for (int i = 4; i < 6; ++i) {
    EXPECT_EQ(r[i].layer(), 9);
    EXPECT_EQ(r[i].group(), 12);
  }
  EXPECT_EQ(r[4].color(), 7);
  const std::vector<PrimitiveRecord> after(doc.records(), doc.records() + doc.used_count());
  EXPECT_EQ(before, after);
}

TEST_F(Projection2DTest, BlockReferencesAsBoxesOrThroughTheirPackage) {
  const int start = doc.used_count();
  doc.AddLine(0, 0, 10, 5, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "B", 0, 0, 0, 0), 1);
  const double box[6] = {0, 0, 0, 10, 5, 0};
  document::SetBlockExtents(doc.FindBlock("B"), box);
  // Marks the records that define the block, so that its own line does not add to the counts
  // below. The reference is added after this loop and stays unmarked.
  for (int i = 0; i < doc.used_count(); ++i) doc.RecordAt(i)->set_delundo(1);
  // Placed at (20, 30) with scale 2, the 10 by 5 extents reach x 20 + 2 * 10 = 40 and y 30 + 2 * 5
  // = 40.
  ASSERT_GE(doc.AddBlockReference("B", 20, 30, 0, 2, 2, 0), 0);
  // The block's package as the reference generates it: its line placed.
  std::vector<PrimitiveRecord> package(2);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  geometry::Set(&package[0], fields::package::packageid, 1);
  doc.MakeLine(&package[1], 20, 30, 40, 40, 0, 0);
  doc.AddPrimitive(2, package.data());
  const view::ViewTransform v = Plan(0, 0, 100, 100);
  // With "BlockRect" 1: the placed extent rectangle, the package left out.
  const std::vector<PrimitiveRecord> boxes = Run(v, 1, 1);
  ASSERT_EQ(boxes.size(), 4u + 4u);
  // The start values lie beyond any coordinate used here, so the first line replaces them.
  double xmin = 1e300, xmax = -1e300, ymax = -1e300;
  for (int i = 4; i < 8; ++i) {
    const Line2 l = LineOf(boxes[i]);
    xmin = std::min({xmin, l.x1, l.x2});
    xmax = std::max({xmax, l.x1, l.x2});
    ymax = std::max({ymax, l.y1, l.y2});
  }
  EXPECT_NEAR(xmin, 20, 1e-9);
  EXPECT_NEAR(xmax, 40, 1e-9);
  EXPECT_NEAR(ymax, 40, 1e-9);
  // With "BlockRect" 0: the reference gives nothing, the package's line
  // is projected.
  const std::vector<PrimitiveRecord> members = Run(v, 1, 0);
  ASSERT_EQ(members.size(), 5u);
  EXPECT_NEAR(LineOf(members[4]).x2, 40, 1e-9);
}

TEST_F(Projection2DTest, AFaceWithHolesGivesTheEdgesOfAllItsLoops) {
  // One head record and five for each of the two loops: a closed loop of 5 points takes its own
  // head and 4 edges. The second loop therefore starts at 1 + 5 = 6.
  std::vector<PrimitiveRecord> face(11);
  face[0].set_type(geometry::OBJ_3DHOLE);
  face[0].set_nrec(11);
  geometry::Set(&face[0], fields::hole3d::nHole, 1);
  const double outer[5][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
  const double hole[5][2] = {{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}};
  double xs[5], ys[5], zs[5] = {};
  for (int i = 0; i < 5; ++i) xs[i] = outer[i][0], ys[i] = outer[i][1];
  doc.Make3DPolyline(&face[1], 5, xs, ys, zs, 1);
  for (int i = 0; i < 5; ++i) xs[i] = hole[i][0], ys[i] = hole[i][1];
  doc.Make3DPolyline(&face[6], 5, xs, ys, zs, 1);
  doc.AddPrimitive(11, face.data());
  // The heads give no output, so 2 loops of 4 edges leave 8 lines after the frame.
  EXPECT_EQ(Run(Plan(0, 0, 100, 100)).size(), 4u + 8u);
}

TEST_F(Projection2DTest, APerspectiveClipsAtTheNearPlaneAndTheWindow) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = view::kPerspective;
  // The eye looks along +y from y = -10 at height 1.
  v.m_EyeX = 0, v.m_EyeY = -10, v.m_EyeZ = 1;
  v.m_TargetX = 0, v.m_TargetY = 0, v.m_TargetZ = 1;
  const view::Box3 e{-5, -5, 0, 5, 5, 2};
  v.SetupProjection(e);
  v.ZoomExtents3D(e);
  // Starts 20 behind the eye and ends 40 ahead of it. Points at or behind the eye have no usable
  // perspective image, since the division by depth fails at zero and mirrors them beyond it, so
  // that part must be cut away first.
  Add3DLine(0.2, -30, 0.5, 0.2, 30, 0.5);  // from behind the eye to far ahead
  Add3DLine(0, 0, 0, 0, 0, 2);               // wholly seen
  const std::vector<PrimitiveRecord> r = Run(v);
  // Each line comes out as one segment; cutting neither drops nor splits it.
  ASSERT_EQ(r.size(), 6u);
  for (int i = 4; i < 6; ++i) {
    const Line2 l = LineOf(r[i]);
    for (double x : {l.x1, l.x2}) {
      EXPECT_GE(x, v.m_WinXMin - 1e-9);
      EXPECT_LE(x, v.m_WinXMax + 1e-9);
    }
    for (double y : {l.y1, l.y2}) {
      EXPECT_GE(y, v.m_WinYMin - 1e-9);
      EXPECT_LE(y, v.m_WinYMax + 1e-9);
    }
  }
}

TEST_F(Projection2DTest, TheBufferGrowsInStepsAndStopsWhenItCannot) {
  for (int i = 0; i < 120; ++i) Add3DLine(1, 1, 0, 2, 2, 0);
  C2DProjection p;
  // The limit just admits the first allocation, which is the live count plus one growth step.
  p.capacity_limit = doc.live_count() + C2DProjection::kGrowth;
  ASSERT_EQ(p.Begin(Plan(0, 0, 100, 100), doc), 0);
  EXPECT_EQ(p.capacity(), doc.live_count() + 5000);
  EXPECT_EQ(p.Convert(), 1);
  // The 120 lines and the 4 of the frame.
  EXPECT_EQ(p.count(), 124);

  // A capacity that must grow and cannot: what was written stays.
  C2DProjection small;
  small.capacity_limit = 150;
  // The first allocation alone would pass 150, so Begin already fails and Convert is never
  // reached.
  ASSERT_NE(small.Begin(Plan(0, 0, 100, 100), doc), 0);
  // Begin sizes the buffer from the live count, while Convert still goes through the stored
  // records. Setting the count to 0 gives a buffer of exactly 5000 with all 120 lines still
  // converted.
  doc.set_live_count(0);
  C2DProjection tight;
  tight.capacity_limit = C2DProjection::kGrowth + 50;
  ASSERT_EQ(tight.Begin(Plan(0, 0, 100, 100), doc), 0);
  EXPECT_EQ(tight.capacity(), 5000);
  EXPECT_EQ(tight.Convert(), 1);  // 124 records fit in 5,000

  // With these there are 5120 lines, and with the frame 5124 records to write, more than the limit
  // of 5000 set below.
  for (int i = 0; i < 5000; ++i) Add3DLine(1, 1, 0, 2, 2, 0);
  doc.set_live_count(0);
  C2DProjection full;
  full.capacity_limit = 5000;
  ASSERT_EQ(full.Begin(Plan(0, 0, 100, 100), doc), 0);
  // Convert asks for more room once fewer than 100 places are free: 4900 records still leave 100,
  // the next one leaves 99. The limit forbids growing, so it returns 0 and keeps the 4901 records
  // written.
  EXPECT_EQ(full.Convert(), 0);
  EXPECT_EQ(full.count(), 5000 - 100 + 1);
}

TEST_F(Projection2DTest, TheViewsDisplayConvertsToPlanWithTheFrame) {
  Add3DLine(1, 1, 0, 2, 2, 0);
  DisplayServices services;
  std::vector<PrimitiveRecord> r;
  // Document, transform and settings are not set yet, so the call reports false instead of
  // converting.
  EXPECT_FALSE(services.ConvertToPlan(&r));
  const view::ViewTransform v = Plan(0, 0, 100, 100);
  AppSettings settings;
  // The services are given plain addresses, so all three objects must stay alive through the call.
  services.document = &doc;
  services.transform = &v;
  services.settings = &settings;
  ASSERT_TRUE(services.ConvertToPlan(&r));
  EXPECT_EQ(r.size(), 5u);
}

}  // namespace
}  // namespace display3d
