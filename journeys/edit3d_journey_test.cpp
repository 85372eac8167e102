// The 3D editing commands of the menus through the real window: the 3D
// mirror, the 3D scale and the 3D cut, each from its menu item on a cuboid
// placed with CUBE, its dialog answered, its points typed, its steps taken
// back with the right button and Escape, its messages answered, the
// drawing saved and reopened; the other 3D editing commands in rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtTest/QTest>

#include "geometry/polygon_normals.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Prompt;
using journeys::Right;

// Away from every figure: the right button there answers the step.
journeys::DrawingPoint Aside(journeys::Journey& journey) { return journey.ViewPoint(0.9, 0.9); }

// A start with the 3D functions in use, and a cuboid of 1000 centred on
// (20000, 20000, 0), placed as a user places it with CUBE.
void StartOnCuboid(journeys::Journey& journey) {
  journeys::StartWith3D(journey, "EDIT3D.MPX");
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";
}

// The cuboid's left face, seen edge on from above.
constexpr journeys::DrawingPoint kCuboidEdge{19500, 20000};

// After the edit the command asks for the next selection; the right button
// there brings its dialog back and キャンセル ends it.
void LeaveThroughTheDialog(journeys::Journey& journey, const QString& title) {
  journey.RightClick(Aside(journey));
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the right button at the selection did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "the command runs on after キャンセル";
}

const geometry::PrimitiveRecord* OnlySolid(const document::COrvaneDoc& doc) {
  return journeys::OnlyLivePrimitive(doc, geometry::OBJ_PACKAGE);
}

// The drawing as saved holds one solid from `min` to `max`, in the file's
// own figures as the independent reader finds them too, and `faces` faces
// (when not 0), none of them facing inwards.
void ExpectSavedSolid(journeys::Journey& journey, const double (&min)[3], const double (&max)[3],
                      std::size_t faces = 0) {
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), min, max);
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{min[0], min[1], min[2]}, {max[0], max[1], max[2]}}});
  if (faces != 0) EXPECT_EQ(journeys::FacesOf(*back, solid).size(), faces);
  EXPECT_EQ(journeys::FacesFacingInwards(*back, solid), 0);
}

// The command's menu item, its dialog (of that title) taken with OK after
// `choose` set it, and the cuboid picked: the first prompt shows.
void PickCuboidFromMenu(journeys::Journey& journey, const QStringList& menu, const QString& title,
                      const QString& first_prompt, const std::function<void()>& choose = {}) {
  journey.Menu(menu);
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << menu.join(QStringLiteral("/")).toStdString() << " shows no dialog";
  if (choose) choose();
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click(kCuboidEdge);
  EXPECT_EQ(journey.prompt(), first_prompt) << "the click selected nothing";
}

// The text of the message box that the next step shows, answered with OK.
void AnswerMessage(journeys::Journey& journey, QString* text) {
  journey.AnswerNextDialog([text](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) *text = box->text();
    else *text = QStringLiteral("(a dialog \"%1\", not a message box)").arg(dialog->windowTitle());
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible()) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return;
      }
  });
}

// A click on the dialog's picture button `id` (a plane kind of MIRROR3D).
void ChoosePicture(journeys::Journey& journey, int id, const char* what) {
  QWidget* button = journeys::DialogControl(journey, id);
  ASSERT_NE(button, nullptr) << "no button for " << what;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// MIRROR3D (図形操作/ミラー：3D) through three typed points of the plane
// x = 22000: a second point equal to the first is refused with a beep, the
// right button at the second point goes back to the first, and the third
// point mirrors the picked cuboid in place of the original. Its faces,
// their order reversed as "ポリラインの方向を反転しない" says, still face
// outwards in the reopened drawing.
TEST(Edit3DMenuJourney, Mirror3DThroughThreePointsReplacesTheCuboid) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  PickCuboidFromMenu(journey, {QStringLiteral("図形操作"), QStringLiteral("ミラー：3D")}, QStringLiteral("ミラー(3D)"),
                     QStringLiteral("ミラーの第１基点を指示"), [&journey] { ChoosePicture(journey, 1526, "the plane through three points"); });
  journey.TypeLine(QStringLiteral("*22000,10000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ミラーの第２基点を指示"));
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*22000,10000,0"));
  EXPECT_GT(journey.beeps(), beeps) << "a second point on the first was taken";
  EXPECT_EQ(journey.prompt(), QStringLiteral("ミラーの第２基点を指示"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ミラーの第１基点を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*22000,10000,0"));
  journey.TypeLine(QStringLiteral("*22000,30000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("ミラーの第３基点を指示"));
  journey.TypeLine(QStringLiteral("*22000,20000,1000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("MIRROR3")) << "MIRROR3D ended after one mirror";
  EXPECT_TRUE(journey.ShowsFigureAt({24500, 20000})) << "no cuboid in the view where it was mirrored to";
  LeaveThroughTheDialog(journey, QStringLiteral("ミラー(3D)"));
  journey.Save();

  ExpectSavedSolid(journey, {23500, 19500, -500}, {24500, 20500, 500}, 6);
}

// MIRROR3D in the plane of a picked face: the cuboid is picked, then its
// right side, seen edge on from above, as the face whose plane mirrors it;
// the reopened drawing holds the cuboid mirrored to the right of that side.
TEST(Edit3DMenuJourney, Mirror3DInThePlaneOfAPickedFaceOfTheCuboid) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  PickCuboidFromMenu(journey, {QStringLiteral("図形操作"), QStringLiteral("ミラー：3D")}, QStringLiteral("ミラー(3D)"),
                     QStringLiteral("ミラーの基準面を指示"), [&journey] { ChoosePicture(journey, 1524, "the plane of a face"); });
  const int beeps = journey.beeps();
  journey.Click({20500, 20000});
  EXPECT_EQ(journey.beeps(), beeps) << "the cuboid's side was refused as the mirror's face";
  EXPECT_EQ(journey.prompt(), QStringLiteral("図形を選択してください")) << "no new selection asked after the mirror";
  LeaveThroughTheDialog(journey, QStringLiteral("ミラー(3D)"));
  journey.Save();

  ExpectSavedSolid(journey, {20500, 19500, -500}, {21500, 20500, 500});
}

// SCALE3D (図形操作/拡大･縮小：3D) by two reference points about a typed
// centre: a reference point on the centre shows "中心と参照点が一致して
// います。" and is asked again; the right button at the first reference
// point and Escape at the second each go back a step; the second reference
// point twice as far from the centre doubles the cuboid about its corner.
TEST(Edit3DMenuJourney, Scale3DByReferencePointsDoublesTheCuboidAboutItsCorner) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  PickCuboidFromMenu(journey, {QStringLiteral("図形操作"), QStringLiteral("拡大･縮小：3D")},
                     QStringLiteral("拡大・縮小(3D)"), QStringLiteral("拡大・縮小の中心を指示"));
  journey.TypeLine(QStringLiteral("*19500,19500,-500"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("拡大・縮小の参照点の１点目を指示"));
  QString message;
  AnswerMessage(journey, &message);
  journey.TypeLine(QStringLiteral("*19500,19500,-500"));
  EXPECT_TRUE(journey.answers_used()) << "a reference point on the centre was taken without a word";
  EXPECT_EQ(message, QStringLiteral("中心と参照点が一致しています。"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("拡大・縮小の参照点の１点目を指示"));
  journeys::RunSteps(journey, {Right()});
  EXPECT_EQ(journey.prompt(), QStringLiteral("拡大・縮小の中心を指示")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*19500,19500,-500"));
  journey.TypeLine(QStringLiteral("*20500,19500,-500"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("拡大・縮小の参照点の２点目を指示"));
  journey.Escape();
  EXPECT_EQ(journey.prompt(), QStringLiteral("拡大・縮小の参照点の１点目を指示")) << "Escape did not go back";
  journey.TypeLine(QStringLiteral("*20500,19500,-500"));
  journey.TypeLine(QStringLiteral("*21500,19500,-500"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("SCALE3")) << "SCALE3D ended after one scaling";
  LeaveThroughTheDialog(journey, QStringLiteral("拡大・縮小(3D)"));
  journey.Save();

  ExpectSavedSolid(journey, {19500, 19500, -500}, {21500, 21500, 1500});
}

// CUT3D (３次元化/切断) by the vertical plane x = 20000: the right button
// at the second point goes back to the first; at the side step it turns
// the side to remove over and back; the click there cuts. The half that
// the plane's normal points to goes, and a cap closes the cut, so the
// reopened drawing holds one closed half cuboid of six faces.
TEST(Edit3DMenuJourney, Cut3DRemovesTheChosenSideAndCapsTheCut) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  PickCuboidFromMenu(journey, {QStringLiteral("３次元化"), QStringLiteral("切断")}, QStringLiteral("切断"),
                     QStringLiteral("切断する面の一点目"));
  journey.TypeLine(QStringLiteral("*20000,19000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の二点目"));
  journey.RightClick(Aside(journey));
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の一点目")) << "the right button did not go back";
  journey.TypeLine(QStringLiteral("*20000,19000,0"));
  journey.TypeLine(QStringLiteral("*20000,21000,0"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の三点目"));
  // A third point on the line of the first two spans no plane.
  QString message;
  AnswerMessage(journey, &message);
  journey.TypeLine(QStringLiteral("*20000,20000,0"));
  EXPECT_TRUE(journey.answers_used()) << "a third point on the line of the first two was taken";
  EXPECT_EQ(message, QStringLiteral("前の点と同じです。面が決まりません。"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の三点目"));
  journey.TypeLine(QStringLiteral("*20000,20000,500"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("削除する方向"));
  // Twice over gives the first side again. (The message box closed: the
  // user's click goes back into the main window first.)
  journeys::RunSteps(journey, {Right(), Prompt("削除する方向"), Right(), Prompt("削除する方向")});
  journey.Click(Aside(journey));
  EXPECT_EQ(journey.running_command(), QStringLiteral("CUT3")) << "CUT3D ended after one cut";
  // The normal (p3 - p2) x (p1 - p2) points to +x: that half went. The half
  // left is picked by its left face and cut again across z = 0, the top
  // going: the second cut's results are made where the first one's were.
  journey.Click(kCuboidEdge);
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の一点目")) << "the click selected nothing";
  for (const char* point : {"*19000,19000,0", "*21000,19000,0", "*21000,21000,0"})
    journey.TypeLine(QString::fromLatin1(point));
  EXPECT_EQ(journey.prompt(), QStringLiteral("削除する方向"));
  journey.Click(Aside(journey));
  LeaveThroughTheDialog(journey, QStringLiteral("切断"));
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), {19500, 19500, -500}, {20000, 20500, 0});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19500, 19500, -500}, {20000, 20500, 0}}});
  EXPECT_EQ(journeys::FacesOf(*back, solid).size(), 6u) << "four kept faces and the two caps";
  EXPECT_EQ(journeys::FacesFacingInwards(*back, solid), 0);
}

// Escape at the side step of CUT3D goes back to the first point with the
// selection kept: three new points cut at once, without a new pick.
TEST(Edit3DMenuJourney, Cut3DEscapeAtTheSideKeepsTheSelection) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  PickCuboidFromMenu(journey, {QStringLiteral("３次元化"), QStringLiteral("切断")}, QStringLiteral("切断"),
                     QStringLiteral("切断する面の一点目"));
  for (const char* point : {"*20000,19000,0", "*20000,21000,0", "*20000,20000,500"})
    journey.TypeLine(QString::fromLatin1(point));
  EXPECT_EQ(journey.prompt(), QStringLiteral("削除する方向"));
  journey.Escape();
  EXPECT_EQ(journey.prompt(), QStringLiteral("切断する面の一点目")) << "Escape did not go back to the first point";
  // The horizontal plane z = 0, its normal upwards: the top half goes.
  for (const char* point : {"*19000,19000,0", "*21000,19000,0", "*21000,21000,0"})
    journey.TypeLine(QString::fromLatin1(point));
  EXPECT_EQ(journey.prompt(), QStringLiteral("削除する方向"));
  journey.Click(Aside(journey));
  LeaveThroughTheDialog(journey, QStringLiteral("切断"));
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), {19500, 19500, -500}, {20500, 20500, 0});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19500, 19500, -500}, {20500, 20500, 0}}});
}

namespace rows {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Idle;
using journeys::Running;
using journeys::Typed;

// The normal of the one face of the drawing, by the order of its points
// (zero when there is not exactly one face).
double FaceNormalZ(const document::COrvaneDoc& doc) {
  const auto faces = journeys::LivePrimitives(doc, geometry::OBJ_3DPOLY);
  EXPECT_EQ(faces.size(), 1u);
  if (faces.size() != 1) return 0;
  double nx = 0, ny = 0, nz = 0;
  const int available = doc.used_count() - static_cast<int>(faces[0] - doc.records());
  EXPECT_EQ(geometry::CalcPolylineNormal(faces[0], available, &nx, &ny, &nz), 1);
  return nz;
}

// The cuboid of 1000 that CUBE places centred where a press asked at
// (x, y) landed.
journeys::SavedBox CuboidAt(double x, double y) {
  const journeys::DrawingPoint at = journeys::Landed(x, y);
  return {{at.x - 500, at.y - 500, -500}, {at.x + 500, at.y + 500, 500}};
}

// A confirmation click, away from the figures.
journeys::Step Confirm() { return At(5000, 40000); }

// The other 3D editing commands by their typed names, one row each, on a
// drawing that holds two lines: the 3D copy of a cuboid dropped twice, a
// line turned into 3D data and back (its confirmation refused once), the
// direction of a line (nothing to reverse, said in a message), the line's
// parallel copy, a face turned over, the face split into triangles, the other line stood
// up, the lines where a face cuts the cuboid. All rows run in one program start; the drawing is
// saved and read back after each.
const std::vector<journeys::StepRow> kEditRows = {
    {"CUBE", {Answer("OK"), Typed("CUBE"), At(40000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_PACKAGE, 1}},
     {},
     [](const journeys::IndependentDrawing& added) { journeys::ExpectBoxes(added, {CuboidAt(40000, 20000)}); }},
    // Each click at a destination drops a copy and goes on from there; the
    // right button goes back to the base point, then to the selection.
    {"COPY3",
     {Answer("OK"), Typed("COPY3"), At(39500, 20000), Prompt("複写の基点を指示"), At(40000, 20000),
      Prompt("複写の目的点を指示"), At(45000, 20000), At(50000, 20000), Running(), Right(), Prompt("複写の基点を指示"),
      Right(), Answer("キャンセル"), Right(), Idle()},
     {{geometry::OBJ_PACKAGE, 2}},
     {},
     // Each copy as far from the cuboid as its destination from the base.
     [](const journeys::IndependentDrawing& added) {
       journeys::ExpectBoxes(added, {CuboidAt(45000, 20000), CuboidAt(50000, 20000)});
     }},
    {"C2DTO3D",
     {Answer("OK"), Typed("C2DTO3D"), At(15000, 30000), Prompt("３次元データに変換してよろしいですか？"), Confirm(),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, -1}, {geometry::OBJ_3DLINE, 1}}},
    // The right button at the question leaves the drawing as it was and
    // asks for a new selection.
    {"C3DTO2D",
     {Answer("OK"), Typed("C3DTO2D"), At(15000, 30000), Prompt("２次元データに変換してよろしいですか？"), Right(),
      Running(), At(15000, 30000), Confirm(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DLINE, -1}, {geometry::OBJ_LINE, 1}}},
    // A line has no direction to reverse: the message, and the next
    // selection.
    {"REVERSE of a line", {Answer("OK"), Typed("REVERSE"), Answer("OK"), At(15000, 30000), Answer("キャンセル"), Right()},
     {}},
    // A copy of the line at the dialog's distance of 1000, on the side
    // the direction click gives; the right button at the direction goes
    // back to the pick.
    {"PARALLEL3",
     {Answer("OK"), Typed("PARALLEL3"), Prompt("平行複写するラインまたは円･円弧を指示"), At(15000, 30000),
      Prompt("方向を指示"), Right(), Prompt("平行複写するラインまたは円･円弧を指示"), At(15000, 30000), At(15000, 33000),
      Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     [](const document::COrvaneDoc& doc) {
       namespace line = geometry::fields::line;
       int at_the_distance = 0;
       for (const auto* l : journeys::LivePrimitives(doc, geometry::OBJ_LINE))
         if (std::abs(geometry::Get(l, line::y1) - 31000) < 1e-6 && std::abs(geometry::Get(l, line::y2) - 31000) < 1e-6)
           ++at_the_distance;
       EXPECT_EQ(at_the_distance, 1) << "no copy 1000 above the line";
     },
     // Parallel to the line, 1000 from it on the side of the direction
     // click (above), as long.
     [](const journeys::IndependentDrawing& added) {
       ASSERT_EQ(added.lines.size(), 1u);
       const journeys::SavedLine& copy = added.lines[0];
       EXPECT_EQ(copy.y1, copy.y2) << "the copy is not parallel to the line";
       EXPECT_NEAR(copy.y1 - 30000, 1000, 1e-6) << "not 1000 from the line on the clicked side";
       EXPECT_NEAR(std::min(copy.x1, copy.x2), 10000, 1e-6);
       EXPECT_NEAR(std::max(copy.x1, copy.x2), 20000, 1e-6);
     }},
    // A face whose corners run counter-clockwise seen from above ...
    {"RECT3", {Answer("OK"), Typed("RECT3"), At(30000, 30000), At(36000, 36000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}},
     [](const document::COrvaneDoc& doc) { EXPECT_GT(FaceNormalZ(doc), 0) << "the new face looks down"; }},
    // ... turned over faces down.
    {"REVERSE of a face", {Answer("OK"), Typed("REVERSE"), At(30000, 33000), Answer("キャンセル"), Right()}, {},
     [](const document::COrvaneDoc& doc) { EXPECT_LT(FaceNormalZ(doc), 0) << "the face was not turned over"; }},
    // The face split into two triangles in a package of their own ("四角形"
    // on and "凹ポリゴンのみ分割" off in the settings); the right button at
    // the question leaves it whole and brings the dialog back.
    {"TRIDIV",
     {Answer("OK"), Typed("TRIDIV"), At(30000, 33000), Prompt("三角形に分割します。"), Answer("OK"), Right(),
      Prompt("図形を選択してください"), At(30000, 33000), Prompt("三角形に分割します。"), Confirm(), Running(),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, -1}, {geometry::OBJ_PACKAGE, 1}},
     [](const document::COrvaneDoc& doc) {
       int triangles = 0;
       for (const auto* package : journeys::LivePrimitives(doc, geometry::OBJ_PACKAGE))
         for (const auto& face : journeys::FacesOf(doc, package)) triangles += face.size() == 4 ? 1 : 0;
       EXPECT_EQ(triangles, 2);
     }},
    // The line along Y stands up from its base point, as the south side
    // shows it, and moves to the destination; Escape at the turn's first
    // reference point goes back to the destination, the right button there
    // keeps the raised line where it stands.
    {"WAKEUP",
     {Answer("OK"), Typed("WAKEUP"), At(10000, 13000), Prompt("立て起こす基点を指示"), At(10000, 10000),
      Prompt("移動先を指示"), At(12000, 10000), Prompt("回転の参照点の１点目を指示"), Esc(), Prompt("移動先を指示"),
      Right(), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, -1}, {geometry::OBJ_3DLINE, 1}},
     [](const document::COrvaneDoc& doc) {
       const auto raised = journeys::LivePrimitives(doc, geometry::OBJ_3DLINE);
       ASSERT_EQ(raised.size(), 1u);
       journeys::ExpectExtents(journeys::ExtentsOf(doc, raised[0]), {12000, 10000, 0}, {12000, 10000, 6000},
                               journeys::kClickTolerance);
     },
     // Turned upright about the clicked base point B (each point's height
     // its distance along Y from B), then carried by B to the destination
     // D: x and y those of the line's foot moved by D - B, z from 10000 -
     // B.y to 16000 - B.y.
     [](const journeys::IndependentDrawing& added) {
       const journeys::DrawingPoint base = journeys::Landed(10000, 10000), to = journeys::Landed(12000, 10000);
       journeys::ExpectBoxes(added, {{{10000 + to.x - base.x, to.y, 10000 - base.y},
                                      {10000 + to.x - base.x, to.y, 16000 - base.y}}});
     }},
    // A face at the cuboid's mid height, larger than the cuboid, cuts its
    // four sides: four lines where they meet, after the question.
    {"RECT3 through the cuboid",
     {Answer("OK"), Typed("RECT3"), At(38000, 18000), At(42000, 22000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_3DPOLY, 1}}},
    // The confirming click lands on the line: it answers the question and
    // selects nothing for the next run.
    {"MINTER",
     {Typed("MINTER"), At(38000, 20000, Qt::ShiftModifier), At(39500, 20000), Prompt("相貫線を作成します。"),
      At(15000, 30000), Running(), Prompt("図形を選択してください"), Right()},
     {{geometry::OBJ_3DLINE, 4}},
     {},
     // The four sides of the cuboid's square at the face's height.
     [](const journeys::IndependentDrawing& added) {
       const journeys::SavedBox cube = CuboidAt(40000, 20000);
       const double x0 = cube.min[0], y0 = cube.min[1], x1 = cube.max[0], y1 = cube.max[1];
       journeys::ExpectBoxes(added, {{{x0, y0, 0}, {x1, y0, 0}},
                                     {{x1, y0, 0}, {x1, y1, 0}},
                                     {{x0, y1, 0}, {x1, y1, 0}},
                                     {{x0, y0, 0}, {x0, y1, 0}}});
     }},
};

TEST(Edit3DMenuJourney, OtherEditingCommandsEndAndAreSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("TriDivide", "bRectangle", 1u);
  journey.SetSetting("TriDivide", "bConcaved", 0u);
  journeys::StartWith3D(journey, "EDIT3D.MPX", [](document::COrvaneDoc& doc) {
    for (geometry::PrimitiveRecord r : {journeys::LineRecord(doc, 10000, 30000, 20000, 30000),
                                        journeys::LineRecord(doc, 10000, 10000, 10000, 16000)})
      doc.AddPrimitive(1, &r);
  });
  journeys::RunRows(journey, kEditRows);
}

// REVERSE on a selection that holds nothing to reverse (a line) says so
// and leaves an undo step with nothing in it: the first Ctrl+Z after it
// takes nothing back, the line drawn before stays; the second takes that
// line back. The line REVERSE was given is kept as it was.
TEST(Edit3DMenuJourney, UndoAfterReverseFoundNothingTakesBackNoEarlierStep) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journeys::StartWith3D(journey, "REVERSE.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 10000.25, 30000.5, 20000.75, 30000.5);
    doc.AddPrimitive(1, &r);
  });
  journeys::RunSteps(journey, {journeys::Typed("LINE"), At(8000, 20000), At(22000, 20000), Right(),
                               journeys::Esc(), journeys::Idle()});
  ASSERT_TRUE(journey.ShowsFigureAt({15000, 20000}, 2)) << "the line was not drawn";
  journeys::RunSteps(journey, {Answer("OK"), journeys::Typed("REVERSE")});
  QString told;
  AnswerMessage(journey, &told);
  journeys::RunSteps(journey, {At(15000, 30000.5)});
  ASSERT_TRUE(journey.answers_used()) << "no message about nothing to reverse";
  EXPECT_EQ(told, QStringLiteral("反転できる図形はありません"));
  journeys::RunSteps(journey, {Answer("キャンセル"), Right(), journeys::Idle()});

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt({15000, 20000}, 2)) << "the first Ctrl+Z took back the line drawn before REVERSE";
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(journey.WaitUntil([&] { return !journey.ShowsFigureAt({15000, 20000}, 2); }))
      << "the second Ctrl+Z did not take the line back";
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({10000.25, 30000.5}, {20000.75, 30000.5})) << saved.Describe();
}

// MHOLE turns an outer and an inner face, picked together with Shift, into
// one face with a hole, after its question; BHOLE splits it into the two
// faces again after its own. Both questions wait in a loop of their own
// inside the click that ended the selection. The right button at the next
// selection ends each command.
TEST(Edit3DMenuJourney, HoleFaceMadeFromTwoFacesAndBrokenAgain) {
  journeys::Journey journey(std::chrono::seconds(60));
  journeys::StartWith3D(journey, "HOLES.MPX");
  journeys::RunSteps(journey, {Answer("OK"), Typed("RECT3"), At(45000, 30000), At(55000, 38000), At(48000, 32000),
                               At(52000, 36000), Answer("キャンセル"), Right(), Idle()});
  journeys::ClickWhenAsked(journey, QStringLiteral("穴ポリゴンに変換します。"), {5000, 40000});
  journeys::RunSteps(journey, {Typed("MHOLE"), At(45000, 34000, Qt::ShiftModifier), At(48000, 34000), Running(),
                               Prompt("図形を選択してください"), Right(), Idle()});
  journey.Save();
  auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_3DHOLE).size(), 1u);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY).empty()) << "the faces stay beside the new one";

  journeys::ClickWhenAsked(journey, QStringLiteral("穴ポリゴンを通常のポリゴンに分解します。"), {5000, 40000});
  journeys::RunSteps(journey, {Typed("BHOLE"), At(45000, 34000), Running(), Right(), Idle()});
  journey.Save();
  back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_3DHOLE).empty());
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY).size(), 2u);
}

// HOLE drills the picked cuboid along the typed direction with a small
// face inside its plan: its top and bottom become faces with a hole and
// the tube between them closes the solid. A target point on the base point
// is refused with its message; the right button at the target goes back to
// the base point; at the outline pick it goes back to the selection, where
// it ends the command.
TEST(Edit3DMenuJourney, HoleDrillsTheCuboidWithTheOutlineAlongTheDirection) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey);
  journeys::RunSteps(journey, {Answer("OK"), Typed("RECT3"), At(19800, 19800), At(20200, 20200), Answer("キャンセル"),
                               Right(), Idle()});
  journeys::RunSteps(journey, {Typed("HOLE"), At(19500, 20000), Prompt("穴をあける方向の基点"), Typed("*20000,20000,0"),
                               Prompt("穴をあける方向の目的点"), Right(), Prompt("穴をあける方向の基点"),
                               Typed("*20000,20000,0"), Answer("OK"), Typed("*20000,20000,0"),
                               Prompt("穴をあける方向の目的点"), Typed("*20000,20000,1000"),
                               Prompt("穴をあけるポリゴンを指示"), At(19800, 20000), Running(),
                               Prompt("穴をあけるポリゴンを指示"), Right(), Running(), Right(), Idle()});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY).size(), 1u) << "the outline stays as it was";
  const geometry::PrimitiveRecord* solid = OnlySolid(*back);
  ASSERT_NE(solid, nullptr);
  int holed = 0;
  const geometry::PrimitiveRecord* records = back->records();
  const int first = static_cast<int>(solid - records);
  for (int at = first + 1; at < first + solid->nrec(); at += std::max<int>(records[at].nrec(), 1))
    holed += records[at].type() == geometry::OBJ_3DHOLE ? 1 : 0;
  EXPECT_EQ(holed, 2) << "the top and the bottom with a hole each";
  EXPECT_EQ(journeys::FacesOf(*back, solid).size(), 8u) << "four sides and the four walls of the tube";
  journeys::ExpectExtents(journeys::ExtentsOf(*back, solid), {19500, 19500, -500}, {20500, 20500, 500});
  // The drilled solid and the outline beside it, where its corners were
  // clicked.
  const journeys::DrawingPoint low = journeys::Landed(19800, 19800), high = journeys::Landed(20200, 20200);
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19500, 19500, -500}, {20500, 20500, 500}},
                                                     {{low.x, low.y, 0}, {high.x, high.y, 0}}});
}

}  // namespace rows

}  // namespace
