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
#include "journeys/independent_drawing.h"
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

namespace circle = geometry::fields::circle;

using Xy = std::array<double, 2>;
using journeys::IndependentDrawing;

// Where the row's press asked at (x, y) landed: the exact point the
// command took (no snap).
Xy L(double x, double y) {
  const journeys::DrawingPoint p = journeys::Landed(x, y);
  return {p.x, p.y};
}

double Distance(Xy a, Xy b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The direction from `from` to `to` in degrees, 0 to 360.
double Degrees(Xy from, Xy to) {
  const double d = std::atan2(to[1] - from[1], to[0] - from[0]) * 180 / M_PI;
  return d < 0 ? d + 360 : d;
}

// The centre of the circle through three points.
Xy Circumcentre(Xy a, Xy b, Xy c) {
  const double d = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
  const double a2 = a[0] * a[0] + a[1] * a[1], b2 = b[0] * b[0] + b[1] * b[1], c2 = c[0] * c[0] + c[1] * c[1];
  return {(a2 * (b[1] - c[1]) + b2 * (c[1] - a[1]) + c2 * (a[1] - b[1])) / d,
          (a2 * (c[0] - b[0]) + b2 * (a[0] - c[0]) + c2 * (b[0] - a[0])) / d};
}

// Whether `angle` lies on the counter-clockwise sweep from `start` to `end`.
bool OnSweep(double angle, double start, double end) {
  return std::fmod(angle - start + 720, 360) <= std::fmod(end - start + 720, 360);
}

// Every end of the added lines lies `r` from `centre`, and each point of
// `ends` is the end of one of them: a polygon drawn on that circle.
void ExpectLinesOnCircle(const IndependentDrawing& added, Xy centre, double r, std::vector<Xy> ends) {
  for (const journeys::SavedLine& line : added.lines) {
    EXPECT_NEAR(Distance(centre, {line.x1, line.y1}), r, 1e-6);
    EXPECT_NEAR(Distance(centre, {line.x2, line.y2}), r, 1e-6);
  }
  for (const Xy& end : ends) {
    bool found = false;
    for (const journeys::SavedLine& line : added.lines)
      found = found || Distance(end, {line.x1, line.y1}) < 1e-6 || Distance(end, {line.x2, line.y2}) < 1e-6;
    EXPECT_TRUE(found) << "no side ends at (" << end[0] << ", " << end[1] << ")";
  }
}

// The ellipse whose one axis runs between `axis_from` and `axis_to`
// (the centre between them) and which passes through `via`.
void ExpectEllipseOfAxisThrough(const journeys::SavedEllipse& e, Xy axis_from, Xy axis_to, Xy via) {
  const Xy centre = {(axis_from[0] + axis_to[0]) / 2, (axis_from[1] + axis_to[1]) / 2};
  EXPECT_NEAR(e.x, centre[0], 1e-6);
  EXPECT_NEAR(e.y, centre[1], 1e-6);
  // Both ends of the clicked axis and the third point lie on the ellipse.
  const double turn = e.rotate * M_PI / 180;
  for (const Xy& p : {axis_from, axis_to, via}) {
    const double dx = p[0] - e.x, dy = p[1] - e.y;
    const double u = dx * std::cos(turn) + dy * std::sin(turn), v = -dx * std::sin(turn) + dy * std::cos(turn);
    EXPECT_NEAR(u * u / (e.xr * e.xr) + v * v / (e.yr * e.yr), 1, 1e-9)
        << "(" << p[0] << ", " << p[1] << ") is not on the ellipse";
  }
  // The clicked axis is one of the ellipse's axes, of its half length.
  const double half = Distance(axis_from, axis_to) / 2;
  const double along = std::remainder(Degrees(axis_from, axis_to) - e.rotate, 90.0);
  EXPECT_NEAR(along, 0, 1e-6) << "the clicked axis is not an axis of the ellipse";
  EXPECT_TRUE(std::abs(e.xr - half) < 1e-6 || std::abs(e.yr - half) < 1e-6)
      << "no half axis of " << half << ": " << e.xr << ", " << e.yr;
}

// The arc from `a` to `b` (either way round) through `via`.
void ExpectArcThrough(const IndependentDrawing& added, Xy a, Xy b, Xy via) {
  const Xy centre = Circumcentre(a, via, b);
  // Counter-clockwise from the end whose sweep passes the middle point.
  double start = Degrees(centre, a), end = Degrees(centre, b);
  if (!OnSweep(Degrees(centre, via), start, end)) std::swap(start, end);
  EXPECT_TRUE(added.HoldsArc(centre, Distance(centre, a), start, end));
}

void ExpectCorners(const journeys::SavedPolyline& polyline, std::vector<Xy> corners) {
  ASSERT_EQ(polyline.corners.size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(polyline.corners[i][0], corners[i][0], 1e-6) << "corner " << i;
    EXPECT_NEAR(polyline.corners[i][1], corners[i][1], 1e-6) << "corner " << i;
  }
}

// The curve's control polygon as the file keeps it: the program divides
// the curve into its generated polyline again when it reads the drawing,
// and saves the curve alone.
void ExpectControlSegments(const IndependentDrawing& added, int kind, std::vector<std::pair<Xy, Xy>> segments) {
  ASSERT_EQ(added.polylines.size(), 1u);
  const journeys::SavedPolyline& curve = added.polylines[0];
  EXPECT_EQ(curve.kind, kind);
  ASSERT_EQ(curve.straight.size(), segments.size());
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_LT(Distance({curve.straight[i][0], curve.straight[i][1]}, segments[i].first), 1e-6) << "segment " << i;
    EXPECT_LT(Distance({curve.straight[i][2], curve.straight[i][3]}, segments[i].second), 1e-6) << "segment " << i;
  }
}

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
       std::vector<Xy> chain = {a};
       for (int k = 0; k < 6; ++k) {
         const journeys::SavedLine* next = nullptr;
         for (const journeys::SavedLine& line : added.lines)
           if (Distance({line.x1, line.y1}, chain.back()) < 1e-6) next = &line;
         ASSERT_NE(next, nullptr) << "the sides break off after " << k;
         chain.push_back({next->x2, next->y2});
       }
       for (int k = 1; k < 6; ++k) EXPECT_NEAR(Distance(centre, chain[k]), r, 1e-6) << "vertex " << k;
       for (int k = 0; k < 5; ++k) EXPECT_NEAR(Distance(chain[k], chain[k + 1]), 2 * r * std::sin(M_PI / 12), 1e-6);
       EXPECT_NEAR(std::remainder(Degrees(centre, chain[6]) - Degrees(centre, b), 360.0), 0, 1e-6)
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
       const double d = Distance(centre, towards);
       const Xy vertex = {centre[0] + 1000 * (towards[0] - centre[0]) / d, centre[1] + 1000 * (towards[1] - centre[1]) / d};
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
