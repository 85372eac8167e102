// REVOLVE through the command harness: the division of the angle, the
// revolutions of each kind of profile as record counts and closed shells,
// the passes over the selection, the range checks of the dialog and of a
// start without it, the axis input, the face question and a full drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/revolve_command.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kRevolve = 33098;
const char* const kMemory = "メモリが足りません。コマンドを終了します。";
const char* const kFaceQuestion = "面の向きはこれでいいですか？([ESC]キーでキャンセル)";

TEST(RevolveDivision, StepsAndRemainder) {
  struct Case {
    double angle;
    int type;
    double div_angle;
    int sides;
    double step;
    int steps;
    double remainder;
  };
  const Case cases[] = {
      {360, 1, 30, 12, 30, 12, 0},   {100, 0, 30, 12, 30, 3, 10},
      {-90, 1, 30, 12, -30, 3, 0},   {90.05, 0, 30, 12, 30, 3, 0},
      {45, 0, 30, 12, 30, 1, 15},    {-100, 0, 30, 12, -30, 3, -10},
      {0, 1, 30, 12, 30, 0, 0},      {0.05, 0, 30, 12, 30, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const RevolveDivision d = CalcRevolveDivision(c.angle, c.type, c.div_angle, c.sides);
    EXPECT_DOUBLE_EQ(d.step, c.step);
    EXPECT_EQ(d.steps, c.steps);
    EXPECT_NEAR(d.remainder, c.remainder, 1e-9);
    EXPECT_EQ(d.Turns(), c.steps > 0 || c.remainder != 0);
  }
}

TEST(RevolveAxisTurn, RightHandedAboutTheAxisDirection) {
  // About +Z a quarter turn takes +X to +Y; about -Z to -Y.
  const Point3d a = TurnAboutAxis({10, 0, 5}, {{0, 0, 0}, {0, 0, 1}}, 90);
  EXPECT_NEAR(a.x, 0, 1e-9);
  EXPECT_NEAR(a.y, 10, 1e-9);
  EXPECT_NEAR(a.z, 5, 1e-9);
  const Point3d b = TurnAboutAxis({10, 0, 5}, {{0, 0, 1}, {0, 0, 0}}, 90);
  EXPECT_NEAR(b.y, -10, 1e-9);
  // An axis off the origin turns about its own line.
  const Point3d c = TurnAboutAxis({20, 0, 0}, {{10, 0, 0}, {10, 0, 7}}, 180);
  EXPECT_NEAR(c.x, 0, 1e-9);
  EXPECT_NEAR(c.y, 0, 1e-9);
}

class RevolveTest : public ::testing::Test {
 protected:
  RevolveTest() { Fresh(); }
  ~RevolveTest() override { platform::SetAppProfile(nullptr); }
  void Fresh() {
    platform::SetAppProfile(nullptr);
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    platform::SetAppProfile(&h->profile());
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
    h->profile().WriteInt("General", "nDiv3DCircle", 36);
  }
  CRevolve* Command() { return dynamic_cast<CRevolve*>(h->app().current_command()); }
  void Select(int i) {
    h->doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h->doc().CountSelected();
  }
  void Settings(double angle, int div_type, double div_angle, int sides, int caps, int keep = 0,
                int check = 0) {
    h->app().WriteProfileDouble("Revolve", "RevolveAngle", angle);
    h->profile().WriteInt("Revolve", "DivType", div_type);
    h->app().WriteProfileDouble("Revolve", "DivAngle", div_angle);
    h->profile().WriteInt("Revolve", "DivSide", sides);
    h->profile().WriteInt("Revolve", "bCaps", caps);
    h->profile().WriteInt("Revolve", "bKeep", keep);
    h->profile().WriteInt("Revolve", "bCheckLineFace", check);
  }
  // Starts REVOLVE on the selection, confirms the dialog and gives the
  // axis (the Y axis through the origin unless told).
  void Run(const char* p1 = "0,0,0", const char* p2 = "0,100,0") {
    ASSERT_TRUE(h->StartMenu(kRevolve));
    h->DialogOk();
    h->Type(p1);
    h->Type(p2);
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
  // Members of a package that are faces (not the loops inside faces with
  // holes).
  int FaceCount(const PrimitiveRecord* package) {
    int n = 0;
    const int head = IndexOf(package);
    for (geometry::PrimitiveSpan m :
         geometry::WalkMembers(h->doc().records(), head, head + package->nrec()))
      if (h->doc().records()[m.index].type() == geometry::OBJ_3DPOLY) ++n;
    return n;
  }
  int AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys, bool closed) {
    std::vector<PrimitiveRecord> run(xs.size() + 1);
    const int n = h->doc().MakePolyline(run.data(), static_cast<int>(xs.size()), xs.data(),
                                       ys.data(), 0, closed ? 1 : 0, 0, 0, 0);
    return h->doc().AddPrimitive(n, run.data());
  }
  // The square 100..200 x 0..100, counter-clockwise or clockwise.
  int AddSquare(bool ccw = true) {
    if (ccw) return AddPolyline({100, 200, 200, 100, 100}, {0, 0, 100, 100, 0}, true);
    return AddPolyline({100, 100, 200, 200, 100}, {0, 100, 100, 0, 0}, true);
  }
  // A face 100..400 x 0..300 in the XY plane with a hole 200..300 x 100..200.
  int AddHoleFace() {
    std::vector<PrimitiveRecord> outline(8), hole(8);
    const double ox[] = {100, 400, 400, 100, 100}, oy[] = {0, 0, 300, 300, 0},
                 hx[] = {200, 200, 300, 300, 200}, hy[] = {100, 200, 200, 100, 100},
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

  std::unique_ptr<draw::testing::DrawHarness> h;
};

// Each kind of profile and turn: the package's faces, its byte 17 and, for
// every closed body, the shell (each edge twice in opposite directions,
// outward faces).
TEST_F(RevolveTest, PackagesByProfileAndTurn) {
  struct Case {
    const char* name;
    double angle;
    int div_type;
    double div_angle;
    int caps;
    int faces;  // side faces and caps
    int byte17;
  };
  const Case cases[] = {
      {"ccw square", 360, 1, 30, 0, 48, 3},
      // A full turn needs no caps: they would lie inside the body.
      {"ccw square", 360, 1, 30, 1, 48, 3},
      {"cw square", 360, 1, 30, 0, 48, 3},
      {"ccw square", 90, 1, 30, 0, 12, 1},
      {"ccw square", 90, 1, 30, 1, 14, 3},
      {"cw square", -90, 1, 30, 1, 14, 3},
      {"ccw square", 100, 0, 30, 1, 4 * 4 + 2, 3},
      {"circle", 360, 1, 30, 1, 432, 3},
      {"circle", 45, 0, 30, 1, 36 * 2 + 2, 3},
      // An arc is open: never capped, never closed.
      {"arc", 360, 1, 30, 1, 9 * 12, 1},
      {"open polyline", 90, 1, 30, 1, 2 * 3, 1},
      {"line along the axis", 360, 1, 30, 1, 12, 1},
      {"3D line", 60, 0, 30, 1, 2, 1},
      {"3D triangle", 120, 0, 30, 1, 3 * 4 + 2, 3},
      // Eight edges sweep faces; the caps are faces with holes.
      {"face with a hole", 90, 1, 30, 1, 8 * 3, 3},
      {"face with a hole", 360, 1, 30, 0, 8 * 12, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.angle) + (c.caps ? " capped" : ""));
    Fresh();
    const std::string name = c.name;
    int i = -1;
    if (name == "ccw square") i = AddSquare(true);
    if (name == "cw square") i = AddSquare(false);
    if (name == "circle") i = h->doc().AddCircle(150, 0, 50, 0, 0);
    if (name == "arc") i = h->doc().AddArc(150, 0, 50, 0, 90, 0, 0);
    if (name == "open polyline") i = AddPolyline({100, 200, 200}, {0, 0, 100}, false);
    if (name == "line along the axis") i = h->doc().AddLine(100, 0, 100, 300, 0, 0);
    if (name == "3D line") i = h->doc().Add3DLine(100, 0, 0, 100, 50, 50);
    if (name == "3D triangle") {
      const double xs[] = {100, 200, 150, 100}, ys[] = {0, 0, 80, 0}, zs[] = {0, 0, 0, 0};
      i = h->doc().Add3DPolyline(4, xs, ys, zs, 1);
    }
    if (name == "face with a hole") i = AddHoleFace();
    ASSERT_GE(i, 0);
    Select(i);
    Settings(c.angle, c.div_type, c.div_angle, 12, c.caps);
    Run();
    const auto packages = LiveOf(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(h->Live().size(), 1u);  // the source is gone
    EXPECT_EQ(FaceCount(packages[0]) + static_cast<int>(LiveOf(geometry::OBJ_3DHOLE).size()),
              c.faces);
    EXPECT_EQ(packages[0]->bytes[17], c.byte17);
    if (c.byte17 == 3) {
      EXPECT_EQ(testing::SolidFault(Shell(packages[0])), "");
    }
  }
}

TEST_F(RevolveTest, HoleFaceCapsAreFacesWithHoles) {
  Select(AddHoleFace());
  Settings(90, 1, 30, 12, 1);
  Run();
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  int holes = 0;
  const int head = IndexOf(packages[0]);
  for (geometry::PrimitiveSpan m :
       geometry::WalkMembers(h->doc().records(), head, head + packages[0]->nrec()))
    holes += h->doc().records()[m.index].type() == geometry::OBJ_3DHOLE;
  EXPECT_EQ(holes, 2);
  EXPECT_EQ(testing::SolidFault(Shell(packages[0])), "");
}

// A quarter turn of a line about +Y: (100, 0, 0) goes to (0, 0, -100) by
// the right-hand rule, to (0, 0, 100) for a negative angle.
TEST_F(RevolveTest, TheTurnFollowsTheRightHandRuleAndTheSign) {
  for (double angle : {90.0, -90.0}) {
    SCOPED_TRACE(angle);
    Fresh();
    Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
    Settings(angle, 0, 90, 12, 0);
    Run();
    const auto packages = LiveOf(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    ASSERT_EQ(packages[0]->nrec(), 1 + 5);
    double z_min = 0, z_max = 0, x_min = 1e9;
    for (const Point3d& p : testing::FaceAt(h->doc(), IndexOf(packages[0]) + 1)) {
      z_min = std::min(z_min, p.z);
      z_max = std::max(z_max, p.z);
      x_min = std::min(x_min, p.x);
    }
    EXPECT_NEAR(x_min, 0, 1e-9);
    EXPECT_NEAR(angle > 0 ? z_min : z_max, angle > 0 ? -200 : 200, 1e-9);
  }
}

// A text with a line and a text inside a plain package: what cannot be
// revolved is neither lost nor left selected.
TEST_F(RevolveTest, UnrevolvablePrimitivesStayAndAreDeselected) {
  const int line = h->doc().AddLine(100, 0, 200, 0, 0, 0);
  const int text = h->doc().AddText("ABC", 0, 0, 10);
  Select(line);
  Select(text);
  // A plain package of a line and a text.
  PrimitiveRecord head = geometry::ZeroRecord();
  h->doc().GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_PACKAGE);
  head.set_nrec(1);
  const int package = h->doc().AddPrimitive(1, &head);
  h->doc().AddLine(300, 0, 400, 0, 0, 0);
  h->doc().AddText("XY", 500, 0, 10);
  h->doc().RecordAt(package)->set_nrec(
      static_cast<std::uint16_t>(h->doc().used_count() - package));
  Select(package);
  Settings(90, 1, 30, 12, 1);
  Run();
  const auto texts = LiveOf(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  for (const PrimitiveRecord* t : texts) EXPECT_EQ(t->flag() & geometry::kFlagSelected, 0);
  EXPECT_TRUE(LiveOf(geometry::OBJ_LINE).empty());
  // The line and the package's line each became a package of three faces.
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 2u);
  for (const PrimitiveRecord* p : packages) EXPECT_EQ(FaceCount(p), 3);
  // One undo step brings everything back.
  h->doc().OnEditUndo();
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  EXPECT_EQ(LiveOf(geometry::OBJ_TEXT).size(), 1u);
  EXPECT_EQ(LiveOf(geometry::OBJ_PACKAGE).size(), 1u);
}

TEST_F(RevolveTest, KeepLeavesTheSourcesAndActiveAttributesAreUsed) {
  const int line = h->doc().AddLine(100, 0, 200, 0, 0, 0);
  h->doc().RecordAt(line)->set_color(5);
  Select(line);
  Settings(90, 1, 30, 12, 1, 1);
  Run();
  ASSERT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  // Without "bActive" the result takes the source's attributes.
  EXPECT_EQ(packages[0]->color(), 5);
  EXPECT_EQ(packages[0][1].color(), 5);
}

// The range checks after the dialog: the message, the dialog again,
// nothing written. Both division values are checked whatever the type.
TEST_F(RevolveTest, ValuesOutOfRangeKeepTheDialogOpen) {
  struct Case {
    std::map<int, std::string> typed;
    const char* message;  // empty: accepted
    int div_type = 1;
    int sides = 12;  // in the profile before the start
  };
  const Case cases[] = {
      {{{CRevolveDlg::kSides, "3"}}, "分割数は4から180の間にしてください"},
      // Stored with the division by angle (typing would tick the sides).
      {{}, "分割数は4から180の間にしてください", 0, 181},
      {{{CRevolveDlg::kDivAngle, "0"}}, "分割角度は0より大きく180より小さな値にしてください"},
      {{{CRevolveDlg::kDivAngle, "180"}}, "分割角度は0より大きく180より小さな値にしてください", 1},
      {{{CRevolveDlg::kAngle, "360.5"}}, "角度は-360以上、360以下の値にしてください"},
      {{{CRevolveDlg::kAngle, "-361"}}, "角度は-360以上、360以下の値にしてください"},
      {{{CRevolveDlg::kSides, "12.7"}}, ""},
      {{{CRevolveDlg::kAngle, "-360"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Fresh();
    Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
    h->profile().WriteInt("Revolve", "DivType", c.div_type);
    h->profile().WriteInt("Revolve", "DivSide", c.sides);
    ASSERT_TRUE(h->StartMenu(kRevolve));
    h->DialogOk(c.typed);
    if (*c.message) {
      EXPECT_EQ(h->last_message(), c.message);
      EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
      EXPECT_EQ(h->profile().GetInt("Revolve", "bCaps", -1), -1);
    } else {
      EXPECT_EQ(h->last_prompt(), "回転体を作成する軸の一点目を指示");
      EXPECT_EQ(h->profile().GetInt("Revolve", "DivSide", -1), 12);
    }
  }
}

// An angle that makes no step builds nothing: it is refused as an invalid
// value (beep, dialog again), never reported as a lack of memory.
TEST_F(RevolveTest, AnAngleWithoutAStepIsRefused) {
  for (const char* angle : {"0", "0.05"}) {
    SCOPED_TRACE(angle);
    Fresh();
    Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
    ASSERT_TRUE(h->StartMenu(kRevolve));
    const int beeps = h->beeps();
    h->DialogOk({{CRevolveDlg::kAngle, angle}});
    EXPECT_GT(h->beeps(), beeps);
    EXPECT_NE(h->app().CurrentOptionDialog(), nullptr);
    EXPECT_NE(h->last_message(), kMemory);
  }
}

TEST_F(RevolveTest, NoDialogStartChecksAndEnds) {
  struct Case {
    double angle;
    int sides;
    double div_angle;
    const char* message;  // empty: a plain beep
  };
  const Case cases[] = {
      {360, 200, 30, "分割数は4から180の間にしてください"},
      {360, 12, -5, "分割角度は0より大きく180より小さな値にしてください"},
      {400, 12, 30, "角度は-360以上、360以下の値にしてください"},
      {0, 12, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Fresh();
    Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
    Settings(c.angle, 1, c.div_angle, c.sides, 1);
    const int beeps = h->beeps();
    h->StartMenuWithoutDialog(kRevolve);
    EXPECT_EQ(Command(), nullptr);
    if (*c.message) {
      EXPECT_EQ(h->last_message(), c.message);
    } else {
      EXPECT_GT(h->beeps(), beeps);
    }
    EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  }
}

// The revolve angle picked in the drawing: counter-clockwise up to 360 in
// a plan view, the angle between the directions (up to 180) in a 3D view.
TEST_F(RevolveTest, PickedAngles) {
  for (int projection : {0, 6}) {
    SCOPED_TRACE(projection);
    Fresh();
    h->view().projection = projection;
    ASSERT_TRUE(h->StartMenu(kRevolve));
    h->app().CurrentOptionDialog()->PressButton(CRevolveDlg::kAnglePick);
    h->RunUntilIdle();
    h->Type("0,0,0");
    h->Type("100,0,0");
    h->Type("-100,-100,0");  // (0, -100, 0): typed from the last point
    ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(CRevolveDlg::kAngle), projection == 0 ? "270" : "90");
  }
}

// A profile with a coordinate that is no number builds nothing and stays.
TEST_F(RevolveTest, NonFiniteProfilesStay) {
  const int line = h->doc().AddLine(100, 0, std::nan(""), 0, 0, 0);
  Select(line);
  Settings(90, 1, 30, 12, 1);
  Run();
  EXPECT_TRUE(LiveOf(geometry::OBJ_PACKAGE).empty());
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
}

TEST_F(RevolveTest, AxisInputPromptsAndEqualPoints) {
  Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
  Settings(90, 1, 30, 12, 1);
  ASSERT_TRUE(h->StartMenu(kRevolve));
  h->DialogOk();
  EXPECT_EQ(h->last_prompt(), "回転体を作成する軸の一点目を指示");
  h->Type("0,0,0");
  EXPECT_EQ(h->last_prompt(), "回転体を作成する軸の二点目を指示");
  const int beeps = h->beeps();
  h->Type("0,0,0");
  EXPECT_EQ(h->beeps(), beeps + 1);
  EXPECT_EQ(h->last_prompt(), "回転体を作成する軸の二点目を指示");
  // The right button goes back to the first point.
  h->ClickAt(0, 0, 2);
  EXPECT_EQ(h->last_prompt(), "回転体を作成する軸の一点目を指示");
  h->Type("0,0,0");
  h->Type("0,10,0");
  EXPECT_EQ(LiveOf(geometry::OBJ_PACKAGE).size(), 1u);
  // Without "KeepSel" the command asks for the next selection.
  EXPECT_NE(Command(), nullptr);
}

TEST_F(RevolveTest, FaceQuestionScripts) {
  struct Case {
    std::vector<int> answers;  // buttons; 27 is Escape
    bool first_reversed;
    int questions;
  };
  const Case cases[] = {
      // Right twice and left: the faces are not reversed.
      {{2, 2, 1, 1}, false, 4},
      {{2, 1, 1}, true, 3},
      // Escape: nothing changes and the second profile is not asked about.
      {{2, 27}, false, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
    Select(h->doc().AddLine(300, 0, 400, 0, 0, 0));
    Settings(90, 0, 90, 12, 0, 0, 1);
    ASSERT_TRUE(h->StartMenu(kRevolve));
    h->DialogOk();
    h->Type("0,0,0");
    for (int a : c.answers) {
      if (a == 27) h->QueueKey(27);
      else h->QueueClickAt(300, 300, a);
    }
    h->Type("0,100,0");
    const std::vector<std::string>& prompts = h->frame().prompts;
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), kFaceQuestion), c.questions);
    const auto packages = LiveOf(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 2u);
    const Loop first = testing::FaceAt(h->doc(), IndexOf(packages[0]) + 1);
    // Unreversed the face runs (100,0,0) -> (200,0,0) -> ...
    EXPECT_NEAR(first[1].x, c.first_reversed ? 0 : 200, 1e-9);
    if (CRevolve* cmd = Command()) {
      EXPECT_FALSE(cmd->face_check().active());
    }
    EXPECT_GE(h->view().records_drawn.size(), std::size_t(c.questions));
    EXPECT_EQ(h->profile().GetInt("Revolve", "bCheckLineFace", 0), 1);
  }
}

// A drawing that cannot take the second revolution: the first stays (in
// the run's undo step), nothing of the second, and the message.
TEST_F(RevolveTest, AFullDrawingKeepsNoHalfPackage) {
  h->LimitStore(20);
  Select(h->doc().AddLine(100, 0, 200, 0, 0, 0));
  Select(h->doc().AddLine(300, 0, 400, 0, 0, 0));
  Settings(90, 1, 30, 12, 0);
  ASSERT_TRUE(h->StartMenu(kRevolve));
  h->DialogOk();
  h->Type("0,0,0");
  h->Type("0,100,0");
  EXPECT_EQ(h->last_message(), kMemory);
  EXPECT_EQ(Command(), nullptr);
  const auto packages = LiveOf(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0]->nrec(), 1 + 3 * 5);
  // No loose face and no head counting only part of its faces.
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 0u);
  EXPECT_EQ(h->records(), IndexOf(packages[0]) + packages[0]->nrec());
}

// More records than a package head can count: the faces stand alone.
TEST_F(RevolveTest, ARevolutionBeyondOneHeadLeavesLooseFaces) {
  std::vector<double> xs, ys;
  for (int k = 0; k <= 80; ++k) {
    xs.push_back(100 + k * 10);
    ys.push_back(k % 2 ? 10 : 0);
  }
  const int i = AddPolyline(xs, ys, false);
  const std::vector<PrimitiveRecord> profile =
      ProfilePolygonOf(h->doc(), h->doc().RecordAt(i), h->doc().RecordAt(i)->nrec(), 36);
  ASSERT_EQ(profile.size(), 81u);
  RevolveSettings s;
  s.axis = {{0, 0, 0}, {0, 100, 0}};
  s.angle = 360;
  s.division = CalcRevolveDivision(360, 1, 30, 180);
  h->doc().BeginUndoStep();
  const int before = h->records();
  Revolution r;
  ASSERT_TRUE(RevolveProfile(&h->doc(), profile, s, &r));
  EXPECT_FALSE(r.packaged);
  EXPECT_EQ(r.first, before);
  EXPECT_EQ(r.end - r.first, 80 * 180 * 5);
  EXPECT_EQ(h->doc().RecordAt(r.first)->type(), geometry::OBJ_3DPOLY);
  // One fewer step fits a head: 1 + 80 x 163 x 5 < 65,535.
  s.division = CalcRevolveDivision(360, 0, 360.0 / 163, 12);
  ASSERT_TRUE(RevolveProfile(&h->doc(), profile, s, &r));
  EXPECT_TRUE(r.packaged);
  EXPECT_EQ(h->doc().RecordAt(r.first)->nrec(), r.end - r.first);
}

}  // namespace
}  // namespace commands::model3d
