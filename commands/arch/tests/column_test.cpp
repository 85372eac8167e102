/*
 * Tests the column outline at two levels. The geometry tests pass a ColumnSettings and a click
 * point straight to BuildOutline and compare the records it writes into a fixed array with worked
 * coordinates. The command tests drive the same outline through ColumnHarness: profile values or
 * dialog entries become the settings, and clicks add outlines that are read back with Live().
 * Begin() leaves the figure dialog open, so a test has to answer it, with OK or a pick button,
 * before its clicks reach the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/column_command.h"
#include "commands/arch/column_geometry.h"
#include "commands/draw/tests/draw_test_support.h"
#include "platform/messages.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace fl = geometry::fields::line;
namespace fc = geometry::fields::circle;

// Directed: ExpectSegment compares start with start and end with end, so a side drawn the other
// way round fails.
struct Segment {
  double x1, y1, x2, y2;
};

// The type is asserted first because the line fields mean nothing on another kind of record. A
// failed assertion returns from this helper alone; the calling test goes on.
void ExpectSegment(const PrimitiveRecord& r, Segment s, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(r.type(), geometry::OBJ_LINE);
  EXPECT_NEAR(Get(&r, fl::x1), s.x1, 1e-9);
  EXPECT_NEAR(Get(&r, fl::y1), s.y1, 1e-9);
  EXPECT_NEAR(Get(&r, fl::x2), s.x2, 1e-9);
  EXPECT_NEAR(Get(&r, fl::y2), s.y2, 1e-9);
}

// Everything else keeps its default, which the tests rely on: no figure, no offset, no rotation,
// and the lower-left corner on the click.
ColumnSettings Sized(double q, double r) {
  ColumnSettings s;
  s.SizeX = q;
  s.SizeY = r;
  return s;
}

TEST(ColumnOutline, EachOriginPutsItsPointOfTheRectangleOnTheClick) {
  // 600 x 400 placed at (1000, 500): the lower-left corner for each origin.
  const struct {
    int origin;
    // The codes count along x and then up in y, so u = 1000 - 300 * (origin % 3) and w = 500 - 200
    // * (origin / 3). Origin 5 gives 1000 - 600 = 400 and 500 - 200 = 300. Code 9 is out of range
    // and behaves like 0.
    double u, w;
  } cases[] = {{0, 1000, 500}, {1, 700, 500}, {2, 400, 500}, {3, 1000, 300}, {4, 700, 300},
               {5, 400, 300},  {6, 1000, 100}, {7, 700, 100}, {8, 400, 100}, {9, 1000, 500}};
  for (const auto& c : cases) {
    ColumnSettings s = Sized(600, 400);
    s.Origin = c.origin;
    PrimitiveRecord out[kColumnOutlineRecords];
    ASSERT_EQ(BuildOutline(s, 1000, 500, 0, out), 4);
    const std::string what = "origin " + std::to_string(c.origin);
    // The sides run counter-clockwise from the lower-left corner, each starting where the one
    // before it ended.
    ExpectSegment(out[0], {c.u, c.w, c.u + 600, c.w}, what);
    ExpectSegment(out[1], {c.u + 600, c.w, c.u + 600, c.w + 400}, what);
    ExpectSegment(out[2], {c.u + 600, c.w + 400, c.u, c.w + 400}, what);
    ExpectSegment(out[3], {c.u, c.w + 400, c.u, c.w}, what);
    // The end mark is not part of the returned count, so the array needs room for one record more
    // than the outline.
    EXPECT_EQ(out[4].type(), geometry::EMARK);
  }
}

TEST(ColumnOutline, FiguresFollowTheSides) {
  // Half the diagonal, about 360.56: the circle about the centre (300, 200) passes through all
  // four corners.
  const double d = std::sqrt(600.0 * 600 + 400 * 400) / 2;
  const Segment ac{0, 0, 600, 400}, bd{600, 0, 0, 400};
  const struct {
    int figure;
    // The lines stored after the four sides, in order. Figures 6 and 7 start at the middle of the
    // left or right side, at height 200, and run to the two corners opposite.
    std::vector<Segment> lines;
    bool circle;
    int preview;
  } cases[] = {
      {0, {}, false, 4},
      {1, {ac, bd}, false, 6},
      {2, {ac}, false, 5},
      {3, {bd}, false, 5},
      {4, {}, true, 6},
      {5, {ac, bd}, true, 8},
      {6, {{0, 200, 600, 0}, {0, 200, 600, 400}}, false, 6},
      {7, {{600, 200, 0, 0}, {600, 200, 0, 400}}, false, 6},
  };
  for (const auto& c : cases) {
    const std::string what = "figure " + std::to_string(c.figure);
    ColumnSettings s = Sized(600, 400);
    s.Figure = c.figure;
    PrimitiveRecord out[kColumnOutlineRecords];
    const int n = BuildOutline(s, 0, 0, 0, out);
    // A circle occupies two records, hence the 2: figure 5 has 4 sides, 2 diagonals and a circle,
    // which makes 8.
    EXPECT_EQ(n, 4 + static_cast<int>(c.lines.size()) + (c.circle ? 2 : 0)) << what;
    EXPECT_EQ(OutlinePreviewCount(s), c.preview) << what;
    for (size_t i = 0; i < c.lines.size(); ++i) ExpectSegment(out[4 + i], c.lines[i], what);
    if (c.circle) {
      // The circle comes after any diagonals, at index 4 for figure 4 and index 6 for figure 5.
      const PrimitiveRecord& circle = out[4 + c.lines.size()];
      ASSERT_EQ(circle.type(), geometry::OBJ_CIRCLE) << what;
      EXPECT_NEAR(Get(&circle, fc::x), 300, 1e-9);
      EXPECT_NEAR(Get(&circle, fc::y), 200, 1e-9);
      EXPECT_NEAR(Get(&circle, fc::r), d, 1e-9);
    }
  }
}

TEST(ColumnOutline, PolylineWithFigureFiveIsFourPrimitivesOfNineRecords) {
  ColumnSettings s = Sized(600, 400);
  s.Figure = 5;
  s.PolyLineChk = 1;
  PrimitiveRecord out[kColumnOutlineRecords];
  // One polyline head, four sides, two diagonals and two records for the circle make nine.
  ASSERT_EQ(BuildOutline(s, 0, 0, 0, out), 9);
  EXPECT_EQ(out[0].type(), geometry::OBJ_POLYLINE);
  // The head counts itself with its four sides; the diagonals and the circle stay separate
  // primitives.
  EXPECT_EQ(out[0].nrec(), 5);
  EXPECT_EQ(Get(&out[0], geometry::fields::polyline::polyflag), 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(out[i].flag() & 8, 8) << "side " << i;
  int primitives = 0;
  for (auto span : geometry::WalkPrimitives(out, 9)) {
    (void)span;
    ++primitives;
  }
  EXPECT_EQ(primitives, 4);
  EXPECT_EQ(OutlinePreviewCount(s), 9) << "the preview shows the head and everything after it";
}

TEST(ColumnOutline, TurnsAboutTheClickedPoint) {
  // Centred and turned by 90 degrees: 400 wide and 600 deep, still centred.
  ColumnSettings s = Sized(600, 400);
  s.Origin = 4;
  s.RotateChk = 1;
  s.Rotate = 90;
  PrimitiveRecord out[kColumnOutlineRecords];
  ASSERT_EQ(BuildOutline(s, 100, 100, 0, out), 4);
  // The extents are compared instead of single sides, so the check does not depend on which corner
  // the turned outline starts from.
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (int i = 0; i < 4; ++i) {
    for (auto [x, y] : {std::pair{Get(&out[i], fl::x1), Get(&out[i], fl::y1)},
                        std::pair{Get(&out[i], fl::x2), Get(&out[i], fl::y2)}}) {
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
  }
  // Turned, the rectangle reaches 200 either side of x = 100 and 300 either side of y = 100.
  EXPECT_NEAR(xmin, -100, 1e-9);
  EXPECT_NEAR(xmax, 300, 1e-9);
  EXPECT_NEAR(ymin, -200, 1e-9);
  EXPECT_NEAR(ymax, 400, 1e-9);

  // An offset rectangle swings about the click, not about the offset point;
  // the drafter's angle adds to the rotation.
  ColumnSettings o = Sized(100, 100);
  o.OffsetXChk = 1;
  o.OffsetX = 1000;
  o.RotateChk = 1;
  o.Rotate = 60;
  // The angles add to 60 + 30 = 90 degrees, which carries the offset corner (1000, 0) round the
  // click to (0, 1000).
  ASSERT_EQ(BuildOutline(o, 0, 0, 30, out), 4);
  EXPECT_NEAR(Get(&out[0], fl::x1), 0, 1e-9);
  EXPECT_NEAR(Get(&out[0], fl::y1), 1000, 1e-9);
  // The offset is off: its value is not used.
  o.OffsetXChk = 0;
  ASSERT_EQ(BuildOutline(o, 0, 0, 30, out), 4);
  EXPECT_NEAR(Get(&out[0], fl::x1), 0, 1e-9);
  EXPECT_NEAR(Get(&out[0], fl::y1), 0, 1e-9);
}

TEST(ColumnOutline, ZeroSizesGiveZeroLengthSidesAndNonFiniteGivesNothing) {
  ColumnSettings s;
  s.Figure = 4;
  PrimitiveRecord out[kColumnOutlineRecords];
  // Zero sizes are accepted and the record count does not shrink: four sides of no length and the
  // two records of a circle.
  ASSERT_EQ(BuildOutline(s, 5, 7, 0, out), 6);
  ExpectSegment(out[0], {5, 7, 5, 7}, "degenerate side");
  s.SizeX = std::nan("");
  EXPECT_EQ(BuildOutline(s, 5, 7, 0, out), 0);
  // The array still held the previous outline, so the end mark must be written at index 0 for a
  // reader to find an empty list.
  EXPECT_EQ(out[0].type(), geometry::EMARK);
}

TEST(ColumnOutline, OriginCodesAndFoldedAngles) {
  for (int origin = 0; origin <= 8; ++origin)
    EXPECT_EQ(PickerToColumnOrigin(ColumnOriginToPicker(origin)), origin);
  // The picker numbers its points differently, so two fixed values are checked as well; a round
  // trip alone would also pass if both conversions changed nothing.
  EXPECT_EQ(ColumnOriginToPicker(4), 5);
  EXPECT_EQ(ColumnOriginToPicker(8), 10);
  // The direction is folded to its acute angle with the x axis: (-10, 10) points at 135 degrees
  // and gives 45, and the next one points at 240 and gives 60.
  EXPECT_NEAR(FoldedAngle({10, 0, 0}, {0, 10, 0}), 45, 1e-9);
  EXPECT_NEAR(FoldedAngle({0, 0, 0}, {-10, -10 * std::sqrt(3.0), 0}), 60, 1e-9);
}

// ----- The command

struct ColumnHarness : draw::testing::DrawHarness {
  ColumnHarness() {
    RegisterArchCommands();
    app().CreateCommands();
  }
  // Null when no command runs or another one is current, which is how a test sees that the column
  // command has ended.
  CColumn* Command() { return dynamic_cast<CColumn*>(app().current_command()); }
  draw::CBoxFigureDlg* Dialog() {
    return dynamic_cast<draw::CBoxFigureDlg*>(app().CurrentOptionDialog());
  }
  // Started by its keyword, as a macro or another command starts it (the
  // typed word "column" is the box's menu item).
  void Begin() {
    app().StartCommand(0, "column", 0, false);
    RunUntilIdle();
  }
};

using D = draw::CBoxFigureDlg;

TEST(ColumnCommand, KeywordShowsTheFigureDialogThenPlacesOutlinesClickByClick) {
  ColumnHarness h;
  h.Begin();
  ASSERT_NE(h.Dialog(), nullptr) << "the dialog always comes first";
  EXPECT_TRUE(h.Dialog()->Enabled(D::kGroupCheck));
  // With the group check off, the controls that depend on it must be disabled.
  for (int id : {D::kGroupNo, D::kGroupFree, D::kGroupPick, D::kGroupCont, D::kSwitch})
    EXPECT_FALSE(h.Dialog()->Enabled(id)) << id;
  h.Dialog()->origin().Choose(ColumnOriginToPicker(4));
  h.DialogOk({{D::kSizeX, "600"}, {D::kSizeY, "400"}});
  ASSERT_NE(h.Command(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CColumn::kPrompt));
  EXPECT_EQ(h.app().GetProfileDouble("Column", "SizeX", 0), 600);
  EXPECT_EQ(h.profile().GetInt("Column", "Origin", -1), 4);
  EXPECT_EQ(h.profile().GetInt("Column", "GroupNo", -1), -1) << "never written";
  h.MoveAt(300, 300);
  EXPECT_EQ(h.Command()->request().rubber_count, 4);
  // Counted after the dialog has closed, so the differences below come from the clicks alone.
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  auto live = h.Live();
  ASSERT_EQ(live.size(), 4u);
  ExpectSegment(*live[0], {-300, -200, 300, -200}, "first side");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.ClickAt(1000, 0);
  EXPECT_EQ(h.Live().size(), 8u);
  EXPECT_EQ(h.undo_steps(), steps + 2);
  // The right button brings the dialog back.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(h.Dialog(), nullptr);
}

TEST(ColumnCommand, GroupCheckGivesEachOutlineTheLowestFreeGroup) {
  ColumnHarness h;
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().RecordAt(0)->set_group(1);
  h.profile().WriteInt("Column", "GroupChk", 1);
  h.profile().WriteString("Column", "SizeX", "10");
  h.profile().WriteString("Column", "SizeY", "10");
  h.Begin();
  h.DialogOk();
  // Read before the clicks, since each outline is placed under a group of its own.
  const int current = h.doc().current_attributes().group;
  h.ClickAt(100, 0);
  h.ClickAt(200, 0);
  auto live = h.Live();
  ASSERT_EQ(live.size(), 9u);
  // The existing line holds group 1, so the first outline (entries 1 to 4) takes 2, and that in
  // turn leaves 3 for the second (entries 5 to 8).
  EXPECT_EQ(live[1]->group(), 2);
  EXPECT_EQ(live[4]->group(), 2);
  EXPECT_EQ(live[5]->group(), 3);
  EXPECT_EQ(h.doc().current_attributes().group, current) << "the current group comes back";
}

TEST(ColumnCommand, ValuesTakenFromTheDrawing) {
  const struct {
    int button;
    double x0, y0, x1, y1;
    double ColumnSettings::*member;
    // Sizes are distances without sign, offsets keep theirs: going from x = 400 to x = 100 gives a
    // size of 300 but an offset of -300. The rotation direction of 135 degrees folds to 45.
    double expected;
  } cases[] = {
      {D::kSizeXPick, 400, 0, 100, 50, &ColumnSettings::SizeX, 300},
      {D::kSizeYPick, 0, 50, 10, 0, &ColumnSettings::SizeY, 50},
      {D::kXPick, 400, 0, 100, 50, &ColumnSettings::OffsetX, -300},
      {D::kYPick, 0, 50, 10, 0, &ColumnSettings::OffsetY, -50},
      {D::kRotatePick, 10, 0, 0, 10, &ColumnSettings::Rotate, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ColumnHarness h;
    h.Begin();
    ASSERT_NE(h.Dialog(), nullptr);
    if (h.Dialog()->short_layout()) h.Dialog()->PressButton(D::kLayout);  // the offset rows
    h.Dialog()->PressButton(c.button);
    h.RunUntilIdle();
    ASSERT_EQ(h.Dialog(), nullptr);
    h.ClickAt(c.x0, c.y0);
    h.ClickAt(c.x1, c.y1);
    h.RunUntilIdle();
    ASSERT_NE(h.Dialog(), nullptr) << "the dialog comes back";
    EXPECT_NEAR(h.Command()->settings().*c.member, c.expected, 1e-9);
    EXPECT_EQ(h.Command()->settings().OffsetXChk, 0) << "the check box stays as it was";
  }
}

TEST(ColumnCommand, FullDrawingShowsItsMessageAndAddsNothing) {
  ColumnHarness h;
  h.profile().WriteString("Column", "SizeX", "10");
  h.profile().WriteString("Column", "SizeY", "10");
  // Too small for the four sides. The outline is added whole or not at all, so neither a side nor
  // an undo step may remain.
  h.LimitStore(2);
  h.Begin();
  h.DialogOk();
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), platform::MessageText(CColumn::kMessageFull));
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_TRUE(h.Live().empty());
  EXPECT_EQ(h.undo_steps(), steps);
}

}  // namespace
}  // namespace commands::arch
