// The listings of primitive measuring beyond plain lines and arcs: every
// value of one picked primitive (the kind all), texts, blocks and packages
// in the selection listings, and the measures of a 3D view.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/measure/measure_command.h"
#include "analysis/measure/tests/measure_test_support.h"
#include "platform/cp932.h"

namespace analysis::measure {
namespace {

using testing::MeasureHarness;
using V = std::vector<std::string>;
namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// Drives the harness's one DIST command through its dialog and reads the text list back. The list
// keeps growing over the runs of a test, so a test with several runs can compare just the tail,
// while a first run can be compared whole. The number in brackets is a running total, which starts
// afresh with each run.
class MeasureListingTest : public ::testing::Test {
 protected:
  // Primitive measuring of a kind as stored settings bring it (the dialog
  // itself offers neither coordinates nor all with every option), plain
  // number styles, OK.
  void StartPrimitiveKind(int kind) {
    // An ASSERT leaves only this helper, not the test that called it, so the caller goes on even
    // after a failed start.
    ASSERT_TRUE(h.StartDist());
    CMeasureDlg* d = h.Dialog();
    ASSERT_NE(d, nullptr);
    d->UserSetChecked(CMeasureDlg::kPrimitive, true);
    // Sets all six kinds, so that just the wanted one is checked whatever was checked before.
    for (int i = 0; i < 6; ++i) d->SetChecked(CMeasureDlg::kKindFirst + i, i == kind);
    // Must come before OK, as the listing is formatted by these styles: three decimals with
    // trailing zeros dropped, so 18.8496 is expected as 18.85 and 5.000 as 5.
    for (document::TextStyle& s : d->styles) s = testing::PlainStyle();
    d->PressButton(1);
    h.RunUntilIdle();
  }
  // The selection listing of a kind over every primitive of the drawing.
  V ListAll(int kind) {
    // Selected before the command starts, so that the selection is already there when OK is
    // pressed.
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    StartPrimitiveKind(kind);
    // The listing is finished once the dialog is open again; as long as it is not, the selection
    // is ended by hand.
    if (!h.Dialog()) {
      h.Command()->OnSelectionDone(2, &h.view());
      h.RunUntilIdle();
    }
    return h.List();
  }
  // The kind all: the primitive `index` is found at `at`.
  V PickAll(int index, command::Point2d at) {
    // The scripted pick names the primitive and 0, whichever segment is meant, so a segment mark
    // in the list has to come from the clicked point itself.
    h.view().picks_script.nearest[command::testing::FakePicks::At(at)] = {0xFFFFFFFF, {{index, 0}}};
    StartPrimitiveKind(kAll);
    EXPECT_EQ(h.last_prompt(), "測定図形を指示");
    h.ClickAt(at.x + 50, at.y + 50);  // nothing there: the pick again
    EXPECT_EQ(h.last_prompt(), "測定図形を指示");
    EXPECT_EQ(h.Dialog(), nullptr);
    h.ClickAt(at.x, at.y);
    EXPECT_NE(h.Dialog(), nullptr);
    // The dialog is left open; a test presses button 2 before it starts another run.
    return h.List();
  }
  // Builds a header record followed by one line record per segment, so n points take n records:
  // four points give the header and three lines. At least one point is needed. `closed` only sets
  // the flag and adds no side, so the caller repeats the first point at the end.
  int AddPolyline(const std::vector<std::pair<double, double>>& points, bool closed) {
    std::vector<PrimitiveRecord> r(points.size());
    h.doc().GetCurrentAttributes(&r[0]);
    r[0].set_type(geometry::OBJ_POLYLINE);
    r[0].set_nrec(static_cast<std::uint16_t>(points.size()));
    geometry::Set(&r[0], f::polyline::polyflag, static_cast<std::uint8_t>(closed ? f::polyline::kClosed : 0));
    for (std::size_t i = 1; i < points.size(); ++i) {
      h.doc().MakeLine(&r[i], points[i - 1].first, points[i - 1].second, points[i].first,
                       points[i].second, 0, 0);
      // Added with OR to keep the bits that MakeLine has set.
      r[i].set_flag(static_cast<std::uint8_t>(r[i].flag() | 0x08));
    }
    return h.doc().AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  int AddText(double x, double y, double height, double width, double spacing, double rotation) {
    document::TextStyle style{};
    h.app().GetDefaultTextStyle(&style);
    const int i = h.doc().AddTextInBoxWithStyle(platform::Utf8ToCp932("AB"), x, y, 0, 0, 0, 0, style);
    PrimitiveRecord* r = h.doc().RecordAt(i);
    // The sizes are written into the stored record after the text is added, so that they replace
    // whatever the default style gave.
    geometry::Set(r, f::text::takasa, height);
    geometry::Set(r, f::text::haba, width);
    geometry::Set(r, f::text::kankaku, spacing);
    geometry::Set(r, f::text::kaiten, rotation);
    return i;
  }
  // A package of a line and a point.
  int AddPackage() {
    PrimitiveRecord r[3] = {};
    h.doc().GetCurrentAttributes(&r[0]);
    r[0].set_type(geometry::OBJ_PACKAGE);
    // The count includes the header itself: header, line and point.
    r[0].set_nrec(3);
    h.doc().MakeLine(&r[1], 0, 0, 3, 0, 0, 0);
    h.doc().GetCurrentAttributes(&r[2]);
    r[2].set_type(geometry::OBJ_POINT);
    r[2].set_nrec(1);
    geometry::Set(&r[2], f::point::x, 5.0);
    geometry::Set(&r[2], f::point::y, 6.0);
    return h.doc().AddPrimitive(3, r);
  }
  int AddBlock(double x, double y) {
    PrimitiveRecord r[2] = {};
    h.doc().GetCurrentAttributes(&r[0]);
    r[0].set_type(geometry::OBJ_BLOCK);
    r[0].set_nrec(2);
    geometry::Set(r, geometry::fields::f64{1, 16}, x);
    geometry::Set(r, geometry::fields::f64{1, 24}, y);
    return h.doc().AddPrimitive(2, r);
  }

  // A new harness for each test, so every test starts with an empty list.
  MeasureHarness h;
};

// Runs one pick per basic type. The ellipse shows the running total: its radii 4 and 2 are listed
// as 4 （4） and 2 （6）. The quarter arc of radius 2 has the same number for length and area, since 2
// * pi / 2 and pi * 4 / 4 are both 3.142.
TEST_F(MeasureListingTest, AllListsEveryValueOfTheBasicTypes) {
  struct Case {
    const char* name;
    int (*add)(document::COrvaneDoc&);
    command::Point2d at;
    V lines;
  } cases[] = {
      {"line", [](document::COrvaneDoc& d) { return d.AddLine(0, 0, 3, 4, 0, 0); }, {0, 0},
       {"LINE", "座標(S) : 0 , 0", "座標(E) : 3 , 4", "長さ : 5　（5）",
        "角度 : 53.13／306.87　（53.13）"}},
      {"circle", [](document::COrvaneDoc& d) { return d.AddCircle(1, 2, 3, 0, 0); }, {4, 2},
       {"CIRCLE", "中心 : 1 , 2", "半径 : 3　（3）", "長さ : 18.85　（18.85）",
        "面積 : 28.274　（28.274）"}},
      {"arc", [](document::COrvaneDoc& d) { return d.AddArc(0, 0, 2, 0, 90, 0, 0); }, {2, 0},
       {"ARC", "中心 : 0 , 0", "座標(S) : 2 , 0", "座標(E) : 0 , 2", "半径 : 2　（2）",
        "角度(S) : 0／360　（0）", "角度(E) : 90／270　（90）", "長さ : 3.142　（3.142）",
        "面積 : 3.142　（3.142）"}},
      {"ellipse", [](document::COrvaneDoc& d) { return d.AddEllipse(0, 0, 4, 2, 0, 0, 0); },
       {4, 0},
       {"ELLIPSE", "中心 : 0 , 0", "半径 : 4　（4）", "半径 : 2　（6）", "長さ : 19.377　（19.377）",
        "面積 : 25.133　（25.133）"}},
      {"point", [](document::COrvaneDoc& d) { return d.AddPoint(7, 8, 0, 0); }, {7, 8},
       {"POINT", "座標 : 7 , 8"}},
  };
  for (const Case& c : cases) {
    const int index = c.add(h.doc());
    ASSERT_GE(index, 0) << c.name;
    const int records = h.records();
    V expected = {"---"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    const V lines = PickAll(index, c.at);
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // list.
    ASSERT_GE(lines.size(), expected.size()) << c.name;
    EXPECT_EQ(V(lines.end() - static_cast<long>(expected.size()), lines.end()), expected) << c.name;
    // The drawing is only read.
    EXPECT_EQ(h.records(), records) << c.name;
    EXPECT_EQ(h.undo_steps(), 0) << c.name;
    // Ends this run so that the next case can start the command again.
    h.Dialog()->PressButton(2);
    h.RunUntilIdle();
  }
}

TEST_F(MeasureListingTest, AllMarksThePickedSegmentOfAPolyline) {
  // The lengths add up to 3, 7 and 10. The mark stands on the third length and on the vertex where
  // that segment starts, (3, 4), not on its end. Being open, the polyline gets no area line.
  const int index = AddPolyline({{0, 0}, {3, 0}, {3, 4}, {0, 4}}, false);
  // (2, 4) lies on the third segment.
  EXPECT_EQ(PickAll(index, {2, 4}),
            (V{"---", "POLYLINE", "座標 : 0 , 0", "座標 : 3 , 0", "座標*: 3 , 4", "座標 : 0 , 4",
               "長さ(L)  : 3　（3）", "長さ(L)  : 4　（7）", "長さ(L)* : 3　（10）"}));
}

TEST_F(MeasureListingTest, AllListsTheVerticesAndLengthsOfA3DPolyline) {
  const double xs[] = {0, 3, 3}, ys[] = {0, 0, 4}, zs[] = {0, 0, 0};
  const int index = h.doc().Add3DPolyline(3, xs, ys, zs, 0);
  ASSERT_GE(index, 0);
  // (1, 0) lies on the first segment: its lines are marked.
  EXPECT_EQ(PickAll(index, {1, 0}), (V{"---", "3DPOLY", "座標*: 0 , 0", "座標 : 3 , 0",
                                        "座標 : 3 , 4", "長さ*: 3　（3）", "長さ : 4　（7）"}));
}

TEST_F(MeasureListingTest, AllGivesTheAreaOfAClosedPolylineAndNothingForAControlPolygon) {
  // Five points with the first repeated make the four sides of 2, so the last length carries the
  // total 8 and the area follows it as the last line.
  const int closed = AddPolyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, true);
  const V lines = PickAll(closed, {1, 0});
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "面積 : 4　（4）");
  EXPECT_EQ(lines[lines.size() - 2], "長さ(L)  : 2　（8）");
  // A control polygon of a curve gives no lines at all.
  const int control = AddPolyline({{10, 10}, {20, 10}}, false);
  geometry::Set(h.doc().RecordAt(control), f::polyline::polyid, std::uint8_t{2});
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  // Taken after the dialog is closed, as the list belongs to the command and outlives the dialog.
  const std::size_t before = h.List().size();
  EXPECT_EQ(PickAll(control, {15, 10}).size(), before + 1);  // the "---" only
}

TEST_F(MeasureListingTest, AllShowsTextSizesAsStoredAndTheRangeWidthOnlyWhenSet) {
  // With a scale of 10 the position (20, 30) is listed as 2 , 3, while height, width and spacing
  // stay as stored.
  h.view().scale = 10.0;
  const int text = AddText(20, 30, 3.5, 2.5, 0.5, 30);
  const V lines = PickAll(text, {20, 30});
  EXPECT_EQ(lines, (V{"---", "TEXT", "座標(O) : 2 , 3", "文字高さ : 3.5　（3.5）",
                      "文字幅　 : 2.5　（2.5）", "文字間隔 : 0.5　（0.5）",
                      "角度 : 30／330　（30）"}));
  // With the range flag its width follows, through the writing scale.
  PrimitiveRecord* r = h.doc().RecordAt(text);
  // Changes the stored record between two runs. The range width 40 is divided by the scale of 10
  // and becomes the last line, 4.
  geometry::Set(r, f::text::rectflag, std::uint8_t{1});
  geometry::Set(r, f::text::x1, 40.0);
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(PickAll(text, {20, 30}).back(), "範囲幅　 : 4　（4）");
}

TEST_F(MeasureListingTest, AllListsBlocksPackagesAndFacesWithHoles) {
  const int block = AddBlock(11, 12);
  EXPECT_EQ(PickAll(block, {11, 12}), (V{"---", "BLOCK", "座標(O) : 11 , 12"}));
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  const int package = AddPackage();
  // The point lies on the package's line, yet the whole package is listed, its members between the
  // opening and closing marks.
  const V lines = PickAll(package, {1, 0});
  EXPECT_EQ(V(lines.end() - 9, lines.end()),
            (V{"PACKAGE--->", "LINE", "座標(S) : 0 , 0", "座標(E) : 3 , 0", "長さ : 3　（3）",
               "角度 : 0／360　（0）", "POINT", "座標 : 5 , 6", "<---"}));
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  // A square of 10 with a hole of 2 by 2.
  const double ox[] = {0, 10, 10, 0, 0}, oy[] = {0, 0, 10, 10, 0};
  const double hx[] = {4, 6, 6, 4, 4}, hy[] = {4, 4, 6, 6, 4}, z[] = {0, 0, 0, 0, 0};
  // One header and two rings of five records each: the outer ring at 1 to 5, the hole at 6 to 10.
  // Each ring repeats its first point to close.
  std::vector<PrimitiveRecord> r(11);
  h.doc().GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_3DHOLE);
  r[0].set_nrec(11);
  geometry::Set(&r[0], f::hole3d::nHole, std::uint16_t{1});
  h.doc().Make3DPolyline(&r[1], 5, ox, oy, z, f::polyline::kClosed);
  h.doc().Make3DPolyline(&r[6], 5, hx, hy, z, f::polyline::kClosed);
  const int face = h.doc().AddPrimitive(11, r.data());
  ASSERT_GE(face, 0);
  const V face_lines = PickAll(face, {5, 0});
  // The hole counts as negative: 100 - 4 = 96. The bracketed numbers do not run on from line to
  // line here, or the hole would show 96 instead of -4.
  EXPECT_EQ(V(face_lines.end() - 4, face_lines.end()),
            (V{"3DHOLE", "面積(O) : 100　（100）", "面積(H) : -4　（-4）", "面積 : 96　（96）"}));
}

TEST_F(MeasureListingTest, AllGoesBackToTheDialogOnTheRightButton) {
  StartPrimitiveKind(kAll);
  EXPECT_EQ(h.Command()->state, 5);
  h.ClickAt(0, 0, 2);
  EXPECT_NE(h.Dialog(), nullptr);
  // The separator is there although nothing was measured.
  EXPECT_EQ(h.List(), V{"---"});
}

TEST_F(MeasureListingTest, CoordinatesOfTextsBlocksArcsAndPackages) {
  AddText(1, 2, 3, 3, 0, 0);
  AddBlock(4, 5);
  h.doc().AddArc(0, 0, 2, 0, 90, 0, 0);
  AddPackage();
  // The objects come in the order they were added. An arc gives centre, start and end, and a
  // package encloses the lines of its members.
  EXPECT_EQ(ListAll(kCoordinates),
            (V{"---", "TEXT", "  1 , 2", "BLOCK", "  4 , 5", "ARC", "C:0 , 0", "S:2 , 0", "E:0 , 2",
               "PACKAGE--->", "LINE", "S:0 , 0", "E:3 , 0", "POINT", "  5 , 6", "<---"}));
}

TEST_F(MeasureListingTest, AnglesOfTextsAndLengthsAndAreasInPackages) {
  AddText(1, 2, 3, 3, 0, 45);
  AddPackage();
  h.doc().AddCircle(0, 0, 1, 0, 0);
  // The total runs on through the package: 45 for the text, plus 0 for the line, plus 360 for the
  // circle gives 405. The point has no angle and is left out, heading included.
  EXPECT_EQ(ListAll(kAngle), (V{"---", "TEXT", "45／315　（45）", "PACKAGE--->", "LINE",
                                "0／360　（45）", "<---", "CIRCLE", "360／0　（405）"}));
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  // Texts and points have no length; the package's line has.
  const V lengths = ListAll(kDistance);
  // Only the last seven lines, since the angles of the first run still stand before them.
  EXPECT_EQ(V(lengths.end() - 7, lengths.end()),
            (V{"---", "PACKAGE--->", "LINE", "  3　（3）", "<---", "CIRCLE", "  6.283　（9.283）"}));
}

TEST_F(MeasureListingTest, ThreeDViewsListEdgesAndSurfacesOfTheExtrusion) {
  h.view().projection = 6;
  h.doc().AddLine(0, 0, 3, 0, 0, 2);  // a wall of height 2
  h.doc().AddCircle(0, 0, 1, 0, 0);   // flat
  // The wall has four edges, 3 + 3 + 2 + 2 = 10, and the flat circle adds its circumference 2 * pi
  // for 16.283.
  EXPECT_EQ(ListAll(kDistance),
            (V{"---", "LINE", "  10　（10）", "CIRCLE", "  6.283　（16.283）"}));
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  // The line's side, the circle's two faces; in the plan a line has none.
  const V areas = ListAll(kArea);
  // The wall's side is 3 * 2 = 6, and the circle counts both faces, 2 * pi = 6.283, where the plan
  // below counts one, 3.142.
  EXPECT_EQ(V(areas.end() - 5, areas.end()),
            (V{"---", "LINE", "  6　（6）", "CIRCLE", "  6.283　（12.283）"}));
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  h.view().projection = 0;
  const V plan = ListAll(kArea);
  EXPECT_EQ(V(plan.end() - 3, plan.end()), (V{"---", "CIRCLE", "  3.142　（3.142）"}));
}

TEST_F(MeasureListingTest, AnOpenPolylineHasNoAreaInThePlanAndItsSideInA3DView) {
  const int index = AddPolyline({{0, 0}, {4, 0}}, false);
  // The value 2 matters only in the 3D view, where the side is 4 * 2 = 8. The first of the two
  // separators below is left from the run in the plan, which listed nothing.
  geometry::Set(h.doc().RecordAt(index), f::polyline::t, 2.0);
  EXPECT_EQ(ListAll(kArea), V{"---"});
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  h.view().projection = 1;
  EXPECT_EQ(ListAll(kArea), (V{"---", "---", "POLYLINE", "  8　（8）"}));
}

}  // namespace
}  // namespace analysis::measure
