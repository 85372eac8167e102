// The other ways of the draw menu's circles, arcs, ellipses, boxes and
// circles and arcs of lines through the real window, one row each: the
// chooser dialogs and their buttons, the typed names of the single ways,
// the clicks, a step back on the way, how each is left, and the figure of
// the saved drawing afterwards. All rows run in one program start, saved and
// read back after every row.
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
using journeys::ExpectRound;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;
using journeys::Via;
using journeys::Xy;
using journeys::IndependentDrawing;
using journeys::Distance;

// Where the row's press asked at (x, y) landed.
constexpr auto L = &journeys::LandedAt;

// A figure of lines on a circle: `sides` sides of `degrees` each, chained
// from `first` counter-clockwise about `centre`, every vertex on the circle.
void ExpectSidesFrom(const IndependentDrawing& added, Xy centre, Xy first, int sides, double degrees) {
  const double r = Distance(centre, first);
  ASSERT_EQ(added.lines.size(), static_cast<size_t>(sides));
  const std::vector<Xy> chain = journeys::ExpectChainFrom(added, first);
  for (size_t k = 0; k < chain.size(); ++k) {
    EXPECT_NEAR(Distance(centre, chain[k]), r, 1e-6) << "vertex " << k;
    EXPECT_NEAR(std::remainder(journeys::Degrees(centre, chain[k]) - journeys::Degrees(centre, first) - degrees * k, 360.0), 0, 1e-6)
        << "vertex " << k;
  }
}

namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

constexpr double kTolerance = journeys::kClickTolerance;


// The lines, tangents and figures the rows start from (a new drawing is A2
// at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path VariantsDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("VARIANTS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {20000, 10000, 30000, 10000}, {20000, 10000, 20000, 18000}, {30000, 10000, 30000, 18000},  // a channel
             {35000, 10000, 45000, 10000}, {35000, 10000, 35000, 18000}}) {                               // a corner
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kVariantRows = {
    // The chooser's "radius by a point": the centre and a point on the
    // circle; the right button at the point drops the centre, Escape at the
    // centre ends.
    {"CIRCLE",
     {Answer("半径指定"), Typed("CIRCLE"), Prompt("円の中心を指示"), At(5000, 5000), Prompt("円周上の点を指示"), Right(),
      Running(), Prompt("円の中心を指示"), At(5000, 5000), At(7000, 5000), Esc()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {5000, 5000}, 2000),
     [](const IndependentDrawing& added) {
       const Xy centre = L(5000, 5000);
       EXPECT_TRUE(added.HoldsCircle(centre, Distance(centre, L(7000, 5000))));
     }},
    // Two points on the circle of the dialog's radius, the side of the
    // centre by the direction; the right button at the direction drops both
    // points, at the first point it brings the dialog back.
    {"CIRCLE2",
     {Answer("OK"), Typed("CIRCLE2"), At(10000, 5000), At(14000, 5000), Prompt("方向を指示"), Right(), Running(),
      Prompt("１点目を指示"), At(10000, 5000), At(14000, 5000), At(12000, 8000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {12000, 5000 + std::sqrt(3000.0 * 3000.0 - 2000.0 * 2000.0)}, 3000),
     // The centre 3000 from both points, on the side of the direction.
     [](const IndependentDrawing& added) {
       const Xy a = L(10000, 5000), b = L(14000, 5000), side = L(12000, 8000);
       const Xy middle = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
       const double half = Distance(a, b) / 2, out = std::sqrt(3000.0 * 3000.0 - half * half);
       Xy normal = {-(b[1] - a[1]) / (2 * half), (b[0] - a[0]) / (2 * half)};
       if ((side[0] - middle[0]) * normal[0] + (side[1] - middle[1]) * normal[1] < 0) normal = {-normal[0], -normal[1]};
       EXPECT_TRUE(added.HoldsCircle({middle[0] + out * normal[0], middle[1] + out * normal[1]}, 3000));
     }},
    // Tangent to the three lines of the channel, inside it.
    {"CIRCLET",
     {Typed("CIRCLET"), Prompt("接線の1本目を指示"), At(25000, 10000), At(20000, 14000), Right(),
      Prompt("接線の1本目を指示"), At(25000, 10000), At(20000, 14000), At(30000, 14000), Prompt("方向を指示"),
      At(25000, 14000), Esc()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {25000, 15000}, 5000),
     // The lines are exact: so is the circle touching all three.
     [](const IndependentDrawing& added) { EXPECT_TRUE(added.HoldsCircle({25000, 15000}, 5000)); }},
    // Of the dialog's radius, touching both lines of the corner, in it.
    {"CIRCLE2T",
     {Answer("OK"), Typed("CIRCLE2T"), Prompt("1つめの図形を指示"), At(40000, 10000), Prompt("2つめの図形を指示"),
      At(35000, 14000), Prompt("方向を指示"), At(38000, 13000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}},
     ExpectRound(geometry::OBJ_CIRCLE, {38000, 13000}, 3000),
     [](const IndependentDrawing& added) { EXPECT_TRUE(added.HoldsCircle({38000, 13000}, 3000)); }},
    // Two points and the dialog's radius; Escape at the direction steps back
    // to the second point.
    {"ARC2PR",
     {Answer("OK"), Typed("ARC2PR"), At(5000, 25000), At(9000, 25000), Prompt("方向を指示"), Esc(), Running(),
      Prompt("２点目を指示"), At(9000, 25000), At(7000, 28000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_ARC, 1}},
     [](const document::COrvaneDoc& doc) {
       const auto arcs = journeys::LivePrimitives(doc, geometry::OBJ_ARC);
       ASSERT_EQ(arcs.size(), 1u);
       EXPECT_NEAR(geometry::Get(arcs[0], circle::r), 3000, 1e-6) << "not the dialog's radius";
       EXPECT_NEAR(geometry::Get(arcs[0], circle::x), 7000, kTolerance);
     },
     [](const IndependentDrawing& added) {
       journeys::ExpectArcOverChord(added, L(5000, 25000), L(9000, 25000), 3000, L(7000, 28000));
     }},
    // Two points and the dialog's opening angle (half a turn): the half
    // circle over them.
    {"ARC2PO",
     {Answer("OK"), Typed("ARC2PO"), At(15000, 25000), At(19000, 25000), At(17000, 27000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_ARC, 1}},
     ExpectRound(geometry::OBJ_ARC, {17000, 25000}, 2000),
     [](const IndependentDrawing& added) {
       const Xy a = L(15000, 25000), b = L(19000, 25000);
       journeys::ExpectArcOverChord(added, a, b, Distance(a, b) / 2, L(17000, 27000));
     }},
    // The box of the settings' way (two corners, one closed polyline);
    // Escape drops the first corner, at the first corner it brings the
    // dialog back.
    {"BOX",
     {Answer("OK"), Typed("BOX"), At(45000, 25000), Esc(), Running(), At(45000, 25000), At(50000, 28000),
      Answer("キャンセル"), Esc()},
     {{geometry::OBJ_POLYLINE, 1}},
     [](const document::COrvaneDoc& doc) {
       const auto boxes = journeys::LivePrimitives(doc, geometry::OBJ_POLYLINE);
       ASSERT_EQ(boxes.size(), 1u);
       EXPECT_EQ(boxes[0]->nrec(), 5);
       EXPECT_TRUE(geometry::Get(boxes[0], polyline::polyflag) & polyline::kClosed);
     },
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.polylines.size(), 1u);
       const journeys::SavedPolyline& box = added.polylines[0];
       EXPECT_TRUE(box.closed);
       ASSERT_EQ(box.corners.size(), 5u);
       const Xy a = L(45000, 25000), c = L(50000, 28000);
       // Four corners of the two clicks, the last side back to the first.
       for (const Xy& corner : {a, Xy{c[0], a[1]}, c, Xy{a[0], c[1]}}) {
         bool found = false;
         for (const auto& k : box.corners) found = found || Distance({k[0], k[1]}, corner) < 1e-6;
         EXPECT_TRUE(found) << "no corner at (" << corner[0] << ", " << corner[1] << ")";
       }
       EXPECT_LT(Distance({box.corners.front()[0], box.corners.front()[1]}, {box.corners.back()[0], box.corners.back()[1]}), 1e-6);
     }},
    // The chooser's "radius by points": the centre, the end of the X axis
    // (given twice after a step back), the length of the Y radius.
    {"ELLIPSE",
     {Answer("半径指定"), Typed("ELLIPSE"), Prompt("楕円の中心を指示"), At(30000, 35000), At(34000, 35000),
      Prompt("楕円のＹ半径の長さを指示"), Esc(), Prompt("楕円のＸ方向の通過位置を指示"), At(34000, 35000),
      At(30000, 37000), Esc()},
     {{geometry::OBJ_ELLIPSE, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       const Xy centre = L(30000, 35000);
       journeys::ExpectUprightEllipse(added.ellipses[0], centre, Distance(centre, L(34000, 35000)),
                                      Distance(centre, L(30000, 37000)));
     }},
    // The radii of the settings, centred on the click.
    {"ELLIPSEC", {Answer("OK"), Typed("ELLIPSEC"), At(40000, 35000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_ELLIPSE, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       journeys::ExpectUprightEllipse(added.ellipses[0], L(40000, 35000), 3000, 1500);
     }},
    {"ELLIPSE1", {Typed("ELLIPSE1"), At(50000, 35000), At(53000, 35000), At(50000, 36500), Right()},
     {{geometry::OBJ_ELLIPSE, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       const Xy centre = L(50000, 35000);
       journeys::ExpectUprightEllipse(added.ellipses[0], centre, Distance(centre, L(53000, 35000)),
                                      Distance(centre, L(50000, 36500)));
     }},
    // The chooser's three points, then the start and the end of the arc;
    // the right button at the end goes back to the start.
    {"EARC",
     {Answer("３点指定"), Typed("EARC"), At(5000, 35000), At(11000, 35000), At(8000, 37000),
      Prompt("楕円弧の開始点を指示"), At(11000, 35000), Prompt("楕円弧の終了点を指示"), Right(),
      Prompt("楕円弧の開始点を指示"), At(11000, 35000), At(8000, 37000), Right()},
     {{geometry::OBJ_EARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       journeys::ExpectEllipseOfAxisThrough(added.ellipses[0], L(5000, 35000), L(11000, 35000), L(8000, 37000));
       journeys::ExpectEllipticArcEnds(added.ellipses[0], L(11000, 35000), L(8000, 37000));
     }},
    {"EARCC",
     {Answer("OK"), Typed("EARCC"), At(18000, 35000), At(21000, 35000), At(18000, 36500), Answer("キャンセル"), Right()},
     {{geometry::OBJ_EARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       journeys::ExpectUprightEllipse(added.ellipses[0], L(18000, 35000), 3000, 1500);
       journeys::ExpectEllipticArcEnds(added.ellipses[0], L(21000, 35000), L(18000, 36500));
     }},
    {"EARC1",
     {Typed("EARC1"), At(52000, 15000), At(55000, 15000), At(52000, 17000), At(55000, 15000), At(52000, 17000),
      Right()},
     {{geometry::OBJ_EARC, 1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.ellipses.size(), 1u);
       const Xy centre = L(52000, 15000);
       journeys::ExpectUprightEllipse(added.ellipses[0], centre, Distance(centre, L(55000, 15000)),
                                      Distance(centre, L(52000, 17000)));
       journeys::ExpectEllipticArcEnds(added.ellipses[0], L(55000, 15000), L(52000, 17000));
     }},
    // Circles of twelve lines: the chooser, then the options; by the
    // settings' radius at a click, by three points.
    {"CIRCLEP",
     {Answer("半径固定"), Answer("OK"), Typed("CIRCLEP"), At(20000, 30000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 12}},
     {},
     // The settings' radius of 1000, the first vertex straight right.
     [](const IndependentDrawing& added) {
       const Xy centre = L(20000, 30000);
       ExpectSidesFrom(added, centre, {centre[0] + 1000, centre[1]}, 12, 30);
     }},
    {"CIRCLEPC", {Answer("OK"), Typed("CIRCLEPC"), At(24000, 30000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 12}},
     {},
     [](const IndependentDrawing& added) {
       const Xy centre = L(24000, 30000);
       ExpectSidesFrom(added, centre, {centre[0] + 1000, centre[1]}, 12, 30);
     }},
    {"CIRCLEP3",
     {Answer("OK"), Typed("CIRCLEP3"), At(28000, 25000), At(32000, 25000), At(30000, 27000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_LINE, 12}},
     {},
     // On the circle through the three clicks.
     [](const IndependentDrawing& added) {
       const Xy centre = journeys::Circumcentre(L(28000, 25000), L(32000, 25000), L(30000, 27000));
       const double r = Distance(centre, L(28000, 25000));
       journeys::ExpectLinesOnCircle(added, centre, r, {});
       for (const journeys::SavedLine& side : added.lines)
         EXPECT_NEAR(Distance({side.x1, side.y1}, {side.x2, side.y2}), 2 * r * std::sin(M_PI / 12), 1e-6);
     }},
    // A quarter turn of lines by its centre and both ends, the cursor
    // turning counter-clockwise from the start: three sides of 30 degrees;
    // Escape at the end steps back to the start.
    {"ARCP",
     {Answer("半径指定"), Answer("OK"), Typed("ARCP"), At(35000, 20000), At(37000, 20000), Via(37000, 20500),
      Via(36400, 21400), At(35000, 22000),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}},
     {},
     [](const IndependentDrawing& added) { ExpectSidesFrom(added, L(35000, 20000), L(37000, 20000), 3, 30); }},
    {"ARCP1",
     {Answer("OK"), Typed("ARCP1"), At(40000, 20000), At(42000, 20000), Esc(), Running(), At(42000, 20000),
      Via(42000, 20500), Via(41400, 21400), At(40000, 22000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}},
     {},
     [](const IndependentDrawing& added) { ExpectSidesFrom(added, L(40000, 20000), L(42000, 20000), 3, 30); }},
};

TEST(DrawVariantsJourney, EveryOtherWayOfDrawingEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // The radii and the opening angle of the dialogs, as a user left them.
  journey.SetSetting("Circle", "Radius", std::string("3000"));
  journey.SetSetting("Arc", "Radius", std::string("3000"));
  journey.SetSetting("Arc", "Open", std::string("180"));
  journey.SetSetting("Ellipse", "XRadius", std::string("3000"));
  journey.SetSetting("Ellipse", "YRadius", std::string("1500"));
  // The box by two corners, as one closed polyline.
  journey.SetSetting("Box", "nMode", 2u);
  journey.SetSetting("Box", "PolyLineChk", 1u);
  journey.Start(VariantsDrawing(journey));
  journeys::RunRows(journey, kVariantRows);
}

}  // namespace
