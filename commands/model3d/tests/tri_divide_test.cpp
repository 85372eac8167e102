// TRIDIV through the command harness: faces replaced by triangles by the
// options of dialog 507, in one undo step, the results left selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_kit.h"
#include "commands/model3d/tests/solid_checks.h"
#include "commands/model3d/tri_divide_command.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
constexpr int kTriDivide = 33264;

Loop Convex() { return {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}; }
Loop Concave() { return {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}; }
Loop Triangle() { return {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}; }
Loop Hexagon() {
  Loop l;
  for (int k = 0; k < 6; ++k) l.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0});
  return l;
}

// Signed area of the loop seen from above, by the shoelace formula; z is ignored. The loop must
// repeat its first corner. Counterclockwise is positive, so a triangle turned over lowers a sum
// instead of adding to it. Concave(), once closed, gives (0 + 4 + 4 + 0) / 2 = 4. Writing i + 1 <
// size keeps an empty loop from wrapping the unsigned size.
double Area(const Loop& closed) {
  double a = 0;
  for (std::size_t i = 0; i + 1 < closed.size(); ++i)
    a += closed[i].x * closed[i + 1].y - closed[i + 1].x * closed[i].y;
  return a / 2;
}

// One harness serves the whole test, so a test that runs several cases has to empty the drawing
// and write the options back itself. The corner lists above are open; AddLoop(), AddHoleFace() and
// AddBody() repeat the first corner.
class TriDivideTest : public ::testing::Test {
 protected:
  TriDivideTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  int AddLoop(const Loop& corners) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : corners) xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z);
    xs.push_back(xs[0]), ys.push_back(ys[0]), zs.push_back(zs[0]);
    return h.doc().Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(), 1);
  }
  // The face is one run of records: a head with the number of holes, the closed outer loop, then
  // the closed hole. The hole runs clockwise, against the outer loop.
  int AddHoleFace() {
    std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
    face[0].set_type(geometry::OBJ_3DHOLE);
    Set(face.data(), geometry::fields::hole3d::nHole, std::uint16_t{1});
    for (const Loop& l : {Convex(), Loop{{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}}) {
      std::vector<double> xs, ys, zs;
      for (const Point3d& p : l) xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z);
      xs.push_back(xs[0]), ys.push_back(ys[0]), zs.push_back(zs[0]);
      std::vector<PrimitiveRecord> run(6);
      const int n = h.doc().Make3DPolyline(run.data(), 5, xs.data(), ys.data(), zs.data(), 1);
      face.insert(face.end(), run.begin(), run.begin() + n);
    }
    // The head's length covers the head itself and its members, so it is known only once both
    // loops are in.
    face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
    return h.doc().AddPrimitive(static_cast<int>(face.size()), face.data());
  }
  int AddBody(const std::vector<Loop>& faces) {
    Piece body;
    body.package = kFacePackage;
    for (Loop f : faces) {
      f.push_back(f.front());
      body.faces.push_back(f);
    }
    EXPECT_TRUE(PlacePieces(&h.doc(), GroupOptions{}, std::span<const Piece>(&body, 1)));
    // Takes the first live package, so the body is found reliably only while the drawing holds no
    // other; -1 means there is none.
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_PACKAGE) return static_cast<int>(r - h.doc().records());
    return -1;
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    // The flag was set straight on the record, so the selection is counted again before a command
    // relies on it.
    h.doc().CountSelected();
  }
  void Options(std::vector<std::pair<const char*, int>> values) {
    for (auto [key, v] : values) h.profile().WriteInt("TriDivide", key, v);
  }
  // TRIDIV on the selection: its dialog taken with OK, its question
  // answered by a click in the view.
  void Run() {
    // A failed ASSERT leaves Run() only; the calling test goes on with its own checks.
    ASSERT_TRUE(h.StartMenu(kTriDivide));
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "三角形に分割します。");
    h.ClickAt(500, 500, 1);
  }
  // Live top-level primitives by type, with what they hold.
  struct Result {
    int packages = 0, triangles = 0, polygons = 0, holes = 0, selected = 0;
    double area = 0;
  };
  Result Count() {
    Result r;
    for (const PrimitiveRecord* p : h.Live()) {
      if (p->flag() & geometry::kFlagSelected) ++r.selected;
      if (p->type() == geometry::OBJ_PACKAGE) ++r.packages;
      if (p->type() == geometry::OBJ_3DHOLE) ++r.holes;
    }
    for (geometry::PrimitiveSpan s :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* p = h.doc().RecordAt(s.index);
      // A face with a hole counts under holes alone; its two loops would otherwise be taken for
      // separate polygons and add to the area.
      if (p->type() == geometry::OBJ_3DHOLE) continue;
      for (const Loop& l : testing::ShellLoops(h.doc(), s.index, s.index + s.count)) {
        if (l.size() == 4) ++r.triangles;
        else ++r.polygons;
        r.area += Area(l);
      }
    }
    return r;
  }
  draw::testing::DrawHarness h;
};

// bRectangle admits quadrilaterals and bPoly the hexagon, while bConcaved leaves convex quads
// alone, so a convex quad is split only with bRectangle on and bConcaved off. A polygon of n
// corners gives n - 2 triangles, 4 for the hexagon. The holed face has 8 corners in its two loops,
// and a hole adds two triangles: 8 + 2 - 2 = 8, with an area of 16 - 1 = 15.
TEST_F(TriDivideTest, TheOptionsDecideWhichFacesAreSplit) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> options;
    int face;  // 0 triangle, 1 convex quad, 2 concave quad, 3 hexagon, 4 face with a hole
    int packages, triangles, polygons;
    double area;
  } cases[] = {
      {"triangle, every option on", {{"bRectangle", 1}, {"bPoly", 1}, {"bConcaved", 0}}, 0, 0, 1, 0, 8},
      {"convex quad, initial options", {}, 1, 0, 0, 1, 16},
      {"concave quad, initial options", {}, 2, 0, 0, 1, 4},
      {"convex quad, bRectangle", {{"bRectangle", 1}}, 1, 0, 0, 1, 16},
      {"concave quad, bRectangle", {{"bRectangle", 1}}, 2, 1, 2, 0, 4},
      {"convex quad, bRectangle, not only concave", {{"bRectangle", 1}, {"bConcaved", 0}}, 1, 1, 2, 0, 16},
      {"hexagon, bPoly, not only concave", {{"bPoly", 1}, {"bConcaved", 0}}, 3, 1, 4, 0, 1.5 * std::sqrt(3.0)},
      {"hexagon without packages", {{"bPoly", 1}, {"bConcaved", 0}, {"bPackage", 0}}, 3, 0, 4, 0, 1.5 * std::sqrt(3.0)},
      {"hexagon, initial options", {}, 3, 0, 0, 1, 1.5 * std::sqrt(3.0)},
      {"face with a hole", {}, 4, 1, 8, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.doc().InitDrawingData(2000);
    // The profile keeps what the case before wrote, so each key is set again before the case's own
    // options go on top: bRectangle and bPoly off, the rest on.
    for (const char* key : {"bRectangle", "bPoly", "bHole", "bConcaved", "bAreaCheck", "bPackage"})
      h.profile().WriteInt("TriDivide", key,
                           std::string(key) == "bRectangle" || std::string(key) == "bPoly" ? 0 : 1);
    Options(c.options);
    h.app().settings.KeepSel = 1;
    const Loop shapes[] = {Triangle(), Convex(), Concave(), Hexagon()};
    Select(c.face == 4 ? AddHoleFace() : AddLoop(shapes[c.face]));
    Run();
    EXPECT_FALSE(h.Running());
    const Result r = Count();
    EXPECT_EQ(r.packages, c.packages);
    EXPECT_EQ(r.triangles, c.triangles);
    EXPECT_EQ(r.polygons, c.polygons);
    EXPECT_EQ(r.holes, 0);
    // An equal signed area catches triangles that are missing, doubled or turned over, which the
    // counts alone would not.
    EXPECT_NEAR(r.area, c.area, 1e-9);
    EXPECT_GE(r.selected, 1);
  }
}

TEST_F(TriDivideTest, ABodyIsRebuiltAroundItsSplitFacesAndUndoBringsItBack) {
  Options({{"bRectangle", 1}});
  const int body = AddBody({Concave(), Triangle(), Convex()});
  const int line = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Select(body);
  Select(line);
  const int steps = h.undo_steps();
  Run();
  EXPECT_NE(std::find(h.frame().prompts.begin(), h.frame().prompts.end(), "三角形に分割します。"),
            h.frame().prompts.end());
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const Result r = Count();
  EXPECT_EQ(r.packages, 1);  // no package per member
  // The concave face gives two triangles and the triangle passes through as it is. The convex face
  // stays whole, since bRectangle was the only option changed.
  EXPECT_EQ(r.triangles, 3);
  EXPECT_EQ(r.polygons, 1);
  EXPECT_NEAR(r.area, 4 + 8 + 16, 1e-9);
  h.Key(27);
  h.doc().OnEditUndo();
  const Result back = Count();
  EXPECT_EQ(back.packages, 1);
  EXPECT_EQ(back.triangles, 1);
  EXPECT_EQ(back.polygons, 2);
}

// A body whose rebuild the drawing cannot take stays as it was, with no
// partial copy beside it, and the memory message is shown.
TEST_F(TriDivideTest, ABodyThatCannotBeRebuiltStaysWhole) {
  // With bConcaved off each of the eight convex faces is due to be split, so the rebuilt body
  // would need 16 triangles.
  Options({{"bRectangle", 1}, {"bConcaved", 0}});
  h.LimitStore(200);
  std::vector<Loop> faces;
  for (int k = 0; k < 8; ++k) {
    Loop f = Convex();
    for (Point3d& p : f) p.z = k;
    faces.push_back(f);
  }
  Select(AddBody(faces));
  const int live = h.doc().live_count();
  while (h.doc().used_count() + 1030 < h.doc().capacity()) h.doc().AddLine(0, 0, 1, 0, 0, 0);
  // The padding lines are live as well, so the count that must be unchanged after the failed run
  // is taken only now.
  const int filled = h.doc().live_count();
  Run();
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.doc().live_count(), filled);
  const Result r = Count();
  EXPECT_EQ(r.packages, 1);
  EXPECT_EQ(r.polygons, 8);
  EXPECT_EQ(r.triangles, 0);
  (void)live;
}

// A rebuilt body that would count more than 65,534 records after its head
// loses its head: the split faces stand on their own, all selected.
TEST_F(TriDivideTest, ARebuiltBodyTooLargeForItsHeadIsFreed) {
  Options({{"bPoly", 1}, {"bConcaved", 0}});
  h.app().settings.KeepSel = 1;
  std::vector<Loop> faces;
  // 6000 hexagons become 24,000 triangles of four records each, 96,000 records in total, more than
  // a head can count.
  for (int k = 0; k < 6000; ++k) {
    Loop f = Hexagon();
    for (Point3d& p : f) p.z = k;
    faces.push_back(f);
  }
  Select(AddBody(faces));
  Run();
  int packages = 0, triangles = 0, selected = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    if (p->type() == geometry::OBJ_PACKAGE) ++packages;
    if (p->type() == geometry::OBJ_3DPOLY && p->nrec() == 4) ++triangles;
    if (p->flag() & geometry::kFlagSelected) ++selected;
  }
  EXPECT_EQ(packages, 0);
  EXPECT_EQ(triangles, 6000 * 4);
  EXPECT_EQ(selected, 6000 * 4);
}

TEST_F(TriDivideTest, TheRightButtonChangesNothing) {
  Options({{"bRectangle", 1}});
  Select(AddLoop(Concave()));
  const int steps = h.undo_steps();
  ASSERT_TRUE(h.StartMenu(kTriDivide));
  h.DialogOk();
  // Button 2 declines the question. The face is concave and bRectangle is on, so a click with
  // button 1 would have split it.
  h.ClickAt(500, 500, 2);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(Count().polygons, 1);
  EXPECT_EQ(Count().triangles, 0);
}

}  // namespace
}  // namespace commands::model3d
