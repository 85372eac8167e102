// The drawing commands of the draw menu through the real window, one row
// each: the typed name, the clicks and keys of a user, how the command is
// left (right button or Escape, as each command takes them), a step back on
// the way, and the figures the saved drawing holds afterwards. All rows run
// in one program start, saved and read back after every row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Answer;
using journeys::AnswerTyping;
using journeys::Choose;
using journeys::Esc;
using journeys::Right;
using journeys::Running;
using journeys::Typed;
using journeys::Xy;
using journeys::IndependentDrawing;
using journeys::Distance;
using journeys::Degrees;
using journeys::Circumcentre;
using journeys::ExpectLinesOnCircle;
using journeys::ExpectEllipseOfAxisThrough;
using journeys::ExpectArcThrough;
using journeys::ExpectCorners;
using journeys::ExpectControlSegments;

// Where the row's press asked at (x, y) landed.
constexpr auto L = &journeys::LandedAt;

namespace circle = geometry::fields::circle;

// A new drawing is A2 at 1:100: the paper spans 0..59400 x 0..42000.
const std::vector<journeys::StepRow> kDrawRows = {
    // Each click adds a point; Escape only asks again; the right button ends.
    {"POINT", {Typed("POINT"), At(10000, 10000), At(20000, 10000), Esc(), Running(), Right()},
     {{geometry::OBJ_POINT, 2}},
     {},
     [](const IndependentDrawing& added) {
       EXPECT_TRUE(added.HoldsPoint(L(10000, 10000)));
       EXPECT_TRUE(added.HoldsPoint(L(20000, 10000)));
     }},
    // Escape at the second point steps back to the first; lines chain on;
    // the right button steps back to the first point, Escape there ends.
    {"LINE",
     {Typed("LINE"), At(10000, 12000), Esc(), Running(), At(10000, 12000), At(30000, 12000), At(30000, 22000),
      Right(), Running(), Esc()},
     {{geometry::OBJ_LINE, 2}},
     {},
     [](const IndependentDrawing& added) {
       EXPECT_TRUE(added.HoldsLine(L(10000, 12000), L(30000, 12000)));
       EXPECT_TRUE(added.HoldsLine(L(30000, 12000), L(30000, 22000)));
     }},
    // Centre and a point on the circle; Escape steps back, then ends.
    {"CIRCLE1",
     {Typed("CIRCLE1"), At(20000, 20000), Esc(), Running(), At(20000, 20000), At(25000, 20000), Esc()},
     {{geometry::OBJ_CIRCLE, 1}},
     [](const document::COrvaneDoc& doc) {
       const auto circles = journeys::LivePrimitives(doc, geometry::OBJ_CIRCLE);
       ASSERT_EQ(circles.size(), 1u);
       EXPECT_NEAR(geometry::Get(circles[0], circle::r), 5000, journeys::kClickTolerance);
     },
     [](const IndependentDrawing& added) {
       const Xy centre = L(20000, 20000);
       EXPECT_TRUE(added.HoldsCircle(centre, Distance(centre, L(25000, 20000))));
     }},
    // Three points; the right button at the third steps back to the second.
    {"CIRCLE3",
     {Typed("CIRCLE3"), At(10000, 20000), At(20000, 30000), Right(), Running(), At(20000, 30000),
      At(30000, 20000), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     {},
     [](const IndependentDrawing& added) {
       const Xy centre = Circumcentre(L(10000, 20000), L(20000, 30000), L(30000, 20000));
       EXPECT_TRUE(added.HoldsCircle(centre, Distance(centre, L(10000, 20000))));
     }},
    // The fixed radius from its dialog: each click places a circle; the right
    // button brings the dialog back and its Cancel ends.
    {"CIRCLEC",
     {Answer("OK"), Typed("CIRCLEC"), At(40000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     {},
     // The settings' radius of 500, centred on the click.
     [](const IndependentDrawing& added) { EXPECT_TRUE(added.HoldsCircle(L(40000, 20000), 500)); }},
    // Centre, start and end; Escape at the end point steps back to the start.
    {"ARC1",
     {Typed("ARC1"), At(20000, 20000), At(25000, 20000), Esc(), Running(), At(25000, 20000),
      At(20000, 25000), Right()},
     {{geometry::OBJ_ARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       const Xy centre = L(20000, 20000), start = L(25000, 20000);
       EXPECT_TRUE(added.HoldsArc(centre, Distance(centre, start), Degrees(centre, start),
                                  Degrees(centre, L(20000, 25000))));
     }},
    // Both end points and one on the arc.
    {"ARC3", {Typed("ARC3"), At(10000, 30000), At(20000, 35000), At(30000, 30000), Right()},
     {{geometry::OBJ_ARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       ExpectArcThrough(added, L(10000, 30000), L(20000, 35000), L(30000, 30000));
     }},
    // Three points fix the ellipse; the right button at the first ends.
    {"ELLIPSE3",
     {Typed("ELLIPSE3"), At(10000, 5000), At(20000, 8000), Esc(), Running(), At(20000, 8000),
      At(15000, 10000), Right()},
     {{geometry::OBJ_ELLIPSE, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       EXPECT_FALSE(added.ellipses[0].arc);
       ExpectEllipseOfAxisThrough(added.ellipses[0], L(10000, 5000), L(20000, 8000), L(15000, 10000));
     }},
    // The ellipse, then the start and the end of the arc.
    {"EARC3",
     {Typed("EARC3"), At(30000, 5000), At(40000, 8000), At(35000, 10000), At(40000, 5000), At(30000, 8000),
      Right()},
     {{geometry::OBJ_EARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       EXPECT_TRUE(added.ellipses[0].arc);
       ExpectEllipseOfAxisThrough(added.ellipses[0], L(30000, 5000), L(40000, 8000), L(35000, 10000));
     }},
    // A polyline of two segments after one taken back, stored by its menu's
    // end; the right button at its start point ends the command.
    {"PLINE",
     {Typed("PLINE"), At(10000, 30000), At(20000, 30000), At(20000, 35000), At(25000, 38000),
      Choose("一つ戻る"), Right(), Choose("作図終了"), Right(), Running(), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     [](const document::COrvaneDoc& doc) {
       // The head and the two segments left.
       const auto polylines = journeys::LivePrimitives(doc, geometry::OBJ_POLYLINE);
       ASSERT_EQ(polylines.size(), 1u);
       EXPECT_EQ(polylines[0]->nrec(), 3);
     },
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.polylines.size(), 1u);
       EXPECT_FALSE(added.polylines[0].closed);
       ExpectCorners(added.polylines[0], {L(10000, 30000), L(20000, 30000), L(20000, 35000)});
     }},
    // ARC with its dialog, three clicks of the kind it keeps; the right
    // button at the first click brings the dialog back.
    {"ARC",
     {Answer("OK"), Typed("ARC"), At(40000, 30000), At(41000, 30000), At(40000, 31000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_ARC, 1}},
     {},
     // The command keeps the kind it was last started with (ARC3's three
     // points: the settings hold no kind yet), so the clicks are the two
     // ends and a point on the arc.
     [](const IndependentDrawing& added) {
       ExpectArcThrough(added, L(40000, 30000), L(41000, 30000), L(40000, 31000));
     }},
    // A circle of lines, one side per 30 degrees, after its dialog.
    {"CIRCLEP1",
     {Answer("OK"), Typed("CIRCLEP1"), At(45000, 20000), At(47000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 12}},
     {},
     [](const IndependentDrawing& added) {
       const Xy centre = L(45000, 20000), vertex = L(47000, 20000);
       const double r = Distance(centre, vertex);
       ExpectLinesOnCircle(added, centre, r, {vertex});
       for (const journeys::SavedLine& side : added.lines)
         EXPECT_NEAR(Distance({side.x1, side.y1}, {side.x2, side.y2}), 2 * r * std::sin(M_PI / 12), 1e-6);
     }},
    // An arc of lines through three points: 157 degrees in sides of 30.
    {"ARCP3",
     {Answer("OK"), Typed("ARCP3"), At(45000, 30000), At(50000, 30000), At(47000, 32000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_LINE, 6}},
     {},
     [](const IndependentDrawing& added) {
       // The sides of 30 degrees start at the first end on the arc; the
       // last is cut where it meets the line from the centre to the other.
       const Xy a = L(45000, 30000), b = L(50000, 30000);
       const Xy centre = Circumcentre(a, b, L(47000, 32000));
       const double r = Distance(centre, a);
       ASSERT_EQ(added.lines.size(), 6u);
       const std::vector<Xy> chain = journeys::ExpectChainFrom(added, a);
       ASSERT_EQ(chain.size(), 7u);
       for (int k = 1; k < 6; ++k) EXPECT_NEAR(Distance(centre, chain[k]), r, 1e-6) << "vertex " << k;
       for (int k = 0; k < 5; ++k) EXPECT_NEAR(Distance(chain[k], chain[k + 1]), 2 * r * std::sin(M_PI / 12), 1e-6);
       EXPECT_TRUE(journeys::SameAngle(Degrees(centre, chain[6]), Degrees(centre, b)))
           << "the last side does not end on the line to the end";
     }},
    // A triangle of lines by its centre and a vertex.
    {"POLYGON",
     {Answer("OK"), Typed("POLYGON"), At(10000, 35000), At(12000, 35000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}},
     {},
     // The settings' radius of 1000; the second click gives the first
     // vertex's direction.
     [](const IndependentDrawing& added) {
       const Xy centre = L(10000, 35000), towards = L(12000, 35000);
       const Xy vertex = journeys::Towards(centre, towards, 1000);
       ExpectLinesOnCircle(added, centre, 1000, {vertex});
       for (const journeys::SavedLine& side : added.lines)
         EXPECT_NEAR(Distance({side.x1, side.y1}, {side.x2, side.y2}), 1000 * std::sqrt(3.0), 1e-6);
     }},
    // A box by two corners; Escape drops the first corner, and at the first
    // corner brings the dialog back.
    {"RECT",
     {Answer("OK"), Typed("RECT"), At(30000, 35000), Esc(), Running(), At(30000, 35000), At(35000, 38000),
      Answer("キャンセル"), Esc()},
     {{geometry::OBJ_LINE, 4}},
     {},
     [](const IndependentDrawing& added) {
       const Xy a = L(30000, 35000), c = L(35000, 38000), b = {c[0], a[1]}, d = {a[0], c[1]};
       EXPECT_TRUE(added.HoldsLine(a, b) && added.HoldsLine(b, c) && added.HoldsLine(c, d) && added.HoldsLine(d, a));
     }},
    // A box of the dialog's size at each click.
    {"COLUMN", {Answer("OK"), Typed("COLUMN"), At(50000, 10000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}},
     {},
     // The settings' 1000 x 1000 with the click at its lower left corner.
     [](const IndependentDrawing& added) {
       const Xy a = L(50000, 10000), b = {a[0] + 1000, a[1]}, c = {a[0] + 1000, a[1] + 1000}, d = {a[0], a[1] + 1000};
       EXPECT_TRUE(added.HoldsLine(a, b) && added.HoldsLine(b, c) && added.HoldsLine(c, d) && added.HoldsLine(d, a));
     }},
    // Curves through clicked points, ended by their menu; each is kept with
    // the polyline generated from it.
    {"SPLINE",
     {Answer("OK"), Typed("SPLINE"), At(5000, 25000), At(8000, 28000), At(11000, 25000), Choose("作図終了"),
      Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 2}},
     {},
     // A quadratic B-spline whose control points are the clicks.
     [](const IndependentDrawing& added) {
       ExpectControlSegments(added, 2, {{L(5000, 25000), L(8000, 28000)}, {L(8000, 28000), L(11000, 25000)}});
     }},
    {"BEZIER",
     {Answer("OK"), Typed("BEZIER"), At(5000, 15000), At(6000, 17000), At(9000, 15000), At(10000, 13000),
      Choose("作図終了"), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 2}},
     {},
     // One span from the first click, its handle at the second, to the
     // third, whose handle the fourth click gives (mirrored into the span).
     [](const IndependentDrawing& added) {
       const Xy end = L(9000, 15000), handle = L(10000, 13000);
       const Xy mirrored = {2 * end[0] - handle[0], 2 * end[1] - handle[1]};
       ExpectControlSegments(added, 4, {{L(5000, 15000), L(6000, 17000)}, {mirrored, end}});
     }},
    // The dialog's text at the clicked place.
    {"TEXT",
     {AnswerTyping("ORVANE", "OK"), Typed("TEXT"), At(25000, 5000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_TEXT, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.texts.size(), 1u);
       EXPECT_EQ(added.texts[0].string, "ORVANE");
       EXPECT_NEAR(added.texts[0].x, L(25000, 5000)[0], 1e-6);
       EXPECT_NEAR(added.texts[0].y, L(25000, 5000)[1], 1e-6);
     }},
    // The break-line symbol between two points (the two-point mode of the
    // settings); the right button at the second point drops the first.
    {"BREAKL",
     {Answer("OK"), Typed("BREAKL"), At(40000, 5000), Right(), Running(), At(40000, 5000), At(45000, 5000),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}},
     {},
     // The symbol runs from the one click to the other.
     [](const IndependentDrawing& added) {
       const Xy a = L(40000, 5000), b = L(45000, 5000);
       std::vector<Xy> ends;
       for (const journeys::SavedLine& line : added.lines) ends.push_back({line.x1, line.y1}), ends.push_back({line.x2, line.y2});
       for (const Xy& end : {a, b}) {
         bool found = false;
         for (const Xy& e : ends) found = found || Distance(e, end) < 1e-6;
         EXPECT_TRUE(found) << "the symbol does not reach (" << end[0] << ", " << end[1] << ")";
       }
       // Across the line between them the symbol breaks out; along it, it
       // stays between the two.
       const double length = Distance(a, b);
       for (const Xy& e : ends) {
         const double along = ((e[0] - a[0]) * (b[0] - a[0]) + (e[1] - a[1]) * (b[1] - a[1])) / length;
         EXPECT_TRUE(along > -1e-6 && along < length + 1e-6) << along;
       }
     }},
};

TEST(DrawMenuJourney, EveryDrawingCommandEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  // The fixed radii of the dialogs (0, refused, until a user gives one).
  journey.SetSetting("Circle", "Radius", std::string("500"));
  journey.SetSetting("Arc", "Radius", std::string("1000"));
  journey.SetSetting("Hadan", "Line", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journeys::RunRows(journey, kDrawRows);
}

}  // namespace
