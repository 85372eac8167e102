// Every edit survives a save and a reopen: each command runs on a drawing
// that holds every kind of figure, the drawing is saved as MPX and as MPZ
// and read back into a fresh document, and what was read must be what the
// drawing in memory shows; Undo after the save still takes the edit back,
// and the undone drawing saves as the original was, Redo as the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "commands/edit/explode_command.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/native_files.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/record_walk.h"

namespace commands::edit::testing {
namespace {

using command::testing::FakePicks;
using fileio::testing::FigureDifference;
using fileio::testing::LiveFigures;

constexpr int kDelete = 32813, kMoveByPoints = 32913, kCopyDrag = 32917, kRotate = 32816,
              kMirror = 32818, kScale = 32817, kBreakSingle = 32822, kDeleteInside = 33283,
              kCutSingle = 32820, kExplode = 33343;
constexpr int kEscape = 27;

// Where the figures the rows edit are.
struct Targets {
  int line = -1;       // (0, 0)-(10, 0), a break's target
  int circle = -1;     // at (40, 40)
  int arc = -1;
  int polyline = -1;   // only in the drawing of every kind
};

void AddEveryOtherKind(document::COrvaneDoc& doc);

// The first live figure of a type.
int FirstOf(const document::COrvaneDoc& doc, int type) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == type) return p.index;
  return -1;
}

// Lines, circles and arcs only, or with them one figure of every other
// kind, a dimension and a leader with the packages a read derives from
// them, and a text. (Curves and packages make the save's preparation
// compact the records on their own account; the plain drawing shows what
// happens without them.)
Targets MakeDrawing(document::COrvaneDoc& doc, bool every_kind) {
  doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.AddLine(0, 30, 100, 30, 0, 0);
  doc.AddCircle(40, 40, 5, 0, 0);
  doc.AddArc(60, 60, 8, 0, 120, 0, 0);
  doc.AddCircle(-40, 40, 5, 0, 0);
  doc.AddArc(-60, 60, 8, 0, 120, 0, 0);
  if (every_kind) AddEveryOtherKind(doc);
  // Found after the rebuild, which moves records.
  Targets t;
  t.line = FirstOf(doc, geometry::OBJ_LINE);
  t.circle = FirstOf(doc, geometry::OBJ_CIRCLE);
  t.arc = FirstOf(doc, geometry::OBJ_ARC);
  t.polyline = FirstOf(doc, geometry::OBJ_POLYLINE);
  return t;
}

void AddEveryOtherKind(document::COrvaneDoc& doc) {
  doc.AddPoint(-20, -20, 0, 1);
  doc.AddEllipse(80, 20, 10, 4, 30, 0, 0);
  doc.AddEllipticArc(90, 50, 10, 5, 0, 10, 200, 0, 0);
  const double xs[] = {0, 20, 20, 0}, ys[] = {100, 100, 120, 120};
  geometry::PrimitiveRecord buffer[8];
  doc.AddPrimitive(doc.MakePolyline(buffer, 4, xs, ys, 0, 0, 0, 0, 0), buffer);
  doc.AddText("ABC", 5, 140, 0);
  const double zs[] = {0, 5, 10, 15};
  doc.Add3DLine(0, 0, 0, 10, 10, 10);
  doc.Add3DPolyline(4, xs, ys, zs, 0);
  doc.AddLight(0, 0, 100, 0, 0, 0, 1);
  AddDimension(doc);
  AddLeader(doc);
  doc.RebuildDerivedRecordsAfterOpen(false);
}

struct Row {
  const char* name;
  std::function<void(EditHarness&, const Targets&)> edit;
  bool needs_every_kind = false;  // edits a figure the plain drawing lacks
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SaveRoundTrip : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    folder = fileio::testing::TestFolder(std::string("save_round_trip_") + GetParam().name);
  }

  // Saves the drawing under `name` and reads the file back: the figures read.
  std::vector<std::string> SaveAndRead(EditHarness& h, fileio::DrawingFileState* state,
                                       const std::string& name) {
    const std::filesystem::path path = folder / name;
    const auto before = LiveFigures(h.doc());
    const int undo_steps = h.doc().undo_count();
    EXPECT_TRUE(fileio::SaveDrawing(path, &h.doc(), state));
    EXPECT_EQ(FigureDifference(before, LiveFigures(h.doc())), "") << "the save changed the drawing";
    EXPECT_EQ(h.doc().undo_count(), undo_steps);
    // The header counts exactly the records written: they hold no gap and
    // their walk ends at the count, on the end marker.
    fileio::NativeFileContent content;
    EXPECT_TRUE(fileio::ParseNativeDrawing(fileio::testing::ReadBytes(path), &content));
    const auto* records = reinterpret_cast<const geometry::PrimitiveRecord*>(content.drawing.RecordBytes());
    const int count = content.drawing.record_count;
    int walked = 0;
    while (walked < count && records[walked].type() != geometry::OBJ_FREE &&
           records[walked].type() != geometry::EMARK)
      walked += geometry::RecordStep(records[walked]);
    EXPECT_EQ(walked, count) << "the records written run to the header's count";
    EXPECT_EQ(records[count].type(), geometry::EMARK);

    document::COrvaneDoc back;
    fileio::DrawingFileState back_state;
    EXPECT_TRUE(fileio::OpenDrawing(path, &back, &back_state));
    return LiveFigures(back);
  }

  std::filesystem::path folder;
};

TEST_P(SaveRoundTrip, EditUndoAndRedoSurviveSaveAndReopen) {
  for (const bool every_kind : {false, true}) {
    if (GetParam().needs_every_kind && !every_kind) continue;
    for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
      SCOPED_TRACE(std::string(name) + (every_kind ? ", every kind" : ", lines, circles and arcs"));
      EditHarness h;
      fileio::DrawingFileState state;
      const Targets targets = MakeDrawing(h.doc(), every_kind);
      const auto original = LiveFigures(h.doc());
      GetParam().edit(h, targets);
      h.Key(kEscape);
      h.Key(kEscape);
      ASSERT_GE(h.undo_steps(), 1) << "the edit was not made";
      const auto edited = LiveFigures(h.doc());
      ASSERT_NE(FigureDifference(original, edited), "") << "the edit changed nothing";
      EXPECT_EQ(FigureDifference(edited, SaveAndRead(h, &state, name)), "") << "after the edit";

      h.doc().OnEditUndo();
      EXPECT_EQ(FigureDifference(original, LiveFigures(h.doc())), "") << "Undo after the save";
      EXPECT_EQ(FigureDifference(original, SaveAndRead(h, &state, name)), "") << "after Undo";

      h.doc().OnEditRedo();
      EXPECT_EQ(FigureDifference(edited, LiveFigures(h.doc())), "") << "Redo after the save";
      EXPECT_EQ(FigureDifference(edited, SaveAndRead(h, &state, name)), "") << "after Redo";
    }
  }
}

const Row kRows[] = {
    {"DEL",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.line);
       h.StartMenu(kDelete);
     }},
    {"MOVE",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.circle);
       h.StartMenu(kMoveByPoints);
       h.DialogOk();
       h.ClickAt(0, -50);
       h.ClickAt(7, -45);
     }},
    {"COPY",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.circle);
       h.StartMenu(kCopyDrag);
       h.DialogOk();
       h.ClickAt(0, -50);
       h.ClickAt(30, -50);
     }},
    {"ROTATE",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.line);
       h.Select(t.arc);
       h.StartMenu(kRotate);
       ui::CCommandDialog* d = h.app().CurrentOptionDialog();
       if (d == nullptr) return;
       d->UserSetChecked(CRotateOptionDlg::kRotation, true);
       d->UserSetText(CRotateOptionDlg::kAngle, "90");
       h.DialogOk();
       h.ClickAt(-300, -300);
     }},
    {"MIRROR",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.arc);
       h.StartMenu(kMirror);
       h.DialogOk();
       h.ClickAt(-300, -300);
     }},
    {"SCALE",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.arc);
       h.StartMenu(kScale);
       h.DialogOk();
       h.ClickAt(-300, -300);
       h.ClickAt(-290, -300);
       h.ClickAt(-280, -300);
     }},
    {"BREAK",
     [](EditHarness& h, const Targets& t) {
       h.view().picks_script.nearest[FakePicks::At({5, 0})] = {0xFFFFFFFF, {{t.line, 0.5}}};
       h.StartMenu(kBreakSingle);
       h.ClickAt(5, 0);
       h.ClickAt(3, 2);
       h.ClickAt(6, -1);
     }},
    {"DELRI",
     [](EditHarness& h, const Targets&) {
       // The first line inside, the second cut by the rectangle.
       h.StartMenu(kDeleteInside);
       h.ClickAt(-1, -1);
       h.ClickAt(50, 35);
     }},
    {"CUT",
     [](EditHarness& h, const Targets& t) {
       h.view().picks_script.nearest[FakePicks::At({5, 0})] = {0xFFFFFFFF, {{t.line, 0.5}}};
       h.StartMenu(kCutSingle);
       h.ClickAt(5, 0);
       h.ClickAt(6, 3);
       h.ClickAt(8, 1);
     }},
    {"EXPLODE",
     [](EditHarness& h, const Targets& t) {
       h.Select(t.polyline);
       h.StartMenu(kExplode);
       if (ui::CCommandDialog* d = h.app().CurrentOptionDialog())
         d->UserSetChecked(CExplodeDlg::kPolyline, true);
       h.DialogOk();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(EditingCommands, SaveRoundTrip, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::edit::testing
