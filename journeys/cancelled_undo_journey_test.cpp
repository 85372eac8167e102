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
  // From the command's start to half way through.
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
    {
      SCOPED_TRACE("Ctrl+Z after " + row.name + " left half way:\n" + undone.Describe());
      journeys::ExpectAllAsBefore(undone);
    }

    journey.Key(Qt::Key_A, Qt::ControlModifier);
    journey.Save();
    const journeys::DrawingDiff redone = journeys::DiffSinceKept(journey, drawn);
    ASSERT_TRUE(redone.read) << redone.error;
    SCOPED_TRACE("Ctrl+A after it:\n" + redone.Describe());
    journeys::ExpectAllAsBefore(redone);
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

// The arc moved from one drawing into another (its destination clicked in
// the other drawing's window): each drawing holds a step of its own. Ctrl+Z
// in the drawing it went to takes it out there, Ctrl+Z in the drawing it
// came from brings it back there as it was; Ctrl+A in each gives the move
// again. Both drawings are saved and compared with the independent reader.
TEST(CancelledUndoJourney, AFigureMovedIntoAnotherDrawingIsTakenBackInEach) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  const std::filesystem::path from = PickedDrawing(journey);
  const std::filesystem::path to = journey.WriteDrawing("TARGET.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000.5, 5000.25, 9000.75, 5000.25);
    doc.AddPrimitive(1, &r);
  });
  const auto keep = [&](const std::filesystem::path& file, const char* name) {
    const std::filesystem::path kept = journey.folder() / name;
    std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
    return kept;
  };
  const std::filesystem::path from_before = keep(from, "from_before.mpx"), to_before = keep(to, "to_before.mpx");
  journey.Start(std::vector<std::filesystem::path>{from, to});
  const auto to_window = [&](const char* item) {
    journey.Menu({QStringLiteral("ウィンドウ"), QString::fromUtf8(item)});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; }));
  };
  const auto save_both = [&] {
    to_window("1 CANCEL.MPX");
    journey.Save();
    to_window("2 TARGET.MPX");
    journey.Save();
  };
  const auto expect_same = [](const std::filesystem::path& a, const std::filesystem::path& b, const char* what) {
    const journeys::DrawingDiff diff = journeys::IndependentDiff(a, b, {"creundo", "delundo"});
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(std::string(what) + ":\n" + diff.Describe());
    journeys::ExpectAllAsBefore(diff);
  };

  to_window("1 CANCEL.MPX");
  journeys::RunSteps(journey, {Answer("OK"), Typed("MOVE"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25)});
  to_window("2 TARGET.MPX");
  journey.Click({30000.5, 20000.25});
  LeaveCommand(journey);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  save_both();
  const std::filesystem::path from_moved = keep(from, "from_moved.mpx"), to_moved = keep(to, "to_moved.mpx");
  {
    const journeys::IndependentDrawing there = journeys::ReadIndependently(to);
    ASSERT_TRUE(there.read) << there.error;
    ASSERT_EQ(there.arcs.size(), 1u) << "the arc did not go to the other drawing\n" << there.Describe();
    EXPECT_EQ(there.arcs[0].layer, kPicked.layer);
    EXPECT_EQ(there.arcs[0].color, kPicked.color);
  }

  // The key pressed in the drawing in front (TARGET.MPX, saved last), then
  // in the other; both saved and each compared with the drawing it should be.
  const auto in_each = [&](int key, const std::filesystem::path& from_wanted, const std::filesystem::path& to_wanted,
                           const char* after) {
    journey.Key(key, Qt::ControlModifier);
    to_window("1 CANCEL.MPX");
    journey.Key(key, Qt::ControlModifier);
    save_both();
    expect_same(from_wanted, from, (std::string("the drawing the arc came from, after ") + after).c_str());
    expect_same(to_wanted, to, (std::string("the drawing the arc went to, after ") + after).c_str());
  };
  in_each(Qt::Key_Z, from_before, to_before, "Ctrl+Z");
  in_each(Qt::Key_A, from_moved, to_moved, "Ctrl+A");
}

}  // namespace
