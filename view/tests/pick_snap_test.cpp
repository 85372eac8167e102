/*
 * Checks how a cursor position becomes a snapped point, mode by mode, on small drawings whose
 * answers can be worked out by hand. A test fills the drawing, the view settings or the last
 * points, then calls the fixture's Snap, which stores the mode in the shared state and passes the
 * cursor to SnapPoint. The point comes back in the fixture's array, while the kind of snap that
 * won is read from the shared state. Some tests go below SnapPoint and give loose records straight
 * to the nearest-point, midpoint and centroid routines. State and settings carry over from one
 * snap to the next within a test, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/angles.h"
#include "view/tests/pick_test_support.h"

namespace view::pick {
namespace {

using namespace geometry;

// Adds snapping to the pick fixture. By default the paper frame is skipped and Alt is not
// consulted, so a test that wants either must pass the last two arguments of Snap itself.
class SnapFixture : public PickFixture {
 protected:
  // Snaps in `mode`; the point and whether one was found.
  bool Snap(int mode, double x, double y, int skip_frame = 1, int allow_alt = 0) {
    // SnapPoint takes no mode argument and reads it from the state, so this must be set before the
    // call.
    state.snap_mode = mode;
    return view.SnapPoint(x, y, &p[0], &p[1], &p[2], skip_frame, allow_alt) == 1;
  }
  void ExpectPoint(double x, double y, double z = 0) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
  }
  // Holds the result of the latest snap. A snap that finds nothing still writes here: the tests
  // below expect the cursor position back.
  double p[3] = {0, 0, 0};
};

TEST_F(SnapFixture, FreeModeAndTheGrid) {
  // 139 is 0x8B, so bit 0x4 is clear; the custom mode test below depends on that.
  EXPECT_EQ(settings.nMultiSnapMode, 139);
  ASSERT_TRUE(Snap(kSnapFree, 12.5, 7.25));
  ExpectPoint(12.5, 7.25);
  EXPECT_EQ(state.snap_kind, kSnapFree);
  t.grid.on = 1;
  t.grid.spacing_x = t.grid.spacing_y = 10;
  t.grid.origin_x = 2;
  // Counted from the origin, x is (16.9 - 2) / 10 = 1.49 steps, which rounds to 1 and gives 2 + 10
  // = 12; y is 1.49 steps from 0 and gives 10. Free mode reports the grid kind when the grid
  // supplied the point.
  ASSERT_TRUE(Snap(kSnapFree, 16.9, 14.9));
  ExpectPoint(12, 10);
  EXPECT_EQ(state.snap_kind, kSnapGrid);
  // Mode 13 with the grid hidden: nothing, and the kind stays.
  t.grid.on = 0;
  // Set to a kind that this snap could not produce, so that an unwanted write would show.
  state.snap_kind = kSnapMid;
  EXPECT_FALSE(Snap(kSnapGrid, 16.9, 14.9));
  EXPECT_EQ(state.snap_kind, kSnapMid);
  ExpectPoint(16.9, 14.9);
}

TEST_F(SnapFixture, GridFollowsTheDrawnDotsNotTheDrawingScale) {
  doc.page_settings().drawing_scale = 0.01;  // 1:100
  t.grid.on = 1;
  t.grid.spacing_x = t.grid.spacing_y = 1000;
  ASSERT_TRUE(Snap(kSnapGrid, 1400, 2600));
  ExpectPoint(1000, 3000);
  // The factor halves the pitch to 500: 1400 is 2.8 steps and goes to 1500, 2600 is 5.2 steps and
  // goes to 2500. The drawing scale set above has no such effect.
  doc.page_settings().length_unit_factor = 0.5;
  ASSERT_TRUE(Snap(kSnapGrid, 1400, 2600));
  ExpectPoint(1500, 2500);
  // A damaged spacing of 0 gives no point, never a non-finite one.
  t.grid.spacing_x = 0;
  EXPECT_FALSE(Snap(kSnapGrid, 1400, 2600));
  EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
  // With the grid on, free mode fails too and does not fall back to reporting the bare cursor as a
  // snap.
  EXPECT_FALSE(Snap(kSnapFree, 1400, 2600));
}

TEST_F(SnapFixture, GridOnTheWorkPlaneOfAnElevation) {
  t.m_nProjection = kSouth;  // view (u, v) = world (x, z)
  t.grid.on = 1;
  t.grid.kind = 1;
  // Three different pitches make a mixed-up axis visible: 14 rounds to 10 with pitch X, but to 20
  // with pitch Y and to 0 with pitch Z.
  t.grid.spacing_x = 10, t.grid.spacing_y = 20, t.grid.spacing_z = 50;
  ASSERT_TRUE(Snap(kSnapGrid, 14, 60));
  // The south view faces a plane of constant y: u along x (pitch X), v
  // along z (pitch Z).
  EXPECT_NEAR(p[0], 10, 1e-9);
  // Shows that v depends on pitch Z, since only the x coordinate was checked above.
  t.grid.spacing_z = 0;
  EXPECT_FALSE(Snap(kSnapGrid, 14, 60));
}

TEST_F(SnapFixture, CircleAndArcPoints) {
  const int circle = doc.AddCircle(100, 100, 20, 0, 0);
  // The first arc runs through 0 degrees: from 300 to 60 is a sweep of 120, so its middle is 300 +
  // 60 = 360. Averaging the two angles would give 180, the opposite side.
  struct Case {
    double s, e, mid_deg;
  } arcs[] = {{300, 60, 360}, {60, 300, 180}, {0, 90, 45}};
  // A circle has no ends, so its quadrant points serve for both the end and the mid mode. The
  // centre is found with the cursor near the outline, not near the centre.
  ASSERT_TRUE(Snap(kSnapEnd, 121, 101));
  ExpectPoint(120, 100);
  ASSERT_TRUE(Snap(kSnapMid, 81, 101));
  ExpectPoint(80, 100);
  ASSERT_TRUE(Snap(kSnapCentre, 81, 101));
  ExpectPoint(100, 100);
  EXPECT_EQ(state.snap_kind, kSnapCentre);
  doc.InitDrawingData(100);
  for (const Case& c : arcs) {
    std::vector<PrimitiveRecord> arc(2);
    // MakeArc only fills the caller's two records; the arc is not added to the drawing.
    doc.MakeArc(arc.data(), 0, 0, 50, c.s, c.e, 0, 0);
    double x, y, z;
    ASSERT_EQ(view.MidPointOfRecord(arc.data(), 2, 0, 0, 0, &x, &y, &z), 1);
    EXPECT_NEAR(x, 50 * std::cos(c.mid_deg * kDegToRad), 1e-9) << c.s;
    EXPECT_NEAR(y, 50 * std::sin(c.mid_deg * kDegToRad), 1e-9) << c.s;
  }
  (void)circle;
}

TEST_F(SnapFixture, OnCurvePointWithTheCircleStep) {
  std::vector<PrimitiveRecord> circle = Circle(0, 0, 100);
  auto at = [](double deg, double r) {
    return std::make_pair(r * std::cos(deg * kDegToRad), r * std::sin(deg * kDegToRad));
  };
  // The angle is rounded to a multiple of the step, and only when both the flag and the step are
  // nonzero. 37.5 / 15 = 2.5 rounds up to 45; 352 / 15 = 23.47 gives 345, and 355 / 15 = 23.67
  // gives 360, the same point as 0.
  struct Case {
    double step, cursor_deg;
    int flag;
    double expected_deg;
  } cases[] = {{15, 40, 1, 45}, {15, 37.5, 1, 45}, {15, 40, 0, 40}, {0, 40, 1, 40},
               {15, 352, 1, 345}, {15, 355, 1, 360}};
  for (const Case& c : cases) {
    settings.SnapCircleDegree = c.step;
    const auto [cx, cy] = at(c.cursor_deg, 120);
    double x, y, z;
    ASSERT_EQ(view.NearestPointOnEntity(circle.data(), 2, 0, cx, cy, &x, &y, &z, c.flag), 1);
    const auto [ex, ey] = at(c.expected_deg, 100);
    EXPECT_NEAR(x, ex, 1e-9) << c.cursor_deg;
    EXPECT_NEAR(y, ey, 1e-9) << c.cursor_deg;
  }
  // Mode 3 uses the step.
  settings.SnapCircleDegree = 15;
  doc.AddCircle(0, 0, 100, 0, 0);
  const auto [cx, cy] = at(40, 101);
  ASSERT_TRUE(Snap(kSnapOnLine, cx, cy));
  const auto [ex, ey] = at(45, 100);
  ExpectPoint(ex, ey);
}

TEST_F(SnapFixture, ArcNearestPointOutsideItsRangeTakesTheEndNearerByAngle) {
  std::vector<PrimitiveRecord> arc(2);
  doc.MakeArc(arc.data(), 0, 0, 100, 0, 90, 0, 0);
  // The arc covers 0 to 90 degrees. A cursor at 200 is 110 past the end and 160 before the start,
  // so it takes the end; at 260 the gaps are 170 and 100, so it takes the start.
  struct Case {
    double cursor_deg;
    double x, y;
  } cases[] = {{45, 70.71067811865476, 70.71067811865476},
               {350, 100, 0}, {100, 0, 100}, {200, 0, 100}, {260, 100, 0}};
  for (const Case& c : cases) {
    double x, y, z;
    ASSERT_EQ(view.NearestPointOnEntity(arc.data(), 2, 0, 150 * std::cos(c.cursor_deg * kDegToRad),
                                        150 * std::sin(c.cursor_deg * kDegToRad), &x, &y, &z, 0),
              1);
    EXPECT_NEAR(x, c.x, 1e-9) << c.cursor_deg;
    EXPECT_NEAR(y, c.y, 1e-9) << c.cursor_deg;
  }
}

TEST_F(SnapFixture, NearestPointOnALineByTheStrictSetting) {
  auto line = Line(0, 0, 100, 0);
  double x, y, z;
  // The strict setting is on here and holds the result to the segment's end. Switched off below,
  // the foot may lie on the line's extension, at x = 300.
  ASSERT_EQ(view.NearestPointOnEntity(line.data(), 1, 0, 300, 10, &x, &y, &z, 0), 1);
  EXPECT_DOUBLE_EQ(x, 100);
  settings.bSearchStrictDist = 0;
  ASSERT_EQ(view.NearestPointOnEntity(line.data(), 1, 0, 300, 10, &x, &y, &z, 0), 1);
  EXPECT_DOUBLE_EQ(x, 300);
  EXPECT_DOUBLE_EQ(y, 0);
  // A compound with a negative member offset gives nothing.
  auto poly = Polyline({0, 100}, {0, 0});
  EXPECT_EQ(view.NearestPointOnEntity(poly.data(), 2, -1, 50, 1, &x, &y, &z, 0), 0);
  EXPECT_EQ(view.NearestPointOnEntity(poly.data(), 2, 1, 50, 1, &x, &y, &z, 0), 1);
  EXPECT_EQ(view.NearestPointOnEntity(poly.data(), 2, 7, 50, 1, &x, &y, &z, 0), 0);
}

TEST_F(SnapFixture, MidPointFarFromTheCursorStillCounts) {
  doc.AddLine(0, 0, 1000, 0, 0, 0);
  // The radius applies to the line, not to its midpoint: the cursor is 5 from the line but 400
  // from the middle. At 40 from the line, beyond the pick radius of 30, nothing is found.
  ASSERT_TRUE(Snap(kSnapMid, 900, 5));
  ExpectPoint(500, 0);
  EXPECT_FALSE(Snap(kSnapMid, 900, 40));
  ExpectPoint(900, 40);
}

TEST_F(SnapFixture, EndOrIntersectionTieGoesToTheIntersection) {
  doc.AddLine(0, 0, 200, 0, 0, 0);
  doc.AddLine(100, -100, 100, 100, 0, 0);
  doc.AddPoint(100, 20, 0, 0);
  // The crossing at (100, 0) and the point at (100, 20) are both 10 away. Two units higher the
  // point is nearer, 8 against 12, and wins as an end.
  ASSERT_TRUE(Snap(kSnapEndOrIntersection, 100, 10));
  ExpectPoint(100, 0);
  EXPECT_EQ(state.snap_kind, kSnapIntersection);
  ASSERT_TRUE(Snap(kSnapEndOrIntersection, 100, 12));
  ExpectPoint(100, 20);
  EXPECT_EQ(state.snap_kind, kSnapEnd);
}

TEST_F(SnapFixture, IntersectionsOfTheCachedCandidates) {
  // The last two values have no meaning when found is false.
  struct Case {
    std::vector<std::vector<PrimitiveRecord>> runs;
    double x, y;
    bool found;
    double ex, ey;
  };
  std::vector<PrimitiveRecord> arc(2);
  doc.MakeArc(arc.data(), 0, 0, 50, 0, 90, 0, 0);
  std::vector<PrimitiveRecord> ellipse(2);
  doc.MakeEllipse(ellipse.data(), 0, 0, 50, 25, 0, 0, 0);
  // Where a line cuts a curve twice, the crossing near the cursor is expected. The height 35.355
  // is 50 times the sine of 45 degrees; its other crossing with the full circle, at negative x, is
  // not on the arc.
  const Case cases[] = {
      {{Line(-100, 0, 100, 0), Line(0, -100, 0, 100)}, 3, 3, true, 0, 0},
      {{Line(-100, 0, 100, 0), Line(-100, 10, 100, 10)}, 0, 5, false, 0, 0},  // parallel
      {{Line(-100, 0, -10, 0), Line(0, 10, 0, 100)}, -5, 5, false, 0, 0},     // extensions only
      {{Line(0, -100, 0, 100), Circle(0, 0, 50)}, 2, 48, true, 0, 50},
      {{Line(-100, 35.35533905932738, 100, 35.35533905932738), arc}, 36, 37, true,
       35.35533905932738, 35.35533905932738},
      {{Line(-100, 0, 100, 0), ellipse}, 48, 2, true, 50, 0},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    doc.InitDrawingData(100);
    for (const auto& run : c.runs) AddRun(run);
    EXPECT_EQ(Snap(kSnapIntersection, c.x, c.y), c.found) << k;
    if (c.found) {
      EXPECT_NEAR(p[0], c.ex, 1e-6) << k;
      EXPECT_NEAR(p[1], c.ey, 1e-6) << k;
    }
  }
}

TEST_F(SnapFixture, TangentsAndPerpendicularFeet) {
  doc.AddCircle(0, 0, 50, 0, 0);
  state.last_point[0] = 100, state.last_point[1] = 0;
  // The distance is 100 and the radius 50, so the tangent points lie at plus and minus 60 degrees,
  // as cos 60 = 50 / 100. The cursor selects the upper one.
  ASSERT_TRUE(Snap(kSnapTangent, 25, 44));
  EXPECT_NEAR(p[0], 25, 1e-9);
  EXPECT_NEAR(p[1], 50 * std::sin(60 * kDegToRad), 1e-9);
  state.last_point[0] = 10;  // inside the circle
  EXPECT_FALSE(Snap(kSnapTangent, 25, 44));
  // Perpendiculars start from the last reference point, tangents from the last point, so each has
  // to be set for its own mode.
  state.last_reference_point[0] = 0, state.last_reference_point[1] = 200;
  ASSERT_TRUE(Snap(kSnapPerpendicular, 48, 1));
  ExpectPoint(0, 50);
  state.last_reference_point[1] = 0;  // at the centre
  // From the centre every radius is perpendicular, so there is no single foot to give.
  EXPECT_FALSE(Snap(kSnapPerpendicular, 48, 1));
}

TEST_F(SnapFixture, CustomModeTriesItsKindsInOrder) {
  doc.AddLine(0, 0, 1000, 0, 0, 0);
  // The foot from here falls at x = 2000, past the line's end at 1000, and is still accepted.
  state.last_reference_point[0] = 2000, state.last_reference_point[1] = 2000;
  ASSERT_TRUE(Snap(kSnapCustom, 500, 5));
  ExpectPoint(2000, 0);  // the perpendicular foot: the on-curve point is not tried
  EXPECT_EQ(state.snap_kind, kSnapPerpendicular);
  // Bit 0x4 admits the on-curve kind, which then wins over the perpendicular foot.
  settings.nMultiSnapMode = 139 | 0x4;
  ASSERT_TRUE(Snap(kSnapCustom, 500, 5));
  ExpectPoint(500, 0);
  EXPECT_EQ(state.snap_kind, kSnapOnLine);
  settings.nMultiSnapMode = 0x1;
  ASSERT_TRUE(Snap(kSnapCustom, 3, 4));
  ExpectPoint(0, 0);
  EXPECT_EQ(state.snap_kind, kSnapEnd);
}

TEST_F(SnapFixture, ZeroZWithoutThe3DMode) {
  doc.Add3DLine(0, 0, 50, 100, 0, 50);
  ASSERT_TRUE(Snap(kSnapEnd, 1, 1));
  ExpectPoint(0, 0, 0);
  settings.mode3d = 1;
  t.m_nProjection = kSouth;
  // In the south view v is world z, so the cursor must be near 50 to meet the line's end.
  ASSERT_TRUE(Snap(kSnapEnd, 1, 49));
  ExpectPoint(0, 0, 50);
}

TEST_F(SnapFixture, IntersectionOfTwo3DLinesInAnElevation) {
  t.m_nProjection = kSouth;  // view (u, v) = world (x, z)
  settings.mode3d = 1;
  doc.Add3DLine(0, 10, 0, 100, 10, 100);
  doc.Add3DLine(0, 10, 100, 100, 10, 0);
  ASSERT_TRUE(Snap(kSnapIntersection, 52, 49));
  ExpectPoint(50, 10, 50);
  // Lines that only cross in the picture (apart in depth) do not meet.
  doc.InitDrawingData(100);
  doc.Add3DLine(0, 10, 0, 100, 10, 100);
  doc.Add3DLine(0, 500, 100, 100, 500, 0);
  EXPECT_FALSE(Snap(kSnapIntersection, 52, 49));
}

TEST_F(SnapFixture, PaperFrameCompetesUnlessSkippedOrAlt) {
  // The frame lives in the page settings and not among the drawing's records. Its two edges meet
  // at (400, 0), about 2.8 from the cursor, against about 19.7 for the point added below.
  doc.page_settings().paper_frame[0] = Line(0, 0, 400, 0)[0];
  doc.page_settings().paper_frame[1] = Line(400, 0, 400, 300)[0];
  state.paper_frame_shown = 1;
  doc.AddPoint(390, 20, 0, 0);
  ASSERT_TRUE(Snap(kSnapEnd, 398, 2, 0));
  ExpectPoint(400, 0);
  ASSERT_TRUE(Snap(kSnapEnd, 398, 2, 1));
  ExpectPoint(390, 20);
  ui.alt = true;
  // The frame is not skipped by argument here; holding Alt is what keeps it out. The state's alt
  // flag is expected to be clear again afterwards.
  ASSERT_TRUE(Snap(kSnapEnd, 398, 2, 0, 1));
  ExpectPoint(390, 20);
  EXPECT_EQ(state.alt, 0);
  ui.alt = false;
  ASSERT_TRUE(Snap(kSnapOnLine, 200, 3, 0));
  ExpectPoint(200, 0);
  ASSERT_TRUE(Snap(kSnapMid, 200, 3, 0));
  ExpectPoint(200, 0);
  settings.nMultiSnapMode = 0x1;
  ASSERT_TRUE(Snap(kSnapCustom, 398, 2, 0));
  ExpectPoint(400, 0);
  EXPECT_EQ(state.snap_kind, kSnapEnd);
}

TEST_F(SnapFixture, HorizontalOrVerticalToTheLastPoint) {
  state.last_point[0] = 10, state.last_point[1] = 20;
  // The larger offset from the last point decides: 100 across against 30 up keeps the cursor's x
  // and takes the last y. In the next snap 30 against 130 gives the vertical.
  ASSERT_TRUE(Snap(kSnapOrtho, 110, 50));
  ExpectPoint(110, 20);
  EXPECT_EQ(state.snap_kind, kSnapOrtho);
  ASSERT_TRUE(Snap(kSnapOrtho, 40, 150));
  ExpectPoint(10, 150);
  // With the drafter turning the display, "horizontal" follows it.
  t.m_bDrafter = 1;
  t.m_nDraftMode = 0;
  t.SetDraftAngle(45);
  // The offset (100, 101) is projected onto the 45 degree direction: (100 + 101) / 2 = 100.5 along
  // each axis, added to (10, 20).
  ASSERT_TRUE(Snap(kSnapOrtho, 110, 121));
  ExpectPoint(110.5, 120.5);
}

TEST_F(SnapFixture, SegmentEndsAndAltConfirmation) {
  const int near = doc.AddLine(0, 0, 100, 0, 0, 0);
  doc.AddLine(0, 5, 200, 5, 0, 0);
  ASSERT_TRUE(Snap(kSnapSegmentEnd, 70, 1));
  ExpectPoint(100, 0);
  ui.alt = true;
  // The first answer passes over the nearest candidate and the second accepts the next one, hence
  // two prompts.
  ui.answers = {{2, 0}, {1, 0}};
  ASSERT_TRUE(Snap(kSnapSegmentEnd, 70, 1, 0, 1));
  ExpectPoint(0, 5);  // the end of the second candidate nearer to the cursor
  EXPECT_EQ(ui.prompts.size(), 2u);
  ui.answers = {{0, 27}, {0, 27}};
  EXPECT_FALSE(Snap(kSnapSegmentEnd, 70, 1, 0, 1));
  (void)near;
}

TEST_F(SnapFixture, FacesGiveFootAndCentroid) {
  // The fifth point repeats the first to close the outline. A plain mean of the five would give
  // (40, 20), so the expected (50, 25) shows that the repeated corner does not pull the centroid.
  const double xs[5] = {0, 100, 100, 0, 0}, ys[5] = {0, 0, 50, 50, 0}, zs[5] = {5, 5, 5, 5, 5};
  const int face = doc.Add3DPolyline(5, xs, ys, zs, 1);
  ASSERT_GE(face, 0);
  double x, y, z;
  ASSERT_EQ(GetFaceCentroid(R(face), Count(face), &x, &y, &z), 1);
  EXPECT_NEAR(x, 50, 1e-9);
  EXPECT_NEAR(y, 25, 1e-9);
  EXPECT_NEAR(z, 5, 1e-9);
  // The face lies flat at z = 5, so the foot keeps the reference point's x and y.
  state.last_reference_point[0] = 30, state.last_reference_point[1] = 40;
  state.last_reference_point[2] = 90;
  ASSERT_TRUE(Snap(kSnapFacePerpendicular, 50, 1));
  EXPECT_NEAR(p[0], 30, 1e-9);
  EXPECT_NEAR(p[1], 40, 1e-9);
  // Needed for the z of 5 to survive, since z comes back as 0 without the 3D mode.
  settings.mode3d = 1;
  ASSERT_TRUE(Snap(kSnapFaceCentroid, 50, 1));
  ExpectPoint(50, 25, 5);
  // Not a face (bit 0 clear): nothing.
  R(face)->bytes[17] = 0;
  EXPECT_FALSE(Snap(kSnapFaceCentroid, 50, 1));
}

TEST_F(SnapFixture, EndPointsOfSymbolMembersAndNoRecursion) {
  document::COrvaneDoc symbol;
  symbol.InitDrawingData(100);
  // The symbol's first member refers to the symbol itself, so a walk that followed it without
  // limit would not end. The line after it must still be reached: its end at 10 lands on 200 + 10
  // = 210.
  std::vector<PrimitiveRecord> self = Reference(OBJ_SYMBOL, 1, 0, 0);
  symbol.AddPrimitive(3, self.data());
  symbol.AddLine(0, 0, 10, 0, 0, 0);
  refs.symbols[1] = &symbol;
  AddRun(Reference(OBJ_SYMBOL, 1, 200, 100));
  ASSERT_TRUE(Snap(kSnapEnd, 209, 101));
  ExpectPoint(210, 100);
  // Flag bit 0: only the insertion point; bit 3: nothing at all.
  R(0)->bytes[17] = 1;
  ASSERT_TRUE(Snap(kSnapEnd, 203, 101));
  ExpectPoint(200, 100);
  R(0)->bytes[17] = 8;
  EXPECT_FALSE(Snap(kSnapEnd, 203, 101));
}

}  // namespace
}  // namespace view::pick
