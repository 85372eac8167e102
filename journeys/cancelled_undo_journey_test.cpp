// An editing command left half way with Escape or its dialog's Cancel,
// then Ctrl+Z: the command made no step of its own, so Ctrl+Z takes back
// the step before it (a line the user drew) and leaves every figure the
// command had picked as it was; Ctrl+A brings the line back. So does an
// edit dialog closed with OK and nothing changed in it. The figures
// stand off the drawing's current attributes (another layer, colour,
// group, line type and width; an arc and a Japanese text) at fractional
// coordinates, and each state is saved with Ctrl+S and compared with the
// independent reader's diff. Edits of other kinds (an attribute change,
// the property sheet, a stretch with a length text, a hatch, a new text
// string, blocks and symbols) are each taken back and done again whole.
// A step taken back with Escape and given again edits as the straight
// steps do, and a run of edits of many kinds (packages, offsets, clipboard
// copies, cuts and pastes among them) goes back and forth one step at a
// time; a new edit after Ctrl+Z leaves Ctrl+A nothing to do.
#include <gtest/gtest.h>

#include <QtCore/Qt>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/layer/attribute_dialogs.h"
#include "commands/text/text_edit_dialogs.h"
#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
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

// Further commands of the edit, annotation and 3D menus, each stopped half
// way as the rows above are: a figure picked, a dialog of the pick shown,
// or a window's first corners given.
const std::vector<CancelledRow> kMoreEditRows = {
    {"OFFSET", {Answer("OK"), Typed("OFFSET"), At(kOnLine.x, kOnLine.y)}},
    {"PARALLEL", {Answer("OK"), Typed("PARALLEL"), At(kOnLine.x, kOnLine.y)}},
    {"DIVIDE", {Answer("OK"), Typed("DIVIDE"), At(kOnArc.x, kOnArc.y)}},
    {"JOIN", {Answer("OK"), Typed("JOIN"), At(kOnLine.x, kOnLine.y)}},
    {"TWEEZERS", {Answer("OK"), Typed("TWEEZERS"), At(14000, 20000.25)}},
    {"SCALE", {Answer("OK"), Typed("SCALE"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25)}},
    {"C2ARC", {Answer("OK"), Typed("C2ARC"), At(kOnLine.x, kOnLine.y)}},
    {"UNIFY", {Typed("UNIFY"), At(kOnLine.x, kOnLine.y)}},
    {"BREAKM", {Answer("OK"), Typed("BREAKM"), At(kOnLine.x, kOnLine.y), At(8000.5, 20000.25)}},
    {"CUTM", {Answer("OK"), Typed("CUTM"), At(5000.5, 24000.5), At(12000, 20000.25)}},
    {"COPYD", {Answer("OK"), Typed("COPYD"), At(kOnLine.x, kOnLine.y)}},
    {"MOVED", {Answer("OK"), Typed("MOVED"), At(kOnLine.x, kOnLine.y)}},
    {"STRETCHD", {Answer("OK"), Typed("STRETCHD"), At(13000.5, 18000.5), At(17000.5, 22000.5)}},
    {"PAINT", {Answer("OK"), Typed("PAINT"), At(kOnLine.x, kOnLine.y)}},
};
const std::vector<CancelledRow> kMoreAnnotationAnd3DRows = {
    {"TMOD", {Typed("TMOD"), At(20100.25, 30100.5)}},
    {"TEDIT", {Typed("TEDIT"), At(20100.25, 30100.5)}},
    {"PROPERTY", {Typed("PROPERTY"), At(kOnLine.x, kOnLine.y)}},
    {"DIM", {Answer("OK"), Typed("DIM"), At(kOnArc.x, kOnArc.y)}},
    {"LEADER", {Answer("OK"), Typed("LEADER"), At(kOnArc.x, kOnArc.y)}},
    {"DCHANGE", {Answer("OK"), Typed("DCHANGE"), At(kOnLine.x, kOnLine.y)}},
    {"HEIGHT", {Typed("HEIGHT"), At(kOnLine.x, kOnLine.y)}},
    {"MOVE3", {Answer("OK"), Typed("MOVE3"), At(kOnLine.x, kOnLine.y)}},
    {"ROTATE3", {Answer("OK"), Typed("ROTATE3"), At(kOnLine.x, kOnLine.y)}},
    {"MIRROR3", {Answer("OK"), Typed("MIRROR3"), At(kOnLine.x, kOnLine.y)}},
    {"COPY3", {Answer("OK"), Typed("COPY3"), At(kOnLine.x, kOnLine.y)}},
    {"EXTRUDE", {Answer("OK"), Typed("EXTRUDE"), At(kOnLine.x, kOnLine.y)}},
    {"STRETCH3", {Answer("OK"), Typed("STRETCH3"), At(13000.5, 18000.5), At(17000.5, 22000.5)}},
    {"DIVIDE3", {Answer("OK"), Typed("DIVIDE3"), At(kOnLine.x, kOnLine.y)}},
    {"PARALLEL3", {Answer("OK"), Typed("PARALLEL3"), At(kOnLine.x, kOnLine.y)}},
};

// Edit dialogs closed with OK and nothing changed in them: no step of their
// own either (the text modify dialog on the Japanese text; the property
// sheet on a line, the arc and the text; the attribute change with no box
// ticked and the dimension attribute change, each given a line).
const std::vector<CancelledRow> kUnchangedOkRows = {
    {"TMOD", {Typed("TMOD"), Answer("OK"), At(20100.25, 30100.5)}},
    {"PROPERTY of a line", {Typed("PROPERTY"), Answer("OK"), At(kOnLine.x, kOnLine.y)}},
    {"PROPERTY of the arc", {Typed("PROPERTY"), Answer("OK"), At(kOnArc.x, kOnArc.y)}},
    {"PROPERTY of the text", {Typed("PROPERTY"), Answer("OK"), At(20100.25, 30100.5)}},
    {"ACHANGE with nothing ticked", {Answer("OK"), Typed("ACHANGE"), At(kOnLine.x, kOnLine.y)}},
    {"DCHANGE of a line", {Answer("OK"), Typed("DCHANGE"), At(kOnLine.x, kOnLine.y)}},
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

// Saves the drawing and expects every figure as the drawing kept holds it;
// `what` names the moment in the failure.
void ExpectSavedAsKept(journeys::Journey& journey, const std::filesystem::path& kept,
                       const std::string& what) {
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, kept);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(what + ":\n" + diff.Describe());
  journeys::ExpectAllAsBefore(diff);
}

void LeaveEachHalfWayThenUndoAndRedo(const std::vector<CancelledRow>& rows) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(PickedDrawing(journey));
  int k = 0;
  for (const CancelledRow& row : rows) {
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
    ExpectSavedAsKept(journey, before, "Ctrl+Z after " + row.name + " left half way");
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    ExpectSavedAsKept(journey, drawn, "Ctrl+A after it");
  }
}

TEST(CancelledUndoJourney, ACommandLeftHalfWayLeavesCtrlZToTheStepBefore) {
  LeaveEachHalfWayThenUndoAndRedo(kRows);
}

TEST(CancelledUndoJourney, MoreEditCommandsLeftHalfWayLeaveCtrlZToTheStepBefore) {
  LeaveEachHalfWayThenUndoAndRedo(kMoreEditRows);
}

TEST(CancelledUndoJourney, AnnotationAnd3DCommandsLeftHalfWayLeaveCtrlZToTheStepBefore) {
  LeaveEachHalfWayThenUndoAndRedo(kMoreAnnotationAnd3DRows);
}

TEST(CancelledUndoJourney, AnEditDialogClosedWithOkAndNoChangeLeavesCtrlZToTheStepBefore) {
  LeaveEachHalfWayThenUndoAndRedo(kUnchangedOkRows);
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

// --- Edits of other kinds, each taken back whole by one Ctrl+Z and done
// again by one Ctrl+A: an attribute change of every attribute, the
// property sheet, a stretch of a line whose length text follows it, a
// scale of another such line, a line and a text linked by the dimension
// attribute command, a hatch, a text given a new two-line Japanese string,
// a block registered, placed and exploded, and a symbol placed and
// exploded; then all of them taken back and done again in turn. The
// figures stand off the current attributes at fractional coordinates; each
// state is saved with Ctrl+S and compared with the independent reader.

constexpr int kLinkedLength = 7;
constexpr DrawingPoint kChangedLine{3000.5, 3000.25}, kChangedArc{6000.5, 5000.25}, kChangedText{3000.5, 7500.5};
constexpr DrawingPoint kSheetLine{14000.5, 3000.25};
constexpr DrawingPoint kStretchedLine{24000.5, 3000.25}, kLengthText{24200.5, 3300.25};
constexpr DrawingPoint kHatched{40000.5, 6000.25};
constexpr double kHatchedRadius = 3000.25;
constexpr DrawingPoint kModifiedText{3000.5, 15000.25};
constexpr DrawingPoint kSquare{14000.5, 14000.25}, kPlaced{24000.5, 14000.25}, kSymbolAt{40000.5, 15000.25};
constexpr double kSide = 3000.25;
// A line and a text above its middle, to be linked by the dimension
// attribute command.
constexpr DrawingPoint kLinkedLine{24000.5, 24000.25}, kTextToLink{28000.5, 25000.25};
// Another line with a length text beside its start, to be scaled.
constexpr DrawingPoint kScaledLine{44000.5, 20000.25};
constexpr double kLinkedLineLength = 6000.25;

std::filesystem::path KindsDrawing(journeys::Journey& journey) {
  journey.WriteDrawing("MARK.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] :
         std::vector<std::array<double, 4>>{{-500.5, 0, 500.25, 0}, {0, -500.5, 0, 500.25}}) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      journeys::GiveAttributes(doc, doc.AddPrimitive(1, &r), {4, 6, 2, 3, 2});
    }
  });
  return journey.WriteDrawing("KINDS.MPX", [](document::COrvaneDoc& doc) {
    const auto picked = [&doc](int index) { journeys::GiveAttributes(doc, index, kPicked); };
    picked(doc.AddLine(kChangedLine.x, kChangedLine.y, kChangedLine.x + 6000.25, kChangedLine.y, 0, 0));
    picked(doc.AddArc(kChangedArc.x, kChangedArc.y, 1500.25, 20, 160, 0, 0));
    picked(doc.AddText("\x93\xfa\x96\x7b\x8c\xea", kChangedText.x, kChangedText.y, 0));
    picked(doc.AddLine(kSheetLine.x, kSheetLine.y, kSheetLine.x + 6000.25, kSheetLine.y, 0, 0));
    const int line = doc.AddLine(kStretchedLine.x, kStretchedLine.y, kStretchedLine.x + 6000.25, kStretchedLine.y, 0, 0);
    picked(line);
    doc.RecordAt(line)->set_linkno(kLinkedLength);
    const int text = doc.AddNumericText(6000.25, "", kLengthText.x, kLengthText.y, 0);
    picked(text);
    doc.RecordAt(text)->set_linkno(kLinkedLength);
    picked(doc.AddLine(kLinkedLine.x, kLinkedLine.y, kLinkedLine.x + 10000.25, kLinkedLine.y, 0, 0));
    picked(doc.AddText("abc", kTextToLink.x, kTextToLink.y, 0));
    const int owner = doc.AddLine(kScaledLine.x, kScaledLine.y, kScaledLine.x + kLinkedLineLength, kScaledLine.y, 0, 0);
    picked(owner);
    doc.RecordAt(owner)->set_linkno(kLinkedLength + 1);
    const int length = doc.AddNumericText(kLinkedLineLength, "", kScaledLine.x + 200.5, kScaledLine.y + 300.25, 0);
    picked(length);
    doc.RecordAt(length)->set_linkno(kLinkedLength + 1);
    picked(doc.AddCircle(kHatched.x, kHatched.y, kHatchedRadius, 0, 0));
    picked(doc.AddText("\x88\xea\x8a\x4b", kModifiedText.x, kModifiedText.y, 0));  // 一階
    const DrawingPoint s = kSquare;
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {s.x, s.y, s.x + kSide, s.y}, {s.x + kSide, s.y, s.x + kSide, s.y + kSide},
             {s.x + kSide, s.y + kSide, s.x, s.y + kSide}, {s.x, s.y + kSide, s.x, s.y}}) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      picked(doc.AddPrimitive(1, &r));
    }
  });
}

struct UndoneRow {
  std::string name;
  std::function<void(journeys::Journey&)> act;
  // What the edit did, from the diff of the drawing saved before and after.
  std::function<void(const journeys::DrawingDiff&)> expect;
};

// The list box's entry `steps` down from its first, chosen with the keys.
void ChooseEntry(journeys::Journey& journey, int id, int steps) {
  auto* box = qobject_cast<QComboBox*>(journeys::DialogControl(journey, id));
  ASSERT_NE(box, nullptr) << "no list box " << id;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < steps; ++i) QTest::keyClick(box, Qt::Key_Down);
  ASSERT_EQ(box->currentIndex(), steps);
}

void Tick(journeys::Journey& journey, int id) {
  if (!journeys::BoxTicked(journey, id)) journeys::ClickControl(journey, id);
  EXPECT_TRUE(journeys::BoxTicked(journey, id)) << "box " << id;
}

// Every figure the diff lists changed has exactly these fields changed.
void ExpectEachChanged(const journeys::DrawingDiff& diff, std::size_t figures, const std::string& fields) {
  const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
  EXPECT_EQ(changes.size(), figures) << diff.Describe();
  for (const journeys::FigureChange& change : changes) EXPECT_EQ(change.FieldNames(), fields) << change.figure;
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << diff.Describe();
}

// The line and its length text both changed, nothing else.
void ExpectLineAndItsLength(const journeys::DrawingDiff& diff) {
  bool line = false, text = false;
  for (const journeys::FigureChange& change : diff.FigureChanges()) {
    if (change.figure == "OBJ_LINE") line = change.fields.count("x2") == 1;
    if (change.figure == "OBJ_NUMTEXT") text = change.fields.count("value") == 1;
  }
  EXPECT_TRUE(line && text) << "the line and its length text did not both change:\n" << diff.Describe();
  EXPECT_EQ(diff.FigureChanges().size(), 2u) << diff.Describe();
}

const std::vector<UndoneRow> kUndoneRows = {
    {"ACHANGE of layer, colour, line type, width and group",
     [](journeys::Journey& journey) {
       namespace layer = commands::layer;
       journeys::RunSteps(journey, {journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                                      journeys::TypeOverControl(journey, layer::kInsLayerBox, "9");
                                      journeys::ChooseWithKeys(journeys::DialogControl(journey, layer::kInsColorBox),
                                                               QStringLiteral("006"));
                                      ChooseEntry(journey, layer::kInsLineTypeBox, 4);
                                      journeys::TypeOverControl(journey, layer::kInsWidthBox, "5");
                                      journeys::TypeOverControl(journey, layer::kInsGroupEdit, "8");
                                      for (int box : {layer::kInsLayerCheck, layer::kInsColorCheck, layer::kInsLineTypeCheck,
                                                      layer::kInsWidthCheck, layer::kInsGroupCheck})
                                        Tick(journey, box);
                                      journey.ClickDialogButton(QStringLiteral("OK"));
                                    }),
                                    Typed("ACHANGE"), journeys::Window({2000.5, 2000.5}, {11000.5, 10500.5}),
                                    Answer("キャンセル"), Right()});
     },
     [](const journeys::DrawingDiff& diff) { ExpectEachChanged(diff, 3, "color, group, layer, ltype, width"); }},
    {"the property sheet's colour",
     [](journeys::Journey& journey) {
       journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
       journey.Click({kSheetLine.x + 3000, kSheetLine.y});
       QWidget* sheet = journey.ActiveDialog();
       ASSERT_NE(sheet, nullptr) << "no property sheet after the pick";
       ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("属性"))) << "no attribute page";
       journeys::ChooseWithKeys(journeys::DialogControl(journey, 134), QStringLiteral("7"));
       journey.ClickDialogButton(QStringLiteral("OK"));
     },
     [](const journeys::DrawingDiff& diff) { ExpectEachChanged(diff, 1, "color"); }},
    {"STRETCH of a line with a length text",
     [](journeys::Journey& journey) {
       const double x2 = kStretchedLine.x + 6000.25;
       journeys::RunSteps(journey, {Answer("OK"), Typed("STRETCH"), At(x2 - 1000.5, kStretchedLine.y - 1000.5),
                                    At(x2 + 1500.5, kStretchedLine.y + 1000.5), At(x2, kStretchedLine.y),
                                    At(x2 + 2000.5, kStretchedLine.y), Answer("キャンセル"), Right()});
     },
     ExpectLineAndItsLength},
    {"SCALE of a line with a length text",
     [](journeys::Journey& journey) {
       const DrawingPoint l = kScaledLine;
       journeys::RunSteps(journey, {Answer("OK"), Typed("SCALE"), At(l.x + 4000.5, l.y), At(l.x, l.y),
                                    At(l.x + kLinkedLineLength, l.y), At(l.x + 3000.5, l.y), Answer("キャンセル"), Right()});
     },
     ExpectLineAndItsLength},
    {"寸法属性変更 linking a line and a text",
     [](journeys::Journey& journey) {
       constexpr int kAutomatic = 1038;
       journeys::RunSteps(journey, {journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                                      journeys::ClickControl(journey, kAutomatic);
                                      journey.ClickDialogButton(QStringLiteral("OK"));
                                    }),
                                    journeys::MenuItem("属性/寸法属性変更"), At(kLinkedLine.x + 5000.5, kLinkedLine.y),
                                    journeys::Nowhere()});
     },
     [](const journeys::DrawingDiff& diff) {
       // The line takes a link number; the text becomes the value text of
       // its length under the same number.
       const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
       ASSERT_EQ(changes.size(), 1u) << diff.Describe();
       EXPECT_EQ(changes[0].FieldNames(), "linkno");
       ASSERT_EQ(diff.OnlyBefore().size(), 1u);
       ASSERT_EQ(diff.OnlyAfter().size(), 1u);
       EXPECT_EQ(diff.OnlyBefore()[0]->figure, "OBJ_TEXT");
       EXPECT_EQ(diff.OnlyAfter()[0]->figure, "OBJ_NUMTEXT");
       EXPECT_NEAR(diff.OnlyAfter()[0]->values.at("value").number, 10000.25, 1e-6);
       EXPECT_EQ(diff.OnlyAfter()[0]->values.at("linkno").number, changes[0].fields.at("linkno").second.number);
     }},
    {"HATCH of a circle",
     [](journeys::Journey& journey) {
       journeys::RunSteps(journey, {Answer("OK"), Typed("HATCH"), At(kHatched.x + kHatchedRadius, kHatched.y),
                                    Answer("キャンセル"), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       EXPECT_GT(diff.OnlyAfter().size(), 3u) << diff.Describe();
       EXPECT_TRUE(diff.OnlyBefore().empty()) << diff.Describe();
     }},
    {"TMOD to two lines of Japanese",
     [](journeys::Journey& journey) {
       journeys::RunSteps(journey, {Typed("TMOD"), journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                                      journeys::TypeOverMultiLine(journey, commands::text::CTextModifyDlg::kEdit,
                                                                  "二階\n床ＡＢ");
                                      journey.ClickDialogButton(QStringLiteral("OK"));
                                    }),
                                    At(kModifiedText.x + 100.5, kModifiedText.y + 100.5), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
       ASSERT_EQ(changes.size(), 1u) << diff.Describe();
       EXPECT_EQ(changes[0].figure, "OBJ_TEXT");
     }},
    {"BLOCK of the square",
     [](journeys::Journey& journey) {
       constexpr int kBlockNameBox = 1036;
       journeys::RunSteps(journey, {journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                                      journeys::TypeOver(journeys::DialogControl(journey, kBlockNameBox), QStringLiteral("SQ"));
                                      journey.ClickDialogButton(QStringLiteral("OK"));
                                    }),
                                    Typed("BLOCK"),
                                    journeys::Window({kSquare.x - 1000.5, kSquare.y - 1000.5},
                                                     {kSquare.x + kSide + 1000.5, kSquare.y + kSide + 1000.5}),
                                    journeys::Prompt("ブロックの基点を指示"), Answer("キャンセル"), At(kSquare.x, kSquare.y)});
     },
     [](const journeys::DrawingDiff& diff) {
       EXPECT_EQ(diff.OnlyBefore().size(), 4u) << diff.Describe();
     }},
    {"BINSERT of the block",
     [](journeys::Journey& journey) {
       constexpr int kPlaceNameList = 1038;
       journeys::RunSteps(journey, {journeys::AnswerBy([](journeys::Journey& journey, QWidget*) {
                                      journeys::ClickListRow(journeys::DialogControl(journey, kPlaceNameList), QStringLiteral("SQ"));
                                      journey.ClickDialogButton(QStringLiteral("OK"));
                                    }),
                                    Typed("BINSERT"), At(kPlaced.x, kPlaced.y), Answer("キャンセル"), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       ASSERT_EQ(diff.OnlyAfter().size(), 1u) << diff.Describe();
       EXPECT_EQ(diff.OnlyAfter()[0]->figure, "OBJ_BLOCK");
     }},
    {"BEXPLODE of the placement",
     [](journeys::Journey& journey) {
       journeys::RunSteps(journey, {Typed("BEXPLODE"), At(kPlaced.x + 1500.5, kPlaced.y), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       EXPECT_EQ(diff.OnlyBefore().size(), 1u) << diff.Describe();
       EXPECT_EQ(diff.OnlyAfter().size(), 4u) << diff.Describe();
     }},
    {"SINSERT of the mark",
     [](journeys::Journey& journey) {
       journeys::RunSteps(journey, {Answer("OK"), Typed("SINSERT"), journeys::Prompt("シンボルの挿入位置を指示"),
                                    At(kSymbolAt.x, kSymbolAt.y), Answer("キャンセル"), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       ASSERT_EQ(diff.OnlyAfter().size(), 1u) << diff.Describe();
       EXPECT_EQ(diff.OnlyAfter()[0]->figure, "OBJ_SYMBOL");
     }},
    {"SEXPLODE of the mark",
     [](journeys::Journey& journey) {
       journeys::RunSteps(journey, {Typed("SEXPLODE"), At(kSymbolAt.x + 300.5, kSymbolAt.y), Right()});
     },
     [](const journeys::DrawingDiff& diff) {
       EXPECT_EQ(diff.OnlyBefore().size(), 1u) << diff.Describe();
       EXPECT_EQ(diff.OnlyAfter().size(), 2u) << diff.Describe();
     }},
};

TEST(CancelledUndoJourney, EachKindOfEditIsTakenBackAndDoneAgainWhole) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Stretch", "Dim", 2u);
  journey.SetSetting("Scale", "Dim", 1u);
  journey.SetSetting("AtrDim", "Type", 0u);
  journey.SetSetting("SymbolInsert", "Directory", journey.folder().string());
  journey.SetSetting("SymbolInsert", "FileName", std::string("MARK.MPX"));
  journey.Start(KindsDrawing(journey));
  const std::filesystem::path opened = journeys::KeepSavedDrawing(journey, "opened.mpx");
  for (const UndoneRow& row : kUndoneRows) {
    SCOPED_TRACE(row.name);
    journey.Save();
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
    row.act(journey);
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " still runs";
    journey.Save();
    const std::filesystem::path done = journeys::KeepSavedDrawing(journey, "done.mpx");
    const journeys::DrawingDiff edited = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(edited.read) << edited.error;
    ASSERT_FALSE(edited.same()) << "the edit changed nothing";
    {
      SCOPED_TRACE("the edit:\n" + edited.Describe());
      row.expect(edited);
    }

    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    journey.Save();
    const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(undone.read) << undone.error;
    {
      SCOPED_TRACE("Ctrl+Z after it:\n" + undone.Describe());
      journeys::ExpectAllAsBefore(undone);
    }
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    journey.Save();
    const journeys::DrawingDiff redone = journeys::DiffSinceKept(journey, done);
    ASSERT_TRUE(redone.read) << redone.error;
    SCOPED_TRACE("Ctrl+A after that:\n" + redone.Describe());
    journeys::ExpectAllAsBefore(redone);
  }

  // Every edit taken back in turn gives the drawing as it was opened, and
  // every one done again the drawing as the last left it: the same figures
  // with the same values, in whatever order the records now hold them.
  const auto expect_same_figures = [&journey](const std::filesystem::path& wanted, const char* what) {
    journey.Save();
    const journeys::IndependentDrawing want = journeys::ReadIndependently(wanted),
                                       got = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(want.read && got.read) << want.error << got.error;
    EXPECT_EQ(got.AddedSince(want).Describe(), "") << what << ": figures came";
    EXPECT_EQ(want.AddedSince(got).Describe(), "") << what << ": figures went";
  };
  journey.Save();
  const std::filesystem::path last = journeys::KeepSavedDrawing(journey, "last.mpx");
  for (std::size_t i = 0; i < kUndoneRows.size(); ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  expect_same_figures(opened, "every edit taken back");
  for (std::size_t i = 0; i < kUndoneRows.size(); ++i) journey.Key(Qt::Key_A, Qt::ControlModifier);
  expect_same_figures(last, "every edit done again");
}

// --- A step taken back with Escape half way and given again: the edit that
// follows is the one the steps give without the Escape, each figure off the
// current attributes. Each row's edit is compared with the straight run's
// through the independent reader, after a Ctrl+Z has taken that run back.
struct SteppedBackRow {
  std::string name;
  std::vector<Step> steps;
  // Escape after this many steps, then the last of them given again.
  std::size_t back_after;
};

const std::vector<SteppedBackRow> kSteppedBackRows = {
    {"MOVE destination", {Answer("OK"), Typed("MOVE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(6000.5, 21000.25)}, 4},
    {"COPY destination", {Answer("OK"), Typed("COPY"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25), At(12000.5, 11000.75)}, 4},
    {"ROTATE angle", {Answer("OK"), Typed("ROTATE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(15000.75, 20000.25), At(10000.5, 25000.5)}, 5},
    {"ROTATE reference", {Answer("OK"), Typed("ROTATE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(15000.75, 20000.25), At(10000.5, 25000.5)}, 4},
    {"MIRROR axis", {Answer("OK"), Typed("MIRROR"), At(kOnArc.x, kOnArc.y), At(0, 15000), At(20000, 15000.5)}, 4},
    {"SCALE second", {Answer("OK"), Typed("SCALE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(15000.75, 20000.25), At(10000.5, 20000.25)}, 5},
    {"SCALE first", {Answer("OK"), Typed("SCALE"), At(kOnLine.x, kOnLine.y), At(5000.5, 20000.25), At(15000.75, 20000.25), At(10000.5, 20000.25)}, 4},
    {"CHAMFER", {Answer("OK"), Typed("CHAMFER"), At(kOnLine.x, kOnLine.y), At(5000.5, 24000.5)}, 3},
    {"BREAK", {Typed("BREAK"), At(kOnLine.x, kOnLine.y), At(8000.5, 20000.25), At(9000.5, 20000.25)}, 3},
    {"OFFSET", {Answer("OK"), Typed("OFFSET"), At(kOnLine.x, kOnLine.y), At(kOnLine.x, 21000.5)}, 3},
    {"PARALLEL", {Answer("OK"), Typed("PARALLEL"), At(kOnLine.x, kOnLine.y), At(kOnLine.x, 21000.5)}, 3},
    {"JOIN", {Answer("OK"), Typed("JOIN"), At(kOnLine.x, kOnLine.y), At(5000.5, 24000.5)}, 3},
    {"STRETCH", {Answer("OK"), Typed("STRETCH"), At(13000.5, 18000.5), At(17000.5, 22000.5), At(15000.75, 20000.25), At(16000.25, 21000.5)}, 5},
};

TEST(CancelledUndoJourney, AStepTakenBackAndGivenAgainEditsAsTheStraightSteps) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(PickedDrawing(journey));
  for (const SteppedBackRow& row : kSteppedBackRows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
    journeys::RunSteps(journey, row.steps);
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
    journey.Save();
    const journeys::DrawingDiff straight_edit = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(straight_edit.read) << straight_edit.error;
    ASSERT_FALSE(straight_edit.same()) << "the steps changed nothing";
    const std::filesystem::path straight = journeys::KeepSavedDrawing(journey, "straight.mpx");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectSavedAsKept(journey, before, "Ctrl+Z after the straight steps");
    std::vector<Step> stepped(row.steps.begin(), row.steps.begin() + row.back_after);
    stepped.push_back(journeys::Esc());
    stepped.push_back(row.steps[row.back_after - 1]);
    stepped.insert(stepped.end(), row.steps.begin() + row.back_after, row.steps.end());
    journeys::RunSteps(journey, stepped);
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
    ExpectSavedAsKept(journey, straight, "with the step taken back");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    journey.Save();
  }
}

// --- A run of edits of different kinds on the drawing's styled figures,
// each one step: a line put into a package and out again, two offsets of
// the arc, a copy of the Japanese text, an end carried by the tweezers, a
// chamfer, a break, the arc packaged and the package moved, a scale, a copy
// to the clipboard pasted, the text cut and pasted. Ctrl+Z takes them back
// one by one to each state saved before, Ctrl+A does them again one by one.
const std::vector<CancelledRow> kEditRun = {
    {"PACKAGE", {Typed("PACKAGE"), At(kOnLine.x, kOnLine.y)}},
    {"OFFSET outside", {Answer("OK"), Typed("OFFSET"), At(kOnArc.x, kOnArc.y), At(kOnArc.x, 13000.5)}},
    {"OFFSET inside", {Answer("OK"), Typed("OFFSET"), At(kOnArc.x, kOnArc.y), At(kOnArc.x, 11000.5)}},
    {"UNPACKAGE", {Typed("UNPACKAGE"), At(kOnLine.x, kOnLine.y)}},
    {"COPY", {Answer("OK"), Typed("COPY"), At(20100.25, 30100.5), At(20000.25, 30000.5), At(22000.25, 31000.5)}},
    {"TWEEZERS", {Answer("OK"), Typed("TWEEZERS"), At(5000.5, 27800.5), At(6000.5, 29000.5)}},
    {"CHAMFER", {Answer("OK"), Typed("CHAMFER"), At(kOnLine.x, kOnLine.y), At(5000.5, 24000.5)}},
    {"BREAK", {Typed("BREAK"), At(kOnLine.x, kOnLine.y), At(8000.5, 20000.25), At(9000.5, 20000.25)}},
    {"PACKAGE arc", {Typed("PACKAGE"), At(kOnArc.x, kOnArc.y)}},
    {"MOVE", {Answer("OK"), Typed("MOVE"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25), At(11000.5, 9000.25)}},
    {"SCALE", {Answer("OK"), Typed("SCALE"), At(10000.5, 20000.25), At(5000.5, 20000.25), At(15000.75, 20000.25), At(10000.5, 20000.25)}},
    {"OCOPY and OPASTE", {Typed("OCOPY"), At(kOnArc.x, kOnArc.y), At(10000.5, 10000.25), Typed("OPASTE"), At(30000.5, 10000.25)}},
    {"OCUT", {Typed("OCUT"), At(20100.25, 30100.5), At(20000.25, 30000.5)}},
    {"OPASTE", {Typed("OPASTE"), At(40000.5, 30000.5)}},
};

TEST(CancelledUndoJourney, ARunOfEditsIsTakenBackAndDoneAgainStepByStep) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(PickedDrawing(journey));
  std::vector<std::filesystem::path> states{journeys::KeepSavedDrawing(journey, "state0.mpx")};
  for (const CancelledRow& row : kEditRun) {
    SCOPED_TRACE(row.name);
    journeys::RunSteps(journey, row.steps);
    LeaveCommand(journey);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
    journey.Save();
    const journeys::DrawingDiff edit = journeys::DiffSinceKept(journey, states.back());
    ASSERT_TRUE(edit.read) << edit.error;
    ASSERT_FALSE(edit.same()) << "the steps changed nothing";
    states.push_back(journeys::KeepSavedDrawing(journey, "state" + std::to_string(states.size()) + ".mpx"));
  }
  for (std::size_t i = kEditRun.size(); i-- > 0;) {
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectSavedAsKept(journey, states[i], "Ctrl+Z of " + kEditRun[i].name);
  }
  for (std::size_t i = 0; i < kEditRun.size(); ++i) {
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    ExpectSavedAsKept(journey, states[i + 1], "Ctrl+A of " + kEditRun[i].name);
  }
  // Two edits taken back and a line drawn in their place: the line is the
  // newest step, and Ctrl+A has nothing left to do again.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journeys::RunSteps(journey, {Typed("LINE"), At(30000.5, 40000.5), At(40000.25, 40000.5), Right(), Right()});
  LeaveCommand(journey);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();
  const std::filesystem::path drawn = journeys::KeepSavedDrawing(journey, "drawn.mpx");
  {
    const journeys::DrawingDiff line = journeys::DiffSinceKept(journey, states[kEditRun.size() - 2]);
    ASSERT_TRUE(line.read) << line.error;
    ASSERT_EQ(line.OnlyAfter().size(), 1u) << line.Describe();
    EXPECT_EQ(line.OnlyAfter()[0]->figure, "OBJ_LINE") << line.Describe();
    EXPECT_TRUE(line.OnlyBefore().empty()) << line.Describe();
  }
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff after_redo = journeys::DiffSinceKept(journey, drawn);
  ASSERT_TRUE(after_redo.read) << after_redo.error;
  EXPECT_TRUE(after_redo.same()) << "Ctrl+A after a new edit changed the drawing:\n" << after_redo.Describe();
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  ExpectSavedAsKept(journey, states[kEditRun.size() - 2], "Ctrl+Z of the line");
}

}  // namespace
