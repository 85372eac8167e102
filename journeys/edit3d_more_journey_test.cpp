// More 3D commands of the menus through the real window: the 3D stretch
// by a window opened with a drag, the 3D equal division, the skin over
// contour lines, the pipe along a path and the check of distorted faces,
// each from its menu item or typed name, its dialog answered, its points
// typed and clicked, its steps taken back with the right button and
// Escape, its questions answered, the drawing saved and reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include "commands/model3d/copy3d_dialog.h"
#include "commands/model3d/move3d_command.h"
#include "geometry/angles.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

// Away from every figure: the right button there answers the step.
journeys::DrawingPoint Aside(journeys::Journey& journey) { return journey.ViewPoint(0.9, 0.9); }

// A start with the 3D functions in use, and a cuboid of 1000 centred on
// (20000, 20000, 0), placed as a user places it with CUBE.
void StartOnCuboid(journeys::Journey& journey) {
  journeys::StartWith3D(journey, "EDIT3D2.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";
}

// A click on a radio button's circle: a radio button takes clicks on its
// circle and its text only, which a wide button's middle may miss.
void ClickChoice(QWidget* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
}

// Two level lines from x 10000 to 14000: one on the ground at y 20000,
// one 1000 up at y 24000.
void AddLowAndHighLines(document::COrvaneDoc& doc) {
  geometry::PrimitiveRecord low = journeys::LineRecord(doc, 10000, 20000, 14000, 20000);
  geometry::PrimitiveRecord high = journeys::LineRecord(doc, 10000, 24000, 14000, 24000);
  geometry::Set(&high, geometry::fields::line::h, 1000.0);
  doc.AddPrimitive(1, &low);
  doc.AddPrimitive(1, &high);
}

// A polyline path from (x, y) 6000 up the drawing that turns left by a
// right angle to run 6000 along x.
void AddTurningPath(document::COrvaneDoc& doc, double x, double y) {
  const double xs[] = {x, x, x + 6000}, ys[] = {y, y + 6000, y + 6000};
  geometry::PrimitiveRecord path[3];
  const int n = doc.MakePolyline(path, 3, xs, ys, 0, 0, 0, 0, 0);
  ASSERT_EQ(n, 3);
  doc.AddPrimitive(n, path);
}

const geometry::PrimitiveRecord* OnlySolid(const document::COrvaneDoc& doc) {
  return journeys::OnlyLivePrimitive(doc, geometry::OBJ_PACKAGE);
}

// STRETCH3D (図形操作/ストレッチ：3D): a window over the right half of the
// cuboid, dragged open from its first corner and closed by a click,
// selects it and takes the points of its right face. The right button at
// the window's second corner starts the window again; at the second point
// it goes back to the base point, at the base point back to the window. A
// second point on the base point is refused with a beep and the base point
// is asked again; the typed second point 1000 to the right and 500 up
// carries the right face there, its rise kept as typed. The reopened
// drawing holds the cuboid grown to the right and upwards on its right
// side only.
TEST(Edit3DMoreJourney, Stretch3DByADraggedWindowCarriesTheFaceInsideIt) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("ストレッチ：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ストレッチ(3D)")) << "STRETCH3D shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲始点を指示"));
  // The window's first corner by a click, then the right button there
  // takes it back.
  journey.Click({20200, 19000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲終点を指示"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲始点を指示")) << "the right button did not go back";
  // The window's input is not a press-drag-release one: the press gives
  // the first corner, the band follows the drag, and the release leaves
  // the second corner to its own click.
  journey.Drag({20200, 19000}, {21000, 21000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲終点を指示")) << "the release closed the window";
  journey.Click({21000, 21000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの第１点を指示")) << "the window selected nothing";
  journey.TypeLine(QStringLiteral("*20500,20000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの第２点を指示"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの第１点を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*20500,20000,0"));
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*20500,20000,0"));
  EXPECT_GT(journey.beeps(), beeps) << "a second point on the base point was taken";
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの第１点を指示")) << "not back at the base point";
  journey.TypeLine(QStringLiteral("*20500,20000,0"));
  journey.TypeLine(QStringLiteral("*21500,20000,500"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("STRETCH3")) << "STRETCH3D ended after one stretch";
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲始点を指示")) << "not back at the window";
  journey.RightClick(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ストレッチ(3D)"))
      << "the right button at the window did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "STRETCH3D runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), {19500, 19500, -500}, {21500, 20500, 1000});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19500, 19500, -500}, {21500, 20500, 1000}}});
  // The left face stayed: a corner at x 19500 still reaches z 500 only.
  int left_top = 0, right_top = 0;
  for (const auto& face : journeys::FacesOf(*back, solid))
    for (const auto& p : face) {
      if (std::abs(p[0] - 19500) < 1e-6 && std::abs(p[2] - 500) < 1e-6) ++left_top;
      if (std::abs(p[0] - 21500) < 1e-6 && std::abs(p[2] - 1000) < 1e-6) ++right_top;
    }
  EXPECT_GT(left_top, 0) << "the left top edge moved";
  EXPECT_GT(right_top, 0) << "the right top edge is not where it was carried";
  EXPECT_EQ(journeys::FacesFacingInwards(*back, solid), 0);
}

// In the plan view a clicked second point moves the window's points in
// the plan only: the base point typed 500 up and the second point clicked
// on the ground carry the right face 1000 to the right at its own height.
TEST(Edit3DMoreJourney, Stretch3DClickedInThePlanKeepsTheHeights) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  journey.TypeLine(QStringLiteral("STRETCH3"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ストレッチ(3D)")) << "STRETCH3 shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({20200, 19000});
  journey.Click({21000, 21000});
  ASSERT_EQ(journey.prompt(), QStringLiteral("ストレッチの第１点を指示")) << "the window selected nothing";
  journey.TypeLine(QStringLiteral("*20500,20000,500"));
  journey.Click({21500, 20000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("ストレッチの範囲始点を指示")) << "the clicked second point was not taken";
  journey.Escape();
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ストレッチ(3D)")) << "Escape at the window did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "STRETCH3D runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), {19500, 19500, -500}, {21500, 20500, 500},
                          journeys::kClickTolerance);
  EXPECT_EQ(journeys::ExtentsOf(*back, solid).min[2], -500) << "the stretch changed a height";
  EXPECT_EQ(journeys::ExtentsOf(*back, solid).max[2], 500) << "the stretch changed a height";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.Boxes().size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.Boxes()[0].min[2], -500) << "the stretch changed a height in the file";
  EXPECT_EQ(saved.Boxes()[0].max[2], 500) << "the stretch changed a height in the file";
  EXPECT_NEAR(saved.Boxes()[0].max[0], 21500, journeys::kClickTolerance) << saved.Describe();
}

// DIVIDE3D (線分操作/等分割：3D) between two typed points with lines to a
// base point, into four parts: a second point on the first is refused with
// a beep; the right button at the base point goes back to the second point,
// at the second point back to the first; a base point on the line through
// the two points is refused; the base point off it adds three 3D lines from
// the division points, their heights on the rising stretch kept, and the
// command asks for the next first point, where the right button brings the
// dialog back.
TEST(Edit3DMoreJourney, Divide3DBetweenTwoPointsDrawsLinesToTheBasePoint) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "DIVIDE3.MPX");
  journey.Menu({QStringLiteral("線分操作"), QStringLiteral("等分割：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("等分割(3D)")) << "DIVIDE3D shows no dialog";
  QWidget* two_points = journeys::DialogControl(journey, 1017);
  ASSERT_NE(two_points, nullptr) << "no choice of the division between two points";
  ClickChoice(two_points);
  journeys::TypeOver(journeys::DialogControl(journey, 1016), QStringLiteral("4"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第１点を指示"));
  journey.TypeLine(QStringLiteral("*10000,20000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第２点を指示"));
  int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*10000,20000,0"));
  EXPECT_GT(journey.beeps(), beeps) << "a second point on the first was taken";
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第２点を指示"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第１点を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*10000,20000,0"));
  journey.TypeLine(QStringLiteral("*14000,20000,1000"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("基点または方向を指示"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第２点を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*14000,20000,1000"));
  beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*12000,20000,500"));
  EXPECT_GT(journey.beeps(), beeps) << "a base point on the divided stretch was taken";
  EXPECT_EQ(journey.prompt(), QStringLiteral("基点または方向を指示"));
  journey.TypeLine(QStringLiteral("*12000,25000,0"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DIVIDE3")) << "DIVIDE3D ended after one division";
  EXPECT_EQ(journey.prompt(), QStringLiteral("等分割の第１点を指示")) << "not back at the first point";
  journey.RightClick(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("等分割(3D)"))
      << "the right button at the first point did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "DIVIDE3D runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 3u) << "four parts give three division lines";
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const double x = 10000 + 1000 * k, z = 250.0 * k;
    journeys::ExpectExtents(journeys::ExtentsOf(*back, lines[k - 1]), {std::min(x, 12000.0), 20000, 0},
                            {std::max(x, 12000.0), 25000, z});
  }
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines3d.size(), 3u) << saved.Describe();
  for (int k = 1; k <= 3; ++k) {
    const double x = 10000 + 1000 * k, z = 250.0 * k;
    EXPECT_TRUE(saved.HoldsBox({std::min(x, 12000.0), 20000, 0}, {std::max(x, 12000.0), 25000, z}))
        << "no division line to the division point " << k << " in the file:\n" << saved.Describe();
  }
}

// SKIN (３次元化/スキニング) over two contour lines, at heights 0 and 1000:
// the right button after the first pick drops it and asks again; after
// two picks it asks for the confirmation, where it drops both; picked
// again and confirmed by a click, the two contours are joined by triangles
// between their nearest ends, in one package, and the dialog opens again
// for the next skin. The reopened drawing holds the lines as they were and
// the package of two triangles spanning both heights.
TEST(Edit3DMoreJourney, SkinJoinsTwoContourLinesWithTriangles) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "SKIN.MPX", AddLowAndHighLines);
  constexpr journeys::DrawingPoint kLow{12000, 20000}, kHigh{12000, 24000};
  const QString pick = QStringLiteral("スキニングを行う図形を指示");
  const QString confirm = QStringLiteral("スキニングを行います。");
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("スキニング")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("スキニング")) << "SKIN shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), pick);
  // Nothing under the cursor: a beep, the pick asked again.
  int beeps = journey.beeps();
  journey.Click({12000, 30000});
  EXPECT_GT(journey.beeps(), beeps) << "a click on nothing was taken as a section";
  journey.Click(kLow);
  EXPECT_EQ(journey.prompt(), pick);
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), pick) << "one section dropped: the first pick is asked again";
  EXPECT_EQ(journey.running_command(), QStringLiteral("SKIN"));
  journey.Click(kLow);
  journey.Click(kHigh);
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), confirm) << "two sections and the right button: no confirmation asked";
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), pick) << "the right button at the confirmation did not drop the sections";
  EXPECT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "a dialog opened: " << journey.ActiveDialogTitle().toStdString();
  journey.Click(kLow);
  journey.Click(kHigh);
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), confirm);
  journey.Click(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("スキニング")) << "the dialog did not open for the next skin";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "SKIN runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 2u) << "the contour lines did not stay";
  const geometry::PrimitiveRecord* skin = OnlySolid(*back);
  ASSERT_NE(skin, nullptr);
  const auto faces = journeys::FacesOf(*back, skin);
  ASSERT_EQ(faces.size(), 2u) << "two sections of one edge each give two triangles";
  for (const auto& face : faces) EXPECT_EQ(face.size(), 4u) << "not a triangle";
  journeys::ExpectExtents(journeys::ExtentsOf(*back, skin), {10000, 20000, 0}, {14000, 24000, 1000});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{10000, 20000, 0}, {14000, 24000, 1000}}});
}

// PIPE (３次元化/パイプ): a line across the start of a polyline path that
// turns left by a right angle is swept along it. The right button at the
// path goes back to the selection; the right button at the question
// "このポリラインでいいですか？" asks for the path again; the left button
// there sweeps. The line runs flat across the path: its band ends at the
// mitre of the joint (the line's ends at y 27000 and 25000 there), turns
// with the path and reaches its end at x 16000; the line, not kept by the
// dialog's default, is gone; the path stays. The right button at the next
// selection brings the dialog back.
TEST(Edit3DMoreJourney, PipeSweepsALineAlongAPathMitredAtTheJoint) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "PIPE.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord section = journeys::LineRecord(doc, 9000, 20000, 11000, 20000);
    doc.AddPrimitive(1, &section);
    AddTurningPath(doc, 10000, 20000);
  });
  constexpr journeys::DrawingPoint kSection{9300, 20000}, kPath{10000, 23000};
  const QString path_prompt = QStringLiteral("軌跡を表すポリラインを指示");
  const QString question = QStringLiteral("このポリラインでいいですか？");
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("パイプ")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("パイプ")) << "PIPE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click(kSection);
  EXPECT_EQ(journey.prompt(), path_prompt) << "the click selected nothing";
  journey.RightClick(Aside(journey));
  EXPECT_NE(journey.prompt(), path_prompt) << "the right button at the path did not go back to the selection";
  EXPECT_EQ(journey.running_command(), QStringLiteral("PIPE"));
  journey.Click(kSection);
  EXPECT_EQ(journey.prompt(), path_prompt);
  // A click on nothing is no path: a beep, the path asked again.
  const int beeps = journey.beeps();
  journey.Click({30000, 30000});
  EXPECT_GT(journey.beeps(), beeps) << "a click on nothing was taken as the path";
  EXPECT_EQ(journey.prompt(), path_prompt);
  journeys::ClickWhenAsked(journey, question, Aside(journey), Qt::RightButton);
  journey.Click(kPath);
  journeys::PromptShows(journey, path_prompt);
  EXPECT_EQ(journey.prompt(), path_prompt) << "the right button at the question did not ask for the path again";
  journeys::ClickWhenAsked(journey, question, Aside(journey));
  journey.Click(kPath);
  journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("PIPE")) << "PIPE ended after one sweep";
  journey.RightClick(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("パイプ"))
      << "the right button at the next selection did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PIPE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty()) << "the swept line stays";
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_POLYLINE).size(), 1u) << "the path is gone";
  const geometry::PrimitiveRecord* pipe = OnlySolid(*back);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(journeys::FacesOf(*back, pipe).size(), 2u) << "one band for each edge of the path";
  journeys::ExpectExtents(journeys::ExtentsOf(*back, pipe), {9000, 20000, 0}, {16000, 27000, 0}, 1e-3);
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{9000, 20000, 0}, {16000, 27000, 0}}}, 1e-3);
}

// The report the dialog of ILFACE shows, its lines joined by "/".
QString IllegalFaceReport(const journeys::Journey& journey) {
  QWidget* report = journeys::DialogControl(journey, 1470);
  if (report == nullptr) return QStringLiteral("(no report box)");
  QString text = report->property("plainText").toString();
  if (text.isEmpty()) text = report->property("text").toString();
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("/")).replace(QLatin1Char('\n'), QLatin1Char('/'));
}

// ILFACE (３次元化/不良面チェック) over a flat square face and a square face
// with one corner lifted by 500. The check alone, on both picked with
// Shift, counts one distorted figure and leaves the drawing as it was. The
// repair by triangles then runs on the distorted face, which stayed
// selected: the right button at "この図形を修復しますか？" skips it, and the
// repair counts nothing; picked again and confirmed by a click, the face
// becomes two triangles. The reopened drawing holds the flat face as it
// was and the two triangles where the lifted face was.
TEST(Edit3DMoreJourney, IllegalFaceReportsTheLiftedFaceAndSplitsItIntoTriangles) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "ILFACE.MPX", [](document::COrvaneDoc& doc) {
    const double flat_x[] = {10000, 12000, 12000, 10000, 10000}, ys[] = {20000, 20000, 22000, 22000, 20000};
    const double lifted_x[] = {20000, 22000, 22000, 20000, 20000};
    const double flat_z[] = {0, 0, 0, 0, 0}, lifted_z[] = {0, 0, 500, 0, 0};
    ASSERT_GE(doc.Add3DPolyline(5, flat_x, ys, flat_z, 1), 0);
    ASSERT_GE(doc.Add3DPolyline(5, lifted_x, ys, lifted_z, 1), 0);
  });
  constexpr journeys::DrawingPoint kFlatEdge{10000, 21000}, kLiftedEdge{20000, 21000};
  const QString title = QStringLiteral("不良面チェック");
  const QString question = QStringLiteral("この図形を修復しますか？（[ESC]キーでキャンセル）");
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("不良面チェック")});
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "ILFACE shows no dialog";
  EXPECT_EQ(IllegalFaceReport(journey), QString()) << "a report before any check";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click(kFlatEdge, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click(kLiftedEdge);
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the check";
  EXPECT_EQ(IllegalFaceReport(journey),
            QStringLiteral("チェック結果/ゆがんだ面を持つ図形：1 個/ゆがんだポリゴン：1 個/ゆがんだ穴ポリゴン：0 個"));
  journey.Save();
  auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY).size(), 2u) << "the check alone changed the faces";

  QWidget* repair = journeys::DialogControl(journey, 1741);
  ASSERT_NE(repair, nullptr) << "no choice of the repair";
  ClickChoice(repair);
  journeys::ClickWhenAsked(journey, question, Aside(journey), Qt::RightButton);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journeys::DialogTitled(journey, title);
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the skipped repair";
  EXPECT_EQ(IllegalFaceReport(journey),
            QStringLiteral("修復結果/修復した図形：0 個/修復したポリゴン：0 個/修復した穴ポリゴン：0 個"))
      << "the skipped face was counted";
  // The selection was given up after the repair run: the lifted face is
  // picked anew.
  journey.ClickDialogButton(QStringLiteral("OK"));
  journeys::ClickWhenAsked(journey, question, Aside(journey));
  journey.Click(kLiftedEdge);
  journeys::DialogTitled(journey, title);
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the repair";
  EXPECT_EQ(IllegalFaceReport(journey),
            QStringLiteral("修復結果/修復した図形：1 個/修復したポリゴン：1 個/修復した穴ポリゴン：0 個"));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ILFACE runs on after キャンセル";
  journey.Save();

  back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto faces = journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 3u) << "the flat face and two triangles";
  int triangles = 0;
  for (const auto* face : faces) {
    const journeys::Extents box = journeys::ExtentsOf(*back, face);
    if (face->nrec() == 5) {
      journeys::ExpectExtents(box, {10000, 20000, 0}, {12000, 22000, 0});
    } else {
      EXPECT_EQ(face->nrec(), 4) << "neither the flat face nor a triangle";
      EXPECT_GE(box.min[0], 20000 - 1e-6);
      EXPECT_LE(box.max[0], 22000 + 1e-6);
      EXPECT_LE(box.max[2], 500 + 1e-6);
      ++triangles;
    }
  }
  EXPECT_EQ(triangles, 2);
}


// --- The other choices of the dialogs, one row each.

// The command's dialog `title` shown again, by the right button at its
// first step when `right_button`: キャンセル there ends the command, and the
// drawing is saved.
void CancelAtTheDialogAndSave(journeys::Journey& journey, const QString& title, bool right_button) {
  if (right_button) journey.RightClick(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << title.toStdString() << ": the command runs on after キャンセル";
  journey.Save();
}


// A click on the radio button or check box `id` of the shown dialog.
void ClickControl(journeys::Journey& journey, int id) {
  QWidget* control = journeys::DialogControl(journey, id);
  ASSERT_NE(control, nullptr) << "no control " << id << " in " << journey.ActiveDialogTitle().toStdString();
  ClickChoice(control);
}

// A check box of a dialog brought to `on` as a user does: looked at, and
// clicked on its box only when it shows the other state.
void SetTicked(QWidget* box, bool on) {
  ASSERT_NE(box, nullptr) << "no check box";
  if (box->property("checked").toBool() != on) ClickChoice(box);
  ASSERT_EQ(box->property("checked").toBool(), on) << "the box did not take the click";
}

using Point3 = std::array<double, 3>;

const QString kFaceQuestion = QStringLiteral("面の向きはこれでいいですか？([ESC]キーでキャンセル)");

// Each time the prompt shows `prompt`, the next of the answers (a click,
// Escape), as a user answers a question asked inside a step, and asked
// again after each answer; fails naming the prompt when the answers are
// not all taken within `limit_ms`.
void AnswerEachWhenAsked(journeys::Journey& journey, const QString& prompt,
                         std::vector<std::function<void()>> answers, int limit_ms = 5000) {
  auto* poll = new QTimer(qApp);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  auto left = std::make_shared<std::vector<std::function<void()>>>(std::move(answers));
  QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, left, &journey, prompt, limit_ms] {
    const bool asked = journey.prompt() == prompt;
    if (!asked && waited->elapsed() <= limit_ms) return;
    if (!asked || left->size() == 1) {
      poll->stop();
      poll->deleteLater();
    }
    if (!asked) {
      ADD_FAILURE() << "the question \"" << prompt.toStdString() << "\" was not asked; the prompt shows \""
                    << journey.prompt().toStdString() << "\"";
      return;
    }
    const std::function<void()> answer = left->front();
    left->erase(left->begin());
    answer();
  });
  poll->start(20);
}

// A click of the button away from the figures, as an answer.
std::function<void()> ClickAside(journeys::Journey& journey, int qt_button) {
  return [&journey, qt_button] { journey.Click(Aside(journey), qt_button); };
}

// The Newell normal of a face's points in order (the closing point
// repeating the first).
Point3 NewellNormal(const std::vector<Point3>& face) {
  Point3 n{0, 0, 0};
  for (std::size_t i = 0; i + 1 < face.size(); ++i) {
    const Point3& a = face[i];
    const Point3& b = face[i + 1];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

double Distance(const Point3& a, const Point3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The two ends of a 3D line read back.
std::array<Point3, 2> EndsOf(const geometry::PrimitiveRecord* line) {
  namespace l3 = geometry::fields::line3d;
  return {Point3{geometry::Get(line, l3::x1), geometry::Get(line, l3::y1), geometry::Get(line, l3::z1)},
          Point3{geometry::Get(line, l3::x2), geometry::Get(line, l3::y2), geometry::Get(line, l3::z2)}};
}

// Whether one of the lines runs between the two points, either way round.
bool HoldsLine3D(const std::vector<const geometry::PrimitiveRecord*>& lines, const Point3& p, const Point3& q) {
  for (const auto* line : lines) {
    const auto [a, b] = EndsOf(line);
    if ((Distance(a, p) < 1e-3 && Distance(b, q) < 1e-3) || (Distance(a, q) < 1e-3 && Distance(b, p) < 1e-3))
      return true;
  }
  return false;
}

std::string Listed(const std::vector<const geometry::PrimitiveRecord*>& lines) {
  std::string text;
  for (const auto* line : lines) {
    const auto [a, b] = EndsOf(line);
    text += "(" + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + ")-(" +
            std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) + ") ";
  }
  return text;
}

// How far the farthest vertex of a face (its records in a row, as the
// drawing holds them) lies from the plane through the
// face's middle with its Newell normal (0 for a flat face).
double OffPlane(const geometry::PrimitiveRecord* face) {
  std::vector<Point3> points;
  for (int k = 1; k < face->nrec(); ++k) points.push_back(EndsOf(face + k)[0]);
  if (points.empty()) return 1e9;
  Point3 mean{0, 0, 0};
  for (const Point3& p : points)
    for (int axis = 0; axis < 3; ++axis) mean[axis] += p[axis] / static_cast<double>(points.size());
  points.push_back(points.front());
  const Point3 n = NewellNormal(points);
  const double length = std::hypot(n[0], n[1], n[2]);
  if (length == 0) return 1e9;
  double farthest = 0;
  for (const Point3& p : points)
    farthest = std::max(farthest, std::abs(((p[0] - mean[0]) * n[0] + (p[1] - mean[1]) * n[1] +
                                            (p[2] - mean[2]) * n[2]) / length));
  return farthest;
}

// How many live figures of the type the drawing saved last holds.
std::size_t SavedCount(const journeys::Journey& journey, int type) {
  const auto back = journey.ReadBack(journey.DrawingPath());
  return back ? journeys::LivePrimitives(*back, type).size() : 0;
}

// The figures of a type that a row added: those behind the ones there
// before it.
std::vector<const geometry::PrimitiveRecord*> AddedSince(const document::COrvaneDoc& doc, int type,
                                                         std::size_t before) {
  auto all = journeys::LivePrimitives(doc, type);
  if (all.size() <= before) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

// The division lines of two points S, E and the base point B for N 4: the
// points of division at S + k (E - S) / 4, k 1 to 3.
Point3 OnStretch(const Point3& s, const Point3& e, int k) {
  return {s[0] + (e[0] - s[0]) * k / 4, s[1] + (e[1] - s[1]) * k / 4, s[2] + (e[2] - s[2]) * k / 4};
}

// DIVIDE3D's other kinds, each a row on one drawing: between two parallel
// lines at two heights and between two circles of one centre (距離);
// across the angle of two crossing lines, across their outer angle with
// Ctrl held at the second pick, and a circle by lines to its centre (角
// 度); between two typed points by segments of a length centred
// on the stretch or on the base point's side, or by points when the length
// is 0 (２点間 with 線分長 and 偏心); a picked circle by segments outside it
// or centred on it and a picked line by lines to a base point (プリミティ
// ブ). Each row chooses its kind and count in the dialog, gives its picks
// or points, and goes back to the dialog with the right button, where キャ
// ンセル ends the command; the saved and reopened drawing holds what the
// row added.
TEST(Edit3DMoreJourney, Divide3DOtherKindsEachAddTheirDivision) {
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "DIVIDE3K.MPX", [](document::COrvaneDoc& doc) {
    AddLowAndHighLines(doc);
    geometry::PrimitiveRecord across = journeys::LineRecord(doc, 28000, 20000, 34000, 20000);
    geometry::PrimitiveRecord upright = journeys::LineRecord(doc, 30000, 18000, 30000, 24000);
    geometry::PrimitiveRecord raised = journeys::LineRecord(doc, 10000, 30000, 14000, 30000);
    geometry::Set(&raised, geometry::fields::line::h, 500.0);
    // Two more crossing at (52000, 8000), their picked arms 4000 and 2000
    // long: to the left along x and up along y.
    geometry::PrimitiveRecord left_arm = journeys::LineRecord(doc, 48000, 8000, 55000, 8000);
    geometry::PrimitiveRecord short_arm = journeys::LineRecord(doc, 52000, 5000, 52000, 10000);
    for (geometry::PrimitiveRecord* line : {&across, &upright, &raised, &left_arm, &short_arm})
      doc.AddPrimitive(1, line);
    ASSERT_GE(doc.AddCircle(44000, 28000, 2000, 300, 0), 0);
    ASSERT_GE(doc.AddCircle(44000, 16000, 2000, 0, 0), 0);
    ASSERT_GE(doc.AddCircle(22000, 28000, 1500, 0, 0), 0);
    ASSERT_GE(doc.AddCircle(36000, 30000, 1000, 0, 0), 0);
    ASSERT_GE(doc.AddCircle(36000, 30000, 3000, 1000, 0), 0);
  });
  // A click on a circle half way between its quarter points, where no
  // division line starts.
  const auto on_circle = [](double cx, double cy, double r) {
    return journeys::DrawingPoint{cx + r * std::sqrt(0.5), cy + r * std::sqrt(0.5)};
  };
  // The lines a circle's division adds at its quarter points, from the
  // radius `from` to the radius `to` (0: the centre), at the height h.
  const auto expect_radial = [](double cx, double cy, double h, double from, double to) {
    return [=](const document::COrvaneDoc&, const std::vector<const geometry::PrimitiveRecord*>& added) {
      ASSERT_EQ(added.size(), 4u) << Listed(added);
      for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}})
        EXPECT_TRUE(HoldsLine3D(added, {cx + from * dx, cy + from * dy, h}, {cx + to * dx, cy + to * dy, h}))
            << "no line at the quarter (" << dx << "," << dy << "): " << Listed(added);
    };
  };
  struct Input {
    const char* typed;  // a typed point, or null for a click at `at`
    journeys::DrawingPoint at;
    int modifiers = 0;  // held at the click
  };
  using Lines = std::vector<const geometry::PrimitiveRecord*>;
  struct Row {
    const char* name;
    int kind;            // the radio button of the kind
    const char* length;  // typed into the length box (null: the length is not used)
    bool offset;
    std::vector<Input> inputs;
    int type;  // what the division adds
    std::function<void(const document::COrvaneDoc&, const Lines&)> check;
  };
  const Point3 s{10000, 40000, 0}, e{14000, 40000, 0};
  const Row rows[] = {
      {"distance between lines at two heights", 1013, nullptr, false,
       {{nullptr, {12000, 20000}}, {nullptr, {12000, 24000}}}, geometry::OBJ_3DLINE,
       [](const document::COrvaneDoc&, const Lines& added) {
         for (int k = 1; k <= 3; ++k)
           EXPECT_TRUE(HoldsLine3D(added, {10000, 20000.0 + 1000 * k, 250.0 * k}, {14000, 20000.0 + 1000 * k, 250.0 * k}))
               << "no line " << k << " between the two: " << Listed(added);
       }},
      {"distance between two circles of one centre at two heights", 1013, nullptr, false,
       {{nullptr, on_circle(36000, 30000, 1000)}, {nullptr, on_circle(36000, 30000, 3000)}}, geometry::OBJ_CIRCLE,
       [](const document::COrvaneDoc&, const Lines& added) {
         namespace c = geometry::fields::circle;
         ASSERT_EQ(added.size(), 3u) << "four parts give three circles";
         for (int k = 1; k <= 3; ++k) {
           SCOPED_TRACE(k);
           EXPECT_NEAR(geometry::Get(added[k - 1], c::x), 36000, 1e-6);
           EXPECT_NEAR(geometry::Get(added[k - 1], c::y), 30000, 1e-6);
           EXPECT_NEAR(geometry::Get(added[k - 1], c::r), 1000 + 500 * k, 1e-6) << "the radius is not interpolated";
           EXPECT_NEAR(geometry::Get(added[k - 1], c::h), 250.0 * k, 1e-6) << "the height is not interpolated";
         }
       }},
      {"angle of two crossing lines", 1014, nullptr, false,
       {{nullptr, {33000, 20000}}, {nullptr, {30000, 23000}}}, geometry::OBJ_3DLINE,
       [](const document::COrvaneDoc&, const Lines& added) {
         // The right angle into four: the three inner rays at 22.5, 45 and
         // 67.5 degrees from the first arm, each through the crossing.
         ASSERT_EQ(added.size(), 3u) << Listed(added);
         std::vector<double> angles;
         for (const auto* line : added) {
           const auto [a, b] = EndsOf(line);
           double angle = std::atan2(b[1] - a[1], b[0] - a[0]) * 180 / 3.14159265358979323846;
           angles.push_back(std::fmod(angle + 360, 180));
           // The crossing lies on the line.
           const double cross = (b[0] - a[0]) * (20000 - a[1]) - (b[1] - a[1]) * (30000 - a[0]);
           EXPECT_LT(std::abs(cross) / Distance(a, b), 1e-3) << "a ray misses the crossing: " << Listed(added);
         }
         std::sort(angles.begin(), angles.end());
         for (int k = 0; k < 3; ++k) EXPECT_NEAR(angles[k], 22.5 * (k + 1), 1e-6) << Listed(added);
       }},
      {"two points, segments centred on the stretch", 1017, "1000", false,
       {{"*10000,40000,0", {}}, {"*14000,40000,0", {}}, {"*12000,45000,0", {}}}, geometry::OBJ_3DLINE,
       [s, e](const document::COrvaneDoc&, const Lines& added) {
         ASSERT_EQ(added.size(), 3u) << Listed(added);
         for (int k = 1; k <= 3; ++k) {
           const Point3 d = OnStretch(s, e, k);
           EXPECT_TRUE(HoldsLine3D(added, {d[0], d[1] - 500, 0}, {d[0], d[1] + 500, 0}))
               << "no segment across division " << k << ": " << Listed(added);
         }
       }},
      {"two points, segments on the base point's side", 1017, "1000", true,
       {{"*10000,40000,0", {}}, {"*14000,40000,0", {}}, {"*12000,45000,0", {}}}, geometry::OBJ_3DLINE,
       [s, e](const document::COrvaneDoc&, const Lines& added) {
         ASSERT_EQ(added.size(), 3u) << Listed(added);
         for (int k = 1; k <= 3; ++k) {
           const Point3 d = OnStretch(s, e, k);
           EXPECT_TRUE(HoldsLine3D(added, d, {d[0], d[1] + 1000, 0}))
               << "no segment from division " << k << " towards the base point: " << Listed(added);
         }
       }},
      {"two points, points for the length 0", 1017, "0", false,
       {{"*10000,50000,0", {}}, {"*14000,50000,1000", {}}}, geometry::OBJ_POINT,
       [](const document::COrvaneDoc&, const Lines& added) {
         namespace pt = geometry::fields::point;
         ASSERT_EQ(added.size(), 3u) << "four parts give three points";
         for (int k = 1; k <= 3; ++k) {
           SCOPED_TRACE(k);
           EXPECT_NEAR(geometry::Get(added[k - 1], pt::x), 10000 + 1000 * k, 1e-6);
           EXPECT_NEAR(geometry::Get(added[k - 1], pt::y), 50000, 1e-6);
           EXPECT_NEAR(geometry::Get(added[k - 1], pt::h), 250.0 * k, 1e-6) << "the height is not interpolated";
         }
       }},
      // Ctrl held at the second pick divides the outer angle, 270 degrees
      // here, by rays as long as the shorter picked arm, fanning out from
      // the first arm (at 180 degrees) away from the second (at 90) round
      // through the outer bisector (at 315).
      {"outer angle of two crossing lines, Ctrl at the second pick", 1014, nullptr, false,
       {{nullptr, {49000, 8000}}, {nullptr, {52000, 9500}, Qt::ControlModifier}}, geometry::OBJ_3DLINE,
       [](const document::COrvaneDoc&, const Lines& added) {
         ASSERT_EQ(added.size(), 3u) << Listed(added);
         for (const double degrees : {247.5, 315.0, 22.5}) {
           const double at = degrees * 3.14159265358979323846 / 180;
           EXPECT_TRUE(HoldsLine3D(added, {52000 + 2000 * std::cos(at), 8000 + 2000 * std::sin(at), 0}, {52000, 8000, 0}))
               << "no ray of 2000 at " << degrees << " degrees: " << Listed(added);
         }
       }},
      {"angle of a circle: lines to its centre", 1014, nullptr, false, {{nullptr, on_circle(44000, 28000, 2000)}},
       geometry::OBJ_3DLINE, expect_radial(44000, 28000, 300, 2000, 0)},
      {"a picked circle, segments outside it towards the base point", 1018, "500", true,
       {{nullptr, on_circle(44000, 16000, 2000)}, {"*50000,16000,0", {}}}, geometry::OBJ_3DLINE,
       expect_radial(44000, 16000, 0, 2000, 2500)},
      {"a picked circle, segments centred on it", 1018, "500", false,
       {{nullptr, on_circle(22000, 28000, 1500)}, {"*22000,33000,0", {}}}, geometry::OBJ_3DLINE,
       expect_radial(22000, 28000, 0, 1250, 1750)},
      {"a picked line, lines to the base point", 1018, nullptr, false,
       {{nullptr, {12500, 30000}}, {"*12000,34000,500", {}}}, geometry::OBJ_3DLINE,
       [](const document::COrvaneDoc&, const Lines& added) {
         ASSERT_EQ(added.size(), 3u) << Listed(added);
         for (int k = 1; k <= 3; ++k)
           EXPECT_TRUE(HoldsLine3D(added, {10000.0 + 1000 * k, 30000, 500}, {12000, 34000, 500}))
               << "no line from division " << k << " to the base point: " << Listed(added);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = SavedCount(journey, row.type);
    journey.Menu({QStringLiteral("線分操作"), QStringLiteral("等分割：3D")});
    ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("等分割(3D)")) << "DIVIDE3D shows no dialog";
    ClickControl(journey, row.kind);
    journeys::TypeOver(journeys::DialogControl(journey, 1016), QStringLiteral("4"));
    if (row.length) {
      journeys::TypeOver(journeys::DialogControl(journey, 113), QString::fromLatin1(row.length));
      SetTicked(journeys::DialogControl(journey, 1549), row.offset);
      SetTicked(journeys::DialogControl(journey, 1548), true);
    } else if (row.kind == 1017 || row.kind == 1018) {
      SetTicked(journeys::DialogControl(journey, 1548), false);
    }
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays: " << journey.ActiveDialogTitle().toStdString();
    for (const Input& input : row.inputs) {
      const int beeps = journey.beeps();
      if (input.typed) journey.TypeLine(QString::fromLatin1(input.typed));
      else journey.Click(input.at, Qt::LeftButton, input.modifiers);
      EXPECT_EQ(journey.beeps(), beeps) << "refused: " << (input.typed ? input.typed : "a click")
                                        << " at the prompt " << journey.prompt().toStdString();
    }
    EXPECT_EQ(journey.running_command(), QStringLiteral("DIVIDE3")) << "DIVIDE3D ended after one division";
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, QStringLiteral("等分割(3D)"), true));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 7u) << "a divided line changed";
    row.check(*back, AddedSince(*back, row.type, before));
  }
}

// SKIN's other choices, each a row on one drawing over two contours of its
// own, 4000 long at the heights 0 and 1000, 4000 apart: made of two lines
// each, joined by their corresponding vertices into quadrilaterals (対応
// する頂点を結ぶ, 四角形で分割) or triangles; made of one line each,
// resampled along their spline by a count of 4 or a distance of 2000 (スプ
// ライン補間 with 分割数 or 距離) into as many quadrilaterals; and, with 範
// 囲を指定, only the part of each contour between its first and its middle
// vertex, clicked after each pick; with 面の向きをチェック the direction
// shown accepted at once or turned with the right button first. The
// reopened drawing holds each row's package of faces over the contours it
// used, facing as the first row's unless turned.
TEST(Edit3DMoreJourney, SkinOtherChoicesJoinTheContoursAsChosen) {
  struct Row {
    const char* name;
    double x, y;       // where the row's lower contour starts
    bool two_lines;    // each contour two lines (else one)
    bool corresponding, spline, by_distance, quads, range;
    int faces, points;  // faces made and the points of each, the first repeated
    double reach;       // how far along x the faces reach from the start
    // 面の向きをチェック: -1 off, else the times the direction shown is
    // turned with the right button before the left button accepts it.
    int turns = -1;
  };
  const Row rows[] = {
      {"corresponding vertices into quadrilaterals", 5000, 8000, true, true, false, false, true, false, 2, 5, 4000},
      {"corresponding vertices into triangles", 15000, 8000, true, true, false, false, false, false, 4, 4, 4000},
      {"resampled by a count of 4", 25000, 8000, false, true, true, false, true, false, 4, 5, 4000},
      {"resampled by a distance of 2000", 5000, 20000, false, true, true, true, true, false, 2, 5, 4000},
      {"a part between two picked vertices", 15000, 20000, true, true, false, false, true, true, 1, 5, 2000},
      {"the faces' direction shown and accepted", 25000, 20000, true, true, false, false, true, false, 2, 5, 4000, 0},
      {"the faces' direction shown and turned", 35000, 8000, true, true, false, false, true, false, 2, 5, 4000, 1},
  };
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "SKINK.MPX", [&rows](document::COrvaneDoc& doc) {
    for (const Row& row : rows)
      for (const double rise : {0.0, 1.0}) {
        const double y = row.y + 4000 * rise;
        std::vector<geometry::PrimitiveRecord> lines;
        if (row.two_lines) {
          lines.push_back(journeys::LineRecord(doc, row.x, y, row.x + 2000, y));
          lines.push_back(journeys::LineRecord(doc, row.x + 2000, y, row.x + 4000, y));
        } else {
          lines.push_back(journeys::LineRecord(doc, row.x, y, row.x + 4000, y));
        }
        for (auto& line : lines) {
          geometry::Set(&line, geometry::fields::line::h, 1000.0 * rise);
          doc.AddPrimitive(1, &line);
        }
      }
  });
  const QString title = QStringLiteral("スキニング");
  bool first_up = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = SavedCount(journey, geometry::OBJ_PACKAGE);
    journey.Menu({QStringLiteral("３次元化"), QStringLiteral("スキニング")});
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "SKIN shows no dialog";
    ClickControl(journey, row.corresponding ? 1992 : 1991);
    SetTicked(journeys::DialogControl(journey, 1676), row.spline);
    ClickControl(journey, row.by_distance ? 1994 : 1993);
    journeys::TypeOver(journeys::DialogControl(journey, 1470), QStringLiteral("4"));
    journeys::TypeOver(journeys::DialogControl(journey, 1472), QStringLiteral("2000"));
    SetTicked(journeys::DialogControl(journey, 1640), row.quads);
    SetTicked(journeys::DialogControl(journey, 1639), row.range);
    SetTicked(journeys::DialogControl(journey, 1988), row.turns >= 0);
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
    for (const double rise : {0.0, 1.0}) {
      const double y = row.y + 4000 * rise;
      EXPECT_EQ(journey.prompt(), QStringLiteral("スキニングを行う図形を指示"));
      journey.Click({row.x + 1000, y});
      if (!row.range) continue;
      EXPECT_EQ(journey.prompt(), QStringLiteral("スキニングの開始点を指示："));
      journey.Click({row.x, y});
      EXPECT_EQ(journey.prompt(), QStringLiteral("スキニングの終了点を指示："));
      journey.Click({row.x + 2000, y});
    }
    journey.RightClick(Aside(journey));
    EXPECT_EQ(journey.prompt(), QStringLiteral("スキニングを行います。")) << "two contours: no confirmation asked";
    if (row.turns >= 0) {
      std::vector<std::function<void()>> answers(static_cast<std::size_t>(row.turns),
                                                 ClickAside(journey, Qt::RightButton));
      answers.push_back(ClickAside(journey, Qt::LeftButton));
      AnswerEachWhenAsked(journey, kFaceQuestion, answers);
    }
    journey.Click(Aside(journey));
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, false));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto added = AddedSince(*back, geometry::OBJ_PACKAGE, before);
    ASSERT_EQ(added.size(), 1u) << "not one package of faces";
    const auto faces = journeys::FacesOf(*back, added[0]);
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(row.faces));
    for (const auto& face : faces) EXPECT_EQ(face.size(), static_cast<std::size_t>(row.points)) << "another kind of face";
    // The resampled points lie on the straight contours within the fit.
    journeys::ExpectExtents(journeys::ExtentsOf(*back, added[0]), {row.x, row.y, 0},
                            {row.x + row.reach, row.y + 4000, 1000}, 1e-3);
    // The same contours give the same direction unless it was turned.
    if (faces.empty()) continue;
    const bool up = NewellNormal(faces[0])[2] > 0;
    if (&row == &rows[0]) first_up = up;
    else if (row.turns >= 0) EXPECT_EQ(up, row.turns % 2 == 0 ? first_up : !first_up) << "the faces face the wrong way";
  }
}

// PIPE's other choices, each a row on one drawing with a section and a
// path of its own: a line across the start of a polyline that turns left,
// kept in the drawing (選択されたデータを残す), swept with its horizontal
// lines kept level into triangles (Ｚ軸方向を固定), or swept on a section of
// colour 13 with the current attributes (アクティブな属性で作成) or its own;
// a circle of radius 500 swept up a 3D path that rises 3000 and turns to
// run 3000 along x, capped at both ends (端部にふたをする) or open; a line
// lying elsewhere carried to the path's start first (軌跡の基点に移動、回
// 転する). The
// reopened drawing holds each row's package, its faces and where they
// reach, and the section kept or gone.
TEST(Edit3DMoreJourney, PipeOtherChoicesSweepAsChosen) {
  struct Row {
    const char* name;
    double x, y;  // the path's start
    bool circle;  // a circle up a rising path (else a line along a flat one)
    bool level, remain, active, caps;
    int faces, points;  // side faces and caps, and the points of each side face
    Point3 min, max;    // the package's box, from the path's start
    // 軌跡の基点に移動、回転する: the line section lies elsewhere, centred here.
    bool move = false;
    journeys::DrawingPoint section_at = {};
  };
  const Row rows[] = {
      {"the section kept", 8000, 6000, false, false, true, false, true, 2, 5, {-1000, 0, 0}, {6000, 7000, 0}},
      {"horizontal lines kept level", 22000, 6000, false, true, false, false, true, 4, 4, {-1000, 0, 0}, {6000, 7000, 0}},
      {"the current attributes", 8000, 20000, false, false, false, true, true, 2, 5, {-1000, 0, 0}, {6000, 7000, 0}},
      {"the section's attributes", 22000, 20000, false, false, false, false, true, 2, 5, {-1000, 0, 0}, {6000, 7000, 0}},
      {"a circle capped", 36000, 8000, true, false, false, false, true, 2 * 36 + 2, 5, {-500, -500, 0}, {3000, 500, 3500}},
      {"a circle open at its ends", 36000, 20000, true, false, false, false, false, 2 * 36, 5, {-500, -500, 0}, {3000, 500, 3500}},
      {"a section elsewhere carried to the path's start", 46000, 12000, false, false, false, false, true, 2, 5,
       {-1000, 0, 0}, {6000, 7000, 0}, true, {30000, 30000}},
  };
  constexpr std::uint8_t kSectionColour = 13;
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "PIPEK.MPX", [&rows](document::COrvaneDoc& doc) {
    for (const Row& row : rows) {
      if (row.circle) {
        ASSERT_GE(doc.AddCircle(row.x, row.y, 500, 0, 0), 0);
        const double xs[] = {row.x, row.x, row.x + 3000}, ys[] = {row.y, row.y, row.y}, zs[] = {0, 3000, 3000};
        ASSERT_GE(doc.Add3DPolyline(3, xs, ys, zs, 0), 0);
        continue;
      }
      const journeys::DrawingPoint centre = row.move ? row.section_at : journeys::DrawingPoint{row.x, row.y};
      geometry::PrimitiveRecord section =
          journeys::LineRecord(doc, centre.x - 1000, centre.y, centre.x + 1000, centre.y);
      section.set_color(kSectionColour);
      doc.AddPrimitive(1, &section);
      AddTurningPath(doc, row.x, row.y);
    }
  });
  const QString question = QStringLiteral("このポリラインでいいですか？");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = SavedCount(journey, geometry::OBJ_PACKAGE);
    journey.Menu({QStringLiteral("３次元化"), QStringLiteral("パイプ")});
    ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("パイプ")) << "PIPE shows no dialog";
    SetTicked(journeys::DialogControl(journey, 109), row.level);
    SetTicked(journeys::DialogControl(journey, 106), false);
    SetTicked(journeys::DialogControl(journey, 107), row.remain);
    SetTicked(journeys::DialogControl(journey, 1265), row.active);
    SetTicked(journeys::DialogControl(journey, 1011), row.move);
    SetTicked(journeys::DialogControl(journey, 108), row.caps);
    journey.ClickDialogButton(QStringLiteral("OK"));
    // The circle is picked at its top, away from the path through its centre.
    const journeys::DrawingPoint centre = row.move ? row.section_at : journeys::DrawingPoint{row.x, row.y};
    journey.Click(row.circle ? journeys::DrawingPoint{row.x, row.y + 500} : journeys::DrawingPoint{centre.x - 700, centre.y});
    EXPECT_EQ(journey.prompt(), QStringLiteral("軌跡を表すポリラインを指示")) << "the click selected nothing";
    journeys::ClickWhenAsked(journey, question, Aside(journey));
    journey.Click(row.circle ? journeys::DrawingPoint{row.x + 2000, row.y} : journeys::DrawingPoint{row.x, row.y + 3000});
    journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
    EXPECT_EQ(journey.running_command(), QStringLiteral("PIPE")) << "PIPE ended after one sweep";
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, QStringLiteral("パイプ"), true));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto added = AddedSince(*back, geometry::OBJ_PACKAGE, before);
    ASSERT_EQ(added.size(), 1u) << "not one package for the section";
    const geometry::PrimitiveRecord* pipe = added[0];
    const auto faces = journeys::FacesOf(*back, pipe);
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(row.faces));
    int side_faces = 0;
    for (const auto& face : faces) side_faces += face.size() == static_cast<std::size_t>(row.points) ? 1 : 0;
    EXPECT_EQ(side_faces, row.faces - (row.circle && row.caps ? 2 : 0)) << "side faces of another kind";
    journeys::ExpectExtents(journeys::ExtentsOf(*back, pipe), {row.x + row.min[0], row.y + row.min[1], row.min[2]},
                            {row.x + row.max[0], row.y + row.max[1], row.max[2]}, 1e-3);
    if (!row.circle) {
      EXPECT_EQ(journeys::HoldsLine(*back, {centre.x - 1000, centre.y}, {centre.x + 1000, centre.y}, 1e-6), row.remain)
          << (row.remain ? "the kept section is gone" : "the swept section stays");
      if (row.active) EXPECT_NE(pipe->color(), kSectionColour) << "the pipe took the section's colour";
      else EXPECT_EQ(pipe->color(), kSectionColour) << "the pipe did not take the section's colour";
    } else {
      for (const auto* circle : journeys::LivePrimitives(*back, geometry::OBJ_CIRCLE))
        EXPECT_FALSE(std::abs(geometry::Get(circle, geometry::fields::circle::x) - row.x) < 1e-6 &&
                     std::abs(geometry::Get(circle, geometry::fields::circle::y) - row.y) < 1e-6)
            << "the swept circle stays";
    }
  }
}

// PIPE with 軌跡の基点に移動、回転する on a path whose first edge climbs
// at 45 degrees and runs off the axes in plan: a circle of radius 500.5
// drawn elsewhere on layer 4, colour 6, picked at its rim, the path
// picked, the question answered, the pipe made in the section's
// attributes, the drawing saved. The independent
// reader finds the start cap standing across the first edge: every point
// of it on the plane through the path's start square to that edge, 500.5
// from the start; the arc and the Japanese text beside them are kept.
TEST(Edit3DMoreJourney, PipeMovedToThePathStartStandsAcrossASlopedFirstEdge) {
  const Point3 start{10000.25, 10000.5, 100.25};
  const Point3 first_end{10800.25, 10600.5, 1100.25};
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "PIPEUP.MPX", [&](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 4, a.color = 6, a.group = 3, a.ltype = 2, a.width = 3;
    ASSERT_GE(doc.AddCircle(30000.5, 30000.25, 500.5, 0, 0), 0);
    a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
    const double xs[] = {start[0], first_end[0], first_end[0] + 2000.5};
    const double ys[] = {start[1], first_end[1], first_end[1]};
    const double zs[] = {start[2], first_end[2], first_end[2]};
    ASSERT_GE(doc.Add3DPolyline(3, xs, ys, zs, 0), 0);
    doc.AddArc(20000.5, 20000.25, 800.5, 15, 160, 0, 0);
    doc.AddText("\x8c\xc5\x92\xe8", 20000.5, 22000.25, 0);  // 固定 in CP932
  });
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("パイプ")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("パイプ")) << "PIPE shows no dialog";
  SetTicked(journeys::DialogControl(journey, 109), false);
  SetTicked(journeys::DialogControl(journey, 106), false);
  SetTicked(journeys::DialogControl(journey, 107), false);
  SetTicked(journeys::DialogControl(journey, 1265), false);
  SetTicked(journeys::DialogControl(journey, 1011), true);
  SetTicked(journeys::DialogControl(journey, 108), true);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({30000.5, 30000.25 + 500.5});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("軌跡を表すポリラインを指示"))) << "the click selected nothing";
  // The question comes while the pick runs: its answer is armed first. The
  // path is picked on its level leg, away from the climbing one.
  journeys::ClickWhenAsked(journey, QStringLiteral("このポリラインでいいですか？"), Aside(journey));
  journey.Click({first_end[0] + 1000, first_end[1]});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください"))) << journey.prompt().toStdString();
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, QStringLiteral("パイプ"), true));

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  EXPECT_TRUE(saved.circles.empty()) << "the swept circle stays";
  const Point3 d{first_end[0] - start[0], first_end[1] - start[1], first_end[2] - start[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  int caps_at_start = 0;
  for (const journeys::SavedFace& face : saved.faces) {
    if (face.points.size() < 3) continue;
    bool on_cap = true;
    for (const auto& p : face.points) {
      const Point3 r{p[0] - start[0], p[1] - start[1], p[2] - start[2]};
      const double across = (r[0] * d[0] + r[1] * d[1] + r[2] * d[2]) / length;
      const double from_start = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
      on_cap = on_cap && std::abs(across) < 1e-6 && std::abs(from_start - 500.5) < 1e-6;
    }
    if (on_cap) {
      ++caps_at_start;
      EXPECT_EQ(face.layer, 4) << "the cap did not take the section's layer";
      EXPECT_EQ(face.color, 6) << "the cap did not take the section's colour";
    }
  }
  EXPECT_EQ(caps_at_start, 1) << "no cap of the circle standing across the first edge at the path's start";
  EXPECT_TRUE(saved.HoldsArc({20000.5, 20000.25}, 800.5, 15, 160));
  ASSERT_EQ(saved.texts.size(), 1u);
  EXPECT_EQ(saved.texts[0].string, "固定");
}

// PIPE with 面の向きをチェック over two sections picked together: Escape at
// the question of the first package stops the checking, and the second
// package is built without asking. The reopened drawing holds both.
TEST(Edit3DMoreJourney, PipeFaceCheckLeftWithEscapeBuildsTheOtherSectionsWithoutAsking) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "PIPEF.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : {20000.0, 19500.0}) {
      geometry::PrimitiveRecord section = journeys::LineRecord(doc, 9000, y, 11000, y);
      doc.AddPrimitive(1, &section);
    }
    AddTurningPath(doc, 10000, 20000);
  });
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("パイプ")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("パイプ")) << "PIPE shows no dialog";
  SetTicked(journeys::DialogControl(journey, 106), true);
  SetTicked(journeys::DialogControl(journey, 107), false);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({9300, 20000}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({9300, 19500});
  ASSERT_EQ(journey.prompt(), QStringLiteral("軌跡を表すポリラインを指示")) << "the clicks selected nothing";
  // Every time the face question is asked: Escape the first time, the left
  // button after that (which should not come).
  int asked = 0;
  QTimer answers;
  QObject::connect(&answers, &QTimer::timeout, &answers, [&] {
    if (journey.prompt() != kFaceQuestion) return;
    if (++asked == 1) journey.Escape();
    else journey.Click(Aside(journey));
  });
  answers.start(20);
  journeys::ClickWhenAsked(journey, QStringLiteral("このポリラインでいいですか？"), Aside(journey));
  journey.Click({10000, 23000});
  // Both sections are swept once neither question shows.
  journey.WaitUntil([&journey] {
    return journey.prompt() != kFaceQuestion && journey.prompt() != QStringLiteral("このポリラインでいいですか？");
  });
  answers.stop();
  EXPECT_EQ(asked, 1) << "the face question came back after Escape";
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, QStringLiteral("パイプ"), true));

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto pipes = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(pipes.size(), 2u) << "not a package for each section";
  for (const auto* pipe : pipes) EXPECT_EQ(journeys::FacesOf(*back, pipe).size(), 2u) << "one band for each edge";
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty()) << "a swept section stays";
}

// ILFACE's other choices, each a row on one drawing with square faces of
// its own, one corner of each lifted by 500: the repair by moving the
// vertices onto a plane (頂点を移動して平面にする), confirmed by a click,
// leaves one flat face of four edges in the square; the repair into
// triangles without the question (修復時に確認する off) splits the face at
// once; Escape at the question of the first of two picked faces stops the
// run, both faces kept as they were. Each report counts what was repaired.
TEST(Edit3DMoreJourney, IllegalFaceOtherChoicesRepairAsChosen) {
  struct Row {
    const char* name;
    std::vector<double> squares;  // the left side of each picked square (from y 20000, 2000 wide)
    bool onto_plane, confirm, escape;
    int repaired;      // figures in the report
    int faces, edges;  // what stands in the squares afterwards, and the edges of each
  };
  const Row rows[] = {
      {"onto a plane, confirmed", {10000}, true, true, false, 1, 1, 4},
      {"into triangles without the question", {16000}, false, false, false, 1, 2, 3},
      {"Escape at the first question", {22000, 28000}, false, true, true, 0, 2, 4},
  };
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "ILFACEK.MPX", [&rows](document::COrvaneDoc& doc) {
    const double ys[] = {20000, 20000, 22000, 22000, 20000}, zs[] = {0, 0, 500, 0, 0};
    for (const Row& row : rows)
      for (const double left : row.squares) {
        const double xs[] = {left, left + 2000, left + 2000, left, left};
        ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
      }
  });
  const QString title = QStringLiteral("不良面チェック");
  const QString question = QStringLiteral("この図形を修復しますか？（[ESC]キーでキャンセル）");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.Menu({QStringLiteral("３次元化"), QStringLiteral("不良面チェック")});
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "ILFACE shows no dialog";
    ClickControl(journey, 1741);
    ClickControl(journey, row.onto_plane ? 1742 : 1743);
    SetTicked(journeys::DialogControl(journey, 1514), row.confirm);
    journey.ClickDialogButton(QStringLiteral("OK"));
    if (row.escape) AnswerEachWhenAsked(journey, question, {[&journey] { journey.Escape(); }});
    else if (row.confirm) journeys::ClickWhenAsked(journey, question, Aside(journey));
    for (std::size_t k = 0; k < row.squares.size(); ++k)
      journey.Click({row.squares[k], 21000}, Qt::LeftButton,
                    k + 1 < row.squares.size() ? Qt::ShiftModifier : Qt::NoModifier);
    journeys::DialogTitled(journey, title);
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the repair";
    EXPECT_EQ(IllegalFaceReport(journey), QStringLiteral("修復結果/修復した図形：%1 個/修復したポリゴン：%1 個/"
                                                         "修復した穴ポリゴン：0 個")
                                              .arg(row.repaired));
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, false));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    int faces = 0;
    for (const auto* face : journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY)) {
      const journeys::Extents box = journeys::ExtentsOf(*back, face);
      const bool in_row = std::any_of(row.squares.begin(), row.squares.end(), [&](double left) {
        return box.min[0] > left - 1e-6 && box.max[0] < left + 2000 + 1e-6;
      });
      if (!in_row) continue;
      ++faces;
      EXPECT_EQ(face->nrec(), row.edges + 1) << "a face of another kind in the square";
      if (!row.onto_plane || row.repaired == 0) continue;
      EXPECT_LT(OffPlane(face), 1e-6) << "the repaired face is not flat";
    }
    EXPECT_EQ(faces, row.faces);
  }
}


// The loops of a face with holes read back, each as its points in order
// (the closing point repeating the first).
std::vector<std::vector<Point3>> LoopsOf(const geometry::PrimitiveRecord* face) {
  std::vector<std::vector<Point3>> loops;
  for (int at = 1; at < face->nrec(); at += std::max<int>(face[at].nrec(), 1)) {
    std::vector<Point3> loop;
    for (int k = 1; k < face[at].nrec(); ++k) loop.push_back(EndsOf(face + at + k)[0]);
    if (face[at].nrec() > 1) loop.push_back(EndsOf(face + at + face[at].nrec() - 1)[1]);
    loops.push_back(loop);
  }
  return loops;
}

// The area a face covers seen from above.
double PlanArea(const std::vector<Point3>& face) {
  double twice = 0;
  for (std::size_t i = 0; i + 1 < face.size(); ++i)
    twice += face[i][0] * face[i + 1][1] - face[i + 1][0] * face[i][1];
  return std::abs(twice) / 2;
}

// ILFACE over faces with holes, each row on squares of its own, 4000 wide
// from y 20000, their holes squares of 1000: the first hole in the lower
// left quarter, the second in the upper right. A hole lifted 500 above its
// outline, or tilted (its far side raised 300, its first vertex on the
// outline's plane), is distorted; a flat face with a hole is not. Checked
// only, the lifted one is counted as a distorted hole polygon and both stay
// as they were; repaired onto the outline's plane, every loop of the face
// comes down to z 0 and it keeps its holes; split into triangles, the face
// becomes triangles covering the outline less its holes. A face with two
// distorted holes counts once. Each report counts what was found or
// repaired; the reopened drawing holds what each row left in its squares.
TEST(Edit3DMoreJourney, IllegalFaceWithHolesChecksAndRepairsAsChosen) {
  enum class Holes { kFlat, kLifted, kLiftedAndTilted };
  enum class Run { kCheck, kOntoPlane, kTriangles };
  struct Row {
    const char* name;
    std::vector<std::pair<double, Holes>> squares;  // the left side of each picked square and its holes
    Run run;
    bool confirm;
    int distorted;      // figures and hole polygons in the report
    int holes_left;     // holes of the face left in the last square (-1: no face with holes)
    double area = 0;    // for triangles: the plan area they cover in the last square
  };
  const Row rows[] = {
      {"checked only: the lifted hole is found, the flat one passes", {{4000, Holes::kFlat}, {10000, Holes::kLifted}},
       Run::kCheck, false, 1, 1},
      {"one lifted hole moved onto the outline's plane, confirmed", {{16000, Holes::kLifted}}, Run::kOntoPlane, true,
       1, 1},
      {"two distorted holes moved onto the plane", {{22000, Holes::kLiftedAndTilted}}, Run::kOntoPlane, false, 1, 2},
      {"one lifted hole split into triangles", {{28000, Holes::kLifted}}, Run::kTriangles, false, 1, -1, 15e6},
      {"two distorted holes split into triangles, confirmed", {{34000, Holes::kLiftedAndTilted}}, Run::kTriangles,
       true, 1, -1, 14e6},
  };
  // A hole of 1000 with its lower left corner at (x, y): clockwise from
  // above, its corners raised by `lift`, its far side (upper) by `tilt` more.
  const auto hole = [](double x, double y, double lift, double tilt) {
    return std::vector<Point3>{
        {x, y, lift}, {x, y + 1000, lift + tilt}, {x + 1000, y + 1000, lift + tilt}, {x + 1000, y, lift}};
  };
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "ILFACEH.MPX", [&](document::COrvaneDoc& doc) {
    for (const Row& row : rows)
      for (const auto& [left, holes] : row.squares) {
        std::vector<std::vector<Point3>> loops = {
            {{left, 20000, 0}, {left + 4000, 20000, 0}, {left + 4000, 24000, 0}, {left, 24000, 0}},
            hole(left + 500, 20500, holes == Holes::kFlat ? 0 : 500, 0)};
        if (holes == Holes::kLiftedAndTilted) loops.push_back(hole(left + 2500, 22500, 0, 300));
        journeys::AddFaceWithHoles(doc, loops);
      }
  });
  const QString title = QStringLiteral("不良面チェック");
  const QString question = QStringLiteral("この図形を修復しますか？（[ESC]キーでキャンセル）");
  const QString checked = QStringLiteral("チェック結果/ゆがんだ面を持つ図形：%1 個/ゆがんだポリゴン：0 個/ゆがんだ穴ポリゴン：%1 個");
  const QString repaired = QStringLiteral("修復結果/修復した図形：%1 個/修復したポリゴン：0 個/修復した穴ポリゴン：%1 個");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.Menu({QStringLiteral("３次元化"), QStringLiteral("不良面チェック")});
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "ILFACE shows no dialog";
    ClickControl(journey, row.run == Run::kCheck ? 1740 : 1741);
    if (row.run != Run::kCheck) {
      ClickControl(journey, row.run == Run::kOntoPlane ? 1742 : 1743);
      SetTicked(journeys::DialogControl(journey, 1514), row.confirm);
    }
    journey.ClickDialogButton(QStringLiteral("OK"));
    if (row.confirm) journeys::ClickWhenAsked(journey, question, Aside(journey));
    for (std::size_t k = 0; k < row.squares.size(); ++k)
      journey.Click({row.squares[k].first, 21000}, Qt::LeftButton,
                    k + 1 < row.squares.size() ? Qt::ShiftModifier : Qt::NoModifier);
    journeys::DialogTitled(journey, title);
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the run";
    EXPECT_EQ(IllegalFaceReport(journey), (row.run == Run::kCheck ? checked : repaired).arg(row.distorted));
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, false));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    for (const auto& [left, holes] : row.squares) {
      SCOPED_TRACE(left);
      const auto inside = [&, left = left](int type) {
        std::vector<const geometry::PrimitiveRecord*> found;
        for (const auto* figure : journeys::LivePrimitives(*back, type)) {
          const journeys::Extents box = journeys::ExtentsOf(*back, figure);
          if (box.min[0] > left - 1e-6 && box.max[0] < left + 4000 + 1e-6) found.push_back(figure);
        }
        return found;
      };
      const auto faces = inside(geometry::OBJ_3DHOLE);
      const bool last = left == row.squares.back().first;
      if (row.run == Run::kTriangles) {
        EXPECT_TRUE(faces.empty()) << "the face with holes stays beside its triangles";
        double area = 0;
        for (const auto* triangle : inside(geometry::OBJ_3DPOLY)) {
          EXPECT_EQ(triangle->nrec(), 4) << "a piece that is no triangle";
          std::vector<Point3> points;
          for (int k = 1; k < triangle->nrec(); ++k) points.push_back(EndsOf(triangle + k)[0]);
          points.push_back(points.front());
          area += PlanArea(points);
        }
        EXPECT_NEAR(area, row.area, 1e-3) << "the triangles do not cover the outline less its holes";
        continue;
      }
      ASSERT_EQ(faces.size(), 1u) << "not one face with holes in the square";
      const auto loops = LoopsOf(faces[0]);
      EXPECT_EQ(geometry::Get(faces[0], geometry::fields::hole3d::nHole) + 1u, loops.size());
      if (last) EXPECT_EQ(static_cast<int>(loops.size()) - 1, row.holes_left) << "holes lost or gained";
      double highest = 0;
      for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 5u) << "a loop of another kind";
        for (const Point3& p : loop) highest = std::max(highest, std::abs(p[2]));
      }
      if (row.run == Run::kOntoPlane) {
        EXPECT_LT(highest, 1e-6) << "a loop was not moved onto the outline's plane";
        // Moved straight down: the holes keep their plan.
        const journeys::Extents box = journeys::ExtentsOf(*back, faces[0]);
        EXPECT_NEAR(box.min[0], left, 1e-6);
        EXPECT_NEAR(box.max[0], left + 4000, 1e-6);
        ASSERT_GE(loops.size(), 2u);
        EXPECT_NEAR(PlanArea(loops[1]), 1e6, 1e-3) << "the hole's plan changed";
      } else {
        EXPECT_NEAR(highest, holes == Holes::kFlat ? 0 : 500, 1e-6) << "the check alone changed the face";
      }
    }
  }
}


// The tab of that text of the shown dialog, clicked as a user chooses it.
void ChooseTab(journeys::Journey& journey, const QString& text) {
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr) << "no dialog";
  auto* tabs = dialog->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr) << "no tabs in " << journey.ActiveDialogTitle().toStdString();
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')) == text) {
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tab).center());
      ASSERT_EQ(tabs->currentIndex(), tab) << "the tab " << text.toStdString() << " did not open";
      return;
    }
  FAIL() << "no tab " << text.toStdString();
}

// COPY3D (図形操作/複写：3D) in its other modes, each a row on a cuboid of
// its own, 1000 wide, placed with CUBE: 直列, the typed spacing 2000 along x
// and 500 up for 2 copies, made at once on the pick; 直列 with the spacing
// by two points, a target on the base point refused with its message; 配列,
// 2 more along x at 2000 and 1 more along y at 3000, the z count left
// unused by its empty spacing; 回転, 3 copies a quarter turn apart about
// the Z axis through the typed centre, 2000 below the cuboid's centre. The
// selection is asked again after each run, where the right button brings
// the dialog back and キャンセル ends the command. The reopened drawing holds
// the row's cuboids where their centres were copied to.
TEST(Edit3DMoreJourney, Copy3DSeriesArrayAndRotationFromTheirTabs) {
  using Centre = std::array<double, 3>;
  struct Row {
    const char* name;
    const char* tab;
    Centre cuboid;                                // where the row's cuboid stands
    std::function<void(journeys::Journey&)> set;  // the tab's values
    std::vector<const char*> points;              // typed after the pick
    std::vector<Centre> copies;                   // the centres of the copies
  };
  const auto type_over = [](journeys::Journey& journey, int id, const char* text) {
    journeys::TypeOver(journeys::DialogControl(journey, id), QString::fromLatin1(text));
  };
  const Row rows[] = {
      {"series by the typed spacing", "直列", {10000, 10000, 0},
       [&](journeys::Journey& journey) {
         SetTicked(journeys::DialogControl(journey, 107), true);
         SetTicked(journeys::DialogControl(journey, 109), false);
         type_over(journey, 106, "2000");
         type_over(journey, 108, "0");
         type_over(journey, 1538, "500");
         type_over(journey, 1099, "2");
       },
       {},
       {{12000, 10000, 500}, {14000, 10000, 1000}}},
      {"series by two points", "直列", {10000, 20000, 0},
       [&](journeys::Journey& journey) {
         SetTicked(journeys::DialogControl(journey, 107), false);
         type_over(journey, 1099, "1");
       },
       {"*10000,20000,0", "*10000,20000,0", "*10000,23000,0"},
       {{10000, 23000, 0}}},
      {"array", "配列", {20000, 10000, 0},
       [&](journeys::Journey& journey) {
         SetTicked(journeys::DialogControl(journey, 107), true);
         type_over(journey, 106, "2000");
         type_over(journey, 108, "3000");
         type_over(journey, 1538, "0");
         type_over(journey, 1099, "2");
         type_over(journey, 1100, "1");
         type_over(journey, 1104, "1");
       },
       {},
       {{22000, 10000, 0}, {24000, 10000, 0}, {20000, 13000, 0}, {22000, 13000, 0}, {24000, 13000, 0}}},
      {"rotation about Z", "回転", {40000, 20000, 0},
       [&](journeys::Journey& journey) {
         ClickControl(journey, 1605);
         type_over(journey, 111, "90");
         type_over(journey, 1099, "3");
       },
       {"*40000,18000,0"},
       {{42000, 18000, 0}, {40000, 16000, 0}, {38000, 18000, 0}}},
  };
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::StartWith3D(journey, "COPY3DK.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  for (const Row& row : rows)
    journey.TypeLine(QStringLiteral("*%1,%2").arg(row.cuboid[0]).arg(row.cuboid[1]));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";

  const QString title = QStringLiteral("複写(3D)");
  std::vector<Centre> wanted;
  for (const Row& row : rows) wanted.push_back(row.cuboid);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.Menu({QStringLiteral("図形操作"), QStringLiteral("複写：3D")});
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "COPY3D shows no dialog";
    ASSERT_NO_FATAL_FAILURE(ChooseTab(journey, QString::fromUtf8(row.tab)));
    ASSERT_NO_FATAL_FAILURE(row.set(journey));
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays: " << journey.ActiveDialogTitle().toStdString();
    // The cuboid's left face, seen edge on from above.
    journey.Click({row.cuboid[0] - 500, row.cuboid[1]});
    for (std::size_t k = 0; k < row.points.size(); ++k) {
      // The second of two equal points is refused with its message.
      const bool refused = k > 0 && QString::fromLatin1(row.points[k]) == QString::fromLatin1(row.points[k - 1]);
      QString told;
      if (refused) journeys::AnswerMessageBoxWithin(&told);
      journey.TypeLine(QString::fromLatin1(row.points[k]));
      if (refused) {
        journey.WaitUntil([&told] { return !told.isEmpty(); });
        EXPECT_EQ(told, QStringLiteral("複写間隔が０です。"));
        EXPECT_EQ(journey.prompt(), QStringLiteral("複写の目的点を指示")) << "the target is not asked again";
      }
    }
    journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
    EXPECT_EQ(journey.prompt(), QStringLiteral("図形を選択してください")) << "no new selection asked after the copies";
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    wanted.insert(wanted.end(), row.copies.begin(), row.copies.end());
    std::vector<Centre> centres;
    for (const auto* solid : journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE)) {
      const journeys::Extents box = journeys::ExtentsOf(*back, solid);
      EXPECT_NEAR(box.max[0] - box.min[0], 1000, 1e-6) << "a copy of another size";
      centres.push_back({(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, (box.min[2] + box.max[2]) / 2});
    }
    EXPECT_EQ(centres.size(), wanted.size()) << "not the cuboids wanted";
    for (const Centre& c : wanted)
      EXPECT_TRUE(std::any_of(centres.begin(), centres.end(), [&](const Centre& at) {
        return Distance(at, c) < 1e-6;
      })) << "no cuboid at (" << c[0] << ", " << c[1] << ", " << c[2] << ")";
  }
}


// MOVE3 (typed) both ways, each a row on a cuboid of its own, 1000 wide,
// placed with CUBE: by the offsets typed in its dialog (移動量: 2000 along
// x, 500 up), moved at once on the pick; by a typed base point and a typed
// destination 3000 up the drawing, two Ctrl clicks and a Ctrl right click
// at the destination turning it by one step of 45 degrees ("CtrlRAngle")
// about Z through the base point first. The selection is asked again after
// each move, where the right button brings the dialog back and キャンセル
// ends the command. The reopened drawing holds each cuboid moved, the
// second turned so its corners reach 707 from its centre.
TEST(Edit3DMoreJourney, Move3DByTypedOffsetsAndByPointsTurnedByCtrlClicks) {
  struct Row {
    const char* name;
    double x, y;                      // where the row's cuboid stands
    bool by_offsets;
    double to_x, to_y, to_z, reach;   // where its centre goes, and its half width in the plan
  };
  const Row rows[] = {
      {"by the typed offsets", 10000, 10000, true, 12000, 10000, 500, 500},
      {"by points, turned by Ctrl clicks", 30000, 10000, false, 30000, 13000, 0, 500 * std::sqrt(2.0)},
  };
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "CtrlRAngle", std::string("45"));
  journeys::StartWith3D(journey, "MOVE3DK.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  for (const Row& row : rows) journey.TypeLine(QStringLiteral("*%1,%2").arg(row.x).arg(row.y));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";

  const QString title = QStringLiteral("移動(３D)");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.TypeLine(QStringLiteral("MOVE3"));
    ASSERT_EQ(journey.ActiveDialogTitle(), title) << "MOVE3 shows no dialog";
    SetTicked(journeys::DialogControl(journey, 107), row.by_offsets);
    SetTicked(journeys::DialogControl(journey, 109), false);
    if (row.by_offsets) {
      for (const int check : {1305, 1306, 1545}) SetTicked(journeys::DialogControl(journey, check), true);
      journeys::TypeOver(journeys::DialogControl(journey, 106), QStringLiteral("2000"));
      journeys::TypeOver(journeys::DialogControl(journey, 108), QStringLiteral("0"));
      journeys::TypeOver(journeys::DialogControl(journey, 1538), QStringLiteral("500"));
    }
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
    journey.Click({row.x - 500, row.y});
    if (!row.by_offsets) {
      EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示")) << "the click selected nothing";
      journey.TypeLine(QStringLiteral("*%1,%2,0").arg(row.x).arg(row.y));
      EXPECT_EQ(journey.prompt(), QStringLiteral("移動の目的点を指示"));
      journey.Click(Aside(journey), Qt::LeftButton, Qt::ControlModifier);
      journey.Click(Aside(journey), Qt::LeftButton, Qt::ControlModifier);
      journey.Click(Aside(journey), Qt::RightButton, Qt::ControlModifier);
      EXPECT_EQ(journey.prompt(), QStringLiteral("移動の目的点を指示")) << "a Ctrl click left the destination";
      journey.TypeLine(QStringLiteral("*%1,%2,%3").arg(row.to_x).arg(row.to_y).arg(row.to_z));
    }
    journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
    EXPECT_EQ(journey.prompt(), QStringLiteral("図形を選択してください")) << "no new selection asked after the move";
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));

    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    int found = 0;
    for (const auto* solid : journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE)) {
      const journeys::Extents box = journeys::ExtentsOf(*back, solid);
      if (std::abs((box.min[0] + box.max[0]) / 2 - row.to_x) > 1 || std::abs((box.min[1] + box.max[1]) / 2 - row.to_y) > 1)
        continue;
      ++found;
      journeys::ExpectExtents(box, {row.to_x - row.reach, row.to_y - row.reach, row.to_z - 500},
                              {row.to_x + row.reach, row.to_y + row.reach, row.to_z + 500}, 1e-3);
    }
    EXPECT_EQ(found, 1) << "no cuboid where it was moved to";
    EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE).size(), 2u) << "a cuboid was copied or lost";
  }
}

// MOVE3 by typed fractional offsets on a face and a 3D line that stand off
// the current attributes (layer 5, colour 3, group 3, line type 2, width 3
// against the drawing's layer 2, colour 5): as the independent reader's
// diff of the drawings before and after lists them, only their
// coordinates change, each by its offset, and their look, the face's
// closing and the text beside them stay.
TEST(Edit3DMoreJourney, Move3DMovesThePointsAndKeepsTheLook) {
  journeys::Journey journey(std::chrono::seconds(90));
  journeys::StartWith3D(journey, "LOOK3D.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5, a.color = 3, a.group = 3, a.ltype = 2, a.width = 3;
    // Four sides: the first corner again at the end.
    const double xs[] = {10000.25, 12000.75, 12000.75, 10000.25, 10000.25};
    const double ys[] = {10000.5, 10000.5, 12000.25, 12000.25, 10000.5};
    const double zs[] = {0, 0, 250.5, 250.5, 0};
    doc.Add3DPolyline(5, xs, ys, zs, 1);
    doc.Add3DLine(10000.25, 9000.5, 0, 12000.75, 9000.5, 500.25);
    doc.AddText("KEEP 3", 10000.5, 20000.25, 0);
    a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
  });
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");

  const QString title = QStringLiteral("移動(３D)");
  journey.TypeLine(QStringLiteral("MOVE3"));
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "MOVE3 shows no dialog";
  SetTicked(journeys::DialogControl(journey, 107), true);
  SetTicked(journeys::DialogControl(journey, 109), false);
  for (const int check : {1305, 1306, 1545}) SetTicked(journeys::DialogControl(journey, check), true);
  journeys::TypeOver(journeys::DialogControl(journey, 106), QStringLiteral("2000.5"));
  journeys::TypeOver(journeys::DialogControl(journey, 108), QStringLiteral("-1000.25"));
  journeys::TypeOver(journeys::DialogControl(journey, 1538), QStringLiteral("500.75"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
  // A window over both: they move at once.
  journey.Drag({9000, 8000}, {13000, 13000});
  journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));

  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
  const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), 2u) << "the face and the 3D line, and nothing else, change";
  int moved = 0;
  for (const journeys::FigureChange& change : changes) {
    for (const auto& [field, values] : change.fields) {
      // Only coordinates change: "x1", "segments[2].z2", "vertices[1][2]".
      const std::string name = field.substr(field.rfind('.') + 1);
      int axis = -1;
      if (name.size() == 2 && name[0] >= 'x' && name[0] <= 'z') axis = name[0] - 'x';
      if (name.rfind("vertices[", 0) == 0 && name.size() > 3 && name[name.size() - 1] == ']')
        axis = name[name.size() - 2] - '0';
      ASSERT_TRUE(axis >= 0 && axis <= 2) << change.figure << " changed its " << field;
      const double offset = axis == 0 ? 2000.5 : axis == 1 ? -1000.25 : 500.75;
      EXPECT_NEAR(values.second.number - values.first.number, offset, 1e-6) << change.figure << " " << field;
      ++moved;
    }
  }
  // Three coordinates of each end of the 3D line and of each of the face's
  // four sides, and of the face's four corners.
  EXPECT_EQ(moved, 6 + 4 * 6 + 4 * 3);
}

// MOVE3 and COPY3D by amounts so far off that a 3D line would lose itself:
// 1e25 along a level 3D line rounds both its ends into one point, which the
// save drops. MOVE3 by the typed offsets, COPY3D 直列 one copy at that
// spacing and 配列 two copies along x at 6e24 (its farthest corner 1.2e25
// off) are each answered with the beep and the dialog again, and キャンセル
// ends the command: the saved drawing is the one before. Then MOVE3 1e25 up,
// which the numbers take: only the line's heights change (its look, on
// layer 5 in colour 3, stays), and the text beside it stays.
TEST(Edit3DMoreJourney, Move3DAndCopy3DRefuseAmountsThatWouldLoseTheLine) {
  using commands::model3d::CCopy3DDlg;
  using commands::model3d::CMove3DDlg;
  journeys::Journey journey(std::chrono::seconds(90));
  journeys::StartWith3D(journey, "FAR3D.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5, a.color = 3, a.group = 3, a.ltype = 2, a.width = 3;
    doc.Add3DLine(10000.25, 9000.5, 300.25, 12000.75, 9000.5, 300.25);
    doc.AddText("KEEP 3", 10000.5, 20000.25, 0);
    a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
  });
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  const journeys::DrawingPoint on_the_line{11000.5, 9000.5};
  const auto type_over = [&journey](int id, const char* text) {
    journeys::TypeOver(journeys::DialogControl(journey, id), QString::fromLatin1(text));
  };
  const QString move_title = QStringLiteral("移動(３D)"), copy_title = QStringLiteral("複写(3D)");
  const auto move_by = [&](const char* x, const char* y, const char* z) {
    journey.TypeLine(QStringLiteral("MOVE3"));
    ASSERT_EQ(journey.ActiveDialogTitle(), move_title) << "MOVE3 shows no dialog";
    SetTicked(journeys::DialogControl(journey, CMove3DDlg::kOffset), true);
    SetTicked(journeys::DialogControl(journey, CMove3DDlg::kRotation), false);
    for (const int check : {CMove3DDlg::kXCheck, CMove3DDlg::kYCheck, CMove3DDlg::kZCheck})
      SetTicked(journeys::DialogControl(journey, check), true);
    type_over(CMove3DDlg::kOffsetX, x);
    type_over(CMove3DDlg::kOffsetY, y);
    type_over(CMove3DDlg::kOffsetZ, z);
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
    journey.Click(on_the_line);
  };
  const auto refused = [&](const QString& title, int beeps) {
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000)) << "no beep";
    ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the dialog did not come back";
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  };
  struct CopyRow {
    const char* name;
    const char* tab;
    std::function<void()> set;
  };
  const CopyRow copies[] = {
      {"series", "直列",
       [&] {
         type_over(CCopy3DDlg::kOffsetX, "1e25");
         type_over(CCopy3DDlg::kOffsetY, "0");
         type_over(CCopy3DDlg::kOffsetZ, "0");
         type_over(CCopy3DDlg::kNumber, "1");
       }},
      {"array", "配列",
       [&] {
         type_over(CCopy3DDlg::kOffsetX, "6e24");
         type_over(CCopy3DDlg::kOffsetY, "1000.5");
         type_over(CCopy3DDlg::kOffsetZ, "0");
         type_over(CCopy3DDlg::kNumberX, "2");
         type_over(CCopy3DDlg::kNumberY, "1");
       }},
  };

  {
    SCOPED_TRACE("MOVE3 1e25 along the line");
    const int beeps = journey.beeps();
    ASSERT_NO_FATAL_FAILURE(move_by("1e25", "0", "0"));
    ASSERT_NO_FATAL_FAILURE(refused(move_title, beeps));
  }
  for (const CopyRow& row : copies) {
    SCOPED_TRACE(row.name);
    const int beeps = journey.beeps();
    journey.Menu({QStringLiteral("図形操作"), QStringLiteral("複写：3D")});
    ASSERT_EQ(journey.ActiveDialogTitle(), copy_title) << "COPY3D shows no dialog";
    ASSERT_NO_FATAL_FAILURE(ChooseTab(journey, QString::fromUtf8(row.tab)));
    SetTicked(journeys::DialogControl(journey, CCopy3DDlg::kOffset), true);
    ASSERT_NO_FATAL_FAILURE(row.set());
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
    journey.Click(on_the_line);
    ASSERT_NO_FATAL_FAILURE(refused(copy_title, beeps));
  }
  journey.Save();
  {
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.same()) << "a refused step changed the drawing: " << diff.Describe();
  }

  ASSERT_NO_FATAL_FAILURE(move_by("0", "0", "1e25"));
  journeys::PromptShows(journey, QStringLiteral("図形を選択してください"));
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, move_title, true));
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
  const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), 1u) << "the 3D line, and nothing else, changes";
  EXPECT_EQ(changes[0].figure, "OBJ_3DLINE");
  EXPECT_EQ(changes[0].FieldNames(), "z1, z2");
  for (const auto& [field, values] : changes[0].fields) {
    EXPECT_EQ(values.first.number, 300.25) << field;
    EXPECT_EQ(values.second.number, 300.25 + 1e25) << field;
  }
}

namespace turns {

// A point turned by `degrees` right-handed about the axis through `base`
// along `axis` (counter-clockwise seen from the axis's head).
Point3 Turned(const Point3& p, const Point3& base, const Point3& axis, double degrees) {
  const double l = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  const Point3 k{axis[0] / l, axis[1] / l, axis[2] / l};
  const Point3 v{p[0] - base[0], p[1] - base[1], p[2] - base[2]};
  const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
  const Point3 kxv{k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  Point3 out;
  for (int i = 0; i < 3; ++i) out[i] = base[i] + v[i] * c + kxv[i] * s + k[i] * kv * (1 - c);
  return out;
}

// The points of a figure as the diff names their coordinates: "x1" and
// "segments[2].z2" are the coordinates of the point "1" or "segments[2].2",
// "loops[1].vertices[3][2]" the third one of "loops[1].vertices[3]". False
// for a field that is no coordinate.
bool PointOfField(const std::string& field, std::string* point, int* axis) {
  const std::size_t dot = field.rfind('.');
  const std::string prefix = dot == std::string::npos ? "" : field.substr(0, dot + 1);
  const std::string name = dot == std::string::npos ? field : field.substr(dot + 1);
  if (name.size() == 2 && name[0] >= 'x' && name[0] <= 'z' && (name[1] == '1' || name[1] == '2')) {
    *point = prefix + name[1];
    *axis = name[0] - 'x';
    return true;
  }
  if (name.rfind("vertices[", 0) == 0 && name.size() > 3 && name.back() == ']' && name[name.size() - 3] == '[') {
    *point = prefix + name.substr(0, name.size() - 3);
    *axis = name[name.size() - 2] - '0';
    return *axis >= 0 && *axis <= 2;
  }
  return false;
}

// Every figure the diff lists as changed had only its points moved, each
// whole, to where `moved` takes it, every coordinate but that of
// `kept_axis` (-1: none) changed; gives how many points moved.
int ExpectEveryPointMoved(const journeys::DrawingDiff& diff, const std::function<Point3(const Point3&)>& moved,
                          int kept_axis) {
  int points = 0;
  for (const journeys::FigureChange& change : diff.FigureChanges()) {
    std::map<std::string, std::pair<Point3, Point3>> at;
    std::map<std::string, int> seen;
    for (const auto& [field, values] : change.fields) {
      std::string point;
      int axis = 0;
      if (!PointOfField(field, &point, &axis)) {
        ADD_FAILURE() << change.figure << " changed its " << field << ": " << values.first.Describe() << " -> "
                      << values.second.Describe();
        continue;
      }
      at[point].first[axis] = values.first.number;
      at[point].second[axis] = values.second.number;
      ++seen[point];
    }
    for (const auto& [point, ends] : at) {
      EXPECT_EQ(seen[point], kept_axis < 0 ? 3 : 2) << change.figure << " " << point << ": a coordinate stayed";
      // A kept coordinate is not listed; the turn about its axis does not
      // read it.
      const Point3 want = moved(ends.first);
      for (int i = 0; i < 3; ++i)
        if (i != kept_axis)
          EXPECT_NEAR(ends.second[i], want[i], 1e-6) << change.figure << " " << point << " axis " << i;
      ++points;
    }
  }
  return points;
}

// The points of a figure the diff lists as changed, before (`after`
// false) or after the edit, by the names PointOfField gives; only points
// whose three coordinates all changed.
std::map<std::string, Point3> ChangedPoints(const journeys::FigureChange& change, bool after) {
  std::map<std::string, Point3> points;
  std::map<std::string, int> seen;
  for (const auto& [field, values] : change.fields) {
    std::string point;
    int axis = 0;
    if (!PointOfField(field, &point, &axis)) continue;
    points[point][axis] = after ? values.second.number : values.first.number;
    ++seen[point];
  }
  for (const auto& [point, count] : seen)
    if (count != 3) points.erase(point);
  return points;
}

// The Newell normal of each corner list ("loops[1].vertices", "vertices")
// of the points, the corners in their order.
std::map<std::string, Point3> CornerNormals(const std::map<std::string, Point3>& points) {
  std::map<std::string, std::vector<std::pair<int, Point3>>> loops;
  for (const auto& [point, at] : points) {
    const std::size_t open = point.rfind("vertices[");
    if (open == std::string::npos) continue;
    loops[point.substr(0, open + 8)].push_back({std::stoi(point.substr(open + 9)), at});
  }
  std::map<std::string, Point3> normals;
  for (auto& [loop, corners] : loops) {
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Point3 n{0, 0, 0};
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point3& a = corners[i].second;
      const Point3& b = corners[(i + 1) % corners.size()].second;
      n[0] += (a[1] - b[1]) * (a[2] + b[2]);
      n[1] += (a[2] - b[2]) * (a[0] + b[0]);
      n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    normals[loop] = n;
  }
  return normals;
}

// Ctrl+Z, the drawing saved: every figure as before the edit; then Ctrl+A,
// the drawing saved again with the edit back.
void ExpectUndoneThenRedone(journeys::Journey& journey, const std::filesystem::path& before) {
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(undone.read) << undone.error;
  SCOPED_TRACE("after Ctrl+Z: " + undone.Describe());
  journeys::ExpectAllAsBefore(undone);
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
}

// MIRROR3D from its menu item with the plane kind of the picture button
// `kind` chosen and OK: the dialog gone, the selection asked.
void StartMirror3D(journeys::Journey& journey, int kind, const char* what) {
  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("ミラー：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ミラー(3D)")) << "MIRROR3D shows no dialog";
  QWidget* button = journeys::DialogControl(journey, kind);
  ASSERT_NE(button, nullptr) << "no button for " << what;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
}

// A face with a hole at a height, an open 3D polyline rising and falling
// and a 3D line, off the current attributes (layer 4, colour 6, group 3,
// line type 2, width 3 against the drawing's layer 2, colour 5), and a
// text far above them; a window from (7000, 6000) to (15000, 14500) holds
// the three figures, not the text. Their points: the start and end of
// each of the face's eight sides and its eight corners, the polyline's two
// sides and three corners, the line's two ends.
constexpr int kSpacePoints = 8 * 2 + 8 + 2 * 2 + 3 + 2;
void AddSpaceFigures(document::COrvaneDoc& doc) {
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = 4, a.color = 6, a.group = 3, a.ltype = 2, a.width = 3;
  journeys::AddFaceWithHoles(doc, {{{10000.25, 10000.5, 250.5}, {12000.75, 10000.5, 250.5}, {12000.75, 12000.25, 250.5},
                          {10000.25, 12000.25, 250.5}},
                         {{10500.5, 10500.75, 250.5}, {10500.5, 11200.5, 250.5}, {11000.25, 11200.5, 250.5},
                          {11000.25, 10500.75, 250.5}}});
  const double xs[] = {10200.25, 11000.5, 11800.75};
  const double ys[] = {9500.5, 9600.25, 9400.5};
  const double zs[] = {0, 300.75, 150.25};
  ASSERT_GE(doc.Add3DPolyline(3, xs, ys, zs, 0), 0);
  ASSERT_GE(doc.Add3DLine(10000.25, 9000.5, 0, 12000.75, 9000.5, 500.25), 0);
  doc.AddText("KEEP 3", 10000.5, 20000.25, 0);
  a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
}

// The drawing saved since `before` was kept: the three figures of
// AddSpaceFigures, and nothing else, changed, each only by its points
// moving as ExpectEveryPointMoved says, all of them.
void ExpectSpacePointsMoved(const journeys::Journey& journey, const std::filesystem::path& before,
                            const std::function<Point3(const Point3&)>& moved, int kept_axis) {
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
  EXPECT_EQ(diff.FigureChanges().size(), 3u) << "the face, the 3D polyline and the 3D line, and nothing else, change";
  EXPECT_EQ(ExpectEveryPointMoved(diff, moved, kept_axis), kSpacePoints);
}

}  // namespace turns

// ROTATE3D opened from its menu item, the axis chosen by its radio button
// and the angle typed with its box for a typed angle ticked, closed with OK.
void OpenRotate3DByTypedAngle(journeys::Journey& journey, const QString& title, int axis_button, const char* angle) {
  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("回転：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "ROTATE3D shows no dialog";
  ClickControl(journey, axis_button);
  SetTicked(journeys::DialogControl(journey, 109), true);
  journeys::TypeOver(journeys::DialogControl(journey, 110), QString::fromUtf8(angle));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
}

// ROTATE3D (図形操作/回転：3D) by a typed fractional angle about a free axis
// through two typed points off the origin, and about the parallel to X
// through a typed centre, on a face with a hole, an open 3D polyline
// rising and falling, and a 3D line, all off the current attributes (layer
// 4, colour 6, group 3, line type 2, width 3): picked by a window, turned,
// the turn taken back with Ctrl+Z and done again with Ctrl+A. The
// independent reader's diff of the drawings saved before and after lists
// every point of the three figures, each turned as the hand turns it, and
// no other field; after Ctrl+Z it lists nothing, and the text beside them
// never changes.
TEST(Edit3DMoreJourney, Rotate3DTurnsEveryPointOfFacesAndPolylinesAboutTheTypedAxis) {
  struct Row {
    const char* name;
    int axis_button;         // the radio button of the axis
    const char* angle;
    double degrees;
    std::vector<const char*> points;  // typed after the pick, with their prompts
    std::vector<const char*> prompts;
    Point3 base, axis;
    int kept_axis;  // the coordinate the turn keeps (-1: none)
  };
  const Row rows[] = {
      {"a free axis", 1606, "37.5", 37.5, {"*10000.25,9000.5,100.25", "*12000.75,11000.5,1300.5"},
       {"回転軸の１点目を指示", "回転軸の２点目を指示"}, {10000.25, 9000.5, 100.25}, {2000.5, 2000, 1200.25}, -1},
      {"the parallel to X", 1603, "-22.25", -22.25, {"*11000.5,10500.25,250.75"}, {"回転の中心を指示"},
       {11000.5, 10500.25, 250.75}, {1, 0, 0}, 0},
  };
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "TURN3D.MPX", turns::AddSpaceFigures);
  const QString title = QStringLiteral("回転(3D)");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
    ASSERT_NO_FATAL_FAILURE(OpenRotate3DByTypedAngle(journey, title, row.axis_button, row.angle));
    // A window over the three figures, the text outside it. The figures
    // turned by the row before still lie inside.
    journey.Drag({7000, 6000}, {15000, 14500});
    for (std::size_t k = 0; k < row.points.size(); ++k) {
      ASSERT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(row.prompts[k])))
          << "asked " << journey.prompt().toStdString() << " instead of " << row.prompts[k];
      journey.TypeLine(QString::fromUtf8(row.points[k]));
    }
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
        << "no new selection asked after the turn: " << journey.prompt().toStdString();
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));
    const auto turned = [&](const Point3& p) { return turns::Turned(p, row.base, row.axis, row.degrees); };
    ASSERT_NO_FATAL_FAILURE(turns::ExpectSpacePointsMoved(journey, before, turned, row.kept_axis));
    ASSERT_NO_FATAL_FAILURE(turns::ExpectUndoneThenRedone(journey, before));
    SCOPED_TRACE("after Ctrl+Z and Ctrl+A");
    ASSERT_NO_FATAL_FAILURE(turns::ExpectSpacePointsMoved(journey, before, turned, row.kept_axis));
  }
}

// A 3D block reference turned 30 degrees about z, on fractional scales and
// off the current attributes (layer 4, colour 6, group 3), whose block
// holds two 3D lines, and beside it an arc and a Japanese text on layer 2.
void AddTurnedBlock(document::COrvaneDoc& doc) {
  const int start = doc.used_count();
  ASSERT_GE(doc.Add3DLine(0, 0, 0, 1000.5, 0, 0), 0);
  ASSERT_GE(doc.Add3DLine(0, 0, 0, 0, 500.25, 250.5), 0);
  ASSERT_EQ(doc.DefineBlock(start, "BOX3", 0, 0, 0, 1), 1);
  doc.set_used_count(start);
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = 4, a.color = 6, a.group = 3, a.ltype = 2, a.width = 3;
  ASSERT_GE(doc.AddBlockReferenceEx("BOX3", 10000.5, 10000.25, 100.75, 1.5, 0.75, 30, 0, 0, 1.25), 0);
  a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
  doc.AddArc(20000.5, 20000.25, 800.5, 15, 160, 0, 0);
  doc.AddText("\x8c\xc5\x92\xe8", 20000.5, 22000.25, 0);  // 固定 in CP932
  doc.RebuildDerivedRecordsAfterOpen(false);
}

// A 3D reference as the independent reader's diff names its fields, and
// where it shows a point of its block: scaled, turned about x, then y,
// then z, then moved, computed here apart from the program.
struct TurnedReference {
  std::map<std::string, double> field = {{"x", 10000.5},  {"y", 10000.25},   {"z", 100.75},
                                         {"xscale", 1.5}, {"yscale", 0.75},  {"zscale", 1.25},
                                         {"rotate", 30},  {"xrotate", 0},    {"yrotate", 0}};
  Point3 Shows(const Point3& q) const {
    Point3 p{q[0] * field.at("xscale"), q[1] * field.at("yscale"), q[2] * field.at("zscale")};
    auto turn = [&p](int u, int v, double degrees) {
      const double a = degrees * geometry::kDegToRad, pu = p[u], pv = p[v];
      p[u] = pu * std::cos(a) - pv * std::sin(a);
      p[v] = pu * std::sin(a) + pv * std::cos(a);
    };
    turn(1, 2, field.at("xrotate"));
    turn(2, 0, field.at("yrotate"));
    turn(0, 1, field.at("rotate"));
    return {p[0] + field.at("x"), p[1] + field.at("y"), p[2] + field.at("z")};
  }
};

// ROTATE3D (図形操作/回転：3D) by a typed 90 degrees about the parallel to X
// through a typed centre, and then by a typed 37.5 about the parallel to Y,
// on a 3D block reference turned about z: picked by a window, turned and
// saved. The independent reader's diff lists the reference alone, its
// place and angles only (layer, colour, scales and block kept, the arc and
// the text beside it unchanged); placed by those angles, every point of
// its block's figures lies where the hand turns the point shown before.
TEST(Edit3DMoreJourney, Rotate3DTurnsTheFiguresOfABlockTurnedAboutZ) {
  struct Row {
    const char* name;
    int axis_button;
    const char* angle;
    double degrees;
    const char* typed_centre;
    Point3 centre;
    Point3 axis;
  };
  const Row rows[] = {
      {"about X", 1603, "90", 90, "*10000.5,9000.25,50.5", {10000.5, 9000.25, 50.5}, {1, 0, 0}},
      {"about Y", 1604, "37.5", 37.5, "*9500.25,10000.5,-20.75", {9500.25, 10000.5, -20.75}, {0, 1, 0}},
  };
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "TURNBLK.MPX", AddTurnedBlock);
  TurnedReference reference;
  const QString title = QStringLiteral("回転(3D)");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
    ASSERT_NO_FATAL_FAILURE(OpenRotate3DByTypedAngle(journey, title, row.axis_button, row.angle));
    journey.Drag({7000, 7000}, {13000, 13000});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("回転の中心を指示"))) << journey.prompt().toStdString();
    journey.TypeLine(QString::fromUtf8(row.typed_centre));
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
        << "no new selection asked after the turn: " << journey.prompt().toStdString();
    ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));

    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
    EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
    const auto changes = diff.FigureChanges();
    ASSERT_EQ(changes.size(), 1u) << "the reference, and nothing else, changes";
    const TurnedReference was = reference;
    for (const auto& [name, values] : changes[0].fields) {
      ASSERT_TRUE(reference.field.count(name) && name.find("scale") == std::string::npos)
          << "the turn changed " << name;
      reference.field[name] = values.second.number;
    }
    // The block's two 3D lines, each end as the view shows it.
    const Point3 block_points[] = {{0, 0, 0}, {1000.5, 0, 0}, {0, 500.25, 250.5}};
    for (const Point3& q : block_points) {
      const Point3 want = turns::Turned(was.Shows(q), row.centre, row.axis, row.degrees);
      const Point3 shown = reference.Shows(q);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(shown[i], want[i], 1e-6) << "the block's point (" << q[0] << ", " << q[1] << ", " << q[2]
                                             << ") shows off its turned place in coordinate " << i;
    }
  }
}

// SCALE3D (図形操作/拡大･縮小：3D) by typed fractional factors, one for each
// axis, about a typed centre off the origin, on the figures of the turn
// above, picked by a window: every point of them, as the independent
// reader's diff lists it, lies where the hand scales it, no other field
// changes; Ctrl+Z takes it all back and Ctrl+A does it again.
TEST(Edit3DMoreJourney, Scale3DByTypedFactorsScalesEveryPointAboutTheTypedCentre) {
  journeys::Journey journey(std::chrono::seconds(90));
  journeys::StartWith3D(journey, "SCALE3DF.MPX", turns::AddSpaceFigures);
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  const QString title = QStringLiteral("拡大・縮小(3D)");
  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("拡大･縮小：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "SCALE3D shows no dialog";
  SetTicked(journeys::DialogControl(journey, 157), true);
  for (const int check : {1305, 1306, 1545}) SetTicked(journeys::DialogControl(journey, check), true);
  journeys::TypeOver(journeys::DialogControl(journey, 158), QStringLiteral("1.5"));
  journeys::TypeOver(journeys::DialogControl(journey, 159), QStringLiteral("0.75"));
  journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("2.25"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays";
  journey.Drag({7000, 6000}, {15000, 14500});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("拡大・縮小の中心を指示"))) << journey.prompt().toStdString();
  journey.TypeLine(QStringLiteral("*9000.5,8000.25,-100.75"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
      << "no new selection asked after the scaling: " << journey.prompt().toStdString();
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));
  const Point3 base{9000.5, 8000.25, -100.75}, factors{1.5, 0.75, 2.25};
  const auto scaled = [&](const Point3& p) {
    return Point3{base[0] + factors[0] * (p[0] - base[0]), base[1] + factors[1] * (p[1] - base[1]),
                  base[2] + factors[2] * (p[2] - base[2])};
  };
  ASSERT_NO_FATAL_FAILURE(turns::ExpectSpacePointsMoved(journey, before, scaled, -1));
  ASSERT_NO_FATAL_FAILURE(turns::ExpectUndoneThenRedone(journey, before));
  SCOPED_TRACE("after Ctrl+Z and Ctrl+A");
  ASSERT_NO_FATAL_FAILURE(turns::ExpectSpacePointsMoved(journey, before, scaled, -1));
}

// MIRROR3D (図形操作/ミラー：3D) in the plane through three typed points off
// the origin, leaning every way, on the figures of the turn above, picked
// by a window, "ポリラインの方向を反転しない" as it comes: as the
// independent reader's diff lists them, the points of each figure are the
// mirror images of its points before (their order reversed), each loop of
// the face and the 3D polyline keep facing the mirrored side (the normal
// of each corner list is the mirror image of its normal before), and no
// other field changes; Ctrl+Z takes it all back and Ctrl+A does it again.
TEST(Edit3DMoreJourney, Mirror3DThroughThreePointsMirrorsEveryPointAndKeepsTheFacing) {
  journeys::Journey journey(std::chrono::seconds(90));
  journeys::StartWith3D(journey, "MIRROR3F.MPX", turns::AddSpaceFigures);
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  const QString title = QStringLiteral("ミラー(3D)");
  ASSERT_NO_FATAL_FAILURE(turns::StartMirror3D(journey, 1526, "the plane through three points"));
  journey.Drag({7000, 6000}, {15000, 14500});
  const Point3 p1{9000.5, 8000.25, 0}, p2{13000.75, 9000.5, 200.25}, p3{10000.25, 13000.5, 1500.75};
  const char* prompts[] = {"ミラーの第１基点を指示", "ミラーの第２基点を指示", "ミラーの第３基点を指示"};
  const Point3* typed[] = {&p1, &p2, &p3};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(journeys::PromptShows(journey, QString::fromUtf8(prompts[k])))
        << "asked " << journey.prompt().toStdString() << " instead of " << prompts[k];
    const Point3& p = *typed[k];
    journey.TypeLine(QStringLiteral("*%1,%2,%3").arg(p[0], 0, 'f', 2).arg(p[1], 0, 'f', 2).arg(p[2], 0, 'f', 2));
  }
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
      << "no new selection asked after the mirror: " << journey.prompt().toStdString();
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));

  // The plane's unit normal, and the mirror of a point and of a direction.
  const Point3 u{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, v{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  Point3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& c : n) c /= l;
  const auto mirrored_direction = [&](const Point3& d) {
    const double s = 2 * (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
    return Point3{d[0] - s * n[0], d[1] - s * n[1], d[2] - s * n[2]};
  };
  const auto mirrored = [&](const Point3& p) {
    const Point3 m = mirrored_direction({p[0] - p1[0], p[1] - p1[1], p[2] - p1[2]});
    return Point3{p1[0] + m[0], p1[1] + m[1], p1[2] + m[2]};
  };
  for (const char* after : {"mirrored", "after Ctrl+Z and Ctrl+A"}) {
    SCOPED_TRACE(after);
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
    EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
    const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
    EXPECT_EQ(changes.size(), 3u) << "the face, the 3D polyline and the 3D line, and nothing else, change";
    int points = 0, loops = 0;
    for (const journeys::FigureChange& change : changes) {
      for (const auto& [field, values] : change.fields) {
        std::string point;
        int axis = 0;
        EXPECT_TRUE(turns::PointOfField(field, &point, &axis)) << change.figure << " changed its " << field;
      }
      const std::map<std::string, Point3> was = turns::ChangedPoints(change, false),
                                          is = turns::ChangedPoints(change, true);
      EXPECT_EQ(was.size(), is.size()) << change.figure;
      // Every point now is the mirror image of one of the figure's points
      // before.
      for (const auto& [name, now] : is) {
        const Point3 at = now;
        const bool found = std::any_of(was.begin(), was.end(), [&](const auto& old) {
          const Point3 m = mirrored(old.second);
          return std::abs(m[0] - at[0]) < 1e-6 && std::abs(m[1] - at[1]) < 1e-6 && std::abs(m[2] - at[2]) < 1e-6;
        });
        EXPECT_TRUE(found) << change.figure << " " << name << " (" << at[0] << ", " << at[1] << ", " << at[2]
                           << ") is the mirror image of none of its points";
        ++points;
      }
      const std::map<std::string, Point3> normals_was = turns::CornerNormals(was), normals_is = turns::CornerNormals(is);
      for (const auto& [loop, normal] : normals_was) {
        if (change.figure != "OBJ_3DHOLE") continue;
        ASSERT_TRUE(normals_is.count(loop)) << loop;
        const Point3 want = mirrored_direction(normal), got = normals_is.at(loop);
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, std::abs(want[i]))) << loop << " faces the other way";
        ++loops;
      }
    }
    EXPECT_EQ(points, turns::kSpacePoints);
    EXPECT_EQ(loops, 2) << "the face's outline and its hole";
    ASSERT_NO_FATAL_FAILURE(turns::ExpectUndoneThenRedone(journey, before));
  }
}

// MIRROR3D in the plane of a picked face, the face being one with a hole:
// the 3D line of the figures above is picked, then the face's outline as
// the face whose plane (z = 250.5) mirrors it; the line's ends go to the
// other side of that plane, the face stays.
TEST(Edit3DMoreJourney, Mirror3DInThePlaneOfAPickedFaceWithAHole) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "MIRRORH.MPX", turns::AddSpaceFigures);
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  const QString title = QStringLiteral("ミラー(3D)");
  ASSERT_NO_FATAL_FAILURE(turns::StartMirror3D(journey, 1524, "the plane of a face"));
  journey.Click({11500, 9000.5});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("ミラーの基準面を指示"))) << journey.prompt().toStdString();
  const int beeps = journey.beeps();
  journey.Click({10000.25, 11000});
  EXPECT_EQ(journey.beeps(), beeps) << "the face with a hole was refused as the mirror's face";
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")))
      << "no new selection asked after the mirror: " << journey.prompt().toStdString();
  ASSERT_NO_FATAL_FAILURE(CancelAtTheDialogAndSave(journey, title, true));
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  journeys::ExpectChanged(diff, {{"OBJ_3DLINE",
                                  {{"z1", journeys::Becomes(501)}, {"z2", journeys::Becomes(501 - 500.25)}}}});
}

}  // namespace
