// EXTRUDE through the command harness: the builders per figure as tables
// of records and points, the closed solids they make for both signs of the
// length, the run over the selection, the orientation question and the
// face-direction marks as geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/extrude_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "platform/settings_store.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;

constexpr int kExtrude = 33096;
constexpr double kPi = 3.14159265358979323846;

class ExtrudeTest : public ::testing::Test {
 protected:
  ExtrudeTest() { Fresh(); }
  ~ExtrudeTest() override { platform::SetAppProfile(nullptr); }
  // A new program and drawing (each case of a table starts from one).
  void Fresh() {
    platform::SetAppProfile(nullptr);
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    // The division of curves is read from the program's profile.
    platform::SetAppProfile(&h->profile());
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
    h->profile().WriteInt("General", "nDiv3DCircle", 24);
  }
  CExtrude* Command() { return dynamic_cast<CExtrude*>(h->app().current_command()); }
  void Select(int i) {
    h->doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h->doc().CountSelected();
  }
  // The section's values as the profile holds them before the start.
  void Settings(int b_distance, double distance, int direction, int caps = 1, int remain = 0,
                int check = 0) {
    h->profile().WriteInt("Extrude", "bDistance", b_distance);
    h->app().WriteProfileDouble("Extrude", "Distance", distance);
    h->profile().WriteInt("Extrude", "nDirection", direction);
    h->profile().WriteInt("Extrude", "bCaps", caps);
    h->profile().WriteInt("Extrude", "bRemain", remain);
    h->profile().WriteInt("Extrude", "bCheckLineFace", check);
  }
  // Starts EXTRUDE on the selection and confirms the dialog.
  // With the direction perpendicular to each figure the two points are
  // asked for all the same (their length is not used).
  void Run() {
    ASSERT_TRUE(h->StartMenu(kExtrude));
    h->DialogOk();
    if (Command() && Command()->settings().Direction() == kDirectionNormal &&
        h->last_prompt() == "引き伸ばす基点を指示") {
      h->Type("0,0,0");
      h->Type("0,0,10");
    }
  }
  std::vector<const PrimitiveRecord*> LiveOf(std::uint8_t type) {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(r);
    return found;
  }
  int IndexOf(const PrimitiveRecord* r) { return static_cast<int>(r - h->doc().records()); }
  // Every loop of the faces and faces with holes of a package.
  std::vector<Loop> Shell(const PrimitiveRecord* package) {
    std::vector<Loop> loops;
    const int head = IndexOf(package);
    for (geometry::PrimitiveSpan m :
         geometry::WalkMembers(h->doc().records(), head, head + package->nrec())) {
      const PrimitiveRecord& r = h->doc().records()[m.index];
      if (r.type() == geometry::OBJ_3DPOLY) loops.push_back(testing::FaceAt(h->doc(), m.index));
      if (r.type() != geometry::OBJ_3DHOLE) continue;
      for (geometry::PrimitiveSpan loop :
           geometry::WalkMembers(h->doc().records(), m.index, m.index + m.count))
        loops.push_back(testing::FaceAt(h->doc(), loop.index));
    }
    return loops;
  }
  int AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys, bool closed,
                  double elevation = 0) {
    std::vector<PrimitiveRecord> run(xs.size() + 1);
    const int n = h->doc().MakePolyline(run.data(), static_cast<int>(xs.size()), xs.data(),
                                       ys.data(), 0, closed ? 1 : 0, 0, elevation, 0);
    return h->doc().AddPrimitive(n, run.data());
  }
  // A closed polyline of a square with its right side bulged into a half
  // circle (an arc member of two records).
  int AddPolylineWithArc(double elevation) {
    const double xs[] = {0, 100, 100, 0, 0}, ys[] = {0, 0, 100, 100, 0};
    std::vector<PrimitiveRecord> run(6);
    h->doc().MakePolyline(run.data(), 5, xs, ys, 0, 1, 0, elevation, 0);
    PrimitiveRecord arc[2];
    h->doc().MakeArc(arc, 100, 50, 50, 270, 90, elevation, 0);
    arc[0].set_flag(geometry::kFlagMember);
    run.erase(run.begin() + 2);
    run.insert(run.begin() + 2, arc, arc + 2);
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return h->doc().AddPrimitive(static_cast<int>(run.size()), run.data());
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
  // A square face 0..300 with a square hole 100..200, at height z.
  int AddHoleFace(double z) {
    std::vector<PrimitiveRecord> outline(8), hole(8);
    const double ox[] = {0, 300, 300, 0, 0}, oy[] = {0, 0, 300, 300, 0}, hx[] = {100, 100, 200, 200, 100},
                 hy[] = {100, 200, 200, 100, 100}, zs[] = {z, z, z, z, z};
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

  std::unique_ptr<draw::testing::DrawHarness> h;
};

Loop Points(std::initializer_list<Point3d> points) { return Loop(points); }

bool Near(const Loop& a, const Loop& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-9 || std::fabs(a[i].y - b[i].y) > 1e-9 ||
        std::fabs(a[i].z - b[i].z) > 1e-9)
      return false;
  return true;
}

TEST_F(ExtrudeTest, ALineGivesOneQuadFaceAndNoPackage) {
  Select(h->doc().AddLine(10, 20, 110, 20, 5, 0));
  Settings(1, 1000, kDirectionZ);
  Run();
  const auto faces = LiveOf(geometry::OBJ_3DPOLY);
  ASSERT_EQ(h->Live().size(), 1u);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0]->nrec(), 5);
  EXPECT_EQ(faces[0]->bytes[17], 1);
  EXPECT_TRUE(Near(testing::FaceAt(h->doc(), IndexOf(faces[0])),
                   Points({{10, 20, 5}, {110, 20, 5}, {110, 20, 1005}, {10, 20, 1005}, {10, 20, 5}})));
  EXPECT_TRUE(LiveOf(geometry::OBJ_LINE).empty());
  // One undo step brings the line back.
  h->doc().OnEditUndo();
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).empty());
}

// Each kind of figure: what its result is, in records.
TEST_F(ExtrudeTest, BuildersByFigure) {
  struct Case {
    const char* name;
    int caps;
    std::uint8_t type;  // of the single result
    int records;
    int byte17;
  };
  const Case cases[] = {
      // 24 sides, a top and a bottom face of 25 points each.
      {"circle", 1, geometry::OBJ_PACKAGE, 1 + 24 * 5 + 25 + 25, 3},
      {"circle", 0, geometry::OBJ_PACKAGE, 1 + 24 * 5, 1},
      // A quarter arc on the 24-division grid: six segments.
      {"arc", 1, geometry::OBJ_PACKAGE, 1 + 6 * 5, 1},
      {"ellipse", 1, geometry::OBJ_PACKAGE, 1 + 24 * 5 + 25 + 25, 3},
      {"open polyline", 1, geometry::OBJ_PACKAGE, 1 + 3 * 5, 1},
      {"closed polyline", 1, geometry::OBJ_PACKAGE, 1 + 4 * 5 + 5 + 5, 3},
      {"3D line", 1, geometry::OBJ_3DPOLY, 5, 1},
      {"open 3D polyline", 1, geometry::OBJ_PACKAGE, 1 + 2 * 5, 1},
      {"3D face", 1, geometry::OBJ_PACKAGE, 1 + 3 * 5 + 4 + 4, 3},
      // Eight sides and two faces with holes of 11 records each.
      {"face with a hole", 1, geometry::OBJ_PACKAGE, 1 + 8 * 5 + 11 + 11, 3},
      {"face with a hole", 0, geometry::OBJ_PACKAGE, 1 + 8 * 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.caps ? " capped" : ""));
    Fresh();
    const std::string name = c.name;
    int i = -1;
    if (name == "circle") i = h->doc().AddCircle(0, 0, 100, 0, 0);
    if (name == "arc") i = h->doc().AddArc(0, 0, 100, 0, 90, 0, 0);
    if (name == "ellipse") i = h->doc().AddEllipse(0, 0, 200, 100, 30, 0, 0);
    if (name == "open polyline") i = AddPolyline({0, 100, 100, 0}, {0, 0, 100, 100}, false);
    if (name == "closed polyline") i = AddPolyline({0, 100, 100, 0, 0}, {0, 0, 100, 100, 0}, true);
    if (name == "3D line") i = h->doc().Add3DLine(0, 0, 0, 100, 0, 50);
    if (name == "open 3D polyline") i = Add3DPolygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 50}}, false);
    if (name == "3D face") i = Add3DPolygon({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0}}, true);
    if (name == "face with a hole") i = AddHoleFace(0);
    ASSERT_GE(i, 0);
    Select(i);
    Settings(1, 500, kDirectionZ, c.caps);
    Run();
    const auto live = h->Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->type(), c.type);
    EXPECT_EQ(live[0]->nrec(), c.records);
    EXPECT_EQ(live[0]->bytes[17], c.byte17);
  }
}

// Every capped result is a closed shell facing outwards, whichever way the
// figure runs and whichever sign the length has.
TEST_F(ExtrudeTest, CappedResultsAreClosedShellsFacingOutwards) {
  struct Case {
    const char* name;
    int direction;
  };
  const Case cases[] = {
      {"circle", kDirectionZ},       {"ellipse", kDirectionZ},    {"ccw polyline", kDirectionZ},
      {"cw polyline", kDirectionZ},  {"arc polyline", kDirectionZ}, {"3D face", kDirectionZ},
      {"wall face", kDirectionX},      {"face with a hole", kDirectionZ},
      {"circle", kDirectionNormal},  {"cw polyline", kDirectionNormal},
      {"arc polyline", kDirectionNormal}, {"tilted 3D face", kDirectionNormal},
      {"face with a hole", kDirectionNormal},
  };
  for (const Case& c : cases) {
    for (double distance : {700.0, -700.0}) {
      SCOPED_TRACE(std::string(c.name) + " direction " + std::to_string(c.direction) +
                   " distance " + std::to_string(distance));
      Fresh();
      const std::string name = c.name;
      int i = -1;
      if (name == "circle") i = h->doc().AddCircle(50, 50, 100, 20, 0);
      if (name == "ellipse") i = h->doc().AddEllipse(0, 0, 200, 100, 30, 0, 0);
      if (name == "ccw polyline") i = AddPolyline({0, 100, 100, 0, 0}, {0, 0, 100, 100, 0}, true);
      if (name == "cw polyline") i = AddPolyline({0, 0, 100, 100, 0}, {0, 100, 100, 0, 0}, true);
      if (name == "arc polyline") i = AddPolylineWithArc(10);
      if (name == "3D face") i = Add3DPolygon({{0, 0, 0}, {0, 100, 0}, {100, 0, 0}, {0, 0, 0}}, true);
      if (name == "wall face")
        i = Add3DPolygon({{0, 0, 0}, {0, 100, 0}, {0, 0, 100}, {0, 0, 0}}, true);
      if (name == "tilted 3D face")
        i = Add3DPolygon({{0, 0, 0}, {100, 0, 30}, {100, 100, 80}, {0, 100, 50}, {0, 0, 0}}, true);
      if (name == "face with a hole") i = AddHoleFace(40);
      ASSERT_GE(i, 0);
      Select(i);
      Settings(1, distance, c.direction);
      Run();
      const auto packages = LiveOf(geometry::OBJ_PACKAGE);
      ASSERT_EQ(packages.size(), 1u);
      EXPECT_EQ(packages[0]->bytes[17], 3);
      EXPECT_EQ(testing::SolidFault(Shell(packages[0])), "");
    }
  }
}

TEST_F(ExtrudeTest, OpenPolylineNeverGetsCaps) {
  Select(AddPolyline({0, 100, 100}, {0, 0, 100}, false));
  Settings(1, 300, kDirectionZ, 1);
  Run();
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0]->bytes[17], 1);
  EXPECT_EQ(packages[0]->nrec(), 1 + 2 * 5);
}

TEST_F(ExtrudeTest, ClockwisePolylineIsFoundUnchangedWithRemain) {
  const int i = AddPolyline({0, 0, 100, 100, 0}, {0, 100, 100, 0, 0}, true);
  const std::vector<PrimitiveRecord> before(h->doc().records() + i, h->doc().records() + i + 5);
  Select(i);
  Settings(1, 400, kDirectionZ, 1, 1);
  Run();
  const auto polylines = LiveOf(geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 1u);
  for (int k = 1; k < 5; ++k)
    EXPECT_EQ(std::memcmp(polylines[0][k].bytes, before[k].bytes, 64), 0) << k;
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(testing::SolidFault(Shell(packages[0])), "");
}

// Perpendicular to the face with a negative length: the solid lies below
// the polylines' plane, and with "bRemain" the polylines are as they were.
TEST_F(ExtrudeTest, PerpendicularDownwardsKeepsTheSources) {
  const int with_arc = AddPolylineWithArc(10);
  const int plain = AddPolyline({300, 300, 400, 400, 300}, {0, 100, 100, 0, 0}, true, 10);
  const std::vector<PrimitiveRecord> before(h->doc().records() + with_arc,
                                            h->doc().records() + h->doc().used_count());
  Select(with_arc);
  Select(plain);
  Settings(1, -500, kDirectionNormal, 1, 1);
  Run();
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 2u);
  for (const PrimitiveRecord* p : packages) {
    const std::vector<Loop> shell = Shell(p);
    EXPECT_EQ(testing::SolidFault(shell), "");
    double low = 1e9, high = -1e9;
    for (const Loop& f : shell)
      for (const Point3d& q : f) {
        low = std::min(low, q.z);
        high = std::max(high, q.z);
      }
    EXPECT_EQ(high, 10);
    EXPECT_EQ(low, -490);
  }
  const auto polylines = LiveOf(geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 2u);
  for (std::size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(std::memcmp(polylines[0][k].bytes + 16, before[k].bytes + 16, 48), 0) << k;
}

// With "KeepSel" one run ends the command and the kept sources stay
// selected.
TEST_F(ExtrudeTest, KeepSelEndsAfterOneRunWithTheSourcesSelected) {
  h->app().settings.KeepSel = 1;
  Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
  Settings(1, 100, kDirectionZ, 1, 1);
  Run();
  EXPECT_EQ(Command(), nullptr);
  const auto lines = LiveOf(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0]->flag() & geometry::kFlagSelected, 0);
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 1u);
}

TEST_F(ExtrudeTest, ZeroTypedDistanceIsRefused) {
  Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
  Settings(1, 0, kDirectionZ);
  Run();
  EXPECT_EQ(h->last_message(), "引き伸し量に0は指定できません。");
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  // OK brings the dialog back.
  EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
}

TEST_F(ExtrudeTest, PointsGiveTheDirectionAndTheLength) {
  struct Case {
    int b_distance;
    double distance;
    int direction;
    const char* target;
    double top_z;  // the height of the face's upper edge
  };
  const Case cases[] = {
      // A negative typed length does not turn a free direction round.
      {1, -300, kDirectionFree, "0,0,10", 300},
      // The measured length along Z, downwards for a target below.
      {0, 1000, kDirectionZ, "50,50,-250", -250},
      {0, 1000, kDirectionZ, "0,0,80", 80},
      {0, 1000, kDirectionFree, "0,0,120", 120},
      // A direction outside 0-4 read from the settings counts as free.
      {1, 200, 7, "0,0,5", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Fresh();
    Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
    Settings(c.b_distance, c.distance, c.direction);
    Run();
    h->Type("0,0,0");
    h->Type(c.target);
    const auto faces = LiveOf(geometry::OBJ_3DPOLY);
    ASSERT_EQ(faces.size(), 1u);
    const Loop f = testing::FaceAt(h->doc(), IndexOf(faces[0]));
    EXPECT_NEAR(f[2].z, c.top_z, 1e-9);
    EXPECT_NEAR(f[2].x, 100, 1e-9);
  }
}

TEST_F(ExtrudeTest, TargetEqualToTheBaseBeepsAndAsksAgain) {
  Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
  Settings(0, 1000, kDirectionFree);
  Run();
  h->Type("0,0,0");
  const int beeps = h->beeps();
  h->Type("0,0,0");
  EXPECT_EQ(h->beeps(), beeps + 1);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).empty());
}

TEST_F(ExtrudeTest, PackageMembersThatStayLeaveThePackage) {
  // A plain package of a line and a text.
  PrimitiveRecord head = geometry::ZeroRecord();
  h->doc().GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_PACKAGE);
  head.set_nrec(1);
  const int p = h->doc().AddPrimitive(1, &head);
  h->doc().AddLine(0, 0, 100, 0, 0, 0);
  h->doc().AddText("A", 0, 50, 10);
  h->doc().RecordAt(p)->set_nrec(static_cast<std::uint16_t>(h->doc().used_count() - p));
  Select(p);
  Settings(1, 100, kDirectionZ);
  Run();
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
  const auto texts = LiveOf(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->flag() & geometry::kFlagSelected, 0);
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 1u);
}

TEST_F(ExtrudeTest, PerpendicularLeavesLinesAndOpenPolylinesIn3DAlone) {
  const int line = h->doc().Add3DLine(0, 0, 0, 100, 0, 0);
  const int open = Add3DPolygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, false);
  Select(line);
  Select(open);
  Settings(1, 100, kDirectionNormal);
  Run();
  EXPECT_EQ(LiveOf(geometry::OBJ_3DLINE).size(), 1u);
  const auto polys = LiveOf(geometry::OBJ_3DPOLY);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0]->flag() & geometry::kFlagSelected, 0);
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
}

// The question after each result: the right button flips the marks, the
// left keeps what is shown, Escape stops asking for the rest of the run.
TEST_F(ExtrudeTest, OrientationQuestionScripts) {
  struct Case {
    std::vector<int> answers;  // buttons; 27 is Escape
    bool first_reversed;
    int questions;
  };
  const Case cases[] = {
      {{2, 2, 1, 1}, false, 4},
      {{2, 1, 1}, true, 3},
      // Escape: nothing changes, and the second line is not asked about.
      {{2, 27}, false, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
    Select(h->doc().AddLine(0, 500, 100, 500, 0, 0));
    Settings(1, 100, kDirectionZ, 1, 0, 1);
    ASSERT_TRUE(h->StartMenu(kExtrude));
    for (int a : c.answers) {
      if (a == 27) h->QueueKey(27);
      else h->QueueClickAt(300, 300, a);
    }
    h->DialogOk();
    const std::vector<std::string>& prompts = h->frame().prompts;
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(),
                         "面の向きはこれでいいですか？([ESC]キーでキャンセル)"),
              c.questions);
    const auto faces = LiveOf(geometry::OBJ_3DPOLY);
    ASSERT_EQ(faces.size(), 2u);
    const Loop first = testing::FaceAt(h->doc(), IndexOf(faces[0]));
    EXPECT_EQ(first[1].x, c.first_reversed ? 0 : 100);
    EXPECT_EQ(first[1].z, c.first_reversed ? 100 : 0);
    // The marks were drawn for every question, and are gone.
    EXPECT_GE(h->view().records_drawn.size(), std::size_t(c.questions));
    if (CExtrude* cmd = Command()) EXPECT_FALSE(cmd->indicator_on());
    // The profile keeps asking.
    EXPECT_EQ(h->profile().GetInt("Extrude", "bCheckLineFace", 0), 1);
  }
}

// While the question is open the run holds record indices in its open undo
// step: an Undo or another command arriving then (from the menus, say)
// beeps and changes nothing. (The open step has discarded what Redo could
// bring back.)
class EditsDuringTheQuestion : public InputEventSource {
 public:
  explicit EditsDuringTheQuestion(draw::testing::DrawHarness* h) : h_(h) {}
  bool HasMessage() const override { return true; }
  bool DispatchOne() override {
    if (tried_) return h_->DispatchOne();
    tried_ = true;
    const int beeps = h_->beeps();
    h_->doc().OnEditUndo();
    started = h_->app().OnMenuCommand(33088);  // CUBE
    refusals = h_->beeps() - beeps;
    return true;
  }
  int refusals = 0;
  bool started = true;

 private:
  draw::testing::DrawHarness* h_;
  bool tried_ = false;
};

TEST_F(ExtrudeTest, UndoRedoAndOtherCommandsAreRefusedDuringTheQuestion) {
  Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
  Settings(1, 100, kDirectionZ, 1, 0, 1);
  ASSERT_TRUE(h->StartMenu(kExtrude));
  EditsDuringTheQuestion edits(h.get());
  h->app().SetEventSource(&edits);
  h->QueueClickAt(300, 300, 1);
  h->DialogOk();
  h->app().SetEventSource(h.get());
  EXPECT_EQ(edits.refusals, 2);
  EXPECT_FALSE(edits.started);
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 1u);
  EXPECT_TRUE(LiveOf(geometry::OBJ_LINE).empty());
  // Afterwards Undo works again: the line comes back.
  h->doc().OnEditUndo();
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
}

TEST_F(ExtrudeTest, PickedDistanceIsDividedByTheLengthFactor) {
  h->doc().page_settings().unit_ratio = 0.01;
  Settings(0, 1000, kDirectionZ);
  ASSERT_TRUE(h->StartMenu(kExtrude));
  h->app().CurrentOptionDialog()->PressButton(CExtrudeDlg::kPick);
  h->RunUntilIdle();
  h->Type("0,0,0");
  h->Type("1.5,2,0");
  ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(CExtrudeDlg::kDistance), "250");
}

TEST_F(ExtrudeTest, DragBufferHoldsTheWholeSelection) {
  std::vector<double> xs, ys;
  for (int k = 0; k < 700; ++k) {
    xs.push_back(k * 10);
    ys.push_back(k % 2 ? 10 : 0);
  }
  Select(AddPolyline(xs, ys, false));
  Settings(0, 1000, kDirectionZ);
  Run();
  h->Type("0,0,0");
  ASSERT_NE(Command(), nullptr);
  // 700 records and the end marker: more than the selected count + 500.
  EXPECT_EQ(Command()->drag_records(), 700);
  EXPECT_EQ(Command()->request().rubber_count, 700);
}

TEST_F(ExtrudeTest, AFullDrawingEndsWithTheMessageAndKeepsWhatWasBuilt) {
  h->LimitStore(12);
  Select(h->doc().AddLine(0, 0, 100, 0, 0, 0));
  Select(h->doc().AddCircle(0, 0, 100, 0, 0));
  Settings(1, 100, kDirectionZ);
  Run();
  EXPECT_EQ(h->last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(Command(), nullptr);
  // The line's face stays in the open undo step.
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 1u);
}

// ----- The face-direction marks as geometry

double Distance(Point3d a, Point3d b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
double AngleDeg(Point3d o, Point3d a, Point3d b) {
  const Point3d u{a.x - o.x, a.y - o.y, a.z - o.z}, v{b.x - o.x, b.y - o.y, b.z - o.z};
  const double c = (u.x * v.x + u.y * v.y + u.z * v.z) / (Distance(o, a) * Distance(o, b));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / kPi;
}

TEST(FaceDirectionMarks, StartArrowCircleAndBarbs) {
  MarkView view;
  view.pixel = 0.5;
  const Segment3d e1{Point3d{0, 0, 0}, Point3d{100, 0, 0}};
  const Segment3d ek{Point3d{0, 100, 0}, Point3d{0, 0, 0}};
  const Point3d n{0, 0, 20000};  // |n| = 20000: D = √20000 / 8
  const double d = std::sqrt(20000.0) / 8;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    const StartArrowMarks m = StartArrow(e1, ek, n, reversed, view);
    EXPECT_EQ(m.radius, 5.0);
    EXPECT_NEAR(Distance(m.centre, {0, 0, 0}), 0, 1e-12);
    // Arriving from (0, 100) or, reversed, from (100, 0): the barbs point
    // back along that edge at ±30 degrees.
    const Point3d back = reversed ? Point3d{d, 0, 0} : Point3d{0, d, 0};
    for (const Segment3d& b : m.barbs) {
      EXPECT_NEAR(Distance(b[0], m.centre), 0, 1e-12);
      EXPECT_NEAR(Distance(b[0], b[1]), d, 1e-9);
      EXPECT_NEAR(AngleDeg(m.centre, b[1], back), 30, 1e-9);
      EXPECT_NEAR(b[1].z, 0, 1e-9);  // in the face's plane
    }
    EXPECT_NEAR(AngleDeg(m.centre, m.barbs[0][1], m.barbs[1][1]), 60, 1e-9);
  }
}

TEST(FaceDirectionMarks, NormalArrowOpensTowardsTheViewer) {
  MarkView view;  // the plan view, looking down
  const Point3d c{10, 20, 30}, n{400, 0, 0};  // a wall facing +x: h = 20
  const NormalArrowMarks m = NormalArrow(c, n, view);
  EXPECT_NEAR(Distance(m.shaft[1], {30, 20, 30}), 0, 1e-12);
  for (const Segment3d& b : m.barbs) {
    EXPECT_NEAR(Distance(b[0], m.shaft[1]), 0, 1e-12);
    EXPECT_NEAR(Distance(b[0], b[1]), 20.0 / 8, 1e-9);
    EXPECT_NEAR(AngleDeg(m.shaft[1], b[1], m.shaft[0]), 30, 1e-9);
    // Seen from above the barbs spread in the plan.
    EXPECT_NEAR(b[1].z, 30, 1e-9);
  }
  // Seen along the shaft the barbs still open.
  const NormalArrowMarks up = NormalArrow(c, {0, 0, 400}, view);
  EXPECT_NEAR(AngleDeg(up.shaft[1], up.barbs[0][1], up.barbs[1][1]), 60, 1e-9);
}

TEST(FaceDirectionMarks, OnlyClosedFacesShowMarks) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(1000);
  const double xs[] = {0, 100, 100, 0, 0}, ys[] = {0, 0, 100, 100, 0}, zs[] = {0, 0, 0, 0, 0};
  const int face = doc.Add3DPolyline(5, xs, ys, zs, 1);
  const int open = doc.Add3DPolyline(4, xs, ys, zs, 0);
  const FaceDirectionMarks m = FaceDirection(doc.RecordAt(face), 5, false, MarkView{});
  ASSERT_TRUE(m.shown);
  EXPECT_NEAR(m.normal.z, 20000, 1e-9);
  EXPECT_NEAR(Distance(m.arrow.shaft[0], {50, 50, 0}), 0, 1e-12);
  const FaceDirectionMarks flipped = FaceDirection(doc.RecordAt(face), 5, true, MarkView{});
  EXPECT_NEAR(flipped.normal.z, -20000, 1e-9);
  EXPECT_LT(flipped.arrow.shaft[1].z, 0);
  EXPECT_FALSE(FaceDirection(doc.RecordAt(open), 4, false, MarkView{}).shown);
  // A circle and the five lines of the two arrows.
  EXPECT_EQ(MarkRecords(doc, m).size(), 2u + 5u);
}

}  // namespace
}  // namespace commands::model3d
