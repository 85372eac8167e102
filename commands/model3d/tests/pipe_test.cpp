// PIPE through the command harness and its sweep as geometry: the packages
// per section as face counts and closed shells, the mitres and turns of
// the stations, the path pick and its confirmation, the refused paths, the
// selection passes, the face question and a full drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "command/point3d_math.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/draw/direction_marks.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/pipe_command.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kPipe = 33160;
const char* const kMemory = "メモリが足りません。コマンドを終了します。";


// ----- The stations as geometry

TEST(PipeStations, MitreAndTurnsAtAJoint) {
  // An L-shaped horizontal path: along +x, then along +y.
  const PathEdge e1{Point3d{0, 0, 0}, Point3d{100, 0, 0}}, e2{Point3d{100, 0, 0}, Point3d{100, 100, 0}};
  // A horizontal edge across the path's start, at height 10.
  Station s{{{0, -10, 10}, {0, 10, 10}}};
  Station joint = s;
  ProjectToMitre(&joint, e1, e2);
  // On the 45-degree mitre plane through the joint.
  const Point3d m{1, 1, 0};
  for (const Point3d& p : {joint[0].a, joint[0].b})
    EXPECT_NEAR(Dot(m, Sub(p, {100, 0, 0})), 0, 1e-9);
  EXPECT_NEAR(joint[0].a.x, 110, 1e-9);
  EXPECT_NEAR(joint[0].b.x, 90, 1e-9);
  // The turned station stands across the second edge at the joint.
  Station turned = s;
  TurnSection(&turned, e1, e2);
  EXPECT_NEAR(turned[0].a.x, 110, 1e-9);
  EXPECT_NEAR(turned[0].a.y, 0, 1e-9);
  EXPECT_NEAR(turned[0].b.x, 90, 1e-9);
  EXPECT_NEAR(turned[0].a.z, 10, 1e-9);
  // A path that turns back on itself has no mitre: one unit along.
  Station back = s;
  ProjectToMitre(&back, e1, {Point3d{100, 0, 0}, Point3d{0, 0, 0}});
  EXPECT_NEAR(back[0].a.x, 1, 1e-9);
  EXPECT_NEAR(back[0].b.x, 1, 1e-9);
}

// A path that turns and climbs at once: the level turn keeps the
// section's horizontal line horizontal, the free turn rolls it.
TEST(PipeStations, LevelTurnDoesNotRoll) {
  const PathEdge e1{Point3d{0, 0, 0}, Point3d{100, 0, 0}};
  const PathEdge e2{Point3d{100, 0, 0}, Point3d{100, 100, 100}};
  const Station s{{{0, -10, 0}, {0, 10, 0}}};
  Station level = s, free = s;
  TurnSectionLevel(&level, e1, e2);
  TurnSection(&free, e1, e2);
  EXPECT_NEAR(level[0].a.z, level[0].b.z, 1e-9);
  EXPECT_GT(std::fabs(free[0].a.z - free[0].b.z), 1);
  // Both stand across the new direction.
  const Point3d d{0, 1, 1};
  EXPECT_NEAR(Dot(Sub(level[0].b, level[0].a), d), 0, 1e-9);
  EXPECT_NEAR(Dot(Sub(free[0].b, free[0].a), d), 0, 1e-9);
  // A vertical edge falls back to the free turn.
  const PathEdge up{Point3d{100, 0, 0}, Point3d{100, 0, 100}};
  Station a = s, b = s;
  TurnSectionLevel(&a, e1, up);
  TurnSection(&b, e1, up);
  EXPECT_NEAR(a[0].a.z, b[0].a.z, 1e-12);
  EXPECT_NEAR(a[0].b.x, b[0].b.x, 1e-12);
}

class PipeTest : public ::testing::Test {
 protected:
  PipeTest() { Fresh(); }
  ~PipeTest() override { platform::SetAppProfile(nullptr); }
  void Fresh() {
    platform::SetAppProfile(nullptr);
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    platform::SetAppProfile(&h->profile());
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
    h->profile().WriteInt("General", "nDiv3DCircle", 24);
  }
  void Select(int i) {
    h->doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h->doc().CountSelected();
  }
  void Settings(int caps, int z_lock = 0, int remain = 0, int check = 0, int move = 0) {
    h->profile().WriteInt("Pipe", "bCaps", caps);
    h->profile().WriteInt("Pipe", "bZLock", z_lock);
    h->profile().WriteInt("Pipe", "bRemain", remain);
    h->profile().WriteInt("Pipe", "bCheckFace", check);
    h->profile().WriteInt("Pipe", "bMove", move);
  }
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
  int AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys, bool closed) {
    std::vector<PrimitiveRecord> run(xs.size() + 1);
    const int n = h->doc().MakePolyline(run.data(), static_cast<int>(xs.size()), xs.data(),
                                       ys.data(), 0, closed ? 1 : 0, 0, 0, 0);
    return h->doc().AddPrimitive(n, run.data());
  }
  // A face -50..50 square with a hole -20..20, at z = 0.
  int AddHoleFace() {
    std::vector<PrimitiveRecord> outline(8), hole(8);
    const double ox[] = {-50, 50, 50, -50, -50}, oy[] = {-50, -50, 50, 50, -50},
                 hx[] = {-20, -20, 20, 20, -20}, hy[] = {-20, 20, 20, -20, -20},
                 zs[] = {0, 0, 0, 0, 0};
    const int no = h->doc().Make3DPolyline(outline.data(), 5, ox, oy, zs, 1);
    const int nh = h->doc().Make3DPolyline(hole.data(), 5, hx, hy, zs, 1);
    std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
    h->doc().GetCurrentAttributes(face.data());
    face[0].set_type(geometry::OBJ_3DHOLE);
    face[0].set_nrec(static_cast<std::uint16_t>(1 + no + nh));
    Set(face.data(), geometry::fields::hole3d::nHole, std::uint16_t{1});
    face.insert(face.end(), outline.begin(), outline.begin() + no);
    face.insert(face.end(), hole.begin(), hole.begin() + nh);
    return h->doc().AddPrimitive(static_cast<int>(face.size()), face.data());
  }
  // Starts PIPE on the selection, confirms the dialog, picks the path at
  // (500, 500) and answers the confirmation and then the face questions
  // with `answers` (buttons; 27 is Escape).
  void Run(int path, std::vector<int> answers = {1}) {
    ASSERT_TRUE(h->StartMenu(kPipe));
    h->DialogOk();
    h->view().picks_script.nearest[command::testing::FakePicks::At({500, 500})] = {
        0xFFFFFFFF, {{path, 0}}};
    for (int a : answers) {
      if (a == 27) h->QueueKey(27);
      else h->QueueClickAt(300, 300, a);
    }
    h->ClickAt(500, 500);
  }
  std::vector<const PrimitiveRecord*> LiveOf(std::uint8_t type) {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(r);
    return found;
  }
  int IndexOf(const PrimitiveRecord* r) { return static_cast<int>(r - h->doc().records()); }
  std::vector<Loop> Shell(const PrimitiveRecord* package) {
    const int head = IndexOf(package);
    return testing::ShellLoops(h->doc(), head, head + package->nrec());
  }
  int Members(const PrimitiveRecord* package) {
    int n = 0;
    const int head = IndexOf(package);
    for (geometry::PrimitiveSpan m :
         geometry::WalkMembers(h->doc().records(), head, head + package->nrec())) {
      (void)m;
      ++n;
    }
    return n;
  }

  std::unique_ptr<draw::testing::DrawHarness> h;
};

// Each kind of section on a few paths: the package's members, byte 17
// and, for capped closed sections, the closed shell.
TEST_F(PipeTest, PackagesBySectionAndPath) {
  struct Case {
    const char* section;
    const char* path;
    int caps, z_lock;
    int members;
    int byte17;
  };
  const Case cases[] = {
      {"square", "straight", 1, 0, 4 + 2, 3},
      {"square", "straight", 1, 1, 8 + 2, 3},
      {"square", "straight", 0, 0, 4, 1},
      {"reversed square", "straight", 1, 0, 4 + 2, 3},
      {"circle", "three edges", 1, 0, 3 * 24 + 2, 3},
      {"circle", "three edges", 1, 1, 3 * 24 * 2 + 2, 3},
      // A section across the path's first edge (along x).
      {"wall square", "climbing turn", 1, 1, 2 * 8 + 2, 3},
      {"wall square", "climbing turn", 1, 0, 2 * 4 + 2, 3},
      // Every loop of a face with holes turns: both caps face out.
      {"face with a hole", "three edges", 1, 0, 3 * 8 + 2, 3},
      {"open polyline", "three edges", 1, 0, 3 * 2, 1},
      {"line", "straight", 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " along " + c.path + (c.z_lock ? " level" : ""));
    Fresh();
    const std::string section = c.section, path = c.path;
    int s = -1;
    if (section == "square") s = AddPolyline({-50, 50, 50, -50, -50}, {-50, -50, 50, 50, -50}, true);
    if (section == "reversed square")
      s = AddPolyline({-50, -50, 50, 50, -50}, {-50, 50, 50, -50, -50}, true);
    if (section == "wall square")
      s = Add3DPolygon({{0, -50, -50}, {0, 50, -50}, {0, 50, 50}, {0, -50, 50}, {0, -50, -50}}, true);
    if (section == "circle") s = h->doc().AddCircle(0, 0, 40, 0, 0);
    if (section == "face with a hole") s = AddHoleFace();
    if (section == "open polyline") s = AddPolyline({-50, 0, 50}, {0, 30, 0}, false);
    if (section == "line") s = h->doc().AddLine(-50, 0, 50, 0, 0, 0);
    int p = -1;
    if (path == "straight") p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}}, false);
    if (path == "three edges")
      p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}, {1000, 800, 1500}}, false);
    if (path == "climbing turn")
      p = Add3DPolygon({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 700}}, false);
    ASSERT_GE(s, 0);
    ASSERT_GE(p, 0);
    Select(s);
    Settings(c.caps, c.z_lock);
    Run(p);
    const auto packages = LiveOf(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(Members(packages[0]), c.members);
    EXPECT_EQ(packages[0]->bytes[17], c.byte17);
    if (c.byte17 == 3) {
      EXPECT_EQ(testing::SolidFault(Shell(packages[0])), "");
    }
    // The section is gone, the path stays.
    EXPECT_EQ(h->Live().size(), 2u);
  }
}

// On a plan the drafter turns, the path is the one the display shows under
// the click: the square runs along it.
TEST_F(PipeTest, APathClickedOnATurnedScreenIsTaken) {
  Select(AddPolyline({-50, 50, 50, -50, -50}, {-50, -50, 50, 50, -50}, true));
  const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}}, false);
  Settings(1);
  h->view().drafter = true;
  h->view().drafter_angle = 30.5;
  h->view().drafter_mode = 0;
  Run(p);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(Members(packages[0]), 4 + 2);
}

TEST_F(PipeTest, PromptsAndTheConfirmationDropsThePath) {
  Select(h->doc().AddCircle(0, 0, 40, 0, 0));
  const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}}, false);
  Settings(1);
  ASSERT_TRUE(h->StartMenu(kPipe));
  h->DialogOk();
  EXPECT_EQ(h->last_prompt(), "軌跡を表すポリラインを指示");
  h->view().picks_script.nearest[command::testing::FakePicks::At({500, 500})] = {0xFFFFFFFF,
                                                                                 {{p, 0}}};
  h->QueueClickAt(300, 300, 2);  // the right button at the confirmation
  h->ClickAt(500, 500);
  const std::vector<std::string>& prompts = h->frame().prompts;
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "このポリラインでいいですか？"), prompts.end());
  EXPECT_EQ(h->last_prompt(), "軌跡を表すポリラインを指示");
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
  // The section stays selected; the direction marks were drawn.
  EXPECT_EQ(h->doc().selected_count(), 1);
  EXPECT_FALSE(h->view().records_drawn.empty());
}

// The path's direction: the circle at its start, the arrowhead at its
// end (pointing along the last edge), no normal arrow for an open path; a
// straight path has no normal, so its arrowhead has no length.
TEST_F(PipeTest, PathDirectionMarks) {
  // (Off the origin: the normal of an open polygon sums its edges only.)
  const int bent = Add3DPolygon({{100, 100, 0}, {200, 100, 0}, {200, 200, 0}}, false);
  const draw::FaceDirectionMarks m =
      draw::PolygonDirection(h->doc().RecordAt(bent), 3, false, draw::MarkView{});
  ASSERT_TRUE(m.shown);
  EXPECT_FALSE(m.with_arrow);
  EXPECT_TRUE(m.start.centre.x == 100 && m.start.centre.y == 100);
  for (const auto& barb : m.start.barbs) {
    EXPECT_EQ(barb[0].y, 200);  // the tip at the end
    EXPECT_LT(barb[1].y, 199);  // the barbs back along the last edge
  }
  EXPECT_EQ(draw::MarkRecords(h->doc(), m).size(), 4u);
  const int straight = Add3DPolygon({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, false);
  const draw::FaceDirectionMarks s =
      draw::PolygonDirection(h->doc().RecordAt(straight), 3, false, draw::MarkView{});
  EXPECT_EQ(s.start.barbs[0][0].x, s.start.barbs[0][1].x);
}

// A path without an edge to sweep along is refused at the pick, never
// reported as a lack of memory.
TEST_F(PipeTest, PathsWithoutAUsableEdgeAreRefused) {
  Select(h->doc().AddCircle(0, 0, 40, 0, 0));
  const int p = Add3DPolygon({{7, 7, 7}, {7, 7, 7}, {7, 7, 7 + 1e-12}}, false);
  Settings(1);
  const int beeps = h->beeps();
  Run(p, {});
  EXPECT_EQ(h->beeps(), beeps + 1);
  EXPECT_NE(h->last_message(), kMemory);
  EXPECT_EQ(h->last_prompt(), "軌跡を表すポリラインを指示");
  EXPECT_NE(h->app().current_command(), nullptr);
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
}

TEST_F(PipeTest, ShortEdgesArePassedOver) {
  const std::vector<PrimitiveRecord> path = [&] {
    const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 100}, {0, 0, 100 + 1e-11}, {100, 0, 100}}, false);
    return std::vector<PrimitiveRecord>(h->doc().RecordAt(p), h->doc().RecordAt(p) + 4);
  }();
  const std::vector<PathEdge> edges = UsablePathEdges(path);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[1][1].x, 100);
}

// A plain package of a line, a text and an arc: two pipes, the text copied
// out of the package, the package gone.
TEST_F(PipeTest, PackageMembersEachBecomeAPipe) {
  PrimitiveRecord head = geometry::ZeroRecord();
  h->doc().GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_PACKAGE);
  head.set_nrec(1);
  const int package = h->doc().AddPrimitive(1, &head);
  h->doc().AddLine(-50, 0, 50, 0, 0, 0);
  h->doc().AddText("A", 0, 50, 10);
  h->doc().AddArc(0, 0, 40, 0, 90, 0, 0);
  h->doc().RecordAt(package)->set_nrec(
      static_cast<std::uint16_t>(h->doc().used_count() - package));
  Select(package);
  const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}}, false);
  Settings(1);
  Run(p);
  EXPECT_EQ(LiveOf(geometry::OBJ_PACKAGE).size(), 2u);
  const auto texts = LiveOf(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->flag() & geometry::kFlagSelected, 0);
}

TEST_F(PipeTest, FaceQuestionUsesThePipePromptAndEscapeStopsIt) {
  Select(h->doc().AddLine(-50, 0, 50, 0, 0, 0));
  Select(h->doc().AddLine(-50, 500, 50, 500, 0, 0));
  const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}}, false);
  Settings(1, 0, 0, 1);
  Run(p, {1, 27});
  const std::vector<std::string>& prompts = h->frame().prompts;
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(),
                       "面の向きはこれでいいですか？([ESC]キーでキャンセル)"),
            1);
  EXPECT_EQ(LiveOf(geometry::OBJ_PACKAGE).size(), 2u);
  EXPECT_EQ(h->profile().GetInt("Pipe", "bCheckFace", 0), 1);
}

// "bMove": the selection's centre lands on the path's start, the path's
// first direction along the section's normal.
TEST_F(PipeTest, MoveCarriesTheSectionToThePathStart) {
  Select(h->doc().AddCircle(5000, 3000, 40, 0, 0));
  const int p = Add3DPolygon({{100, 200, 300}, {1100, 200, 300}}, false);
  Settings(1, 0, 0, 0, 1);
  Run(p);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  const std::vector<Loop> loops = Shell(packages[0]);
  // The start cap is the circle around the path's start, across +x.
  const Loop& cap = loops[24];
  Point3d c{};
  for (std::size_t k = 0; k + 1 < cap.size(); ++k) {
    c.x += cap[k].x / 24;
    c.y += cap[k].y / 24;
    c.z += cap[k].z / 24;
    EXPECT_NEAR(cap[k].x, 100, 1e-6);
  }
  EXPECT_NEAR(c.y, 200, 1e-6);
  EXPECT_NEAR(c.z, 300, 1e-6);
  EXPECT_EQ(testing::SolidFault(loops), "");
}

// "bMove" with a first edge off the axes (sloped, diagonal in plan, or
// both): the start cap is the circle of the section's radius about the
// path's start, standing across that edge, not flattened onto it.
TEST_F(PipeTest, MoveStandsTheSectionAcrossASlopedFirstEdge) {
  const Point3d start{100.5, 200.25, 300.75};
  const Point3d directions[] = {{1000, 0, 1000}, {700.5, 700.5, 0}, {300, -400, 1200.5}, {0, 1000, -250.25}};
  for (const Point3d& d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
    Fresh();
    Select(h->doc().AddCircle(5000.5, 3000.25, 40.5, 0, 0));
    const Point3d end{start.x + d.x, start.y + d.y, start.z + d.z};
    const int p = Add3DPolygon({start, end}, false);
    Settings(1, 0, 0, 0, 1);
    Run(p);
    const auto packages = LiveOf(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    const std::vector<Loop> loops = Shell(packages[0]);
    ASSERT_GT(loops.size(), 24u);
    const Loop& cap = loops[24];
    const double length = std::sqrt(Dot(d, d));
    for (std::size_t k = 0; k + 1 < cap.size(); ++k) {
      const Point3d r = Sub(cap[k], start);
      EXPECT_NEAR(Dot(r, d) / length, 0, 1e-6) << "point " << k << " off the start plane";
      EXPECT_NEAR(std::sqrt(Dot(r, r)), 40.5, 1e-6) << "point " << k << " off the section's circle";
    }
    EXPECT_EQ(testing::SolidFault(loops), "");
  }
}

// A drawing that cannot take the second pipe: the first stays in the
// run's undo step, nothing of the second, and the message.
TEST_F(PipeTest, AFullDrawingKeepsNoHalfPackage) {
  h->LimitStore(20);
  Select(h->doc().AddLine(-50, 0, 50, 0, 0, 0));
  Select(h->doc().AddLine(-50, 500, 50, 500, 0, 0));
  const int p = Add3DPolygon({{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}}, false);
  Settings(1);
  Run(p);
  EXPECT_EQ(h->last_message(), kMemory);
  EXPECT_EQ(h->app().current_command(), nullptr);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(IndexOf(packages[0]) + packages[0]->nrec(), h->records());
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).size() == 1u);  // the path alone
}

}  // namespace
}  // namespace commands::model3d
