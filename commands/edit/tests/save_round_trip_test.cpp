// Every edit survives a save and a reopen: each command runs on a drawing
// that holds every kind of figure, the drawing is saved as MPX and as MPZ
// and read back into a fresh document, and what was read must be what the
// drawing in memory shows; Undo after the save still takes the edit back,
// and the undone drawing saves as the original was, Redo as the edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/edit/delete_command.h"
#include "commands/edit/explode_command.h"
#include "commands/edit/pedit_command.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/tweezers_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::edit::testing {
namespace {

using command::testing::FakePicks;
using fileio::testing::LiveFigures;

constexpr int kDelete = 32813, kMoveByPoints = 32913, kCopyDrag = 32917, kRotate = 32816,
              kMirror = 32818, kScale = 32817, kBreakSingle = 32822, kDeleteInside = 33283,
              kCutSingle = 32820, kExplode = 33343, kDeleteOutside = 33284, kParallel = 32829,
              kOffset = 32797, kChamfer = 32826, kJoin = 32825, kDivide = 32830,
              kStretch = 32819, kTweezers = 32828, kPEdit = 33154;
constexpr int kEscape = 27;

struct Row {
  const char* name;
  std::function<void(EditHarness&, const Targets&)> edit;
  bool needs_every_kind = false;  // edits a figure the plain drawing lacks
  // Figures the edit needs that the drawing lacks, added before it is taken
  // as the original.
  std::function<void(document::COrvaneDoc&, Targets*)> prepare = nullptr;
};

// The view's pick finds a figure at a drawing point.
void Near(EditHarness& h, double x, double y, int index) {
  h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0.0}}};
}

// Ends a command that keeps its dialog or palette open after its edit.
void CloseDialog(EditHarness& h) {
  if (h.app().CurrentOptionDialog() != nullptr) h.DialogCancel();
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SaveRoundTrip : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    folder = fileio::testing::TestFolder(std::string("save_round_trip_") + GetParam().name);
  }

  std::filesystem::path folder;
};

TEST_P(SaveRoundTrip, EditUndoAndRedoSurviveSaveAndReopen) {
  for (const bool every_kind : {false, true}) {
    if (GetParam().needs_every_kind && !every_kind) continue;
    for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
      SCOPED_TRACE(std::string(name) + (every_kind ? ", every kind" : ", lines, circles and arcs"));
      EditHarness h;
      Targets targets = MakeDrawing(h.doc(), every_kind);
      if (GetParam().prepare) GetParam().prepare(h.doc(), &targets);
      const auto original = LiveFigures(h.doc());
      GetParam().edit(h, targets);
      h.Key(kEscape);
      h.Key(kEscape);
      ASSERT_GE(h.undo_steps(), 1) << "the edit was not made";
      fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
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
    {"DELA",
     [](EditHarness& h, const Targets&) {
       // The layer of the circle and the arc, picked from the dialog's list.
       h.StartMenu(kDelete);
       auto* d = dynamic_cast<CDeleteModeDlg*>(h.app().CurrentOptionDialog());
       if (d == nullptr) return;
       d->UserSetChecked(CDeleteModeDlg::kRadioLayer, true);
       d->UserSelect(CDeleteModeDlg::kLayer, 11);  // items start at layer 1
       h.DialogOk();
       CloseDialog(h);
     },
     false,
     [](document::COrvaneDoc& doc, Targets* t) {
       doc.RecordAt(t->circle)->set_attr(12);
       doc.RecordAt(t->arc)->set_attr(12);
     }},
    {"DELRO",
     [](EditHarness& h, const Targets&) {
       // Everything outside goes, the second line is cut by the rectangle.
       h.StartMenu(kDeleteOutside);
       h.ClickAt(-1, -1);
       h.ClickAt(50, 35);
     }},
    {"PARALLEL",
     [](EditHarness& h, const Targets& t) {
       h.profile().WriteInt("Duplicate", "Type", 0);
       h.profile().WriteInt("Duplicate", "Plan", 0);
       h.profile().WriteInt("Duplicate", "CopyNum", 2);
       h.app().WriteProfileDouble("Duplicate", "Single", 15);
       Near(h, 5, 0, t.line);
       h.StartMenu(kParallel);
       h.DialogOk();
       h.ClickAt(5, 0);
       h.ClickAt(5, -10);
     }},
    {"OFFSET",
     [](EditHarness& h, const Targets& t) {
       h.app().WriteProfileDouble("Offset", "Offset", 7);
       h.profile().WriteInt("Offset", "BaseChk", 1);
       for (const char* key : {"PolyLineChk", "AutomaticChk", "FreeModeChk", "ActiveChk"})
         h.profile().WriteInt("Offset", key, 0);
       Near(h, 5, 0, t.line);
       h.StartMenu(kOffset);
       h.DialogOk();
       h.ClickAt(5, 0);
       h.ClickAt(5, -30);
     }},
    {"CHAMFER",
     [](EditHarness& h, const Targets& t) {
       h.profile().WriteInt("Chamfer", "Figure", 0);
       h.profile().WriteInt("Chamfer", "Continue", 0);
       h.profile().WriteInt("Chamfer", "DistanceChk", 0);
       h.profile().WriteInt("Chamfer", "ActiveChk", 0);
       h.app().WriteProfileDouble("Chamfer", "Distance1", 100);
       h.app().WriteProfileDouble("Chamfer", "Distance2", 100);
       Near(h, 500, -2000, t.first_added);
       Near(h, 0, -1500, t.second_added);
       h.StartMenu(kChamfer);
       h.DialogOk();
       h.ClickAt(500, -2000);
       h.ClickAt(0, -1500);
     },
     false,
     [](document::COrvaneDoc& doc, Targets* t) {
       t->first_added = doc.AddLine(1000, -2000, 0, -2000, 0, 0);
       t->second_added = doc.AddLine(0, -2000, 0, -1000, 0, 0);
     }},
    {"JOIN",
     [](EditHarness& h, const Targets& t) {
       Near(h, 400, -3000, t.first_added);
       Near(h, 1000, -2400, t.second_added);
       h.StartMenu(kJoin);
       h.DialogOk();
       h.ClickAt(400, -3000);
       h.ClickAt(1000, -2400);
     },
     false,
     [](document::COrvaneDoc& doc, Targets* t) {
       t->first_added = doc.AddLine(0, -3000, 800, -3000, 0, 0);
       t->second_added = doc.AddLine(1000, -2800, 1000, -2000, 0, 0);
     }},
    {"DIVIDE",
     [](EditHarness& h, const Targets&) {
       // Two points divided in four with points.
       h.profile().WriteInt("Divide", "Type", 2);
       h.profile().WriteInt("Divide", "DivideNum", 4);
       h.profile().WriteInt("Divide", "Line", 1);
       h.profile().WriteString("Divide", "Length", "0");
       h.profile().WriteInt("Divide", "Side", 0);
       h.StartMenu(kDivide);
       h.DialogOk();
       h.ClickAt(0, 0);
       h.ClickAt(40, 0);
     }},
    {"STRETCH",
     [](EditHarness& h, const Targets&) {
       // The window over the second line's end at (100, 30).
       h.StartMenu(kStretch);
       h.DialogOk();
       h.ClickAt(95, 25);
       h.ClickAt(105, 35);
       h.ClickAt(100, 30);
       h.ClickAt(150, 30);
     }},
    {"TWEEZERS",
     [](EditHarness& h, const Targets& t) {
       h.profile().WriteInt("Tweezers", "Type", kTweezersStretch);
       h.view().picks_script.nearest[FakePicks::At({9, 0})] = {0xFFFFFFFF, {{t.line, 0.0}}};
       h.StartMenu(kTweezers);
       h.DialogOk();
       h.ClickAt(9, 0);
       h.ClickAt(14, 3);
     }},
    {"PEDIT",
     [](EditHarness& h, const Targets& t) {
       // The vertex at (20, 100) moved from the palette's first operation.
       h.StartMenu(kPEdit);
       auto* palette = dynamic_cast<CPEditDlg*>(h.app().CurrentOptionDialog());
       if (palette == nullptr) return;
       palette->PressButton(1610);
       h.RunUntilIdle();
       Near(h, 19, 100, t.polyline);
       h.ClickAt(19, 100);
       h.ClickAt(20, 100);
       h.ClickAt(30, 90);
       h.Key(kEscape);  // back to the palette
       CloseDialog(h);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(EditingCommands, SaveRoundTrip, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::edit::testing
