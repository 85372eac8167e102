// More 3D commands of the menus through the real window: the 3D stretch
// by a window opened with a drag, the 3D equal division, the skin over
// contour lines, the pipe along a path and the check of distorted faces,
// each from its menu item or typed name, its dialog answered, its points
// typed and clicked, its steps taken back with the right button and
// Escape, its questions answered, the drawing saved and reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QtTest/QTest>

#include "geometry/primitive_record.h"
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
  journeys::StartWith3D(journey, "SKIN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord low = journeys::LineRecord(doc, 10000, 20000, 14000, 20000);
    geometry::PrimitiveRecord high = journeys::LineRecord(doc, 10000, 24000, 14000, 24000);
    geometry::Set(&high, geometry::fields::line::h, 1000.0);
    doc.AddPrimitive(1, &low);
    doc.AddPrimitive(1, &high);
  });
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
    const double xs[] = {10000, 10000, 16000}, ys[] = {20000, 26000, 26000};
    geometry::PrimitiveRecord path[3];
    const int n = doc.MakePolyline(path, 3, xs, ys, 0, 0, 0, 0, 0);
    ASSERT_EQ(n, 3);
    doc.AddPrimitive(n, path);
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
  journey.Settle(100);
  EXPECT_EQ(journey.prompt(), path_prompt) << "the right button at the question did not ask for the path again";
  journeys::ClickWhenAsked(journey, question, Aside(journey));
  journey.Click(kPath);
  journey.Settle(100);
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
  journey.Settle(100);
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back after the skipped repair";
  EXPECT_EQ(IllegalFaceReport(journey),
            QStringLiteral("修復結果/修復した図形：0 個/修復したポリゴン：0 個/修復した穴ポリゴン：0 個"))
      << "the skipped face was counted";
  // The selection was given up after the repair run: the lifted face is
  // picked anew.
  journey.ClickDialogButton(QStringLiteral("OK"));
  journeys::ClickWhenAsked(journey, question, Aside(journey));
  journey.Click(kLiftedEdge);
  journey.Settle(100);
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

}  // namespace
