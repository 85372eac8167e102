// The editing commands of the figure and line menus through the real window,
// one row each on figures of their own: the typed name, the picks and points
// a user clicks, a step back on the way, how the command is left, and the
// figures of the saved drawing afterwards. All rows run in one program start,
// saved and read back after every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

namespace line = geometry::fields::line;

bool Near(DrawingPoint a, double x, double y, double tolerance = journeys::kClickTolerance) {
  return std::abs(a.x - x) <= tolerance && std::abs(a.y - y) <= tolerance;
}

// Whether the drawing holds a line between the two points, either way round.
bool HasLine(const document::COrvaneDoc& doc, DrawingPoint p, DrawingPoint q,
             double tolerance = journeys::kClickTolerance) {
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_LINE)) {
    const double x1 = geometry::Get(r, line::x1), y1 = geometry::Get(r, line::y1);
    const double x2 = geometry::Get(r, line::x2), y2 = geometry::Get(r, line::y2);
    if ((Near(p, x1, y1, tolerance) && Near(q, x2, y2, tolerance)) ||
        (Near(p, x2, y2, tolerance) && Near(q, x1, y1, tolerance)))
      return true;
  }
  return false;
}

auto Lines(std::vector<std::array<DrawingPoint, 2>> present, std::vector<std::array<DrawingPoint, 2>> gone = {}) {
  return [present, gone](const document::COrvaneDoc& doc) {
    for (const auto& [p, q] : present)
      EXPECT_TRUE(HasLine(doc, p, q)) << "no line " << p.x << "," << p.y << " - " << q.x << "," << q.y;
    for (const auto& [p, q] : gone)
      EXPECT_FALSE(HasLine(doc, p, q)) << "the line " << p.x << "," << p.y << " - " << q.x << "," << q.y
                                       << " is still there";
  };
}

// The one line a row added, as the independent reader reads the saved
// file: a copy of the line of 10 m at `y`, `distance` above it (the side
// the row clicked), as long.
void ExpectCopyAbove(const journeys::IndependentDrawing& added, double y, double distance) {
  ASSERT_EQ(added.lines.size(), 1u);
  const journeys::SavedLine& copy = added.lines[0];
  EXPECT_EQ(copy.y1, copy.y2) << "the copy is not parallel to the line";
  EXPECT_NEAR(copy.y1 - y, distance, 1e-6) << "not at the distance on the clicked side";
  EXPECT_NEAR(std::min(copy.x1, copy.x2), 5000, 1e-6);
  EXPECT_NEAR(std::max(copy.x1, copy.x2), 15000, 1e-6);
}

// The figures of the rows, each where no other row clicks (a new drawing is
// A2 at 1:100, its paper 0..59400 x 0..42000): ten lines of 10 m, 3 m apart,
// and the pairs of the commands that take two figures.
std::filesystem::path EditDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("EDIT.MPX", [](document::COrvaneDoc& doc) {
    std::vector<std::array<double, 4>> lines;
    for (int k = 1; k <= 10; ++k) lines.push_back({5000, 3000.0 * k, 15000, 3000.0 * k});
    lines.push_back({30000, 3000, 40000, 3000});    // cut at
    lines.push_back({35000, 1000, 35000, 5000});    // the boundary
    lines.push_back({30000, 10000, 40000, 10000});  // a corner to chamfer
    lines.push_back({30000, 10000, 30000, 18000});
    lines.push_back({30000, 22000, 34000, 22000});  // two lines to join at a corner
    lines.push_back({36000, 24000, 36000, 30000});
    lines.push_back({45000, 3000, 55000, 3000});    // to stretch
    for (const auto& [x1, y1, x2, y2] : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kEditRows = {
    // Pick, base point, Escape back to the base point, base, destination;
    // the right button at the next pick ends.
    {"MOVE",
     {Answer("OK"), Typed("MOVE"), At(8000, 3000), At(5000, 3000), Esc(), Running(), At(5000, 3000),
      At(5000, 33000), Answer("キャンセル"), Right()},
     {},
     Lines({{{{5000, 33000}, {15000, 33000}}}}, {{{{5000, 3000}, {15000, 3000}}}})},
    // Copies go on to each destination; Escape steps back to the base point,
    // then to the pick.
    {"COPY",
     {Answer("OK"), Typed("COPY"), At(8000, 6000), At(5000, 6000), At(5000, 36000), At(5000, 39000), Esc(),
      Esc(), Running(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}},
     Lines({{{{5000, 36000}, {15000, 36000}}}, {{{5000, 39000}, {15000, 39000}}}, {{{5000, 6000}, {15000, 6000}}}})},
    // Turned about its left end by the angle of two reference points (the
    // first given twice after a step back); the dialog comes back at the
    // next pick's right button and its Cancel ends.
    {"ROTATE",
     {Answer("OK"), Typed("ROTATE"), At(8000, 9000), At(5000, 9000), At(15000, 9000), Esc(), Running(),
      At(15000, 9000), At(5000, 19000), Answer("キャンセル"), Right()},
     {},
     Lines({{{{5000, 9000}, {5000, 19000}}}}, {{{{5000, 9000}, {15000, 9000}}}})},
    // Mirrored about the horizontal through the clicked point (the
    // dialog's first way), the original replaced; a click's error counts
    // twice here.
    {"MIRROR", {Answer("OK"), Typed("MIRROR"), At(8000, 12000), At(17000, 13000), Answer("キャンセル"), Right()},
     {},
     [](const document::COrvaneDoc& doc) {
       EXPECT_TRUE(HasLine(doc, {5000, 14000}, {15000, 14000}, 2 * journeys::kClickTolerance));
       EXPECT_FALSE(HasLine(doc, {5000, 12000}, {15000, 12000}));
     }},
    // Halved about its left end by two reference points.
    {"SCALE",
     {Answer("OK"), Typed("SCALE"), At(8000, 15000), At(5000, 15000), At(15000, 15000), At(10000, 15000),
      Answer("キャンセル"), Right()},
     {},
     Lines({{{{5000, 15000}, {10000, 15000}}}}, {{{{5000, 15000}, {15000, 15000}}}})},
    // A copy on the side clicked, at the dialog's distance: 1250 drawn.
    {"PARALLEL", {Answer("OK"), Typed("PARALLEL"), At(8000, 18000), At(8000, 19000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     {},
     [](const journeys::IndependentDrawing& added) { ExpectCopyAbove(added, 18000, 1250); }},
    // OFFSET takes its dialog's distance as a length of the drawing, as
    // every other option length, at the new drawing's 1:100 too.
    {"OFFSET", {Answer("OK"), Typed("OFFSET"), At(8000, 27000), At(8000, 28000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     {},
     [](const journeys::IndependentDrawing& added) {
       EXPECT_EQ(added.scale, 0.01);
       ExpectCopyAbove(added, 27000, 1500);
     }},
    // The middle between the two points goes; two pieces stay.
    {"BREAK", {Typed("BREAK"), At(8000, 21000), At(10000, 21000), At(12000, 21000), Right()},
     {{geometry::OBJ_LINE, 1}},
     Lines({{{{5000, 21000}, {10000, 21000}}}, {{{12000, 21000}, {15000, 21000}}}})},
    // The line, the boundary, the side that goes.
    {"CUT", {Typed("CUT"), At(38000, 3000), At(35000, 2000), At(39000, 3000), Right()},
     {},
     Lines({{{{30000, 3000}, {35000, 3000}}}})},
    // The corner of the two lines cut off by 1 m along each.
    {"CHAMFER",
     {Answer("OK"), Typed("CHAMFER"), At(35000, 10000), At(30000, 14000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     Lines({{{{31000, 10000}, {30000, 11000}}}, {{{31000, 10000}, {40000, 10000}}}})},
    // Two lines that do not meet, joined at the corner of their lines.
    {"JOIN", {Answer("OK"), Typed("JOIN"), At(33000, 22000), At(36000, 27000), Answer("キャンセル"), Right()},
     {},
     Lines({{{{30000, 22000}, {36000, 22000}}}, {{{36000, 22000}, {36000, 30000}}}})},
    // Divided in two by the figure (the settings' method), a line from the
    // division point to the base point.
    {"DIVIDE", {Answer("OK"), Typed("DIVIDE"), At(8000, 30000), At(10000, 32000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     Lines({{{{10000, 30000}, {10000, 32000}}}, {{{5000, 30000}, {15000, 30000}}}})},
    // The range around the right end, then the move of the ends inside it.
    {"STRETCH",
     {Answer("OK"), Typed("STRETCH"), At(50000, 1000), At(58000, 5000), At(55000, 3000), At(57000, 3000),
      Answer("キャンセル"), Right()},
     {},
     Lines({{{{45000, 3000}, {57000, 3000}}}})},
};

TEST(EditMenuJourney, EveryEditingCommandEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  // Division by the figure picked, rather than between two figures.
  journey.SetSetting("Divide", "Type", 3u);
  // Distances of their own, so that a copy at a default distance shows.
  journey.SetSetting("Duplicate", "Single", std::string("1250"));
  journey.SetSetting("Offset", "Offset", std::string("1500"));
  journey.Start(EditDrawing(journey));
  journeys::RunRows(journey, kEditRows);
}

}  // namespace
