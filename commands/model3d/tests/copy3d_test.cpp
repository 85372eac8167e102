// COPY3D through the command harness on two in-memory drawings: the runs
// (series, array, rotation), the drop into the same or another drawing,
// the dialog and its pages, and the turns and offsets as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/copy3d_axis.h"
#include "commands/model3d/copy3d_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "ui/load_dialog_template.h"
#include "ui/spin.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;
namespace line = geometry::fields::line;
using D = CCopy3DDlg;

constexpr int kCopy3D = 33147;

struct P3 {
  double x, y, z;
};

class Copy3DTest : public ::testing::Test {
 protected:
  Copy3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  CCopy3D* Command() { return dynamic_cast<CCopy3D*>(h.app().current_command()); }
  CCopy3DDlg* Dialog() { return dynamic_cast<CCopy3DDlg*>(h.app().CurrentOptionDialog()); }
  bool Running() { return h.app().current_command() != nullptr; }
  // Escape and Cancel until the command has ended.
  void Stop() {
    for (int i = 0; i < 6 && Running(); ++i) {
      if (Dialog())
        h.DialogCancel();
      else
        h.ClickAt(500, 500, 2);  // the right button steps back
    }
    ASSERT_FALSE(Running());
  }
  void Store(const std::map<std::string, double>& values) {
    for (const auto& [key, value] : values) {
      if (key.rfind("Offset", 0) == 0 || key == "Angle" || key.rfind("Magnify", 0) == 0)
        h.app().WriteProfileDouble("Copy3D", key, value);
      else
        h.profile().WriteInt("Copy3D", key, static_cast<int>(value));
    }
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // A selected 3D line from (0, 0, 0) to (1, 0, 0), or from p to p + (1, 0, 0).
  int SelectedLine3D(P3 p = {0, 0, 0}, int group = 0) {
    const int i = h.doc().Add3DLine(p.x, p.y, p.z, p.x + 1, p.y, p.z);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
    Select(i);
    return i;
  }
  // The start points of the live 3D lines of a drawing, in record order.
  static std::vector<P3> Starts(document::COrvaneDoc& doc) {
    std::vector<P3> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      const PrimitiveRecord* r = doc.records() + p.index;
      if (r->type() == geometry::OBJ_3DLINE) out.push_back({Get(r, l3::x1), Get(r, l3::y1), Get(r, l3::z1)});
    }
    return out;
  }
  static std::vector<const PrimitiveRecord*> Lines3D(document::COrvaneDoc& doc) {
    std::vector<const PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      if (doc.records()[p.index].type() == geometry::OBJ_3DLINE) out.push_back(doc.records() + p.index);
    return out;
  }
  void ExpectStarts(const std::vector<P3>& want, const char* what) {
    const std::vector<P3> got = Starts(h.doc());
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " copy " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " copy " << i;
      EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << what << " copy " << i;
    }
  }
  draw::testing::DrawHarness h;
};

TEST_F(Copy3DTest, ArrayRunsAlongXThenYThenZInOneUndoStep) {
  const struct {
    const char* what;
    int nz;
    double dy;
    std::vector<P3> starts;  // the selection first, then the copies in order
  } cases[] = {
      {"z count 0", 0, 20, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 20, 0}, {10, 20, 0}, {20, 20, 0}}},
      {"z count 1",
       1,
       20,
       {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 20, 0}, {10, 20, 0}, {20, 20, 0},
        {0, 0, 5}, {10, 0, 5}, {20, 0, 5}, {0, 20, 5}, {10, 20, 5}, {20, 20, 5}}},
      // A spacing y of 0 leaves each layer one row, whatever the y count.
      {"spacing y 0", 1, 0, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 0, 5}, {10, 0, 5}, {20, 0, 5}}},
  };
  for (const auto& c : cases) {
    h.doc().InitDrawingData(2000);  // a clean drawing for each case
    const int steps = h.undo_steps();
    Store({{"nMode", 2}, {"OffsetX", 10}, {"OffsetY", c.dy}, {"OffsetZ", 5}, {"NumberX", 2},
           {"NumberY", 1}, {"NumberZ", c.nz}});
    SelectedLine3D();
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->page_switcher().current(), 2);
    h.DialogOk();
    ExpectStarts(c.starts, c.what);
    EXPECT_EQ(h.undo_steps(), steps + 1) << c.what;
    // Without "KeepSel" the selection is cleared and the next is asked for.
    EXPECT_EQ(h.doc().selected_count(), 0);
    EXPECT_TRUE(Running());
    Stop();
  }
}

TEST_F(Copy3DTest, ArraysOfFacesCopyEveryRecordOfEachFace) {
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(PlaceFace(&h.doc(), {}, {{double(i), 0, 0}, {i + 0.5, 0, 0}, {i + 0.5, 0.5, 0}, {double(i), 0.5, 0}}));
  h.doc().SelectAll(1, 0, 1);
  h.doc().CountSelected();
  const int before = h.doc().live_count();
  Store({{"nMode", 2}, {"OffsetX", 100}, {"OffsetY", 100}, {"OffsetZ", 100}, {"NumberX", 2},
         {"NumberY", 2}, {"NumberZ", 1}});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "");
  EXPECT_EQ(h.doc().live_count(), 18 * before);
}

TEST_F(Copy3DTest, NegativeArrayCountsCountAsZero) {
  Store({{"nMode", 2}, {"OffsetX", 10}, {"OffsetY", 20}, {"OffsetZ", 0}, {"NumberX", -3},
         {"NumberY", 1}});
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  ExpectStarts({{0, 0, 0}, {0, 20, 0}}, "negative x count");
}

TEST_F(Copy3DTest, RotationTurns3DFiguresAndCopies2DOnesInPlace) {
  Store({{"nMode", 3}, {"Number", 3}, {"Angle", 90}, {"nAxis", 2}});
  SelectedLine3D({1, 0, 0});
  Select(h.doc().AddLine(5, 5, 6, 5, 0, 0));
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
  h.ClickAt(0, 0);
  ExpectStarts({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, "rotation");
  int in_place = 0;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE && Get(r, line::x1) == 5 && Get(r, line::y1) == 5) ++in_place;
  EXPECT_EQ(in_place, 4);  // the line and three copies, unturned
  EXPECT_EQ(h.undo_steps(), 1);
  h.Key(command::kKeyEscape);
  h.doc().OnEditUndo();
  ExpectStarts({{1, 0, 0}}, "undone");
}

// A run's copies are made in one block: each copy still needs numbers of its
// own (groups with "GroupEach", block references with packages built for
// their turned place), not those of the copy it was made from.
TEST_F(Copy3DTest, EachCopyOfARunGetsItsOwnGroupsAndBlockPackages) {
  document::COrvaneDoc& doc = h.doc();
  const int start = doc.AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
  const int ref = doc.AddBlockReference("DOOR", 5, 5, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  doc.RegenerateBlockReferences(0);
  const int refno = doc.RecordAt(ref)->Get<std::uint16_t>(20);
  const int package = doc.FindBlockPackage(refno, 0);
  ASSERT_GE(package, 0);
  doc.SelectAll(0, 0, 1);
  Select(doc.FindReference(geometry::OBJ_BLOCK, refno, 0));
  Select(package);
  SelectedLine3D({1, 0, 0}, 3);
  Store({{"nMode", 3}, {"Number", 3}, {"Angle", 90}, {"nAxis", 2}, {"GroupChange", 1},
         {"GroupEach", 1}, {"GroupContinue", 1}});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  h.ClickAt(0, 0);
  ExpectStarts({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, "rotation");
  std::set<int> groups;
  for (const PrimitiveRecord* r : Lines3D(doc)) groups.insert(r->group());
  EXPECT_EQ(groups.size(), 4u) << "every copy a group of its own";
  EXPECT_EQ(groups.count(3), 1u);
  // Four references, each with a package of its own whose line starts at the
  // reference's turned insertion point.
  std::set<int> refnos;
  int packages = 0;
  for (const PrimitiveRecord* r : h.Live()) {
    packages += r->type() == geometry::OBJ_PACKAGE;
    if (r->type() != geometry::OBJ_BLOCK) continue;
    const int no = r->Get<std::uint16_t>(20);
    refnos.insert(no);
    const double x = r[1].Get<double>(16), y = r[1].Get<double>(24);
    const int own = doc.FindBlockPackage(no, 0);
    ASSERT_GE(own, 0) << no;
    bool starts_there = false;
    for (int i = own + 1; i < own + doc.RecordAt(own)->nrec(); ++i) {
      const PrimitiveRecord* m = doc.RecordAt(i);
      if (m->type() == geometry::OBJ_LINE)
        starts_there |= std::abs(Get(m, line::x1) - x) < 1e-9 && std::abs(Get(m, line::y1) - y) < 1e-9;
    }
    EXPECT_TRUE(starts_there) << "package of the reference at " << x << ", " << y;
  }
  EXPECT_EQ(refnos.size(), 4u);
  EXPECT_EQ(packages, 4);
  EXPECT_EQ(h.undo_steps(), 1);
  h.Key(command::kKeyEscape);
}

TEST_F(Copy3DTest, FreeAxisRefusesASecondPointOnTheCentre) {
  Store({{"nMode", 3}, {"Number", 1}, {"Angle", 180}, {"nAxis", 4}});
  SelectedLine3D({1, 0, 0});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "回転軸の２点目を指示");
  const int beeps = h.beeps();
  h.ClickAt(0, 0);  // no direction: refused, asked again
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 3);
  EXPECT_EQ(Starts(h.doc()).size(), 1u);
  // An axis along y turns the line over to -x.
  h.ClickAt(0, 10);
  ExpectStarts({{1, 0, 0}, {-1, 0, 0}}, "free axis");
  for (const PrimitiveRecord* r : Lines3D(h.doc())) {
    EXPECT_TRUE(std::isfinite(Get(r, l3::z1)));
    EXPECT_NEAR(Get(r, l3::z1), 0, 1e-9);
  }
}

TEST_F(Copy3DTest, AxisTurnsOfEveryKindAsATable) {
  const struct {
    int kind;
    P3 normal, direction;
    double angle;
    P3 from, to;  // a point of a 3D line and where the turn takes it
  } cases[] = {
      {0, {}, {}, 90, {0, 1, 0}, {0, 0, 1}},
      {1, {}, {}, 90, {0, 0, 1}, {1, 0, 0}},
      {2, {}, {}, 90, {1, 0, 0}, {0, 1, 0}},
      {3, {0, 0, 1}, {}, 90, {1, 0, 0}, {0, 1, 0}},  // the plan work plane is z
      {4, {}, {0, 0, 5}, 90, {1, 0, 0}, {0, 1, 0}},
      {4, {}, {3, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
      {4, {}, {0, -2, 0}, 90, {1, 0, 0}, {0, 0, 1}},
      {4, {}, {1, 1, 1}, 120, {1, 0, 0}, {0, 1, 0}},  // about the diagonal
      {3, {0, 1, 0}, {}, 180, {1, 0, 2}, {-1, 0, -2}},
  };
  for (const auto& c : cases) {
    std::vector<ElementaryTurn> turns;
    ASSERT_TRUE(AxisTurns(c.kind, {c.normal.x, c.normal.y, c.normal.z},
                          {c.direction.x, c.direction.y, c.direction.z}, c.angle, &turns));
    PrimitiveRecord run[2]{};
    run[0].set_type(geometry::OBJ_3DLINE);
    run[0].set_nrec(1);
    Set(&run[0], l3::x1, c.from.x);
    Set(&run[0], l3::y1, c.from.y);
    Set(&run[0], l3::z1, c.from.z);
    run[1] = geometry::EndMarkerRecord();
    TurnRecords(run, 1, {0, 0, 0}, turns);
    EXPECT_NEAR(Get(&run[0], l3::x1), c.to.x, 1e-9) << c.kind << " " << c.angle;
    EXPECT_NEAR(Get(&run[0], l3::y1), c.to.y, 1e-9) << c.kind << " " << c.angle;
    EXPECT_NEAR(Get(&run[0], l3::z1), c.to.z, 1e-9) << c.kind << " " << c.angle;
  }
  std::vector<ElementaryTurn> turns;
  EXPECT_FALSE(AxisTurns(4, {}, {0, 0, 0}, 90, &turns));
  EXPECT_TRUE(turns.empty());
  EXPECT_TRUE(AxisTurns(7, {}, {}, 90, &turns));
  EXPECT_TRUE(turns.empty());  // no such axis: no turn
}

TEST_F(Copy3DTest, AClickedOffsetDropsTheComponentAlongTheView) {
  const command::Point3d p{1, 2, 3}, q{11, 22, 33};
  const struct {
    int projection;
    bool typed;
    command::Point3d d;
  } cases[] = {
      {0, false, {10, 20, 0}}, {1, false, {10, 20, 0}}, {2, false, {0, 20, 30}},
      {4, false, {0, 20, 30}}, {3, false, {10, 0, 30}}, {5, false, {10, 0, 30}},
      {6, false, {10, 20, 30}}, {7, false, {10, 20, 30}}, {0, true, {10, 20, 30}},
      {3, true, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    const command::Point3d d = CopyOffset(c.projection, p, q, c.typed);
    EXPECT_EQ(d.x, c.d.x) << c.projection << c.typed;
    EXPECT_EQ(d.y, c.d.y) << c.projection << c.typed;
    EXPECT_EQ(d.z, c.d.z) << c.projection << c.typed;
  }
}

TEST_F(Copy3DTest, ATypedTargetKeepsItsHeight) {
  Store({{"nMode", 1}, {"bOffset", 0}, {"Number", 1}});
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.Type("10,0,5");
  ExpectStarts({{0, 0, 0}, {10, 0, 5}}, "typed target");
  Stop();
}

TEST_F(Copy3DTest, CtrlClicksTurnThePreviewAndTheNextDropByTheirSum) {
  h.app().settings.CtrlRAngle = 90;
  SelectedLine3D({1, 0, 0});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_EQ(Command()->ctrl_angle(), 180);
  ASSERT_FALSE(Command()->preview().empty());
  EXPECT_NEAR(Get(&Command()->preview()[0], l3::x1), -1, 1e-9);  // the preview turned
  EXPECT_EQ(h.undo_steps(), 0);  // no copy yet
  h.ClickAt(0, 0);
  ExpectStarts({{1, 0, 0}, {-1, 0, 0}}, "turned drop");
  EXPECT_EQ(Command()->ctrl_angle(), 0);
  Stop();
}

TEST_F(Copy3DTest, ContinuedGroupsTakeTheNextFreeNumberForEachCopy) {
  Store({{"nMode", 1}, {"OffsetX", 10}, {"OffsetY", 0}, {"OffsetZ", 0}, {"Number", 2},
         {"GroupChange", 1}, {"GroupContinue", 1}, {"GroupNo", 5}});
  SelectedLine3D({0, 0, 0}, 5);
  h.doc().Add3DLine(0, 50, 0, 1, 50, 0);
  h.doc().RecordAt(1)->set_group(6);
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  std::map<double, int> group_at;
  for (const PrimitiveRecord* r : Lines3D(h.doc()))
    if (Get(r, l3::y1) == 0) group_at[Get(r, l3::x1)] = r->group();
  EXPECT_EQ(group_at[0], 5);
  EXPECT_EQ(group_at[10], 7);
  EXPECT_EQ(group_at[20], 8);
}

TEST_F(Copy3DTest, DropsCopyTheLastDropAndTheMouseDropGoesIntoAnotherDrawing) {
  document::COrvaneDoc& other = h.other_doc();
  other.page_settings().annotation_ratio = 2;  // twice the source's entry-scale ratio
  SelectedLine3D({0, 0, 0});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "複写の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "複写の目的点を指示");
  EXPECT_FALSE(Command()->preview().empty());
  // Undo and redo are refused while the target is asked for.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(Command()->OnRedo(0), 1);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.undo_steps(), 1);
  ExpectStarts({{0, 0, 0}, {10, 0, 0}}, "first drop");
  // Into the second drawing: scaled by 2 about the base (10, 0) before the move.
  h.ClickAtIn(h.other_view(), 100, 100);
  const auto copies = Lines3D(other);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(copies[0], l3::x1), 100);
  EXPECT_DOUBLE_EQ(Get(copies[0], l3::y1), 100);
  EXPECT_DOUBLE_EQ(Get(copies[0], l3::x2), 102);
  EXPECT_EQ(other.undo_count(), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->doc(), &other);  // the next drop copies from there
  EXPECT_EQ(Starts(h.doc()).size(), 2u);
  h.Key(command::kKeyEscape);
  EXPECT_EQ(Command()->OnUndo(0), 0);
  other.OnEditUndo();
  EXPECT_TRUE(Lines3D(other).empty());
}

// A drop so far off that the copy would lose its figure (a level line's
// ends round into one point 1e25 along it; doubled into a drawing of twice
// the entry scale a coordinate passes the largest number) is refused with
// the beep, in this drawing or into another: neither drawing changes and
// the destination is asked again. A far drop the numbers take is copied.
TEST_F(Copy3DTest, ADropThatWouldLoseItsFigureIsAskedAgain) {
  struct Case {
    const char* what;
    bool into_other;
    double x2;
    const char* destination;
    bool refused;
  } cases[] = {
      {"along the line", false, 10000.75, "*1e25,0.25,0", true},
      {"along the line, into the other drawing", true, 10000.75, "*1e25,0.25,0", true},
      {"doubled past the largest number", true, 1e308, "*0.5,10.25,0", true},
      {"up, into the other drawing", true, 10000.75, "*0.5,0.25,1e25", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.doc().InitDrawingData(2000);
    document::COrvaneDoc& other = h.other_doc();
    other.InitDrawingData(2000);
    other.page_settings().annotation_ratio = 2;
    const int i = h.doc().Add3DLine(0.5, 0.25, 0, c.x2, 0.25, 0);
    Select(i);
    Store({{"nMode", 0}});
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    h.DialogOk();
    h.Type("*0.5,0.25,0");
    const int beeps = h.beeps(), steps = h.undo_steps(), target_steps = other.undo_count();
    if (c.into_other) h.app().SetActiveCommandView(&h.other_view());
    h.Type(c.destination);
    h.app().SetActiveCommandView(&h.view());
    EXPECT_EQ(h.beeps(), beeps + (c.refused ? 1 : 0));
    EXPECT_EQ(Lines3D(h.doc()).size(), c.refused || c.into_other ? 1u : 2u);
    EXPECT_EQ(Lines3D(other).size(), c.refused || !c.into_other ? 0u : 1u);
    EXPECT_EQ(h.undo_steps(), steps + (c.refused || c.into_other ? 0 : 1));
    EXPECT_EQ(other.undo_count(), target_steps + (c.refused || !c.into_other ? 0 : 1));
    ASSERT_NE(Command(), nullptr);
    if (c.refused) {
      EXPECT_EQ(Command()->doc(), &h.doc());
      EXPECT_EQ(h.last_prompt(), "複写の目的点を指示");
    } else {
      for (const PrimitiveRecord* r : Lines3D(other)) {
        EXPECT_EQ(Get(r, l3::z1), 1e25);
        EXPECT_EQ(Get(r, l3::x2) - Get(r, l3::x1), 2 * (c.x2 - 0.5));
      }
    }
    Stop();
  }
}

TEST_F(Copy3DTest, MessagesForCopiesOfNothingAndAFullDrawing) {
  // Typed spacings that are all 0: the dialog comes back.
  Store({{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 0}, {"OffsetZ", 0}});
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "複写間隔、または回転角度が０です。");
  ASSERT_NE(Dialog(), nullptr);
  // Spacing by two points that are the same: asked again.
  h.DialogPageSetChecked(D::kOffset, false);
  h.DialogOk();
  h.ClickAt(3, 3);
  h.ClickAt(3, 3);
  EXPECT_EQ(h.last_message(), "複写間隔が０です。");
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(3, 13);
  ExpectStarts({{0, 0, 0}, {0, 10, 0}}, "picked spacing");
  h.Key(command::kKeyEscape);
}

TEST_F(Copy3DTest, AFullDrawingEndsTheRunKeepingEarlierCopies) {
  // 400 selected lines: the first copy fits the drawing's 2,000 records,
  // the second would need more than the drawing may grow to.
  for (int k = 0; k < 400; ++k) SelectedLine3D({0, double(100 + k), 0});
  h.doc().SetRecordLimitForTesting(2000);
  Store({{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 1000}, {"OffsetZ", 0}, {"Number", 3}});
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "データがいっぱいです。複写コマンドを終了します。");
  EXPECT_FALSE(Running());
  EXPECT_EQ(Starts(h.doc()).size(), 800u);
  EXPECT_EQ(h.undo_steps(), 1);
}

// An array of more copies than a drawing can number ends the command with
// the full drawing's message before anything is copied (the moves of the
// copies, gathered first, once took the memory of the machine).
TEST_F(Copy3DTest, AnArrayOfMoreCopiesThanADrawingNumbersEndsWithTheFullMessage) {
  const struct {
    int nx, ny, nz;
  } cases[] = {{100000, 100000, 0}, {3000, 3000, 3000}, {2147483647, 2147483647, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " by " + std::to_string(c.ny) + " by " + std::to_string(c.nz));
    h.doc().InitDrawingData(2000);
    Store({{"nMode", 2}, {"OffsetX", 10.5}, {"OffsetY", 20.25}, {"OffsetZ", 5.75}, {"NumberX", c.nx},
           {"NumberY", c.ny}, {"NumberZ", c.nz}});
    SelectedLine3D({1.5, 2.25, 3.75});
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    h.DialogOk();
    EXPECT_EQ(h.last_message(), "データがいっぱいです。複写コマンドを終了します。");
    EXPECT_FALSE(Running());
    ExpectStarts({{1.5, 2.25, 3.75}}, "the line alone");
  }
}

// A series or an array whose farthest copy would lose its figure (the ends
// of a level 3D line round into one point 1e25 along it, which the save
// drops) is refused with the beep and the dialog again, and nothing is
// copied; one the numbers take is copied with the line's ends.
TEST_F(Copy3DTest, ARunWhoseFarthestCopyWouldLoseItsFigureIsRefused) {
  const struct {
    const char* what;
    std::map<std::string, double> values;
    std::size_t lines;  // when copied: the line and its copies
    P3 last;            // where the last copy starts, when copied
  } cases[] = {
      {"a series along the line", {{"nMode", 1}, {"OffsetX", 1e25}, {"OffsetY", 0}, {"OffsetZ", 0}, {"Number", 1}}, 0, {}},
      {"a series up", {{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 0}, {"OffsetZ", 1e25}, {"Number", 2}}, 3,
       {1.5, 2.25, 3.75 + 2e25}},
      {"a series past the numbers",
       {{"nMode", 1}, {"OffsetX", 0}, {"OffsetY", 8e307}, {"OffsetZ", 0}, {"Number", 3}}, 0, {}},
      {"an array along the line",
       {{"nMode", 2}, {"OffsetX", 6e24}, {"OffsetY", 10.5}, {"OffsetZ", 20.25}, {"NumberX", 2}, {"NumberY", 1},
        {"NumberZ", 1}, {"bNumXCheck", 1}, {"bNumYCheck", 1}, {"bNumZCheck", 1}},
       0, {}},
      {"an array only up far",
       {{"nMode", 2}, {"OffsetX", 10.5}, {"OffsetY", 20.25}, {"OffsetZ", 1e25}, {"NumberX", 1}, {"NumberY", 1},
        {"NumberZ", 1}, {"bNumXCheck", 1}, {"bNumYCheck", 1}, {"bNumZCheck", 1}},
       8, {12, 22.5, 3.75 + 1e25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.doc().InitDrawingData(2000);
    Store(c.values);
    Store({{"bOffset", 1}, {"bOffsetXCheck", 1}, {"bOffsetYCheck", 1}, {"bOffsetZCheck", 1}});
    SelectedLine3D({1.5, 2.25, 3.75});
    const int steps = h.undo_steps(), beeps = h.beeps();
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    h.DialogOk();
    const auto lines = Lines3D(h.doc());
    if (c.lines == 0) {
      EXPECT_EQ(h.beeps(), beeps + 1);
      EXPECT_EQ(h.undo_steps(), steps);
      ExpectStarts({{1.5, 2.25, 3.75}}, "the line alone");
      EXPECT_NE(Dialog(), nullptr) << "the dialog is not back";
      EXPECT_TRUE(Running());
    } else {
      EXPECT_EQ(h.beeps(), beeps);
      EXPECT_EQ(h.undo_steps(), steps + 1);
      ASSERT_EQ(lines.size(), c.lines);
      for (const PrimitiveRecord* l : lines)
        EXPECT_EQ(Get(l, l3::x2) - Get(l, l3::x1), 1) << "a copy lost its length";
      EXPECT_EQ(Get(lines.back(), l3::x1), c.last.x);
      EXPECT_EQ(Get(lines.back(), l3::y1), c.last.y);
      EXPECT_EQ(Get(lines.back(), l3::z1), c.last.z);
    }
    Stop();
  }
}

TEST_F(Copy3DTest, LayerChangeLastsOneRunUnlessLayerOnce) {
  SelectedLine3D();
  for (int once : {-1, 0, 1}) {
    Store({{"LayerChange", 1}});
    if (once >= 0) Store({{"bLayerOnce", once}});
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Command()->settings().LayerChange, once == 1 ? 1 : 0) << once;
    h.DialogCancel();
    EXPECT_FALSE(Running());
  }
  // "bLayerOnce" is never written.
  h.profile().WriteInt("Copy3D", "bLayerOnce", 7);
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Copy3D", "bLayerOnce", 0), 7);
  h.Key(command::kKeyEscape);
}

TEST_F(Copy3DTest, TheFirstStartShowsTheMousePageWithDraggingAndEverySpacingOn) {
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->page_switcher().current(), 0);
  EXPECT_TRUE(Dialog()->ShownPage()->Checked(D::kDrag));
  EXPECT_EQ(Dialog()->ShownPage()->Selection(D::kAxisList), 2);
  ASSERT_TRUE(h.DialogSelectTab(1));
  for (int id : {D::kOffset, D::kOffXCheck, D::kOffYCheck, D::kOffZCheck})
    EXPECT_TRUE(Dialog()->ShownPage()->Checked(id)) << id;
  h.DialogCancel();
}

TEST_F(Copy3DTest, DialogOpensOnTheStoredModeAndStoresTheTabAtOk) {
  Store({{"nMode", 2}, {"nAxis", 2}});
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->caption(), "複写(3D)");
  const ui::ControlState& tabs = Dialog()->Control(D::kTabs);
  ASSERT_EQ(tabs.items.size(), 4u);
  EXPECT_EQ(tabs.items[2], "配列");
  EXPECT_EQ(Dialog()->page_switcher().current(), 2);
  // The free axis chosen on "回転" shows as the work plane on "マウス" and
  // "直列", and stays so when taken back.
  ASSERT_TRUE(h.DialogSelectTab(3));
  h.DialogPageSetChecked(D::kAxisZ, false);
  h.DialogPageSetChecked(D::kAxisFree, true);
  h.DialogPageSetText(D::kRotAngle, "30");
  ASSERT_TRUE(h.DialogSelectTab(0));
  EXPECT_EQ(Dialog()->ShownPage()->Selection(D::kAxisList), 3);
  ASSERT_TRUE(h.DialogSelectTab(1));
  EXPECT_EQ(Dialog()->ShownPage()->Selection(D::kAxisList), 3);
  ASSERT_TRUE(h.DialogSelectTab(3));
  EXPECT_TRUE(Dialog()->ShownPage()->Checked(D::kAxisPlane));
  EXPECT_EQ(Dialog()->ShownPage()->Text(D::kRotAngle), "30");
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Copy3D", "nMode", -1), 3);
  EXPECT_EQ(h.profile().GetInt("Copy3D", "nAxis", -1), 3);
  EXPECT_EQ(h.profile().GetInt("COPY3D", "DialogPage", -1), 3);
  EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
}

TEST_F(Copy3DTest, CancelKeepsTheTabAndSpinStepsButWritesNothing) {
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  ASSERT_TRUE(h.DialogSelectTab(1));
  Dialog()->ShownPage()->Spin(D::kOffsetX).real_step = 25;
  h.DialogPageSetText(D::kOffsetX, "40");
  CCopy3D* command = Command();
  h.DialogCancel();
  EXPECT_FALSE(Running());
  EXPECT_EQ(command->settings().nMode, 1);
  EXPECT_EQ(command->settings().IncrementOffsetX, 25);
  EXPECT_EQ(command->settings().OffsetX, 0);
  EXPECT_EQ(h.profile().GetInt("Copy3D", "nMode", -1), -1);
}

TEST_F(Copy3DTest, LayerAndGroupOutsideTheirRangesAreRefusedOnOk) {
  SelectedLine3D();
  const struct {
    int check, field;
    const char* text;
  } cases[] = {{D::kLayerChange, D::kLayerNo, "256"},
               {D::kLayerChange, D::kLayerNo, "0"},
               {D::kGroupCheck, D::kGroupNo, "65536"},
               {D::kGroupCheck, D::kGroupNo, "-1"}};
  for (const auto& c : cases) {
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    ASSERT_TRUE(h.StartMenu(kCopy3D));
    ASSERT_TRUE(h.DialogSelectTab(0));
    h.DialogPageSetChecked(c.check, true);
    h.DialogPageSetText(c.field, c.text);
    const std::size_t messages = h.user().messages.size();
    h.DialogOk();
    ASSERT_NE(Dialog(), nullptr) << c.text;  // still open
    EXPECT_EQ(h.user().messages.size(), messages + 1) << c.text;
    // Without the change the number is not held against it.
    h.DialogPageSetChecked(c.check, false);
    h.DialogOk();
    EXPECT_EQ(Dialog(), nullptr) << c.text;
    Stop();
  }
}

TEST_F(Copy3DTest, ADialogWithoutAllItsPagesIsNeverShown) {
  SelectedLine3D();
  CCopy3D* command = nullptr;
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  command = Command();
  ASSERT_NE(command, nullptr);
  h.DialogCancel();
  command->dialog().page_templates[2] = 1;  // names no template
  const int beeps = h.beeps();
  h.StartMenu(kCopy3D);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_FALSE(Running());
  command->dialog().page_templates[2] = D::kArrayPage;
}

TEST_F(Copy3DTest, ThePagesAreFoundThroughTheOneTemplateLookup) {
  CCopy3DDlg dialog;  // declares its templates
  for (int id : {D::kTemplateId, D::kMousePage, D::kSeriesPage, D::kArrayPage, D::kRotatePage}) {
    const ui::DialogTemplate* t = ui::LoadDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_EQ(t, ui::LoadDialogTemplate(id));
    for (const ui::ControlDecl& c : t->controls)
      if (c.id != -1) EXPECT_EQ(t->Find(c.id), &c) << id << " " << c.id;
  }
  // Every button the pages name is there.
  const ui::DialogTemplate& array = *ui::LoadDialogTemplate(D::kArrayPage);
  for (int id : {D::kNumXZero, D::kNumYZero, D::kNumZZero, D::kNumXOne, D::kNumZEval, D::kOffZPick,
                 D::kOffZCopy, D::kGroupFree, D::kGroupPick})
    EXPECT_NE(array.Find(id), nullptr) << id;
}

TEST_F(Copy3DTest, AngleAndLayerPicksTakeTheirValuesFromTheDrawing) {
  const int line = SelectedLine3D();
  geometry::PrimitiveRecord* r = h.doc().RecordAt(line);
  r->set_attr(static_cast<std::uint16_t>((r->attr() & ~geometry::kLayerMask) | 12));
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  ASSERT_TRUE(h.DialogSelectTab(3));
  h.DialogPagePress(D::kRotAnglePick);
  EXPECT_EQ(h.last_prompt(), "角度の中心を指示");
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, -10);  // a turn of 270 is the angle of 90 between the directions
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->settings().Angle, 90);
  EXPECT_EQ(Dialog()->page_switcher().current(), 3);
  // The layer of a picked figure; nothing there: a beep and the pick again.
  ASSERT_TRUE(h.DialogSelectTab(0));
  h.DialogPagePress(D::kLayerPick);
  const int beeps = h.beeps();
  h.ClickAt(40, 40);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  const command::Point2i at = command::testing::FakeView::WorldToScreen(0, 0);
  h.view().picks[{at.x, at.y}] = line;
  h.ClickAt(0, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->settings().LayerChange, 1);
  EXPECT_EQ(Command()->settings().LayerNo, 12);
  EXPECT_TRUE(Dialog()->ShownPage()->Checked(D::kLayerChange));
  h.DialogCancel();
}

TEST_F(Copy3DTest, PageButtonsActOnTheirFields) {
  h.profile().WriteInt("General", "bEditCheck", 1);
  Store({{"bOffsetZCheck", 0}, {"bOffset", 0}});
  SelectedLine3D();
  ASSERT_TRUE(h.StartMenu(kCopy3D));
  ASSERT_TRUE(h.DialogSelectTab(2));
  ui::DialogModel* page = Dialog()->ShownPage();
  page->UserSetText(D::kOffsetX, "12");
  h.DialogPagePress(D::kOffZCopy);  // "=": Z takes X's text
  EXPECT_EQ(page->Text(D::kOffsetZ), "12");
  EXPECT_TRUE(page->Checked(D::kOffZCheck));  // typing ticks the direction and the spacing
  EXPECT_TRUE(page->Checked(D::kOffset));
  h.DialogPagePress(D::kOffZSign);
  EXPECT_EQ(page->Text(D::kOffsetZ), "-12");
  h.DialogPagePress(D::kOffZZero);
  EXPECT_EQ(page->Text(D::kOffsetZ), "0");
  h.DialogPagePress(D::kNumZOne);
  EXPECT_EQ(page->Text(D::kNumberZ), "1");
  h.DialogPagePress(D::kNumZZero);
  EXPECT_EQ(page->Text(D::kNumberZ), "0");
  EXPECT_TRUE(page->Checked(D::kNumZCheck));
  // "図面" beside the z spacing closes the dialog to measure in space.
  h.DialogPagePress(D::kOffZPick);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(3, 4);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->settings().OffsetZ, 5);
  EXPECT_EQ(Command()->settings().bOffsetZCheck, 1);
  EXPECT_EQ(Dialog()->page_switcher().current(), 2);
  EXPECT_EQ(Dialog()->ShownPage()->Text(D::kOffsetZ), "5");
  h.DialogCancel();
}

}  // namespace
}  // namespace commands::model3d
