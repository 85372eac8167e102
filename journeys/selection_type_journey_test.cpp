// The selection types as a user reaches them (Shift and a function key,
// typed names, the selection tool bar), each checked by what the Delete
// key takes after clicks with them in the idle selection: the saved file,
// read back by the independent reader, keeps exactly the figures the type
// did not pick. Ctrl+Z brings them back for the next row.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

// Lines from x 5000 to 30000, one per height, each differing from the
// first in one attribute; the last differs in all of them. Two lines share
// a group and two others a material, which no other line has.
struct Row {
  double y;
  int layer, color, ltype, width;
  int group = 0, material = 0;
};
constexpr Row kLines[] = {
    {36000, 1, 1, 1, 1, 7, 0}, {32000, 2, 1, 1, 1, 0, 3}, {28000, 1, 2, 1, 1},
    {24000, 1, 1, 2, 1, 0, 3}, {20000, 1, 1, 1, 2, 7, 0}, {16000, 2, 2, 2, 2},
};
constexpr double kLeft = 5000, kRight = 30000;
// Two circles: the only figures of their kind.
constexpr DrawingPoint kCircle1{45000, 28000}, kCircle2{50000, 12000};
constexpr double kCircleRadius = 3000;

std::filesystem::path SelectionDrawing(Journey& journey) {
  return journey.WriteDrawing("SELECT.MPX", [](document::COrvaneDoc& doc) {
    for (const Row& row : kLines) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, kLeft, row.y, kRight, row.y);
      line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | row.layer));
      line.set_color(static_cast<std::uint8_t>(row.color));
      line.set_ltype(static_cast<std::uint8_t>(row.ltype));
      line.set_width(static_cast<std::uint8_t>(row.width));
      line.set_group(static_cast<std::uint16_t>(row.group));
      line.set_material(static_cast<std::uint8_t>(row.material));
      doc.AddPrimitive(1, &line);
    }
    doc.AddCircle(kCircle1.x, kCircle1.y, kCircleRadius, 0, 0);
    doc.AddCircle(kCircle2.x, kCircle2.y, kCircleRadius, 0, 0);
  });
}

// What the saved drawing keeps: the heights of its lines from the top and
// "circle" for each circle, as one string.
std::string Kept(const journeys::IndependentDrawing& saved) {
  std::vector<double> heights;
  for (const journeys::SavedLine& line : saved.lines) heights.push_back(line.y1);
  std::sort(heights.rbegin(), heights.rend());
  std::vector<double> centres;
  for (const journeys::SavedRound& circle : saved.circles) centres.push_back(circle.x);
  std::sort(centres.begin(), centres.end());
  std::string out;
  for (double y : heights) out += " " + std::to_string(static_cast<int>(std::lround(y)));
  for (double x : centres) out += " circle@" + std::to_string(static_cast<int>(std::lround(x)));
  return out.empty() ? " none" : out;
}

// Every figure but those named: lines by their heights, circles by the x
// of their centres.
std::string AllBut(std::initializer_list<double> taken) {
  auto kept = [&taken](double v) { return std::find(taken.begin(), taken.end(), v) == taken.end(); };
  std::string out;
  for (const Row& row : kLines)
    if (kept(row.y)) out += " " + std::to_string(static_cast<int>(row.y));
  for (double x : {kCircle1.x, kCircle2.x})
    if (kept(x)) out += " circle@" + std::to_string(static_cast<int>(x));
  return out.empty() ? " none" : out;
}

void ShiftF(Journey& journey, int n) { journey.Key(Qt::Key_F1 + n - 1, Qt::ShiftModifier); }

DrawingPoint OnLine(double y) { return {15000, y}; }

// One row: how the type is chosen, the clicks of the selection, and what
// the saved drawing keeps once the Delete key has taken it.
struct SelectionRow {
  std::string name;
  std::function<void(Journey&)> choose;
  std::vector<DrawingPoint> clicks;
  std::string kept;
};

std::string SavedKept(Journey& journey) {
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return Kept(saved);
}

void DeleteAndExpect(Journey& journey, const std::string& kept) {
  journey.Key(Qt::Key_Delete);
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
  EXPECT_EQ(SavedKept(journey), kept) << "the figures kept";
}

void RunSelectionRows(Journey& journey, const std::vector<SelectionRow>& rows) {
  for (const SelectionRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.choose(journey);
    for (const DrawingPoint& at : row.clicks) journey.Click(at);
    DeleteAndExpect(journey, row.kept);
    // Back to the whole drawing for the next row.
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(SavedKept(journey), AllBut({})) << "Ctrl+Z did not bring the figures back";
  }
}

void StartSelecting(Journey& journey, std::uint32_t type) {
  journey.SetSetting("General", "SnapMode", 0u);
  // Clicks with no command select figures.
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SelectType", type);
  journey.Start(SelectionDrawing(journey));
}

TEST(SelectionTypeJourney, EachTypePicksItsFigures) {
  Journey journey(std::chrono::seconds(180));
  StartSelecting(journey, 0);

  RunSelectionRows(journey, {
      {"SLP by Shift+F2: one click, one line", [](Journey& j) { ShiftF(j, 2); }, {OnLine(24000)},
       AllBut({24000})},
      {"SLI by Shift+F3: two corners, the lines wholly inside",
       [](Journey& j) { ShiftF(j, 3); }, {{3000, 30000}, {32000, 38000}}, AllBut({36000, 32000})},
      {"SLR by its tool bar button: two corners, the lines the rectangle crosses",
       [](Journey& j) { journeys::ClickToolButton(j, 32866); }, {{10000, 26000}, {20000, 34000}}, AllBut({32000, 28000})},
      {"SLI typed: the same corners hold no whole figure; two round the first circle take it alone",
       [](Journey& j) { j.TypeLine(QStringLiteral("SLI")); },
       {{10000, 26000}, {20000, 34000}, {40000, 23000}, {50000, 33000}}, AllBut({kCircle1.x})},
      {"SLL by Shift+F5: the lines a fence of two points cuts",
       [](Journey& j) { ShiftF(j, 5); }, {{12000, 30000}, {12000, 22000}}, AllBut({28000, 24000})},
      {"SLX by Shift+F7: the line picked and every other on its layer",
       [](Journey& j) { ShiftF(j, 7); }, {OnLine(32000)}, AllBut({32000, 16000})},
      {"SLC typed: every figure of the picked one's colour",
       [](Journey& j) { j.TypeLine(QStringLiteral("SLC")); }, {OnLine(28000)}, AllBut({28000, 16000})},
      {"SLT by Shift+F9: every figure of its line type", [](Journey& j) { ShiftF(j, 9); }, {OnLine(24000)},
       AllBut({24000, 16000})},
      {"SLW by its tool bar button: every figure of its width",
       [](Journey& j) { journeys::ClickToolButton(j, 32872); }, {OnLine(20000)}, AllBut({20000, 16000})},
      {"SLO by Shift+F11: every figure of the picked one's kind",
       [](Journey& j) { ShiftF(j, 11); }, {{kCircle1.x + kCircleRadius, kCircle1.y}}, AllBut({kCircle1.x, kCircle2.x})},
      {"SLG by Shift+F6: the line picked and the other of its group",
       [](Journey& j) { ShiftF(j, 6); }, {OnLine(36000)}, AllBut({36000, 20000})},
      {"SLA typed: the line picked and the other of its material",
       [](Journey& j) { j.TypeLine(QStringLiteral("SLA")); }, {OnLine(24000)}, AllBut({32000, 24000})},
      {"SLM by Shift+F1: a click takes one line",
       [](Journey& j) { ShiftF(j, 1); }, {OnLine(36000)}, AllBut({36000})},
  });
}

// SLM's drag, and SINVERT: the selection turned inside out is what the
// Delete key takes; with neither a command's selection nor the idle one
// SINVERT beeps.
TEST(SelectionTypeJourney, InvertTurnsTheSelection) {
  Journey journey(std::chrono::seconds(90));
  StartSelecting(journey, 3);
  {
    SCOPED_TRACE("SLM typed, then a drag from the lower right to the upper left: a crossing");
    journey.TypeLine(QStringLiteral("SLM"));
    journey.Drag({20000, 26000}, {10000, 34000});
    DeleteAndExpect(journey, AllBut({32000, 28000}));
  }
  {
    SCOPED_TRACE("SINVERT typed after a pick: everything else goes");
    journey.Click(OnLine(36000));
    journey.TypeLine(QStringLiteral("SINVERT"));
    DeleteAndExpect(journey, " 36000");
  }
}

// SLD (exclude) and SLN (narrow) change what the next pick does to the
// selection; each toggles its flag, so typed again it turns it off.
TEST(SelectionTypeJourney, ExcludeAndNarrowChangeTheNextPick) {
  Journey journey(std::chrono::seconds(90));
  StartSelecting(journey, 0);
  {
    SCOPED_TRACE("a crossing over every line, then SLD typed and a click: that line leaves the selection");
    journey.Drag({20000, 14000}, {10000, 38000});
    journey.TypeLine(QStringLiteral("SLD"));
    journey.Click(OnLine(24000));
    journey.TypeLine(QStringLiteral("SLD"));
    DeleteAndExpect(journey, " 24000 circle@45000 circle@50000");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(SavedKept(journey), AllBut({})) << "Ctrl+Z did not bring the figures back";
  }
  {
    SCOPED_TRACE("the same crossing, then SLN by its tool bar button and a crossing over three lines: those stay selected");
    journey.Drag({20000, 14000}, {10000, 38000});
    journeys::ClickToolButton(journey, 32876);
    journey.Drag({20000, 14000}, {10000, 26000});
    journeys::ClickToolButton(journey, 32876);
    DeleteAndExpect(journey, AllBut({24000, 20000, 16000}));
  }
}

TEST(SelectionTypeJourney, InvertBeepsWithNothingToInvert) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 0u);
  journey.Start(SelectionDrawing(journey));
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("SINVERT"));
  EXPECT_TRUE(journey.WaitUntil([&journey, beeps] { return journey.beeps() > beeps; }, 3000)) << "no beep";
  // Nothing is selected, so the Delete key starts the pick of DEL, which
  // the right button ends with nothing taken.
  journey.Key(Qt::Key_Delete);
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("DEL"), 3000)) << "a selection was deleted";
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000));
  EXPECT_EQ(SavedKept(journey), AllBut({})) << "figures went";
}

}  // namespace
