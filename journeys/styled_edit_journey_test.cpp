// The editing commands that cut, lengthen, join, divide and remake figures,
// the polyline edits, the clipped copies and moves, the grip drags and the
// edits of package members, through the real window, on figures that stand
// off the drawing's current attributes: each on a layer, colour, group,
// line type and width of its own, at a height and with a thickness, at
// fractional coordinates, arcs, turned ellipses and texts beside lines.
// A row reads the drawing saved before and after its command with the
// independent reader's diff: the pieces a command leaves or makes keep the
// look and heights of the figure they came from. Ctrl+Z then gives back
// the drawing saved before, Ctrl+A the drawing saved after.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"
#include "platform/cp932.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Nowhere;
using journeys::Right;
using journeys::Typed;

// The look of the edited figures, and of the boundaries they are cut at:
// neither is the drawing's current one (layer 1, colour 1, group 0, line
// type 1, width 1).
constexpr journeys::FigureAttributes kEdited{5, 3, 3, 2, 3};
constexpr journeys::FigureAttributes kBoundary{7, 4, 6, 3, 2};
constexpr double kHeight = 1200.5, kThickness = 300.25;

struct Ellipse {
  double x, y, a, b, rotate;
  // The point at the parameter angle (degrees).
  DrawingPoint At(double t) const {
    const double c = std::cos(rotate * M_PI / 180), s = std::sin(rotate * M_PI / 180);
    const double u = a * std::cos(t * M_PI / 180), v = b * std::sin(t * M_PI / 180);
    return {x + u * c - v * s, y + u * s + v * c};
  }
  // How far from the curve a point lies, in units of the ellipse's own
  // equation (0 on it).
  double Off(double px, double py) const {
    const double c = std::cos(rotate * M_PI / 180), s = std::sin(rotate * M_PI / 180);
    const double u = (px - x) * c + (py - y) * s, v = -(px - x) * s + (py - y) * c;
    return std::abs(std::hypot(u / a, v / b) - 1);
  }
};

// An arc crossed by one boundary line.
constexpr DrawingPoint kCutArcCentre{7000.5, 22000.25};
constexpr double kCutArcRadius = 4000.25, kCutBoundaryX = 10000.5;
// An arc between two base lines.
constexpr DrawingPoint kBrokenArcCentre{42000.5, 18000.25};
constexpr double kBrokenArcRadius = 7000.25, kBaseLeftX = 40000.5, kBaseRightX = 44000.5;
// An arc across the left edge of a clip rectangle.
constexpr DrawingPoint kClippedArcCentre{20000.5, 35000.25};
constexpr double kClippedArcRadius = 3000.25, kClipLeftX = 21000;

// An elliptic arc between two base lines (its upper half: parameters 0
// to 180 degrees).
constexpr Ellipse kBrokenEllipse{24000.5, 14000.25, 5000.25, 2500.5, 20};
constexpr double kEllipseBaseLeftX = 22000.5, kEllipseBaseRightX = 26000.5;
// A whole ellipse across the left edge of a clip rectangle.
constexpr Ellipse kClippedEllipse{55000.5, 20000.25, 3000.25, 1500.5, 30};
constexpr double kEllipseClipLeftX = 56000;
// Two elliptic arcs of one ellipse (parameters 0..90 and 180..270).
constexpr Ellipse kUnifiedEllipse{30000.5, 35000.25, 3000.25, 1500.5, 15};
// A whole ellipse into lines.
constexpr Ellipse kLinedEllipse{8000.5, 36000.25, 3000.25, 1500.5, 40};
// Two walls crossing two walls, on looks and heights of their own.
constexpr double kWallY1 = 33000.25, kWallY2 = 35000.75, kWallX1 = 48000.5, kWallX2 = 50000.25;
constexpr double kCrossHeight = 450.75, kCrossThickness = 0;

// An elliptic arc cut at a position (its parameters 0 to 180).
constexpr Ellipse kCutEllipse{30000.5, 22000.25, 3000.25, 1500.5, 25};
// Two arcs whose circles cross: the upper left quarter of one and the
// upper right quarter of the other.
constexpr DrawingPoint kJoinedLeft{15000.5, 24000.25}, kJoinedRight{18000.5, 24000.25};
constexpr double kJoinedRadius = 2000.25;
// An arc copied parallel.
constexpr DrawingPoint kParallelCentre{12000.5, 29000.25};
constexpr double kParallelRadius = 1500.25;

// An elliptic arc and a turned text of two lines carried by TWEEZERS.
constexpr Ellipse kCarriedEllipse{36000.5, 29000.25, 2000.25, 1000.5, 35};
constexpr DrawingPoint kCarriedText{37000.5, 36000.25};
constexpr double kCarriedTextAngle = 30.5;

double Degrees(double radians) { return radians * 180 / M_PI; }

std::filesystem::path StyledDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("STYLED.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    const auto boundary = [&doc](int index) { journeys::GiveAttributes(doc, index, kBoundary); };
    // UNIFY: two pieces of one line.
    edited(doc.AddLine(5000.5, 3000.25, 10000.5, 3000.25, kHeight, kThickness));
    edited(doc.AddLine(12000.5, 3000.25, 17000.25, 3000.25, kHeight, kThickness));
    // C2ARC: a line bent into an arc.
    edited(doc.AddLine(25000.5, 3000.25, 35000.5, 3000.25, kHeight, kThickness));
    // C2LINE: a circle and an arc into lines.
    edited(doc.AddCircle(45000.5, 5000.25, 2000.25, kHeight, kThickness));
    edited(doc.AddArc(51000.5, 5000.25, 2000.25, 0, 180, kHeight, kThickness));
    // CUTM: the arc from -30 to 90 degrees crosses the boundary once; the
    // boundary ends before the arc's circle crosses it again.
    boundary(doc.AddLine(kCutBoundaryX, 21000, kCutBoundaryX, 28000, 0, 0));
    edited(doc.AddArc(kCutArcCentre.x, kCutArcCentre.y, kCutArcRadius, 330, 90, kHeight, kThickness));
    // BREAKM: the arc crosses both base lines.
    boundary(doc.AddLine(kBaseLeftX, 20000, kBaseLeftX, 30000, 0, 0));
    boundary(doc.AddLine(kBaseRightX, 20000, kBaseRightX, 30000, 0, 0));
    edited(doc.AddArc(kBrokenArcCentre.x, kBrokenArcCentre.y, kBrokenArcRadius, 30, 150, kHeight, kThickness));
    // DELRI: the arc's part right of the clip's left edge goes.
    edited(doc.AddArc(kClippedArcCentre.x, kClippedArcCentre.y, kClippedArcRadius, 0, 180, kHeight, kThickness));
    const auto elliptic_arc = [&doc](const Ellipse& e, double start, double end) {
      const int index = doc.AddEllipse(e.x, e.y, e.a, e.b, e.rotate, kHeight, kThickness);
      geometry::PrimitiveRecord* r = doc.records() + index;
      r->set_type(geometry::OBJ_EARC);
      geometry::Set(r, geometry::fields::ellipse::sdeg, start);
      geometry::Set(r, geometry::fields::ellipse::edeg, end);
      return index;
    };
    // BREAKM: the elliptic arc crosses both base lines.
    boundary(doc.AddLine(kEllipseBaseLeftX, 12000, kEllipseBaseLeftX, 20000, 0, 0));
    boundary(doc.AddLine(kEllipseBaseRightX, 12000, kEllipseBaseRightX, 20000, 0, 0));
    edited(elliptic_arc(kBrokenEllipse, 0, 180));
    // DELRI: the ellipse's part right of the clip's left edge goes.
    edited(doc.AddEllipse(kClippedEllipse.x, kClippedEllipse.y, kClippedEllipse.a, kClippedEllipse.b,
                          kClippedEllipse.rotate, kHeight, kThickness));
    // UNIFY: two elliptic arcs of one ellipse.
    edited(elliptic_arc(kUnifiedEllipse, 0, 90));
    edited(elliptic_arc(kUnifiedEllipse, 180, 270));
    // C2LINE: a turned ellipse into lines.
    edited(doc.AddEllipse(kLinedEllipse.x, kLinedEllipse.y, kLinedEllipse.a, kLinedEllipse.b, kLinedEllipse.rotate,
                          kHeight, kThickness));
    // CUT: an elliptic arc of a turned ellipse.
    edited(elliptic_arc(kCutEllipse, 0, 180));
    // JOIN: two arcs brought to where their circles cross.
    edited(doc.AddArc(kJoinedLeft.x, kJoinedLeft.y, kJoinedRadius, 90, 180, kHeight, kThickness));
    edited(doc.AddArc(kJoinedRight.x, kJoinedRight.y, kJoinedRadius, 0, 90, kHeight, kThickness));
    // PARALLEL: an arc copied outwards.
    edited(doc.AddArc(kParallelCentre.x, kParallelCentre.y, kParallelRadius, 0, 180, kHeight, kThickness));
    // TWEEZERS: an elliptic arc and a text of two lines at an angle.
    edited(elliptic_arc(kCarriedEllipse, 0, 270));
    const int text = doc.AddText(platform::Utf8ToCp932("寝室A\r\n6畳"), kCarriedText.x, kCarriedText.y, 0);
    edited(text);
    geometry::Set(doc.records() + text, geometry::fields::text::takasa, 350.5);
    geometry::Set(doc.records() + text, geometry::fields::text::kaiten, kCarriedTextAngle);
    // TRIM: the level walls in the edited look, the upright ones in the
    // boundaries' look at a height of their own.
    for (double y : {kWallY1, kWallY2}) edited(doc.AddLine(44000.5, y, 54000.25, y, kHeight, kThickness));
    for (double x : {kWallX1, kWallX2})
      boundary(doc.AddLine(x, 30000.5, x, 39000.75, kCrossHeight, kCrossThickness));
  });
}

using Values = std::map<std::string, journeys::DiffValue>;

double Number(const Values& values, const std::string& field) {
  const auto it = values.find(field);
  EXPECT_NE(it, values.end()) << "no " << field;
  return it == values.end() ? std::nan("") : it->second.number;
}

// The look and heights of the edited figures, by the field's name.
const std::map<std::string, double>& EditedLookFields() {
  static const std::map<std::string, double> fields = {
      {"layer", kEdited.layer}, {"color", kEdited.color}, {"group", kEdited.group}, {"ltype", kEdited.ltype},
      {"width", kEdited.width}, {"h", kHeight},           {"t", kThickness}};
  return fields;
}

// The figure the diff lists as added keeps the look and the heights of
// the figure it came from.
void ExpectEditedLook(const journeys::DrawingDifference& added, const journeys::FigureAttributes& look = kEdited,
                      double height = kHeight, double thickness = kThickness) {
  SCOPED_TRACE(added.line);
  const std::pair<const char*, double> fields[] = {
      {"layer", look.layer}, {"color", look.color}, {"group", look.group}, {"ltype", look.ltype},
      {"width", look.width}, {"h", height},         {"t", thickness}};
  for (const auto& [field, wanted] : fields) EXPECT_EQ(Number(added.values, field), wanted) << field;
}

// What the row left: the figures it changed (in place or rewritten at
// another record, paired by the diff), those it added besides and those
// it removed.
struct Outcome {
  std::vector<journeys::FigureChange> changed;
  std::vector<const journeys::DrawingDifference*> added, removed;
};

Outcome OutcomeOf(const journeys::DrawingDiff& diff) {
  Outcome outcome;
  for (const journeys::FigureChange& change : diff.FigureChanges())
    if (!change.fields.empty()) outcome.changed.push_back(change);
  outcome.added = diff.OnlyAfter();
  outcome.removed = diff.OnlyBefore();
  return outcome;
}

// The figures the row made or rewrote, all of one kind, each in the look
// of the edited figure, and no figure changed in place but in `geometry`.
std::vector<const journeys::DrawingDifference*> ExpectMadeInTheEditedLook(
    const journeys::DrawingDiff& diff, const std::string& figure, std::size_t count,
    const std::vector<std::string>& geometry = {}) {
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_EQ(outcome.added.size(), count) << diff.Describe();
  for (const journeys::DrawingDifference* d : outcome.added) {
    EXPECT_EQ(d->figure, figure) << diff.Describe();
    ExpectEditedLook(*d);
  }
  for (const journeys::FigureChange& change : outcome.changed)
    for (const auto& [field, values] : change.fields)
      EXPECT_NE(std::find(geometry.begin(), geometry.end(), field), geometry.end())
          << change.figure << " changed in " << field << ":\n" << diff.Describe();
  return outcome.added;
}

struct Arc {
  double x, y, r, start, end;
};

Arc ArcOf(const journeys::DrawingDifference& d) {
  return {Number(d.values, "x"), Number(d.values, "y"), Number(d.values, "r"), Number(d.values, "sdeg"),
          Number(d.values, "edeg")};
}

struct StyledRow {
  std::string name;
  std::vector<journeys::Step> steps;
  // The diff between the drawing saved before and after the row.
  std::function<void(const journeys::DrawingDiff&)> check;
  // The command may refuse the figure and leave the drawing as it was.
  bool may_change_nothing = false;
};

const std::vector<StyledRow> kStyledRows = {
    // Two pieces of one line become the line between their far ends.
    {"UNIFY",
     {Typed("UNIFY"), At(7000, 3000.25), At(15000, 3000.25), Right()},
     [](const journeys::DrawingDiff& diff) {
       // One line remains, the first piece from its start to the second
       // piece's end; the second piece goes.
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty()) << diff.Describe();
       ASSERT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       for (const auto& [field, values] : outcome.changed[0].fields) {
         EXPECT_TRUE(field == "x1" || field == "x2") << field << ":\n" << diff.Describe();
         EXPECT_TRUE(values.second.number == 5000.5 || values.second.number == 17000.25) << diff.Describe();
       }
     }},
    // The line bent through the clicked point into an arc.
    {"C2ARC",
     {Answer("OK"), Typed("C2ARC"), At(30000, 3000.25), At(30000, 5000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto made = ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 1);
       ASSERT_EQ(made.size(), 1u);
       const Arc arc = ArcOf(*made[0]);
       EXPECT_NEAR(std::hypot(25000.5 - arc.x, 3000.25 - arc.y), arc.r, 1e-6);
       EXPECT_NEAR(std::hypot(35000.5 - arc.x, 3000.25 - arc.y), arc.r, 1e-6);
     }},
    // The circle into twelve sides of 30 degrees.
    {"C2LINE a circle",
     {Answer("OK"), Typed("C2LINE"), At(47000.75, 5000.25), Nowhere(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       for (const journeys::DrawingDifference* side : ExpectMadeInTheEditedLook(diff, "OBJ_LINE", 12)) {
         EXPECT_NEAR(std::hypot(Number(side->values, "x1") - 45000.5, Number(side->values, "y1") - 5000.25),
                     2000.25, 1e-6);
       }
     }},
    // The half circle into six sides.
    {"C2LINE an arc",
     {Answer("OK"), Typed("C2LINE"), At(51000.5, 7000.5), Nowhere(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       for (const journeys::DrawingDifference* side : ExpectMadeInTheEditedLook(diff, "OBJ_LINE", 6)) {
         EXPECT_NEAR(std::hypot(Number(side->values, "x2") - 51000.5, Number(side->values, "y2") - 5000.25),
                     2000.25, 1e-6);
       }
     }},
    // At the boundary, on its right: the arc loses its part right of it,
    // from its start round to where it crosses the boundary.
    {"CUTM an arc",
     {Answer("OK"), Typed("CUTM"), At(kCutBoundaryX, 26000), At(13000, 26000),
      At(kCutArcCentre.x + kCutArcRadius, kCutArcCentre.y), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double crossing = Degrees(std::acos((kCutBoundaryX - kCutArcCentre.x) / kCutArcRadius));
       ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 0, {"sdeg"});
       const auto changed = OutcomeOf(diff).changed;
       ASSERT_EQ(changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(changed[0].fields.count("sdeg"), 1u) << diff.Describe();
       EXPECT_NEAR(changed[0].fields.at("sdeg").second.number, crossing, 1e-6) << diff.Describe();
     }},
    // Between two base lines: the arc loses its part between them, its two
    // ends kept as two arcs.
    {"BREAKM an arc",
     {Answer("OK"), Typed("BREAKM"), At(kBaseLeftX, 28000), At(kBaseRightX, 28000),
      At(kBrokenArcCentre.x, kBrokenArcCentre.y + kBrokenArcRadius), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double right = Degrees(std::acos((kBaseRightX - kBrokenArcCentre.x) / kBrokenArcRadius));
       const double left = Degrees(std::acos((kBaseLeftX - kBrokenArcCentre.x) / kBrokenArcRadius));
       const Outcome outcome = OutcomeOf(diff);
       std::vector<Arc> arcs;
       for (const journeys::DrawingDifference* d : outcome.added) {
         EXPECT_EQ(d->figure, "OBJ_ARC");
         ExpectEditedLook(*d);
         arcs.push_back(ArcOf(*d));
       }
       for (const journeys::FigureChange& change : outcome.changed) {
         ASSERT_EQ(change.figure, "OBJ_ARC") << diff.Describe();
         for (const auto& [field, values] : change.fields)
           EXPECT_TRUE(field == "sdeg" || field == "edeg") << field << ":\n" << diff.Describe();
       }
       // The two ends of the arc, from its start to the right base line
       // and from the left base line to its end.
       ASSERT_EQ(arcs.size() + outcome.changed.size(), 2u) << diff.Describe();
       for (const journeys::FigureChange& change : outcome.changed) {
         const auto start = change.fields.find("sdeg"), end = change.fields.find("edeg");
         arcs.push_back({kBrokenArcCentre.x, kBrokenArcCentre.y, kBrokenArcRadius,
                         start == change.fields.end() ? 30 : start->second.second.number,
                         end == change.fields.end() ? 150 : end->second.second.number});
       }
       std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.start < b.start; });
       for (const Arc& arc : arcs) {
         EXPECT_NEAR(arc.x, kBrokenArcCentre.x, 1e-6);
         EXPECT_NEAR(arc.y, kBrokenArcCentre.y, 1e-6);
         EXPECT_NEAR(arc.r, kBrokenArcRadius, 1e-6);
       }
       EXPECT_NEAR(arcs[0].start, 30, 1e-6) << diff.Describe();
       EXPECT_NEAR(arcs[0].end, right, 1e-6) << diff.Describe();
       EXPECT_NEAR(arcs[1].start, left, 1e-6) << diff.Describe();
       EXPECT_NEAR(arcs[1].end, 150, 1e-6) << diff.Describe();
     }},
    // Inside the rectangle over the arc's right part: the part inside goes,
    // the arc keeps the part outside.
    {"DELRI an arc",
     {Typed("DELRI"), At(kClipLeftX, 31000), At(26000, 40000), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double edge = Degrees(std::acos((journeys::Landed(kClipLeftX, 31000).x - kClippedArcCentre.x) / kClippedArcRadius));
       ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 0, {"sdeg"});
       const auto changed = OutcomeOf(diff).changed;
       ASSERT_EQ(changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(changed[0].fields.count("sdeg"), 1u) << diff.Describe();
       EXPECT_NEAR(changed[0].fields.at("sdeg").second.number, edge, 1e-6) << diff.Describe();
     }},
    // Between two base lines: the elliptic arc loses its part between
    // them; its two ends stay as elliptic arcs of the same turned ellipse.
    {"BREAKM an elliptic arc",
     {Answer("OK"), Typed("BREAKM"), At(kEllipseBaseLeftX, 19000), At(kEllipseBaseRightX, 19000),
      At(kBrokenEllipse.At(90).x, kBrokenEllipse.At(90).y), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.added.size(), 1u) << diff.Describe();
       ExpectEditedLook(*outcome.added[0]);
       for (const auto& [field, values] : outcome.changed[0].fields)
         EXPECT_TRUE(field == "sdeg" || field == "edeg") << field << ":\n" << diff.Describe();
       const Values& piece = outcome.added[0]->values;
       for (const char* field : {"x", "y", "xr", "yr", "rotate"})
         EXPECT_NE(piece.find(field), piece.end()) << field;
       EXPECT_NEAR(Number(piece, "x"), kBrokenEllipse.x, 1e-6);
       EXPECT_NEAR(Number(piece, "y"), kBrokenEllipse.y, 1e-6);
       EXPECT_NEAR(Number(piece, "xr"), kBrokenEllipse.a, 1e-6);
       EXPECT_NEAR(Number(piece, "yr"), kBrokenEllipse.b, 1e-6);
       EXPECT_NEAR(Number(piece, "rotate"), kBrokenEllipse.rotate, 1e-6);
       // Each piece ends on a base line: the one from 0 on the right, the
       // one to 180 on the left.
       std::vector<std::pair<double, double>> pieces = {{Number(piece, "sdeg"), Number(piece, "edeg")}};
       const auto& changed = outcome.changed[0].fields;
       pieces.push_back({changed.count("sdeg") ? changed.at("sdeg").second.number : 0,
                         changed.count("edeg") ? changed.at("edeg").second.number : 180});
       std::sort(pieces.begin(), pieces.end());
       EXPECT_NEAR(pieces[0].first, 0, 1e-6) << diff.Describe();
       EXPECT_NEAR(kBrokenEllipse.At(pieces[0].second).x, kEllipseBaseRightX, 1e-6) << diff.Describe();
       EXPECT_NEAR(kBrokenEllipse.At(pieces[1].first).x, kEllipseBaseLeftX, 1e-6) << diff.Describe();
       EXPECT_NEAR(pieces[1].second, 180, 1e-6) << diff.Describe();
     }},
    // Inside the rectangle over the ellipse's right part: the ellipse
    // becomes the elliptic arc outside, its ends on the clip's edge.
    {"DELRI an ellipse",
     {Typed("DELRI"), At(kEllipseClipLeftX, 16000), At(59000, 25000), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double edge = journeys::Landed(kEllipseClipLeftX, 16000).x;
       const Outcome outcome = OutcomeOf(diff);
       ASSERT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.added.size(), 1u) << diff.Describe();
       EXPECT_TRUE(outcome.changed.empty()) << diff.Describe();
       // The ellipse, its look and heights stay; the angles are new.
       const journeys::DrawingDifference& arc = *outcome.added[0];
       EXPECT_EQ(arc.figure, "OBJ_EARC");
       ExpectEditedLook(arc);
       const journeys::FigureChange change = journeys::FigureChange::Between(*outcome.removed[0], arc);
       for (const auto& [field, values] : change.fields)
         EXPECT_TRUE(field == "sdeg" || field == "edeg" || field == "type" || field == "name") << field << ":\n" << diff.Describe();
       const double start = Number(arc.values, "sdeg"), end = Number(arc.values, "edeg");
       EXPECT_NEAR(kClippedEllipse.At(start).x, edge, 1e-6) << diff.Describe();
       EXPECT_NEAR(kClippedEllipse.At(end).x, edge, 1e-6) << diff.Describe();
       // The part kept is the left one.
       EXPECT_LT(kClippedEllipse.At((start + (end < start ? end + 360 : end)) / 2).x, edge) << diff.Describe();
     }},
    // Two elliptic arcs of one turned ellipse become one over both.
    {"UNIFY elliptic arcs",
     {Typed("UNIFY"), At(kUnifiedEllipse.At(45).x, kUnifiedEllipse.At(45).y),
      At(kUnifiedEllipse.At(225).x, kUnifiedEllipse.At(225).y), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty()) << diff.Describe();
       ASSERT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       for (const auto& [field, values] : outcome.changed[0].fields)
         EXPECT_TRUE(field == "sdeg" || field == "edeg") << field << ":\n" << diff.Describe();
     }},
    // The turned ellipse into lines whose corners lie on it.
    {"C2LINE an ellipse",
     {Answer("OK"), Typed("C2LINE"), At(kLinedEllipse.At(0).x, kLinedEllipse.At(0).y), Nowhere(),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       ASSERT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       EXPECT_EQ(outcome.removed[0]->figure, "OBJ_ELLIPSE");
       EXPECT_GE(outcome.added.size(), 8u) << diff.Describe();
       for (const journeys::DrawingDifference* side : ExpectMadeInTheEditedLook(diff, "OBJ_LINE", outcome.added.size())) {
         EXPECT_LT(kLinedEllipse.Off(Number(side->values, "x1"), Number(side->values, "y1")), 1e-9) << side->line;
         EXPECT_LT(kLinedEllipse.Off(Number(side->values, "x2"), Number(side->values, "y2")), 1e-9) << side->line;
       }
     }},
    // Cut at the position's direction from the centre: the elliptic arc
    // loses its part from its start to there; its end, ellipse, look and
    // heights stay.
    {"CUT an elliptic arc",
     {Typed("CUT"), At(kCutEllipse.At(45).x, kCutEllipse.At(45).y), At(31000.5, 23732.3), At(33500, 22500), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       const auto& fields = outcome.changed[0].fields;
       for (const auto& [field, values] : fields) EXPECT_EQ(field, "sdeg") << diff.Describe();
       ASSERT_EQ(fields.count("sdeg"), 1u) << diff.Describe();
       // The new start lies on the ray from the centre through the position.
       const DrawingPoint position = journeys::Landed(31000.5, 23732.3);
       const DrawingPoint start = kCutEllipse.At(fields.at("sdeg").second.number);
       const double toward = std::atan2(position.y - kCutEllipse.y, position.x - kCutEllipse.x);
       EXPECT_NEAR(std::atan2(start.y - kCutEllipse.y, start.x - kCutEllipse.x), toward, 1e-9) << diff.Describe();
     }},
    // The two arcs meet where their circles cross: the ends nearer the
    // picks, the left one's start and the right one's end, move there.
    {"JOIN two arcs",
     {Answer("OK"), Typed("JOIN"), At(kJoinedLeft.x + kJoinedRadius * std::cos(110 * M_PI / 180), kJoinedLeft.y + kJoinedRadius * std::sin(110 * M_PI / 180)),
      At(kJoinedRight.x + kJoinedRadius * std::cos(70 * M_PI / 180), kJoinedRight.y + kJoinedRadius * std::sin(70 * M_PI / 180)),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double half = (kJoinedRight.x - kJoinedLeft.x) / 2;
       const double meet = Degrees(std::acos(half / kJoinedRadius));
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 2u) << diff.Describe();
       for (const journeys::FigureChange& change : outcome.changed) {
         ASSERT_EQ(change.fields.size(), 1u) << diff.Describe();
         const auto& [field, values] = *change.fields.begin();
         if (field == "sdeg")
           EXPECT_NEAR(values.second.number, meet, 1e-6) << diff.Describe();
         else if (field == "edeg")
           EXPECT_NEAR(values.second.number, 180 - meet, 1e-6) << diff.Describe();
         else
           ADD_FAILURE() << field << " changed:\n" << diff.Describe();
       }
     }},
    // A copy of the arc outside it at the dialog's distance, in its look
    // and at its heights.
    {"PARALLEL an arc",
     {Answer("OK"), Typed("PARALLEL"), At(kParallelCentre.x, kParallelCentre.y + kParallelRadius),
      At(kParallelCentre.x, kParallelCentre.y + kParallelRadius + 600), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto made = ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 1);
       ASSERT_EQ(made.size(), 1u);
       const Arc arc = ArcOf(*made[0]);
       EXPECT_NEAR(arc.x, kParallelCentre.x, 1e-6);
       EXPECT_NEAR(arc.y, kParallelCentre.y, 1e-6);
       EXPECT_NEAR(arc.r, kParallelRadius + 1250.5, 1e-6);
       EXPECT_NEAR(arc.start, 0, 1e-6);
       EXPECT_NEAR(arc.end, 180, 1e-6);
     }},
    // Carried by TWEEZERS from the click to the destination: the elliptic
    // arc's centre alone moves.
    {"TWEEZERS an elliptic arc",
     {Answer("OK"), Typed("TWEEZERS"), At(kCarriedEllipse.At(135).x, kCarriedEllipse.At(135).y),
      At(kCarriedEllipse.At(135).x + 1500, kCarriedEllipse.At(135).y - 1000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const DrawingPoint from = journeys::Landed(kCarriedEllipse.At(135).x, kCarriedEllipse.At(135).y);
       const DrawingPoint to = journeys::Landed(kCarriedEllipse.At(135).x + 1500, kCarriedEllipse.At(135).y - 1000);
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       const auto& fields = outcome.changed[0].fields;
       for (const auto& [field, values] : fields) EXPECT_TRUE(field == "x" || field == "y") << field << "\n" << diff.Describe();
       ASSERT_TRUE(fields.count("x") && fields.count("y")) << diff.Describe();
       EXPECT_NEAR(fields.at("x").second.number, kCarriedEllipse.x + to.x - from.x, 1e-6) << diff.Describe();
       EXPECT_NEAR(fields.at("y").second.number, kCarriedEllipse.y + to.y - from.y, 1e-6) << diff.Describe();
     }},
    // The turned text of two lines carried the same way: its place moves,
    // its strings, angle, size and look stay.
    {"TWEEZERS a text",
     {Answer("OK"), Typed("TWEEZERS"), At(kCarriedText.x + 100, kCarriedText.y + 100),
      At(kCarriedText.x - 1900, kCarriedText.y + 1100), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const DrawingPoint from = journeys::Landed(kCarriedText.x + 100, kCarriedText.y + 100);
       const DrawingPoint to = journeys::Landed(kCarriedText.x - 1900, kCarriedText.y + 1100);
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
       ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
       const auto& fields = outcome.changed[0].fields;
       for (const auto& [field, values] : fields) {
         const bool across = field == "x" || field == "x1" || field == "x2";
         const bool up = field == "y" || field == "y1" || field == "y2";
         EXPECT_TRUE(across || up) << field << "\n" << diff.Describe();
         if (across) EXPECT_NEAR(values.second.number - values.first.number, to.x - from.x, 1e-6) << field;
         if (up) EXPECT_NEAR(values.second.number - values.first.number, to.y - from.y, 1e-6) << field;
       }
       EXPECT_TRUE(fields.count("x") && fields.count("y")) << diff.Describe();
     }},
    // The envelope of the crossing walls: each wall cut open where the
    // others cross it, every piece in the look and at the height of the
    // wall it came from.
    {"TRIM",
     {Answer("OK"), Typed("TRIM"), At(46000, 31500), At(52000, 37500), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       // The diff's pairing of rewritten figures by order would take one
       // wall's piece for another's: the pieces are read as it lists them.
       std::vector<const journeys::DrawingDifference*> pieces;
       for (const journeys::DrawingDifference& d : diff.differences) {
         EXPECT_NE(d.kind, journeys::DrawingDifference::kChanged) << d.line;
         if (d.kind == journeys::DrawingDifference::kOnlyAfter) pieces.push_back(&d);
       }
       ASSERT_EQ(pieces.size(), 8u) << diff.Describe();
       for (const journeys::DrawingDifference* d : pieces) {
         EXPECT_EQ(d->figure, "OBJ_LINE");
         if (Number(d->values, "y1") == Number(d->values, "y2"))
           ExpectEditedLook(*d);
         else
           ExpectEditedLook(*d, kBoundary, kCrossHeight, kCrossThickness);
       }
     }},
};

// --- The polyline edits, on polylines of a line, a corner and an arc
// (each segment in the polyline's look, at its height), saved, undone and
// redone as above.

// Every figure of the polyline, its head and each segment, has the look
// and heights of the polyline it came from: the values the diff lists
// for it, "layer" and "segments[1].layer" alike.
void ExpectPolylineLook(const journeys::DrawingDifference& polyline) {
  SCOPED_TRACE(polyline.line);
  int segments = 0;
  for (const auto& [path, value] : polyline.values) {
    const std::size_t dot = path.rfind('.');
    const std::string field = dot == std::string::npos ? path : path.substr(dot + 1);
    if (path.rfind("segments[", 0) == 0 && field == "type") ++segments;
    const bool of_the_polyline = dot == std::string::npos;
    const bool of_a_segment = path.rfind("segments[", 0) == 0 && path.find('.') == dot;
    const auto look = EditedLookFields().find(field);
    if (look != EditedLookFields().end() && (of_the_polyline || of_a_segment))
      EXPECT_EQ(value.number, look->second) << path;
  }
  EXPECT_GT(segments, 0) << "the diff lists no segments";
}

// A polyline through `corners`, on to `arc_end` by a half circle when one
// is given, in the edited look and at its heights.
void AddStyledPolylineRun(document::COrvaneDoc& doc, const std::vector<DrawingPoint>& corners,
                          std::optional<DrawingPoint> arc_end) {
  document::CurrentAttributes& current = doc.current_attributes();
  const document::CurrentAttributes kept = current;
  current.layer = static_cast<std::uint16_t>(kEdited.layer);
  current.color = static_cast<std::uint8_t>(kEdited.color);
  current.group = static_cast<std::uint16_t>(kEdited.group);
  current.ltype = static_cast<std::uint8_t>(kEdited.ltype);
  current.width = static_cast<std::uint8_t>(kEdited.width);
  std::vector<double> xs, ys;
  for (const DrawingPoint& p : corners) xs.push_back(p.x), ys.push_back(p.y);
  const int n = static_cast<int>(corners.size());
  const int count = arc_end ? n + 2 : n;
  std::vector<geometry::PrimitiveRecord> run(static_cast<std::size_t>(count));
  const bool made = doc.MakePolyline(run.data(), n, xs.data(), ys.data(), 0, 0, 0, kHeight, kThickness) == n;
  EXPECT_TRUE(made);
  if (made && arc_end) {
    // The half circle from the last corner to `arc_end`, counter-clockwise.
    const DrawingPoint from = corners.back();
    const DrawingPoint centre{(from.x + arc_end->x) / 2, (from.y + arc_end->y) / 2};
    const double r = std::hypot(arc_end->x - centre.x, arc_end->y - centre.y);
    double start = Degrees(std::atan2(from.y - centre.y, from.x - centre.x));
    if (start < 0) start += 360;
    doc.MakeArc(run.data() + n, centre.x, centre.y, r, start, std::fmod(start + 180, 360), kHeight, kThickness);
    run[static_cast<std::size_t>(n)].set_flag(geometry::kFlagMember);
    run[0].set_nrec(static_cast<std::uint16_t>(count));
  }
  if (made) EXPECT_GE(doc.AddPrimitive(count, run.data()), 0);
  current = kept;
}
void AddStyledPolyline(document::COrvaneDoc& doc, const std::vector<DrawingPoint>& corners, DrawingPoint arc_end) {
  AddStyledPolylineRun(doc, corners, arc_end);
}
void AddStyledPolyline(document::COrvaneDoc& doc, const std::vector<DrawingPoint>& corners) {
  AddStyledPolylineRun(doc, corners, std::nullopt);
}

std::filesystem::path StyledPolylineDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("PLINES.MPX", [](document::COrvaneDoc& doc) {
    AddStyledPolyline(doc, {{5000.5, 5000.25}, {15000.5, 5000.25}, {15000.5, 10000.75}}, {15000.5, 14000.75});
    AddStyledPolyline(doc, {{5000.5, 20000.25}, {12000.5, 20000.25}, {12000.5, 24000.75}}, {12000.5, 28000.75});
    AddStyledPolyline(doc, {{25000.5, 5000.25}, {35000.5, 5000.25}, {35000.5, 10000.75}}, {35000.5, 14000.75});
    AddStyledPolyline(doc, {{25000.5, 20000.25}, {30000.5, 23000.75}, {35000.5, 20000.25}}, {35000.5, 24000.25});
    AddStyledPolyline(doc, {{45000.5, 5000.25}, {52000.5, 5000.25}, {52000.5, 9000.75}}, {52000.5, 13000.75});
    AddStyledPolyline(doc, {{5000.5, 32000.25}, {15000.5, 32000.25}, {15000.5, 35000.75}}, {15000.5, 39000.75});
    AddStyledPolyline(doc, {{25000.5, 30000.25}, {30000.5, 30000.25}, {30000.5, 34000.75}}, {30000.5, 38000.75});
    AddStyledPolyline(doc, {{45000.5, 20000.25}, {52000.5, 20000.25}, {52000.5, 22000.75}}, {52000.5, 26000.75});
    AddStyledPolyline(doc, {{45000.5, 30000.25}, {50000.5, 30000.25}, {50000.5, 33000.75}}, {50000.5, 37000.75});
    AddStyledPolyline(doc, {{17000.5, 16000.25}, {21000.5, 16000.25}, {21000.5, 18750.75}}, {21000.5, 22750.75});
    AddStyledPolyline(doc, {{16000.5, 26000.25}, {20000.5, 26000.25}, {20000.5, 27000.75}}, {20000.5, 29000.75});
    AddStyledPolyline(doc, {{22000.5, 29000.75}, {24000.5, 29000.75}, {24000.5, 27000.25}}, {24000.5, 25000.25});
  });
}


// A changed figure's look and heights, wherever the diff lists them (its
// own "layer" or a segment's "segments[1].layer"), are those of the
// edited figures; a field a segment lost is not looked at.
void ExpectChangedLookKept(const journeys::FigureChange& change, const journeys::DrawingDiff& diff) {
  for (const auto& [field, values] : change.fields) {
    const std::size_t dot = field.rfind('.');
    const auto look = EditedLookFields().find(dot == std::string::npos ? field : field.substr(dot + 1));
    if (look != EditedLookFields().end() && field.find('.') == dot && values.second.is_number)
      EXPECT_EQ(values.second.number, look->second) << change.figure << " " << field << "\n" << diff.Describe();
  }
}

// The one polyline the row rewrote: only the fields whose paths start as
// `allowed` changed, and a segment it made (its fields new) has the look
// and heights of the polyline.
void ExpectPolylineChangedIn(const journeys::DrawingDiff& diff, const std::vector<std::string>& allowed) {
  const Outcome outcome = OutcomeOf(diff);
  ASSERT_EQ(outcome.changed.size() + outcome.added.size(), 1u) << diff.Describe();
  for (const journeys::DrawingDifference* d : outcome.added) ExpectPolylineLook(*d);
  for (const journeys::FigureChange& change : outcome.changed)
    for (const auto& [field, values] : change.fields) {
      bool ok = false;
      for (const std::string& a : allowed) ok = ok || field.rfind(a, 0) == 0;
      EXPECT_TRUE(ok) << field << ": " << values.first.Describe() << " -> " << values.second.Describe() << "\n"
                      << diff.Describe();
    }
  for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
}

// The polyline divided: two polylines where it was, each in its look.
void ExpectTwoPolylinesInTheLook(const journeys::DrawingDiff& diff) {
  const Outcome outcome = OutcomeOf(diff);
  ASSERT_EQ(outcome.changed.size() + outcome.added.size(), 2u) << diff.Describe();
  for (const journeys::DrawingDifference* d : outcome.added) ExpectPolylineLook(*d);
  for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
}

const std::vector<StyledRow> kStyledPolylineRows = {
    // The palette's vertex move: the corner between the line and the corner
    // goes to the destination; the two segments meeting there follow.
    {"PEDIT vertex move",
     {Answer("頂点移動"), Typed("PEDIT"), At(14000, 5000.25), At(15000.5, 5000.25), At(18000, 5000),
      Answer("キャンセル"), journeys::Esc()},
     [](const journeys::DrawingDiff& diff) {
       ExpectPolylineChangedIn(diff, {"segments[0].x2", "segments[0].y2", "segments[1].x1", "segments[1].y1", "points[1]"});
     }},
    // Into its lines and its arc, each in the polyline's look.
    {"P2LINE",
     {Typed("P2LINE"), At(8000, 20000.25), Nowhere(), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       ASSERT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.added.size(), 3u) << diff.Describe();
       for (const journeys::DrawingDifference* d : outcome.added) ExpectEditedLook(*d);
     }},
    // Closed from the palette: a closing segment from its end to its start.
    {"PEDIT close",
     {Answer("閉じる"), Typed("PEDIT"), At(30000, 5000.25), Nowhere(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"polyflag", "closed", "segments", "nrec", "points"}); }},
    // Opened again by its typed name.
    {"POPEN",
     {Typed("POPEN"), At(30000, 5000.25), Nowhere(), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"polyflag", "closed", "segments", "nrec", "points"}); }},
    // The palette's vertex delete: the middle corner goes, its two lines
    // become one.
    {"PEDIT vertex delete",
     {Answer("頂点削除"), Typed("PEDIT"), At(27500.5, 21500.5), At(30000.5, 23000.75), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"segments", "nrec", "points"}); }},
    // A corner added beyond the start.
    {"PADD",
     {Typed("PADD"), At(48000, 5000.25), At(45500, 5000.25), At(42000, 3000), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"segments", "nrec", "points"}); }},
    // A corner inserted in the first segment, moved off it.
    {"PINSERT",
     {Typed("PINSERT"), At(8000, 32000.25), At(10000, 32000.25), At(10000, 34000), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"segments", "nrec", "points"}); }},
    // The upright segment moved 2 m to the right: the line before and the
    // arc after it follow.
    {"PMOVEL",
     {Typed("PMOVEL"), At(30000.5, 32000), At(30000.5, 32000), At(32000.5, 32000), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"segments", "nrec", "points"}); }},
    // The start segment lengthened to the point before it.
    {"PEXTEND",
     {Typed("PEXTEND"), At(48000, 20000.25), At(45500, 20000.25), At(42000, 20000.25), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectPolylineChangedIn(diff, {"segments[0]", "points[0]"}); }},
    // Divided at the corner nearest the click: two polylines, both in the
    // look and at the heights of the one they came from.
    {"PDIVIDE",
     {Typed("PDIVIDE"), At(47000, 30000.25), At(49800, 30000.25), Right()},
     ExpectTwoPolylinesInTheLook},
    // Divided inside its arc: two polylines, each with a quarter of the
    // half circle.
    {"PDIVIDEL in the arc",
     {Typed("PDIVIDEL"), At(19000, 16000.25), At(23000.5, 20750.75), Right()},
     ExpectTwoPolylinesInTheLook},
    // The end of the first (its arc) and the start of the second: one
    // polyline, the gap bridged by a segment in the look.
    {"PJOIN",
     {Typed("PJOIN"), At(20174, 28985), At(22300, 29000.75), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_EQ(outcome.removed.size(), 1u) << diff.Describe();
       ASSERT_EQ(outcome.changed.size() + outcome.added.size(), 1u) << diff.Describe();
       for (const journeys::DrawingDifference* d : outcome.added) ExpectPolylineLook(*d);
       for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
     }},
};

void RunStyledRows(journeys::Journey& journey, const std::vector<StyledRow>& rows);

TEST(StyledEditJourney, PolylineEditsKeepTheLookAndHeightsOfEverySegmentThroughUndoAndRedo) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(StyledPolylineDrawing(journey));
  RunStyledRows(journey, kStyledPolylineRows);
}

// --- Copies and moves of the part of the figures inside a clip rectangle
// (the dialogs' "矩形クリップ"): a line, an arc, a turned ellipse and a
// polyline with an arc, all across the rectangle's sides.
constexpr double kClipLeft = 10000, kClipRight = 20000, kClipBottom = 8000, kClipTop = 26000;
// The second set of figures, moved: as high again.
constexpr double kMovedSetBy = 17000;
constexpr DrawingPoint kCopiedBy{25000, 0};

void AddClippedFigures(document::COrvaneDoc& doc, double dy, bool with_polyline) {
  const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
  edited(doc.AddLine(5000.5, 10000.25 + dy, 25000.5, 10000.25 + dy, kHeight, kThickness));
  edited(doc.AddArc(15000.5, 11000.25 + dy, 6000.25, 0, 180, kHeight, kThickness));
  edited(doc.AddEllipse(15000.5, 19000.25 + dy, 7000.25, 1500.5, 10, kHeight, kThickness));
  if (with_polyline)
    AddStyledPolyline(doc, {{5000.5, 24000.25 + dy}, {25000.5, 24000.25 + dy}, {25000.5, 25000.75 + dy}},
                      {25000.5, 27000.75 + dy});
}

// Every figure the row added or changed keeps the look and heights of the
// figure it came from; gives the added ones.
std::vector<const journeys::DrawingDifference*> ExpectClippedPiecesInTheLook(const journeys::DrawingDiff& diff) {
  const Outcome outcome = OutcomeOf(diff);
  for (const journeys::DrawingDifference* d : outcome.added) {
    if (d->figure == "OBJ_POLYLINE")
      ExpectPolylineLook(*d);
    else
      ExpectEditedLook(*d);
  }
  for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
  return outcome.added;
}

const std::vector<StyledRow> kClipRows = {
    // The parts inside the rectangle copied 25 m to the right; the figures
    // stay as they were. The polyline across the rectangle's side is no
    // part of the copy: a polyline is copied whole or not at all.
    {"COPY clipped",
     {Answer("OK"), Typed("COPY"), At(kClipLeft, kClipBottom), At(kClipRight, kClipTop), At(30000, 3000),
      At(30000 + kCopiedBy.x, 3000 + kCopiedBy.y), Right(), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       EXPECT_TRUE(outcome.removed.empty() && outcome.changed.empty()) << diff.Describe();
       EXPECT_EQ(outcome.added.size(), 4u) << diff.Describe();
       ExpectClippedPiecesInTheLook(diff);
     }},
    // The parts inside the rectangle moved 2 m up; the parts outside stay
    // where they were, in the look of their figures.
    {"MOVE clipped",
     {Answer("OK"), Typed("MOVE"), At(kClipLeft, kClipTop), At(kClipRight, 39000), At(30000, 3000), At(30000, 5000),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       EXPECT_GE(ExpectClippedPiecesInTheLook(diff).size(), 4u) << diff.Describe();
     }},
};

TEST(StyledEditJourney, ClippedCopiesAndMovesKeepTheLookAndHeightsOfTheirFigures) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Copy", "bClipRect", 1u);
  journey.SetSetting("Move", "bClipRect", 1u);
  journey.Start(journey.WriteDrawing("CLIPS.MPX", [](document::COrvaneDoc& doc) {
    AddClippedFigures(doc, 0, true);
    AddClippedFigures(doc, kMovedSetBy, false);
  }));
  RunStyledRows(journey, kClipRows);
}

// --- DIVIDE of a figure into three (its "プリミティブ" way, lines to a base
// point): the division points of a turned ellipse and of a turned elliptic
// arc at equal polar angles from its centre, of an arc across 0 degrees at
// equal angles.
constexpr Ellipse kDividedEllipse{12000.5, 12000.25, 4000.25, 2000.5, 25};
constexpr Ellipse kDividedEllipticArc{32000.5, 12000.25, 4000.25, 2000.5, 25};
constexpr DrawingPoint kDividedArcCentre{12000.5, 30000.25};
constexpr double kDividedArcRadius = 3000.25;
constexpr DrawingPoint kDivideBase{45000, 25000};

// The polar angles (degrees, 0..360) from `centre` of the ends the added
// lines have away from the base point, sorted.
std::vector<double> DivisionAngles(const journeys::DrawingDiff& diff, DrawingPoint centre) {
  const DrawingPoint base = journeys::Landed(kDivideBase.x, kDivideBase.y);
  std::vector<double> angles;
  for (const journeys::DrawingDifference* d : diff.OnlyAfter()) {
    EXPECT_EQ(d->figure, "OBJ_LINE") << d->line;
    double x = Number(d->values, "x1"), y = Number(d->values, "y1");
    if (std::hypot(x - base.x, y - base.y) < 1e-6) x = Number(d->values, "x2"), y = Number(d->values, "y2");
    double a = Degrees(std::atan2(y - centre.y, x - centre.x));
    if (a < 0) a += 360;
    angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

void ExpectAngles(const std::vector<double>& got, std::vector<double> wanted, const journeys::DrawingDiff& diff) {
  for (double& a : wanted) a = std::fmod(a + 720, 360);
  std::sort(wanted.begin(), wanted.end());
  ASSERT_EQ(got.size(), wanted.size()) << diff.Describe();
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], wanted[i], 1e-6) << i << "\n" << diff.Describe();
}

double PolarOf(const Ellipse& e, double t) {
  const DrawingPoint p = e.At(t);
  return Degrees(std::atan2(p.y - e.y, p.x - e.x));
}

const std::vector<StyledRow> kDivideRows = {
    {"DIVIDE a turned ellipse",
     {Answer("OK"), Typed("DIVIDE"), At(kDividedEllipse.At(60).x, kDividedEllipse.At(60).y), At(kDivideBase.x, kDivideBase.y),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double r = kDividedEllipse.rotate;
       ExpectAngles(DivisionAngles(diff, {kDividedEllipse.x, kDividedEllipse.y}), {r + 120, r + 240, r + 360}, diff);
     }},
    {"DIVIDE a turned elliptic arc",
     {Answer("OK"), Typed("DIVIDE"), At(kDividedEllipticArc.At(60).x, kDividedEllipticArc.At(60).y),
      At(kDivideBase.x, kDivideBase.y), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double from = PolarOf(kDividedEllipticArc, 0);
       double to = PolarOf(kDividedEllipticArc, 200);
       while (to <= from) to += 360;
       ExpectAngles(DivisionAngles(diff, {kDividedEllipticArc.x, kDividedEllipticArc.y}),
                    {from + (to - from) / 3, from + 2 * (to - from) / 3}, diff);
     }},
    {"DIVIDE an arc across 0 degrees",
     {Answer("OK"), Typed("DIVIDE"), At(kDividedArcCentre.x + kDividedArcRadius, kDividedArcCentre.y),
      At(kDivideBase.x, kDivideBase.y), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectAngles(DivisionAngles(diff, kDividedArcCentre), {340, 20}, diff);
     }},
};

TEST(StyledEditJourney, DivideSplitsTurnedEllipsesAndArcsAcrossZeroAtEqualAngles) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Divide", "Type", 3u);
  journey.SetSetting("Divide", "DivideNum", 3u);
  journey.SetSetting("Divide", "Line", 0u);
  journey.Start(journey.WriteDrawing("DIVIDE.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddEllipse(kDividedEllipse.x, kDividedEllipse.y, kDividedEllipse.a, kDividedEllipse.b,
                          kDividedEllipse.rotate, kHeight, kThickness));
    edited(doc.AddEllipticArc(kDividedEllipticArc.x, kDividedEllipticArc.y, kDividedEllipticArc.a,
                              kDividedEllipticArc.b, kDividedEllipticArc.rotate, 0, 200, kHeight, kThickness));
    edited(doc.AddArc(kDividedArcCentre.x, kDividedArcCentre.y, kDividedArcRadius, 300, 60, kHeight, kThickness));
  }));
  RunStyledRows(journey, kDivideRows);
}

// --- The same commands on the members of a package a user made with
// PACKAGE: whatever each takes of the package, the drawing stays whole
// (both readers read it and agree), Ctrl+Z gives back the drawing saved
// before and Ctrl+A the one saved after.
const std::vector<StyledRow> kPackagedRows = {
    {"CUTM a member",
     {Answer("OK"), Typed("CUTM"), At(10000.5, 3500), At(13000, 3500), At(13000, 5000.25), Right(), Answer("キャンセル"),
      Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"BREAKM a member",
     {Answer("OK"), Typed("BREAKM"), At(7000.5, 12800), At(12000.5, 12800), At(14000, 8000.25), Right(),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"C2LINE a member",
     {Answer("OK"), Typed("C2LINE"), At(25000.5, 8000.5), Nowhere(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"C2ARC a member",
     {Answer("OK"), Typed("C2ARC"), At(35000, 5000.25), At(35000, 6500), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"UNIFY members",
     {Typed("UNIFY"), At(44000, 5000.25), At(49000, 5000.25), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"JOIN members",
     {Answer("OK"), Typed("JOIN"), At(44000, 8000.25), At(50000.5, 10000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"DIVIDE a member",
     {Answer("OK"), Typed("DIVIDE"), At(33000, 8000.25), At(33000, 9500), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"PARALLEL a member",
     {Answer("OK"), Typed("PARALLEL"), At(36000, 8000.25), At(36000, 9000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"TWEEZERS a member",
     {Answer("OK"), Typed("TWEEZERS"), At(37000, 11000.25), At(37000, 12500), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff&) {}, true},
    {"DELRI across the package",
     {Typed("DELRI"), At(3000, 2000), At(9000, 9000), Right()},
     [](const journeys::DrawingDiff&) {}, true},
};

TEST(StyledEditJourney, EditsOfPackageMembersKeepTheDrawingWholeThroughUndoAndRedo) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PACKED.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    const auto boundary = [&doc](int index) { journeys::GiveAttributes(doc, index, kBoundary); };
    edited(doc.AddLine(5000.5, 5000.25, 15000.5, 5000.25, kHeight, kThickness));
    edited(doc.AddLine(5000.5, 8000.25, 15000.5, 8000.25, kHeight, kThickness));
    edited(doc.AddArc(25000.5, 6000.25, 2000.25, 0, 180, kHeight, kThickness));
    edited(doc.AddLine(30000.5, 5000.25, 40000.5, 5000.25, kHeight, kThickness));
    edited(doc.AddLine(30000.5, 8000.25, 40000.5, 8000.25, kHeight, kThickness));
    edited(doc.AddLine(30000.5, 11000.25, 40000.5, 11000.25, kHeight, kThickness));
    edited(doc.AddLine(42000.5, 5000.25, 46000.5, 5000.25, kHeight, kThickness));
    edited(doc.AddLine(47000.5, 5000.25, 51000.5, 5000.25, kHeight, kThickness));
    edited(doc.AddLine(42000.5, 8000.25, 46000.5, 8000.25, kHeight, kThickness));
    edited(doc.AddLine(50000.5, 9000.25, 50000.5, 12000.25, kHeight, kThickness));
    // The boundary and the base lines stand outside the package.
    boundary(doc.AddLine(10000.5, 3000, 10000.5, 13000, 0, 0));
    boundary(doc.AddLine(7000.5, 7000, 7000.5, 13000, 0, 0));
    boundary(doc.AddLine(12000.5, 7000, 12000.5, 13000, 0, 0));
  }));
  // PACKAGE over the figures: a window from above their left to below
  // their right, which takes what lies wholly inside it, the boundary and
  // base lines reaching out of it.
  journey.TypeLine(QStringLiteral("PACKAGE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("PACKAGE")));
  journey.Drag({4000, 12500}, {52000, 4500});
  journeys::RunSteps(journey, {Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journey.Save();
  const auto packed = journey.ReadBack();
  ASSERT_NE(packed, nullptr);
  ASSERT_EQ(journeys::LivePrimitives(*packed, geometry::OBJ_PACKAGE).size(), 1u);
  RunStyledRows(journey, kPackagedRows);
}

// --- Whole circles and ellipses cut at a boundary and broken between two
// base lines: the pieces are arcs of the same curve in its look, ending on
// the lines.
constexpr double kCircleBoundaryX = 10000.5, kEllipseBoundaryX = 30000.5;
constexpr DrawingPoint kCutCircleCentre{8000.5, 10000.25};
constexpr double kCutCircleRadius = 4000.25;
constexpr Ellipse kCutWholeEllipse{28000.5, 10000.25, 4000.25, 2000.5, 30};
constexpr DrawingPoint kBrokenCircleCentre{48000.5, 10000.25};
constexpr double kBrokenCircleRadius = 4000.25, kCircleBaseLeftX = 46000.5, kCircleBaseRightX = 50000.5;

// An ellipse or elliptic arc's centre, semi-axes and turn are those of `e`.
void ExpectOnTheEllipse(const Values& v, const Ellipse& e) {
  for (const auto& [field, wanted] : std::vector<std::pair<const char*, double>>{
           {"x", e.x}, {"y", e.y}, {"xr", e.a}, {"yr", e.b}, {"rotate", e.rotate}})
    EXPECT_NEAR(Number(v, field), wanted, 1e-6) << field;
}

// The figures the diff lists as added, each an arc (or elliptic arc) in
// the edited look; the removed ones are the whole curve.
std::vector<const journeys::DrawingDifference*> PiecesOfAWholeCurve(const journeys::DrawingDiff& diff,
                                                                     const std::string& whole,
                                                                     const std::string& piece) {
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_TRUE(outcome.changed.empty()) << diff.Describe();
  EXPECT_EQ(outcome.removed.size(), 1u) << diff.Describe();
  for (const journeys::DrawingDifference* d : outcome.removed) EXPECT_EQ(d->figure, whole) << diff.Describe();
  for (const journeys::DrawingDifference* d : outcome.added) {
    EXPECT_EQ(d->figure, piece) << diff.Describe();
    ExpectEditedLook(*d);
  }
  return outcome.added;
}

const std::vector<StyledRow> kWholeCurveRows = {
    // Cut at the boundary on its right: the circle keeps its part left of
    // the boundary, an arc from where it crosses the boundary above round
    // to where it crosses below.
    {"CUTM a circle",
     {Answer("OK"), Typed("CUTM"), At(kCircleBoundaryX, 17000), At(13000, 17000),
      At(kCutCircleCentre.x + kCutCircleRadius, kCutCircleCentre.y), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto pieces = PiecesOfAWholeCurve(diff, "OBJ_CIRCLE", "OBJ_ARC");
       ASSERT_EQ(pieces.size(), 1u) << diff.Describe();
       const Arc arc = ArcOf(*pieces[0]);
       const double crossing = Degrees(std::acos((kCircleBoundaryX - kCutCircleCentre.x) / kCutCircleRadius));
       EXPECT_NEAR(arc.start, crossing, 1e-6) << diff.Describe();
       EXPECT_NEAR(arc.end, 360 - crossing, 1e-6) << diff.Describe();
       EXPECT_NEAR(arc.r, kCutCircleRadius, 1e-6);
     }},
    // The same for a turned ellipse: an elliptic arc left of the boundary,
    // its ends on it.
    {"CUTM an ellipse",
     {Answer("OK"), Typed("CUTM"), At(kEllipseBoundaryX, 17000), At(33000, 17000),
      At(kCutWholeEllipse.At(0).x, kCutWholeEllipse.At(0).y), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto pieces = PiecesOfAWholeCurve(diff, "OBJ_ELLIPSE", "OBJ_EARC");
       ASSERT_EQ(pieces.size(), 1u) << diff.Describe();
       const Values& v = pieces[0]->values;
       ExpectOnTheEllipse(v, kCutWholeEllipse);
       const double start = Number(v, "sdeg"), end = Number(v, "edeg");
       EXPECT_NEAR(kCutWholeEllipse.At(start).x, kEllipseBoundaryX, 1e-6) << diff.Describe();
       EXPECT_NEAR(kCutWholeEllipse.At(end).x, kEllipseBoundaryX, 1e-6) << diff.Describe();
       EXPECT_LT(kCutWholeEllipse.At((start + (end < start ? end + 360 : end)) / 2).x, kEllipseBoundaryX)
           << diff.Describe();
     }},
    // Broken between two base lines: the pieces are arcs of the circle,
    // each end on a base line.
    {"BREAKM a circle",
     {Answer("OK"), Typed("BREAKM"), At(kCircleBaseLeftX, 17000), At(kCircleBaseRightX, 17000),
      At(kBrokenCircleCentre.x, kBrokenCircleCentre.y + kBrokenCircleRadius), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto pieces = PiecesOfAWholeCurve(diff, "OBJ_CIRCLE", "OBJ_ARC");
       ASSERT_FALSE(pieces.empty()) << diff.Describe();
       for (const journeys::DrawingDifference* d : pieces) {
         const Arc arc = ArcOf(*d);
         EXPECT_NEAR(arc.x, kBrokenCircleCentre.x, 1e-6);
         EXPECT_NEAR(arc.r, kBrokenCircleRadius, 1e-6);
         for (double a : {arc.start, arc.end}) {
           const double x = arc.x + arc.r * std::cos(a * M_PI / 180);
           EXPECT_TRUE(std::abs(x - kCircleBaseLeftX) < 1e-6 || std::abs(x - kCircleBaseRightX) < 1e-6)
               << a << "\n" << diff.Describe();
         }
       }
     }},
};

TEST(StyledEditJourney, WholeCirclesAndEllipsesCutAndBrokenBecomeArcsInTheirLook) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("WHOLE.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    const auto boundary = [&doc](int index) { journeys::GiveAttributes(doc, index, kBoundary); };
    for (double x : {kCircleBoundaryX, kEllipseBoundaryX, kCircleBaseLeftX, kCircleBaseRightX})
      boundary(doc.AddLine(x, 2000, x, 18000, 0, 0));
    edited(doc.AddCircle(kCutCircleCentre.x, kCutCircleCentre.y, kCutCircleRadius, kHeight, kThickness));
    edited(doc.AddEllipse(kCutWholeEllipse.x, kCutWholeEllipse.y, kCutWholeEllipse.a, kCutWholeEllipse.b,
                          kCutWholeEllipse.rotate, kHeight, kThickness));
    edited(doc.AddCircle(kBrokenCircleCentre.x, kBrokenCircleCentre.y, kBrokenCircleRadius, kHeight, kThickness));
  }));
  RunStyledRows(journey, kWholeCurveRows);
}

// --- An elliptic arc flattened 10:1 stored from 300 to 420 degrees (as
// another program may write it; the opening check brings only circular
// arcs into one turn) cut by a boundary at four fifths of its long axis on
// the right: the part right of it, around 0 degrees, goes; the two ends
// stay, each ending where the boundary crosses the curve.
constexpr Ellipse kPastTurnEllipse{80000.5, 10000.25, 4000.25, 400.5, 0};

// The two end pieces of a curve stored from 300 to 420, cut where its
// record angle is +-c: from 300 to 360 - c and from c to 60. The program
// may write one piece over the curve's own record (the diff then lists
// the angles that changed) and the other as a new figure in the curve's
// look; nothing else changes.
void ExpectTheEndsOfACurveAcrossZero(const journeys::DrawingDiff& diff, const std::string& figure, double c) {
  std::vector<std::pair<double, double>> spans;
  int rewritten = 0;
  for (const journeys::FigureChange& change : diff.FigureChanges()) {
    EXPECT_EQ(change.figure, figure) << diff.Describe();
    for (const auto& [field, values] : change.fields)
      EXPECT_TRUE(field == "sdeg" || field == "edeg") << field << "\n" << diff.Describe();
    const auto angle = [&](const char* field, double stored) {
      const auto it = change.fields.find(field);
      return it == change.fields.end() ? stored : it->second.second.number;
    };
    spans.push_back({angle("sdeg", 300), angle("edeg", 420)});
    ++rewritten;
  }
  for (const journeys::DrawingDifference* d : diff.OnlyAfter()) {
    EXPECT_EQ(d->figure, figure) << diff.Describe();
    ExpectEditedLook(*d);
    spans.push_back({Number(d->values, "sdeg"), Number(d->values, "edeg")});
  }
  EXPECT_EQ(rewritten + diff.OnlyBefore().size(), 1u) << diff.Describe();
  ASSERT_EQ(spans.size(), 2u) << diff.Describe();
  std::sort(spans.begin(), spans.end());
  EXPECT_NEAR(spans[0].first, c, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[0].second, 60, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[1].first, 300, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[1].second, 360 - c, 1e-6) << diff.Describe();
}

const std::vector<StyledRow> kPastTurnRows = {
    {"CUTM an elliptic arc stored from 300 to 420",
     {Answer("OK"), Typed("CUTM"), At(kPastTurnEllipse.x + 0.8 * kPastTurnEllipse.a, 17000),
      At(kPastTurnEllipse.x + 6000, 17000), At(kPastTurnEllipse.At(0).x, kPastTurnEllipse.At(0).y), Right(),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const double x = kPastTurnEllipse.x + 0.8 * kPastTurnEllipse.a;
       const double c = Degrees(std::acos((x - kPastTurnEllipse.x) / kPastTurnEllipse.a));
       ExpectTheEndsOfACurveAcrossZero(diff, "OBJ_EARC", c);
       for (const journeys::DrawingDifference* d : diff.OnlyAfter()) ExpectOnTheEllipse(d->values, kPastTurnEllipse);
     }},
};

TEST(StyledEditJourney, AnEllipticArcStoredPastAFullTurnIsCutAsItShows) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PASTZERO.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    const auto boundary = [&doc](int index) { journeys::GiveAttributes(doc, index, kBoundary); };
    boundary(doc.AddLine(kPastTurnEllipse.x + 0.8 * kPastTurnEllipse.a, 2000, kPastTurnEllipse.x + 0.8 * kPastTurnEllipse.a,
                         18000, 0, 0));
    edited(doc.AddEllipticArc(kPastTurnEllipse.x, kPastTurnEllipse.y, kPastTurnEllipse.a, kPastTurnEllipse.b,
                              kPastTurnEllipse.rotate, 300, 420, kHeight, kThickness));
  }));
  RunStyledRows(journey, kPastTurnRows);
}

// --- PARALLEL copies of curves outwards at the dialog's distance: a turned
// ellipse, a turned elliptic arc and a polyline with an arc keep their
// look, heights, centre and turn.
constexpr Ellipse kParallelEllipse{10000.5, 10000.25, 4000.25, 2000.5, 30};
constexpr Ellipse kParallelEllipticArc{30000.5, 10000.25, 4000.25, 2000.5, 30};
constexpr double kParallelDistance = 1250.5;

void ExpectParallelEllipse(const journeys::DrawingDiff& diff, const Ellipse& e, const std::string& figure) {
  const auto made = ExpectMadeInTheEditedLook(diff, figure, 1);
  ASSERT_EQ(made.size(), 1u);
  const Values& v = made[0]->values;
  EXPECT_NEAR(Number(v, "x"), e.x, 1e-6);
  EXPECT_NEAR(Number(v, "y"), e.y, 1e-6);
  EXPECT_NEAR(Number(v, "rotate"), e.rotate, 1e-6);
  EXPECT_NEAR(Number(v, "xr"), e.a + kParallelDistance, 1e-6) << diff.Describe();
  EXPECT_NEAR(Number(v, "yr"), e.b + kParallelDistance, 1e-6) << diff.Describe();
}

const std::vector<StyledRow> kParallelRows = {
    {"PARALLEL a turned ellipse",
     {Answer("OK"), Typed("PARALLEL"), At(kParallelEllipse.At(90).x, kParallelEllipse.At(90).y),
      At(kParallelEllipse.x, kParallelEllipse.y + 4000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectParallelEllipse(diff, kParallelEllipse, "OBJ_ELLIPSE"); }},
    {"PARALLEL a turned elliptic arc",
     {Answer("OK"), Typed("PARALLEL"), At(kParallelEllipticArc.At(90).x, kParallelEllipticArc.At(90).y),
      At(kParallelEllipticArc.x, kParallelEllipticArc.y + 4000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectParallelEllipse(diff, kParallelEllipticArc, "OBJ_EARC");
       const auto made = OutcomeOf(diff).added;
       ASSERT_EQ(made.size(), 1u);
       EXPECT_NEAR(Number(made[0]->values, "sdeg"), 0, 1e-6);
       EXPECT_NEAR(Number(made[0]->values, "edeg"), 180, 1e-6);
     }},
    {"PARALLEL a polyline with an arc",
     {Answer("OK"), Typed("PARALLEL"), At(48000, 20000.25), At(48000, 18000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       ASSERT_EQ(outcome.added.size(), 1u) << diff.Describe();
       EXPECT_EQ(outcome.added[0]->figure, "OBJ_POLYLINE");
       ExpectPolylineLook(*outcome.added[0]);
     }},
};

TEST(StyledEditJourney, ParallelCopiesOfCurvesKeepTheLookHeightsCentreAndTurn) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Duplicate", "Single", std::string("1250.5"));
  journey.Start(journey.WriteDrawing("PARALLEL.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddEllipse(kParallelEllipse.x, kParallelEllipse.y, kParallelEllipse.a, kParallelEllipse.b,
                          kParallelEllipse.rotate, kHeight, kThickness));
    edited(doc.AddEllipticArc(kParallelEllipticArc.x, kParallelEllipticArc.y, kParallelEllipticArc.a,
                              kParallelEllipticArc.b, kParallelEllipticArc.rotate, 0, 180, kHeight, kThickness));
    AddStyledPolyline(doc, {{45000.5, 20000.25}, {52000.5, 20000.25}, {52000.5, 22000.75}}, {52000.5, 26000.75});
  }));
  RunStyledRows(journey, kParallelRows);
}

// --- CUTM lengthens curves that stop short of the boundary: an arc and a
// turned elliptic arc whose circle (ellipse) the boundary crosses twice,
// each end brought round to the crossing it meets first.
constexpr DrawingPoint kExtendedArcCentre{7000.5, 10000.25};
constexpr double kExtendedArcRadius = 4000.25, kArcBoundaryX = 10000.5;
constexpr Ellipse kExtendedEllipse{28000.5, 10000.25, 4000.25, 2000.5, 30};
constexpr double kEllipticBoundaryX = 30000.5;
// The same quarter by a boundary that reaches only the upper crossing.
constexpr DrawingPoint kOneEndArcCentre{47000.5, 10000.25};
constexpr double kShortBoundaryX = 50000.5;

const std::vector<StyledRow> kExtendRows = {
    // The quarter from 90 to 180 degrees: its start goes back to where its
    // circle meets the boundary above the centre, its end on to where it
    // meets it below.
    {"CUTM extends an arc",
     {Answer("OK"), Typed("CUTM"), At(kArcBoundaryX, 17000), At(13000, 17000),
      At(kExtendedArcCentre.x + kExtendedArcRadius * std::cos(135 * M_PI / 180),
         kExtendedArcCentre.y + kExtendedArcRadius * std::sin(135 * M_PI / 180)),
      Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 0, {"sdeg", "edeg"});
       const auto changed = OutcomeOf(diff).changed;
       ASSERT_EQ(changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(changed[0].fields.count("sdeg") + changed[0].fields.count("edeg"), 2u) << diff.Describe();
       const double crossing = Degrees(std::acos((kArcBoundaryX - kExtendedArcCentre.x) / kExtendedArcRadius));
       EXPECT_NEAR(changed[0].fields.at("sdeg").second.number, crossing, 1e-6) << diff.Describe();
       EXPECT_NEAR(changed[0].fields.at("edeg").second.number, 360 - crossing, 1e-6) << diff.Describe();
     }},
    // A boundary that ends short of the lower crossing: the start alone is
    // lengthened, the end stays.
    {"CUTM extends one end of an arc",
     {Answer("OK"), Typed("CUTM"), At(kShortBoundaryX, 17000), At(53000, 17000),
      At(kOneEndArcCentre.x + kExtendedArcRadius * std::cos(135 * M_PI / 180),
         kOneEndArcCentre.y + kExtendedArcRadius * std::sin(135 * M_PI / 180)),
      Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 0, {"sdeg"});
       const auto changed = OutcomeOf(diff).changed;
       ASSERT_EQ(changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(changed[0].fields.count("sdeg"), 1u) << diff.Describe();
       const double crossing = Degrees(std::acos((kShortBoundaryX - kOneEndArcCentre.x) / kExtendedArcRadius));
       EXPECT_NEAR(changed[0].fields.at("sdeg").second.number, crossing, 1e-6) << diff.Describe();
     }},
    // The elliptic arc from 90 to 200: both its ends go on to the boundary,
    // the start back before 90, the end on beyond 200.
    {"CUTM extends an elliptic arc",
     {Answer("OK"), Typed("CUTM"), At(kEllipticBoundaryX, 17000), At(33000, 17000),
      At(kExtendedEllipse.At(150).x, kExtendedEllipse.At(150).y), Right(), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       ExpectMadeInTheEditedLook(diff, "OBJ_EARC", 0, {"sdeg", "edeg"});
       const auto changed = OutcomeOf(diff).changed;
       ASSERT_EQ(changed.size(), 1u) << diff.Describe();
       ASSERT_EQ(changed[0].fields.count("sdeg") + changed[0].fields.count("edeg"), 2u) << diff.Describe();
       const double start = changed[0].fields.at("sdeg").second.number;
       const double end = changed[0].fields.at("edeg").second.number;
       EXPECT_NEAR(kExtendedEllipse.At(start).x, kEllipticBoundaryX, 1e-6) << diff.Describe();
       EXPECT_NEAR(kExtendedEllipse.At(end).x, kEllipticBoundaryX, 1e-6) << diff.Describe();
       // Lengthened, not cut: the new ends lie beyond the old ones.
       EXPECT_LT(start, 90) << diff.Describe();
       EXPECT_GT(end, 200) << diff.Describe();
     }},
};

TEST(StyledEditJourney, ArcsAndEllipticArcsShortOfTheBoundaryAreLengthenedToIt) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("EXTEND.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    const auto boundary = [&doc](int index) { journeys::GiveAttributes(doc, index, kBoundary); };
    for (double x : {kArcBoundaryX, kEllipticBoundaryX}) boundary(doc.AddLine(x, 2000, x, 18000, 0, 0));
    boundary(doc.AddLine(kShortBoundaryX, 11000, kShortBoundaryX, 18000, 0, 0));
    edited(doc.AddArc(kOneEndArcCentre.x, kOneEndArcCentre.y, kExtendedArcRadius, 90, 180, kHeight, kThickness));
    edited(doc.AddArc(kExtendedArcCentre.x, kExtendedArcCentre.y, kExtendedArcRadius, 90, 180, kHeight, kThickness));
    edited(doc.AddEllipticArc(kExtendedEllipse.x, kExtendedEllipse.y, kExtendedEllipse.a, kExtendedEllipse.b,
                              kExtendedEllipse.rotate, 90, 200, kHeight, kThickness));
  }));
  RunStyledRows(journey, kExtendRows);
}

// --- TRIM in its thorough way ("高度", the settings' first choice) on walls
// of two looks and heights: a T where an upright wall meets a level one
// and a crossing of two walls. Every line it leaves has the look and
// heights of the wall it belongs to.
void ExpectWallLooks(const journeys::DrawingDiff& diff) {
  std::vector<const journeys::DrawingDifference*> lines;
  for (const journeys::DrawingDifference& d : diff.differences) {
    if (d.kind == journeys::DrawingDifference::kChanged) {
      const std::size_t dot = d.field.rfind('.');
      const std::string field = dot == std::string::npos ? d.field : d.field.substr(dot + 1);
      EXPECT_TRUE(field == "x1" || field == "y1" || field == "x2" || field == "y2") << d.line << "\n" << diff.Describe();
    }
    if (d.kind == journeys::DrawingDifference::kOnlyAfter) lines.push_back(&d);
  }
  ASSERT_FALSE(lines.empty()) << diff.Describe();
  for (const journeys::DrawingDifference* d : lines) {
    EXPECT_EQ(d->figure, "OBJ_LINE");
    if (std::abs(Number(d->values, "y1") - Number(d->values, "y2")) < 1e-6)
      ExpectEditedLook(*d);
    else
      ExpectEditedLook(*d, kBoundary, kCrossHeight, kCrossThickness);
  }
}

const std::vector<StyledRow> kAdvancedTrimRows = {
    {"TRIM a T thoroughly",
     {Answer("OK"), Typed("TRIM"), At(8000, 8000), At(16000, 14000), Answer("キャンセル"), Right()},
     ExpectWallLooks},
    {"TRIM a crossing thoroughly",
     {Answer("OK"), Typed("TRIM"), At(38000, 8000), At(46000, 16000), Answer("キャンセル"), Right()},
     ExpectWallLooks},
};

TEST(StyledEditJourney, ThoroughEnvelopeKeepsTheLookAndHeightsOfEachWall) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Trim", "modeFlag", 0u);
  journey.Start(journey.WriteDrawing("WALLS.MPX", [](document::COrvaneDoc& doc) {
    const auto level = [&doc](double x1, double x2, double y) {
      journeys::GiveAttributes(doc, doc.AddLine(x1, y, x2, y, kHeight, kThickness), kEdited);
    };
    const auto upright = [&doc](double x, double y1, double y2) {
      journeys::GiveAttributes(doc, doc.AddLine(x, y1, x, y2, kCrossHeight, kCrossThickness), kBoundary);
    };
    // The T: a level wall 150.5 thick, an upright one ending on its lower
    // face.
    level(2000.5, 22000.5, 12000.25);
    level(2000.5, 22000.5, 12150.75);
    upright(11900.25, 3000.5, 12000.25);
    upright(12100.75, 3000.5, 12000.25);
    // The crossing.
    level(32000.5, 52000.5, 12000.25);
    level(32000.5, 52000.5, 12150.75);
    upright(41900.25, 3000.5, 22000.5);
    upright(42100.75, 3000.5, 22000.5);
  }));
  RunStyledRows(journey, kAdvancedTrimRows);
}

// Both drawings hold the same figures with the same values, wherever the
// program wrote them.
void ExpectSameFigures(const journeys::DrawingDiff& diff, const char* what) {
  ASSERT_TRUE(diff.read) << diff.error;
  for (const journeys::FigureChange& change : diff.FigureChanges())
    EXPECT_EQ(change.FieldNames(), "") << what << ": a " << change.figure << " differs:\n" << diff.Describe();
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << what << ":\n" << diff.Describe();
}

// Saves with Ctrl+S and gives the diff from the kept drawing to the saved one.
journeys::DrawingDiff SavedSince(journeys::Journey& journey, const std::filesystem::path& kept) {
  journey.Save();
  return journeys::DiffSinceKept(journey, kept);
}

void RunStyledRows(journeys::Journey& journey, const std::vector<StyledRow>& rows) {
  int k = 0;
  for (const StyledRow& row : rows) {
    SCOPED_TRACE(row.name);
    ++k;
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before-" + std::to_string(k) + ".mpx");
    journeys::RunSteps(journey, row.steps);
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    EXPECT_TRUE(journey.answers_used());
    const journeys::DrawingDiff diff = SavedSince(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    if (diff.same() && row.may_change_nothing) continue;
    ASSERT_FALSE(diff.same()) << "the row changed nothing";
    row.check(diff);
    const std::filesystem::path after = journeys::KeepSavedDrawing(journey, "after-" + std::to_string(k) + ".mpx");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    const journeys::DrawingDiff undone = SavedSince(journey, before);
    ExpectSameFigures(undone, "Ctrl+Z did not give the drawing back");
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    const journeys::DrawingDiff redone = SavedSince(journey, after);
    ExpectSameFigures(redone, "Ctrl+A did not make the edit again");
  }
}

TEST(StyledEditJourney, PiecesKeepTheLookAndHeightsOfTheirFigureThroughUndoAndRedo) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  // The envelope's simple way: every outline cut where others cross it.
  journey.SetSetting("Trim", "modeFlag", 10u);
  journey.SetSetting("Duplicate", "Single", std::string("1250.5"));
  journey.Start(StyledDrawing(journey));
  RunStyledRows(journey, kStyledRows);
}

// --- Ctrl+Z while CUTM still holds its boundary: the last target cut comes
// back, the command goes on with the boundary it holds and cuts the next
// target; Ctrl+Z and Ctrl+A after the command take back and make again
// that cut alone.
TEST(StyledEditJourney, CtrlZWhileCutmHoldsItsBoundaryTakesBackTheLastCutAndTheCommandGoesOn) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("CUTUNDO.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(10000.5, 2000, 10000.5, 30000, 0, 0), kBoundary);
    for (double y : {5000.25, 9000.75, 13000.5})
      journeys::GiveAttributes(doc, doc.AddLine(5000.5, y, 15000.25, y, kHeight, kThickness), kEdited);
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  // The boundary, its right side, the first target cut.
  journeys::RunSteps(journey, {Answer("OK"), Typed("CUTM"), At(10000.5, 25000), At(13000, 25000), At(13000, 5000.25)});
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("CUTM")));
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  // The next target, then the command left.
  journeys::RunSteps(journey, {At(13000, 9000.75), Right(), Answer("キャンセル"), Right()});
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  const journeys::DrawingDiff diff = SavedSince(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  // The second line alone lost its part right of the boundary.
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
  ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
  const auto& fields = outcome.changed[0].fields;
  ASSERT_EQ(fields.size(), 1u) << diff.Describe();
  ASSERT_EQ(fields.count("x2"), 1u) << diff.Describe();
  EXPECT_NEAR(fields.at("x2").second.number, 10000.5, 1e-6) << diff.Describe();
  EXPECT_NEAR(fields.at("x2").first.number, 15000.25, 1e-6) << diff.Describe();
  const std::filesystem::path after = journeys::KeepSavedDrawing(journey, "after.mpx");
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  ExpectSameFigures(SavedSince(journey, before), "Ctrl+Z did not give the drawing back");
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  ExpectSameFigures(SavedSince(journey, after), "Ctrl+A did not make the cut again");
}

// --- Grip editing while no command runs: a click selects the figure, a
// drag of one of its grips reshapes it; the figure keeps its look and
// heights, Ctrl+Z gives back the drawing saved before and Ctrl+A the one
// saved after.
constexpr DrawingPoint kGripArcCentre{10000.5, 10000.25};
constexpr double kGripArcRadius = 3000.25;
constexpr Ellipse kGripEllipse{30000.5, 10000.25, 4000.25, 2000.5, 30};
constexpr DrawingPoint kGripCircleCentre{20000.5, 30000.25};
constexpr double kGripCircleRadius = 2000.25;

DrawingPoint OnArc(DrawingPoint centre, double r, double degrees) {
  return {centre.x + r * std::cos(degrees * M_PI / 180), centre.y + r * std::sin(degrees * M_PI / 180)};
}

struct GripRow {
  std::string name;
  DrawingPoint pick, grip, drop;
  std::function<void(const journeys::DrawingDiff&, DrawingPoint dropped)> check;
};

// Fields of the one figure changed, each among `allowed`.
const journeys::FigureChange* OneChangeIn(const journeys::DrawingDiff& diff, const std::vector<std::string>& allowed) {
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_TRUE(outcome.added.empty() && outcome.removed.empty()) << diff.Describe();
  EXPECT_EQ(outcome.changed.size(), 1u) << diff.Describe();
  if (outcome.changed.size() != 1) return nullptr;
  static journeys::FigureChange change;
  change = outcome.changed[0];
  for (const auto& [field, values] : change.fields) {
    bool ok = false;
    for (const std::string& a : allowed) ok = ok || field.rfind(a, 0) == 0;
    EXPECT_TRUE(ok) << field << "\n" << diff.Describe();
  }
  ExpectChangedLookKept(change, diff);
  return &change;
}

double After(const journeys::FigureChange& change, const std::string& field, double was) {
  const auto it = change.fields.find(field);
  return it == change.fields.end() ? was : it->second.second.number;
}

const std::vector<GripRow> kGripRows = {
    // The arc's start grip: the arc now runs from the drop through its old
    // middle to its old end.
    {"arc start", OnArc(kGripArcCentre, kGripArcRadius, 90), OnArc(kGripArcCentre, kGripArcRadius, 30),
     {13800, 9500.5},
     [](const journeys::DrawingDiff& diff, DrawingPoint dropped) {
       const journeys::FigureChange* change = OneChangeIn(diff, {"x", "y", "r", "sdeg", "edeg"});
       ASSERT_NE(change, nullptr);
       const double cx = After(*change, "x", kGripArcCentre.x), cy = After(*change, "y", kGripArcCentre.y);
       const double r = After(*change, "r", kGripArcRadius);
       for (const DrawingPoint& p : {dropped, OnArc(kGripArcCentre, kGripArcRadius, 90),
                                     OnArc(kGripArcCentre, kGripArcRadius, 150)})
         EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1e-6) << diff.Describe();
     }},
    // The turned ellipse's first axis end: that axis takes the distance of
    // the drop from the centre.
    {"ellipse axis", kGripEllipse.At(90), kGripEllipse.At(0),
     {kGripEllipse.x + 5000 * std::cos(30 * M_PI / 180), kGripEllipse.y + 5000 * std::sin(30 * M_PI / 180)},
     [](const journeys::DrawingDiff& diff, DrawingPoint dropped) {
       const journeys::FigureChange* change = OneChangeIn(diff, {"xr", "rotate"});
       ASSERT_NE(change, nullptr);
       EXPECT_NEAR(After(*change, "xr", kGripEllipse.a), std::hypot(dropped.x - kGripEllipse.x, dropped.y - kGripEllipse.y),
                   1e-6) << diff.Describe();
     }},
    // The circle's grip at 0 degrees: the radius becomes the drop's distance.
    {"circle quarter", OnArc(kGripCircleCentre, kGripCircleRadius, 90), OnArc(kGripCircleCentre, kGripCircleRadius, 0),
     {23000.5, 30000.25},
     [](const journeys::DrawingDiff& diff, DrawingPoint dropped) {
       const journeys::FigureChange* change = OneChangeIn(diff, {"r"});
       ASSERT_NE(change, nullptr);
       EXPECT_NEAR(After(*change, "r", kGripCircleRadius),
                   std::hypot(dropped.x - kGripCircleCentre.x, dropped.y - kGripCircleCentre.y), 1e-6);
     }},
    // The polyline's corner between its line and its arc: both follow.
    {"polyline corner beside an arc", {48000, 5000.25}, {52000.5, 9000.75}, {53000.5, 9500.25},
     [](const journeys::DrawingDiff& diff, DrawingPoint) { OneChangeIn(diff, {"segments", "points"}); }},
};

TEST(StyledEditJourney, GripDragsKeepTheLookAndHeightsThroughUndoAndRedo) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "SelectType", 1u);
  journey.SetSetting("General", "DrawCtrlBoxAll", 1u);
  journey.Start(journey.WriteDrawing("GRIPS.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddArc(kGripArcCentre.x, kGripArcCentre.y, kGripArcRadius, 30, 150, kHeight, kThickness));
    edited(doc.AddEllipse(kGripEllipse.x, kGripEllipse.y, kGripEllipse.a, kGripEllipse.b, kGripEllipse.rotate,
                          kHeight, kThickness));
    edited(doc.AddCircle(kGripCircleCentre.x, kGripCircleCentre.y, kGripCircleRadius, kHeight, kThickness));
    AddStyledPolyline(doc, {{45000.5, 5000.25}, {52000.5, 5000.25}, {52000.5, 9000.75}}, {52000.5, 13000.75});
  }));
  int k = 0;
  for (const GripRow& row : kGripRows) {
    SCOPED_TRACE(row.name);
    ++k;
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before-" + std::to_string(k) + ".mpx");
    journey.Click(row.pick);
    ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.view()->document().selected_count() == 1; }, 3000))
        << "a click on the figure did not select it";
    journey.Drag(row.grip, row.drop);
    journey.Settle();
    EXPECT_TRUE(journey.running_command().isEmpty());
    const DrawingPoint dropped = journey.Landed(row.drop);
    const journeys::DrawingDiff diff = SavedSince(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    ASSERT_FALSE(diff.same()) << "the drag changed nothing";
    row.check(diff, dropped);
    const std::filesystem::path after = journeys::KeepSavedDrawing(journey, "after-" + std::to_string(k) + ".mpx");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectSameFigures(SavedSince(journey, before), "Ctrl+Z did not give the drawing back");
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    ExpectSameFigures(SavedSince(journey, after), "Ctrl+A did not make the drag again");
    // A click where nothing is drawn lets go of the selection for the next
    // row.
    journey.Click({55000, 38000});
    ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.view()->document().selected_count() == 0; }, 3000))
        << journey.view()->document().selected_count() << " still selected";
  }
}

// --- CHAMFER on one polyline picked at two segments: the corners between
// get a chamfer line (or a fillet arc) as segments of their own in the
// polyline's look and at its heights.
// The polyline rewritten with `added` more segments, each in its look.
void ExpectCornersMadeInTheLook(const journeys::DrawingDiff& diff) {
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_TRUE(outcome.removed.empty() && outcome.added.empty()) << diff.Describe();
  ASSERT_EQ(outcome.changed.size(), 1u) << diff.Describe();
  ExpectChangedLookKept(outcome.changed[0], diff);
  EXPECT_TRUE(outcome.changed[0].fields.count("segments#")) << "no segment added:\n" << diff.Describe();
}

const std::vector<StyledRow> kPolylineCornerRows = {
    {"CHAMFER between two segments of a polyline",
     {Answer("OK"), Typed("CHAMFER"), At(8000, 5000.25), At(18000, 12000.75), Answer("キャンセル"), Right()},
     ExpectCornersMadeInTheLook},
    {"fillet between two segments of a polyline",
     {journeys::AnswerFillet("1234.5"), Typed("CHAMFER"), At(8000, 25000.25), At(18000, 32000.75), Answer("キャンセル"), Right()},
     ExpectCornersMadeInTheLook},
};

TEST(StyledEditJourney, ChamfersAndFilletsInsideAPolylineKeepItsLookAndHeights) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Chamfer", "Distance1", std::string("750.25"));
  journey.Start(journey.WriteDrawing("CORNERS.MPX", [](document::COrvaneDoc& doc) {
    AddStyledPolyline(doc, {{5000.5, 5000.25}, {15000.5, 5000.25}, {15000.5, 12000.75}, {22000.5, 12000.75}});
    AddStyledPolyline(doc, {{5000.5, 25000.25}, {15000.5, 25000.25}, {15000.5, 32000.75}, {22000.5, 32000.75}});
  }));
  RunStyledRows(journey, kPolylineCornerRows);
}

// --- Deletes by a clip rectangle over texts: a turned text of two
// Japanese lines across the rectangle's edge stays as it was (the program
// writes it anew, its strings, place, angle and look the same); a long
// Japanese text wholly inside goes.
const std::vector<StyledRow> kClippedTextRows = {
    {"DELRI over texts",
     {Typed("DELRI"), At(9000, 9000), At(30000, 20000), Right()},
     [](const journeys::DrawingDiff& diff) {
       for (const journeys::FigureChange& change : diff.FigureChanges())
         EXPECT_EQ(change.FieldNames(), "") << change.figure << "\n" << diff.Describe();
       const auto removed = diff.OnlyBefore();
       ASSERT_EQ(removed.size(), 1u) << diff.Describe();
       EXPECT_EQ(removed[0]->figure, "OBJ_TEXT");
       EXPECT_TRUE(diff.OnlyAfter().empty()) << diff.Describe();
     }},
};

TEST(StyledEditJourney, ClipDeletesKeepATextAcrossTheEdgeAndTakeOneInside) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TEXTS.MPX", [](document::COrvaneDoc& doc) {
    const int across = doc.AddText(platform::Utf8ToCp932("寝室A\r\n6畳"), 8700.5, 15000.25, 0);
    journeys::GiveAttributes(doc, across, kEdited);
    geometry::Set(doc.records() + across, geometry::fields::text::takasa, 350.5);
    geometry::Set(doc.records() + across, geometry::fields::text::kaiten, 30.5);
    const int inside = doc.AddText(
        platform::Utf8ToCp932("鉄筋コンクリート造陸屋根３階建共同住宅の耐震診断について、計算書一式"), 12000.5, 12000.25, 0);
    journeys::GiveAttributes(doc, inside, kEdited);
    geometry::Set(doc.records() + inside, geometry::fields::text::takasa, 250.25);
  }));
  RunStyledRows(journey, kClippedTextRows);
}

// --- Figures that commands make from the ones picked, away from the rows
// above: MAKEPLINE with "元図形の属性" chains a line and an arc, and turns a
// circle, into a polyline in the look and at the heights of the base; OFFSET
// copies an arc and a polyline with an arc in their own look; CHAMFER along
// a chain of lines and over a range makes its corners as copies of the line
// before each corner.
constexpr DrawingPoint kChainedLineStart{5000.5, 5000.25}, kChainedLineEnd{10000.5, 5000.25};
constexpr double kChainedArcRadius = 2000.25;
constexpr DrawingPoint kPolylinedCircleCentre{25000.5, 7000.25};
constexpr double kPolylinedCircleRadius = 1500.25;

// The one figure the row added, of the kind `figure`, the drawing else as
// it was (null when it added none, or more).
const journeys::DrawingDifference* OnlyAddition(const journeys::DrawingDiff& diff, const std::string& figure) {
  const Outcome outcome = OutcomeOf(diff);
  EXPECT_TRUE(outcome.changed.empty() && outcome.removed.empty()) << diff.Describe();
  EXPECT_EQ(outcome.added.size(), 1u) << diff.Describe();
  if (outcome.added.size() != 1) return nullptr;
  EXPECT_EQ(outcome.added[0]->figure, figure) << diff.Describe();
  return outcome.added[0];
}

// One polyline added, head and segments in the edited look and heights,
// the figures it came from left as they were.
void ExpectOnePolylineInTheLook(const journeys::DrawingDiff& diff, std::size_t segments) {
  const journeys::DrawingDifference* made = OnlyAddition(diff, "OBJ_POLYLINE");
  ASSERT_NE(made, nullptr);
  ExpectPolylineLook(*made);
  EXPECT_EQ(Number(made->values, "segments#"), static_cast<double>(segments)) << diff.Describe();
}

const std::vector<StyledRow> kMakePolylineRows = {
    {"MAKEPLINE a line and an arc",
     {Answer("OK"), Typed("MAKEPLINE"), At(7000, kChainedLineStart.y), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectOnePolylineInTheLook(diff, 2); }},
    {"MAKEPLINE a circle",
     {Answer("OK"), Typed("MAKEPLINE"), At(kPolylinedCircleCentre.x, kPolylinedCircleCentre.y + kPolylinedCircleRadius),
      Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectOnePolylineInTheLook(diff, 2); }},
};

TEST(StyledEditJourney, MadePolylinesTakeTheLookAndHeightsOfTheirBase) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("PolyPack", "Attribute", 1u);
  journey.Start(journey.WriteDrawing("MAKEPL.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddLine(kChainedLineStart.x, kChainedLineStart.y, kChainedLineEnd.x, kChainedLineEnd.y, kHeight,
                       kThickness));
    edited(doc.AddArc(kChainedLineEnd.x, kChainedLineEnd.y + kChainedArcRadius, kChainedArcRadius, 270, 90, kHeight,
                      kThickness));
    edited(doc.AddCircle(kPolylinedCircleCentre.x, kPolylinedCircleCentre.y, kPolylinedCircleRadius, kHeight,
                         kThickness));
  }));
  RunStyledRows(journey, kMakePolylineRows);
}

constexpr DrawingPoint kOffsetArcCentre{40000.5, 7000.25};
constexpr double kOffsetArcRadius = 2000.25, kOffsetDistance = 1500.5;

const std::vector<StyledRow> kOffsetRows = {
    {"OFFSET an arc",
     {Answer("OK"), Typed("OFFSET"), At(kOffsetArcCentre.x, kOffsetArcCentre.y + kOffsetArcRadius),
      At(kOffsetArcCentre.x, kOffsetArcCentre.y + kOffsetArcRadius + 1000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const auto made = ExpectMadeInTheEditedLook(diff, "OBJ_ARC", 1);
       ASSERT_EQ(made.size(), 1u);
       const Arc arc = ArcOf(*made[0]);
       EXPECT_NEAR(arc.x, kOffsetArcCentre.x, 1e-6);
       EXPECT_NEAR(arc.y, kOffsetArcCentre.y, 1e-6);
       EXPECT_NEAR(arc.r, kOffsetArcRadius + kOffsetDistance, 1e-6) << diff.Describe();
     }},
    {"OFFSET a polyline with an arc",
     {Answer("OK"), Typed("OFFSET"), At(48000, 20000.25), At(48000, 18000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const journeys::DrawingDifference* made = OnlyAddition(diff, "OBJ_POLYLINE");
       ASSERT_NE(made, nullptr);
       ExpectPolylineLook(*made);
     }},
};

TEST(StyledEditJourney, OffsetCopiesOfCurvesKeepTheirLookAndHeights) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Offset", "Offset", std::string("1500.5"));
  journey.Start(journey.WriteDrawing("OFFSET.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(
        doc, doc.AddArc(kOffsetArcCentre.x, kOffsetArcCentre.y, kOffsetArcRadius, 0, 180, kHeight, kThickness),
        kEdited);
    AddStyledPolyline(doc, {{45000.5, 20000.25}, {52000.5, 20000.25}, {52000.5, 22000.75}}, {52000.5, 26000.75});
  }));
  RunStyledRows(journey, kOffsetRows);
}

// Every line the row made or rewrote is in the edited look and heights;
// `lines` of them stand after it.
void ExpectLinesInTheLook(const journeys::DrawingDiff& diff, std::size_t lines) {
  const Outcome outcome = OutcomeOf(diff);
  for (const journeys::DrawingDifference* d : outcome.added) {
    EXPECT_EQ(d->figure, "OBJ_LINE") << diff.Describe();
    ExpectEditedLook(*d);
  }
  for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
  EXPECT_EQ(outcome.added.size() + outcome.changed.size(), lines) << diff.Describe();
}

const std::vector<StyledRow> kChamferChainRows = {
    {"CHAMFER along a chain of lines",
     {Answer("OK"), Typed("CHAMFER"), At(29000, 20000.25), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) { ExpectLinesInTheLook(diff, 5); }},
};

TEST(StyledEditJourney, ChamfersAlongAChainOfLinesKeepTheirLookAndHeights) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Chamfer", "Continue", 1u);
  journey.SetSetting("Chamfer", "Distance1", std::string("750.25"));
  journey.Start(journey.WriteDrawing("CHAIN.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddLine(25000.5, 20000.25, 33000.5, 20000.25, kHeight, kThickness));
    edited(doc.AddLine(33000.5, 20000.25, 33000.5, 26000.75, kHeight, kThickness));
    edited(doc.AddLine(33000.5, 26000.75, 25000.5, 26000.75, kHeight, kThickness));
  }));
  RunStyledRows(journey, kChamferChainRows);
}

const std::vector<StyledRow> kChamferRangeRows = {
    {"CHAMFER over a range",
     {Answer("OK"), Typed("CHAMFER"), At(30000.5, 18000.5), At(36000.5, 23000.5), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const Outcome outcome = OutcomeOf(diff);
       for (const journeys::DrawingDifference* d : outcome.added) {
         EXPECT_EQ(d->figure, "OBJ_LINE") << diff.Describe();
         ExpectEditedLook(*d);
       }
       for (const journeys::FigureChange& change : outcome.changed) ExpectChangedLookKept(change, diff);
     }},
};

TEST(StyledEditJourney, ChamfersOverARangeKeepTheLookAndHeightsOfTheLines) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Chamfer", "Continue", 2u);
  journey.SetSetting("Chamfer", "Distance1", std::string("750.25"));
  journey.Start(journey.WriteDrawing("RANGE.MPX", [](document::COrvaneDoc& doc) {
    const auto edited = [&doc](int index) { journeys::GiveAttributes(doc, index, kEdited); };
    edited(doc.AddLine(25000.5, 20000.25, 33000.5, 20000.25, kHeight, kThickness));
    edited(doc.AddLine(33000.5, 20000.25, 33000.5, 26000.75, kHeight, kThickness));
  }));
  RunStyledRows(journey, kChamferRangeRows);
}

// --- PARALLEL with "アクティブ属性で作成" and whole containers: a face with
// a hole, drawn in the edited look, copied whole at the dialog's distance;
// the copy is in the drawing's current look (layer 6, colour 4, group 7,
// line type 3, width 2), its head and every loop and side alike, at the
// face's height.
constexpr journeys::FigureAttributes kCurrentLook{6, 4, 7, 3, 2};
constexpr double kFaceZ = 250.5;

// Every look field the diff lists for the figure, at any depth (its own
// "layer" and "loops[1].segments[2].layer" alike), is the current look's.
void ExpectEveryLookField(const journeys::DrawingDifference& figure, const journeys::FigureAttributes& look) {
  SCOPED_TRACE(figure.line);
  const std::map<std::string, double> wanted = {{"layer", look.layer}, {"color", look.color}, {"group", look.group},
                                                {"ltype", look.ltype}, {"width", look.width}};
  int looked = 0;
  for (const auto& [path, value] : figure.values) {
    const std::size_t dot = path.rfind('.');
    const auto it = wanted.find(dot == std::string::npos ? path : path.substr(dot + 1));
    if (it == wanted.end()) continue;
    ++looked;
    EXPECT_EQ(value.number, it->second) << path;
  }
  EXPECT_GT(looked, 5) << "the diff lists no look of the members";
}

// The drawing's current look becomes `look`, for the figures a fill adds
// next and for the commands of the journey.
void SetCurrentLook(document::COrvaneDoc& doc, const journeys::FigureAttributes& look) {
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = static_cast<std::uint16_t>(look.layer), a.color = static_cast<std::uint8_t>(look.color);
  a.group = static_cast<std::uint16_t>(look.group), a.ltype = static_cast<std::uint8_t>(look.ltype);
  a.width = static_cast<std::uint8_t>(look.width);
}

// The row added one figure of the kind `figure`, in the current look at
// every depth, and changed nothing else.
std::function<void(const journeys::DrawingDiff&)> OneAdditionInTheCurrentLook(std::string figure) {
  return [figure](const journeys::DrawingDiff& diff) {
    const journeys::DrawingDifference* made = OnlyAddition(diff, figure);
    ASSERT_NE(made, nullptr);
    ExpectEveryLookField(*made, kCurrentLook);
  };
}

const std::vector<StyledRow> kCurrentLookParallelRows = {
    {"PARALLEL a face with a hole in the current look",
     {Answer("OK"), Typed("PARALLEL"), At(11000.5, 10000.5), At(11000.5, 8000), Answer("キャンセル"), Right()},
     OneAdditionInTheCurrentLook("OBJ_3DHOLE")},
};

TEST(StyledEditJourney, ParallelCopiesOfAFaceWithAHoleInTheCurrentLookTakeItInEveryLoop) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Duplicate", "Single", std::string("1250.5"));
  journey.SetSetting("Duplicate", "Attribute", 1u);
  journey.SetSetting("Duplicate", "Block", 1u);
  journey.Start(journey.WriteDrawing("FACECOPY.MPX", [](document::COrvaneDoc& doc) {
    SetCurrentLook(doc, kEdited);
    journeys::AddFaceWithHoles(doc, {{{10000.25, 10000.5, kFaceZ}, {12000.75, 10000.5, kFaceZ},
                                      {12000.75, 12000.25, kFaceZ}, {10000.25, 12000.25, kFaceZ}},
                                     {{10500.5, 10500.75, kFaceZ}, {10500.5, 11200.5, kFaceZ},
                                      {11000.25, 11200.5, kFaceZ}, {11000.25, 10500.75, kFaceZ}}});
    SetCurrentLook(doc, kCurrentLook);
  }));
  RunStyledRows(journey, kCurrentLookParallelRows);
}

// --- CHAMFER and OFFSET with "アクティブ属性で作成": the figure each makes
// takes the drawing's current look (kCurrentLook) at the heights of the
// figure it came from, and the figures picked keep their own; a corner
// made inside a polyline stays in the polyline's look.
void ExpectMadeInTheCurrentLook(const journeys::DrawingDifference& made) {
  ExpectEditedLook(made, kCurrentLook, kHeight, kThickness);
}

const std::vector<StyledRow> kCurrentLookChamferRows = {
    {"CHAMFER two lines in the current look",
     {Answer("OK"), Typed("CHAMFER"), At(28000, 5000.25), At(33000.5, 8000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       // The diff's pairing of rewritten figures by order would take a
       // line for the corner: the lines are read as it lists them.
       std::vector<const journeys::DrawingDifference*> lines;
       for (const journeys::DrawingDifference& d : diff.differences)
         if (d.kind == journeys::DrawingDifference::kOnlyAfter) lines.push_back(&d);
       ASSERT_EQ(lines.size(), 3u) << diff.Describe();
       for (const journeys::DrawingDifference* d : lines) {
         EXPECT_EQ(d->figure, "OBJ_LINE");
         const bool level = Number(d->values, "y1") == Number(d->values, "y2");
         const bool upright = Number(d->values, "x1") == Number(d->values, "x2");
         if (level)
           ExpectEditedLook(*d);
         else if (upright)
           ExpectEditedLook(*d, kBoundary, kCrossHeight, kCrossThickness);
         else
           ExpectMadeInTheCurrentLook(*d);
       }
     }},
    {"fillet inside a polyline with the current look asked for",
     {journeys::AnswerFillet("1234.5"), Typed("CHAMFER"), At(8000, 25000.25), At(18000, 32000.75),
      Answer("キャンセル"), Right()},
     ExpectCornersMadeInTheLook},
};

TEST(StyledEditJourney, ChamfersInTheCurrentLookGiveItToTheCornerAloneAndNotInsideAPolyline) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Chamfer", "ActiveChk", 1u);
  journey.SetSetting("Chamfer", "Distance1", std::string("750.25"));
  journey.Start(journey.WriteDrawing("ACTIVECH.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(25000.5, 5000.25, 33000.5, 5000.25, kHeight, kThickness), kEdited);
    journeys::GiveAttributes(doc, doc.AddLine(33000.5, 5000.25, 33000.5, 11000.75, kCrossHeight, kCrossThickness),
                             kBoundary);
    AddStyledPolyline(doc, {{5000.5, 25000.25}, {15000.5, 25000.25}, {15000.5, 32000.75}, {22000.5, 32000.75}});
    SetCurrentLook(doc, kCurrentLook);
  }));
  RunStyledRows(journey, kCurrentLookChamferRows);
}

const std::vector<StyledRow> kCurrentLookOffsetRows = {
    {"OFFSET an arc in the current look",
     {Answer("OK"), Typed("OFFSET"), At(kOffsetArcCentre.x, kOffsetArcCentre.y + kOffsetArcRadius),
      At(kOffsetArcCentre.x, kOffsetArcCentre.y + kOffsetArcRadius + 1000), Answer("キャンセル"), Right()},
     [](const journeys::DrawingDiff& diff) {
       const journeys::DrawingDifference* made = OnlyAddition(diff, "OBJ_ARC");
       ASSERT_NE(made, nullptr);
       ExpectMadeInTheCurrentLook(*made);
       EXPECT_NEAR(ArcOf(*made).r, kOffsetArcRadius + kOffsetDistance, 1e-6) << diff.Describe();
     }},
    {"OFFSET a polyline with an arc in the current look",
     {Answer("OK"), Typed("OFFSET"), At(48000, 20000.25), At(48000, 18000), Answer("キャンセル"), Right()},
     OneAdditionInTheCurrentLook("OBJ_POLYLINE")},
};

TEST(StyledEditJourney, OffsetCopiesInTheCurrentLookTakeItInEverySegment) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Offset", "Offset", std::string("1500.5"));
  journey.SetSetting("Offset", "ActiveChk", 1u);
  journey.Start(journey.WriteDrawing("ACTIVEOF.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(
        doc, doc.AddArc(kOffsetArcCentre.x, kOffsetArcCentre.y, kOffsetArcRadius, 0, 180, kHeight, kThickness),
        kEdited);
    AddStyledPolyline(doc, {{45000.5, 20000.25}, {52000.5, 20000.25}, {52000.5, 22000.75}}, {52000.5, 26000.75});
    SetCurrentLook(doc, kCurrentLook);
  }));
  RunStyledRows(journey, kCurrentLookOffsetRows);
}

// --- DIVIDE between two arcs about one centre, from 10 to 60 and from 230
// to 60, interpolates the arc halfway as running from -60 to 60; CUTM at a
// boundary at four fifths of its radius on its right then takes away the
// part right of it, around 0 degrees, and leaves the two ends.
constexpr DrawingPoint kDividedArcsCentre{60000.5, 40000.25};
constexpr double kInnerArcRadius = 3000.25, kOuterArcRadius = 5000.75;

TEST(StyledEditJourney, AnArcDivideInterpolatesAcrossZeroIsCutAsItShows) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Divide", "Type", 0u);
  journey.SetSetting("Divide", "DivideNum", 2u);
  const double r = (kInnerArcRadius + kOuterArcRadius) / 2;
  const DrawingPoint c = kDividedArcsCentre;
  const double boundary_x = c.x + 0.8 * r;
  journey.Start(journey.WriteDrawing("DIVCUT.MPX", [&](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(boundary_x, c.y - 8000, boundary_x, c.y + 8000, 0, 0), kBoundary);
    journeys::GiveAttributes(doc, doc.AddArc(c.x, c.y, kInnerArcRadius, 10, 60, kHeight, kThickness), kEdited);
    journeys::GiveAttributes(doc, doc.AddArc(c.x, c.y, kOuterArcRadius, 230, 60, kHeight, kThickness), kEdited);
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  const auto on = [&](double radius, double degrees) {
    return At(c.x + radius * std::cos(degrees * M_PI / 180), c.y + radius * std::sin(degrees * M_PI / 180));
  };
  journeys::RunSteps(journey, {Answer("OK"), Typed("DIVIDE"), on(kInnerArcRadius, 30), on(kOuterArcRadius, 0),
                               Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journeys::RunSteps(journey, {Answer("OK"), Typed("CUTM"), At(boundary_x, c.y + 7000), At(c.x + 7000, c.y + 7000),
                               on(r, 0), Right(), Answer("キャンセル"), Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  EXPECT_TRUE(journey.answers_used());
  const journeys::DrawingDiff diff = SavedSince(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  // The two arcs divided and the boundary stay as they were; the arc made
  // between them is there only as its two ends.
  std::vector<std::pair<double, double>> spans;
  for (const journeys::DrawingDifference& d : diff.differences) {
    ASSERT_EQ(d.kind, journeys::DrawingDifference::kOnlyAfter) << diff.Describe();
    ASSERT_EQ(d.figure, "OBJ_ARC") << diff.Describe();
    EXPECT_NEAR(Number(d.values, "x"), c.x, 1e-9);
    EXPECT_NEAR(Number(d.values, "y"), c.y, 1e-9);
    EXPECT_NEAR(Number(d.values, "r"), r, 1e-9);
    double s = Number(d.values, "sdeg"), e = Number(d.values, "edeg");
    s = std::fmod(s + 720, 360), e = std::fmod(e + 720, 360);
    spans.push_back({s, e});
  }
  std::sort(spans.begin(), spans.end());
  const double cut = Degrees(std::acos((boundary_x - c.x) / r));
  ASSERT_EQ(spans.size(), 2u) << diff.Describe();
  EXPECT_NEAR(spans[0].first, cut, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[0].second, 60, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[1].first, 300, 1e-6) << diff.Describe();
  EXPECT_NEAR(spans[1].second, 360 - cut, 1e-6) << diff.Describe();
  // Two steps back give the drawing as it was.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  ExpectSameFigures(SavedSince(journey, before), "Ctrl+Z twice did not give the drawing back");
}

}  // namespace
