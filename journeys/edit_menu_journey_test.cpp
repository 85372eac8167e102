// The editing commands of the figure and line menus through the real window,
// one row each on figures of their own: the typed name, the picks and points
// a user clicks, a step back on the way, how the command is left, and the
// figures of the saved drawing afterwards. All rows run in one program start,
// saved and read back after every row.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/attribute_tables.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Becomes;
using journeys::Esc;
using journeys::ExpectAdded;
using journeys::ExpectChanged;
using journeys::FieldRule;
using journeys::Plus;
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

// --- What each edit keeps. Every row works on figures of its own cell,
// drawn off the drawing's current attributes (layer 1, colour 1, group 0):
// a line, an arc and a text, each on a layer, colour, group, line type and
// width of its own, the text turned. The row's values are typed, fractional;
// the drawing saved before and after the row is compared by the independent
// reader's diff: the figures changed exactly as the command's rules give,
// and every other field kept.

// The lower left corner of a row's cell: four columns, two rows on the
// A2 sheet of a new drawing at 1:100.
struct Cell {
  double x = 0, y = 0;
};
constexpr Cell kCells[] = {{2000, 4000},  {16000, 4000},  {30000, 4000},  {44000, 4000},
                           {2000, 24000}, {16000, 24000}, {30000, 24000}, {44000, 24000}, {16000, 34000}};
constexpr double kArcRadius = 1250.25, kArcStart = 30, kArcEnd = 150;
constexpr double kTextAngle = 20, kTextWidth = 800.5, kTextSpacing = 50.25;
// The figures of a cell, from its corner.
constexpr double kLineX1 = 1000, kLineX2 = 5000.5, kLineY = 1000;
constexpr double kArcX = 3000, kArcY = 3000, kTextX = 1000, kTextY = 5000;

std::filesystem::path StyledCellsDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("KEEP.MPX", [](document::COrvaneDoc& doc) {
    for (const Cell& c : kCells) {
      journeys::GiveAttributes(doc, doc.AddLine(c.x + kLineX1, c.y + kLineY, c.x + kLineX2, c.y + kLineY, 0, 0), {5, 3, 3, 2, 2});
      journeys::GiveAttributes(doc, doc.AddArc(c.x + kArcX, c.y + kArcY, kArcRadius, kArcStart, kArcEnd, 0, 0), {7, 4, 2, 3, 3});
      const int text = doc.AddText(platform::Utf8ToCp932("A 階段"), c.x + kTextX, c.y + kTextY, 0);
      geometry::Set(doc.records() + text, geometry::fields::text::kaiten, kTextAngle);
      geometry::Set(doc.records() + text, geometry::fields::text::haba, kTextWidth);
      geometry::Set(doc.records() + text, geometry::fields::text::kankaku, kTextSpacing);
      journeys::GiveAttributes(doc, text, {6, 5, 4, 1, 2});
      journeys::GiveAttributes(doc, doc.AddLine(c.x + 1500, c.y + 4000, c.x + 5500, c.y + 4000, 0, 0), {11, 3, 3, 2, 2});
      journeys::GiveAttributes(doc, doc.AddArc(c.x + 4500, c.y + 1500, 400, 10, 200, 0, 0), {12, 4, 2, 3, 3});
    }
    doc.layer_table()[11].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
    doc.layer_table()[12].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  });
}

// "*x,y": a point typed at the command line.
std::string TypedAt(double x, double y) {
  return "*" + QString::number(x, 'g', 12).toStdString() + "," + QString::number(y, 'g', 12).toStdString();
}

// A window drawn over the whole cell: its figures selected.
void SelectCell(journeys::Journey& journey, const Cell& c) {
  journey.Drag({c.x - 500, c.y - 500}, {c.x + 9000, c.y + 8000});
}

// The dialog the next step opens: each control typed over with its text,
// then OK.
journeys::Step AnswerTypingInto(std::vector<std::pair<int, std::string>> typed) {
  return journeys::AnswerBy([typed](journeys::Journey& journey, QWidget*) {
    for (const auto& [id, text] : typed) journeys::TypeOverControl(journey, id, text.c_str());
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

// An angle as the program stores it: 0 up to 360.
double Turned(double degrees) { return std::fmod(std::fmod(degrees, 360) + 360, 360); }

struct KeepRow {
  const char* name;
  int cell;
  std::function<void(journeys::Journey&, const Cell&)> act;
  std::function<void(const journeys::DrawingDiff&, const Cell&)> expect;
};

// The dialog ends the command that asks for a selection again.
const std::vector<journeys::Step> kEndAtTheNextSelection = {Answer("キャンセル"), Right()};

constexpr int kRotateAngle = 110;     // ROTATE's "回転角(&A)" edit
constexpr int kScaleFactorX = 158;    // SCALE's X factor
constexpr int kScaleFactorY = 159;    // SCALE's Y factor
constexpr int kOffsetDistance = 1060; // OFFSET's "距離(&D)"
constexpr int kChangeLayer = 178;     // ACHANGE's "レイヤ(&L)"
constexpr int kMirrorTwoPoints = 1523;  // MIRROR's third way: the line through two points
constexpr int kMirrorDetail = 1067;     // MIRROR's "詳細設定(&M)>>"
constexpr int kMirrorTextAngle = 1032;  // MIRROR's "文字の角度を考慮(&K)"
constexpr int kLayerValue = 172;      // ACHANGE's layer box

const std::vector<KeepRow> kKeepRows = {
    // Moved by a typed base point and destination: every position by the
    // same offset; angles, sizes, the string and every attribute kept.
    {"MOVE", 0,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {Answer("OK"), Typed("MOVE")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, {Typed(TypedAt(c.x, c.y).c_str()),
                                    Typed(TypedAt(c.x + 1234.5, c.y + 2000.25).c_str())});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell&) {
       const FieldRule x = Plus(1234.5), y = Plus(2000.25);
       ExpectChanged(diff, {{"OBJ_LINE", {{"x1", x}, {"x2", x}, {"y1", y}, {"y2", y}}},
                            {"OBJ_ARC", {{"x", x}, {"y", y}}},
                            {"OBJ_TEXT", {{"x", x}, {"y", y}}}});
     }},
    // Turned by a typed 37.5 degrees about the cell's corner: the arc's and
    // the text's angles advance by it.
    {"ROTATE", 1,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {AnswerTypingInto({{kRotateAngle, "37.5"}}), Typed("ROTATE")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, {Typed(TypedAt(c.x, c.y).c_str())});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       const double a = 37.5 * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
       auto turned = [&](double x, double y) {
         return std::array<double, 2>{c.x + cs * (x - c.x) - sn * (y - c.y), c.y + sn * (x - c.x) + cs * (y - c.y)};
       };
       const auto p1 = turned(c.x + kLineX1, c.y + kLineY), p2 = turned(c.x + kLineX2, c.y + kLineY);
       const auto centre = turned(c.x + kArcX, c.y + kArcY), place = turned(c.x + kTextX, c.y + kTextY);
       ExpectChanged(diff, {{"OBJ_LINE", {{"x1", Becomes(p1[0])}, {"y1", Becomes(p1[1])},
                                          {"x2", Becomes(p2[0])}, {"y2", Becomes(p2[1])}}},
                            {"OBJ_ARC", {{"x", Becomes(centre[0])}, {"y", Becomes(centre[1])},
                                         {"sdeg", Becomes(kArcStart + 37.5)}, {"edeg", Becomes(kArcEnd + 37.5)}}},
                            {"OBJ_TEXT", {{"x", Becomes(place[0])}, {"y", Becomes(place[1])},
                                          {"kaiten", Becomes(kTextAngle + 37.5)}}}});
     }},
    // Mirrored about the horizontal through a typed point (the dialog's
    // first way, its text options as they open): the arc's angles mirrored
    // and exchanged so that it still runs counter-clockwise; the text keeps
    // its angle and alignment (it stays readable) and only its place is
    // mirrored.
    {"MIRROR", 2,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {Answer("OK"), Typed("MIRROR")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, {Typed(TypedAt(c.x, c.y + 7000.5).c_str())});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       const double axis = c.y + 7000.5;
       const FieldRule mirrored = [axis](double y) { return 2 * axis - y; };
       ExpectChanged(diff, {{"OBJ_LINE", {{"y1", mirrored}, {"y2", mirrored}}},
                            {"OBJ_ARC", {{"y", mirrored}, {"sdeg", Becomes(Turned(-kArcEnd))},
                                         {"edeg", Becomes(Turned(-kArcStart))}}},
                            {"OBJ_TEXT", {{"y", mirrored}}}});
     }},
    // Mirrored about the line at 45 degrees through two typed points with
    // "文字の角度を考慮" ticked: the text's angle mirrored too (twice the
    // line's angle less its own, plus a half turn, so that it reads from
    // the other side), the arc's angles mirrored and exchanged.
    {"MIRROR with the text angle", 8,
     [](journeys::Journey& journey, const Cell& c) {
       const auto mirror_options = [](journeys::Journey& journey, QWidget*) {
         journeys::ClickControl(journey, kMirrorTwoPoints);
         journeys::ClickControl(journey, kMirrorDetail);
         journeys::ClickControl(journey, kMirrorTextAngle);
         journey.ClickDialogButton(QStringLiteral("OK"));
       };
       journeys::RunSteps(journey, {journeys::AnswerBy(mirror_options), Typed("MIRROR")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, {Typed(TypedAt(c.x + 3000, c.y).c_str()),
                                    Typed(TypedAt(c.x + 4000.5, c.y + 1000.5).c_str())});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       // Across the line y - c.y = x - c.x - 3000.
       ExpectChanged(diff, {{"OBJ_LINE", {{"x1", Becomes(c.x + 3000 + kLineY)}, {"x2", Becomes(c.x + 3000 + kLineY)},
                                          {"y1", Becomes(c.y + kLineX1 - 3000)}, {"y2", Becomes(c.y + kLineX2 - 3000)}}},
                            {"OBJ_ARC", {{"x", Becomes(c.x + 3000 + kArcY)}, {"y", Becomes(c.y + kArcX - 3000)},
                                         {"sdeg", Becomes(Turned(90 - kArcEnd))}, {"edeg", Becomes(Turned(90 - kArcStart))}}},
                            {"OBJ_TEXT", {{"x", Becomes(c.x + 3000 + kTextY)}, {"y", Becomes(c.y + kTextX - 3000)},
                                          {"kaiten", Becomes(Turned(90 - kTextAngle + 180))}}}});
     }},
    // Scaled by a typed 1.25 in X and Y about the cell's corner: positions,
    // the arc's radius and the text's height, width and spacing by the
    // factor (the text's sizes are the drawing's, not the paper's).
    {"SCALE", 3,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey,
                          {AnswerTypingInto({{kScaleFactorX, "1.25"}, {kScaleFactorY, "1.25"}}), Typed("SCALE")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, {Typed(TypedAt(c.x, c.y).c_str())});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       const FieldRule x = [&c](double v) { return c.x + 1.25 * (v - c.x); };
       const FieldRule y = [&c](double v) { return c.y + 1.25 * (v - c.y); };
       const FieldRule times = [](double v) { return 1.25 * v; };
       ExpectChanged(diff, {{"OBJ_LINE", {{"x1", x}, {"x2", x}, {"y1", y}, {"y2", y}}},
                            {"OBJ_ARC", {{"x", x}, {"y", y}, {"r", times}}},
                            {"OBJ_TEXT", {{"x", x}, {"y", y}, {"takasa", times}, {"haba", times}, {"kankaku", times}}}});
     }},
    // A copy of the line at a typed 1234.5 on the side clicked: the copy has
    // the line's attributes (not the current ones); nothing else changes.
    {"OFFSET", 4,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {AnswerTypingInto({{kOffsetDistance, "1234.5"}}), Typed("OFFSET"),
                                    At(c.x + 3000, c.y + kLineY), At(c.x + 3000, c.y + 1800)});
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       ExpectChanged(diff, {}, 1);
       EXPECT_TRUE(diff.OnlyBefore().empty()) << diff.Describe();
       ExpectAdded(diff, "OBJ_LINE",
                   {{{"x1", c.x + kLineX1}, {"x2", c.x + kLineX2}, {"y1", c.y + kLineY + 1234.5},
                     {"y2", c.y + kLineY + 1234.5}, {"layer", 5}, {"color", 3}, {"group", 3}, {"ltype", 2},
                     {"width", 2}}});
     }},
    // A window over the line's right end and the whole arc, then a typed
    // move of 1234.5: the end inside moves, the arc inside moves whole, the
    // text outside stays.
    {"STRETCH", 5,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {Answer("OK"), Typed("STRETCH"), At(c.x + 1500, c.y + 500), At(c.x + 6000, c.y + 4500),
                                    Typed(TypedAt(c.x + kLineX2, c.y + kLineY).c_str()),
                                    Typed(TypedAt(c.x + kLineX2 + 1234.5, c.y + kLineY).c_str())});
       journeys::RunSteps(journey, {Answer("キャンセル"), Esc()});
     },
     [](const journeys::DrawingDiff& diff, const Cell&) {
       ExpectChanged(diff, {{"OBJ_LINE", {{"x2", Plus(1234.5)}}}, {"OBJ_ARC", {{"x", Plus(1234.5)}}}});
     }},
    // The line broken between two typed points: two pieces with its
    // attributes, the arc and the text untouched.
    {"BREAK", 6,
     [](journeys::Journey& journey, const Cell& c) {
       journeys::RunSteps(journey, {Typed("BREAK"), At(c.x + 2000, c.y + kLineY),
                                    Typed(TypedAt(c.x + 2000.5, c.y + kLineY).c_str()),
                                    Typed(TypedAt(c.x + 3000.25, c.y + kLineY).c_str()), Right()});
     },
     [](const journeys::DrawingDiff& diff, const Cell& c) {
       const double y = c.y + kLineY;
       const std::map<std::string, double> kept = {{"layer", 5}, {"color", 3}, {"group", 3}, {"ltype", 2}, {"width", 2}};
       auto piece = [&](double x1, double x2) {
         std::map<std::string, double> fields = kept;
         fields.insert({{"x1", x1}, {"y1", y}, {"x2", x2}, {"y2", y}});
         return fields;
       };
       // The line itself becomes one piece, the other is added.
       const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
       ASSERT_EQ(changes.size(), 1u) << diff.Describe();
       EXPECT_EQ(changes[0].figure, "OBJ_LINE");
       EXPECT_TRUE(diff.OnlyBefore().empty()) << diff.Describe();
       ASSERT_EQ(diff.OnlyAfter().size(), 1u) << diff.Describe();
       const journeys::DrawingDifference& added = *diff.OnlyAfter()[0];
       const bool added_is_left = std::abs(added.values.at("x2").number - (c.x + 2000.5)) < 1e-6;
       ExpectAdded(diff, "OBJ_LINE", {added_is_left ? piece(c.x + kLineX1, c.x + 2000.5) : piece(c.x + 3000.25, c.x + kLineX2)});
       EXPECT_EQ(changes[0].FieldNames(), added_is_left ? "x1" : "x2") << diff.Describe();
       const auto& [was, is] = changes[0].fields.begin()->second;
       EXPECT_NEAR(is.number, added_is_left ? c.x + 3000.25 : c.x + 2000.5, 1e-6) << diff.Describe();
     }},
    // The layer ticked and chosen in the dialog: every figure of the cell on
    // that layer, every other attribute and value kept.
    {"ACHANGE", 7,
     [](journeys::Journey& journey, const Cell& c) {
       const auto layer_nine = [](journeys::Journey& journey, QWidget*) {
         journeys::TypeOverControl(journey, kLayerValue, "9");
         auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, kChangeLayer));
         ASSERT_NE(box, nullptr);
         if (!box->isChecked()) journeys::ClickControl(journey, kChangeLayer);
         journey.ClickDialogButton(QStringLiteral("OK"));
       };
       journeys::RunSteps(journey, {journeys::AnswerBy(layer_nine), Typed("ACHANGE")});
       SelectCell(journey, c);
       journeys::RunSteps(journey, kEndAtTheNextSelection);
     },
     [](const journeys::DrawingDiff& diff, const Cell&) {
       ExpectChanged(diff, {{"OBJ_LINE", {{"layer", Becomes(9)}}},
                            {"OBJ_ARC", {{"layer", Becomes(9)}}},
                            {"OBJ_TEXT", {{"layer", Becomes(9)}}}});
     }},
};

TEST(EditMenuJourney, EveryEditKeepsWhatItDoesNotChange) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(StyledCellsDrawing(journey));
  const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
  for (const KeepRow& row : kKeepRows) {
    SCOPED_TRACE(row.name);
    std::filesystem::copy_file(journey.DrawingPath(), before, std::filesystem::copy_options::overwrite_existing);
    row.act(journey, kCells[row.cell]);
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
    EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " still runs";
    EXPECT_TRUE(journey.answers_used());
    journey.Save();
    ASSERT_NE(journey.ReadBack(), nullptr);
    // The undo marks an edit gives the records it writes are the program's
    // bookkeeping, no value of a figure.
    row.expect(journeys::IndependentDiff(before, journey.DrawingPath(), {"creundo", "delundo"}), kCells[row.cell]);
  }
}

// --- An angle dimension turned over by SCALE and a framed leader turned by
// ROTATE, each in a cell of its own beside a line, on layers, colours and
// groups of their own, at fractional places.
constexpr Cell kAngleCell{5000, 5000}, kLeaderCell{30000, 5000};
constexpr double kVertexX = 1000.5, kVertexY = 1000.25, kDimensionRadius = 4000.5, kMeasuredRadius = 2500.25;
constexpr double kFromAngle = 10, kSweep = 62.5;
constexpr double kFrameAngle = 10, kLeaderTurn = 37.5;

// A point at `radius` and `degrees` from the angle's vertex in the cell.
std::array<double, 2> FromVertex(double radius, double degrees) {
  const double a = degrees * M_PI / 180;
  return {kAngleCell.x + kVertexX + radius * std::cos(a), kAngleCell.y + kVertexY + radius * std::sin(a)};
}

std::filesystem::path AnnotationsDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("NOTES.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 3, a.color = 4, a.group = 6, a.ltype = 2, a.width = 2;
    document::DimensionValues v;
    v.dimid = 3;
    v.textpos = 0x33;
    v.cx = kAngleCell.x + kVertexX, v.cy = kAngleCell.y + kVertexY;
    const auto p1 = FromVertex(kDimensionRadius, kFromAngle), p2 = FromVertex(kDimensionRadius, kFromAngle + kSweep);
    const auto e1 = FromVertex(kMeasuredRadius, kFromAngle), e2 = FromVertex(kMeasuredRadius, kFromAngle + kSweep);
    v.x1 = p1[0], v.y1 = p1[1], v.x2 = p2[0], v.y2 = p2[1];
    v.ex1 = e1[0], v.ey1 = e1[1], v.ex2 = e2[0], v.ey2 = e2[1];
    v.s1arr1 = v.s1arr2 = 200.5, v.s2arr1 = v.s2arr2 = 300.25;
    v.arrowstyle1 = v.arrowstyle2 = 1;
    v.textgap = 150.5;
    v.value = kSweep;
    geometry::RecordBuffer made;
    const int count = document::MakeDimension(doc, v, &made);
    ASSERT_GT(count, 0);
    doc.AddPrimitive(count, made.data());
    journeys::GiveAttributes(doc, doc.AddLine(kAngleCell.x + 500.5, kAngleCell.y + 6000.25, kAngleCell.x + 4000.75,
                                              kAngleCell.y + 6000.25, 0, 0),
                             {5, 3, 3, 2, 2});
    a.layer = 6, a.color = 5, a.group = 4, a.ltype = 1, a.width = 2;
    document::LeaderValues lead;
    lead.leadid = document::lead::kRectFrame;
    lead.arrowstyle1 = 1, lead.sa1 = 200.5, lead.sa2 = 300.25;
    lead.xs = {kLeaderCell.x + 1000.5, kLeaderCell.x + 3000.25};
    lead.ys = {kLeaderCell.y + 1000.25, kLeaderCell.y + 3000.5};
    lead.frame_x = kLeaderCell.x + 3000.25, lead.frame_y = kLeaderCell.y + 3800.5;
    lead.frame_w = 2400.5, lead.frame_h = 800.25, lead.frame_rotate = kFrameAngle;
    lead.text = platform::Utf8ToCp932("注記 A");
    lead.text_x = kLeaderCell.x + 3100.25, lead.text_y = kLeaderCell.y + 3100.5, lead.text_angle = kFrameAngle;
    geometry::RecordBuffer leader;
    const int n = document::MakeLeader(doc, lead, &leader);
    ASSERT_GT(n, 0);
    doc.AddPrimitive(n, leader.data());
    a.layer = 2, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
    doc.RebuildDerivedRecordsAfterOpen(false);
  });
}

// The one figure of the kind the diff shows changed.
const journeys::FigureChange* ChangedOne(const std::vector<journeys::FigureChange>& changes, const std::string& figure) {
  const journeys::FigureChange* found = nullptr;
  for (const journeys::FigureChange& change : changes) {
    if (change.figure != figure) continue;
    EXPECT_EQ(found, nullptr) << "two " << figure << " changed";
    found = &change;
  }
  EXPECT_NE(found, nullptr) << "no " << figure << " changed";
  return found;
}

double After(const journeys::FigureChange& change, const std::string& field) {
  const auto it = change.fields.find(field);
  EXPECT_NE(it, change.fields.end()) << field << " did not change";
  return it == change.fields.end() ? std::nan("") : it->second.second.number;
}

void ExpectKept(const journeys::FigureChange& change, const std::vector<std::string>& fields) {
  for (const std::string& field : fields)
    EXPECT_EQ(change.fields.count(field), 0u) << field << " changed: " << change.FieldNames();
}

// The command answered by its dialog, the cell's figures selected by a
// window, the cell's corner typed and the command ended at the next
// selection; then the drawing saved.
void EditCellAndSave(journeys::Journey& journey, journeys::Step dialog, const char* command, const Cell& c) {
  journeys::RunSteps(journey, {std::move(dialog), Typed(command)});
  SelectCell(journey, c);
  journeys::RunSteps(journey, {Typed(TypedAt(c.x, c.y).c_str())});
  journeys::RunSteps(journey, kEndAtTheNextSelection);
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  EXPECT_TRUE(journey.answers_used());
  journey.Save();
}

TEST(EditMenuJourney, AnAngleDimensionTurnedOverAndAFramedLeaderTurnedKeepWhatTheyShow) {
  journeys::Journey journey(std::chrono::seconds(180));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(AnnotationsDrawing(journey));
  const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
  // Each edit's drawing compared with the one before.
  const auto edit_cell = [&](journeys::Step dialog, const char* command, const Cell& c) {
    SCOPED_TRACE(command);
    std::filesystem::copy_file(journey.DrawingPath(), before, std::filesystem::copy_options::overwrite_existing);
    EditCellAndSave(journey, dialog, command, c);
    return journeys::IndependentDiff(before, journey.DrawingPath(), {"creundo", "delundo"});
  };

  // SCALE by -1 across and 1 up about the cell's corner: the dimension
  // mirrored still measures its own 62.5 degrees, the arc running from the
  // image of its second end to that of its first.
  {
    const journeys::DrawingDiff diff =
        edit_cell(AnswerTypingInto({{kScaleFactorX, "-1"}, {kScaleFactorY, "1"}}), "SCALE", kAngleCell);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
    for (const journeys::FigureChange& change : changes)
      EXPECT_TRUE(change.figure == "OBJ_DIM" || change.figure == "OBJ_PACKAGE" || change.figure == "OBJ_LINE")
          << change.figure << " changed";
    if (const journeys::FigureChange* dim = ChangedOne(changes, "OBJ_DIM")) {
      EXPECT_NEAR(After(*dim, "dima.sdim"), 180 - kFromAngle - kSweep, 1e-9);
      EXPECT_NEAR(After(*dim, "dima.edim"), 180 - kFromAngle, 1e-9);
      EXPECT_NEAR(After(*dim, "diml.xdim1"), 2 * kAngleCell.x - FromVertex(kDimensionRadius, kFromAngle + kSweep)[0], 1e-6);
      EXPECT_NEAR(After(*dim, "extl[0].xext"), 2 * kAngleCell.x - FromVertex(kMeasuredRadius, kFromAngle + kSweep)[0], 1e-6);
      // The value and the string it shows, and the dimension's look.
      ExpectKept(*dim, {"label.value", "text", "label.text", "layer", "color", "group", "ltype", "width"});
    }
    if (const journeys::FigureChange* line = ChangedOne(changes, "OBJ_LINE")) {
      EXPECT_NEAR(After(*line, "x1"), kAngleCell.x - 500.5, 1e-6);
      EXPECT_NEAR(After(*line, "x2"), kAngleCell.x - 4000.75, 1e-6);
      EXPECT_EQ(line->FieldNames(), "x1, x2");
    }
  }

  // ROTATE by a typed 37.5 degrees about the leader cell's corner: the
  // frame turns with the text it goes round.
  {
    const journeys::DrawingDiff diff = edit_cell(AnswerTypingInto({{kRotateAngle, "37.5"}}), "ROTATE", kLeaderCell);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
    for (const journeys::FigureChange& change : changes)
      EXPECT_TRUE(change.figure == "OBJ_LEADER" || change.figure == "OBJ_PACKAGE") << change.figure << " changed";
    if (const journeys::FigureChange* leader = ChangedOne(changes, "OBJ_LEADER")) {
      EXPECT_NEAR(After(*leader, "frame.rotate"), kFrameAngle + kLeaderTurn, 1e-9);
      EXPECT_NEAR(After(*leader, "label.kaiten"), kFrameAngle + kLeaderTurn, 1e-9);
      const double a = kLeaderTurn * M_PI / 180;
      EXPECT_NEAR(After(*leader, "frame.xo"), kLeaderCell.x + 3000.25 * std::cos(a) - 3800.5 * std::sin(a), 1e-6);
      ExpectKept(*leader, {"frame.xs", "frame.ys", "text", "layer", "color", "group"});
    }
  }
}

// --- A straight dimension of another program's file, its value text in
// two decimals grouped by threes but without the number symbols (zero bytes
// where the drawing's "," and "." would be), scaled by 2: the text shows
// "2,468.25", not zero bytes that end its string after "2" while its length
// still counts the rest.
constexpr Cell kBareSymbolsCell{44000, 24000};

TEST(EditMenuJourney, ADimensionWithoutNumberSymbolsScaledShowsItsValueWithAPoint) {
  journeys::Journey journey(std::chrono::seconds(180));
  journey.SetSetting("General", "SnapMode", 0u);
  const Cell c = kBareSymbolsCell;
  journey.Start(journey.WriteDrawing("BARE.MPX", [&c](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 4, a.color = 6, a.group = 3, a.ltype = 2, a.width = 2;
    document::DimensionValues v;
    v.dimid = 1;
    v.textpos = 0x33;
    v.x1 = c.x + 1000.5, v.y1 = c.y + 3000.25, v.x2 = c.x + 1000.5 + 1234.125, v.y2 = v.y1;
    v.ex1 = v.x1, v.ey1 = c.y + 1000.25, v.ex2 = v.x2, v.ey2 = v.ey1;
    v.s1arr1 = v.s1arr2 = 200.5, v.s2arr1 = v.s2arr2 = 300.25;
    v.arrowstyle1 = v.arrowstyle2 = 1;
    v.textgap = 150.5;
    v.value = 1234.125;
    geometry::RecordBuffer made;
    const int count = document::MakeDimension(doc, v, &made);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i)
      if (made[i].type() == geometry::OBJ_NUMTEXT) {
        namespace tf = geometry::fields::text;
        geometry::Set(&made[i], tf::dgsymbol, 0);
        geometry::Set(&made[i], tf::decsymbol, 0);
        // Two decimals, the thousands grouped by threes.
        geometry::Set(&made[i], tf::nodec, 2);
        geometry::Set(&made[i], tf::nodg, 3);
        geometry::Set(&made[i], tf::textflag, 4);
      }
    doc.AddPrimitive(count, made.data());
    journeys::GiveAttributes(doc, doc.AddLine(c.x + 500.5, c.y + 6000.25, c.x + 4000.75, c.y + 6000.25, 0, 0),
                             {5, 3, 3, 2, 2});
    a.layer = 2, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
    doc.RebuildDerivedRecordsAfterOpen(false);
  }));
  EditCellAndSave(journey, AnswerTypingInto({{kScaleFactorX, "2"}, {kScaleFactorY, "2"}}), "SCALE", c);

  EXPECT_EQ(journeys::PedanticProblems(journey.DrawingPath()), std::vector<std::string>{});
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  int values = 0;
  for (const journeys::SavedText& t : saved.texts) {
    if (!t.numeric) continue;
    ++values;
    EXPECT_EQ(t.string, "2,468.25");
    EXPECT_NEAR(t.value, 2468.25, 1e-9);
    EXPECT_EQ(t.layer, 4);
    EXPECT_EQ(t.color, 6);
  }
  EXPECT_GE(values, 1);
  // The line beside it (the only figure on layer 5) is scaled and keeps
  // its look.
  std::vector<journeys::SavedLine> beside;
  for (const journeys::SavedLine& l : saved.lines)
    if (l.layer == 5) beside.push_back(l);
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_NEAR(beside[0].x1, c.x + 2 * 500.5, 1e-6);
  EXPECT_NEAR(beside[0].x2, c.x + 2 * 4000.75, 1e-6);
  EXPECT_NEAR(beside[0].y1, c.y + 2 * 6000.25, 1e-6);
  EXPECT_EQ(beside[0].color, 3);
}

// --- A polyline whose segments each show their length in a text tied to
// them, scaled with the texts' values following: three thousand segments on
// a layer of their own at fractional places. A drawing opened has room for
// as many records again as it holds; the scaled copy of the polyline and
// its new texts outgrow that room on the way, and the drawing grows.
constexpr int kLengthSegments = 3000;
constexpr double kZigX = 5000.5, kZigY = 20000.25;
constexpr int kValueOnly = 1016;  // SCALE's "数値のみ考慮(&S)"

std::array<double, 2> ZigCorner(int k) { return {kZigX + 5.25 * k, kZigY + (k % 2 ? 300.5 + 10 * (k % 7) : 0)}; }

double ZigLength(int k) {
  const auto a = ZigCorner(k), b = ZigCorner(k + 1);
  return std::hypot(b[0] - a[0], b[1] - a[1]);
}

std::filesystem::path LengthTextsDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("LENGTHS.MPX", [](document::COrvaneDoc& doc) {
    doc.text_values().annotation_factor = 1;
    std::vector<double> xs, ys;
    for (int k = 0; k <= kLengthSegments; ++k) {
      xs.push_back(ZigCorner(k)[0]);
      ys.push_back(ZigCorner(k)[1]);
    }
    std::vector<geometry::PrimitiveRecord> poly(kLengthSegments + 8);
    const int n = doc.MakePolyline(poly.data(), kLengthSegments + 1, xs.data(), ys.data(), 0, 0, 0, 0, 0);
    ASSERT_EQ(n, kLengthSegments + 1);
    for (int k = 0; k < kLengthSegments; ++k) poly[1 + k].set_linkno(static_cast<std::uint16_t>(100 + k));
    journeys::GiveAttributes(doc, doc.AddPrimitive(n, poly.data()), {4, 2, 5, 2, 1});
    for (int k = 0; k < kLengthSegments; ++k) {
      const int text = doc.AddNumericText(ZigLength(k), "", ZigCorner(k)[0], 15000.5, 0);
      ASSERT_GE(text, 0);
      doc.records()[text].set_linkno(static_cast<std::uint16_t>(100 + k));
      journeys::GiveAttributes(doc, text, {4, 3, 5, 1, 1});
    }
  });
}

TEST(EditMenuJourney, ScalingAPolylineWithLengthTextsAsTheDrawingGrowsScalesEverySegment) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(LengthTextsDrawing(journey));
  const auto value_only_twice = [](journeys::Journey& journey, QWidget*) {
    journeys::ClickControl(journey, kValueOnly);
    journeys::TypeOverControl(journey, kScaleFactorX, "2");
    journeys::TypeOverControl(journey, kScaleFactorY, "2");
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  journeys::RunSteps(journey, {journeys::AnswerBy(value_only_twice), Typed("SCALE")});
  journey.Drag({kZigX - 500, kZigY - 500}, {kZigX + 5.25 * kLengthSegments + 500, kZigY + 1000});
  journeys::RunSteps(journey, {Typed(TypedAt(kZigX, kZigY).c_str())});
  journeys::RunSteps(journey, kEndAtTheNextSelection);
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  EXPECT_TRUE(journey.answers_used());
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  // Every corner doubled about the first, the polyline's look kept.
  ASSERT_EQ(saved.polylines.size(), 1u);
  const journeys::SavedPolyline& poly = saved.polylines[0];
  EXPECT_EQ(poly.layer, 4);
  EXPECT_EQ(poly.color, 2);
  ASSERT_EQ(poly.corners.size(), static_cast<std::size_t>(kLengthSegments + 1));
  int wrong = 0;
  for (int k = 0; k <= kLengthSegments; ++k) {
    const auto c = ZigCorner(k);
    const bool doubled = std::abs(poly.corners[k][0] - (kZigX + 2 * (c[0] - kZigX))) < 1e-6 &&
                         std::abs(poly.corners[k][1] - (kZigY + 2 * (c[1] - kZigY))) < 1e-6;
    if (!doubled && wrong++ < 5) ADD_FAILURE() << "corner " << k << " at " << poly.corners[k][0] << ", " << poly.corners[k][1];
  }
  // Each text replaced by one showing twice its segment's length, tied to
  // it, on its layer, in its colour, at its place.
  ASSERT_EQ(saved.texts.size(), static_cast<std::size_t>(kLengthSegments));
  std::vector<int> seen(kLengthSegments, 0);
  for (const journeys::SavedText& t : saved.texts) {
    const int k = t.link - 100;
    ASSERT_TRUE(k >= 0 && k < kLengthSegments) << "a text tied to " << t.link;
    ++seen[k];
    const bool kept = t.numeric && t.layer == 4 && t.color == 3 && std::abs(t.x - ZigCorner(k)[0]) < 1e-6 &&
                      std::abs(t.y - 15000.5) < 1e-6 && std::abs(t.value - 2 * ZigLength(k)) < 1e-6;
    if (!kept && wrong++ < 10)
      ADD_FAILURE() << "the text of segment " << k << " shows " << t.value << " at " << t.x << ", " << t.y << " on layer "
                    << t.layer << " in colour " << t.color;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kLengthSegments) << "a segment with no text or two";
}

}  // namespace

namespace {
// The rows of CUT, CHAMFER, JOIN and DIVIDE, in a namespace of their own beside
// the rows above.
namespace keeping {

// --- What an edit keeps. The figures stand off the drawing's current
// attributes (which are layer 2, colour 5 here): each row's figures lie on
// layers of their own with a colour, a group, a line type and a width of
// their own, at fractional coordinates, beside a text and an arc the row
// does not touch. A row reads the saved drawing before and after its
// command with the independent reader's diff and checks the figures it
// changed field by field: what the command changes, and nothing else.

struct Look {
  int layer, color, group, ltype, width;
};
constexpr Look kFirstLook{5, 3, 3, 2, 3};
constexpr Look kSecondLook{7, 4, 6, 3, 2};
constexpr Look kCurrentLook{2, 5, 1, 1, 1};

void UseLook(document::COrvaneDoc& doc, const Look& look) {
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = static_cast<std::uint16_t>(look.layer);
  a.color = static_cast<std::uint8_t>(look.color);
  a.group = static_cast<std::uint16_t>(look.group);
  a.ltype = static_cast<std::uint8_t>(look.ltype);
  a.width = static_cast<std::uint8_t>(look.width);
}

std::filesystem::path KeepingDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("KEEP.MPX", [](document::COrvaneDoc& doc) {
    // DOOR: a leaf and its swing, as a plan's door block holds them.
    const int start = doc.used_count();
    doc.AddLine(0, 0, 950.5, 0, 0, 0);
    doc.AddArc(0, 0, 950.5, 0, 90, 0, 0);
    doc.DefineBlock(start, "DOOR", 0, 0, 0, 0);
    doc.set_used_count(start);
    UseLook(doc, kFirstLook);
    doc.AddLine(8000.5, 9000.25, 15000.25, 9000.25, 0, 0);    // STRETCH: its left end moves
    doc.AddLine(30000.25, 3000.5, 40000.75, 3000.5, 0, 0);    // CUT: the part right of x 35000 goes
    doc.AddLine(30000.25, 6000.5, 33000.5, 6000.5, 0, 0);     // CUT: extended to x 36000
    doc.AddArc(45000.5, 5000.25, 3000.25, 0, 180, 0, 0);      // CUT: 0 degrees to the position goes
    doc.AddLine(30000.5, 10000.5, 40000, 10000.5, 0, 0);      // CHAMFER: first line
    doc.AddLine(45000.5, 10000.5, 55000, 10000.5, 0, 0);      // fillet: first line
    doc.AddLine(20000.5, 22000.25, 24000, 22000.25, 0, 0);    // JOIN: a line
    doc.AddLine(30000.25, 30000.5, 40000.75, 30000.5, 0, 0);  // DIVIDE: halved
    doc.AddText("KEEP 1", 5000.5, 38000.25, 0);               // nothing edits these two
    doc.AddArc(10000.5, 30000.5, 1500.25, 30, 150, 0, 0);
    UseLook(doc, kSecondLook);
    doc.AddLine(30000.5, 10000.5, 30000.5, 18000, 0, 0);      // CHAMFER: second line
    doc.AddLine(45000.5, 10000.5, 45000.5, 18000, 0, 0);      // fillet: second line
    doc.AddArc(27000.5, 22000.25, 1500.25, 200, 340, 0, 0);   // JOIN: an arc
    doc.AddBlockReference("DOOR", 5000.5, 5000.25, 0, 1.5, 1.5, 30);  // STRETCH: carried whole
    UseLook(doc, kCurrentLook);
    // The reference shows as its placed members, as in a drawing opened.
    doc.RebuildDerivedRecordsAfterOpen(false);
  });
}

// The look of an added or changed figure as the diff lists its values.
void ExpectLook(const std::map<std::string, journeys::DiffValue>& values, const Look& look) {
  const std::pair<const char*, int> fields[] = {{"layer", look.layer}, {"color", look.color},
                                                {"group", look.group}, {"ltype", look.ltype},
                                                {"width", look.width}};
  for (const auto& [field, wanted] : fields) {
    const auto it = values.find(field);
    ASSERT_NE(it, values.end()) << "no " << field;
    EXPECT_EQ(it->second.number, wanted) << field;
  }
}

double Number(const std::map<std::string, journeys::DiffValue>& values, const std::string& field) {
  const auto it = values.find(field);
  EXPECT_NE(it, values.end()) << "no " << field;
  return it == values.end() ? std::nan("") : it->second.number;
}

using Values = std::map<std::string, journeys::DiffValue>;

struct KeepRow {
  std::string name;
  std::vector<journeys::Step> steps;
  std::function<void(const journeys::DrawingDiff&)> check;
};

void RunKeepRows(journeys::Journey& journey, const std::vector<KeepRow>& rows) {
  int k = 0;
  for (const KeepRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before-" + std::to_string(++k) + ".mpx");
    journeys::RunSteps(journey, row.steps);
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    EXPECT_TRUE(journey.answers_used());
    journey.Save();
    ASSERT_NE(journey.ReadBack(), nullptr);
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    row.check(diff);
  }
}

const std::vector<KeepRow> kKeepRows = {
    // The piece left of the position keeps the line's look and its start;
    // only its end moves to the position.
    {"CUT a line",
     {Typed("CUT"), At(38000, 3000.5), At(35000, 2000), At(39000, 3000.5), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectChanged(diff, {{"OBJ_LINE", {{"x2", Becomes(journeys::Landed(35000, 2000).x)}}}});
     }},
    // A line that does not reach the position is lengthened to it.
    {"CUT extends a line",
     {Typed("CUT"), At(31000, 6000.5), At(36000, 7000), At(37000, 6000.5), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectChanged(diff, {{"OBJ_LINE", {{"x2", Becomes(journeys::Landed(36000, 7000).x)}}}});
     }},
    // The arc loses its part clockwise of the position (the side of the
    // direction): its start angle moves to the position's direction from
    // the centre; centre, radius, end and look stay.
    {"CUT an arc",
     {Typed("CUT"), At(47298.8, 6928.8), At(46000, 9000), At(48500, 7000), Right()},
     [](const journeys::DrawingDiff& diff) {
       const DrawingPoint at = journeys::Landed(46000, 9000);
       const double start = std::atan2(at.y - 5000.25, at.x - 45000.5) * 180 / M_PI;
       ExpectChanged(diff, {{"OBJ_ARC", {{"sdeg", Becomes(start)}}}});
     }},
    // The chamfer line (750.25 along each line, as the settings hold it)
    // is a copy of the first line picked, its look included; each line
    // keeps its own look and loses only its corner end.
    {"CHAMFER",
     {Answer("OK"), Typed("CHAMFER"), At(35000, 10000.5), At(30000.5, 14000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto added = ExpectChanged(diff, {{"OBJ_LINE", {{"x1", Becomes(30750.75)}}}, {"OBJ_LINE", {{"y1", Becomes(10750.75)}}}}, 1);
       ASSERT_EQ(added.size(), 1u);
       const Values& chamfer = added[0]->values;
       EXPECT_EQ(added[0]->figure, "OBJ_LINE");
       ExpectLook(chamfer, kFirstLook);
       EXPECT_NEAR(std::min(Number(chamfer, "x1"), Number(chamfer, "x2")), 30000.5, 1e-6);
       EXPECT_NEAR(std::max(Number(chamfer, "x1"), Number(chamfer, "x2")), 30750.75, 1e-6);
       EXPECT_NEAR(std::min(Number(chamfer, "y1"), Number(chamfer, "y2")), 10000.5, 1e-6);
       EXPECT_NEAR(std::max(Number(chamfer, "y1"), Number(chamfer, "y2")), 10750.75, 1e-6);
     }},
    // The fillet of the radius typed into the dialog, 1234.5: an arc
    // tangent to both lines, a copy of the first line picked in its look;
    // the lines end where it touches them.
    {"fillet",
     {journeys::AnswerFillet("1234.5"), Typed("CHAMFER"), At(50000, 10000.5), At(45000.5, 14000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto added = ExpectChanged(diff, {{"OBJ_LINE", {{"x1", Becomes(46235)}}}, {"OBJ_LINE", {{"y1", Becomes(11235)}}}}, 1);
       ASSERT_EQ(added.size(), 1u);
       const Values& arc = added[0]->values;
       EXPECT_EQ(added[0]->figure, "OBJ_ARC");
       ExpectLook(arc, kFirstLook);
       EXPECT_NEAR(Number(arc, "x"), 46235, 1e-6);
       EXPECT_NEAR(Number(arc, "y"), 11235, 1e-6);
       EXPECT_NEAR(Number(arc, "r"), 1234.5, 1e-6);
       EXPECT_TRUE(journeys::SameAngle(Number(arc, "sdeg"), 180)) << Number(arc, "sdeg");
       EXPECT_TRUE(journeys::SameAngle(Number(arc, "edeg"), 270)) << Number(arc, "edeg");
     }},
    // The line and the arc meet where the line's way crosses the arc's
    // circle: the line lengthened, the arc's start brought round to 180
    // degrees; each keeps its own look.
    {"JOIN",
     {Answer("OK"), Typed("JOIN"), At(22000, 22000.25), At(27000.5, 20500), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectChanged(diff, {{"OBJ_LINE", {{"x2", Becomes(25500.25)}}}, {"OBJ_ARC", {{"sdeg", Becomes(180)}}}});
     }},
    // A window over the whole door and one end of a line, then a typed
    // move: the reference (shown by its members, not as a box) travels
    // whole, the line's end inside with it; the scale, angle and look of
    // the door stay.
    {"STRETCH a block reference",
     {Answer("OK"), Typed("STRETCH"), At(2000, 2000), At(12000, 16000), Typed("*2000,2000"),
      Typed("*2300.5,2200.25"), Answer("キャンセル"), Esc()},
     [](const journeys::DrawingDiff& diff) {
       const journeys::FieldRule x = Plus(300.5), y = Plus(200.25);
       ExpectChanged(diff, {{"OBJ_LINE", {{"x1", x}, {"y1", y}}}, {"OBJ_BLOCK", {{"x", x}, {"y", y}}}});
     }},
    // DIVIDE draws its division line with the current attributes, as it
    // draws every figure, and leaves the line it divides as it was.
    {"DIVIDE",
     {Answer("OK"), Typed("DIVIDE"), At(33000, 30000.5), At(35000, 33000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto added = ExpectChanged(diff, {}, 1);
       ASSERT_EQ(added.size(), 1u);
       const Values& line = added[0]->values;
       EXPECT_EQ(added[0]->figure, "OBJ_LINE");
       ExpectLook(line, kCurrentLook);
       // From the middle of the line to the base point, either way round.
       const DrawingPoint base = journeys::Landed(35000, 33000);
       const bool from_middle = std::abs(Number(line, "y1") - 30000.5) < 1e-6;
       const DrawingPoint middle_end{Number(line, from_middle ? "x1" : "x2"), Number(line, from_middle ? "y1" : "y2")};
       const DrawingPoint base_end{Number(line, from_middle ? "x2" : "x1"), Number(line, from_middle ? "y2" : "y1")};
       EXPECT_NEAR(middle_end.x, 35000.5, 1e-6);
       EXPECT_NEAR(middle_end.y, 30000.5, 1e-6);
       EXPECT_NEAR(base_end.x, base.x, 1e-6);
       EXPECT_NEAR(base_end.y, base.y, 1e-6);
     }},
};

}  // namespace keeping

TEST(EditMenuJourney, EditsChangeWhatTheyChangeAndKeepTheLookOfTheirFigures) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Divide", "Type", 3u);
  journey.SetSetting("Chamfer", "Distance1", std::string("750.25"));
  journey.Start(keeping::KeepingDrawing(journey));
  keeping::RunKeepRows(journey, keeping::kKeepRows);
}

}  // namespace
