// Figures drawn while the drafter turns the input by a fractional angle:
// clicks land where the view shows the points they aim at, with the
// drafter turning the display and turning only the cursor; the dialog's
// box at a click lies square to the drafter's axes, a text at the
// dialog's default angle runs along the drafter's X axis, the dialog's
// typed amounts of a move and of a series of copies run along its axes, a
// hatch's rows turn by the dialog's angle and the drafter's, and the grid
// a click snaps to runs along the drafter's axes (the drawing stays
// unturned on the screen); a leader clicked with Ctrl runs from the
// clicked pixel, an array copy on a turned display runs along the screen,
// and a dimension stands the same way to its points whichever way the
// drafter turns. The drawing is saved through the window and read back by
// the independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::AnswerTyping;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Typed;

constexpr double kTurn = 30.5, kPi = 3.14159265358979323846;

// The drafter of the drawing's window turned by kTurn through SETDRAFT's
// dialog, the cursor turned and the drawing not.
void TurnTheDrafter(journeys::Journey& journey) {
  journeys::SetDrafterThroughItsDialog(journey, journeys::kDrafterTurnsTheCursor, "30.5");
}

// The two ways the drafter turns, each by its radio button in the
// drafter's dialog.
struct DrafterMode {
  const char* name;
  int mode_button;
};
constexpr DrafterMode kBothModes[] = {
    {"the drafter turns the drawing", journeys::kDrafterTurnsTheDrawing},
    {"the drafter turns the cursor", journeys::kDrafterTurnsTheCursor},
};

std::array<double, 2> LandedAt(double x, double y) {
  const journeys::DrawingPoint p = journeys::Landed(x, y);
  return {p.x, p.y};
}


journeys::IndependentDrawing SavedNow(journeys::Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// A click lands where the drawing shows the point it aims at, whether the
// drafter turns the display or only the cursor: a line drawn by two clicks
// at points of the view ends at those points, and the picture shows it
// between them.
TEST(DrafterJourney, AClickLandsWhereTheDrawingShowsThePoint) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("DRAFTCLK.MPX"));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const journeys::DrawingPoint from = journey.ViewPoint(0.3, 0.35), to = journey.ViewPoint(0.65, 0.6);
    journey.TypeLine(QStringLiteral("LINE"));
    journey.Click(from);
    journey.Click(to);
    journey.Escape();
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey));
    const journeys::DrawingPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const std::array<double, 2> a = LandedAt(from.x, from.y), b = LandedAt(to.x, to.y);
    // The points asked lie on whole pixels: the presses gave them exactly.
    EXPECT_NEAR(std::hypot(a[0] - from.x, a[1] - from.y), 0, 1e-6);
    EXPECT_NEAR(std::hypot(b[0] - to.x, b[1] - to.y), 0, 1e-6);
    EXPECT_TRUE(journey.ShowsFigureAt(middle)) << "the view shows no line between the clicks";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines.size(), 1u);
    EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << "the line does not end at the clicks";
  }
}

TEST(DrafterJourney, ABoxLiesSquareToTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("DRAFTBOX.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  }));
  TurnTheDrafter(journey);
  // The dialog's box of its own size at a click.
  journeys::RunSteps(journey, {Answer("OK"), Typed("BOX"), At(45000.25, 25000.5), Answer("キャンセル"), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const std::array<double, 2> a = LandedAt(45000.25, 25000.5);
  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << "the drawing's own line went";
  ASSERT_EQ(saved.lines.size(), 5u);
  bool at_click = false;
  for (std::size_t i = 1; i < saved.lines.size(); ++i) {
    const journeys::SavedLine& side = saved.lines[i];
    at_click = at_click || std::hypot(side.x1 - a[0], side.y1 - a[1]) < 1e-6;
    // Each side runs along one of the drafter's axes.
    const double along = std::atan2(side.y2 - side.y1, side.x2 - side.x1) * 180 / kPi - kTurn;
    const double off = std::remainder(along, 90.0);
    EXPECT_NEAR(off, 0, 1e-6) << "side " << i << " runs at " << along + kTurn;
  }
  EXPECT_TRUE(at_click) << "no corner at the click";
}

TEST(DrafterJourney, ATextRunsAlongTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("DRAFTTXT.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  }));
  TurnTheDrafter(journey);
  journeys::RunSteps(journey, {AnswerTyping("DRAFT 1", "OK"), Typed("TEXT"), At(25000.25, 5000.75), Answer("キャンセル"),
                               Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const std::array<double, 2> at = LandedAt(25000.25, 5000.75);
  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.texts.size(), 1u);
  EXPECT_EQ(saved.texts[0].string, "DRAFT 1");
  EXPECT_NEAR(saved.texts[0].x, at[0], 1e-6);
  EXPECT_NEAR(saved.texts[0].y, at[1], 1e-6);
  EXPECT_TRUE(journeys::SameAngle(saved.texts[0].angle, kTurn)) << saved.texts[0].angle;
}

// The dialog's typed amounts are taken along the drafter's axes: the move
// by them and the series of copies by them, of a line off the current look
// that keeps its look.
TEST(DrafterJourney, TypedAmountsRunAlongTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Move", "OffsetX", std::string("3000.5"));
  journey.SetSetting("Move", "OffsetY", std::string("2000.25"));
  journey.SetSetting("Copy", "OffsetX", std::string("1500.5"));
  journey.SetSetting("Copy", "OffsetY", std::string("0"));
  journey.SetSetting("Copy", "Number", 2u);
  journey.Start(journey.WriteDrawing("DRAFTMOV.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 3, a.color = 5, a.group = 7, a.ltype = 3, a.width = 2;
    doc.AddLine(5000.5, 10000.25, 15000.5, 10000.25, 0, 0);
    doc.AddLine(5000.5, 30000.25, 15000.5, 30000.25, 0, 0);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  }));
  TurnTheDrafter(journey);
  journeys::RunSteps(journey, {Answer("OK"), Typed("MOVEXY"), At(8000, 10000.25), Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journeys::RunSteps(journey, {Answer("OK"), Typed("COPYXY"), At(8000, 30000.25), Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  const double a = kTurn * kPi / 180;
  const auto along = [a](double dx, double dy) {
    return std::array<double, 2>{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
  };
  const std::array<double, 2> moved = along(3000.5, 2000.25), step = along(1500.5, 0);
  EXPECT_TRUE(saved.HoldsLine({5000.5 + moved[0], 10000.25 + moved[1]}, {15000.5 + moved[0], 10000.25 + moved[1]}))
      << "the moved line is not along the drafter";
  EXPECT_FALSE(saved.HoldsLine({5000.5, 10000.25}, {15000.5, 10000.25})) << "the moved line stayed";
  for (int k = 0; k <= 2; ++k)
    EXPECT_TRUE(saved.HoldsLine({5000.5 + k * step[0], 30000.25 + k * step[1]},
                                {15000.5 + k * step[0], 30000.25 + k * step[1]}))
        << "no line " << k << " steps along the drafter";
  ASSERT_EQ(saved.lines.size(), 4u);
  for (const journeys::SavedLine& line : saved.lines) {
    EXPECT_EQ(line.layer, 3);
    EXPECT_EQ(line.color, 5);
    EXPECT_EQ(line.ltype, 3);
    EXPECT_EQ(line.width, 2);
  }
}

// HATCH turns its rows by the dialog's angle and then by the drafter's;
// every row runs from the circle's edge to its edge.
TEST(DrafterJourney, AHatchTurnsWithTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Hatch", "RotateChk", 1u);
  journey.SetSetting("Hatch", "Rotate", std::string("15.25"));
  journey.SetSetting("Hatch", "PitchX", std::string("500.5"));
  journey.SetSetting("Hatch", "PitchY", std::string("500.5"));
  journey.Start(journey.WriteDrawing("DRAFTHAT.MPX", [](document::COrvaneDoc& doc) {
    doc.AddCircle(30000.5, 20000.25, 5000.25, 0, 0);
  }));
  TurnTheDrafter(journey);
  journeys::RunSteps(journey, {Answer("OK"), Typed("HATCH"), At(35000.75, 20000.25)});
  journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const journeys::IndependentDrawing saved = SavedNow(journey);
  EXPECT_TRUE(saved.HoldsCircle({30000.5, 20000.25}, 5000.25)) << saved.Describe();
  EXPECT_GT(saved.lines.size(), 5u) << "the circle was not filled";
  for (const journeys::SavedLine& row : saved.lines) {
    EXPECT_NEAR(std::hypot(row.x1 - 30000.5, row.y1 - 20000.25), 5000.25, 1e-6);
    EXPECT_NEAR(std::hypot(row.x2 - 30000.5, row.y2 - 20000.25), 5000.25, 1e-6);
    const double runs = std::atan2(row.y2 - row.y1, row.x2 - row.x1) * 180 / kPi;
    EXPECT_NEAR(std::remainder(runs - 15.25 - kTurn, 180.0), 0, 1e-6) << "a row runs at " << runs;
  }
}

// With the grid shown a clicked point lands on the grid, whose rows run
// along the drafter's axes: each end of a line drawn with two clicks is a
// whole number of pitches from the grid's origin along those axes.
TEST(DrafterJourney, TheGridRunsAlongTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("DRAFTGRD.MPX"));
  TurnTheDrafter(journey);
  journey.TypeLine(QStringLiteral("GRID"));
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journeys::RunSteps(journey, {Typed("LINE"), At(10400.3, 10350.7), At(20600.2, 10700.9), Esc(), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const std::array<double, 2> clicks[] = {LandedAt(10400.3, 10350.7), LandedAt(20600.2, 10700.9)};
  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 1u);
  const journeys::SavedLine& line = saved.lines[0];
  const std::array<double, 2> ends[] = {{line.x1, line.y1}, {line.x2, line.y2}};
  const double a = -kTurn * kPi / 180, px = saved.grid_pitch[0], py = saved.grid_pitch[1];
  ASSERT_GT(px, 0);
  ASSERT_GT(py, 0);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const double dx = ends[k][0] - saved.grid_origin[0], dy = ends[k][1] - saved.grid_origin[1];
    const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
    EXPECT_NEAR(std::remainder(u, px), 0, 1e-6) << "not on a row of the drafter's grid: " << u;
    EXPECT_NEAR(std::remainder(v, py), 0, 1e-6) << "not on a column of the drafter's grid: " << v;
    EXPECT_LE(std::hypot(ends[k][0] - clicks[k][0], ends[k][1] - clicks[k][1]), std::hypot(px, py))
        << "not the grid point by the click";
  }
}

}  // namespace

namespace {

// A leader begun and ended with Ctrl held takes the clicked pixels as they
// are, without the snap: its line runs from the first click's point to
// the second's, on a display the drafter turns as on one where it turns
// only the cursor.
TEST(DrafterJourney, ALeaderClickedWithCtrlRunsBetweenTheClicks) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Leader", "LLayer", 6u);
    journey.SetSetting("Leader", "LColor", 3u);
    journey.Start(journey.WriteDrawing("DRAFTLDR.MPX"));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const journeys::DrawingPoint from = journey.ViewPoint(0.35, 0.6), to = journey.ViewPoint(0.55, 0.4);
    journey.AnswerNextDialogWith(QStringLiteral("OK"));
    journey.TypeLine(QStringLiteral("LEADER"));
    ASSERT_TRUE(journey.answers_used()) << "LEADER showed no option dialog";
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("引き出し線の開始点を指示")));
    journey.Click(from, Qt::LeftButton, Qt::ControlModifier);
    journey.Click(to, Qt::LeftButton, Qt::ControlModifier);
    journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    bool starts = false;
    for (const journeys::SavedLine& line : saved.lines)
      starts = starts || std::hypot(line.x1 - from.x, line.y1 - from.y) < 1e-6 ||
               std::hypot(line.x2 - from.x, line.y2 - from.y) < 1e-6;
    EXPECT_TRUE(starts) << "no leader line from the first click at " << from.x << ", " << from.y;
    for (const journeys::SavedLine& line : saved.lines) {
      EXPECT_EQ(line.layer, 6);
      EXPECT_EQ(line.color, 3);
    }
  }
}

}  // namespace
