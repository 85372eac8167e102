// Leaders, arrows, double lines (walls), doors, grid lines, fills and measuring
// through the real window, one row each after its option dialog: the
// clicks of a user, how the command is left, and the figures of the saved
// drawing afterwards. All rows run in one program start, saved and read
// back after every row.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

constexpr int kShift = Qt::ShiftModifier;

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
     {{geometry::OBJ_LINE, 2}}},
    // Arrowheads on the picked line.
    {"ARROW", {Answer("OK"), Typed("ARROW"), At(8000, 3000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}}},
    // A double line between two clicks.
    {"WALL", {Answer("OK"), Typed("WALL"), At(20000, 20000), At(30000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}}},
    // A door in that wall: its two ends (the second given again after
    // Escape), then the side it opens to; a leaf and its swing.
    {"DOOR",
     {Answer("OK"), Typed("DOOR"), At(24000, 20000), At(26000, 20000), Esc(), Running(), At(26000, 20000),
      At(25000, 22000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}, {geometry::OBJ_ARC, 1}}},
    // The grid lines of the dialog placed at the click.
    {"DIMMESH", {Answer("OK"), Typed("DIMMESH"), At(20000, 10000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}}},
    // The box picked side by side (Shift keeps the selection going), then a
    // click inside it near a side; the right button goes back to the
    // selection, where it brings the dialog back.
    {"PAINT",
     {Answer("OK"), Typed("PAINT"), At(45000, 34000, kShift), At(50000, 30000, kShift), At(55000, 34000, kShift),
      At(50000, 38000), At(46000, 34000), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 1}}},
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
