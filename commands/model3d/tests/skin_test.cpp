// SKIN: the sections' operations and the joining rules as geometry, and
// the command on the harness: the picks and steps, line chains, ranges,
// the package (or loose faces beyond one head), a full drawing and the
// refused values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/skin_command.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kSkin = 33099;

SkinSection Polygon(const std::vector<Point3d>& points, bool closed) {
  SkinSection s;
  s.closed = closed;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) s.edges.push_back({points[k], points[k + 1]});
  return s;
}
// A square of side 2r about (0, 0, z), counter-clockwise seen from above
// (or clockwise).
SkinSection Square(double r, double z, bool ccw = true) {
  if (ccw) return Polygon({{-r, -r, z}, {r, -r, z}, {r, r, z}, {-r, r, z}, {-r, -r, z}}, true);
  return Polygon({{-r, -r, z}, {-r, r, z}, {r, r, z}, {r, -r, z}, {-r, -r, z}}, true);
}
bool Same(Point3d a, Point3d b) {
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

TEST(SkinJoining, NearestStripTakesTheShorterDiagonal) {
  const SkinSection a = Polygon({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, false);
  const SkinSection b =
      Polygon({{0, 0, 10}, {6, 0, 10}, {12, 0, 10}, {18, 0, 10}, {24, 0, 10}, {30, 0, 10}}, false);
  const std::vector<Loop> faces = ConnectNearest(a, b);
  ASSERT_EQ(faces.size(), 8u);  // 3 + 5 edges
  for (const Loop& f : faces) EXPECT_EQ(f.size(), 4u);
  // The first: B[1] is nearer A[0] (|(6,10)|) than A[1] is to B[0] (|(10,10)|).
  EXPECT_TRUE(Same(faces[0][2], {6, 0, 10}));
  // Equal diagonals advance along B.
  const SkinSection c = Polygon({{0, 0, 0}, {10, 0, 0}}, false);
  const SkinSection d = Polygon({{0, 0, 10}, {10, 0, 10}}, false);
  const std::vector<Loop> tie = ConnectNearest(c, d);
  ASSERT_EQ(tie.size(), 2u);
  EXPECT_TRUE(Same(tie[0][2], {10, 0, 10}));
}

TEST(SkinJoining, CorrespondingEdgesInTheirVertexOrder) {
  const SkinSection a = Polygon({{0, 0, 0}, {10, 0, 0}}, false);
  const SkinSection b = Polygon({{0, 0, 5}, {10, 0, 5}}, false);
  const std::vector<Loop> tri = ConnectCorresponding(a, b, false);
  ASSERT_EQ(tri.size(), 2u);
  const Loop first{{0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, 0, 0}};
  const Loop second{{10, 0, 5}, {0, 0, 5}, {10, 0, 0}, {10, 0, 5}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(Same(tri[0][k], first[k])) << k;
    EXPECT_TRUE(Same(tri[1][k], second[k])) << k;
  }
  const std::vector<Loop> quad = ConnectCorresponding(a, b, true);
  ASSERT_EQ(quad.size(), 1u);
  EXPECT_TRUE(Same(quad[0][2], {10, 0, 5}));
  EXPECT_TRUE(Same(quad[0][3], {0, 0, 5}));
}

TEST(SkinJoining, OrientationOfPairs) {
  struct Case {
    SkinSection a, b;
    bool reversed;
  };
  const Case cases[] = {
      {Square(10, 0, true), Square(10, 100, false), true},
      {Square(10, 0, true), Square(10, 100, true), false},
      {Polygon({{0, 0, 0}, {10, 0, 0}}, false), Polygon({{10, 0, 5}, {0, 0, 5}}, false), true},
      {Polygon({{0, 0, 0}, {10, 0, 0}}, false), Polygon({{0, 0, 5}, {10, 0, 5}}, false), false},
      // A closed and an open section are left as they are.
      {Square(10, 0, true), Polygon({{10, 0, 5}, {0, 0, 5}}, false), false},
  };
  for (const Case& c : cases) {
    SkinSection b = c.b;
    EXPECT_EQ(OrientSectionPair(c.a, &b), c.reversed);
    if (c.reversed) {
      EXPECT_TRUE(Same(b.edges.front().a, c.b.edges.back().b));
    }
  }
}

TEST(SkinJoining, StartsAlignedAndCountsEqualized) {
  SkinSection a = Square(10, 0);
  // The same square starting at its third vertex.
  SkinSection b = Polygon({{10, 10, 50}, {-10, 10, 50}, {-10, -10, 50}, {10, -10, 50}, {10, 10, 50}}, true);
  EXPECT_TRUE(AlignSectionStarts(&a, &b));
  EXPECT_TRUE(Same(a.edges[0].a, {-10, -10, 0}));
  EXPECT_TRUE(Same(b.edges[0].a, {-10, -10, 50}));
  EXPECT_FALSE(AlignSectionStarts(&a, &b));
  // 4 vertices against 7: three splits, each at the longest edge of its
  // moment (the first longest on ties).
  std::vector<SkinSection> sections = {
      Polygon({{0, 0, 0}, {40, 0, 0}, {40, 10, 0}, {0, 10, 0}, {0, 0, 0}}, true),
      Polygon({{0, 0, 9}, {1, 0, 9}, {2, 0, 9}, {3, 0, 9}, {4, 0, 9}, {5, 0, 9}, {6, 0, 9}, {0, 0, 9}},
              true)};
  EqualizeVertexCounts(&sections);
  ASSERT_EQ(sections[0].records(), 8);
  // The long bottom halved, then the long top, then the first half of the
  // bottom (the first of four equally long edges).
  EXPECT_TRUE(Same(sections[0].edges[1].a, {10, 0, 0}));
  EXPECT_TRUE(Same(sections[0].edges[2].a, {20, 0, 0}));
  EXPECT_TRUE(Same(sections[0].edges[5].a, {20, 10, 0}));
  EXPECT_EQ(sections[1].records(), 8);
}

TEST(SkinSections, TrimAndClean) {
  SkinSection s = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}},
                          true);
  EXPECT_EQ(CleanSection(&s), 6);
  // A range from vertex 5 to vertex 2 of a closed section keeps vertices 2
  // to 5, open.
  TrimSection(&s, 5, 2);
  EXPECT_FALSE(s.closed);
  ASSERT_EQ(s.records(), 4);
  EXPECT_TRUE(Same(s.Vertex(1), {1, 0, 0}));
  EXPECT_TRUE(Same(s.Vertex(4), {0, 1, 0}));
}

TEST(SkinSections, SplineResampling) {
  const SkinSection s = Polygon({{0, 0, 0}, {100, 0, 0}, {200, 50, 0}, {300, 0, 0}}, false);
  const SkinSection by_count = SplineDivideSection(s, false, 4, 0);
  EXPECT_EQ(by_count.edges.size(), 12u);
  EXPECT_TRUE(Same(by_count.Vertex(13), {300, 0, 0}));  // the last vertex exact
  EXPECT_NEAR(by_count.Vertex(5).x, 100, 0.01);          // the knots within the fit
  // By distance: the first edge (100) in two, the short edges kept whole.
  const SkinSection near = Polygon({{0, 0, 0}, {100, 0, 0}, {120, 0, 0}}, false);
  const SkinSection by_distance = SplineDivideSection(near, true, 0, 50);
  EXPECT_EQ(by_distance.edges.size(), 3u);
  // A distance that is no length divides nothing.
  EXPECT_EQ(SplineDivideSection(near, true, 0, 0).edges.size(), 2u);
  // A count of 0 or 1 keeps the vertices.
  EXPECT_EQ(SplineDivideSection(s, false, 1, 0).edges.size(), 3u);
}

// Two squares, one above the other, drawn against each other: the skin
// is a closed band whose every edge between the rims is used twice.
TEST(SkinFacesTest, BandBetweenSquares) {
  for (int rule = 0; rule < 3; ++rule) {
    SCOPED_TRACE(rule);
    SkinValues v;
    v.nConnectType = rule == 0 ? 0 : 1;
    v.bRect = rule == 2;
    const std::vector<Loop> faces = SkinFaces({Square(10, 0, true), Square(10, 100, false)}, v);
    EXPECT_EQ(faces.size(), rule == 2 ? 4u : 8u);
    // Closed with the two rims as caps facing out. The two rules face
    // opposite ways (the face check lets the user flip a skin): one of
    // the two orders closes the body.
    const std::vector<Loop> caps = {
        {{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}, {-10, -10, 0}},
        {{-10, -10, 100}, {10, -10, 100}, {10, 10, 100}, {-10, 10, 100}, {-10, -10, 100}}};
    std::vector<Loop> shell = faces, flipped = faces;
    for (Loop& f : flipped) std::reverse(f.begin(), f.end());
    shell.insert(shell.end(), caps.begin(), caps.end());
    flipped.insert(flipped.end(), caps.begin(), caps.end());
    const bool closes = testing::SolidFault(shell).empty() || testing::SolidFault(flipped).empty();
    EXPECT_TRUE(closes);
    // The corresponding rule runs forward along A first, the nearest rule
    // across to B first.
    EXPECT_EQ(testing::SolidFault(shell).empty(), rule != 0);
  }
}

class SkinTest : public ::testing::Test {
 protected:
  SkinTest() {
    h = std::make_unique<draw::testing::DrawHarness>();
    platform::SetAppProfile(&h->profile());
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
  }
  ~SkinTest() override { platform::SetAppProfile(nullptr); }
  int Add3DPolygon(const std::vector<Point3d>& points, bool closed) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
      zs.push_back(p.z);
    }
    return h->doc().Add3DPolyline(static_cast<int>(points.size()), xs.data(), ys.data(),
                                 zs.data(), closed ? 1 : 0);
  }
  int AddSquare(double r, double z) {
    return Add3DPolygon({{-r, -r, z}, {r, -r, z}, {r, r, z}, {-r, r, z}, {-r, -r, z}}, true);
  }
  // The primitive `index` answers a pick at (x, y).
  void PickAt(double x, double y, int index) {
    h->view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF,
                                                                              {{index, 0}}};
  }
  void Start() {
    ASSERT_TRUE(h->StartMenu(kSkin));
    h->DialogOk();
  }
  std::vector<const PrimitiveRecord*> LiveOf(std::uint8_t type) {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(r);
    return found;
  }
  CSkin* Command() { return dynamic_cast<CSkin*>(h->app().current_command()); }
  std::unique_ptr<draw::testing::DrawHarness> h;
};

TEST_F(SkinTest, TwoSectionsMakeOnePackage) {
  const int a = AddSquare(100, 0), b = AddSquare(100, 500);
  PickAt(100, 0, a);
  PickAt(200, 0, b);
  h->app().settings.DrawCtrlBoxAll = 0;
  Start();
  EXPECT_EQ(h->app().settings.DrawCtrlBoxAll, 1);
  EXPECT_EQ(h->last_prompt(), "スキニングを行う図形を指示");
  h->ClickAt(100, 0);
  h->ClickAt(200, 0);
  EXPECT_EQ(h->doc().RecordAt(a)->flag() & geometry::kFlagSelected, 1);
  // A section cannot be picked twice: nothing else there, a beep.
  const int beeps = h->beeps();
  h->ClickAt(300, 0);
  EXPECT_EQ(h->beeps(), beeps + 1);
  h->ClickAt(0, 0, 2);
  EXPECT_EQ(h->last_prompt(), "スキニングを行います。");
  h->ClickAt(0, 0, 1);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0]->bytes[17], 1);
  EXPECT_EQ(packages[0]->nrec(), 1 + 8 * 4);
  // The dialog again for the next skin; the sections are free again.
  EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h->doc().RecordAt(a)->flag() & geometry::kFlagSelected, 0);
  h->DialogCancel();
  EXPECT_EQ(h->app().settings.DrawCtrlBoxAll, 0);
}

// On a plan the drafter turns, the sections are the ones the display shows
// under the clicks, not the figures that lie there unturned.
TEST_F(SkinTest, SectionsClickedOnATurnedScreenAreTheOnesUnderTheClicks) {
  const int a = AddSquare(100, 0), b = AddSquare(100, 500);
  PickAt(100.5, 0.25, a);
  PickAt(200.5, 0.25, b);
  h->view().drafter = true;
  h->view().drafter_angle = 30.5;
  h->view().drafter_mode = 0;
  Start();
  const int beeps = h->beeps();
  h->ClickAt(100.5, 0.25);
  h->ClickAt(200.5, 0.25);
  EXPECT_EQ(h->beeps(), beeps);
  EXPECT_EQ(h->doc().RecordAt(a)->flag() & geometry::kFlagSelected, 1);
  EXPECT_EQ(h->doc().RecordAt(b)->flag() & geometry::kFlagSelected, 1);
  h->ClickAt(0, 0, 2);
  h->ClickAt(0, 0, 1);
  EXPECT_EQ(LiveOf(geometry::OBJ_PACKAGE).size(), 1u);
  h->DialogCancel();
}

// Lines joined end to end (exactly) from a line picked in the middle: one
// closed section; a line that meets only nearly is left out.
TEST_F(SkinTest, LineChainsCloseWherever_picked) {
  h->doc().AddLine(0, 0, 100, 0, 0, 0);
  const int middle = h->doc().AddLine(100, 100, 100, 0, 0, 0);  // drawn backwards
  h->doc().AddLine(100, 100, 0, 100, 0, 0);
  h->doc().AddLine(0, 100, 0, 0, 0, 0);
  const int apart = h->doc().AddLine(0, 100.0000001, -50, 200, 0, 0);
  Start();
  ASSERT_NE(Command(), nullptr);
  const SkinSection s = Command()->ChainLines(middle);
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.edges.size(), 4u);
  EXPECT_EQ(h->doc().RecordAt(apart)->flag() & geometry::kFlagSelected, 0);
  for (std::size_t k = 0; k + 1 < s.edges.size(); ++k) EXPECT_TRUE(Same(s.edges[k].b, s.edges[k + 1].a));
}

TEST_F(SkinTest, RangesAndTheirRefusals) {
  const int a = Add3DPolygon({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, false);
  const int b = Add3DPolygon({{0, 0, 50}, {300, 0, 50}}, false);
  PickAt(150, 0, a);
  h->profile().WriteInt("Skin", "bRange", 1);
  Start();
  h->ClickAt(150, 0);
  EXPECT_EQ(h->last_prompt(), "スキニングの開始点を指示：");
  h->ClickAt(95, 0);  // vertex 2
  EXPECT_EQ(h->last_prompt(), "スキニングの終了点を指示：");
  const int beeps = h->beeps();
  h->ClickAt(101, 0);  // vertex 2 again: no edge would remain
  EXPECT_EQ(h->beeps(), beeps + 1);
  EXPECT_EQ(h->last_prompt(), "スキニングの終了点を指示：");
  h->ClickAt(290, 0);  // vertex 4
  ASSERT_NE(Command(), nullptr);
  ASSERT_EQ(Command()->sections().size(), 1u);
  EXPECT_EQ(Command()->sections()[0].edges.size(), 2u);
  EXPECT_TRUE(Same(Command()->sections()[0].Vertex(1), {100, 0, 0}));
  (void)b;
}

TEST_F(SkinTest, ADistanceThatIsNoLengthIsRefused) {
  h->profile().WriteInt("Skin", "bDivAround", 1);
  h->profile().WriteInt("Skin", "nDivAroundMode", 1);
  ASSERT_TRUE(h->StartMenu(kSkin));
  const int beeps = h->beeps();
  h->DialogOk({{CSkinDlg::kDistance, "0"}});
  EXPECT_EQ(h->beeps(), beeps + 1);
  EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h->profile().GetInt("Skin", "nConnectType", -1), -1);
}

// A drawing that cannot take the skin keeps nothing of it.
TEST_F(SkinTest, AFullDrawingKeepsNoHalfSkin) {
  h->LimitStore(20);
  const int a = AddSquare(100, 0), b = AddSquare(100, 500);
  PickAt(100, 0, a);
  PickAt(200, 0, b);
  const int records = h->records();
  Start();
  h->ClickAt(100, 0);
  h->ClickAt(200, 0);
  h->ClickAt(0, 0, 2);
  h->ClickAt(0, 0, 1);
  EXPECT_EQ(h->last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h->records(), records);
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
}

// More records than one head can count: the faces stand alone.
TEST_F(SkinTest, ASkinBeyondOneHeadLeavesLooseFaces) {
  std::vector<Point3d> low, high;
  for (int k = 0; k <= 8200; ++k) {
    low.push_back({k * 1.0, 0, 0});
    high.push_back({k * 1.0, 0, 10});
  }
  const int a = Add3DPolygon(low, false), b = Add3DPolygon(high, false);
  PickAt(100, 0, a);
  PickAt(200, 0, b);
  const int before = h->records();
  Start();
  h->ClickAt(100, 0);
  h->ClickAt(200, 0);
  h->ClickAt(0, 0, 2);
  h->ClickAt(0, 0, 1);
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
  EXPECT_EQ(h->records() - before, 16400 * 4);
}

TEST_F(SkinTest, FaceQuestionFlipsTheWholeSkin) {
  const int a = AddSquare(100, 0), b = AddSquare(100, 500);
  PickAt(100, 0, a);
  PickAt(200, 0, b);
  h->profile().WriteInt("Skin", "bCheckLineFace", 1);
  Start();
  h->ClickAt(100, 0);
  h->ClickAt(200, 0);
  h->ClickAt(0, 0, 2);
  h->QueueClickAt(300, 300, 2);
  h->QueueClickAt(300, 300, 1);
  h->ClickAt(0, 0, 1);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  const int head = static_cast<int>(packages[0] - h->doc().records());
  const std::vector<Loop> faces = testing::PackageFaces(h->doc(), head);
  ASSERT_EQ(faces.size(), 8u);
  // Flipped: the first triangle (A0, B0, B1) of the nearest rule runs
  // A0, B1, B0.
  EXPECT_TRUE(Same(faces[0][0], {-100, -100, 0}));
  EXPECT_TRUE(Same(faces[0][1], {100, -100, 500}));
  EXPECT_TRUE(Same(faces[0][2], {-100, -100, 500}));
}

}  // namespace
}  // namespace commands::model3d
