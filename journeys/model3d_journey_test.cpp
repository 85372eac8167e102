// 3D modelling commands through the real window.
#include <gtest/gtest.h>

#include <functional>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;

// HEIGHT: the dialog's height and thickness reach the figure picked after
// OK, in the saved drawing. (The figure is replaced by its edited copy at
// the end of the records; it reads back once the native save compacts the
// records before writing them.)
TEST(HeightJourney, HeightAndThicknessReachThePickedFigure) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Height", "HeightFlag", 1u);
  journey.SetSetting("Height", "Height", std::string("2400"));
  journey.SetSetting("Height", "ThicknessFlag", 1u);
  journey.SetSetting("Height", "Thickness", std::string("120"));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 0, -100, 300, -100);
    doc.AddPrimitive(1, &r);
  }));
  journey.TypeLine(QStringLiteral("HEIGHT"));
  ASSERT_NE(journey.ActiveDialog(), nullptr) << "HEIGHT shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({150, -100});
  journey.Settle(100);
  journey.Escape();
  journey.Escape();
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::h), 2400);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::t), 120);
}

namespace solids {

void StartWith3D(journeys::Journey& journey, const std::function<void(document::COrvaneDoc&)>& fill = {}) {
  journeys::StartWith3D(journey, "SOLID.MPX", fill);
}

}  // namespace solids

// CUBE places a cuboid centred on each point, the right button brings its
// dialog back and キャンセル ends it; MOVE3D (its menu item) then moves the
// picked cuboid by a base point and a destination, its right button at the
// destination step going back to the base point. The reopened drawing holds the one
// six-faced solid where it was moved to.
TEST(SolidJourney, CubePlacedThenMovedByPointsSurvivesReopen) {
  journeys::Journey journey(std::chrono::seconds(60));
  solids::StartWith3D(journey);

  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("直方体の挿入基点を指示"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("CUBE")) << "CUBE ended after one cuboid";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on after キャンセル";

  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("移動：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("移動(３D)")) << "MOVE3D shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  // The cuboid's left face, seen edge on from above.
  journey.Click({19500, 20000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示")) << "the click selected nothing";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の目的点を指示"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示")) << "the right button did not go back a step";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.TypeLine(QStringLiteral("*25000,21000"));
  // Back at the selection: the right button there shows the dialog again.
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("移動(３D)"));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "MOVE3D runs on after キャンセル";
  EXPECT_TRUE(journey.ShowsFigureAt({24500, 21000})) << "no cuboid in the view where it went";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->nrec(), 31);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {24500, 20500, -500}, {25500, 21500, 500});
}

// EXTRUDE (its menu item): a length typed in its dialog and the Z axis
// chosen there sweep the picked line upwards at once; the right button at
// the next selection brings the dialog back and キャンセル ends it. The
// reopened drawing holds the swept face where the line was, and no line.
TEST(SolidJourney, ExtrudeSweepsThePickedLineByTheTypedLength) {
  journeys::Journey journey(std::chrono::seconds(60));
  solids::StartWith3D(journey, [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 3000, 20000, 13000, 20000);
    doc.AddPrimitive(1, &r);
  });
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("引き伸ばし")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("引き伸ばし")) << "EXTRUDE shows no dialog";
  // The length typed ticks its box ("引き伸し量").
  journeys::TypeOver(journeys::DialogControl(journey, 1580), QStringLiteral("3000"));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, 135), QStringLiteral("Z軸"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({8000, 20000});
  EXPECT_EQ(journey.running_command(), QStringLiteral("EXTRUDE"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("引き伸ばし")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "EXTRUDE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty()) << "the swept line stays";
  // A straight line sweeps one four-sided face of its own.
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY);
  ASSERT_EQ(found.size(), 1u);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {3000, 20000, 0}, {13000, 20000, 3000});
}

// ROTATE3D (its menu item) with the angle typed in its dialog: a cuboid
// placed with CUBE and picked turns at once about the Z axis through the
// typed centre; the right button at the next selection brings the dialog
// back and キャンセル ends it. The reopened drawing holds the cuboid turned.
TEST(SolidJourney, Rotate3DTurnsThePickedCuboidAboutTheTypedCentre) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("Rotate3D", "nRotateAxis", 2u);
  journey.SetSetting("Rotate3D", "Rotation", 1u);
  solids::StartWith3D(journey);
  journey.TypeLine(QStringLiteral("CUBE"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";

  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("回転：3D")});
  ASSERT_FALSE(journey.ActiveDialogTitle().isEmpty()) << "ROTATE3D shows no dialog";
  journeys::TypeOver(journeys::DialogControl(journey, 110), QStringLiteral("90"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({19500, 20000});
  journey.TypeLine(QStringLiteral("*19000,20000"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_FALSE(journey.ActiveDialogTitle().isEmpty()) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ROTATE3D runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(found.size(), 1u);
  // The centre (20000, 20000) turned a quarter about (19000, 20000).
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {18500, 20500, -500}, {19500, 21500, 500});
}

}  // namespace
