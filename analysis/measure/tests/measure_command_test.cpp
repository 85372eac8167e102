#include "analysis/measure/measure_command.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/measure/tests/measure_test_support.h"
#include "commands/text/text_command.h"
#include "document/recording_view.h"
#include "geometry/numeric/degree_elliptic_arc.h"
#include "platform/cp932.h"

namespace analysis::measure {
namespace {

using testing::MeasureHarness;
using V = std::vector<std::string>;

class MeasureCommandTest : public ::testing::Test {
 protected:
  MeasureHarness h;
};

TEST_F(MeasureCommandTest, DistancePathSumsItsSegmentsWithDetails) {
  h.view().scale = 4.0;  // drawing units per written unit
  ASSERT_TRUE(h.StartDist());
  ASSERT_NE(h.Dialog(), nullptr);
  h.Choose(kDistance, true);
  EXPECT_EQ(h.last_prompt(), "始点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "終点を指示");
  EXPECT_EQ(h.Command()->request().shape, command::kShapeLine2D);
  h.ClickAt(40, 30);
  EXPECT_EQ(h.last_prompt(), "12.5　（12.5）  [ 終点を指示 ]");
  h.ClickAt(40, 101);
  EXPECT_EQ(h.List(), (V{"---", "12.5　（12.5）＜ dx=10 , dy=7.5＞",
                         "17.75　（30.25）＜ dx=0 , dy=17.75＞"}));
  EXPECT_EQ(h.Command()->segment_count(), 2);
  // Right button: the path is dropped, the next distance starts afresh.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.Command()->segment_count(), 0);
  EXPECT_EQ(h.last_prompt(), "17.75　（30.25）  [ 始点を指示 ]");
  // Again: back to the dialog; the drawing never changed.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.undo_steps(), 0);
}

TEST_F(MeasureCommandTest, ThreeDViewsTakeHeightsAndTheirBands) {
  h.view().projection = 1;
  h.view().snap_finds = false;
  ASSERT_TRUE(h.StartDist());
  h.Choose(kDistance, true);
  EXPECT_EQ(h.Command()->request().input_kind, command::kKindPoint3D);
  h.Type("0,0,0");
  EXPECT_EQ(h.Command()->request().shape, command::kShapeLine3D);
  h.Type("2,3,6");
  EXPECT_EQ(h.List(), (V{"---", "7　（7）＜ dx=2 , dy=3 , dz=6＞"}));
  ASSERT_EQ(h.Command()->segment_count(), 1);
  EXPECT_EQ(h.Command()->segments()[0].type(), geometry::OBJ_3DLINE);
}

TEST_F(MeasureCommandTest, CoordinatesCarryTheCentreOfAllPoints) {
  h.view().origin = {1, 2, 0};
  ASSERT_TRUE(h.StartDist());
  h.Choose(kCoordinates, true);
  EXPECT_EQ(h.last_prompt(), "点を指示");
  h.ClickAt(11, 2);
  h.ClickAt(21, 12);
  EXPECT_EQ(h.List(), (V{"---", "10 , 0＜ cx=10 , cy=0＞", "20 , 10＜ cx=15 , cy=5＞"}));
  EXPECT_EQ(h.last_prompt(), "20 , 10  [ 点を指示 ]");
}

// Each coordinate gets a cross of 5 pixels each way, highlighted on screen
// only: two lines in the plan, three 3D lines in a 3D view.
TEST_F(MeasureCommandTest, CoordinatesAreMarkedWithACross) {
  document::RecordingDocumentView screen;
  h.doc().AddView(&screen);
  ASSERT_TRUE(h.StartDist());
  h.Choose(kCoordinates);
  h.ClickAt(10, 20);
  std::vector<int> highlighted;
  for (const auto& c : screen.calls)
    if (c.name == "DrawSelected" && c.on == 1) highlighted.push_back(c.record_type);
  EXPECT_EQ(highlighted, (std::vector<int>{geometry::OBJ_LINE, geometry::OBJ_LINE}));
  screen.calls.clear();
  h.view().projection = 6;
  h.ClickAt(0, 0, 2);
  h.Choose(kCoordinates);
  h.ClickAt(10, 20);
  highlighted.clear();
  for (const auto& c : screen.calls)
    if (c.name == "DrawSelected" && c.on == 1) highlighted.push_back(c.record_type);
  EXPECT_EQ(highlighted, (std::vector<int>(3, geometry::OBJ_3DLINE)));
  EXPECT_EQ(h.records(), 0);
  h.doc().RemoveView(&screen);
}

TEST_F(MeasureCommandTest, AngleStepsAndRefusedPoints) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kAngle, false);
  EXPECT_EQ(h.last_prompt(), "中心を指示");
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);  // a start on the centre
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  EXPECT_EQ(h.last_prompt(), "開始角を指示");
  h.ClickAt(10, 0);
  h.ClickAt(10, 0);  // an end on the start
  EXPECT_EQ(h.last_message(), "開始点と終了点が同じです");
  h.ClickAt(0, 0);  // an end on the centre
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  EXPECT_EQ(h.last_prompt(), "終了角を指示");
  EXPECT_EQ(h.beeps(), 3);
  h.ClickAt(0, 10);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, -10);
  EXPECT_EQ(h.List(), (V{"---", "90／270　（90）", "315／45　（405）"}));
  EXPECT_EQ(h.last_prompt(), "315／45　（405）  [ 中心を指示 ]");
}

// Points of an area measurement, then the popup's "図形を閉じて終了".
void Polygon(MeasureHarness& h, const std::vector<std::pair<double, double>>& points) {
  for (auto [x, y] : points) h.ClickAt(x, y);
  h.ClickAt(0, 0, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, "継続\n一つ戻る\n-\n図形を閉じて終了\n");
  h.PickListItem(3);
}

TEST_F(MeasureCommandTest, AreasAreNeverNegativeAndSumUp) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kArea);
  EXPECT_EQ(h.last_prompt(), "最初の点を指示");
  // Clockwise, and closed on its first point: no closing segment is added.
  Polygon(h, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  EXPECT_EQ(h.Command()->result_value(), 100.0);
  Polygon(h, {{0, 0}, {4, 0}, {0, 3}});
  EXPECT_EQ(h.List(), (V{"---", "100　（100）", "6　（106）"}));
  EXPECT_EQ(h.last_prompt(), "6　（106）  [ 次の点を指示 ]");
  EXPECT_EQ(h.Command()->segment_count(), 0);
}

TEST_F(MeasureCommandTest, SignedAreasWhenAsked) {
  h.profile().WriteInt("Measure", "OperateAreaSign", 1);
  h.profile().WriteInt("Measure", "NoTotalArea", 1);
  ASSERT_TRUE(h.StartDist());
  h.Choose(kArea);
  Polygon(h, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  EXPECT_EQ(h.List(), (V{"---", "-100"}));
}

TEST_F(MeasureCommandTest, AreaOfFiveHundredPointsMeasures) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kArea);
  std::vector<std::pair<double, double>> points;
  // A staircase of 501 points: far more than a fixed buffer of 200
  // records holds.
  for (int i = 0; i < 250; ++i) {
    points.push_back({double(i), double(i)});
    points.push_back({double(i + 1), double(i)});
  }
  points.push_back({250, 0});
  Polygon(h, points);
  EXPECT_EQ(h.List(), (V{"---", "31125　（31125）"}));
}

TEST_F(MeasureCommandTest, OneBackAndUndoTakeBackTheLastPoint) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kArea);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.Command()->segment_count(), 3);  // head and two segments
  EXPECT_EQ(h.Command()->request().shape, command::kShapeTwoLines2D);
  h.ClickAt(10, 10, 2);
  h.PickListItem(1);
  EXPECT_EQ(h.Command()->segment_count(), 2);
  EXPECT_EQ(h.Command()->request().anchor2d.x, 10.0);
  EXPECT_EQ(h.Command()->request().anchor2d.y, 0.0);
  EXPECT_EQ(h.Command()->OnUndo(0), 1);
  EXPECT_EQ(h.Command()->segment_count(), 1);
  EXPECT_EQ(h.Command()->request().anchor2d.x, 0.0);
  // Only the first point left: back to the first point of a polyline.
  h.ClickAt(0, 0, 2);
  h.PickListItem(1);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  EXPECT_EQ(h.Command()->state, 0);
  EXPECT_EQ(h.Command()->OnUndo(0), 0);
  EXPECT_EQ(h.Command()->OnRedo(0), 0);
}

TEST_F(MeasureCommandTest, ClosingWithOneSegmentBeepsAndDropsThePolygon) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kArea);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 0, 2);
  h.PickListItem(3);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.Command()->segment_count(), 0);
  EXPECT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.List(), V{"---"});
}

// From the dialog: one distance of 5, then back to the dialog.
void MeasureFive(MeasureHarness& h) {
  h.Choose(kDistance);
  h.ClickAt(0, 0);
  h.ClickAt(3, 4);
  h.ClickAt(3, 4, 2);
  h.ClickAt(3, 4, 2);
  ASSERT_NE(h.Dialog(), nullptr);
}

TEST_F(MeasureCommandTest, ListLivesAcrossRunsAndEveryOkSeparates) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kDistance);
  h.ClickAt(0, 0, 2);  // nothing measured: back to the dialog
  MeasureFive(h);
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.profile().GetInt("Measure", "MeasureType", -1), kDistance);
  EXPECT_EQ(h.profile().GetInt("Measure", "NoTotalArea", -1), 0);
  ASSERT_TRUE(h.StartDist());
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.Dialog()->Text(CMeasureDlg::kList), "---\r\n---\r\n5　（5）\r\n");
  EXPECT_TRUE(h.Dialog()->Checked(CMeasureDlg::kKindFirst + kDistance));
  // "AutoClear" empties it at the start; no "SeparateLine", no "---".
  h.Dialog()->PressButton(2);
  h.RunUntilIdle();
  h.profile().WriteInt("Measure", "AutoClear", 1);
  h.profile().WriteInt("Measure", "SeparateLine", 0);
  ASSERT_TRUE(h.StartDist());
  h.Choose(kDistance);
  EXPECT_EQ(h.Command()->list(), "");
}

TEST_F(MeasureCommandTest, VolumeAndAllAskForTheDialogAgain) {
  for (int kind : {kVolume, kAll}) {
    ASSERT_TRUE(h.StartDist());
    CMeasureDlg* d = h.Dialog();
    ASSERT_NE(d, nullptr);
    // As a stored setting brings it; the dialog itself does not offer it.
    for (int i = 0; i < 6; ++i) d->SetChecked(CMeasureDlg::kKindFirst + i, i == kind);
    for (document::TextStyle& s : d->styles) s = testing::PlainStyle();
    d->PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(h.Command()->request().prompt, "") << kind;
    EXPECT_NE(h.Dialog(), nullptr) << kind;
    h.Dialog()->PressButton(2);
    h.RunUntilIdle();
  }
}

// Distance along a reference figure: the figure at `at` is picked first.
void StartAlongReference(MeasureHarness& h, int index, command::Point2d at, bool detail) {
  h.view().picks_script.nearest[command::testing::FakePicks::At(at)] = {0xFFFFFFFF, {{index, 0}}};
  ASSERT_TRUE(h.StartDist());
  CMeasureDlg* d = h.Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CMeasureDlg::kKindFirst + kDistance, true);
  ASSERT_TRUE(d->Enabled(CMeasureDlg::kReference));
  d->UserSetChecked(CMeasureDlg::kReference, true);
  h.Choose(kDistance, detail);
  EXPECT_EQ(h.last_prompt(), "基準図形を指示");
  h.ClickAt(at.x + 40, at.y + 40);  // nothing there: the pick again
  EXPECT_EQ(h.last_prompt(), "基準図形を指示");
  h.ClickAt(at.x, at.y);
  EXPECT_EQ(h.last_prompt(), "始点を指示");
}

TEST_F(MeasureCommandTest, DistanceAlongALineMeasuresBetweenTheFeet) {
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  StartAlongReference(h, line, {50, 0}, false);
  h.ClickAt(10, 5);
  h.ClickAt(40, 30);
  EXPECT_EQ(h.List(), (V{"---", "30　（30）"}));
  // Right button twice: back to the first point, then to a new reference.
  h.ClickAt(40, 30, 2);
  EXPECT_EQ(h.last_prompt(), "30　（30）  [ 始点を指示 ]");
  h.ClickAt(40, 30, 2);
  EXPECT_EQ(h.last_prompt(), "基準図形を指示");
}

TEST_F(MeasureCommandTest, DistanceAlongACircleFollowsTheSweep) {
  const double r = 100.0, k = 0.017453292519943295;
  const int circle = h.doc().AddCircle(0, 0, r, 0, 0);
  StartAlongReference(h, circle, {0, 100}, true);
  // From about 350 degrees: the cursor first goes clockwise, then back
  // counter-clockwise past the start to about 10 degrees.
  h.ClickAt(985, -174);
  const double start = 360.0 + std::atan2(-174.0, 985.0) / k;
  const double end = std::atan2(174.0, 985.0) / k;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{940, -342}, {996, -87}, {996, 87}})
    h.MoveAt(x, y);
  ASSERT_EQ(h.Command()->request().rubber_count, 2);
  h.ClickAt(985, 174);
  EXPECT_NEAR(h.Command()->result_value(), r * (end - start + 360.0) * k, 1e-9);
  // Straight counter-clockwise from 10 degrees to about 30: the direction
  // stays clockwise, the long way round.
  h.MoveAt(940, 342);
  h.ClickAt(866, 500);
  const double end2 = std::atan2(500.0, 866.0) / k;
  EXPECT_NEAR(h.Command()->result_value(), r * (360.0 - (end2 - end)) * k, 1e-9);
  const V lines = h.List();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("＜ ds=349.98"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" , de=10.01"), std::string::npos) << lines[1];
}

// Chooses primitive measuring of a kind with the drawing's primitives
// selected, and ends the selection.
void ListSelection(MeasureHarness& h, int kind) {
  h.doc().SelectAll(1, 0, 1);
  h.doc().CountSelected();
  ASSERT_TRUE(h.StartDist());
  CMeasureDlg* d = h.Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CMeasureDlg::kPrimitive, true);
  d->UserSetChecked(CMeasureDlg::kKindFirst + kind, true);
  for (document::TextStyle& s : d->styles) s = testing::PlainStyle();
  d->PressButton(1);
  h.RunUntilIdle();
  if (!h.Dialog()) {
    h.Command()->OnSelectionDone(2, &h.view());
    h.RunUntilIdle();
  }
}

TEST_F(MeasureCommandTest, SelectionListsLengthsInPlaceWithTheirSum) {
  h.doc().AddLine(0, 0, 3, 0, 0, 0);
  h.doc().AddLine(0, 0, 0, 4, 0, 0);
  std::vector<geometry::PrimitiveRecord> before(h.doc().records(),
                                                h.doc().records() + h.doc().used_count());
  ListSelection(h, kDistance);
  EXPECT_EQ(h.List(), (V{"---", "LINE", "  3　（3）", "LINE", "  4　（7）"}));
  // The drawing keeps its records, in their order; the selection is gone.
  ASSERT_EQ(h.doc().used_count(), static_cast<int>(before.size()));
  for (int i = 0; i < h.doc().used_count(); ++i) {
    EXPECT_EQ(h.doc().records()[i].type(), before[i].type()) << i;
    EXPECT_EQ(geometry::Get(&h.doc().records()[i], geometry::fields::line::x2),
              geometry::Get(&before[i], geometry::fields::line::x2)) << i;
    EXPECT_FALSE(h.doc().records()[i].flag() & geometry::kFlagSelected) << i;
  }
  EXPECT_NE(h.Dialog(), nullptr);
}

TEST_F(MeasureCommandTest, SelectionListsThePartsOfAPolyline) {
  geometry::PrimitiveRecord r[3] = {};
  h.doc().GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_nrec(3);
  h.doc().MakeLine(&r[1], 0, 0, 3, 0, 0, 0);
  h.doc().MakeLine(&r[2], 3, 0, 3, 4, 0, 0);
  for (int i : {1, 2}) r[i].set_flag(static_cast<std::uint8_t>(r[i].flag() | 0x08));
  ASSERT_GE(h.doc().AddPrimitive(3, r), 0);
  ListSelection(h, kDistance);
  EXPECT_EQ(h.List(), (V{"---", "POLYLINE--->", "LINE", "  3　（3）", "LINE", "  4　（7）", "<---"}));
}

TEST_F(MeasureCommandTest, SelectionListsAngles) {
  h.doc().AddLine(0, 0, 0, 5, 0, 0);
  h.doc().AddArc(0, 0, 2, 30, 120, 0, 0);
  h.doc().AddCircle(0, 0, 2, 0, 0);
  ListSelection(h, kAngle);
  EXPECT_EQ(h.List(), (V{"---", "LINE", "90／270　（90）", "ARC", "90／270　（180）", "CIRCLE",
                         "360／0　（540）"}));
}

TEST_F(MeasureCommandTest, SelectionListsAreasAndTheArcAsASector) {
  h.doc().AddLine(0, 0, 3, 0, 0, 0);  // a line has no area
  h.doc().AddArc(0, 0, 2, 0, 90, 0, 0);
  ListSelection(h, kArea);
  const V lines = h.List();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ARC<Pai>");
  EXPECT_EQ(lines[2], "  3.142　（3.142）");
}

TEST_F(MeasureCommandTest, WriteHandsTheListToTheTextCommandAndComesBack) {
  ASSERT_TRUE(h.StartDist());
  MeasureFive(h);
  const std::string list = "---\r\n5　（5）\r\n";
  ASSERT_EQ(h.Dialog()->Text(CMeasureDlg::kList), list);
  h.Dialog()->PressButton(CMeasureDlg::kWrite);
  h.RunUntilIdle();
  auto* text = dynamic_cast<commands::text::CText*>(h.app().current_command());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), platform::Utf8ToCp932(list));
  // TEXT's own dialog shows it; cancelling ends TEXT and DIST comes back
  // with its dialog and its list.
  h.DialogCancel();
  EXPECT_TRUE(h.Running());
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.Dialog()->Text(CMeasureDlg::kList), list);
  // Only the selected part: the result's value. Placed with a click, it is
  // a text of the drawing.
  h.Dialog()->UserSetEditSelection(CMeasureDlg::kList, 5, 6);
  h.Dialog()->PressButton(CMeasureDlg::kWrite);
  h.RunUntilIdle();
  text = dynamic_cast<commands::text::CText*>(h.app().current_command());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "5");
  h.DialogOk();
  h.ClickAt(50, 50);
  ASSERT_GT(h.records(), 0);
  EXPECT_EQ(h.doc().RecordAt(0)->type(), geometry::OBJ_TEXT);
  h.ClickAt(50, 50, 2);
  h.Key(command::kKeyEscape);
  h.RunUntilIdle();
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.List(), (V{"---", "5　（5）"}));
}

TEST_F(MeasureCommandTest, WriteWithoutTheTextCommandBeepsAndKeepsTheDialog) {
  h.app().PutCommand(h.app().FindCommandById(CMeasure::kTextCommandId), nullptr);
  ASSERT_TRUE(h.StartDist());
  MeasureFive(h);
  h.Dialog()->PressButton(CMeasureDlg::kWrite);
  h.RunUntilIdle();
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_TRUE(h.Running());
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.List(), (V{"---", "5　（5）"}));
}

// An elevation view drops the component along its viewing direction from
// clicked distances and angles; points typed at the keyboard keep all
// three.
TEST_F(MeasureCommandTest, ClickedPointsAreMeasuredInThePlaneTheViewShows) {
  h.view().projection = 2;
  h.view().measure_components = {0, 1, 1};
  ASSERT_TRUE(h.StartDist());
  h.Choose(kDistance, true);
  h.ClickAt(0, 0);
  h.ClickAt(3, 4);
  EXPECT_EQ(h.List().back(), "4　（4）＜ dx=0 , dy=4 , dz=0＞");
  h.Type("6,8,0");  // relative to the last point
  EXPECT_EQ(h.List().back(), "10　（14）＜ dx=6 , dy=8 , dz=0＞");
  EXPECT_EQ(h.view().measure_flags, (std::vector<int>{0, 1}));
  // Angles too: (4, 0) and (4, 4) about the origin look the same way up
  // the view's plane, 0 degrees apart.
  h.ClickAt(0, 0, 2);
  h.ClickAt(0, 0, 2);
  h.Choose(kAngle);
  h.ClickAt(0, 0);
  h.ClickAt(4, 4);
  h.ClickAt(8, 4);
  EXPECT_EQ(h.List().back(), "0／360　（0）");
}

// Along an ellipse the length runs on the figure, the shorter way round;
// along an elliptic arc within the arc.
TEST_F(MeasureCommandTest, DistanceAlongAnEllipseOrAnEllipticArc) {
  const int ellipse = h.doc().AddEllipse(0, 0, 40, 20, 0, 0, 0);
  StartAlongReference(h, ellipse, {40, 0}, false);
  h.ClickAt(50, 0);    // foot (40, 0)
  h.ClickAt(0, 30);    // foot (0, 20)
  const double quarter = geometry::numeric::CalcEllipticArcLength(40, 20, 0, 0, 0, 0, 90, 128, 3);
  ASSERT_GT(quarter, 0.0);
  EXPECT_NEAR(h.Command()->result_value(), quarter, 1e-9);
  h.ClickAt(50, 0);  // back to (40, 0): the shorter way is the same quarter
  EXPECT_NEAR(h.Command()->result_value(), quarter, 1e-9);
}

TEST_F(MeasureCommandTest, DistanceAlongA3DLineRunsBetweenTheFeetInSpace) {
  h.view().projection = 6;
  h.view().snap_finds = false;
  const int line = h.doc().Add3DLine(0, 0, 0, 0, 0, 100);
  StartAlongReference(h, line, {0, 0}, false);
  h.Type("5,5,10");
  h.Type("0,0,30");  // relative: (5, 5, 40)
  EXPECT_EQ(h.List(), (V{"---", "30　（30）"}));
}

}  // namespace
}  // namespace analysis::measure
