#include "analysis/measure/measure_command.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/measure/tests/measure_test_support.h"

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

TEST_F(MeasureCommandTest, ListLivesAcrossRunsAndEveryOkSeparates) {
  ASSERT_TRUE(h.StartDist());
  h.Choose(kDistance);
  h.ClickAt(0, 0, 2);  // nothing measured: back to the dialog
  h.Choose(kDistance);
  h.ClickAt(0, 0);
  h.ClickAt(3, 4);
  h.ClickAt(3, 4, 2);
  h.ClickAt(3, 4, 2);
  ASSERT_NE(h.Dialog(), nullptr);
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

}  // namespace
}  // namespace analysis::measure
