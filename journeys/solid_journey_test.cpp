// The solid-making commands of the 3D menus through the real window: the
// prism, the pyramid and the solid of revolution, each from its menu item,
// the other solids and the 3D lines of the draw menu in rows,
// its option dialog answered, its points typed and clicked, its steps taken
// back with the right button and Escape, the drawing saved and reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

void StartWith3D(journeys::Journey& journey, const std::function<void(document::COrvaneDoc&)>& fill = {}) {
  journeys::StartWith3D(journey, "SOLID.MPX", fill);
}

const geometry::PrimitiveRecord* OnlySolid(const document::COrvaneDoc& doc) {
  return journeys::OnlyLivePrimitive(doc, geometry::OBJ_PACKAGE);
}

// CYLINDER (作図/多角柱) with six sides and the radius taken from a passing
// point: the centre, Escape and the right button each take a step back
// (passing point to centre, centre to the dialog), and the centre and the
// passing point place the prism, its height fixed at the dialog's 1000.
// The reopened drawing holds one six-sided prism of 7 x 6 + 3 records,
// its faces turned outwards.
TEST(SolidMenuJourney, PrismOfSixSidesThroughAPassingPoint) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartWith3D(journey);
  journey.Menu({QStringLiteral("作図"), QStringLiteral("多角柱")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("多角柱(3D)")) << "CYLINDER shows no dialog";
  journey.ClickDialogButton(QStringLiteral("辺数"));
  journeys::TypeOver(journeys::DialogControl(journey, 114), QStringLiteral("6"));
  // The radius comes from the drawing: its box unticked.
  journey.ClickDialogButton(QStringLiteral("半径"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角柱の底面の中心を指示"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角柱の底面の通過点を指示"));
  journey.Escape();
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角柱の底面の中心を指示")) << "Escape did not go back to the centre";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角柱の底面の中心を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.TypeLine(QStringLiteral("*21000,20000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("CYLINDER")) << "CYLINDER ended after one prism";
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角柱の底面の中心を指示")) << "not back at the centre for the next prism";
  EXPECT_TRUE(journey.ShowsFigureAt({21000, 20000})) << "no prism in the view";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("多角柱(3D)")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "CYLINDER runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* prism = OnlySolid(*back);
  ASSERT_NE(prism, nullptr);
  EXPECT_EQ(prism->nrec(), 7 * 6 + 3);
  EXPECT_EQ(journeys::FacesOf(*back, prism).size(), 8u) << "six sides, the bottom and the top";
  // The first corner lies on the plane's X axis from the centre.
  const double half = 1000 * std::sqrt(3.0) / 2;
  journeys::ExpectExtents(journeys::ExtentsOf(*back, prism), {19000, 20000 - half, 0}, {21000, 20000 + half, 1000}, 1e-3);
  EXPECT_EQ(journeys::FacesFacingInwards(*back, prism), 0);
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19000, 20000 - half, 0}, {21000, 20000 + half, 1000}}}, 1e-3);
}

// CONE (作図/多角錘) with the dialog's radius and height: each click places
// a twelve-sided pyramid at once and the command goes on; the dialog's
// caption is the pyramid's own. The reopened drawing holds both pyramids.
TEST(SolidMenuJourney, PyramidsPlacedOneClickEach) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartWith3D(journey);
  journey.Menu({QStringLiteral("作図"), QStringLiteral("多角錘")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("多角錘")) << "CONE shows no dialog of its own";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("多角錘の底面の中心を指示"));
  journey.TypeLine(QStringLiteral("*10000,20000"));
  journey.TypeLine(QStringLiteral("*30000,20000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("CONE"));
  journey.Escape();
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("多角錘")) << "Escape did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "CONE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(found.size(), 2u);
  for (std::size_t k = 0; k < found.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(found[k]->nrec(), 5 * 12 + 2);
    const double x = k == 0 ? 10000 : 30000;
    journeys::ExpectExtents(journeys::ExtentsOf(*back, found[k]), {x - 1000, 19000, 0}, {x + 1000, 21000, 1000}, 1e-3);
    EXPECT_EQ(journeys::FacesFacingInwards(*back, found[k]), 0);
  }
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{9000, 19000, 0}, {11000, 21000, 1000}}, {{29000, 19000, 0}, {31000, 21000, 1000}}}, 1e-3);
}

// REVOLVE (３次元化/回転体): after OK the line is picked, then the axis;
// the right button at the second axis point goes back to the first. The
// line turns a full turn about the axis parallel to it, 1000 away, into a
// tube of twelve faces; the command asks for the next selection, where the
// right button brings the dialog back. The reopened drawing holds the tube
// and no line.
TEST(SolidMenuJourney, RevolveTurnsThePickedLineAboutTheTypedAxis) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartWith3D(journey, [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 21000, 20000, 21000, 24000);
    doc.AddPrimitive(1, &r);
  });
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("回転体")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("回転体")) << "REVOLVE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({21000, 22000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("回転体を作成する軸の一点目を指示")) << "the click selected nothing";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("回転体を作成する軸の二点目を指示"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_EQ(journey.prompt(), QStringLiteral("回転体を作成する軸の一点目を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  // The same point again gives no axis: a beep, and the second point is
  // asked again.
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_GT(journey.beeps(), beeps) << "an axis of no length was taken";
  EXPECT_EQ(journey.prompt(), QStringLiteral("回転体を作成する軸の二点目を指示"));
  journey.TypeLine(QStringLiteral("*20000,24000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("REVOLVE")) << "REVOLVE ended after one run";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("回転体")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "REVOLVE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty()) << "the turned line stays";
  const geometry::PrimitiveRecord* tube = OnlySolid(*back);
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(journeys::FacesOf(*back, tube).size(), 12u) << "one face for each of the twelve steps";
  journeys::ExpectExtents(journeys::ExtentsOf(*back, tube), {19000, 20000, -1000}, {21000, 24000, 1000}, 1e-3);
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19000, 20000, -1000}, {21000, 24000, 1000}}}, 1e-3);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.lines.empty()) << "the turned line stays in the saved file";
}

namespace rows {

using journeys::Answer;
using journeys::At;
using journeys::Choose;
using journeys::Esc;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

using journeys::IndependentDrawing;
using journeys::SavedBox;

// The box over two clicked corners (where the presses asked at them
// landed) from the height `z0` to `z1`.
SavedBox Over(std::array<double, 2> a, std::array<double, 2> b, double z0, double z1) {
  const journeys::DrawingPoint p = journeys::Landed(a[0], a[1]), q = journeys::Landed(b[0], b[1]);
  return {{std::min(p.x, q.x), std::min(p.y, q.y), z0}, {std::max(p.x, q.x), std::max(p.y, q.y), z1}};
}

// The box of `reach` every way round the point a press asked at landed,
// from the height `z0` to `z1`.
SavedBox Around(double x, double y, double reach, double z0, double z1) {
  const journeys::DrawingPoint p = journeys::Landed(x, y);
  return {{p.x - reach, p.y - reach, z0}, {p.x + reach, p.y + reach, z1}};
}

// The other solids of the draw menu, one row each, by their typed names:
// the dialog taken as it comes, the points clicked, a step taken back where
// the command has one, and the command left through its dialog's キャンセル
// (or by Escape or the right button, as each command takes them). All rows
// run in one program start; the drawing is saved and read back after each.
const std::vector<journeys::StepRow> kSolidRows = {
    // One click places a sphere of the dialog's radius; the right button
    // at the centre brings the dialog back.
    {"SPHERE", {Answer("OK"), Typed("SPHERE"), Prompt("中心を指示"), At(8000, 8000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_PACKAGE, 1}},
     {},
     // The dialog's radius of 1000 round the clicked centre.
     [](const IndependentDrawing& added) { journeys::ExpectBoxes(added, {Around(8000, 8000, 1000, -1000, 1000)}); }},
    {"HEMISPHERE", {Answer("OK"), Typed("HEMISPHERE"), At(14000, 8000), Answer("キャンセル"), Esc()},
     {{geometry::OBJ_PACKAGE, 1}},
     {},
     [](const IndependentDrawing& added) { journeys::ExpectBoxes(added, {Around(14000, 8000, 1000, 0, 1000)}); }},
    // Two corners make one flat face; Escape at the second corner goes
    // back to the first.
    {"RECT3",
     {Answer("OK"), Typed("RECT3"), Prompt("矩形の一点目を指示"), At(20000, 5000), Prompt("矩形の二点目を指示"), Esc(),
      Prompt("矩形の一点目を指示"), At(20000, 5000), At(24000, 9000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}},
     {},
     [](const IndependentDrawing& added) { journeys::ExpectBoxes(added, {Over({20000, 5000}, {24000, 9000}, 0, 0)}); }},
    // Two corners and the dialog's height make a column of six faces; the
    // right button at the second corner goes back to the first.
    {"COLUMN3",
     {Answer("OK"), Typed("COLUMN3"), Prompt("柱の一点目を指示"), At(40000, 5000), Prompt("柱の二点目を指示"), Right(),
      Prompt("柱の一点目を指示"), At(40000, 5000), At(42000, 7000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_PACKAGE, 1}},
     {},
     // Up to the dialog's height of 1000.
     [](const IndependentDrawing& added) {
       journeys::ExpectBoxes(added, {Over({40000, 5000}, {42000, 7000}, 0, 1000)});
     }},
    // The corners of the slab, finished from the right button's menu.
    {"FLOOR3",
     {Answer("OK"), Typed("FLOOR3"), At(45000, 5000), At(50000, 5000), At(50000, 9000), Choose("作図終了"), Right(),
      Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_PACKAGE, 1}},
     {},
     [](const IndependentDrawing& added) {
       journeys::ExpectBoxes(added, {Over({45000, 5000}, {50000, 9000}, 0, 1000)});
     }},
    // A wall along three points, a piece of its own for each of the two
    // segments; one point taken back from the menu on the way; Escape at
    // the next first point brings the dialog back.
    {"WALL3",
     {Answer("OK"), Typed("WALL3"), Prompt("壁の一点目を指示(右ボタンでキャンセル)"), At(30000, 14000), At(36000, 14000),
      At(36000, 30000), Choose("一つ戻る"), Right(), At(36000, 18000), Choose("作図終了"), Right(), Running(),
      Answer("キャンセル"), Esc()},
     {{geometry::OBJ_PACKAGE, 2}}},
};

TEST(SolidMenuJourney, OtherSolidsOfTheDrawMenuEndAndAreSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  StartWith3D(journey);
  journeys::RunRows(journey, kSolidRows);
}

// The 3D lines, polylines, polygons, circles and arcs of the draw menu,
// one row each, as above.
const std::vector<journeys::StepRow> kSpaceLineRows = {
    // Escape at the end point goes back to the start; lines chain on
    // (the continuous-line mode is the default), the right button after a
    // line starts a new chain and at the start ends.
    {"LINE3",
     {Typed("LINE3"), Prompt("線分の始点"), At(5000, 20000), Esc(), Running(), Prompt("線分の始点"), At(5000, 20000),
      At(10000, 20000), Running(), Right(), Running(), Prompt("線分の始点"), Right()},
     {{geometry::OBJ_3DLINE, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.lines3d.size(), 1u);
       const journeys::SavedLine3d& line = added.lines3d[0];
       const journeys::DrawingPoint from = journeys::Landed(5000, 20000), to = journeys::Landed(10000, 20000);
       EXPECT_EQ(line.p1, (std::array<double, 3>{from.x, from.y, 0}));
       EXPECT_EQ(line.p2, (std::array<double, 3>{to.x, to.y, 0}));
     }},
    {"RPOLY3",
     {Answer("OK"), Typed("RPOLY3"), Prompt("多角形の中心位置を指示"), At(20000, 25000), Esc(), Running(),
      At(20000, 25000), At(22000, 25000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}}},
    // By three points: the mode's dialog, then the option dialog.
    {"PCIRCLE3",
     {Answer("３点指定"), Answer("OK"), Typed("PCIRCLE3"), Prompt("１点目を指示"), At(30000, 25000), Prompt("２点目を指示"),
      At(34000, 25000), Prompt("３点目を指示"), At(32000, 27000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}}},
    // By its ends and a point on it; the right button at the point on the
    // arc goes back to the end point.
    {"PARC3",
     {Answer("３点指定"), Answer("OK"), Typed("PARC3"), Prompt("線分円弧の開始点を指示"), At(40000, 25000),
      At(44000, 25000), Prompt("線分円弧上の通過点を指示"), Right(), Prompt("線分円弧の終了点を指示"), At(44000, 25000),
      At(42000, 27000), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}}},
    // From its menu item, by typed 3D points: the right button's menu takes
    // the last point back (一つ戻る) and closes the rest (図形を閉じる);
    // Escape in between only asks for the point again. The next polyline
    // ends open (作図終了); a third is dropped (やり直し); the right button
    // at the start point ends the command.
    {"3DPLINE",
     {journeys::MenuItem("作図/3Dポリライン"), Prompt("ポリラインの始点"), Typed("*5000,30000,0"),
      Prompt("ポリラインの中点"), Typed("*9000,30000,0"), Typed("*9000,34000,1000"), Typed("*7000,36000,2000"),
      Choose("一つ戻る"), Right(), Esc(), Running(), Prompt("ポリラインの中点"), Choose("図形を閉じる"), Right(),
      Prompt("ポリラインの始点"), Typed("*12000,30000,0"), Typed("*16000,30000,500"), Typed("*16000,34000,500"),
      Choose("作図終了"), Right(), Prompt("ポリラインの始点"), Typed("*20000,30000,0"), Typed("*24000,30000,0"),
      Choose("やり直し"), Right(), Prompt("ポリラインの始点"), Running(), Right(), journeys::Idle()},
     {{geometry::OBJ_3DPOLY, 2}},
     [](const document::COrvaneDoc& doc) {
       namespace p3 = geometry::fields::poly3d;
       int closed = 0, open = 0;
       for (const auto* poly : journeys::LivePrimitives(doc, geometry::OBJ_3DPOLY)) {
         const journeys::Extents box = journeys::ExtentsOf(doc, poly);
         if (box.min[1] < 29000 || box.min[0] < 4000 || box.max[0] > 17000) continue;
         const bool is_closed = (geometry::Get(poly, p3::polyflag) & geometry::fields::polyline::kClosed) != 0;
         if (box.max[0] < 10000) {
           ++closed;
           EXPECT_TRUE(is_closed) << "the first polyline is open";
           EXPECT_EQ(poly->nrec(), 4) << "not the three edges of the points left";
           journeys::ExpectExtents(box, {5000, 30000, 0}, {9000, 34000, 1000});
         } else {
           ++open;
           EXPECT_FALSE(is_closed) << "the second polyline was closed";
           EXPECT_EQ(poly->nrec(), 3) << "not the two edges of its points";
           journeys::ExpectExtents(box, {12000, 30000, 0}, {16000, 34000, 500});
         }
       }
       EXPECT_EQ(closed, 1);
       EXPECT_EQ(open, 1);
     },
     [](const IndependentDrawing& added) {
       journeys::ExpectBoxes(added, {{{5000, 30000, 0}, {9000, 34000, 1000}}, {{12000, 30000, 0}, {16000, 34000, 500}}});
       for (const journeys::SavedFace& face : added.faces)
         EXPECT_EQ(face.closed, face.points.front()[0] == 5000) << "only the first polyline is closed";
     }},
};

// LINE3, as LINE, starts only where idle clicks select ("IdleSel" 1);
// where they draw lines it beeps.
TEST(SolidMenuJourney, SpaceLinesOfTheDrawMenuEndAndAreSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  StartWith3D(journey);
  journeys::RunRows(journey, kSpaceLineRows);
}

}  // namespace rows

}  // namespace
