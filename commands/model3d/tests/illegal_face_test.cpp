// ILFACE through the command harness: the check leaves the distorted
// figures selected and reports them; the repair replaces them, onto one
// plane or by triangles, asking figure by figure when wanted, in one undo
// step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/face_distortion.h"
#include "commands/model3d/face_repair.h"
#include "commands/model3d/illegal_face_command.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
using Dlg = CIllegalFaceDlg;

// Builds small drawings of flat and distorted faces, runs the command on them through its menu
// number and dialog, and compares live records, selection, report text and undo count afterwards.
// Run carries the command past OK; Report then reads the dialog, which stays open until
// DialogCancel. Whether a figure counts as distorted is decided by CheckFigure through Bits, so
// the expected selection follows the same test the repair is judged by. A run may move or replace
// records, so indexes taken before it are stale and the figures are looked up again with Live.
constexpr int kIlFace = 33275;
constexpr int kEscape = 27;

struct P {
  double x, y, z;
};

// Three corners lie in z = 0 and the third one, (100, 100), is 5 above them, so no single plane
// holds the four. Cut into two triangles, the same outline is free of distortion.
const std::vector<P> kLiftedQuad = {{0, 0, 0}, {100, 0, 0}, {100, 100, 5}, {0, 100, 0}};
const std::vector<P> kFlatSquare = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

// Gives the records of a closed 3D polygon without adding them to the drawing. The loop runs one
// step past the last corner and the modulo brings it back to the first, so 4 corners give 5
// points, which become a head and 4 edges: 5 records. `dx` shifts the figure in x, to let several
// stand side by side.
std::vector<PrimitiveRecord> PolygonRecords(const document::COrvaneDoc& doc,
                                            const std::vector<P>& points, double dx = 0) {
  std::vector<double> xs, ys, zs;
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const P& p = points[i % points.size()];
    xs.push_back(p.x + dx);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  // The buffer is one record larger than the point count; resize then cuts it to the number of
  // records Make3DPolyline reports. A longer run would carry unused records into the drawing or
  // into an enclosing face.
  std::vector<PrimitiveRecord> run(xs.size() + 1);
  run.resize(doc.Make3DPolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                zs.data(), 1));
  return run;
}

// A square face 0..300 at z 0 with a square hole at height `hole_z`.
std::vector<PrimitiveRecord> HoleFaceRecords(const document::COrvaneDoc& doc, double hole_z) {
  // The head is built by hand: a zeroed record with the current attributes, turned into a face
  // with holes. The outline's run has to follow it directly, then the hole's.
  std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
  doc.GetCurrentAttributes(face.data());
  face[0].set_type(geometry::OBJ_3DHOLE);
  Set(face.data(), geometry::fields::hole3d::nHole, std::uint16_t{1});
  const auto outline = PolygonRecords(doc, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {0, 300, 0}});
  // The hole runs the other way round from the outline: up in y first, where the outline goes
  // along x first.
  const auto hole = PolygonRecords(
      doc, {{100, 100, hole_z}, {100, 200, hole_z}, {200, 200, hole_z}, {200, 100, hole_z}});
  face.insert(face.end(), outline.begin(), outline.end());
  face.insert(face.end(), hole.begin(), hole.end());
  // The length is set last, when both runs are in: 1 + 5 + 5 = 11 records. Set before the inserts,
  // it would cover the head alone.
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  return face;
}

// Fixture holding one application with its drawing. The helpers pass figures around as record
// indexes, which hold until the command next changes the store.
class IllegalFaceTest : public ::testing::Test {
 protected:
  IllegalFaceTest() { Reset(); }
  // A fresh drawing and application (one per case of a table).
  void Reset() {
    // The old harness is destroyed before the new one is made; assignment alone would build the
    // second while the first still exists.
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
  }
  // Adds a finished run and returns the index of its head. The selection flag is written straight
  // to the record, so CountSelected has to follow to bring the drawing's own count into line.
  int Add(const std::vector<PrimitiveRecord>& run, bool select = true) {
    const int at = h->doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    if (select) {
      h->doc().SetPrimitiveFlags(at, geometry::kFlagSelected, 1);
      h->doc().CountSelected();
    }
    return at;
  }
  int AddPolygon(const std::vector<P>& points, double dx = 0) {
    return Add(PolygonRecords(h->doc(), points, dx));
  }
  // A package of faces (a closed solid by `byte17` 3) around the runs.
  int AddPackage(const std::vector<std::vector<PrimitiveRecord>>& members, std::uint8_t byte17) {
    std::vector<PrimitiveRecord> run(1, geometry::ZeroRecord());
    h->doc().GetCurrentAttributes(run.data());
    run[0].set_type(geometry::OBJ_PACKAGE);
    run[0].bytes[17] = byte17;
    for (const auto& m : members) run.insert(run.end(), m.begin(), m.end());
    // The package's length covers its head and the complete runs of its members, so it can be
    // known only after the loop.
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return Add(run);
  }
  // Turns the harness's pointers into indexes by their distance from the start of the store, since
  // RecordAt, Selected and Bits work on indexes.
  std::vector<int> Live(std::uint8_t type) {
    std::vector<int> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(static_cast<int>(r - h->doc().records()));
    return found;
  }
  bool Selected(int i) { return h->doc().RecordAt(i)->flag() & geometry::kFlagSelected; }
  // Returns the distortion bits of the figure at `i`, 0 for none. The second argument is the
  // number of used records from `i` to the end of the store, not the length of the figure.
  int Bits(int i) {
    const PrimitiveRecord* r = h->doc().RecordAt(i);
    return CheckFigure(r, h->doc().used_count() - i, nullptr);
  }
  // Opens the dialog, chooses the mode and presses OK; the run follows.
  void Run(int check_type, int repair_type, bool confirm) {
    // A failed ASSERT leaves this helper but not the test that called it, so the expectations
    // after a Run still execute.
    ASSERT_TRUE(h->StartMenu(kIlFace));
    ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
    ASSERT_NE(dialog, nullptr);
    // Both buttons of a pair are set, one on and one off, so the choice doesn't depend on what the
    // dialog showed when it opened. A `check_type` of 0 checks and anything else repairs; a
    // `repair_type` of 0 flattens and anything else cuts into triangles.
    dialog->UserSetChecked(check_type ? Dlg::kRepair : Dlg::kCheckOnly, true);
    dialog->UserSetChecked(check_type ? Dlg::kCheckOnly : Dlg::kRepair, false);
    dialog->UserSetChecked(repair_type ? Dlg::kTriangles : Dlg::kOntoPlane, true);
    dialog->UserSetChecked(repair_type ? Dlg::kOntoPlane : Dlg::kTriangles, false);
    dialog->UserSetChecked(Dlg::kConfirm, confirm);
    h->DialogOk();
  }
  // With no dialog open the placeholder text makes the comparison fail readably instead of going
  // through a null pointer.
  std::string Report() {
    ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
    return dialog ? dialog->Text(Dlg::kReport) : "(no dialog)";
  }
  std::unique_ptr<draw::testing::DrawHarness> h;
};

TEST_F(IllegalFaceTest, CheckKeepsTheDistortedFiguresSelectedAndReportsThem) {
  // Starts at 0 so that both the change to 1 during the command and the return to 0 after it can
  // be seen.
  h->app().settings.HighLight = 0;
  const int lifted = AddPolygon(kLiftedQuad);
  const int flat = AddPolygon(kFlatSquare, 200);
  // Three points lie in one plane however steep it is, so this triangle must not be reported in
  // spite of its heights of 70 and -20.
  const int triangle = AddPolygon({{0, 0, 0}, {100, 0, 70}, {0, 100, -20}}, 400);
  // The hole is flat in itself but 0.002 above the plane of its outline, which is enough for a
  // report. The next face, with its hole at 0, is the counterpart that passes.
  const int raised_hole = Add(HoleFaceRecords(h->doc(), 0.002));
  const int level_hole = Add(HoleFaceRecords(h->doc(), 0));
  const int line = h->doc().Add3DLine(0, 0, 0, 0, 0, 100);
  h->doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  const int records = h->records(), steps = h->undo_steps();
  // The triangle and confirmation options are switched on although this is a check: they must lead
  // to no change, and no answer is queued for a question.
  Run(0, 1, true);
  // The run moved the selection behind the rest: find the figures again.
  std::vector<int> polys = Live(geometry::OBJ_3DPOLY), holes = Live(geometry::OBJ_3DHOLE);
  ASSERT_EQ(polys.size(), 3u);
  ASSERT_EQ(holes.size(), 2u);
  int distorted = 0;
  for (int i : polys) {
    // Selection and distortion have to agree for each polygon. The count of 1 further down keeps
    // this from passing when neither is ever set.
    EXPECT_EQ(Selected(i), Bits(i) != 0);
    distorted += Selected(i);
  }
  for (int i : holes) EXPECT_EQ(Selected(i), Bits(i) != 0);
  EXPECT_EQ(distorted, 1);
  EXPECT_FALSE(Selected(Live(geometry::OBJ_3DLINE)[0]));
  // Two figures are the lifted quad and the face with the raised hole; the first gives the one
  // distorted polygon, the second the one distorted hole.
  EXPECT_EQ(Report(),
            "チェック結果\r\nゆがんだ面を持つ図形：2 個\r\nゆがんだポリゴン：1 個\r\n"
            "ゆがんだ穴ポリゴン：1 個");
  EXPECT_EQ(h->records(), records);
  EXPECT_EQ(h->undo_steps(), steps);
  EXPECT_FALSE(h->doc().IsModified());
  // Highlighting is on while the command runs and as it was afterwards.
  EXPECT_EQ(h->app().settings.HighLight, 1);
  h->DialogCancel();
  EXPECT_EQ(h->app().settings.HighLight, 0);
  (void)lifted, (void)flat, (void)triangle, (void)raised_hole, (void)level_hole;
}

TEST_F(IllegalFaceTest, RepairReplacesTheFigureInOneUndoStep) {
  // Flattening keeps one face of a head and 4 edges, 5 records. Cutting gives two triangles of a
  // head and 3 edges, 2 x 4 = 8 records.
  const struct {
    const char* name;
    int repair_type;
    int polygons;  // live faces afterwards
    int records;   // their records
  } cases[] = {
      {"onto a plane", kRepairOntoPlane, 1, 5},
      {"into triangles", kRepairIntoTriangles, 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AddPolygon(kLiftedQuad);
    const int steps = h->undo_steps();
    Run(1, c.repair_type, false);
    const std::vector<int> faces = Live(geometry::OBJ_3DPOLY);
    ASSERT_EQ(static_cast<int>(faces.size()), c.polygons);
    int records = 0;
    for (int f : faces) {
      EXPECT_EQ(Bits(f), 0);
      EXPECT_FALSE(Selected(f));
      records += h->doc().RecordAt(f)->nrec();
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(h->undo_steps(), steps + 1);
    EXPECT_EQ(Report(),
              "修復結果\r\n修復した図形：1 個\r\n修復したポリゴン：1 個\r\n修復した穴ポリゴン：0 個");
    EXPECT_TRUE(h->doc().IsModified());
    h->DialogCancel();
    // One undo after the dialog is closed has to bring back the quad with its distortion, not
    // merely a face in the same place.
    h->doc().OnEditUndo();
    const std::vector<int> back = Live(geometry::OBJ_3DPOLY);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(Bits(back[0]), kDistortedCorner);
  }
}

TEST_F(IllegalFaceTest, FlatRepairUsesThePlaneMostCornersAgreeWith) {
  // One corner of a flat pentagon lifted: the three corners next to it have
  // planes of their own, the other two lie in z = 0 and win.
  AddPolygon({{0, 0, 0}, {100, 0, 0}, {150, 80, 10}, {50, 150, 0}, {-50, 80, 0}});
  Run(1, kRepairOntoPlane, false);
  const std::vector<int> faces = Live(geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 1u);
  const PrimitiveRecord* head = h->doc().RecordAt(faces[0]);
  ASSERT_EQ(head->nrec(), 6);
  namespace l3 = geometry::fields::line3d;
  // Only the height of the lifted corner changes: (150, 80, 10) drops to (150, 80, 0) while its
  // plan position stays.
  const P expected[] = {{0, 0, 0}, {100, 0, 0}, {150, 80, 0}, {50, 150, 0}, {-50, 80, 0}};
  // Record k holds the edge that starts at corner k - 1. The lifted corner ends edge 2 and starts
  // edge 3, so both z values of an edge are checked; moving one alone would leave the outline
  // open.
  for (int k = 1; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(Get(head + k, l3::x1), expected[k - 1].x, 1e-9);
    EXPECT_NEAR(Get(head + k, l3::y1), expected[k - 1].y, 1e-9);
    EXPECT_NEAR(Get(head + k, l3::z1), 0, 1e-9);
    EXPECT_NEAR(Get(head + k, l3::z2), 0, 1e-9);
  }
}

TEST_F(IllegalFaceTest, ConfirmationAnswers) {
  const struct {
    const char* name;
    std::vector<int> answers;  // buttons; 0 the Escape key
    int repaired;              // of the two lifted quads, in order
  } cases[] = {
      {"left twice", {1, 1}, 2},
      {"right skips the first", {2, 1}, 1},
      {"Escape stops the run", {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AddPolygon(kLiftedQuad);
    AddPolygon(kLiftedQuad, 200);
    // The answers are queued before the run, because the question is asked and answered while
    // DialogOk is still at work. A single Escape is enough: it ends the run at the first quad and
    // the second is not asked about.
    for (int a : c.answers) {
      if (a == 0) h->QueueKey(kEscape);
      else h->QueueClickAt(500, 500, a);
    }
    Run(1, kRepairIntoTriangles, true);
    int triangles = 0, quads = 0;
    // A triangle has 4 records and an uncut quad 5, so the length of the head tells them apart.
    // Skipping the first quad leaves 2 triangles and 1 quad.
    for (int f : Live(geometry::OBJ_3DPOLY)) (h->doc().RecordAt(f)->nrec() == 4 ? triangles : quads)++;
    EXPECT_EQ(triangles, 2 * c.repaired);
    EXPECT_EQ(quads, 2 - c.repaired);
    EXPECT_NE(Report().find("修復した図形：" + std::to_string(c.repaired) + " 個"), std::string::npos);
    h->DialogCancel();
  }
}

TEST_F(IllegalFaceTest, PackageKeepsItsOtherMembersAndLosesTheClosedMark) {
  std::vector<PrimitiveRecord> line(1);
  h->doc().Make3DLine(line.data(), 0, 0, 0, 0, 0, 50);
  line.resize(1);
  const int package = AddPackage(
      {PolygonRecords(h->doc(), kLiftedQuad), PolygonRecords(h->doc(), kFlatSquare, 200), line}, 3);
  (void)package;
  Run(1, kRepairIntoTriangles, false);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  const int head = packages[0];
  const PrimitiveRecord* r = h->doc().RecordAt(head);
  // The package went in with 3, the closed mark, and comes out with 1, as its faces have been
  // replaced.
  EXPECT_EQ(r->bytes[17], 1);
  // Two triangles, the flat square unchanged and the 3D line.
  EXPECT_EQ(r->nrec(), 1 + 4 + 4 + 5 + 1);
  std::vector<int> member_types;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(h->doc().records(), head, h->doc().used_count()))
    member_types.push_back(h->doc().records()[m.index].type());
  // The triangles take the place of the quad, ahead of the square, and the line is still last.
  EXPECT_EQ(member_types, (std::vector<int>{geometry::OBJ_3DPOLY, geometry::OBJ_3DPOLY,
                                            geometry::OBJ_3DPOLY, geometry::OBJ_3DLINE}));
  EXPECT_EQ(Bits(head), 0);
  EXPECT_NE(Report().find("修復したポリゴン：1 個"), std::string::npos);
}

TEST_F(IllegalFaceTest, AFaceWithoutNormalIsNeverRepairedNorCounted) {
  // Four corners on the x axis enclose no area, so there is no normal and no plane to flatten
  // onto.
  const int flat_line = AddPolygon({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
  (void)flat_line;
  const int steps = h->undo_steps();
  Run(1, kRepairOntoPlane, false);
  const std::vector<int> faces = Live(geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(Bits(faces[0]), kZeroNormal);
  // The run adds its undo step even though no figure was repaired.
  EXPECT_EQ(h->undo_steps(), steps + 1);
  EXPECT_NE(Report().find("修復した図形：0 個"), std::string::npos);
}

// While the repair question is open an Undo or another command beeps and
// changes nothing.
class EditsDuringTheQuestion : public InputEventSource {
 public:
  explicit EditsDuringTheQuestion(draw::testing::DrawHarness* h) : h_(h) {}
  // Reports a message at all times, so that the waiting question comes round to DispatchOne.
  bool HasMessage() const override { return true; }
  bool DispatchOne() override {
    if (tried_) return h_->DispatchOne();
    // Set before the edits are tried, so they happen once and later calls go on to the harness,
    // where the answering click is queued.
    tried_ = true;
    const int beeps = h_->beeps();
    h_->doc().OnEditUndo();
    h_->doc().OnEditRedo();
    started = h_->app().OnMenuCommand(33088);  // CUBE
    refusals = h_->beeps() - beeps;
    return true;
  }
  // Both start at the failing values: if DispatchOne is never reached, the test can't pass by
  // accident.
  int refusals = 0;
  bool started = true;

 private:
  draw::testing::DrawHarness* h_;
  bool tried_ = false;
};

TEST_F(IllegalFaceTest, UndoIsRefusedWhileTheQuestionIsOpen) {
  // An earlier step that an Undo could take back.
  h->doc().BeginUndoStep();
  h->doc().MarkPrimitiveCreated(h->doc().Add3DLine(0, 0, 0, 10, 0, 0), 1);
  AddPolygon(kLiftedQuad);
  ASSERT_TRUE(h->StartMenu(kIlFace));
  ui::CCommandDialog* dialog = h->app().CurrentOptionDialog();
  // The options are set here and not through Run, as the event source has to be exchanged between
  // opening the dialog and pressing OK.
  dialog->UserSetChecked(Dlg::kRepair, true);
  dialog->UserSetChecked(Dlg::kCheckOnly, false);
  dialog->UserSetChecked(Dlg::kConfirm, true);
  EditsDuringTheQuestion edits(h.get());
  h->app().SetEventSource(&edits);
  h->QueueClickAt(500, 500, 1);
  h->DialogOk();
  // `edits` is a local object and goes before the harness does, so the application must not be
  // left pointing at it.
  h->app().SetEventSource(h.get());
  EXPECT_GE(edits.refusals, 2);
  EXPECT_FALSE(edits.started);
  // Two triangles show that the click was still accepted after the refused edits, and the one
  // remaining line that the earlier step was not undone.
  EXPECT_EQ(Live(geometry::OBJ_3DPOLY).size(), 2u);
  EXPECT_EQ(Live(geometry::OBJ_3DLINE).size(), 1u);
}

}  // namespace
}  // namespace commands::model3d
