// An editing command left half way with Escape or its dialog's Cancel,
// then Ctrl+Z: the command made no step of its own, so Ctrl+Z takes back
// the step before it (a line the user drew) and leaves every figure the
// command had picked as it was; Ctrl+A brings the line back. The figures
// stand off the drawing's current attributes (another layer, colour,
// group, line type and width; an arc and a Japanese text) at fractional
// coordinates, and each state is saved with Ctrl+S and compared with the
// independent reader's diff.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::DrawingPoint;
using journeys::At;
using journeys::Right;
using journeys::Step;
using journeys::Typed;

constexpr journeys::FigureAttributes kPicked{5, 3, 4, 2, 3};

// A horizontal line and a vertical one meeting at (5000.5, 20000.25), an
// arc above them and a text beside them.
std::filesystem::path PickedDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("CANCEL.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {5000.5, 20000.25, 15000.75, 20000.25}, {5000.5, 20000.25, 5000.5, 28000.5}}) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      journeys::GiveAttributes(doc, doc.AddPrimitive(1, &r), kPicked);
    }
    journeys::GiveAttributes(doc, doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0), kPicked);
    journeys::GiveAttributes(doc, doc.AddText("\x93\xfa\x96\x7b\x8c\xea", 20000.25, 30000.5, 0), kPicked);
  });
}

struct CancelledRow {
  std::string name;
  // From the command's start to its end, half way through.
  std::vector<Step> steps;
};

const DrawingPoint kOnLine{10000.5, 20000.25}, kOnArc{10000.5, 12001};

// Each row stops half way: the next click would change the drawing.
const std::vector<CancelledRow> kRows = {
    {"MOVE", {Answer("OK"), Typed("MOVE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25)}},
    {"COPY", {Answer("OK"), Typed("COPY"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25)}},
    {"ROTATE", {Answer("OK"), Typed("ROTATE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(15000.75, 20000.25)}},
    {"STRETCH", {Answer("OK"), Typed("STRETCH"), At(13000.5, 18000.5), At(17000.5, 22000.5), At(15000.75, 20000.25)}},
    {"MIRROR", {Answer("OK"), Typed("MIRROR"), At(kOnArc.x, kOnArc.y)}},
    {"CHAMFER", {Answer("OK"), Typed("CHAMFER"), At(kOnLine.x, kOnLine.y)}},
    {"BREAK", {Typed("BREAK"), At(kOnLine.x, kOnLine.y), At(8000.5, 20000.25)}},
    {"CUT", {Typed("CUT"), At(kOnLine.x, kOnLine.y)}},
    {"TRIM", {Typed("TRIM"), At(3000.5, 18000.5)}},
};

// Escape until the command ends, then the right button, which takes a
// command back to its dialog; the dialog is cancelled.
void LeaveCommand(journeys::Journey& journey) {
  for (int i = 0; i < 8 && !journey.running_command().isEmpty(); ++i) {
    if (journey.ActiveDialog())
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    else if (i < 3)
      journey.Escape();
    else
      journey.RightClick({57000, 40000});
    journey.Settle();
  }
}

TEST(CancelledUndoJourney, ACommandLeftHalfWayLeavesCtrlZToTheStepBefore) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(PickedDrawing(journey));
  int k = 0;
  for (const CancelledRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
    // The user's line, a step of its own.
    const double y = 33000.5 + 1000 * k++;
    journeys::RunSteps(journey, {Typed("LINE"), At(30000.5, y), At(40000.25, y), Right(), Right()});
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
    journey.Save();
    const std::filesystem::path drawn = journeys::KeepSavedDrawing(journey, "drawn.mpx");

    journeys::RunSteps(journey, row.steps);
    ASSERT_FALSE(journey.running_command().isEmpty()) << "the command ended before its last step";
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " still runs";
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    journey.Save();
    const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(undone.read) << undone.error;
    EXPECT_TRUE(undone.same()) << "Ctrl+Z after " << row.name << " left half way:\n" << undone.Describe();

    journey.Key(Qt::Key_A, Qt::ControlModifier);
    journey.Save();
    const journeys::DrawingDiff redone = journeys::DiffSinceKept(journey, drawn);
    ASSERT_TRUE(redone.read) << redone.error;
    EXPECT_TRUE(redone.same()) << "Ctrl+A after it:\n" << redone.Describe();
  }
}

// With the undo limit at 3, five lines drawn one step each: Ctrl+Z five
// times takes back the last three only, and Ctrl+A five times gives the
// three again; the drawing's own figures stay as they were throughout.
TEST(CancelledUndoJourney, TheUndoLimitKeepsTheOlderStepsAndRedoesTheRest) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "nUndoMax", 3u);
  journey.Start(PickedDrawing(journey));
  const std::filesystem::path opened = journeys::KeepSavedDrawing(journey, "opened.mpx");
  std::vector<double> heights;
  for (int i = 0; i < 5; ++i) {
    heights.push_back(33000.5 + 1000 * i);
    journeys::RunSteps(journey, {Typed("LINE"), At(30000.5, heights.back()), At(40000.25, heights.back()), Right(), Right()});
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  }
  journey.Save();
  const std::filesystem::path drawn = journeys::KeepSavedDrawing(journey, "drawn.mpx");
  const auto lines_added = [&] {
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, opened);
    EXPECT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.OnlyBefore().empty() && diff.FigureChanges().empty()) << diff.Describe();
    std::vector<double> ys;
    for (const journeys::DrawingDifference* added : diff.OnlyAfter()) {
      EXPECT_EQ(added->figure, "OBJ_LINE") << diff.Describe();
      const auto y = added->values.find("y1");
      if (y != added->values.end()) ys.push_back(y->second.number);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  for (int i = 0; i < 5; ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  std::vector<double> kept = lines_added();
  ASSERT_EQ(kept.size(), 2u) << "not the first two lines kept";
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(kept[i], journey.Landed({30000.5, heights[i]}).y, 1e-6);
  for (int i = 0; i < 5; ++i) journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff redone = journeys::DiffSinceKept(journey, drawn);
  ASSERT_TRUE(redone.read) << redone.error;
  EXPECT_TRUE(redone.same()) << "Ctrl+A did not give the three lines back:\n" << redone.Describe();
}

}  // namespace
