// SPHERE and the 3D rectangle of CRect3D through the command harness: the
// solids as face counts and closed shells, the captions, prompts and range
// checks, the radius in dialog units, the wire preview, a failed solid
// taken back; the rectangle's corners and inset.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/box3d_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/sphere_command.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kSphere = 33091, kHemisphere = 33092, kBox3D = 33145;

// The harness is held by pointer because Fresh() replaces it in the middle of a test, giving each
// case of a table an empty drawing and an empty profile. SetAppProfile() holds a pointer into that
// harness, so it is cleared before the harness is destroyed, in Fresh() and in the destructor.
class SphereTest : public ::testing::Test {
 protected:
  SphereTest() { Fresh(); }
  ~SphereTest() override { platform::SetAppProfile(nullptr); }
  void Fresh() {
    platform::SetAppProfile(nullptr);
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    platform::SetAppProfile(&h->profile());
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
  }
  // Plays the part of values saved earlier, so it is called before the command starts. With
  // radius_on at 1 the centre alone completes a solid; with 0 the command asks for a through point
  // and takes the radius from it.
  void Settings(int sides, double radius, int radius_on) {
    h->profile().WriteInt("Sphere", "SideNum", sides);
    h->app().WriteProfileDouble("Sphere", "Radius", radius);
    h->profile().WriteInt("Sphere", "bRadiusCheck", radius_on);
  }
  std::vector<const PrimitiveRecord*> Packages() {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == geometry::OBJ_PACKAGE) found.push_back(r);
    return found;
  }
  std::vector<Loop> Faces(const PrimitiveRecord* package) {
    // Live() hands out pointers into the document's record array, so subtracting its start gives
    // the index PackageFaces() takes.
    const int head = static_cast<int>(package - h->doc().records());
    return testing::PackageFaces(h->doc(), head);
  }
  std::unique_ptr<draw::testing::DrawHarness> h;
};

TEST_F(SphereTest, SolidsByDivision) {
  struct Case {
    int menu;
    int sides;
    int faces;
    int triangles;
  };
  // A sphere of n sides has n / 2 rows of n faces, rounded down: 8 gives 4 * 8 = 32 and 5 gives 2
  // * 5 = 10. The two rows at the poles are triangles, hence 2n of them. A hemisphere has n / 4
  // rows plus one base polygon: 8 gives 2 * 8 + 1 = 17 with 8 triangles, 5 gives 1 * 5 + 1 = 6.
  // The sides 4 and 72 are the ends of the accepted range.
  const Case cases[] = {
      {kSphere, 8, 32, 16},     {kHemisphere, 8, 17, 8},  {kSphere, 4, 8, 8},
      {kSphere, 5, 10, 10},     {kHemisphere, 5, 6, 5},   {kHemisphere, 4, 5, 4},
      {kSphere, 72, 72 * 36, 144}, {kHemisphere, 72, 72 * 18 + 1, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + " " + std::to_string(c.sides));
    Fresh();
    Settings(c.sides, 1000, 1);
    ASSERT_TRUE(h->StartMenu(c.menu));
    h->DialogOk();
    h->Type("100,200,300");
    const auto packages = Packages();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0]->bytes[17], 3);
    const std::vector<Loop> faces = Faces(packages[0]);
    EXPECT_EQ(static_cast<int>(faces.size()), c.faces);
    int triangles = 0;
    // A loop repeats its first corner at the end, so a triangle has four points; the square base
    // of a 4-sided hemisphere has five and is not counted.
    for (const Loop& f : faces) triangles += f.size() == 4;
    EXPECT_EQ(triangles, c.triangles);
    EXPECT_EQ(testing::SolidFault(faces), "");
    // Every point on the sphere of radius 1000 (the hemisphere's base on
    // the centre's plane), none below the centre for the hemisphere.
    for (const Loop& f : faces)
      for (const Point3d& p : f) {
        const double d = std::sqrt((p.x - 100) * (p.x - 100) + (p.y - 200) * (p.y - 200) +
                                   (p.z - 300) * (p.z - 300));
        if (c.menu == kSphere) {
          EXPECT_NEAR(d, 1000, 1e-6);
        } else {
          EXPECT_GE(p.z, 300 - 1e-9);
        }
      }
    // The command asks for the next centre.
    EXPECT_EQ(h->last_prompt(), "中心を指示");
  }
}

TEST_F(SphereTest, CaptionsAndTheThroughPoint) {
  Settings(8, 1000, 0);
  ASSERT_TRUE(h->StartMenu(kHemisphere));
  ASSERT_NE(h->app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h->app().CurrentOptionDialog()->caption(), "半球(3D)");
  h->DialogOk();
  EXPECT_EQ(h->last_prompt(), "中心を指示");
  h->Type("0,0,0");
  EXPECT_EQ(h->last_prompt(), "通過点を指示");
  h->Type("300,400,0");
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 1u);
  double top = 0;
  for (const Loop& f : Faces(packages[0]))
    for (const Point3d& p : f) top = std::max(top, p.z);
  // The through point lies 300 and 400 from the centre along x and y, so the radius is 500, which
  // is also the dome's height above z = 0.
  EXPECT_NEAR(top, 500, 1e-9);
  // A through point on the centre builds nothing and asks the next centre.
  h->Type("0,0,0");
  // The line before gives the centre and this one the through point, so the radius would be 0.
  h->Type("0,0,0");
  EXPECT_EQ(Packages().size(), 1u);
  EXPECT_EQ(h->last_prompt(), "中心を指示");
  h->ClickAt(0, 0, 2);  // back to the dialog
  h->DialogCancel();
  EXPECT_EQ(h->app().current_command(), nullptr);
  h->app().OnMenuCommand(kSphere);
  h->RunUntilIdle();
  ASSERT_NE(h->app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h->app().CurrentOptionDialog()->caption(), "球(3D)");
}

TEST_F(SphereTest, ValuesOutOfRange) {
  struct Case {
    std::map<int, std::string> typed;
    const char* message;
  };
  // 3 and 73 are the nearest values outside 4 to 72. Each case types a single field and leaves the
  // others alone, so the message can be put down to that field.
  const Case cases[] = {
      {{{CSphere::kRadius, "0"}}, "半径は0より大きな値にしてください。"},
      {{{CSphere::kSides, "3"}}, "分割数は4から72の間にしてください。"},
      {{{CSphere::kSides, "73"}}, "分割数は4から72の間にしてください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Fresh();
    ASSERT_TRUE(h->StartMenu(kSphere));
    h->DialogOk(c.typed);
    EXPECT_EQ(h->last_message(), c.message);
    EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
    // GetInt() returns the given -1 when the key is absent. Fresh() left the profile empty, so -1
    // shows that a rejected dialog did not save its division.
    EXPECT_EQ(h->profile().GetInt("Sphere", "SideNum", -1), -1);
  }
  // Without the dialog the command ends with the message.
  Fresh();
  // 80 comes from the profile and passes no dialog, so the command has to test the range itself;
  // with no dialog to go back to, it ends.
  Settings(80, 1000, 1);
  h->StartMenuWithoutDialog(kSphere);
  EXPECT_EQ(h->last_message(), "分割数は4から72の間にしてください。");
  EXPECT_EQ(h->app().current_command(), nullptr);
}

TEST_F(SphereTest, RadiusInDialogUnits) {
  h->doc().page_settings().unit_ratio = 1000;
  Settings(8, 10, 1);
  ASSERT_TRUE(h->StartMenu(kSphere));
  h->DialogOk();
  h->Type("0,0,0");
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 1u);
  double top = 0;
  for (const Loop& f : Faces(packages[0]))
    for (const Point3d& p : f) top = std::max(top, p.z);
  // 10 dialog units times the ratio of 1000 make a radius of 10000, and with the centre at the
  // origin that is the highest z.
  EXPECT_NEAR(top, 10000, 1e-6);
  // A radius picked 5,000 drawing units long shows 5 and ticks the switch.
  h->ClickAt(0, 0, 2);
  ASSERT_NE(h->app().CurrentOptionDialog(), nullptr);
  // Unticked first, so that the tick found at the end can only come from the pick.
  h->app().CurrentOptionDialog()->SetChecked(CSphere::kRadiusCheck, false);
  h->app().CurrentOptionDialog()->PressButton(CSphere::kRadiusPick);
  h->RunUntilIdle();
  h->Type("0,0,0");
  h->Type("3000,4000,0");
  // The dialog is fetched again because the pick went out to the drawing and back. The distance
  // 5000 divided by 1000 gives the text 5.
  ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(CSphere::kRadius), "5");
  EXPECT_TRUE(dialog->Checked(CSphere::kRadiusCheck));
}

TEST_F(SphereTest, WirePreviewOfMeridiansAndParallels) {
  Settings(72, 1000, 1);
  ASSERT_TRUE(h->StartMenu(kSphere));
  h->DialogOk();
  h->MoveTo(50, 60);
  const command::InputRequest* r = h->app().current_request();
  ASSERT_NE(r, nullptr);
  // Two segments for each cell of the 72 by 36 grid, 5184 in total. The preview belongs to a
  // cursor position, so the move comes first.
  EXPECT_EQ(r->rubber_count, 2 * 72 * 36);
  // The hemisphere's wire has half the rows.
  const std::vector<std::array<Point3d, 2>> wire = SphereWire({0, 0, 0}, 10, 8, true);
  EXPECT_EQ(wire.size(), 2u * 8 * 2);
}

// A drawing that cannot take the whole solid keeps nothing of it: its
// counts are as before, and the command ends with the message.
TEST_F(SphereTest, AFailedSolidIsTakenBack) {
  // The limit has room for the line but not for the 32 faces of the sphere. The line is there so
  // that taking back has to stop at older records instead of emptying the drawing.
  h->LimitStore(40);
  h->doc().AddLine(0, 0, 10, 0, 0, 0);
  const int records = h->records();
  const std::size_t live = h->Live().size();
  Settings(8, 1000, 1);
  ASSERT_TRUE(h->StartMenu(kSphere));
  h->DialogOk();
  h->Type("0,0,0");
  EXPECT_EQ(h->last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h->app().current_command(), nullptr);
  EXPECT_EQ(h->records(), records);
  EXPECT_EQ(h->Live().size(), live);
  // The end marker has to sit right behind the kept records again; a walk that stops at the marker
  // would otherwise run into leftovers of the failed solid.
  EXPECT_EQ(h->doc().RecordAt(records)->type(), geometry::EMARK);
}

TEST_F(SphereTest, ContinuousGroupsDiffer) {
  Settings(8, 100, 1);
  h->profile().WriteInt("Sphere", "Group", 5);
  h->profile().WriteInt("Sphere", "bGroupChange", 1);
  h->profile().WriteInt("Sphere", "bGroupCont", 1);
  ASSERT_TRUE(h->StartMenu(kSphere));
  h->DialogOk();
  h->Type("0,0,0");
  h->Type("1000,0,0");
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_NE(packages[0]->group(), packages[1]->group());
  EXPECT_GE(packages[0]->group(), 5);
}

// ----- CRect3D: no id starts it; the test puts it in BOX3D's place.

class Rect3DTest : public SphereTest {
 protected:
  // The base constructor has already built the harness and its commands, so the slot exists. The
  // swap lives in that harness and is lost with the next Fresh().
  Rect3DTest() {
    const int slot = h->app().FindCommand("BOX3D");
    h->Put<CRect3D>(slot);
  }
  void InsetSettings(double inset, int on) {
    h->app().WriteProfileDouble("Rect3D", "Inter", inset);
    h->profile().WriteInt("Rect3D", "bInterCheck", on);
  }
  Loop OnlyFace() {
    std::vector<const PrimitiveRecord*> faces;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == geometry::OBJ_3DPOLY) faces.push_back(r);
    // Any number of faces but one yields an empty loop, which fails the caller's size check
    // instead of comparing a wrong face.
    if (faces.size() != 1) return {};
    return testing::FaceAt(h->doc(), static_cast<int>(faces[0] - h->doc().records()));
  }
};

TEST_F(Rect3DTest, CornersInsetAndHeight) {
  struct Case {
    const char* first;
    const char* second;
    double inset;
    int on;
    Loop face;
  };
  // With an inset of 100, the corners 0,0 and 1000,600 shrink to 100..900 by 100..500. The loop
  // starts at the lowest x and y and runs counterclockwise whichever corner was given first. The
  // height is the first point's 50; the second's 900 has no effect. In the last case the inset is
  // stored but switched off, so the full 1000 by 600 remains.
  const Case cases[] = {
      {"0,0,50", "1000,600,900", 100, 1,
       {{100, 100, 50}, {900, 100, 50}, {900, 500, 50}, {100, 500, 50}, {100, 100, 50}}},
      // Corners in the other order: the same face, at the first one's
      // height. (A typed second point counts from the first.)
      {"1000,600,70", "-1000,-600,-70", 100, 1,
       {{100, 100, 70}, {900, 100, 70}, {900, 500, 70}, {100, 500, 70}, {100, 100, 70}}},
      {"1000,0,0", "-1000,600,0", 100, 0,
       {{0, 0, 0}, {1000, 0, 0}, {1000, 600, 0}, {0, 600, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    Fresh();
    // Fresh() has discarded the swapped slot, so CRect3D is put in again before the menu starts
    // it.
    const int slot = h->app().FindCommand("BOX3D");
    h->Put<CRect3D>(slot);
    InsetSettings(c.inset, c.on);
    ASSERT_TRUE(h->StartMenu(kBox3D));
    ASSERT_NE(h->app().CurrentOptionDialog(), nullptr);
    EXPECT_EQ(h->app().CurrentOptionDialog()->caption(), "3D矩形");
    h->DialogOk();
    EXPECT_EQ(h->last_prompt(), "矩形の一点目を指示");
    h->Type(c.first);
    EXPECT_EQ(h->last_prompt(), "矩形の二点目を指示");
    h->Type(c.second);
    const Loop face = OnlyFace();
    ASSERT_EQ(face.size(), c.face.size());
    for (std::size_t k = 0; k < face.size(); ++k) {
      EXPECT_NEAR(face[k].x, c.face[k].x, 1e-9) << k;
      EXPECT_NEAR(face[k].y, c.face[k].y, 1e-9) << k;
      EXPECT_NEAR(face[k].z, c.face[k].z, 1e-9) << k;
    }
    EXPECT_EQ(h->profile().GetInt("Rect3D", "bInterCheck", -1), c.on);
  }
}

TEST_F(Rect3DTest, CancelAtTheFirstCornerAndTheFullDrawing) {
  ASSERT_TRUE(h->StartMenu(kBox3D));
  h->DialogOk();
  h->ClickAt(0, 0, 2);
  EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
  h->DialogOk();
  h->LimitStore(0);
  const int records = h->records();
  h->Type("0,0,0");
  h->Type("100,100,0");
  EXPECT_EQ(h->last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h->records(), records);
}

}  // namespace
}  // namespace commands::model3d
