// Editing commands on a drawing whose figures lie on a shown layer, a
// locked one and a hidden one: a window or crossing round all of them
// takes only the figure of the shown, unlocked layer, so the figures of the
// locked and the hidden layer stay exactly as they were, as the
// independent reader's diff of the drawings saved before and after shows.
#include <gtest/gtest.h>

#include <QtCore/Qt>
#include <QtWidgets/QAbstractButton>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/layer/attribute_dialogs.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Step;
using journeys::Typed;
using journeys::Window;

// Layer 3 is locked, layer 4 hidden; the free figure's look is neither the
// current one nor theirs.
constexpr journeys::FigureAttributes kFree{2, 3, 5, 2, 2};
constexpr journeys::FigureAttributes kLocked{3, 4, 6, 3, 3};
constexpr journeys::FigureAttributes kHidden{4, 5, 7, 4, 1};

std::filesystem::path ThreeLayerDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("LAYERED.MPX", [](document::COrvaneDoc& doc) {
    const auto line = [&doc](double y, const journeys::FigureAttributes& look) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000.5, y, 15000.75, y);
      journeys::GiveAttributes(doc, doc.AddPrimitive(1, &r), look);
    };
    line(30000.25, kFree);
    line(25000.25, kLocked);
    journeys::GiveAttributes(doc, doc.AddArc(10000.5, 20000.25, 2000.75, 20, 160, 0, 0), kLocked);
    line(15000.25, kHidden);
    journeys::GiveAttributes(doc, doc.AddText("\x93\xfa\x96\x7b\x8c\xea", 6000.5, 12000.25, 0), kHidden);
    namespace le = document::layer_entry;
    doc.layer_table()[3].bytes[le::kFlags] |= le::kLocked;
    doc.layer_table()[4].bytes[le::kFlags] |= le::kHidden;
  });
}

// Dragged downwards: a window; upwards: a crossing.
const Step kWindowRoundAll = Window({3000.5, 34000.5}, {18000.5, 10000.5});
const Step kCrossingRoundAll = Window({3000.5, 10000.5}, {18000.5, 34000.5});

struct EditRow {
  std::string name;
  std::vector<Step> steps;
};

const std::vector<EditRow> kRows = {
    {"MOVE window", {Answer("OK"), Typed("MOVE"), kWindowRoundAll, At(20000.5, 20000.25), At(25000.5, 21000.25)}},
    {"MOVE crossing", {Answer("OK"), Typed("MOVE"), kCrossingRoundAll, At(20000.5, 20000.25), At(25000.5, 21000.25)}},
    {"COPY window", {Answer("OK"), Typed("COPY"), kWindowRoundAll, At(20000.5, 20000.25), At(25000.5, 21000.25)}},
    {"MIRROR window", {Answer("OK"), Typed("MIRROR"), kWindowRoundAll, At(20000.5, 5000.25), At(20000.5, 35000.25)}},
    {"STRETCH", {Answer("OK"), Typed("STRETCH"), At(13000.5, 34000.5), At(17000.5, 10000.5), At(15000.75, 20000.25),
                 At(16000.25, 21000.5)}},
    {"ACHANGE window", {journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                          // Layer 9 ticked: with nothing ticked ACHANGE changes nothing.
                          journeys::TypeOverControl(journey, commands::layer::kInsLayerBox, "9");
                          auto* box = qobject_cast<QAbstractButton*>(
                              journeys::DialogControl(journey, commands::layer::kInsLayerCheck));
                          ASSERT_NE(box, nullptr);
                          if (!box->isChecked()) journeys::ClickControl(journey, commands::layer::kInsLayerCheck);
                          journey.ClickDialogButton(QStringLiteral("OK"));
                        }),
                        Typed("ACHANGE"), kWindowRoundAll}},
};

// Escape until no command runs, cancelling dialogs on the way.
void LeaveCommand(journeys::Journey& journey) {
  for (int i = 0; i < 8 && (!journey.running_command().isEmpty() || journey.ActiveDialog()); ++i) {
    if (journey.ActiveDialog())
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    else
      journey.Escape();
    journey.Settle();
  }
}

TEST(HiddenLockedJourney, EditsLeaveLockedAndHiddenFiguresAlone) {
  for (const EditRow& row : kRows) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey;
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(ThreeLayerDrawing(journey));
    journey.Save();
    const std::filesystem::path kept = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
    journeys::RunSteps(journey, row.steps);
    LeaveCommand(journey);
    journey.Save();
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, kept);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    const auto before = journey.ReadBack(kept);
    ASSERT_NE(before, nullptr);
    bool free_changed = false;
    for (const journeys::DrawingDifference& d : diff.differences) {
      if (d.kind == journeys::DrawingDifference::kOther) continue;
      free_changed = true;
      if (d.before_record < 0 || d.before_record >= before->used_count()) continue;
      const int layer = before->records()[d.before_record].layer();
      if (layer == 3 || layer == 4) ADD_FAILURE() << "a figure of layer " << layer << " changed: " << d.line;
    }
    EXPECT_TRUE(free_changed) << "the free figure was not edited";
  }
}

// End-point snapping finds the end of a locked layer's line, never that of
// a hidden layer's: a click beside the hidden end lands where it was
// clicked.
TEST(HiddenLockedJourney, SnapsFindLockedEndsButNotHiddenOnes) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 1u);
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.Start(ThreeLayerDrawing(journey));
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({5000.5 + 300, 25000.25 + 200});
  journey.Click({15000.75 - 300, 15000.25 + 200});
  journey.RightClick({57000, 40000});
  LeaveCommand(journey);
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 4u);
  const auto& drawn = saved.lines.back();
  EXPECT_DOUBLE_EQ(drawn.x1, 5000.5);
  EXPECT_DOUBLE_EQ(drawn.y1, 25000.25);
  EXPECT_FALSE(drawn.x2 == 15000.75 && drawn.y2 == 15000.25) << "the click snapped to a hidden line's end";
  EXPECT_NEAR(drawn.x2, 15000.75 - 300, journeys::kClickTolerance);
  EXPECT_NEAR(drawn.y2, 15000.25 + 200, journeys::kClickTolerance);
}

}  // namespace
