// Leaders, arrows, double lines (walls), doors, grid lines, fills and measuring
// through the real window, one row each after its option dialog: the
// clicks of a user, how the command is left, and the figures of the saved
// drawing afterwards. All rows run in one program start, saved and read
// back after every row.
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
using journeys::Esc;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

using journeys::IndependentDrawing;
using journeys::Xy;

constexpr int kShift = Qt::ShiftModifier;
// Where the row's press asked at (x, y) landed.
constexpr auto L = &journeys::LandedAt;

// A new drawing is A2 at 1:100 (paper 0..59400 x 0..42000): a line to put
// arrowheads on and a closed box of four lines to fill.
std::filesystem::path AnnotationDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("NOTES.MPX", [](document::COrvaneDoc& doc) {
    const std::vector<std::array<double, 4>> lines = {{5000, 3000, 15000, 3000},
                                                      {45000, 30000, 55000, 30000},
                                                      {55000, 30000, 55000, 38000},
                                                      {55000, 38000, 45000, 38000},
                                                      {45000, 38000, 45000, 30000}};
    for (const auto& [x1, y1, x2, y2] : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kAnnotationRows = {
    // The leader from its start to its end point, in lines (the classic
    // leader of the dialog's default).
    {"LEADER", {Answer("OK"), Typed("LEADER"), At(20000, 33000), At(25000, 36000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}},
     {},
     // The first segment at the settings' 60 degrees up to the height of the
     // second click, the shelf of 1000 from there towards it.
     [](const IndependentDrawing& added) {
       const Xy start = L(20000, 33000), end = L(25000, 36000);
       const Xy bend = {start[0] + (end[1] - start[1]) / std::tan(M_PI / 3), end[1]};
       EXPECT_TRUE(added.HoldsLine(start, bend));
       EXPECT_TRUE(added.HoldsLine(bend, {bend[0] + 1000, bend[1]}));
     }},
    // Arrowheads on the picked line.
    {"ARROW", {Answer("OK"), Typed("ARROW"), At(8000, 3000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}},
     {},
     // At the end nearer the pick: a head of 1000 opening 30 degrees, its
     // outline of three lines; the line itself stays.
     [](const IndependentDrawing& added) {
       const Xy tip = {5000, 3000}, a = {6000, 3000 - 1000 * std::tan(M_PI / 12)}, b = {6000, 3000 + 1000 * std::tan(M_PI / 12)};
       EXPECT_TRUE(added.HoldsLine(tip, a) && added.HoldsLine(tip, b) && added.HoldsLine(a, b));
     }},
    // A double line between two clicks.
    {"WALL", {Answer("OK"), Typed("WALL"), At(20000, 20000), At(30000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}},
     {},
     // The faces 100 either side of the clicked line, the settings' 200.
     [](const IndependentDrawing& added) {
       const Xy a = L(20000, 20000), b = L(30000, 20000);
       EXPECT_TRUE(added.HoldsLine({a[0], a[1] - 100}, {b[0], b[1] - 100}));
       EXPECT_TRUE(added.HoldsLine({a[0], a[1] + 100}, {b[0], b[1] + 100}));
     }},
    // A door in that wall: a point on each face across it (the second
    // given again after Escape), then the side it opens to, above and to
    // the right; the leaf of 800 and its swing of a quarter turn.
    {"DOOR",
     {Answer("OK"), Typed("DOOR"), At(25000, 19900), At(25000, 20200), Esc(), Running(), At(25000, 20200),
      At(25600, 22000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}, {geometry::OBJ_ARC, 1}},
     {},
     // The hinge on the face of the opening side at the jamb away from the
     // cursor, 400 left of the opening's centre; the swing from the other
     // jamb up to the open leaf.
     [](const IndependentDrawing& added) {
       const Xy p = L(25000, 19900), q = L(25000, 20200);
       const Xy hinge = {(p[0] + q[0]) / 2 - 400, (p[1] + q[1]) / 2 + journeys::Distance(p, q) / 2};
       EXPECT_TRUE(added.HoldsArc(hinge, 800, 0, 90));
       EXPECT_TRUE(added.HoldsLine(hinge, {hinge[0], hinge[1] + 800}));
     }},
    // The grid lines of the dialog placed at the click.
    {"DIMMESH", {Answer("OK"), Typed("DIMMESH"), At(20000, 10000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}},
     {},
     // Two lines each way, the grid centred on the click.
     [](const IndependentDrawing& added) {
       const Xy c = L(20000, 10000);
       int across = 0, up = 0;
       for (const journeys::SavedLine& line : added.lines) {
         if (line.y1 == line.y2) {
           ++across;
           EXPECT_NEAR((line.x1 + line.x2) / 2, c[0], 1e-6);
         }
         if (line.x1 == line.x2) {
           ++up;
           EXPECT_NEAR((line.y1 + line.y2) / 2, c[1], 1e-6);
         }
       }
       EXPECT_EQ(across, 2);
       EXPECT_EQ(up, 2);
     }},
    // The box picked side by side (Shift keeps the selection going), then a
    // click inside it near a side; the right button goes back to the
    // selection, where it brings the dialog back.
    {"PAINT",
     {Answer("OK"), Typed("PAINT"), At(45000, 34000, kShift), At(50000, 30000, kShift), At(55000, 34000, kShift),
      At(50000, 38000), At(46000, 34000), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     {},
     // The fill's outline is the box.
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.polylines.size(), 1u);
       EXPECT_TRUE(added.polylines[0].closed);
       for (const Xy& corner : {Xy{45000, 30000}, Xy{55000, 30000}, Xy{55000, 38000}, Xy{45000, 38000}}) {
         bool found = false;
         for (const auto& k : added.polylines[0].corners) found = found || (k[0] == corner[0] && k[1] == corner[1]);
         EXPECT_TRUE(found) << "no corner at (" << corner[0] << ", " << corner[1] << ")";
       }
     }},
    // Measuring adds nothing.
    {"DIST", {Answer("OK"), Typed("DIST"), At(5000, 3000), At(15000, 3000), Right(), Right()}, {}},
};

TEST(AnnotationMenuJourney, LeadersArrowsWallsDoorsGridsFillsAndMeasuresEndAndAreSaved) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(AnnotationDrawing(journey));
  journeys::RunRows(journey, kAnnotationRows);
}

}  // namespace
