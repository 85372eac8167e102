// The tangent lines and tangent circles of the draw menu through the real
// window, one row each on figures of their own: the typed name or the menu
// item, the picks of the circles and lines, a step back on the way, how the
// command is left, and the figure of the saved drawing afterwards. All rows
// run in one program start, saved and read back after every row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::ExpectRound;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;
using journeys::Xy;
using journeys::IndependentDrawing;

// The figures the tangents touch are exact in the file, so is a tangent
// they fix alone.
auto SavedLine(Xy from, Xy to) {
  return [=](const IndependentDrawing& added) {
    EXPECT_EQ(added.lines.size(), 1u);
    EXPECT_TRUE(added.HoldsLine(from, to));
  };
}
auto SavedCircle(Xy centre, double r) {
  return [=](const IndependentDrawing& added) {
    EXPECT_EQ(added.circles.size(), 1u);
    EXPECT_TRUE(added.HoldsCircle(centre, r));
  };
}

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr double kTolerance = journeys::kClickTolerance;

bool Near(double a, double b, double tolerance = kTolerance) { return std::abs(a - b) <= tolerance; }

// The figures the tangents touch, each pair where no other row clicks (a
// new drawing is A2 at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path TangentDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("TANGENT.MPX", [](document::COrvaneDoc& doc) {
    // Two circles side by side: the lines between them.
    doc.AddCircle(8000, 8000, 2000, 0, 0);
    doc.AddCircle(20000, 8000, 2000, 0, 0);
    // One circle to touch from a point beside it, one to touch at a point.
    doc.AddCircle(40000, 8000, 3000, 0, 0);
    doc.AddCircle(52000, 8000, 2000, 0, 0);
    // Three lines of a channel, open at the top: the circles inside it.
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {5000, 20000, 25000, 20000}, {5000, 20000, 5000, 38000}, {25000, 20000, 25000, 38000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
    // Two circles apart, for the circle of a given radius touching both.
    doc.AddCircle(36000, 30000, 3000, 0, 0);
    doc.AddCircle(50000, 30000, 3000, 0, 0);
  });
}

const std::vector<journeys::StepRow> kTangentRows = {
    // Both circles picked on their upper sides: the outer tangent above
    // them. The right button at the second circle drops the first, at the
    // first circle it ends.
    {"TANLINECC",
     {Typed("TANLINECC"), Prompt("1つ目の円を指示"), At(8000, 10000), Prompt("2つ目の円を指示"), Right(),
      Running(), Prompt("1つ目の円を指示"), At(8000, 10000), At(20000, 10000), Prompt("1つ目の円を指示"),
      Right()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{8000, 10000}, {20000, 10000}}}}),
     SavedLine({8000, 10000}, {20000, 10000})},
    // Picked on opposite sides: an inner tangent, through the middle of the
    // two centres. Escape at the first circle ends.
    {"TANLINECC inner",
     {Typed("TANLINECC"), At(8000, 6000), At(20000, 10000), Esc()},
     {{geometry::OBJ_LINE, 1}},
     [](const document::COrvaneDoc& doc) {
       // The inner tangents cross the line of centres at its middle.
       bool found = false;
       for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_LINE)) {
         const double x1 = geometry::Get(r, line::x1), y1 = geometry::Get(r, line::y1);
         const double x2 = geometry::Get(r, line::x2), y2 = geometry::Get(r, line::y2);
         if ((y1 - 8000) * (y2 - 8000) < 0) {
           const double cross = x1 + (x2 - x1) * (8000 - y1) / (y2 - y1);
           found = found || Near(cross, 14000);
         }
       }
       EXPECT_TRUE(found) << "no line crosses between the circles";
     },
     // Through the middle of the centres, touching the first circle below
     // and the second above: cos = r / (half the centres' distance).
     SavedLine({8000 + 2000.0 / 3, 8000 - 2000 * std::sqrt(8.0) / 3}, {20000 - 2000.0 / 3, 8000 + 2000 * std::sqrt(8.0) / 3})},
    // The chooser's first button is circle to circle; Escape at the first
    // circle ends.
    {"TANLINE",
     {Answer("円から円"), Typed("TANLINE"), At(8000, 6000), At(20000, 6000), Esc()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{8000, 6000}, {20000, 6000}}}}),
     SavedLine({8000, 6000}, {20000, 6000})},
    // The chooser's Cancel ends the command and draws nothing.
    {"TANLINE cancelled", {Answer("キャンセル"), Typed("TANLINE")}, {}},
    // The tangent at the picked point of the circle, to the foot of the
    // position on it; the right button at the position goes back to the
    // circle, at the circle it ends.
    {"TANLINECP",
     {Typed("TANLINECP"), Prompt("接円を指示"), At(52000, 10000), Prompt("位置を指示"), Right(), Running(),
      Prompt("接円を指示"), At(52000, 10000), At(56000, 11000), Right()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{52000, 10000}, {56000, 10000}}}}),
     // Touching where the line from the centre to the pick meets the
     // circle, to the foot of the position on the tangent.
     [](const IndependentDrawing& added) {
       const Xy centre = {52000, 8000};
       const Xy touch = journeys::Towards(centre, journeys::LandedAt(52000, 10000), 2000);
       const Xy along = {-(touch[1] - centre[1]) / 2000, (touch[0] - centre[0]) / 2000};
       const Xy at = journeys::LandedAt(56000, 11000);
       const double t = (at[0] - touch[0]) * along[0] + (at[1] - touch[1]) * along[1];
       EXPECT_EQ(added.lines.size(), 1u);
       EXPECT_TRUE(added.HoldsLine(touch, {touch[0] + t * along[0], touch[1] + t * along[1]}));
     }},
    // From a base point left of the circle, the tangent touching it nearer
    // to the click: its upper one. Escape at the circle goes back to the
    // base point, there it ends. (The status bar names no command for the
    // items without a typed name: the prompts show where the command is.)
    {"TANLINE point to circle",
     {MenuItem("作図/接線（点から円）"), Prompt("基点を指示"), At(30000, 8000), Prompt("接円を指示"), Esc(),
      Prompt("基点を指示"), At(30000, 8000), At(39100, 10862), Esc()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{30000, 8000}, {40000 - 900, 8000 + 3000 * std::sin(std::acos(-0.3))}}}}),
     // From the base point as it landed to where the upper tangent from it
     // touches the circle.
     [](const IndependentDrawing& added) {
       const Xy base = journeys::LandedAt(30000, 8000), centre = {40000, 8000};
       const double d = journeys::Distance(base, centre), turn = std::acos(3000 / d);
       const double to_base = std::atan2(base[1] - centre[1], base[0] - centre[0]);
       const Xy touch = {centre[0] + 3000 * std::cos(to_base - turn), centre[1] + 3000 * std::sin(to_base - turn)};
       EXPECT_EQ(added.lines.size(), 1u);
       EXPECT_TRUE(added.HoldsLine(base, touch));
     }},
    // Three lines of the channel: the circle inside it, touching all three;
    // the right button at the second line drops the first, at the first
    // line it ends (the item starts without the dialog).
    {"TANCIRCLE three lines",
     {MenuItem("作図/接円(３接線指定)"), Prompt("接線の1本目を指示"), At(15000, 20000), At(5000, 25000),
      Right(), Prompt("接線の1本目を指示"), At(15000, 20000), At(5000, 25000), At(25000, 25000),
      Prompt("方向を指示"), At(15000, 29000), Prompt("接線の1本目を指示"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {15000, 30000}, 10000),
     SavedCircle({15000, 30000}, 10000)},
    // The item with the dialog: its kind of the settings (three lines), the
    // same circle again; the right button at the first line brings the
    // dialog back and its Cancel ends.
    {"TANCIRCLE by its dialog",
     {Answer("OK"), MenuItem("作図/接円"), Prompt("接線の1本目を指示"), At(15000, 20000), At(5000, 25000),
      At(25000, 25000), Prompt("方向を指示"), At(15000, 29000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {15000, 30000}, 10000),
     SavedCircle({15000, 30000}, 10000)},
    // Two lines of the channel and the dialog's radius: the circle in
    // their corner; the right button at the first line brings the dialog
    // back and its Cancel ends.
    {"TANCIRCLE two lines and a radius",
     {Answer("OK"), MenuItem("作図/接円（２接線半径指定）"), At(12000, 20000), At(5000, 33000),
      Prompt("方向を指示"), At(10000, 25000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {10000, 25000}, 5000),
     SavedCircle({10000, 25000}, 5000)},
    // Two circles and the radius: of the circles of that radius touching
    // both from outside, the one above them; Escape at the second circle
    // drops the first.
    {"TANCIRCLE two circles and a radius",
     {Answer("OK"), MenuItem("作図/接円（２接円半径指定）"), At(36000, 33000), Prompt("2つめの図形を指示"), Esc(),
      Prompt("1つめの図形を指示"), At(36000, 33000), At(50000, 33000), Prompt("方向を指示"),
      At(43000, 36000), Answer("キャンセル"), Esc()},
     {{geometry::OBJ_CIRCLE, 1}},
     // 3000 + 5000 from both centres, 14000 apart.
     ExpectRound(geometry::OBJ_CIRCLE, {43000, 30000 + std::sqrt(8000.0 * 8000.0 - 7000.0 * 7000.0)}, 5000),
     SavedCircle({43000, 30000 + std::sqrt(8000.0 * 8000.0 - 7000.0 * 7000.0)}, 5000)},
};

TEST(TangentJourney, TangentLinesAndCirclesStepBackEndAndAreSaved) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // The radius of the circles touching two figures.
  journey.SetSetting("TanCircl", "Radius", std::string("5000"));
  journey.Start(TangentDrawing(journey));
  journeys::RunRows(journey, kTangentRows);
}

}  // namespace
