/*
 * Checks the stretch on two levels. The geometry tests build records in a document, mark what a
 * window holds as bits per record, then displace the marked parts and read the same records back.
 * The command tests drive a whole run through an EditHarness: menu, option dialog, two window
 * corners, then a base and a second point, unless fixed amounts make the second corner the last
 * click. Settings are written to the profile before the menu starts a command, and results are
 * read from live records, undo steps, beeps and messages. Expected numbers assume the window from
 * (90, -10) to (110, 10) unless a test passes its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "commands/edit/edit_kit.h"
#include "commands/edit/stretch_annotations.h"
#include "commands/edit/stretch_command.h"
#include "commands/edit/stretch_geometry.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// All three start CStretch. The second forces Offset to 0 and the third to 1, whatever the profile
// holds, as ModesChooseTheFixedAmountsForTheRun checks.
constexpr int kStretch = 32819, kStretchByMouse = 32919, kStretchByAmount = 32920;

// ----- Geometry

TEST(StretchGeometry, RotatePointAboutTurnsCounterClockwise) {
  // Columns: centre, point, angle in degrees, expected point. Third row: (4, 6) lies (3, 4) from
  // the centre (1, 2); a turn by -90 makes that (4, -3), so the point lands on (5, -1).
  const struct {
    double cx, cy, x, y, angle, ex, ey;
  } cases[] = {
      {0, 0, 10, 0, 90, 0, 10},
      {5, 5, 10, 5, 180, 0, 5},
      {1, 2, 4, 6, -90, 5, -1},
      {0, 0, 3, 4, 360, 3, 4},
  };
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    // The point is turned in place through the pointers, so the constant row is copied into locals
    // first.
    RotatePointAbout(c.cx, c.cy, &x, &y, c.angle);
    // Compared with a tolerance because the sine and cosine of 90 or 180 degrees in radians are
    // not exact in doubles.
    EXPECT_NEAR(x, c.ex, 1e-9) << c.angle;
    EXPECT_NEAR(y, c.ey, 1e-9) << c.angle;
  }
}

// Works below the command: no menu, dialog or undo step, just ClassifyRecord followed by
// StretchRecord on records that sit in the harness document.
class StretchGeometryTest : public ::testing::Test {
 protected:
  // The window from (90, -10) to (110, 10) in the plan view.
  StretchWindow Window(bool ctrl = false) {
    // The upper right corner goes in first here, while the dimension tests pass the lower left one
    // first. Both orders have to describe the same box.
    return StretchWindow(&h.view(), {110, 10}, {90, -10}, ctrl);
  }
  // Classifies and stretches the primitive at `index` in place.
  bool Stretch(int index, double dx, double dy, bool ctrl = false) {
    // Points straight into the document's record array, so a caller finds the result at the index
    // it passed in.
    PrimitiveRecord* r = h.doc().records() + index;
    // A primitive may span several records, a header and its members, and the flags need one byte
    // for each of them.
    const int n = geometry::RecordStep(*r);
    std::vector<std::uint8_t> flags(n);
    // Has to come before the stretch: the flags describe which points lay inside at their old
    // positions, and StretchRecord goes by them instead of testing the window again.
    const bool touched = ClassifyRecord(Window(ctrl), r, n, flags.data());
    // The 0 after dx and dy is the shift in height, so this helper stretches in the plane only.
    // LevelsDraggedPastEachOtherChangePlaces passes a height shift in the same place.
    StretchRecord(r, n, flags.data(), dx, dy, 0, true);
    // Tells whether the window caught something, not whether the geometry changed: an image
    // dragged flat stays as it was and still gives true.
    return touched;
  }
  EditHarness h;
};

TEST_F(StretchGeometryTest, LinesMoveTheEndsInsideTheWindow) {
  // Each end is judged by itself. In the first row (100, 0) is inside and goes by (50, 5) to (150,
  // 5), while (0, 0) stays. In the last row x = 100 would fit, but y = 50 is above the window.
  const struct {
    double x1, y1, x2, y2;
    bool touched;
    double ex1, ey1, ex2, ey2;
  } cases[] = {
      {0, 0, 100, 0, true, 0, 0, 150, 5},       // end inside: longer
      {100, 0, 0, 0, true, 150, 5, 0, 0},       // start inside
      {95, 0, 105, 5, true, 145, 5, 155, 10},   // both inside: travels
      {0, 50, 100, 50, false, 0, 50, 100, 50},  // outside: stays
  };
  for (const auto& c : cases) {
    const int i = h.doc().AddLine(c.x1, c.y1, c.x2, c.y2, 0, 0);
    EXPECT_EQ(Stretch(i, 50, 5), c.touched);
    const PrimitiveRecord* r = h.doc().records() + i;
    // Exact comparison is fine here, since whole numbers of this size add without rounding.
    EXPECT_EQ(Get(r, line::x1), c.ex1);
    EXPECT_EQ(Get(r, line::y1), c.ey1);
    EXPECT_EQ(Get(r, line::x2), c.ex2);
    EXPECT_EQ(Get(r, line::y2), c.ey2);
  }
}

TEST_F(StretchGeometryTest, PolylinesByKindWithTheirLastPointInTheWindow) {
  // (0, 0)-(50, 100)-(100, 0), the window over (100, 0) alone, moved by
  // (20, 0): a plain polyline and the control polygons of curves move that
  // point; a joined-segment curve carries the last segment whole (its
  // handle with its anchor); a generated polyline waits for its curve.
  const struct {
    // Goes into polyid and decides how the same window acts. For kind 4 the last segment's start
    // moves from x = 50 to 70 although (50, 100) is outside; kinds 0, 2 and 3 leave it at 50, and
    // kind 1 is not touched.
    int kind;
    bool touched;
    double x1, y1, x2, y2;  // the last segment afterwards
  } cases[] = {
      {0, true, 50, 100, 120, 0}, {1, false, 50, 100, 100, 0}, {2, true, 50, 100, 120, 0},
      {3, true, 50, 100, 120, 0}, {4, true, 70, 100, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<PrimitiveRecord> run(1);
    run[0].set_type(geometry::OBJ_POLYLINE);
    Set(run.data(), geometry::fields::polyline::polyid, static_cast<std::uint8_t>(c.kind));
    // The member flag marks a line as part of the polyline before it instead of a figure of its
    // own.
    run.push_back(draw::LineRecord({0, 0}, {50, 100}, geometry::kFlagMember));
    run.push_back(draw::LineRecord({50, 100}, {100, 0}, geometry::kFlagMember));
    // The count includes the header: 1 + 2 lines. It must be right before the run is added,
    // because walks over the records step by it.
    run[0].set_nrec(3);
    const int i = h.doc().AddPrimitive(3, run.data());
    ASSERT_GE(i, 0);
    EXPECT_EQ(Stretch(i, 20, 0), c.touched);
    const PrimitiveRecord* r = h.doc().records() + i;
    // The first segment's start is far from the window and stays for every kind in the table.
    EXPECT_EQ(Get(r + 1, line::x1), 0);
    EXPECT_EQ(Get(r + 2, line::x1), c.x1);
    EXPECT_EQ(Get(r + 2, line::y1), c.y1);
    EXPECT_EQ(Get(r + 2, line::x2), c.x2);
    EXPECT_EQ(Get(r + 2, line::y2), c.y2);
  }
}

TEST_F(StretchGeometryTest, ALineWhoseEndLandsOnTheOtherEndIsFreed) {
  // The end (100, 0) shifted by -100 meets the start (0, 0). A line without length must not stay
  // in the drawing, so its record turns into a free one.
  const int i = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Stretch(i, -100, 0);
  EXPECT_EQ(h.doc().records()[i].type(), geometry::OBJ_FREE);
}

TEST_F(StretchGeometryTest, CirclesTravelOnlyWhenWhollyInside) {
  // Radius 5 around (100, 0) spans 95 to 105 and -5 to 5, inside the window. Radius 50 spans 50 to
  // 150, so its centre being inside is not enough and it neither moves nor changes size.
  const int inside = h.doc().AddCircle(100, 0, 5, 0, 0);
  const int across = h.doc().AddCircle(100, 0, 50, 0, 0);
  Stretch(inside, 20, 0);
  Stretch(across, 20, 0);
  EXPECT_EQ(Get(h.doc().records() + inside, circle::x), 120);
  EXPECT_EQ(Get(h.doc().records() + across, circle::x), 100);
  EXPECT_EQ(Get(h.doc().records() + across, circle::r), 50);
}

TEST_F(StretchGeometryTest, ALoneArcWithOneEndInsideBendsOnlyWithCtrl) {
  // Half circle from (100, 0) over (50, 50) to (0, 0).
  for (const bool ctrl : {false, true}) {
    // A fresh arc for each pass, so the bent one does not carry over. Its start (100, 0) lies in
    // the window and its end (0, 0) does not.
    const int i = h.doc().AddArc(50, 0, 50, 0, 180, 0, 0);
    // Without Ctrl the classification already reports the arc as untouched, so the result equals
    // the flag passed in.
    EXPECT_EQ(Stretch(i, 0, 20, ctrl), ctrl);
    const PrimitiveRecord* r = h.doc().records() + i;
    double xs[3], ys[3], zs[2];
    GetArcRecordPoints(r, xs, ys, zs);
    if (!ctrl) {
      EXPECT_EQ(Get(r, circle::r), 50);
      continue;
    }
    // Through the moved start, the old end and the old middle.
    const double ex[2] = {100, 0}, ey[2] = {20, 0};
    // The two ends may come back in either order, so each expected point is matched against the
    // nearer one.
    for (int k = 0; k < 2; ++k) {
      const double d0 = std::hypot(xs[0] - ex[k], ys[0] - ey[k]);
      const double d1 = std::hypot(xs[1] - ex[k], ys[1] - ey[k]);
      EXPECT_LT(std::min(d0, d1), 1e-6);
    }
    // The old middle (50, 50) must lie on the new circle. The circle through (100, 20), (0, 0) and
    // (50, 50) has its centre at (52.5, -2.5) and a radius of about 52.56, and (50, 50) is that
    // far from it.
    EXPECT_NEAR(std::hypot(50 - Get(r, circle::x), 50 - Get(r, circle::y)), Get(r, circle::r),
                1e-6);
  }
}

TEST_F(StretchGeometryTest, AnArcBentFlatBecomesTheLineFromItsStartToItsEnd) {
  // Half circle from (100, 0) over (0, 100) to (-100, 0); its start moved to
  // (100, 200) lies on the line through the middle and the end.
  const int i = h.doc().AddArc(0, 0, 100, 0, 180, 0, 0);
  // From the middle (0, 100) to the end (-100, 0) the slope is 1, and from (0, 100) to the moved
  // start (100, 200) it is 1 too. No circle passes through three points in a row, hence the line.
  PrimitiveRecord* r = h.doc().records() + i;
  // An arc takes two records, so it needs two flags.
  std::uint8_t flags[2];
  ASSERT_TRUE(ClassifyRecord(Window(true), r, 2, flags));
  StretchRecord(r, 2, flags, 0, 200, 0, true);
  ASSERT_EQ(r->type(), geometry::OBJ_LINE);
  // The line needs one record where the arc had two, so the count must shrink with the type or a
  // walk would skip wrongly.
  EXPECT_EQ(r->nrec(), 1);
  EXPECT_NEAR(Get(r, line::x1), 100, 1e-9);
  EXPECT_NEAR(Get(r, line::y1), 200, 1e-9);
  EXPECT_NEAR(Get(r, line::x2), -100, 1e-9);
  EXPECT_NEAR(Get(r, line::y2), 0, 1e-9);
  // The record the arc no longer needs is freed, so a walk stepping past the one-record line does
  // not meet leftover arc data.
  EXPECT_EQ(r[1].type(), geometry::OBJ_FREE);
}

// Stretched in a side view, the window may hold only the bottom or only the
// top of a figure standing up; dragged past the other level, the two levels
// change places and the thickness stays positive.
TEST_F(StretchGeometryTest, LevelsDraggedPastEachOtherChangePlaces) {
  const struct {
    // The line starts with its bottom at 10 and thickness 20, so its top is at 30. First row: the
    // top goes to 30 - 50.5 = -20.5, below the bottom, so h becomes -20.5 and t becomes 10 + 20.5
    // = 30.5. Second row: the bottom goes to 55.25, above the top, so h becomes 30 and t 25.25.
    std::uint8_t bits;  // which level lies inside
    double dz;
    double h, t;
  } cases[] = {
      {kStretchFirstTop | kStretchSecondTop, -50.5, -20.5, 30.5},  // top below the bottom
      {kStretchFirst | kStretchSecond, 45.25, 30, 25.25},          // bottom above the top
      {kStretchFirstTop | kStretchSecondTop, 7.5, 10, 27.5},       // top raised: no crossing
  };
  for (const auto& c : cases) {
    const int i = h.doc().AddLine(0, 0, 30, 0, 10, 20);
    PrimitiveRecord* r = h.doc().records() + i;
    // The bits are set by hand, because the fixture's window is in the plan view and a side view
    // would be needed to catch one level alone.
    const std::uint8_t flags[1] = {c.bits};
    StretchRecord(r, 1, flags, 0, 0, c.dz, true);
    EXPECT_DOUBLE_EQ(Get(r, line::h), c.h) << c.dz;
    EXPECT_DOUBLE_EQ(Get(r, line::t), c.t) << c.dz;
    // A shift in height leaves the plan coordinates as they were.
    EXPECT_EQ(Get(r, line::x2), 30) << c.dz;
  }
}

TEST_F(StretchGeometryTest, RectangleItemsGrowByTheirCornersAndNeverFlatten) {
  const struct {
    double dx, dy;
    // x2 and y2 hold the width and height here, not a second corner. Third row: the right edge
    // goes to 100 - 150 = -50, left of 0, so the item now starts at -50 with width 50.
    double x1, y1, x2, y2;
  } cases[] = {
      {10, 0, 0, 10, 110, 10},     // right edge out
      {-100, 0, 0, 10, 100, 10},   // edges meet: unchanged
      {-150, 5, -50, 15, 50, 10},  // crossed: swapped
  };
  for (const auto& c : cases) {
    // Left 0, top 10, width 100, height 10: the right corners lie inside.
    const int i = h.doc().AddRectItem(0, 10, 100, 10, 1);
    // The upper right corner (100, 10) sits exactly on the window's border and counts as inside.
    // With both right corners caught, the third row's 5 upwards lifts the top from 10 to 15 and
    // leaves the height at 10.
    Stretch(i, c.dx, c.dy);
    const PrimitiveRecord* r = h.doc().records() + i;
    namespace ri = geometry::fields::rectitem;
    // The edges-meet row must give back the old values untouched: a width of 0 is refused instead
    // of being stored.
    EXPECT_EQ(Get(r, ri::x1), c.x1) << c.dx;
    EXPECT_EQ(Get(r, ri::y1), c.y1) << c.dx;
    EXPECT_EQ(Get(r, ri::x2), c.x2) << c.dx;
    EXPECT_EQ(Get(r, ri::y2), c.y2) << c.dx;
  }
}

TEST_F(StretchGeometryTest, ImagesFollowTheirCornersInsideAndMirrorWhenCrossed) {
  const struct {
    // Width and factor change by the same ratio. Moving the right edge from 100 to 150 gives 150 /
    // 100 = 1.5, so the factor goes from 2 to 3. Moving it to -50 gives -0.5, so the factor
    // becomes -1 and the width -50, while the insertion point stays.
    double rotate;  // the image turned about its insertion point
    double dx, dy;
    double x, y, xscale, yscale, w, h;  // afterwards
  } cases[] = {
      // From (0, -5), 100 by 10 at factors 2 and 1: its right edge lies
      // inside and moves out.
      {0, 50, 0, 0, -5, 3, 1, 150, 10},
      // Dragged past its left edge: mirrored.
      {0, -150, 0, 0, -5, -1, 1, -50, 10},
      // Exactly onto its left edge: unchanged.
      {0, -100, 0, 0, -5, 2, 1, 100, 10},
  };
  for (const auto& c : cases) {
    std::vector<PrimitiveRecord> image(3);
    image[0].set_type(geometry::OBJ_IMAGE);
    image[0].set_nrec(3);
    // The fields are set by byte offset: in the second record the insertion point at 16 and 24 and
    // the factors at 40 and 48; in the third the width and height at 16 and 24 and the angle at
    // 32.
    image[1].Set<double>(16, 0);
    image[1].Set<double>(24, -5);
    image[1].Set<double>(40, 2);
    image[1].Set<double>(48, 1);
    image[2].Set<double>(16, 100);
    image[2].Set<double>(24, 10);
    image[2].Set<double>(32, c.rotate);
    const int i = h.doc().AddPrimitive(3, image.data());
    ASSERT_GE(i, 0);
    // True even for the row that ends unchanged, since its corners did lie in the window.
    EXPECT_TRUE(Stretch(i, c.dx, c.dy));
    const PrimitiveRecord* r = h.doc().records() + i;
    const double got[6] = {r[1].Get<double>(16), r[1].Get<double>(24), r[1].Get<double>(40),
                           r[1].Get<double>(48), r[2].Get<double>(16), r[2].Get<double>(24)};
    const double want[6] = {c.x, c.y, c.xscale, c.yscale, c.w, c.h};
    // The column index in the failure text tells which of the six values differed.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << c.dx << " " << k;
  }
}

TEST_F(StretchGeometryTest, ATurnedImageStretchesAlongItsOwnAxes) {
  // Turned by 90 degrees about its insertion point (105, -100), 100 wide
  // and 10 high: its width runs up the y axis.
  std::vector<PrimitiveRecord> image(3);
  // Same record layout as in the test above, with the angle now 90.
  image[0].set_type(geometry::OBJ_IMAGE);
  image[0].set_nrec(3);
  image[1].Set<double>(16, 105);
  image[1].Set<double>(24, -100);
  image[1].Set<double>(40, 1);
  image[1].Set<double>(48, 1);
  image[2].Set<double>(16, 100);
  image[2].Set<double>(24, 10);
  image[2].Set<double>(32, 90);
  // Corners: (0, h) -> (95, -100), (w, h) -> (95, 0), (0, 0) -> (105,
  // -100), (w, 0) -> (105, 0): the far ones lie in the window.
  const int i = h.doc().AddPrimitive(3, image.data());
  // Turned back by 90 degrees, the shift (0, 30) becomes (30, 0) in the image's own axes. So the
  // width alone grows, and the factor follows with 130 / 100 = 1.3.
  EXPECT_TRUE(Stretch(i, 0, 30));
  const PrimitiveRecord* r = h.doc().records() + i;
  // Along the image's own width: 30 more.
  EXPECT_NEAR(r[1].Get<double>(40), 1.3, 1e-9);
  EXPECT_NEAR(r[1].Get<double>(48), 1, 1e-9);
  EXPECT_NEAR(r[2].Get<double>(16), 130, 1e-9);
  // The insertion point is one of the near corners outside the window, so it must not move.
  EXPECT_NEAR(r[1].Get<double>(16), 105, 1e-9);
  EXPECT_NEAR(r[1].Get<double>(24), -100, 1e-9);
}

namespace text = geometry::fields::text;

// A box text grows or shrinks along its own axes by the edge inside the
// window, never below one character; its insertion point (the top-left
// corner) moves along those axes too.
TEST_F(StretchGeometryTest, ABoxTextFollowsTheEdgeInsideAndKeepsOneCharacter) {
  // Second row: the right edge goes from 100 to 20, left of 50, so the text starts at 20 with
  // width 30. Third row: 50 - 49.5 leaves 0.5, which is raised to 3. Last row: the first edge
  // moves 20.5 down, away from the far end, so the width is 50 + 20.5 = 70.5.
  const struct {
    double x0, y0, angle;
    double dx, dy;
    double x, y, width;
  } cases[] = {
      // Top-left (50, 5), 50 wide and 10 high: its right corners are inside.
      {50, 5, 0, 20, 0, 50, 5, 70},        // right edge out: wider
      {50, 5, 0, -80, 0, 20, 5, 30},       // past the left edge: swapped
      {50, 5, 0, -49.5, 0, 50, 5, 3},      // nearly flat: one character wide
      // Turned 90 degrees at (95, 0): 50 wide up the y axis, 10 high along
      // x; its first edge, (95, 0) to (105, 0), lies inside.
      {95, 0, 90, 0, -20.5, 95, -20.5, 70.5},
  };
  for (const auto& c : cases) {
    const int i = h.doc().AddText("AB", c.x0, c.y0, 0);
    PrimitiveRecord* t = h.doc().records() + i;
    // AddText makes a plain text; this flag together with the width in x1 and the height in y1
    // makes it a box text.
    Set(t, text::rectflag, std::uint8_t{1});
    Set(t, text::kaiten, c.angle);
    Set(t, text::x1, 50.0);
    Set(t, text::y1, 10.0);
    // This 3 is the least width the third row falls back to; with another value its expected width
    // changes as well.
    Set(t, text::haba, 3.0);
    Set(t, text::takasa, 3.0);
    EXPECT_TRUE(Stretch(i, c.dx, c.dy)) << c.dx << " " << c.angle;
    // Fetched again after the stretch instead of relying on the pointer from before.
    t = h.doc().records() + i;
    EXPECT_NEAR(Get(t, text::x), c.x, 1e-9) << c.dx << " " << c.angle;
    EXPECT_NEAR(Get(t, text::y), c.y, 1e-9) << c.dx << " " << c.angle;
    EXPECT_NEAR(Get(t, text::x1), c.width, 1e-9) << c.dx << " " << c.angle;
    // The height stays 10 in all four rows, because the shifts run along the width.
    EXPECT_NEAR(Get(t, text::y1), 10, 1e-9) << c.dx << " " << c.angle;
    EXPECT_EQ(Get(t, text::kaiten), c.angle);
  }
}

TEST_F(StretchGeometryTest, AFittedTextKeepsTheEndOutside) {
  // The text runs from x = 95, inside the window, to x = 195, outside it.
  const int i = h.doc().AddFittedText("ABCD", 95, 0, 195, 0, 3, 1);
  ASSERT_GE(i, 0);
  ASSERT_TRUE(Stretch(i, -45, 0));
  const PrimitiveRecord* t = h.doc().records() + i;
  EXPECT_NEAR(Get(t, text::x), 50, 1e-9);
  // x plus the width x1 is the far end. The start goes to 50 and the width from 100 to 145, so 50
  // + 145 is 195 as before.
  EXPECT_NEAR(Get(t, text::x) + Get(t, text::x1), 195, 1e-9);
  // With a left and a right corner inside it travels whole.
  const int short_text = h.doc().AddFittedText("AB", 95, 0, 105, 0, 3, 1);
  // The text may take more than one record, so the flags are sized by its own count.
  std::vector<std::uint8_t> flags(h.doc().records()[short_text].nrec());
  ClassifyRecord(Window(), h.doc().records() + short_text, static_cast<int>(flags.size()),
                 flags.data());
  EXPECT_EQ(flags[0], kStretchWhole);
}

TEST_F(StretchGeometryTest, WithTextOriginOnlyTheInsertionPointCounts) {
  // One text starts at 85, left of the window, the other at 95, inside it.
  const int outside = h.doc().AddText("ABCDEFGH", 85, 0, 2);
  const int inside = h.doc().AddText("A", 95, 0, 2);
  StretchWindow w = Window();
  // The option belongs to the window, not to the text, so it is set before classifying.
  w.text_origin = true;
  for (const auto& [index, expected] : {std::pair{outside, 0}, std::pair{inside, 16}}) {
    const PrimitiveRecord* t = h.doc().records() + index;
    std::vector<std::uint8_t> flags(t->nrec());
    ClassifyRecord(w, t, static_cast<int>(flags.size()), flags.data());
    // The verdict for the text stands in its header's flag: 16 for travelling whole, 0 for
    // staying.
    EXPECT_EQ(flags[0], expected);
  }
}

TEST_F(StretchGeometryTest, DimensionWindowRulesByKind) {
  // Windows over P1 (0, 100), P2 (100, 100), E1 (0, 0), E2 (100, 0).
  const struct {
    double x1, y1, x2, y2;
    int kind;
    // Bits add up by point: 1 for P1, 2 for P2, 4 for E1, 8 for E2; 16 stands alone for the whole
    // dimension. P2 with E2 gives 2 + 8 = 10, and P1 with P2 gives 3.
    int flags;
  } cases[] = {
      {-10, -10, 110, 110, 1, 16},  // all four: whole
      {90, -10, 110, 110, 1, 10},   // P2 and E2: kept for a linear one
      {-10, 90, 110, 110, 4, 16},   // P1 and P2 of a radius kind: whole
      {90, -10, 110, 110, 3, 0},    // ... an angular kind is untouched
      {90, 90, 110, 110, 1, 2},     // P2 alone
      {90, 90, 110, 110, 5, 0},     // ... untouched for other kinds
      {-10, 90, 110, 110, 1, 3},    // P1 and P2
  };
  for (const auto& c : cases) {
    const int i = AddDimension(h.doc(), c.kind);
    ASSERT_GE(i, 0);
    const PrimitiveRecord* d = h.doc().records() + i;
    StretchWindow w(&h.view(), {c.x1, c.y1}, {c.x2, c.y2}, false);
    // A dimension is judged as one figure: the bits come back as the result instead of as one flag
    // per record.
    EXPECT_EQ(ClassifyDimension(w, d, d->nrec(), false), c.flags) << c.x1 << " " << c.kind;
  }
}

TEST_F(StretchGeometryTest, ADimensionLineEndDraggedAcrossKeepsTheValue) {
  // The window holds P2 alone. Pulled 20 across, the dimension line must stay parallel, so P1
  // rises to 120 with it. Pulled 20 along, P1 stays and the second extension line follows to x =
  // 120, so that the value matches the new length.
  const struct {
    double dx, dy;
    double p1x, p1y, p2x, p2y, e2x, value;
  } cases[] = {
      {0, 20, 0, 120, 100, 120, 100, 100},   // across: the line moves, same value
      {20, 0, 0, 100, 120, 100, 120, 120},   // along: the value changes
  };
  for (const auto& c : cases) {
    const int i = AddDimension(h.doc());
    PrimitiveRecord* d = h.doc().records() + i;
    const int n = d->nrec();
    StretchWindow w(&h.view(), {90, 90}, {110, 110}, false);
    const std::uint8_t bits = ClassifyDimension(w, d, n, false);
    // Stops the row here if the classification is off, since the numbers below hold for the bit of
    // P2 alone.
    ASSERT_EQ(bits, 2);
    StretchDimension(h.doc(), d, n, bits, c.dx, c.dy, false, false);
    // StretchDimension works with the document too, so the record is looked up again by its index.
    d = h.doc().records() + i;
    // Gives the positions of the parts counted from the dimension's header; a part that is absent
    // is negative, as the check on the text shows.
    const DimensionParts parts = FindDimensionParts(d, n);
    ASSERT_GE(parts.text, 0);
    const PrimitiveRecord* l = d + parts.line;
    // In a line record the start is at bytes 16 and 24 and the end at 32 and 40.
    EXPECT_NEAR(l->Get<double>(16), c.p1x, 1e-9);
    EXPECT_NEAR(l->Get<double>(24), c.p1y, 1e-9);
    EXPECT_NEAR(l->Get<double>(32), c.p2x, 1e-9);
    EXPECT_NEAR(l->Get<double>(40), c.p2y, 1e-9);
    EXPECT_NEAR(d[parts.ext2].Get<double>(16), c.e2x, 1e-9);
    EXPECT_NEAR(Get(d + parts.text, text::value), c.value, 1e-9);
  }
}

TEST_F(StretchGeometryTest, EqualExtensionLinesWithCtrlMoveTheMeasuredPoints) {
  const int i = AddDimension(h.doc());
  PrimitiveRecord* d = h.doc().records() + i;
  const int n = d->nrec();
  // This window covers the two extension line origins at y = 0 and stays well below the dimension
  // line at y = 100.
  StretchWindow w(&h.view(), {-10, -10}, {110, 10}, true);
  const std::uint8_t bits = ClassifyDimension(w, d, n, false);
  // 4 + 8: both origins, neither end of the dimension line.
  ASSERT_EQ(bits, 12);
  StretchDimension(h.doc(), d, n, bits, 5, 7, true, false);
  const DimensionParts parts = FindDimensionParts(d, n);
  // Both origins take the full shift (5, 7), so their distance of 100 is kept.
  EXPECT_EQ(d[parts.ext1].Get<double>(16), 5);
  EXPECT_EQ(d[parts.ext1].Get<double>(24), 7);
  EXPECT_EQ(d[parts.ext2].Get<double>(16), 105);
  EXPECT_EQ(d[parts.line].Get<double>(24), 100);  // the dimension line stays
}

TEST_F(StretchGeometryTest, ADimensionWithoutItsLineIsNeverTouched) {
  const int i = AddDimension(h.doc());
  PrimitiveRecord* d = h.doc().records() + i;
  const DimensionParts parts = FindDimensionParts(d, d->nrec());
  // Retyping the record hides the dimension line from the search for parts. The window covers all
  // four points and would take a complete linear dimension whole, yet the answer must be 0.
  d[parts.line].set_type(geometry::OBJ2_EXTLAYER);  // no dimension line left
  StretchWindow w(&h.view(), {-10, -10}, {110, 110}, false);
  EXPECT_EQ(ClassifyDimension(w, d, d->nrec(), false), 0);
}

TEST_F(StretchGeometryTest, ALeaderMovesTheLineEndsInsideAndItsTextFollowsTheLast) {
  // The leader runs (0, 50), (50, 50), (100, 0): a header, two lines, then its text from the
  // fourth record on.
  const int i = AddLeader(h.doc());
  ASSERT_GE(i, 0);
  PrimitiveRecord* l = h.doc().records() + i;
  const int n = l->nrec();
  std::vector<std::uint8_t> flags(n);
  ASSERT_TRUE(ClassifyRecord(Window(), l, n, flags.data()));
  // In the header's flag bit 1 stands for a line start inside and bit 2 for a line end.
  EXPECT_EQ(flags[0] & 3, 2);  // an end inside, no start
  StretchRecord(l, n, flags.data(), 10, 5, 0, true);
  EXPECT_EQ(l[1].Get<double>(32), 50);  // the first line keeps its end
  EXPECT_EQ(l[2].Get<double>(32), 110);
  EXPECT_EQ(l[2].Get<double>(40), 5);
  // Steps from one member to the next by its own record count. The lower bound of 1 keeps the loop
  // moving past a record whose count is 0.
  for (int k = 3; k < n; k += std::max<int>(1, l[k].nrec())) {
    if (l[k].type() != geometry::OBJ_TEXT && l[k].type() != geometry::OBJ_NUMTEXT) continue;
    // The text must sit on the last vertex, which went from (100, 0) to (110, 5).
    EXPECT_EQ(Get(l + k, text::x), 110);
    EXPECT_EQ(Get(l + k, text::y), 5);
  }
}

TEST(StretchCleanUp, LeaderLinesThatCollapseAreRemoved) {
  EditHarness h;
  const int i = AddLeader(h.doc());
  ASSERT_GE(i, 0);
  const int n = h.doc().records()[i].nrec();
  std::vector<PrimitiveRecord> run(h.doc().records() + i, h.doc().records() + i + n);
  // RemoveDegenerateLeaderLines takes no length, so the copied run has to finish with an end
  // marker.
  run.push_back(geometry::EndMarkerRecord());
  // The second line collapses onto its start.
  run[2].Set<double>(32, 50.0);
  run[2].Set<double>(40, 50.0);
  RemoveDegenerateLeaderLines(run.data());
  // With one of the two lines gone, this header byte reads 1 and the record count drops by one.
  EXPECT_EQ(run[0].bytes[20], 1);
  EXPECT_EQ(run[0].nrec(), n - 1);
  // The records behind the removed line close up, so the end marker moves from index n to n - 1.
  EXPECT_EQ(run[n - 1].type(), geometry::EMARK);
}

// ----- The command

class StretchTest : public ::testing::Test {
 protected:
  // Null when another command, or none, is current, so tests use it while the stretch is running.
  CStretch* Command() { return dynamic_cast<CStretch*>(h.app().current_command()); }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  // Callers write settings before they start the menu, as a run takes its settings from the
  // profile at its start.
  void SetSetting(const char* key, int value) {
    h.profile().WriteInt("Stretch", key, value);
  }
  // Starts STRETCH and takes dialog 142 as it is.
  void StartAndConfirm(int id = kStretch) {
    // A failed assertion inside a helper leaves the helper alone; the calling test goes on to its
    // next line.
    ASSERT_TRUE(h.StartMenu(id));
    ASSERT_NE(Dialog(), nullptr);
    h.DialogOk();
  }
  // A window over (90, -10) - (110, 10).
  void CloseWindow() {
    // The second click closes the window. The command then stands at step 2 if the window caught
    // something and back at step 0 if not.
    h.ClickAt(90, -10);
    h.ClickAt(110, 10);
  }
  // Gives the last live line found, or null if there is none. It does not check that there is just
  // one; tests compare LiveCount for that.
  const PrimitiveRecord* OnlyLine() {
    const PrimitiveRecord* found = nullptr;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE) found = r;
    return found;
  }
  EditHarness h;
};

TEST_F(StretchTest, TwoPointsLengthenALineAsOneUndoStep) {
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  StartAndConfirm();
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CStretch::kPromptFirstCorner));
  CloseWindow();
  ASSERT_EQ(Command()->step(), 2);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CStretch::kPromptBase));
  // The first click sets the base, the second the target. Their difference (50, 0) is the shift;
  // where the base lies does not matter.
  h.ClickAt(100, 0);
  h.ClickAt(150, 0);
  const PrimitiveRecord* r = OnlyLine();
  ASSERT_NE(r, nullptr);
  // The stretched line takes the place of the old one, so the count stays at 1.
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(Get(r, line::x1), 0);
  EXPECT_EQ(Get(r, line::x2), 150);
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(Command()->step(), 0);  // the next window is asked for
  // What the window chose must not stay selected for the next round.
  EXPECT_EQ(h.doc().selected_count(), 0);
  h.doc().OnEditUndo();
  // Searched for again, because the undo brings back the old record and the earlier pointer no
  // longer stands for the live line.
  r = OnlyLine();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(Get(r, line::x2), 100);
}

TEST(StretchOldStyleTexts, ALinkedLengthTextFollowsItsLineByTheDimSetting) {
  // "Dim" 0 leaves the text alone, 1 shows the new length in place, 2 also
  // moves it with the end it sat beside.
  const struct {
    // The line grows from 100 to 150. With 2 the text at x = 95 takes the end's shift of 50 and
    // lands on 145.
    int dim;
    double value, x;
  } cases[] = {{0, 100, 95}, {1, 150, 95}, {2, 150, 145}};
  for (const auto& c : cases) {
    EditHarness h;
    const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
    // The same link number on line and text ties the two together; without it the text would not
    // follow.
    h.doc().RecordAt(l)->set_linkno(7);
    // At y = 30 the text lies above the window, so whatever happens to it comes from the link and
    // not from being caught itself.
    const int t = h.doc().AddNumericText(100, "", 95, 30, 0);
    ASSERT_GE(t, 0);
    Set(h.doc().RecordAt(t), text::takasa, 0.1);
    Set(h.doc().RecordAt(t), text::haba, 0.1);
    h.doc().RecordAt(t)->set_linkno(7);
    h.profile().WriteInt("Stretch", "Dim", c.dim);
    ASSERT_TRUE(h.StartMenu(kStretch));
    h.DialogOk();
    h.ClickAt(90, -10);
    h.ClickAt(110, 10);
    h.ClickAt(100, 0);
    h.ClickAt(150, 0);
    // Line and text change together within a single step.
    EXPECT_EQ(h.undo_steps(), 1) << c.dim;
    std::vector<const PrimitiveRecord*> texts;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
    // The revalued text replaces the old one instead of standing beside it.
    ASSERT_EQ(texts.size(), 1u) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::value), c.value, 1e-9) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::x), c.x, 1e-9) << c.dim;
    EXPECT_EQ(texts[0]->linkno(), 7) << c.dim;
    // One undo restores the line and its old text together.
    h.doc().OnEditUndo();
    texts.clear();
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
    ASSERT_EQ(texts.size(), 1u) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::value), 100, 1e-9) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::x), 95, 1e-9) << c.dim;
  }
}

// The new value reads as a dimension command gives it: the length over the
// writing-scale factor, whatever the drawing's scale (at 1:100 a line
// stretched to 150 shows 150, not 15000).
TEST(StretchOldStyleTexts, TheNewValueIsTheLengthOverTheWritingScaleFactor) {
  // A factor of 2 halves the shown length: 150 / 2 = 75. The drawing scale changes nothing in the
  // first three rows.
  const struct {
    double drawing_scale, writing_factor, value;
  } cases[] = {{1, 1, 150}, {0.02, 1, 150}, {0.01, 1, 150}, {0.01, 2, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drawing_scale << " " << c.writing_factor);
    EditHarness h;
    // Both scales are in place before the text is made and before the command starts.
    h.doc().page_settings().drawing_scale = c.drawing_scale;
    h.doc().text_values().annotation_factor = c.writing_factor;
    const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
    h.doc().RecordAt(l)->set_linkno(7);
    const int t = h.doc().AddNumericText(100, "", 95, 30, 0);
    ASSERT_GE(t, 0);
    h.doc().RecordAt(t)->set_linkno(7);
    h.profile().WriteInt("Stretch", "Dim", 2);
    ASSERT_TRUE(h.StartMenu(kStretch));
    h.DialogOk();
    h.ClickAt(90, -10);
    h.ClickAt(110, 10);
    h.ClickAt(100, 0);
    h.ClickAt(150, 0);
    std::vector<const PrimitiveRecord*> texts;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(Get(texts[0], text::value), c.value, 1e-9);
  }
}

TEST(StretchOldStyleTexts, APolylineSegmentRevaluesItsText) {
  EditHarness h;
  const double xs[] = {0, 100, 100}, ys[] = {0, 0, 50};
  std::vector<PrimitiveRecord> poly(4);
  // Three vertices give a header and two lines; the returned count, not the size of the vector,
  // says how much to add.
  const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  // The link sits on the member line, not on the header, so the value has to follow that one
  // segment and not the polyline.
  poly[2].set_linkno(8);  // the segment (100, 0) - (100, 50)
  h.doc().AddPrimitive(n, poly.data());
  const int t = h.doc().AddNumericText(50, "", 200, 25, 0);
  h.doc().RecordAt(t)->set_linkno(8);
  h.profile().WriteInt("Stretch", "Dim", 1);
  ASSERT_TRUE(h.StartMenu(kStretch));
  h.DialogOk();
  h.ClickAt(90, -10);
  h.ClickAt(110, 10);
  h.ClickAt(100, 0);
  // The shared vertex goes from (100, 0) to (100, -30), so the linked segment up to (100, 50)
  // grows from 50 to 80.
  h.ClickAt(100, -30);
  std::vector<const PrimitiveRecord*> texts;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(Get(texts[0], text::value), 80, 1e-9);
  // "Dim" is 1, so the value changes and the text stays at x = 200.
  EXPECT_EQ(Get(texts[0], text::x), 200);
}

TEST_F(StretchTest, ACurveIsStretchedByItsControlPolygonAndGeneratedAnew) {
  // A curve whose control polygon has its vertex (100, 0) in the window.
  const double xs[] = {0, 100, 200}, ys[] = {100, 0, 100};
  std::vector<PrimitiveRecord> poly(4);
  const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  // Kind 2 makes the polyline a control polygon, from which GenerateCurve builds the visible
  // curve.
  Set(poly.data(), geometry::fields::polyline::polyid, 2);
  Set(poly.data(), geometry::fields::polyline::ndivide, 8);
  Set(poly.data(), geometry::fields::polyline::refno, 5);
  const int curve = h.doc().AddPrimitive(n, poly.data());
  const int generated = h.doc().GenerateCurve(curve);
  ASSERT_GE(generated, 0);
  // The same reference number on both tells the command which generated curve belongs to the
  // polygon.
  Set(h.doc().RecordAt(generated), geometry::fields::polyline::refno, 5);
  StartAndConfirm();
  CloseWindow();
  ASSERT_EQ(Command()->step(), 2);
  h.ClickAt(100, 0);
  h.ClickAt(100, -50);
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* polygon = nullptr;
  const PrimitiveRecord* made = nullptr;
  int polylines = 0;
  for (const PrimitiveRecord* r : h.Live()) {
    if (r->type() != geometry::OBJ_POLYLINE) continue;
    // The conditional picks the pointer to assign: the polyline of kind 2 goes to polygon, the
    // other one to made.
    ++polylines;
    (Get(r, geometry::fields::polyline::polyid) == 2 ? polygon : made) = r;
  }
  // Still one polygon and one curve: the new curve replaces the old one.
  EXPECT_EQ(polylines, 2);
  ASSERT_NE(polygon, nullptr);
  ASSERT_NE(made, nullptr);
  // The vertex is stored twice, as the end of one line and the start of the next, and both copies
  // must move or the polygon would break open.
  EXPECT_EQ(Get(polygon + 1, line::y2), -50);
  EXPECT_EQ(Get(polygon + 2, line::y1), -50);
  EXPECT_EQ(Get(made, geometry::fields::polyline::refno), 5);
  // The curve dips lower with its vertex (it reached 50 before).
  double lowest = 100;
  // Looks at the starts of the curve's lines. Its last end is left out, which does no harm as the
  // curve is high there.
  for (int i = 1; i < made->nrec(); ++i) lowest = std::min(lowest, Get(made + i, line::y1));
  EXPECT_LT(lowest, 40);
  h.doc().OnEditUndo();
  polylines = 0;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_POLYLINE) {
      ++polylines;
      // The polygon is back at its old vertex, and the count below shows that its curve came back
      // with it.
      if (Get(r, geometry::fields::polyline::polyid) == 2) EXPECT_EQ(Get(r + 1, line::y2), 0);
    }
  EXPECT_EQ(polylines, 2);
}

TEST(StretchCurvePolygons, JoinedSegmentCurvesCarryTheHandlesOfAnchorsInside) {
  EditHarness h;
  // Handle lines (0,0)-(20,20), (40,20)-(100,0), (100,0)-(120,-20),
  // (180,-20)-(200,0): anchor (100, 0) lies in the window.
  PrimitiveRecord run[5] = {};
  run[0].set_type(geometry::OBJ_POLYLINE);
  run[0].set_nrec(5);
  Set(run, geometry::fields::polyline::polyid, 4);
  // The anchor (100, 0) is the end of the second line and the start of the third, so both lines
  // must travel whole.
  const double lines[4][4] = {{0, 0, 20, 20}, {40, 20, 100, 0}, {100, 0, 120, -20},
                              {180, -20, 200, 0}};
  for (int k = 0; k < 4; ++k) {
    run[1 + k] = draw::LineRecord({lines[k][0], lines[k][1]}, {lines[k][2], lines[k][3]},
                                  geometry::kFlagMember);
  }
  const int i = h.doc().AddPrimitive(5, run);
  StretchWindow window(&h.view(), {110, 10}, {90, -10}, false);
  PrimitiveRecord* r = h.doc().records() + i;
  std::vector<std::uint8_t> flags(5);
  ASSERT_TRUE(ClassifyRecord(window, r, 5, flags.data()));
  StretchRecord(r, 5, flags.data(), 0, 30, 0, true);
  // The handles (40, 20) and (120, -20) are outside the window and still rise by 30 with their
  // anchor, to (40, 50) and (120, 10). The first and last lines stay.
  const double want[4][4] = {{0, 0, 20, 20}, {40, 50, 100, 30}, {100, 30, 120, 10},
                             {180, -20, 200, 0}};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(r[1 + k].Get<double>(16 + 8 * j), want[k][j]) << k << j;
}

TEST_F(StretchTest, AWindowOverNothingBeepsAndAsksAgain) {
  // The line ends at x = 100 like the others, but at y = 50 it is out of the window's reach.
  h.doc().AddLine(0, 50, 100, 50, 0, 0);
  StartAndConfirm();
  // Beeps are counted from here, so earlier ones do not matter.
  const int beeps = h.beeps();
  CloseWindow();
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 0);
}

TEST_F(StretchTest, APreselectionIsNarrowedToWhatTheWindowTouches) {
  const int near = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  const int far = h.doc().AddLine(0, 50, 40, 50, 0, 0);
  // Both lines are selected before the command starts; the window then takes the far one out of
  // the selection.
  h.Select(near);
  h.Select(far);
  StartAndConfirm();
  CloseWindow();
  ASSERT_EQ(Command()->step(), 2);
  EXPECT_EQ(h.doc().selected_count(), 1);
  EXPECT_TRUE(h.doc().records()[near].flag() & geometry::kFlagSelected);
  EXPECT_FALSE(h.doc().records()[far].flag() & geometry::kFlagSelected);
}

TEST_F(StretchTest, TheSecondPointOnTheBaseBeepsAndAsksForTheBaseAgain) {
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  StartAndConfirm();
  CloseWindow();
  h.ClickAt(100, 0);
  const int beeps = h.beeps();
  // A shift of zero is refused: it beeps, returns to step 2 for a new base, and leaves no undo
  // step behind.
  h.ClickAt(100, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 2);
  EXPECT_EQ(h.undo_steps(), 0);
}

TEST_F(StretchTest, UndoAndRedoAreRefusedWhileTheWindowIsHeld) {
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  StartAndConfirm();
  // Before a window is closed the command answers 0 and does not hold the undo back.
  EXPECT_EQ(Command()->OnUndo(0), 0);
  CloseWindow();
  // Step 2 waits for the base and step 3 for the second point. In both, undo and redo answer 1
  // with a beep each, hence two beeps per pass.
  for (int step : {2, 3}) {
    ASSERT_EQ(Command()->step(), step);
    const int beeps = h.beeps();
    EXPECT_EQ(Command()->OnUndo(0), 1);
    EXPECT_EQ(Command()->OnRedo(0), 1);
    EXPECT_EQ(h.beeps(), beeps + 2);
    // Clicking the base takes the command from step 2 to step 3 for the second pass.
    if (step == 2) h.ClickAt(100, 0);
  }
}

TEST_F(StretchTest, FixedAmountsStretchAsTheWindowCloses) {
  // With the X check off, the stored 30 is ignored and the end moves by (0, 20) alone, from (100,
  // 0) to (100, 20).
  const struct {
    int x_check;
    double ex2, ey2;
  } cases[] = {{1, 130, 20}, {0, 100, 20}};
  for (const auto& c : cases) {
    // A harness of its own for each row, so that neither the drawing nor the profile carries over.
    EditHarness local;
    local.doc().AddLine(0, 0, 100, 0, 0, 0);
    local.profile().WriteInt("Stretch", "bXCheck", c.x_check);
    // Amounts are stored as text, unlike the checks, which are numbers.
    local.profile().WriteString("Stretch", "OffsetX", "30");
    local.profile().WriteString("Stretch", "OffsetY", "20");
    ASSERT_TRUE(local.StartMenu(kStretchByAmount));
    local.DialogOk();
    local.ClickAt(90, -10);
    // The stretch happens on this click; no base or second point follows.
    local.ClickAt(110, 10);
    const PrimitiveRecord* r = nullptr;
    for (const PrimitiveRecord* p : local.Live())
      if (p->type() == geometry::OBJ_LINE) r = p;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Get(r, line::x2), c.ex2) << c.x_check;
    EXPECT_EQ(Get(r, line::y2), c.ey2) << c.x_check;
    EXPECT_EQ(local.undo_steps(), 1);
  }
}

TEST_F(StretchTest, InvalidAmountsKeepTheDialogOpen) {
  // Refused: no shift at all, an empty field, a word instead of a number, and a number too large
  // to use.
  const struct {
    const char* x;
    const char* y;
  } cases[] = {{"0", "0"}, {"", "0"}, {"abc", "1"}, {"1e308", "0"}};
  for (const auto& c : cases) {
    EditHarness local;
    ASSERT_TRUE(local.StartMenu(kStretch));
    ui::CCommandDialog* d = local.app().CurrentOptionDialog();
    ASSERT_NE(d, nullptr);
    // The fixed amounts are switched on first, since they are what the check of the two fields is
    // about.
    d->UserSetChecked(CStretchDlg::kOffset, true);
    d->UserSetText(CStretchDlg::kOffsetX, c.x);
    d->UserSetText(CStretchDlg::kOffsetY, c.y);
    d->PressButton(1);
    // Lets the queued work finish, so that the message and the dialog's state can be read.
    local.RunUntilIdle();
    EXPECT_EQ(local.last_message(), platform::MessageText(CStretchDlg::kMessageInvalid)) << c.x;
    // The dialog must still be up, so the user can correct the entry.
    EXPECT_NE(local.app().CurrentOptionDialog(), nullptr) << c.x;
  }
}

TEST_F(StretchTest, ModesChooseTheFixedAmountsForTheRun) {
  // The profile says the opposite of what each menu entry stands for, so the expected value can
  // come from the entry alone.
  SetSetting("Offset", 1);
  ASSERT_TRUE(h.StartMenu(kStretchByMouse));
  EXPECT_EQ(Command()->settings().Offset, 0);
  // The first run is ended before the second starts with the other setting.
  h.DialogCancel();
  SetSetting("Offset", 0);
  ASSERT_TRUE(h.StartMenu(kStretchByAmount));
  EXPECT_EQ(Command()->settings().Offset, 1);
}

TEST_F(StretchTest, AFullDrawingEndsWithTheDataFullMessage) {
  // More lines ending in the window than a copy of them leaves room for.
  int lines = 0;
  // Fills until twice the used records exceed the capacity by more than 10. With a capacity of
  // 1000 it stops at 506 used, which leaves 494 free for a copy of 506.
  while (h.doc().used_count() * 2 <= h.doc().capacity() + 10) {
    // The starts climb by 1 so the lines differ, while the shared end (100, 0) puts every one of
    // them in the window.
    h.doc().AddLine(0, 20.0 + lines, 100, 0, 0, 0);
    ++lines;
  }
  // Pins the limit to the present capacity, so that the copy fails for lack of room instead of the
  // storage growing.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  StartAndConfirm();
  CloseWindow();
  ASSERT_EQ(Command()->step(), 2);
  h.ClickAt(100, 0);
  h.ClickAt(150, 0);
  EXPECT_EQ(h.last_message(), platform::MessageText(CStretch::kMessageFull));
  EXPECT_FALSE(h.Running());
  // The failed stretch leaves the drawing as it was: no line is longer, and none is lost or
  // doubled.
  for (const PrimitiveRecord* r : h.Live()) EXPECT_EQ(Get(r, line::x2), 100);
  EXPECT_EQ(h.LiveCount(), lines);
}

TEST_F(StretchTest, APolylineLosesTheSegmentsThatCollapse) {
  // (0,0) - (100,0) - (100,50): the corner and the last vertex... only the
  // vertex (100, 0) lies inside; moving it onto (0, 0) collapses the first
  // segment.
  const double xs[] = {0, 100, 100}, ys[] = {0, 0, 50};
  std::vector<PrimitiveRecord> poly(4);
  const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  h.doc().AddPrimitive(n, poly.data());
  StartAndConfirm();
  CloseWindow();
  h.ClickAt(100, 0);
  h.ClickAt(0, 0);
  std::vector<const PrimitiveRecord*> live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  const PrimitiveRecord* p = live[0];
  ASSERT_EQ(p->type(), geometry::OBJ_POLYLINE);
  // The header and the one segment left. It now starts at (0, 0), where the vertex went, and still
  // ends at (100, 50).
  ASSERT_EQ(p->nrec(), 2);
  EXPECT_EQ(Get(p + 1, line::x1), 0);
  EXPECT_EQ(Get(p + 1, line::y1), 0);
  EXPECT_EQ(Get(p + 1, line::x2), 100);
  EXPECT_EQ(Get(p + 1, line::y2), 50);
}

TEST_F(StretchTest, PackageContentsAreStretchedOnlyWhenAskedFor) {
  for (const int package : {0, 1}) {
    EditHarness local;
    PrimitiveRecord run[2] = {};
    run[0].set_type(geometry::OBJ_PACKAGE);
    run[0].set_nrec(2);
    run[1].set_type(geometry::OBJ_LINE);
    run[1].set_nrec(1);
    // The rest of the record is zero, so this one value makes the line (0, 0) to (100, 0).
    Set(run + 1, line::x2, 100.0);
    local.doc().AddPrimitive(2, run);
    local.profile().WriteInt("Stretch", "Package", package);
    ASSERT_TRUE(local.StartMenu(kStretch));
    local.DialogOk();
    local.ClickAt(90, -10);
    local.ClickAt(110, 10);
    if (package == 0) {
      // The package is one figure, not wholly inside: nothing to stretch.
      EXPECT_EQ(dynamic_cast<CStretch*>(local.app().current_command())->step(), 0);
      continue;
    }
    // Reached with "Package" on alone: the window then caught the line's end inside the package.
    local.ClickAt(100, 0);
    local.ClickAt(130, 0);
    const std::vector<const PrimitiveRecord*> live = local.Live();
    // The package stays one figure, with the changed line still as its member.
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(live[0]->type(), geometry::OBJ_PACKAGE);
    EXPECT_EQ(Get(live[0] + 1, line::x1), 0);
    EXPECT_EQ(Get(live[0] + 1, line::x2), 130);
  }
}

TEST_F(StretchTest, AFaceWithHolesIsStretchedByItsOutlineAndHoles) {
  namespace l3 = geometry::fields::line3d;
  // The outer square (0, 0)-(100, 100) and a hole triangle with its apex
  // at (40, 60); the window closes over the apex alone.
  auto polygon = [](std::vector<std::array<double, 2>> pts) {
    // Builds a header followed by one line per side; the heights stay 0 from the empty record.
    std::vector<PrimitiveRecord> r(1);
    r[0].set_type(geometry::OBJ_3DPOLY);
    for (std::size_t k = 0; k < pts.size(); ++k) {
      PrimitiveRecord l{};
      l.set_type(geometry::OBJ_3DLINE);
      l.set_flag(geometry::kFlagMember);
      const auto& a = pts[k];
      // The remainder leads from the last point back to the first, which closes the outline.
      const auto& b = pts[(k + 1) % pts.size()];
      Set(&l, l3::x1, a[0]);
      Set(&l, l3::y1, a[1]);
      Set(&l, l3::x2, b[0]);
      Set(&l, l3::y2, b[1]);
      r.push_back(l);
    }
    // Set last, when the number of sides is known; it counts the header too.
    r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
    return r;
  };
  std::vector<PrimitiveRecord> run(1);
  run[0].set_type(geometry::OBJ_3DHOLE);
  // The outline comes first and the hole after it, both as complete polygons inside the one face.
  for (const auto& part : {polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                           polygon({{20, 20}, {60, 20}, {40, 60}})})
    run.insert(run.end(), part.begin(), part.end());
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  ASSERT_GE(h.doc().AddPrimitive(static_cast<int>(run.size()), run.data()), 0);
  ASSERT_TRUE(h.StartMenu(kStretch));
  h.DialogOk();
  h.ClickAt(30, 50);
  h.ClickAt(50, 70);
  // Base and target differ by (0, 20), which takes the apex from (40, 60) to (40, 80).
  h.ClickAt(40, 60);
  h.ClickAt(40, 80);
  EXPECT_EQ(h.undo_steps(), 1);
  const std::vector<const PrimitiveRecord*> live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  const PrimitiveRecord* r = live[0];
  ASSERT_EQ(r->type(), geometry::OBJ_3DHOLE);
  ASSERT_EQ(r->nrec(), 10);
  // The apex moved with both its lines; the hole's base and the outer
  // square stayed.
  EXPECT_EQ(Get(r + 8, l3::x2), 40);
  EXPECT_EQ(Get(r + 8, l3::y2), 80);
  EXPECT_EQ(Get(r + 9, l3::y1), 80);
  EXPECT_EQ(Get(r + 7, l3::y1), 20);
  EXPECT_EQ(Get(r + 7, l3::y2), 20);
  EXPECT_EQ(Get(r + 3, l3::y2), 100);
}

TEST_F(StretchTest, ADimensionFollowsItsEndAndGetsANewDisplayPackage) {
  const int i = AddDimension(h.doc());
  ASSERT_GE(i, 0);
  // Makes the display package that draws the dimension, so the drawing holds two figures that
  // belong together.
  h.doc().RegenerateDimensions(0);
  auto count = [&](int type) {
    int n = 0;
    // Each comparison adds 1 or 0, so n counts the live records of that type.
    for (const PrimitiveRecord* r : h.Live()) n += r->type() == type;
    return n;
  };
  ASSERT_EQ(count(geometry::OBJ_PACKAGE), 1);
  // The dimension is chosen with its display package beforehand.
  h.doc().SelectAll(1, 0, 1);
  h.doc().CountSelected();
  StartAndConfirm();
  // Reaches from y = -10 to 110 and so holds the right extension line's origin and the right end
  // of the dimension line.
  h.ClickAt(90, -10);
  h.ClickAt(110, 110);
  ASSERT_EQ(Command()->step(), 2);
  h.ClickAt(100, 0);
  h.ClickAt(120, 0);
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(count(geometry::OBJ_DIM), 1);
  // One package again: the old display is replaced by a new one and not left beside it.
  EXPECT_EQ(count(geometry::OBJ_PACKAGE), 1);
  for (const PrimitiveRecord* r : h.Live()) {
    if (r->type() != geometry::OBJ_DIM) continue;
    const DimensionParts parts = FindDimensionParts(r, r->nrec());
    // The dimension line's end, the extension line and the shown value must agree on 120, or the
    // dimension would show a length it does not have.
    EXPECT_EQ(r[parts.line].Get<double>(32), 120);
    EXPECT_EQ(r[parts.ext2].Get<double>(16), 120);
    EXPECT_NEAR(Get(r + parts.text, geometry::fields::text::value), 120, 1e-9);
  }
  h.doc().OnEditUndo();
  // The undo brings back the old dimension and its old display, without doubling either.
  EXPECT_EQ(count(geometry::OBJ_DIM), 1);
  EXPECT_EQ(count(geometry::OBJ_PACKAGE), 1);
  for (const PrimitiveRecord* r : h.Live()) {
    if (r->type() != geometry::OBJ_DIM) continue;
    const DimensionParts parts = FindDimensionParts(r, r->nrec());
    EXPECT_EQ(r[parts.line].Get<double>(32), 100);
  }
}

// A dimension's new value is its length over the writing-scale factor, as
// the dimension commands give it, at 1:100 as at 1:1.
TEST(StretchDimensions, TheNewValueIsTheLengthOverTheWritingScaleFactor) {
  // The end moves from 100 to 120. A writing factor of 2 makes the value 120 / 2 = 60, and the
  // drawing scale of 0.01 changes nothing.
  const struct {
    double drawing_scale, writing_factor, value;
  } cases[] = {{1, 1, 120}, {0.01, 1, 120}, {0.01, 2, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drawing_scale << " " << c.writing_factor);
    EditHarness h;
    h.doc().page_settings().drawing_scale = c.drawing_scale;
    h.doc().text_values().annotation_factor = c.writing_factor;
    ASSERT_GE(AddDimension(h.doc()), 0);
    h.doc().RegenerateDimensions(0);
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    ASSERT_TRUE(h.StartMenu(kStretch));
    h.DialogOk();
    h.ClickAt(90, -10);
    h.ClickAt(110, 110);
    h.ClickAt(100, 0);
    h.ClickAt(120, 0);
    int dimensions = 0;
    for (const PrimitiveRecord* r : h.Live()) {
      if (r->type() != geometry::OBJ_DIM) continue;
      ++dimensions;
      const DimensionParts parts = FindDimensionParts(r, r->nrec());
      // The geometry is the same in each row; the factor acts on the shown value alone.
      EXPECT_EQ(r[parts.line].Get<double>(32), 120);
      EXPECT_NEAR(Get(r + parts.text, geometry::fields::text::value), c.value, 1e-9);
    }
    // Guards the loop above, whose checks would pass unseen if no dimension were left.
    EXPECT_EQ(dimensions, 1);
  }
}

// The annotations of `source` grouped with their display packages into
// one plain package in `local`, stretched there with "Package" on by the
// window from a to b and the displacement from `from` to `to`. The
// annotation of `type` inside the group afterwards; null (with a failure)
// unless the stretch took one undo step and left one group holding one
// such annotation beside one display package.
const PrimitiveRecord* StretchGrouped(EditHarness& source, EditHarness& local, int type,
                                      command::Point2d a, command::Point2d b,
                                      command::Point2d from, command::Point2d to) {
  // Source serves just to build the annotation with its display; the stretch runs in local, which
  // holds nothing but the group.
  const std::vector<PrimitiveRecord> run = GroupedInPlainPackage(source);
  if (local.doc().AddPrimitive(static_cast<int>(run.size()), run.data()) < 0) return nullptr;
  local.profile().WriteInt("Stretch", "Package", 1);
  if (!local.StartMenu(kStretch)) return nullptr;
  local.DialogOk();
  local.ClickAt(a.x, a.y);
  local.ClickAt(b.x, b.y);
  local.ClickAt(from.x, from.y);
  local.ClickAt(to.x, to.y);
  EXPECT_EQ(local.undo_steps(), 1);
  const std::vector<const PrimitiveRecord*> live = local.Live();
  if (live.size() != 1u || live[0]->type() != geometry::OBJ_PACKAGE) {
    ADD_FAILURE() << "the group did not stay one package";
    return nullptr;
  }
  const PrimitiveRecord* group = live[0];
  const PrimitiveRecord* found = nullptr;
  int annotations = 0, packages = 0;
  // Positions are counted from the group's header, hence the addition to group below.
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(group, 0, group->nrec())) {
    const PrimitiveRecord* r = group + m.index;
    packages += r->type() == geometry::OBJ_PACKAGE;
    if (r->type() == type) ++annotations, found = r;
  }
  EXPECT_EQ(annotations, 1);
  EXPECT_EQ(packages, 1) << "one display package beside the annotation";
  // The pointer leads into local's document, so the caller has to keep that harness alive while it
  // reads the result.
  return annotations == 1 && packages == 1 ? found : nullptr;
}

TEST_F(StretchTest, ADimensionInsideAPackageFollowsItsEndWithPackageOn) {
  // A dimension with its display package, grouped into a plain package.
  EditHarness source;
  ASSERT_GE(AddDimension(source.doc()), 0);
  source.doc().RegenerateDimensions(0);
  EditHarness local;
  // The same window and shift as for a dimension standing alone, so the same 120 is expected for
  // the line, the extension line and the value.
  const PrimitiveRecord* r =
      StretchGrouped(source, local, geometry::OBJ_DIM, {90, -10}, {110, 110}, {100, 0}, {120, 0});
  ASSERT_NE(r, nullptr);
  const DimensionParts parts = FindDimensionParts(r, r->nrec());
  EXPECT_EQ(r[parts.line].Get<double>(32), 120);
  EXPECT_EQ(r[parts.ext2].Get<double>(16), 120);
  EXPECT_NEAR(Get(r + parts.text, geometry::fields::text::value), 120, 1e-9);
}

TEST_F(StretchTest, ALeaderInsideAPackageFollowsItsLastVertexWithPackageOn) {
  // The leader (0, 50), (50, 50), (100, 0) with its text at the last
  // vertex and its display package, grouped into a plain package.
  EditHarness source;
  ASSERT_GE(AddLeader(source.doc()), 0);
  source.doc().RegenerateLeaders(0);
  EditHarness local;
  // The window holds the last vertex alone, and the shift is (110, 5) - (100, 0) = (10, 5).
  const PrimitiveRecord* l =
      StretchGrouped(source, local, geometry::OBJ_LEADER, {90, -10}, {110, 10}, {100, 0}, {110, 5});
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l[1].Get<double>(32), 50);  // the first line keeps its end
  EXPECT_EQ(l[2].Get<double>(32), 110);
  EXPECT_EQ(l[2].Get<double>(40), 5);
  for (int k = 3; k < l->nrec(); k += std::max<int>(1, l[k].nrec())) {
    if (l[k].type() != geometry::OBJ_TEXT && l[k].type() != geometry::OBJ_NUMTEXT) continue;
    EXPECT_EQ(Get(l + k, text::x), 110);
    EXPECT_EQ(Get(l + k, text::y), 5);
  }
}

TEST_F(StretchTest, DraggingShowsTheStretchedCopy) {
  SetSetting("Drag", 1);
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  StartAndConfirm();
  CloseWindow();
  h.ClickAt(100, 0);
  h.MoveAt(130, 10);
  // The reference is kept across both moves, so the preview has to be refilled in this same
  // buffer.
  const geometry::RecordBuffer& preview = Command()->preview();
  ASSERT_GE(preview.count(), 1);
  EXPECT_EQ(Get(&preview[0], line::x2), 130);
  EXPECT_EQ(Get(&preview[0], line::y2), 10);
  h.MoveAt(120, 0);
  // Each move starts again from the drawing's own line. If shifts added up, the second move of
  // (20, 0) would give 150 and not 120.
  EXPECT_EQ(Get(&preview[0], line::x2), 120);
  EXPECT_EQ(Get(&preview[0], line::y2), 0);
  // The drawing is unchanged until the second click.
  EXPECT_EQ(Get(OnlyLine(), line::x2), 100);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

// Starts the variant with a third amount; its dialog uses a template of its own.
constexpr int kStretch3D = 33151;

TEST(Stretch3DDisplacement, ClickedPointsStayInThePlaneOfTheView) {
  const struct {
    // The points differ by (10, 20, 30). For clicked points projections 0 and 1 drop the z part, 2
    // and 4 the x part, 3 and 5 the y part, and 6 keeps the full shift.
    int projection;
    // Typed coordinates keep all three parts even in a plane view, as the last two rows show for
    // projections 0 and 2.
    bool typed;
    double dx, dy, dz;
  } cases[] = {
      {0, false, 10, 20, 0},  {1, false, 10, 20, 0},  {2, false, 0, 20, 30},
      {4, false, 0, 20, 30},  {3, false, 10, 0, 30},  {5, false, 10, 0, 30},
      {6, false, 10, 20, 30}, {0, true, 10, 20, 30},  {2, true, 10, 20, 30},
  };
  for (const auto& c : cases) {
    EditHarness h;
    // The displacement is computed without starting the command; the view is passed in directly.
    CStretch3D command;
    h.view().projection = c.projection;
    const command::Point3d d = command.CalcDisplacement(&h.view(), {1, 2, 3}, {11, 22, 33}, c.typed);
    EXPECT_EQ(d.x, c.dx) << c.projection << c.typed;
    EXPECT_EQ(d.y, c.dy) << c.projection << c.typed;
    EXPECT_EQ(d.z, c.dz) << c.projection << c.typed;
  }
}

TEST(Stretch3DCommand, FixedAmountsWithOnlyZLiftWhatLiesInside) {
  EditHarness h;
  // Bottom 0 and thickness 50. Both ends lie in the window, while the second line at y = 50 is
  // outside.
  h.doc().AddLine(95, 0, 105, 0, 0, 50);
  h.doc().AddLine(0, 50, 40, 50, 0, 50);
  h.profile().WriteInt("Stretch", "Offset", 1);
  // With X and Y unchecked, the Z amount alone is enough for a valid stretch.
  h.profile().WriteInt("Stretch", "bXCheck", 0);
  h.profile().WriteInt("Stretch", "bYCheck", 0);
  h.profile().WriteString("Stretch", "OffsetZ", "200");
  ASSERT_TRUE(h.StartMenu(kStretch3D));
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->template_id(), CStretchDlg::kTemplate3DId);
  h.DialogOk();
  h.ClickAt(90, -10);
  h.ClickAt(110, 10);
  EXPECT_EQ(h.undo_steps(), 1);
  for (const PrimitiveRecord* r : h.Live()) {
    // The lines never leave their place in the plan, so y still tells them apart after the
    // stretch.
    const bool inside = Get(r, line::y1) == 0;
    EXPECT_EQ(Get(r, line::h), inside ? 200 : 0);
    // Seen from above, bottom and top are both inside, so the line rises whole from 0 to 200 and
    // its thickness stays 50.
    EXPECT_EQ(Get(r, line::t), 50);
    EXPECT_EQ(Get(r, line::x1), inside ? 95 : 0);
  }
}

TEST(Stretch3DCommand, AllThreeAmountsZeroAreRefused) {
  EditHarness h;
  ASSERT_TRUE(h.StartMenu(kStretch3D));
  ui::CCommandDialog* d = h.app().CurrentOptionDialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CStretchDlg::kOffset, true);
  d->UserSetText(CStretchDlg::kOffsetX, "0");
  d->UserSetText(CStretchDlg::kOffsetY, "0");
  d->UserSetText(CStretchDlg::kOffsetZ, "0");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), platform::MessageText(CStretchDlg::kMessageInvalid));
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  // The same dialog is still open after the refusal, and one amount other than zero makes it
  // valid.
  d->UserSetText(CStretchDlg::kOffsetZ, "5");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
}

TEST(Stretch3DCommand, ASecondPointOnTheBaseInAllThreeIsRefused) {
  EditHarness h;
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  ASSERT_TRUE(h.StartMenu(kStretch3D));
  h.DialogOk();
  h.ClickAt(90, -10);
  h.ClickAt(110, 10);
  h.ClickAt(100, 0);
  const int beeps = h.beeps();
  // Clicked in the same spot, the points differ in none of the three directions, so the click is
  // refused.
  h.ClickAt(100, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(100, 0);  // the base point again
  h.ClickAt(130, 0);
  // The refused attempt left no step; the one counted is the stretch by (30, 0), which takes the
  // end from 100 to 130.
  EXPECT_EQ(h.undo_steps(), 1);
  for (const PrimitiveRecord* r : h.Live()) EXPECT_EQ(Get(r, line::x2), 130);
}

}  // namespace
}  // namespace commands::edit::testing
