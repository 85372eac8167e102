// CUT3D through the command harness: three points of the plane, the side
// chosen by a click (the right button turns it round), one undo step per
// cut, closed solids closed again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/cut3d_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/solid_kit.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kCut3D = 33158;
constexpr int kEscape = 27;

double Volume(const std::vector<Loop>& faces) {
  double v = 0;
  for (const Loop& f : faces)
    for (std::size_t i = 1; i + 2 < f.size(); ++i) {
      const Point3d a = f[0], b = f[i], c = f[i + 1];
      v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
            a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
  return v;
}

class Cut3DTest : public ::testing::Test {
 protected:
  Cut3DTest() { Reset(); }
  void Reset() {
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
  }
  // A 100 cube from the origin as a closed solid, selected.
  int AddCube() {
    EXPECT_TRUE(PlaceSolid(&h->doc(), GroupOptions{}, CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0)));
    const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
    const int at = packages.back();
    h->doc().SetPrimitiveFlags(at, geometry::kFlagSelected, 1);
    h->doc().CountSelected();
    return at;
  }
  std::vector<int> Live(std::uint8_t type) {
    std::vector<int> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(static_cast<int>(r - h->doc().records()));
    return found;
  }
  // Opens the command, OK, and the three points of the plane z = 50 whose
  // normal points up.
  // (Typed points start with "*": absolute, not from the last point.)
  void ThreePoints(bool remain = false) {
    ASSERT_TRUE(h->StartMenu(kCut3D));
    h->app().CurrentOptionDialog()->UserSetChecked(CCut3DDlg::kRemain, remain);
    h->DialogOk();
    h->Type("*0,0,50");
    h->Type("*100,0,50");
    h->Type("*0,100,50");
  }
  // The faces of every live package and their volume.
  double PackageVolume(int package) {
    return Volume(testing::PackageFaces(h->doc(), package));
  }
  std::unique_ptr<draw::testing::DrawHarness> h;
};

TEST_F(Cut3DTest, CubeCutThroughItsMiddleIsClosedByACapAndUndoBringsItBack) {
  AddCube();
  const int steps = h->undo_steps();
  ThreePoints();
  auto* cut = dynamic_cast<CCut3D*>(h->app().current_command());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->step(), 3);
  EXPECT_EQ(h->last_prompt(), "削除する方向");
  EXPECT_NEAR(cut->centroid().x, 100.0 / 3, 1e-12);
  h->ClickAt(500, 500, 1);
  EXPECT_EQ(h->undo_steps(), steps + 1);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  const std::vector<Loop> faces = testing::PackageFaces(h->doc(), packages[0]);
  EXPECT_EQ(faces.size(), 6u);  // four halved sides, the bottom and the cap
  EXPECT_EQ(testing::SolidFault(faces), "");
  EXPECT_NEAR(Volume(faces), 500000, 1e-6);
  for (const Loop& f : faces)
    for (const Point3d& p : f) EXPECT_LE(p.z, 50 + 1e-9);
  h->doc().OnEditUndo();
  const std::vector<int> back = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(PackageVolume(back[0]), 1000000, 1e-6);
}

TEST_F(Cut3DTest, TheRightButtonTurnsTheSideRound) {
  const struct {
    const char* name;
    int right_clicks;
    double top;  // the highest point kept
  } cases[] = {
      {"as pointed", 0, 50},
      {"turned once", 1, 100},
      {"turned twice", 2, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AddCube();
    ThreePoints();
    for (int k = 0; k < c.right_clicks; ++k) h->ClickAt(500, 500, 2);
    h->ClickAt(500, 500, 1);
    const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    double top = -1e300;
    for (const Loop& f : testing::PackageFaces(h->doc(), packages[0]))
      for (const Point3d& p : f) top = std::max(top, p.z);
    EXPECT_NEAR(top, c.top, 1e-9);
    EXPECT_NEAR(PackageVolume(packages[0]), 500000, 1e-6);
  }
}

TEST_F(Cut3DTest, EscapeInTheLastStepGoesBackToTheFirstPointWithTheSelection) {
  AddCube();
  ThreePoints();
  h->Key(kEscape);
  auto* cut = dynamic_cast<CCut3D*>(h->app().current_command());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->step(), 0);
  EXPECT_EQ(h->last_prompt(), "切断する面の一点目");
  EXPECT_EQ(h->doc().selected_count(), 1);
  EXPECT_NEAR(PackageVolume(Live(geometry::OBJ_PACKAGE)[0]), 1000000, 1e-6);
}

TEST_F(Cut3DTest, PointsThatSpanNoPlaneAreRefused) {
  const struct {
    const char* name;
    const char* second;
    const char* third;  // empty: the second is refused already
    int step;           // where the command stands afterwards
  } cases[] = {
      {"second equal to the first", "0,0,50", "", 1},
      {"third equal to the first", "100,0,50", "0,0,50", 2},
      {"third equal to the second", "100,0,50", "100,0,50", 2},
      // Three distinct points on one line would cut nothing and, with
      // "bRemain", double the selection.
      {"three on one line", "100,0,50", "300,0,50", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AddCube();
    ASSERT_TRUE(h->StartMenu(kCut3D));
    h->DialogOk();
    h->Type("*0,0,50");
    h->Type(std::string("*") + c.second);
    if (*c.third) h->Type(std::string("*") + c.third);
    EXPECT_EQ(h->last_message(), "前の点と同じです。面が決まりません。");
    auto* cut = dynamic_cast<CCut3D*>(h->app().current_command());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->step(), c.step);
  }
}

TEST_F(Cut3DTest, RemainKeepsTheSelectionBesideTheResult) {
  AddCube();
  const int line = h->doc().Add3DLine(0, 0, 0, 0, 0, 100);
  h->doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  h->doc().AddText("unchanged", 0, 0, 10);
  const int text = Live(geometry::OBJ_TEXT).back();
  h->doc().SetPrimitiveFlags(text, geometry::kFlagSelected, 1);
  h->doc().CountSelected();
  ThreePoints(true);
  h->ClickAt(500, 500, 1);
  std::vector<double> volumes;
  for (int p : Live(geometry::OBJ_PACKAGE)) volumes.push_back(PackageVolume(p));
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(volumes[0], 1000000, 1e-6);
  EXPECT_NEAR(volumes[1], 500000, 1e-6);
  // The line is shortened beside the original; the text copied unchanged.
  EXPECT_EQ(Live(geometry::OBJ_3DLINE).size(), 2u);
  EXPECT_EQ(Live(geometry::OBJ_TEXT).size(), 2u);
}

TEST_F(Cut3DTest, KeepSelEndsAfterOneCutWithTheResultSelected) {
  h->app().settings.KeepSel = 1;
  AddCube();
  ThreePoints();
  h->ClickAt(500, 500, 1);
  EXPECT_EQ(h->app().current_command(), nullptr);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_NE(h->doc().RecordAt(packages[0])->flag() & geometry::kFlagSelected, 0);
}

// The records a cut of the whole selection adds, from a drawing holding a
// prism of `sides` sides and a line on layer 3 with colour 5 crossing it.
std::vector<PrimitiveRecord> CutRecords(int sides) {
  draw::testing::DrawHarness h;
  Division d;
  d.n = sides;
  d.step = 360.0 / sides;
  EXPECT_TRUE(PlaceSolid(&h.doc(), GroupOptions{}, PolygonalSolidFaces({0, 0, 0}, 100.5, 80.25, d, false)));
  const int line = h.doc().Add3DLine(-10.5, 3.25, -1, 7.75, -2.5, 90.5);
  h.doc().RecordAt(line)->set_attr(3);
  h.doc().RecordAt(line)->set_color(5);
  h.doc().SelectAll(1, 0, 1);
  h.doc().CountSelected();
  const int before = h.doc().used_count();
  EXPECT_TRUE(CutSelection(&h.doc(), {{0, 0, 40.125}, {0.6, 0, 0.8}}, true, false));
  return {h.doc().records() + before, h.doc().records() + h.doc().used_count()};
}

TEST(CutSelection, ACutAfterOneOfALargeSolidAddsTheSameRecords) {
  // The results are made in a buffer kept from cut to cut: what a large
  // cut left in it must not reach the next one's records.
  const std::vector<PrimitiveRecord> first = CutRecords(6);
  ASSERT_GT(first.size(), 40u);
  const std::vector<PrimitiveRecord> large = CutRecords(3000);
  ASSERT_GT(large.size(), 10 * first.size());
  const std::vector<PrimitiveRecord> again = CutRecords(6);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(std::memcmp(first[i].bytes, again[i].bytes, sizeof first[i].bytes), 0) << "record " << i;
}

TEST(CutDirectionArrow, ShaftAndBarbs) {
  // n of length 400: a shaft of 20 along n, barbs of 2.5 at 30 degrees.
  const Point3d c{10, 20, 30}, n{0, 0, 400};
  const NormalArrowMarks a = CutDirectionArrow(c, n, MarkView{});
  auto length = [](const Segment3d& s) {
    const double dx = s[1].x - s[0].x, dy = s[1].y - s[0].y, dz = s[1].z - s[0].z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  EXPECT_NEAR(a.shaft[0].z, 30, 1e-12);
  EXPECT_NEAR(a.shaft[1].z, 50, 1e-12);
  EXPECT_NEAR(length(a.shaft), 20, 1e-12);
  for (const Segment3d& b : a.barbs) {
    EXPECT_NEAR(length(b), 2.5, 1e-12);
    // Each barb runs back from the tip at 30 degrees to the shaft.
    const double back = b[0].z - b[1].z;
    EXPECT_NEAR(std::acos(back / length(b)) * 180 / M_PI, 30, 1e-6);
  }
}

}  // namespace
}  // namespace commands::model3d
