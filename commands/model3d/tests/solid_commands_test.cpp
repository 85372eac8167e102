/*
 * Runs the box, cube and polygonal solid commands from menu start to stored records, with a
 * scripted harness in place of a user. A test first writes profile values, since a command takes
 * its options from its profile section as it starts, then starts the command by menu id, confirms
 * the dialog and feeds points by click or typing. Results are read back as record counts, face
 * loops and the last message shown. The record count taken just before the points go in is also
 * the index at which the new solid begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/box3d_command.h"
#include "commands/model3d/cube_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/prism_command.h"
#include "commands/model3d/tests/solid_checks.h"

namespace commands::model3d {
namespace {

using testing::FaceAt;
using testing::PackageFaces;
using testing::SolidFault;

constexpr int kBox3D = 33145, kCube = 33088, kCylinder = 33089, kCone = 33090;

// GoogleTest builds a new fixture for each test, so what is set through h does not carry over to
// the next test. Within one test it does, which is why the loops below leave the command before
// they start another.
class SolidCommandsTest : public ::testing::Test {
 protected:
  SolidCommandsTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Gives null both when no command is running and when the running one is of another type, so
  // check the result before the first use in a test.
  template <typename T>
  T* Command() {
    return dynamic_cast<T*>(h.app().current_command());
  }
  // A failed ASSERT returns from this helper alone; the calling test goes on, so a missing dialog
  // can show up as further failures after the first.
  void Press(int id) {
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    h.app().CurrentOptionDialog()->PressButton(id);
    h.RunUntilIdle();
  }
  void Write(const char* section, const char* key, const char* value) {
    h.profile().WriteString(section, key, value);
  }
  draw::testing::DrawHarness h;
};

TEST_F(SolidCommandsTest, Box3DInsetFaceWhicheverCornersAreClicked) {
  Write("Box3D", "Inter", "100");
  h.profile().WriteInt("Box3D", "bInterCheck", 1);
  const double clicks[][4] = {{0, 0, 1000, 600}, {1000, 600, 0, 0}, {0, 600, 1000, 0}};
  for (const auto& c : clicks) {
    ASSERT_TRUE(h.StartMenu(kBox3D));
    h.DialogOk();
    // Taken inside the loop because the faces of earlier passes stay in the drawing.
    const int at = h.records();
    h.ClickAt(c[0], c[1]);
    ASSERT_NE(Command<CBox3D>(), nullptr);
    EXPECT_EQ(Command<CBox3D>()->step(), 1);
    h.MoveTo(c[2], c[3]);
    EXPECT_EQ(Command<CBox3D>()->request().rubber_count, 4);
    h.ClickAt(c[2], c[3]);
    // One face of four sides takes a head record and four side records.
    ASSERT_EQ(h.records() - at, 5);
    EXPECT_EQ(h.doc().RecordAt(at)->type(), geometry::OBJ_3DPOLY);
    const Loop face = FaceAt(h.doc(), at);
    // The inset of 100 moves each side inwards: x runs from 0 + 100 to 1000 - 100 and y from 0 +
    // 100 to 600 - 100. The third pair of clicks, (0,600) and (1000,0), has to be sorted per axis
    // to give the same loop.
    const Loop expected = {{100, 100, 0}, {900, 100, 0}, {900, 500, 0}, {100, 500, 0}, {100, 100, 0}};
    ASSERT_EQ(face.size(), expected.size());
    for (std::size_t i = 0; i < face.size(); ++i) {
      EXPECT_DOUBLE_EQ(face[i].x, expected[i].x);
      EXPECT_DOUBLE_EQ(face[i].y, expected[i].y);
    }
    EXPECT_EQ(Command<CBox3D>()->step(), 0);
    h.ClickAt(0, 0, 2);  // back to the dialog
    h.DialogCancel();
  }
}

TEST_F(SolidCommandsTest, Box3DInAnElevationLiesInTheViewPlaneAtTheFirstDepth) {
  // A view from the south: u = x, v = z, the normal towards -y.
  h.view().view_plane_axes = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  ASSERT_TRUE(h.StartMenu(kBox3D));
  h.DialogOk();
  const int at = h.records();
  h.Type("0,0,0");
  h.Type("1000,500,600");
  ASSERT_EQ(h.records() - at, 5);
  const Loop face = FaceAt(h.doc(), at);
  // The typed corner (1000,500,600) becomes u = 1000 and v = 600. Its y of 500 is depth in this
  // view and is dropped, so the face stays at the first point's y of 0.
  const Loop expected = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 600}, {0, 0, 600}, {0, 0, 0}};
  ASSERT_EQ(face.size(), expected.size());
  for (std::size_t i = 0; i < face.size(); ++i) {
    EXPECT_NEAR(face[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(face[i].y, expected[i].y, 1e-9);
    EXPECT_NEAR(face[i].z, expected[i].z, 1e-9);
  }
}

TEST_F(SolidCommandsTest, MeasuredLengthIsShownInEnteredUnits) {
  h.doc().page_settings().unit_ratio = 2;
  ASSERT_TRUE(h.StartMenu(kBox3D));
  Press(CBox3D::kInsetPick);
  h.ClickAt(0, 0);
  h.ClickAt(300, 400);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  // The clicks are 500 apart (300 and 400 along the axes); divided by the unit ratio of 2 this
  // gives 250.
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(CBox3D::kInset), "250");
}

TEST_F(SolidCommandsTest, CubeDefaultsCentredOnTheClickAndUndone) {
  ASSERT_TRUE(h.StartMenu(kCube));
  h.DialogOk();
  const int at = h.records();
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  // One package head plus six faces of five records, a head and four sides: 1 + 6 * 5 = 31.
  ASSERT_EQ(h.records() - at, 31);
  EXPECT_EQ(h.doc().RecordAt(at)->nrec(), 31);
  const auto faces = PackageFaces(h.doc(), at);
  EXPECT_EQ(SolidFault(faces), "");
  double lo = 1e9, hi = -1e9;
  for (const Loop& f : faces)
    for (const Point3d& p : f) {
      lo = std::min({lo, p.x, p.y, p.z});
      hi = std::max({hi, p.x, p.y, p.z});
    }
  EXPECT_EQ(lo, -500);
  EXPECT_EQ(hi, 500);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  // A single undo has to take back the whole package, leaving as many live records as there were
  // before the click.
  EXPECT_EQ(h.doc().live_count(), at);
}

TEST_F(SolidCommandsTest, CubeZOffsetStandsItOnThePoint) {
  h.profile().WriteInt("Cube", "bZOffset", 1);
  // The default cube has an edge of 1000 centred on the click, so raising it by half an edge
  // brings its underside to z = 0 and its top to 1000.
  Write("Cube", "zOffset", "500");
  ASSERT_TRUE(h.StartMenu(kCube));
  h.DialogOk();
  const int at = h.records();
  h.ClickAt(100, 100);
  double lo = 1e9, hi = -1e9;
  for (const Loop& f : PackageFaces(h.doc(), at))
    for (const Point3d& p : f) {
      lo = std::min(lo, p.z);
      hi = std::max(hi, p.z);
    }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1000);
}

TEST_F(SolidCommandsTest, CubeCtrlClicksTurnIt) {
  ASSERT_TRUE(h.StartMenu(kCube));
  h.DialogOk();
  h.ClickAt(0, 0, 2, command::kFlagCtrl);
  ASSERT_NE(Command<CCube>(), nullptr);
  // The right button turns backwards by 45 degrees and the result is wrapped: 0 - 45 becomes 315.
  // The two left clicks after it lead through 360, taken as 0, to 45.
  EXPECT_EQ(Command<CCube>()->rotation, 315);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_EQ(Command<CCube>()->rotation, 45);
  // The preview is a wire frame, one line for each of the cube's twelve edges.
  EXPECT_EQ(Command<CCube>()->request().rubber_count, 12);
}

TEST_F(SolidCommandsTest, CubePreviewFollowsTheEntryScale) {
  ASSERT_TRUE(h.StartMenu(kCube));
  h.DialogOk();
  // Looks up the command and its preview records anew on each call, so that the length read
  // belongs to the latest pointer move.
  auto edge = [this] {
    const geometry::PrimitiveRecord* r = Command<CCube>()->request().rubber_records;
    namespace f = geometry::fields::line3d;
    return geometry::Get(r, f::x2) - geometry::Get(r, f::x1);
  };
  h.MoveTo(0, 0);
  EXPECT_DOUBLE_EQ(edge(), 1000);
  // The ratio is read when the preview is rebuilt, so the following move doubles the edge from
  // 1000 to 2000 without a restart.
  h.doc().page_settings().annotation_ratio = 2;
  h.MoveTo(10, 0);
  EXPECT_DOUBLE_EQ(edge(), 2000);
}

TEST_F(SolidCommandsTest, CubeWithoutDialogRefusesSizeZero) {
  Write("Cube", "ySize", "0");
  // With no dialog to return to for a correction, a bad size ends the command instead of leaving
  // it waiting for a point.
  ASSERT_TRUE(h.StartMenuWithoutDialog(kCube));
  EXPECT_EQ(h.last_message(), "サイズは0より大きな値にしてください。");
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(SolidCommandsTest, FullDrawingDropsTheCubeAndEnds) {
  // Twenty records cannot hold the 31 of a cube, so the placement fails and must leave both the
  // record count and the live count as they were.
  h.LimitStore(20);
  ASSERT_TRUE(h.StartMenu(kCube));
  h.DialogOk();
  const int at = h.records();
  const int live = h.doc().live_count();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.records(), at);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(SolidCommandsTest, PrismAndPyramidDefaults) {
  // With 12 sides a prism has twelve side faces of 5 records and two caps of 13, so 1 + 60 + 26 =
  // 87. A pyramid has twelve triangles of 4 records and one base of 13, so 1 + 48 + 13 = 62.
  const std::pair<int, int> cases[] = {{kCylinder, 87}, {kCone, 62}};
  for (const auto& [id, records] : cases) {
    ASSERT_TRUE(h.StartMenu(id));
    h.DialogOk();
    const int at = h.records();
    h.ClickAt(100, 200);
    ASSERT_EQ(h.records() - at, records);
    EXPECT_EQ(h.doc().RecordAt(at)->nrec(), records);
    EXPECT_EQ(h.doc().RecordAt(at)->bytes[17], kSolidPackage);
    EXPECT_EQ(SolidFault(PackageFaces(h.doc(), at)), "");
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(SolidCommandsTest, PrismPickedRadiusAndTop) {
  // With both values unchecked they are taken from points: the second click sets the radius and
  // the third point the top. Nothing may be stored before that third point.
  h.profile().WriteInt("Cylinder", "bRadiusCheck", 0);
  h.profile().WriteInt("Cylinder", "bHeightCheck", 0);
  ASSERT_TRUE(h.StartMenu(kCylinder));
  h.DialogOk();
  const int at = h.records();
  h.ClickAt(0, 0);
  h.ClickAt(500, 0);
  EXPECT_EQ(h.records(), at);
  auto* c = Command<CPolygonalSolid>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->step(), 2);
  // The top lies below the base: the solid hangs downwards, still closed.
  h.Type("0,0,-800");
  ASSERT_EQ(h.records() - at, 87);
  EXPECT_EQ(SolidFault(PackageFaces(h.doc(), at)), "");
  // A passing point on the centre adds nothing.
  const int after = h.records();
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.records(), after);
}

TEST_F(SolidCommandsTest, PrismValuesRefusedOnOk) {
  struct Case {
    int id;
    const char* key;
    const char* value;
    int div_type;
    std::string message;
  };
  // A prism of n sides needs 7n + 3 records and a pyramid 5n + 2. The largest counts named in the
  // messages give 65530 and 65532 records; one side more gives 65537 in both cases, too many for
  // one head. An angle of 0.01 would ask for 36000 sides.
  const Case cases[] = {
      {kCylinder, "SideNum", "2", 2, "分割数は3から360の間にしてください。"},
      {kCone, "SideNum", "361", 2, "分割数は3から360の間にしてください。"},
      {kCylinder, "Angle", "180", 0, "角度は0より大きく180より小さな値にしてください。"},
      // More sides than one head can count.
      {kCylinder, "Angle", "0.01", 0, "分割数は3から9361の間にしてください。"},
      {kCone, "Length", "0.1", 1, "分割数は3から13106の間にしてください。"},
      // Last: a start keeps the values held where the section has none.
      {kCylinder, "Radius", "0", 0, "半径は0より大きな値にしてください。"},
  };
  for (const Case& c : cases) {
    const char* section = c.id == kCone ? "Cone" : "Cylinder";
    h.profile().WriteInt(section, "DivType", c.div_type);
    if (std::string(c.key) == "SideNum") h.profile().WriteInt(section, c.key, std::stoi(c.value));
    else Write(section, c.key, c.value);
    ASSERT_TRUE(h.StartMenu(c.id));
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    h.DialogOk();
    EXPECT_EQ(h.last_message(), c.message) << c.key << " " << c.value;
    EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
    h.DialogCancel();
    // Removes the refused value so that it cannot cause the refusal in the next case as well.
    h.profile().DeleteSection(section);
  }
}

TEST_F(SolidCommandsTest, SideAsLongAsTheDiameterIsRefused) {
  h.profile().WriteInt("Cylinder", "DivType", 1);
  // The length equals the diameter of the default radius of 1000. Such a side passes through the
  // centre, and two of them would already close the figure without enclosing an area.
  Write("Cylinder", "Length", "2000");
  const int beeps = h.beeps();
  ASSERT_TRUE(h.StartMenu(kCylinder));
  h.DialogOk();
  EXPECT_GT(h.beeps(), beeps);
  EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
}

TEST_F(SolidCommandsTest, PyramidCaption) {
  ASSERT_TRUE(h.StartMenu(kCone));
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->caption(), "多角錘");
}

}  // namespace
}  // namespace commands::model3d
