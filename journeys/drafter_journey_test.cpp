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
// a dimension stands the same way to its points whichever way the drafter
// turns, an arrow's shaft clicked with Shift runs along the drafter, clicks
// snap to the ends of figures on a turned screen, typed points run along
// the drafter's axes, a line picked on a turned display bends to the
// dialog's radius towards the click, and BREAK, CUT, PARALLEL, SCALE and
// ROTATE take the lines under the clicks on a turned display, SKIN its
// contour lines, PIPE its path, HOLE its outline and ROTATE3D its
// reference lines there, a take-off item the look of the figure clicked
// there and the time shadows its layer, a radius dimension measures the
// circle picked on it, a window dragged on it takes what the screen shows
// inside, and with the drafter a quarter turn round a far move, a scale
// about a far base and far typed points land exactly. The drawing
// is saved through the window and read back by the independent reader.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/sunshadow/sun_dialogs.h"
#include "analysis/takeoff/takeoff_item_dialog.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "commands/edit/scale_command.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::AnswerTyping;
using journeys::At;
using journeys::Esc;
using journeys::Prompt;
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

// Starts on a new drawing of that name and turns its drafter by kTurn
// that way.
void StartTurned(journeys::Journey& journey, const char* drawing, const DrafterMode& mode) {
  journey.Start(journey.WriteDrawing(drawing));
  journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
}

// LINE from a click at `from` to one at `to` (with the keys held for the
// second), then Escape ends it.
void DrawLineByClicks(journeys::Journey& journey, journeys::DrawingPoint from, journeys::DrawingPoint to,
                      int second_modifiers = 0) {
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click(from);
  journey.Click(to, Qt::LeftButton, second_modifiers);
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
}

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
    StartTurned(journey, "DRAFTCLK.MPX", row);
    const journeys::DrawingPoint from = journey.ViewPoint(0.3, 0.35), to = journey.ViewPoint(0.65, 0.6);
    DrawLineByClicks(journey, from, to);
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

// On a display the drafter turns as on one where it turns only the cursor.
TEST(DrafterJourney, ATextRunsAlongTheDrafter) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("DRAFTTXT.MPX", [](document::COrvaneDoc& doc) {
      doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
    }));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    journeys::RunSteps(journey, {AnswerTyping("DRAFT 1", "OK"), Typed("TEXT"), At(25000.25, 5000.75),
                                 Answer("キャンセル"), Right()});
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
// On a display the drafter turns as on one where it turns only the
// cursor; the circle clicked inside keeps its look.
TEST(DrafterJourney, AHatchTurnsWithTheDrafter) {
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Hatch", "RotateChk", 1u);
    journey.SetSetting("Hatch", "Rotate", std::string("15.25"));
    journey.SetSetting("Hatch", "PitchX", std::string("500.5"));
    journey.SetSetting("Hatch", "PitchY", std::string("500.5"));
    journey.Start(journey.WriteDrawing("DRAFTHAT.MPX", [](document::COrvaneDoc& doc) {
      journeys::GiveAttributes(doc, doc.AddCircle(30000.5, 20000.25, 5000.25, 0, 0), {3, 5, 7, 3, 2});
    }));
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    journeys::RunSteps(journey, {Answer("OK"), Typed("HATCH"), At(33000.75, 21000.25)});
    journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
    ASSERT_TRUE(journeys::CommandEnds(journey));
    const journeys::IndependentDrawing saved = SavedNow(journey);
    EXPECT_TRUE(saved.HoldsCircle({30000.5, 20000.25}, 5000.25)) << saved.Describe();
    ASSERT_EQ(saved.circles.size(), 1u);
    EXPECT_EQ(saved.circles[0].layer, 3);
    EXPECT_EQ(saved.circles[0].color, 5);
    EXPECT_EQ(saved.circles[0].ltype, 3);
    EXPECT_GT(saved.lines.size(), 5u) << "the circle was not filled";
    for (const journeys::SavedLine& row : saved.lines) {
      EXPECT_NEAR(std::hypot(row.x1 - 30000.5, row.y1 - 20000.25), 5000.25, 1e-6);
      EXPECT_NEAR(std::hypot(row.x2 - 30000.5, row.y2 - 20000.25), 5000.25, 1e-6);
      const double runs = std::atan2(row.y2 - row.y1, row.x2 - row.x1) * 180 / kPi;
      EXPECT_NEAR(std::remainder(runs - 15.25 - kTurn, 180.0), 0, 1e-6) << "a row runs at " << runs;
    }
  }
}

// With the grid shown a clicked point lands on the grid, whose rows run
// along the drafter's axes, on a display the drafter turns as on one where
// it turns only the cursor: each end of a line drawn with two clicks is a
// whole number of pitches from the grid's origin along those axes.
TEST(DrafterJourney, TheGridRunsAlongTheDrafter) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    StartTurned(journey, "DRAFTGRD.MPX", row);
    journey.TypeLine(QStringLiteral("GRID"));
    ASSERT_TRUE(journeys::CommandEnds(journey));
    const journeys::DrawingPoint from = journey.ViewPoint(0.3125, 0.4375), to = journey.ViewPoint(0.6875, 0.5625);
    const journeys::DrawingPoint asked[] = {{from.x + 0.3, from.y + 0.7}, {to.x + 0.2, to.y + 0.9}};
    journeys::RunSteps(journey, {Typed("LINE"), At(asked[0].x, asked[0].y), At(asked[1].x, asked[1].y), Esc(), Esc()});
    ASSERT_TRUE(journeys::CommandEnds(journey));
    const std::array<double, 2> clicks[] = {LandedAt(asked[0].x, asked[0].y), LandedAt(asked[1].x, asked[1].y)};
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
}

}  // namespace

namespace {

// A leader begun and ended with Ctrl held takes the clicked pixels as they
// are, without the snap: its line starts at the first click's point, on a
// display the drafter turns as on one where it turns only the cursor, and
// keeps the dialog's layer and colour.
TEST(DrafterJourney, ALeaderClickedWithCtrlRunsBetweenTheClicks) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Leader", "LLayer", 6u);
    journey.SetSetting("Leader", "LColor", 3u);
    StartTurned(journey, "DRAFTLDR.MPX", row);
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

namespace {

// On a display the drafter turns, a window dragged on the screen takes a
// line and an arc off the current look, and COPY's array repeats them by
// the picked displacement along the axes the screen shows (the drafter's):
// the copies stand in rows and columns square to the screen, keep their
// looks, leave the figure outside the window alone, and go back and come
// again with undo and redo as one step.
TEST(DrafterJourney, AnArrayOnATurnedDisplayRunsAlongTheScreen) {
  constexpr double kLineA[2] = {26000.5, 19000.25}, kLineB[2] = {29000.75, 20500.5};
  constexpr double kArcC[2] = {31000.25, 21500.75}, kArcR = 800.5;
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.SetSetting("Copy", "nMode", 2u);
  journey.SetSetting("Copy", "bOffset", 0u);
  journey.SetSetting("Copy", "NumberX", 2u);
  journey.SetSetting("Copy", "NumberY", 1u);
  journey.SetSetting("Copy", "bNumXCheck", 1u);
  journey.SetSetting("Copy", "bNumYCheck", 1u);
  journey.Start(journey.WriteDrawing("DRAFTARR.MPX", [&](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(kLineA[0], kLineA[1], kLineB[0], kLineB[1], 0, 0), {3, 5, 7, 3, 2});
    journeys::GiveAttributes(doc, doc.AddArc(kArcC[0], kArcC[1], kArcR, 10.5, 200.25, 0, 0), {4, 6, 0, 2, 1});
    journeys::GiveAttributes(doc, doc.AddLine(36000.5, 25000.25, 38000.5, 25000.25, 0, 0), {2, 2, 0, 1, 1});
  }));
  journeys::SetDrafterThroughItsDialog(journey, journeys::kDrafterTurnsTheDrawing, "30.5");
  journey.Save();
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  // The screen's axes are the drafter's: a point of the screen's frame and
  // back.
  const double a = kTurn * kPi / 180, c = std::cos(a), s = std::sin(a);
  const auto to_screen = [c, s](double x, double y) { return std::array<double, 2>{x * c + y * s, y * c - x * s}; };
  const auto to_drawing = [c, s](double u, double v) {
    return journeys::DrawingPoint{u * c - v * s, u * s + v * c};
  };
  // The window round the line and the arc as the screen shows them.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (const std::array<double, 2>& p :
       {to_screen(kLineA[0], kLineA[1]), to_screen(kLineB[0], kLineB[1]), to_screen(kArcC[0] - kArcR, kArcC[1] - kArcR),
        to_screen(kArcC[0] + kArcR, kArcC[1] - kArcR), to_screen(kArcC[0] - kArcR, kArcC[1] + kArcR),
        to_screen(kArcC[0] + kArcR, kArcC[1] + kArcR)})
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  const journeys::DrawingPoint corner1 = to_drawing(lo[0] - 400, lo[1] - 400), corner2 = to_drawing(hi[0] + 400, hi[1] + 400);
  const journeys::DrawingPoint base = to_drawing(lo[0], lo[1]), destination = to_drawing(lo[0] + 5000.5, lo[1] + 3000.25);
  journeys::RunSteps(journey, {Answer("OK"), Typed("COPY"), journeys::Window(corner1, corner2),
                               At(base.x, base.y), At(destination.x, destination.y), Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  // The displacement as picked, along the screen's axes.
  const std::array<double, 2> b = LandedAt(base.x, base.y), d = LandedAt(destination.x, destination.y);
  const std::array<double, 2> sb = to_screen(b[0], b[1]), sd = to_screen(d[0], d[1]);
  const double du = sd[0] - sb[0], dv = sd[1] - sb[1];
  journey.Save();
  const std::filesystem::path after = journeys::KeepSavedDrawing(journey, "AFTER.MPX");
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(after);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  EXPECT_EQ(saved.lines.size(), 1u + 6u);
  EXPECT_EQ(saved.arcs.size(), 6u);
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 2; ++i) {
      SCOPED_TRACE(testing::Message() << "column " << i << ", row " << j);
      const journeys::DrawingPoint o = to_drawing(i * du, j * dv);
      EXPECT_TRUE(saved.HoldsLine({kLineA[0] + o.x, kLineA[1] + o.y}, {kLineB[0] + o.x, kLineB[1] + o.y}));
      EXPECT_TRUE(saved.HoldsArc({kArcC[0] + o.x, kArcC[1] + o.y}, kArcR, 10.5, 200.25));
    }
  EXPECT_TRUE(saved.HoldsLine({36000.5, 25000.25}, {38000.5, 25000.25})) << "the line outside the window went";
  for (const journeys::SavedLine& line : saved.lines) {
    if (line.layer == 2) continue;
    EXPECT_EQ(line.layer, 3);
    EXPECT_EQ(line.color, 5);
    EXPECT_EQ(line.ltype, 3);
    EXPECT_EQ(line.width, 2);
  }
  for (const journeys::SavedRound& arc : saved.arcs) {
    EXPECT_EQ(arc.layer, 4);
    EXPECT_EQ(arc.color, 6);
    EXPECT_EQ(arc.ltype, 2);
  }
  // The copies go and come back as one step; the figures copied stand at
  // the end of the drawing from the copy on, the order alone differs.
  const auto same_figures = [](const std::filesystem::path& one, const std::filesystem::path& other) {
    const journeys::IndependentDrawing a = journeys::ReadIndependently(one), b = journeys::ReadIndependently(other);
    EXPECT_TRUE(a.read && b.read) << a.error << b.error;
    return a.AddedSince(b).Describe() + b.AddedSince(a).Describe();
  };
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  EXPECT_EQ(same_figures(journey.DrawingPath(), before), "") << "Ctrl+Z left or took these";
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
  EXPECT_EQ(same_figures(journey.DrawingPath(), after), "") << "Ctrl+A gave or took these";
}

}  // namespace

namespace {

// DIM between two clicked points that lie level on the screen, its side
// given by a third click: the dimension stands the same way to its points
// on a display the drafter turns as on one where it turns only the cursor
// (every end of its lines and its value text at the same place along and
// across the two points, the text reading along them), its value is their
// distance, and its lines run along them on the side of the third click.
TEST(DrafterJourney, ADimensionStandsTheSameWayToItsPointsWhateverTheDrafterTurns) {
  // Each figure's points along and across the measured points, rounded to
  // a thousandth, sorted.
  std::vector<std::string> first_row;
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    StartTurned(journey, "DRAFTDIM.MPX", row);
    const journeys::DrawingPoint p1 = journey.ViewPoint(0.3, 0.55), p2 = journey.ViewPoint(0.6, 0.55),
                                 q = journey.ViewPoint(0.45, 0.4);
    journey.AnswerNextDialogWith(QStringLiteral("OK"));
    journey.TypeLine(QStringLiteral("DIM"));
    ASSERT_TRUE(journey.answers_used()) << "DIM showed no option dialog";
    journey.Click(p1);
    journey.Click(p2);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("寸法線の作図方向を指示"))) << journey.prompt().toStdString();
    journey.Click(q);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("第２寸法線の記入位置を指示"))) << journey.prompt().toStdString();
    journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journey.answers_used()) << "the right button at the chain step opened no menu";
    if (journey.prompt() == QStringLiteral("数値の記入位置を指示")) journey.Click(journey.ViewPoint(0.45, 0.38));
    journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
    journey.Escape();
    EXPECT_TRUE(journey.answers_used());
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, length = std::hypot(dx, dy);
    const double direction = std::atan2(dy, dx) * 180 / kPi;
    // Along from p1 towards p2, across towards the third click.
    const double side = (dx * (q.y - p1.y) - dy * (q.x - p1.x)) > 0 ? 1 : -1;
    const auto along_across = [&](double x, double y) {
      const double u = ((x - p1.x) * dx + (y - p1.y) * dy) / length;
      const double v = side * (dx * (y - p1.y) - dy * (x - p1.x)) / length;
      return std::array<double, 2>{u, v};
    };
    const auto rounded = [](double value) { return std::round(value * 1000) / 1000 + 0.0; };
    std::vector<std::string> figures;
    bool runs_along = false;
    for (const journeys::SavedLine& line : saved.lines) {
      std::array<double, 2> a = along_across(line.x1, line.y1), b = along_across(line.x2, line.y2);
      if (b[0] < a[0]) std::swap(a, b);
      runs_along = runs_along || (std::fabs(a[0]) < 1e-6 && std::fabs(b[0] - length) < 1e-6 &&
                                  std::fabs(a[1] - b[1]) < 1e-6 && a[1] > 0);
      std::vector<double> ends{rounded(a[0]), rounded(a[1]), rounded(b[0]), rounded(b[1])};
      if (std::make_pair(ends[2], ends[3]) < std::make_pair(ends[0], ends[1]))
        ends = {ends[2], ends[3], ends[0], ends[1]};
      figures.push_back(testing::PrintToString(ends));
    }
    EXPECT_TRUE(runs_along) << "no dimension line along the points on the third click's side";
    ASSERT_FALSE(saved.texts.empty());
    for (const journeys::SavedText& text : saved.texts) {
      const std::array<double, 2> at = along_across(text.x, text.y);
      EXPECT_TRUE(journeys::SameAngle(text.angle, direction)) << text.angle << " against " << direction;
      EXPECT_NEAR(text.value, length, 1e-6);
      figures.push_back(text.string + testing::PrintToString(std::vector<double>{rounded(at[0]), rounded(at[1])}));
    }
    std::sort(figures.begin(), figures.end());
    if (first_row.empty()) first_row = figures;
    else EXPECT_EQ(figures, first_row) << "the dimension stands otherwise to its points";
  }
}

}  // namespace

namespace {

// A line's second end clicked with Shift held lies level with or plumb
// over its first end as the screen shows them: along the drafter's axes,
// on a display the drafter turns as on one where it turns only the cursor.
TEST(DrafterJourney, AShiftClickRunsAlongTheDrafter) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    StartTurned(journey, "DRAFTSFT.MPX", row);
    const journeys::DrawingPoint from = journey.ViewPoint(0.3, 0.5), to = journey.ViewPoint(0.6, 0.45);
    DrawLineByClicks(journey, from, to, Qt::ShiftModifier);
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines.size(), 1u);
    const journeys::SavedLine& line = saved.lines[0];
    EXPECT_NEAR(std::hypot(line.x1 - from.x, line.y1 - from.y), 0, 1e-6) << "the line does not start at the click";
    // The second click lies farther along the drafter's X axis than
    // across it: the end is its foot on that axis through the first.
    const double a = kTurn * kPi / 180, ux = std::cos(a), uy = std::sin(a);
    const double along = (to.x - from.x) * ux + (to.y - from.y) * uy;
    EXPECT_NEAR(line.x2, from.x + along * ux, 1e-6);
    EXPECT_NEAR(line.y2, from.y + along * uy, 1e-6);
  }
}

}  // namespace

namespace {

// ARROW's shaft clicked with Shift held runs along the drafter's axes as
// the screen shows them, from the first click, on a display the drafter
// turns as on one where it turns only the cursor; the arrow takes the
// drawing's current layer and colour and the line already there stays.
TEST(DrafterJourney, AnArrowClickedWithShiftRunsAlongTheDrafter) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Arrow", "Opl", 1u);
    journey.SetSetting("Arrow", "Figure", 7u);
    journey.SetSetting("Arrow", "AnEnd", 0u);
    journey.SetSetting("Arrow", "Length", std::string("2.5"));
    journey.Start(journey.WriteDrawing("DRAFTARW.MPX", [](document::COrvaneDoc& doc) {
      journeys::GiveAttributes(doc, doc.AddLine(3000.5, 3000.25, 9000.75, 3500.5, 0, 0), {3, 5, 7, 3, 2});
      document::CurrentAttributes& a = doc.current_attributes();
      a.layer = 4, a.color = 6;
    }));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const journeys::DrawingPoint from = journey.ViewPoint(0.3, 0.5), to = journey.ViewPoint(0.6, 0.42);
    journey.AnswerNextDialogWith(QStringLiteral("OK"));
    journey.TypeLine(QStringLiteral("ARROW"));
    ASSERT_TRUE(journey.answers_used()) << "ARROW showed no option dialog";
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矢印：第１点"))) << journey.prompt().toStdString();
    journey.Click(from);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矢印：第２点"))) << journey.prompt().toStdString();
    journey.Click(to, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("矢印：第１点"))) << journey.prompt().toStdString();
    journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.25}, {9000.75, 3500.5})) << "the drawing's own line went";
    // The shaft: the longest line from the first click.
    const journeys::SavedLine* shaft = nullptr;
    for (const journeys::SavedLine& line : saved.lines) {
      if (line.layer == 3) {
        EXPECT_EQ(line.color, 5);
        EXPECT_EQ(line.ltype, 3);
        EXPECT_EQ(line.width, 2);
        continue;
      }
      EXPECT_EQ(line.layer, 4);
      EXPECT_EQ(line.color, 6);
      const double length = std::hypot(line.x2 - line.x1, line.y2 - line.y1);
      if (!shaft || length > std::hypot(shaft->x2 - shaft->x1, shaft->y2 - shaft->y1)) shaft = &line;
    }
    ASSERT_NE(shaft, nullptr) << "no arrow";
    // The second click lies farther along the drafter's X axis than across
    // it: the shaft ends at its foot on that axis through the first.
    const double a = kTurn * kPi / 180, ux = std::cos(a), uy = std::sin(a);
    const double along = (to.x - from.x) * ux + (to.y - from.y) * uy;
    const std::array<double, 2> end{from.x + along * ux, from.y + along * uy};
    const bool forwards = std::hypot(shaft->x1 - from.x, shaft->y1 - from.y) < 1e-6 &&
                          std::hypot(shaft->x2 - end[0], shaft->y2 - end[1]) < 1e-6;
    const bool backwards = std::hypot(shaft->x2 - from.x, shaft->y2 - from.y) < 1e-6 &&
                           std::hypot(shaft->x1 - end[0], shaft->y1 - end[1]) < 1e-6;
    EXPECT_TRUE(forwards || backwards) << "the shaft runs from " << shaft->x1 << ", " << shaft->y1 << " to "
                                       << shaft->x2 << ", " << shaft->y2 << ", not from " << from.x << ", "
                                       << from.y << " to " << end[0] << ", " << end[1];
  }
}

}  // namespace

namespace {

// With the end-point snap, clicks a few pixels off a line's end and off an
// arc's start on a turned screen land on those ends, on a display the
// drafter turns as on one where it turns only the cursor: the new line
// joins them exactly, and the line and the arc it joins stay as they were.
TEST(DrafterJourney, AClickSnapsToTheEndsOfFiguresOnATurnedScreen) {
  constexpr double kLineA[2] = {27000.5, 19000.25}, kLineB[2] = {29500.75, 20500.5};
  constexpr double kArcC[2] = {33000.25, 21500.75}, kArcR = 1200.5, kArcStart = 10.5, kArcEnd = 200.25;
  const double arc_start[2] = {kArcC[0] + kArcR * std::cos(kArcStart * kPi / 180),
                               kArcC[1] + kArcR * std::sin(kArcStart * kPi / 180)};
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 1u);
    journey.Start(journey.WriteDrawing("DRAFTSNP.MPX", [&](document::COrvaneDoc& doc) {
      journeys::GiveAttributes(doc, doc.AddLine(kLineA[0], kLineA[1], kLineB[0], kLineB[1], 0, 0), {3, 5, 7, 3, 2});
      journeys::GiveAttributes(doc, doc.AddArc(kArcC[0], kArcC[1], kArcR, kArcStart, kArcEnd, 0, 0), {4, 6, 0, 2, 1});
    }));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const double off = 2.5 * journey.PixelSize();
    journeys::RunSteps(journey, {Typed("LINE"), At(kLineB[0] + off, kLineB[1] - off),
                                 At(arc_start[0] - off, arc_start[1] + off), Esc(), Esc()});
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines.size(), 2u);
    EXPECT_TRUE(saved.HoldsLine({kLineA[0], kLineA[1]}, {kLineB[0], kLineB[1]})) << "the line snapped to moved";
    EXPECT_TRUE(saved.HoldsArc({kArcC[0], kArcC[1]}, kArcR, kArcStart, kArcEnd)) << "the arc snapped to moved";
    const journeys::SavedLine& drawn = saved.lines[1];
    EXPECT_NEAR(drawn.x1, kLineB[0], 1e-6);
    EXPECT_NEAR(drawn.y1, kLineB[1], 1e-6);
    EXPECT_NEAR(drawn.x2, arc_start[0], 1e-6);
    EXPECT_NEAR(drawn.y2, arc_start[1], 1e-6);
    EXPECT_EQ(saved.lines[0].layer, 3);
    EXPECT_EQ(saved.lines[0].color, 5);
  }
}

}  // namespace

namespace {

// Points typed while the drafter is turned are taken along its axes, on a
// display the drafter turns as on one where it turns only the cursor: "*x,y"
// from the drawing's origin, "dx,dy" from the last point, "/d,a" at the
// angle a from the drafter's X axis.
TEST(DrafterJourney, TypedPointsRunAlongTheDrafter) {
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "IdleSel", 1u);
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("DRAFTTYP.MPX", journeys::PlanAtOneToHundred));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    journey.TypeLine(QStringLiteral("LINE"));
    ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
    journey.TypeLine(QStringLiteral("*12000.5,8000.25"));
    journey.TypeLine(QStringLiteral("3000.5,-400.75"));
    journey.TypeLine(QStringLiteral("/2000.25,15.25"));
    journey.Escape();
    journey.Escape();
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    const double a = kTurn * kPi / 180, c = std::cos(a), s = std::sin(a);
    const auto turned = [c, s](double u, double v) { return std::array<double, 2>{u * c - v * s, u * s + v * c}; };
    const std::array<double, 2> p0 = turned(12000.5, 8000.25), step = turned(3000.5, -400.75),
                                polar = turned(2000.25 * std::cos(15.25 * kPi / 180), 2000.25 * std::sin(15.25 * kPi / 180));
    const std::array<double, 2> p1{p0[0] + step[0], p0[1] + step[1]}, p2{p1[0] + polar[0], p1[1] + polar[1]};
    ASSERT_EQ(saved.lines.size(), 2u);
    EXPECT_TRUE(saved.HoldsLine({p0[0], p0[1]}, {p1[0], p1[1]})) << "no line from the typed point along the drafter";
    EXPECT_TRUE(saved.HoldsLine({p1[0], p1[1]}, {p2[0], p2[1]})) << "no line at the typed angle from the drafter";
  }
}

}  // namespace

namespace {

// C2ARC with the dialog's radius bends a line off the current look into an
// arc of that radius through its ends, bulging towards the side of the
// placing click as the screen shows it, on a display the drafter turns as on
// one where it turns only the cursor; the arc keeps the line's look.
TEST(DrafterJourney, ALineBentToAGivenRadiusBulgesTowardsTheClick) {
  constexpr double kA[2] = {15000.5, 15000.25}, kB[2] = {19000.5, 15800.75}, kRadius = 3000.5;
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("ChangeArc", "RadiusFlag", 1u);
    journey.SetSetting("ChangeArc", "Radius", std::string("3000.5"));
    journey.Start(journey.WriteDrawing("DRAFTC2A.MPX", [&](document::COrvaneDoc& doc) {
      journeys::PlanAtOneToHundred(doc);
      journeys::GiveAttributes(doc, doc.AddLine(kA[0], kA[1], kB[0], kB[1], 0, 0), {3, 5, 7, 3, 2});
    }));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const double middle[2] = {(kA[0] + kB[0]) / 2, (kA[1] + kB[1]) / 2};
    // Off the line's middle to its left (seen from A to B).
    const double place[2] = {middle[0] - 400.25, middle[1] + 1500.5};
    journeys::RunSteps(journey, {Answer("OK"), Typed("C2ARC"), journeys::Prompt("円弧化する線分を指示"),
                                 At(middle[0], middle[1]), journeys::Prompt("移動先を指示"), At(place[0], place[1]),
                                 journeys::Prompt("円弧化する線分を指示"), Answer("キャンセル"), Right()});
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.arcs.size(), 1u);
    EXPECT_TRUE(saved.lines.empty()) << "the line stayed";
    const journeys::SavedRound& arc = saved.arcs[0];
    EXPECT_NEAR(arc.r, kRadius, 1e-6);
    EXPECT_NEAR(std::hypot(kA[0] - arc.x, kA[1] - arc.y), kRadius, 1e-6);
    EXPECT_NEAR(std::hypot(kB[0] - arc.x, kB[1] - arc.y), kRadius, 1e-6);
    // The arc's middle lies on the click's side of the line.
    double sweep = arc.end - arc.start;
    if (sweep < 0) sweep += 360;
    const double mid = (arc.start + sweep / 2) * kPi / 180;
    const double mx = arc.x + arc.r * std::cos(mid), my = arc.y + arc.r * std::sin(mid);
    const auto side = [&](double x, double y) {
      return (kB[0] - kA[0]) * (y - kA[1]) - (kB[1] - kA[1]) * (x - kA[0]);
    };
    EXPECT_GT(side(mx, my) * side(place[0], place[1]), 0) << "the arc bulges away from the click";
    EXPECT_LT(sweep, 180) << "not the shorter arc";
    EXPECT_EQ(arc.layer, 3);
    EXPECT_EQ(arc.color, 5);
    EXPECT_EQ(arc.ltype, 3);
  }
}

}  // namespace

namespace {

// One edit that picks a figure at a click, on lines of its own off the
// current look: the steps, then the lines the saved drawing holds about
// the row's line `y` (every line there keeps the look of the lines it came
// from), from where the clicks landed.
struct PickedEditRow {
  const char* name;
  double y;
  std::vector<journeys::Step> steps;
  std::function<std::vector<journeys::Segment>()> after;
};

// A line scaled or turned about a clicked point lies off its row by as
// much as the click; the rows lie farther apart.
constexpr double kRowBand = 1000;

// The line from a to b scaled by `factor` about c.
journeys::Segment ScaledAbout(journeys::DrawingPoint c, double factor, journeys::DrawingPoint a,
                              journeys::DrawingPoint b) {
  return {{{c.x + factor * (a.x - c.x), c.y + factor * (a.y - c.y)},
           {c.x + factor * (b.x - c.x), c.y + factor * (b.y - c.y)}}};
}

// Lines of 10 m at fractional places, 4 m apart.
constexpr double kPickedX1 = 5000.5, kPickedX2 = 15000.5;
constexpr journeys::FigureAttributes kPickedLook{3, 5, 7, 3, 2};

// The figure, as the independent reader reads it, has the picked figures'
// layer, colour, line type and width.
void ExpectPickedLook(const journeys::SavedAttributes& figure) {
  EXPECT_EQ(figure.layer, kPickedLook.layer);
  EXPECT_EQ(figure.color, kPickedLook.color);
  EXPECT_EQ(figure.ltype, kPickedLook.ltype);
  EXPECT_EQ(figure.width, kPickedLook.width);
}

// The drawing's current attributes become the picked figures' look, for
// the figures drawn next.
void TakePickedLookAsCurrent(document::COrvaneDoc& doc) {
  document::CurrentAttributes& look = doc.current_attributes();
  look.layer = kPickedLook.layer, look.color = kPickedLook.color, look.group = kPickedLook.group;
  look.ltype = kPickedLook.ltype, look.width = kPickedLook.width;
}

// The reference lines of SCALE, the second half as long as the first, and
// of ROTATE, the second turned half a turn from the first, each where no
// row's line lies.
constexpr double kScaleRef1[4] = {45000.5, 2000.25, 45000.5, 6000.25},
                 kScaleRef2[4] = {47000.5, 2000.25, 47000.5, 4000.25};
constexpr double kRotateRef1[4] = {30000.5, 34000.25, 34000.5, 34000.25},
                 kRotateRef2[4] = {39000.5, 36000.25, 35000.5, 36000.25};

std::vector<PickedEditRow> PickedEditRows() {
  constexpr double kBreakY = 10000.25, kCutY = 14000.75, kParallelY = 18000.25, kScaleY = 22000.25,
                   kRotateY = 26000.25;
  return {
      // The piece between the two points goes.
      {"BREAK",
       kBreakY,
       {Typed("BREAK"), At(8000, kBreakY), At(10000.5, kBreakY), At(12000.5, kBreakY), Right()},
       [] {
         return std::vector<journeys::Segment>{{{{kPickedX1, kBreakY}, {10000.5, kBreakY}}},
                                               {{{12000.5, kBreakY}, {kPickedX2, kBreakY}}}};
       }},
      // One figure at a time: the part beyond the position on the side
      // clicked goes.
      {"CUT",
       kCutY,
       {Typed("CUT"), At(12000, kCutY), At(10000.5, kCutY - 1000), At(13000, kCutY), Right()},
       [] { return std::vector<journeys::Segment>{{{{kPickedX1, kCutY}, {10000.5, kCutY}}}}; }},
      // A copy at the dialog's distance on the side clicked, the line kept.
      {"PARALLEL",
       kParallelY,
       {Answer("OK"), Typed("PARALLEL"), At(8000, kParallelY), At(8000, kParallelY + 900), Answer("キャンセル"),
        Right()},
       [] { return std::vector<journeys::Segment>{{{{kPickedX1, kParallelY}, {kPickedX2, kParallelY}}}}; }},
      // Selected, scaled about its left end by the ratio of the lengths of
      // the two reference lines picked.
      {"SCALE",
       kScaleY,
       {Answer("OK"), Typed("SCALE"), At(8000, kScaleY), At(kPickedX1, kScaleY), At(kScaleRef1[0], 4000),
        At(kScaleRef2[0], 3000), Answer("キャンセル"), Right()},
       [] {
         return std::vector<journeys::Segment>{
             ScaledAbout(journeys::Landed(kPickedX1, kScaleY), 0.5, {kPickedX1, kScaleY}, {kPickedX2, kScaleY})};
       }},
      // Selected, turned about its left end by the turn from the first
      // reference line picked to the second, the first of the two turns
      // offered.
      {"ROTATE",
       kRotateY,
       {Answer("OK"), Typed("ROTATE"), At(8000, kRotateY), At(kPickedX1, kRotateY), At(32000, kRotateRef1[1]),
        Answer("OK"), At(37000, kRotateRef2[1]), Answer("キャンセル"), Right()},
       [] {
         return std::vector<journeys::Segment>{
             ScaledAbout(journeys::Landed(kPickedX1, kRotateY), -1, {kPickedX1, kRotateY}, {kPickedX2, kRotateY})};
       }},
  };
}

// Every edit that picks one figure takes the one under the click on a
// turned screen, on a display the drafter turns as on one where it turns
// only the cursor: each row's line is broken, cut, copied, scaled or
// turned by the figures the clicks lie on, the pieces keep its layer,
// colour, line type and width, and the reference lines stay.
TEST(DrafterJourney, AnEditPicksTheFigureUnderTheClickOnATurnedScreen) {
  const std::vector<PickedEditRow> rows = PickedEditRows();
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Duplicate", "Single", std::string("1250.5"));
    journey.SetSetting("Scale", "Line", 1u);
    journey.SetSetting("Rotate", "Line", 1u);
    journey.Start(journey.WriteDrawing("DRAFTPCK.MPX", [&](document::COrvaneDoc& doc) {
      journeys::PlanAtOneToHundred(doc);
      for (const PickedEditRow& row : rows)
        journeys::GiveAttributes(doc, doc.AddLine(kPickedX1, row.y, kPickedX2, row.y, 0, 0), kPickedLook);
      for (const double* ref : {kScaleRef1, kScaleRef2, kRotateRef1, kRotateRef2})
        doc.AddLine(ref[0], ref[1], ref[2], ref[3], 0, 0);
    }));
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    for (const PickedEditRow& row : rows) {
      SCOPED_TRACE(row.name);
      journeys::RunSteps(journey, row.steps);
      EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    }
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    for (const PickedEditRow& row : rows) {
      SCOPED_TRACE(row.name);
      int on_row = 0;
      for (const journeys::SavedLine& line : saved.lines) {
        if (std::fabs(line.y1 - row.y) > kRowBand || std::fabs(line.y2 - row.y) > kRowBand) continue;
        ++on_row;
        ExpectPickedLook(line);
      }
      const std::vector<journeys::Segment> after = row.after();
      EXPECT_EQ(on_row, static_cast<int>(after.size())) << "lines about the row's line";
      for (const journeys::Segment& s : after)
        EXPECT_TRUE(saved.HoldsLine({s[0].x, s[0].y}, {s[1].x, s[1].y}, journeys::kClickTolerance))
            << "no line " << s[0].x << "," << s[0].y << " - " << s[1].x << "," << s[1].y;
    }
    // The copy PARALLEL made, as long as its line and 1250.5 above it.
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, 18000.25 + 1250.5}, {kPickedX2, 18000.25 + 1250.5}))
        << "no parallel copy above the line";
    for (const double* ref : {kScaleRef1, kScaleRef2, kRotateRef1, kRotateRef2})
      EXPECT_TRUE(saved.HoldsLine({ref[0], ref[1]}, {ref[2], ref[3]})) << "a reference line moved";
  }
}

}  // namespace

namespace {

// DIM's radius dimension of a circle off the current look, picked on the
// circle, its radius point and its direction clicked, on a display the
// drafter turns as on one where it turns only the cursor: its value is the
// circle's radius, a line of it runs from the centre out through the
// radius point the click gave, its text reads along that line, and the
// circle keeps its place and look.
TEST(DrafterJourney, ARadiusDimensionMeasuresTheCirclePickedOnATurnedScreen) {
  constexpr double kC[2] = {30000.5, 20000.25}, kR = 5000.25;
  constexpr double kAt = 40.5 * kPi / 180, kPickAt = 200.25 * kPi / 180;
  for (const DrafterMode& row : kBothModes) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(120));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.SetSetting("Dimension", "Mode", 0u);
    journey.SetSetting("Dimension", "Type1", 6u);
    journey.Start(journey.WriteDrawing("DRAFTRAD.MPX", [&](document::COrvaneDoc& doc) {
      journeys::GiveAttributes(doc, doc.AddCircle(kC[0], kC[1], kR, 0, 0), {3, 5, 7, 3, 2});
    }));
    journeys::SetDrafterThroughItsDialog(journey, row.mode_button, "30.5");
    const double pick[2] = {kC[0] + kR * std::cos(kPickAt), kC[1] + kR * std::sin(kPickAt)};
    const double at[2] = {kC[0] + kR * std::cos(kAt), kC[1] + kR * std::sin(kAt)};
    const double out[2] = {kC[0] + 1.4 * kR * std::cos(kAt), kC[1] + 1.4 * kR * std::sin(kAt)};
    journeys::RunSteps(journey, {Answer("OK"), Typed("DIM"), journeys::Prompt("寸法線を記入する円または円弧を指示"),
                                 At(pick[0], pick[1]), journeys::Prompt("半径の記入位置を指示"),
                                 At(at[0], at[1]), journeys::Prompt("寸法線の作図方向を指示"),
                                 At(out[0], out[1])});
    if (journey.prompt() == QStringLiteral("数値の記入位置を指示")) journey.Click({out[0], out[1]});
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("寸法線を記入する円または円弧を指示")))
        << journey.prompt().toStdString();
    journeys::RunSteps(journey, {Answer("キャンセル"), Esc()});
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.circles.size(), 1u);
    EXPECT_TRUE(saved.HoldsCircle({kC[0], kC[1]}, kR)) << "the circle moved";
    EXPECT_EQ(saved.circles[0].layer, 3);
    EXPECT_EQ(saved.circles[0].color, 5);
    EXPECT_EQ(saved.circles[0].ltype, 3);
    ASSERT_EQ(saved.texts.size(), 1u);
    EXPECT_NEAR(saved.texts[0].value, kR, 1e-6);
    // The radius point the click gave, on the circle.
    const journeys::DrawingPoint landed = journeys::Landed(at[0], at[1]);
    const double towards = std::atan2(landed.y - kC[1], landed.x - kC[0]);
    bool from_centre = false;
    for (const journeys::SavedLine& line : saved.lines) {
      const bool starts = std::hypot(line.x1 - kC[0], line.y1 - kC[1]) < 1e-6;
      const bool ends = std::hypot(line.x2 - kC[0], line.y2 - kC[1]) < 1e-6;
      if (!starts && !ends) continue;
      const double x = starts ? line.x2 : line.x1, y = starts ? line.y2 : line.y1;
      const double runs = std::atan2(y - kC[1], x - kC[0]);
      from_centre = from_centre || std::fabs(std::remainder(runs - towards, 2 * kPi)) < 1e-6;
    }
    EXPECT_TRUE(from_centre) << "no line from the centre towards the radius point, at "
                             << towards * 180 / kPi;
    EXPECT_NEAR(std::remainder(saved.texts[0].angle - towards * 180 / kPi, 180.0), 0, 1e-6)
        << "the value does not read along the radius";
  }
}

}  // namespace

namespace {

// A window dragged on a display the drafter turns takes the figures inside
// the box the screen shows, square to the screen: of three lines drawn by
// clicks, the one inside the box goes with the Delete key; the one outside
// it and one along an edge of the box its corners span along the
// drawing's axes, off the screen's box, stay.
TEST(DrafterJourney, AWindowOnATurnedDisplayTakesWhatTheScreenShowsInsideIt) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SelectType", 0u);
  StartTurned(journey, "DRAFTWIN.MPX", kBothModes[0]);
  // A tall box: the screen box's diagonal runs far from the turn, so the
  // box its corners span along the drawing's axes is not a sliver along
  // that diagonal whatever shape the view has.
  const journeys::DrawingPoint a = journey.ViewPoint(0.3, 0.2), b = journey.ViewPoint(0.55, 0.8);
  const journeys::DrawingPoint inside[2] = {journey.ViewPoint(0.38, 0.4), journey.ViewPoint(0.47, 0.6)};
  const journeys::DrawingPoint outside[2] = {journey.ViewPoint(0.75, 0.5), journey.ViewPoint(0.85, 0.55)};
  int ax = 0, ay = 0, bx = 0, by = 0;
  journey.ViewPixel(a, &ax, &ay);
  journey.ViewPixel(b, &bx, &by);
  const auto shows_inside = [&](journeys::DrawingPoint p) {
    int px = 0, py = 0;
    journey.ViewPixel(p, &px, &py);
    return px > std::min(ax, bx) && px < std::max(ax, bx) && py > std::min(ay, by) && py < std::max(ay, by);
  };
  // Along the edges of the drawing's box, a short stretch that shows
  // outside the screen's box.
  const double dx = b.x - a.x, dy = b.y - a.y;
  std::vector<journeys::DrawingPoint> along;
  for (int k = 1; k < 50; ++k) {
    const double t = k / 50.0;
    along.push_back({a.x + t * dx, a.y + 0.01 * dy});
    along.push_back({a.x + t * dx, b.y - 0.01 * dy});
  }
  std::vector<journeys::DrawingPoint> near_corner;
  for (std::size_t k = 0; k + 2 < along.size() && near_corner.empty(); ++k)
    if (!shows_inside(along[k]) && !shows_inside(along[k + 2]))
      near_corner = {journeys::Landed(along[k].x, along[k].y), journeys::Landed(along[k + 2].x, along[k + 2].y)};
  ASSERT_EQ(near_corner.size(), 2u) << "no edge of the drawing's box shows outside the screen's box";
  DrawLineByClicks(journey, inside[0], inside[1]);
  DrawLineByClicks(journey, outside[0], outside[1]);
  DrawLineByClicks(journey, near_corner[0], near_corner[1]);
  journey.Drag(a, b);
  journey.Key(Qt::Key_Delete);
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  EXPECT_FALSE(saved.HoldsLine({inside[0].x, inside[0].y}, {inside[1].x, inside[1].y})) << "the line inside stayed";
  EXPECT_TRUE(saved.HoldsLine({outside[0].x, outside[0].y}, {outside[1].x, outside[1].y}))
      << "the line outside went";
  EXPECT_TRUE(saved.HoldsLine({near_corner[0].x, near_corner[0].y}, {near_corner[1].x, near_corner[1].y}))
      << "the line off the screen's box went";
}

}  // namespace

namespace {

// With the drafter a quarter turn round, amounts along its axes come out
// exact however far they reach: MOVEXY by 1e20 along the drafter's X,
// SCALE by 2 along it (the drawing's Y) about a base 1e20 off, and the
// typed points of a line 2e20 up. The cosine of the double nearest a
// quarter turn is 6e-17, not 0, and each of them once set its line about
// 6000 to the side.
TEST(DrafterJourney, AQuarterTurnedDrafterTakesFarAmountsExactly) {
  using commands::edit::CScaleOptionDlg;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("Move", "OffsetX", std::string("1e20"));
  journey.SetSetting("Move", "OffsetY", std::string("0"));
  journey.Start(journey.WriteDrawing("DRAFTFAR.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0), {3, 5, 7, 3, 2});
    journeys::GiveAttributes(doc, doc.AddLine(5000.5, 20000.25, 15000.75, 20000.25, 0, 0), {4, 6, 0, 2, 1});
  }));
  journeys::SetDrafterThroughItsDialog(journey, journeys::kDrafterTurnsTheCursor, "90");
  journeys::RunSteps(journey, {Answer("OK"), Typed("MOVEXY"), At(8000, 10000.25), Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));

  journey.Click({8000, 20000.25});
  journey.TypeLine(QStringLiteral("SCALE"));
  const QString caption = QStringLiteral("拡大・縮小");
  ASSERT_TRUE(journeys::DialogTitled(journey, caption));
  for (int check : {CScaleOptionDlg::kScale, CScaleOptionDlg::kXCheck, CScaleOptionDlg::kYCheck}) {
    auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, check));
    ASSERT_NE(box, nullptr) << check;
    if (!box->isChecked()) journeys::ClickControl(journey, check);
  }
  journeys::TypeOverControl(journey, CScaleOptionDlg::kScaleX, "2");
  journeys::TypeOverControl(journey, CScaleOptionDlg::kScaleY, "1");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey));
  const QString prompt = QStringLiteral("拡大・縮小の中心を指示");
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() == prompt; })) << journey.prompt().toStdString();
  const int beeps = journey.beeps();
  // Along the drafter: 1e20 down the drawing.
  journey.TypeLine(QStringLiteral("*-1e20,0"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() != prompt; })) << "the scale was not taken";
  EXPECT_EQ(journey.beeps(), beeps);
  journey.RightClick({30000.5, 3000.25});
  if (journeys::DialogTitled(journey, caption, 3000)) journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.prompt().toStdString();

  journeys::RunSteps(journey, {Typed("LINE"), Typed("*2e20,-3000.25"), Typed("*2e20,-9000.5"), Esc(), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";

  const journeys::IndependentDrawing saved = SavedNow(journey);
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.lines.size(), 3u);
  const double moved = 10000.25 + 1e20, scaled = -1e20 + 2 * (20000.25 + 1e20);
  // Across the drafter's X the ends keep their numbers exactly; along it a
  // step of these numbers is 16384.
  EXPECT_TRUE(saved.HoldsLine({5000.5, moved}, {15000.75, moved})) << "the moved line is not where it belongs";
  EXPECT_TRUE(saved.HoldsLine({3000.25, 2e20}, {9000.5, 2e20})) << "the typed line is not where it belongs";
  bool scaled_found = false;
  for (const journeys::SavedLine& line : saved.lines) {
    if (line.layer != 4) continue;
    scaled_found = true;
    EXPECT_EQ(line.x1, 5000.5);
    EXPECT_EQ(line.x2, 15000.75);
    EXPECT_NEAR(line.y1, scaled, 32768);
    EXPECT_NEAR(line.y2, scaled, 32768);
    EXPECT_EQ(line.color, 6);
    EXPECT_EQ(line.ltype, 2);
  }
  EXPECT_TRUE(scaled_found) << "the scaled line went";
  for (const journeys::SavedLine& line : saved.lines) {
    if (line.layer != 3) continue;
    EXPECT_EQ(line.color, 5);
    EXPECT_EQ(line.ltype, 3);
    EXPECT_EQ(line.width, 2);
  }
}

}  // namespace

namespace {

// The 3D edits that pick a figure at a click, on a plan the drafter turns:
// SKIN's contour lines at two heights, PIPE's section across the start of
// a polyline path that turns left by a right angle; the figures off the
// current look, at fractional places.
constexpr double kSkinLowY = 10000.25, kSkinHighY = 12000.75, kSkinHeight = 1000.5;
constexpr double kPipeY = 15000.25, kPipeX = 10000.5, kPipeRun = 4000;

void AddSkinAndPipeFigures(document::COrvaneDoc& doc) {
  journeys::PlanAtOneToHundred(doc);
  const document::CurrentAttributes current = doc.current_attributes();
  TakePickedLookAsCurrent(doc);
  geometry::PrimitiveRecord low = journeys::LineRecord(doc, kPickedX1, kSkinLowY, kPickedX2, kSkinLowY);
  geometry::PrimitiveRecord high = journeys::LineRecord(doc, kPickedX1, kSkinHighY, kPickedX2, kSkinHighY);
  geometry::Set(&high, geometry::fields::line::h, kSkinHeight);
  doc.AddPrimitive(1, &low);
  doc.AddPrimitive(1, &high);
  geometry::PrimitiveRecord section = journeys::LineRecord(doc, kPipeX - 1000, kPipeY, kPipeX + 1000, kPipeY);
  doc.AddPrimitive(1, &section);
  journeys::AddPolyline(doc, {{kPipeX, kPipeY}, {kPipeX, kPipeY + kPipeRun}, {kPipeX + kPipeRun, kPipeY + kPipeRun}});
  doc.current_attributes() = current;
}

// SKIN and PIPE take the figures under the clicks on a turned screen, on a
// display the drafter turns as on one where it turns only the cursor: the
// two contour lines are joined into a skin spanning both heights, the
// section is swept along the path; the contour lines and the path stay
// with their layer, colour, line type and width, and the swept section
// goes.
TEST(DrafterJourney, A3DEditPicksTheFigureUnderTheClickOnATurnedScreen) {
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journeys::StartWith3D(journey, "DRAFT3DP.MPX", AddSkinAndPipeFigures);
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    const journeys::DrawingPoint aside = journey.ViewPoint(0.9, 0.9);
    {
      SCOPED_TRACE("SKIN");
      journeys::RunSteps(journey, {Answer("OK"), Typed("SKIN"), At(8000, kSkinLowY), At(8000, kSkinHighY), Right(),
                                   Prompt("スキニングを行います。"), Answer("キャンセル"), At(aside.x, aside.y)});
      EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    }
    {
      SCOPED_TRACE("PIPE");
      journeys::RunSteps(journey, {Answer("OK"), Typed("PIPE"), At(kPipeX - 700, kPipeY),
                                   Prompt("軌跡を表すポリラインを指示")});
      journeys::ClickWhenAsked(journey, QStringLiteral("このポリラインでいいですか？"), aside);
      journey.Click({kPipeX, kPipeY + kPipeRun / 2});
      EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("図形を選択してください")));
      journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
      EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    }
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    // The skin between the contour lines, the pipe's band along the path
    // to the mitre at its joint.
    EXPECT_EQ(saved.packages.size(), 2u);
    EXPECT_TRUE(saved.HoldsBox({kPickedX1, kSkinLowY, 0}, {kPickedX2, kSkinHighY, kSkinHeight}, 1e-3))
        << "no skin between the contour lines";
    EXPECT_TRUE(saved.HoldsBox({kPipeX - 1000, kPipeY, 0}, {kPipeX + kPipeRun, kPipeY + kPipeRun + 1000, 0}, 1e-3))
        << "no pipe along the path";
    ASSERT_EQ(saved.lines.size(), 2u) << "the contour lines stay, the swept section goes";
    for (const journeys::SavedLine& line : saved.lines) {
      ExpectPickedLook(line);
    }
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kSkinLowY}, {kPickedX2, kSkinLowY}));
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kSkinHighY}, {kPickedX2, kSkinHighY}));
    ASSERT_EQ(saved.polylines.size(), 1u) << "the path went";
    const journeys::SavedPolyline& path = saved.polylines.front();
    ExpectPickedLook(path);
    EXPECT_EQ(path.segments, 2);
  }
}

}  // namespace

namespace {

// ROTATE3D about Z by the angle between two reference lines clicked on a
// plan the drafter turns, both ways: the 3D line clicked turns about the
// clicked centre by the 45 degrees from the first line to the second (the
// angle offered first); its heights and look stay, and the reference lines
// stay as they were.
TEST(DrafterJourney, A3DTurnTakesTheReferenceLinesUnderTheClicksOnATurnedScreen) {
  constexpr double kTurnedX1 = 11000.5, kTurnedX2 = 14000.5, kTurnedY = 12000.25, kZ1 = 100.25, kZ2 = 300.75;
  constexpr double kFirstY = 10000.25, kSecondY = 14000.25;
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journey.SetSetting("Rotate3D", "Line", 1u);
    journey.SetSetting("Rotate3D", "nRotateAxis", 2u);
    journey.SetSetting("Rotate3D", "Rotation", 0u);
    journey.SetSetting("Rotate3D", "Keep", 0u);
    journeys::StartWith3D(journey, "DRAFT3DT.MPX", [&](document::COrvaneDoc& doc) {
      journeys::PlanAtOneToHundred(doc);
      journeys::GiveAttributes(doc, doc.AddLine(kPickedX1, kFirstY, kPickedX1 + 4000, kFirstY, 0, 0), kPickedLook);
      journeys::GiveAttributes(doc, doc.AddLine(kPickedX1, kSecondY, kPickedX1 + 3000, kSecondY + 3000, 0, 0),
                               kPickedLook);
      journeys::GiveAttributes(doc, doc.Add3DLine(kTurnedX1, kTurnedY, kZ1, kTurnedX2, kTurnedY, kZ2), kPickedLook);
    });
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    // On a whole pixel, where a click lands exactly.
    const journeys::DrawingPoint centre = journey.ViewPoint(0.6, 0.4);
    journeys::RunSteps(journey, {Answer("OK"), journeys::MenuItem("図形操作/回転：3D"), At(12500.5, kTurnedY),
                                 Prompt("回転の中心を指示"), At(centre.x, centre.y), Prompt("回転の参照線分１：どのﾗｲﾝを"),
                                 At(kPickedX1 + 2000, kFirstY), Prompt("回転の参照線分２：どのﾗｲﾝと"), Answer("OK"),
                                 At(kPickedX1 + 1500, kSecondY + 1500), Prompt("図形を選択してください"),
                                 Answer("キャンセル"), Right()});
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines3d.size(), 1u);
    const journeys::SavedLine3d& turned = saved.lines3d.front();
    const std::array<double, 2> about = LandedAt(centre.x, centre.y);
    const auto turned_by_45 = [&](double x, double y) {
      const double c = std::sqrt(0.5), dx = x - about[0], dy = y - about[1];
      return std::array<double, 2>{about[0] + c * (dx - dy), about[1] + c * (dx + dy)};
    };
    const std::array<double, 2> p1 = turned_by_45(kTurnedX1, kTurnedY), p2 = turned_by_45(kTurnedX2, kTurnedY);
    EXPECT_NEAR(turned.p1[0], p1[0], 1e-6);
    EXPECT_NEAR(turned.p1[1], p1[1], 1e-6);
    EXPECT_NEAR(turned.p1[2], kZ1, 1e-6);
    EXPECT_NEAR(turned.p2[0], p2[0], 1e-6);
    EXPECT_NEAR(turned.p2[1], p2[1], 1e-6);
    EXPECT_NEAR(turned.p2[2], kZ2, 1e-6);
    ASSERT_EQ(saved.lines.size(), 2u) << "the reference lines";
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kFirstY}, {kPickedX1 + 4000, kFirstY}));
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kSecondY}, {kPickedX1 + 3000, kSecondY + 3000}));
    ExpectPickedLook(turned);
    ExpectPickedLook(saved.lines[0]);
    ExpectPickedLook(saved.lines[1]);
  }
}

}  // namespace

namespace {

// A take-off item of ADMASTER's window takes its attributes from the figure
// clicked through the item dialog's 図形から on a plan the drafter turns,
// both ways: the item stored with the drawing has that line's layer,
// colour, line type, width and group, not the current ones; the lines stay
// as they were.
TEST(DrafterJourney, ATakeOffItemTakesTheLookOfTheFigureClickedOnATurnedScreen) {
  constexpr double kPlainY = 10000.25, kLookY = 14000.75;
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("DRAFTTKO.MPX", [&](document::COrvaneDoc& doc) {
      journeys::PlanAtOneToHundred(doc);
      doc.AddLine(kPickedX1, kPlainY, kPickedX2, kPlainY, 0, 0);
      journeys::GiveAttributes(doc, doc.AddLine(kPickedX1, kLookY, kPickedX2, kLookY, 0, 0), kPickedLook);
    }));
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    journey.TypeLine(QStringLiteral("ADMASTER"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計マスター管理")));
    journey.ClickDialogButton(QStringLiteral("アイテム追加"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計アイテム")));
    journeys::TypeOver(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kId), QStringLiteral("1"));
    journeys::TypeOver(journeys::DialogControl(journey, analysis::takeoff::CTakeOffItemDlg::kName), QStringLiteral("beam"));
    journey.ClickDialogButton(QStringLiteral("図形から(&D)"));
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString() << " stays";
    const int beeps = journey.beeps();
    journey.Click({8000.5, kLookY});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計アイテム")))
        << "the item dialog did not come back after the click (beeps " << journey.beeps() - beeps << ")";
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数量集計マスター管理")));
    journeys::WindowMenu(journey.ActiveDialog(), QStringLiteral("ファイル"), QStringLiteral("閉じる"));
    EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString() << " stays";
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    ASSERT_EQ(saved.lines.size(), 2u);
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kPlainY}, {kPickedX2, kPlainY}));
    EXPECT_TRUE(saved.HoldsLine({kPickedX1, kLookY}, {kPickedX2, kLookY}));
    for (const journeys::SavedLine& line : saved.lines) {
      const bool looked = std::fabs(line.y1 - kLookY) < 1e-6;
      EXPECT_EQ(line.layer, looked ? kPickedLook.layer : 1);
      EXPECT_EQ(line.color, looked ? kPickedLook.color : 1);
    }
    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const analysis::takeoff::TakeOffMasters stored = analysis::takeoff::LoadMasters(*back);
    ASSERT_EQ(stored.items.size(), 1u);
    const analysis::takeoff::TakeOffMasterItem& item = stored.items[0];
    EXPECT_EQ(item.layer, kPickedLook.layer);
    EXPECT_EQ(item.color, kPickedLook.color);
    EXPECT_EQ(item.line_type, kPickedLook.ltype);
    EXPECT_EQ(item.width, kPickedLook.width);
    EXPECT_EQ(item.group, kPickedLook.group);
  }
}

}  // namespace

namespace {

// 補助/時刻日影図 with the layer of its outlines picked by the dialog's 図 on
// a line clicked on a plan the drafter turns, both ways: every outline of
// a wall's shadow is drawn on that line's layer, and the line and the wall
// stay as they were.
TEST(DrafterJourney, TheTimeShadowsTakeTheLayerOfTheFigureClickedOnATurnedScreen) {
  constexpr double kLineY = 14000.75, kWallY = 18000.25, kWallTop = 10000.5;
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journeys::StartWith3D(journey, "DRAFTSUN.MPX", [&](document::COrvaneDoc& doc) {
      journeys::PlanAtOneToHundred(doc);
      journeys::GiveAttributes(doc, doc.AddLine(kPickedX1, kLineY, kPickedX2, kLineY, 0, 0), kPickedLook);
      std::vector<geometry::PrimitiveRecord> wall = journeys::Make3DPolyline(
          doc, {{8000.5, kWallY, 0}, {12000.5, kWallY, 0}, {12000.5, kWallY, kWallTop}, {8000.5, kWallY, kWallTop}},
          true);
      ASSERT_FALSE(wall.empty());
      doc.AddPrimitive(static_cast<int>(wall.size()), wall.data());
    });
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    const journeys::IndependentDrawing before = SavedNow(journey);
    journey.Menu({QStringLiteral("補助"), QStringLiteral("時刻日影図")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("時刻日影図")));
    // The layer of the lines is ticked on first; its 図 picks it.
    auto* layer_on = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, analysis::sunshadow::kLineLayerOn));
    ASSERT_NE(layer_on, nullptr);
    if (!layer_on->isChecked()) journeys::ClickControl(journey, analysis::sunshadow::kLineLayerOn);
    ASSERT_TRUE(layer_on->isChecked());
    journeys::ClickControl(journey, analysis::sunshadow::kLineLayerPick);
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString() << " stays";
    journey.Click({9000.5, kLineY});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("時刻日影図"))) << "the click took no layer";
    journeys::TypeOverControl(journey, analysis::sunshadow::kLatitude, "35");
    journeys::TypeOverControl(journey, analysis::sunshadow::kPitch, "60");
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::CommandEnds(journey, 60000)) << journey.running_command().toStdString();
    const journeys::IndependentDrawing saved = SavedNow(journey);
    const journeys::IndependentDrawing added = saved.AddedSince(before);
    SCOPED_TRACE(added.Describe());
    ASSERT_FALSE(added.faces.empty()) << "no outline drawn";
    for (const journeys::SavedFace& outline : added.faces) EXPECT_EQ(outline.layer, kPickedLook.layer);
    EXPECT_TRUE(before.AddedSince(saved).faces.empty() && before.AddedSince(saved).lines.empty())
        << "the line or the wall changed";
  }
}

}  // namespace

namespace {

// HOLE on a plan the drafter turns, both ways: a cuboid made by CUBE and a
// small face inside its plan drawn by RECT3, both before the drafter turns
// and on the drawing's current look of their own; the cuboid clicked, the
// direction typed straight up and the face clicked as the outline, the
// cuboid is drilled through: its faces (4 sides, the top and the bottom
// with a hole, the 4 walls of the tube) keep its box and look, and the
// outline stays.
TEST(DrafterJourney, HoleDrillsWithTheOutlineClickedOnATurnedScreen) {
  for (const DrafterMode& mode : kBothModes) {
    SCOPED_TRACE(mode.name);
    journeys::Journey journey(std::chrono::seconds(180));
    journeys::StartWith3D(journey, "DRAFTHOL.MPX", TakePickedLookAsCurrent);
    journeys::RunSteps(journey, {Answer("OK"), Typed("CUBE"), Typed("*20000,20000"), Answer("キャンセル"), Esc()});
    journeys::RunSteps(journey, {Answer("OK"), Typed("RECT3"), At(19800, 19800), At(20200, 20200), Answer("キャンセル"),
                                 Right()});
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing before = SavedNow(journey);
    journeys::SetDrafterThroughItsDialog(journey, mode.mode_button, "30.5");
    journeys::RunSteps(journey, {Typed("HOLE"), At(19500, 20000), Prompt("穴をあける方向の基点"), Typed("*20000,20000,0"),
                                 Prompt("穴をあける方向の目的点"), Typed("*20000,20000,1000"),
                                 Prompt("穴をあけるポリゴンを指示"), At(19800, 20000), Prompt("穴をあけるポリゴンを指示"),
                                 Right(), Right()});
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    const journeys::IndependentDrawing saved = SavedNow(journey);
    SCOPED_TRACE(saved.Describe());
    const auto members = [](const journeys::IndependentDrawing& d) {
      return std::count_if(d.faces.begin(), d.faces.end(), [](const journeys::SavedFace& f) { return f.package >= 0; });
    };
    EXPECT_EQ(members(before), 6) << "the cuboid's six faces";
    EXPECT_GE(members(saved), 8) << "the cuboid is not drilled";
    EXPECT_TRUE(saved.HoldsBox({19500, 19500, -500}, {20500, 20500, 500}, 1e-6)) << "the cuboid moved";
    const journeys::DrawingPoint low = journeys::Landed(19800, 19800), high = journeys::Landed(20200, 20200);
    EXPECT_TRUE(saved.HoldsBox({low.x, low.y, 0}, {high.x, high.y, 0}, 1e-6)) << "the outline went";
    for (const journeys::SavedFace& face : saved.faces) ExpectPickedLook(face);
  }
}

}  // namespace
