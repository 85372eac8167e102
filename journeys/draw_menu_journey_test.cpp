// The drawing commands of the draw menu through the real window, one row
// each: the typed name, the clicks and keys of a user, how the command is
// left (right button or Escape, as each command takes them), a step back on
// the way, and the figures the saved drawing holds afterwards. All rows run
// in one program start, saved and read back after every row.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "geometry/primitive_record.h"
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

// A new drawing is A2 at 1:100: the paper spans 0..59400 x 0..42000.
const std::vector<journeys::StepRow> kDrawRows = {
    // Each click adds a point; Escape only asks again; the right button ends.
    {"POINT", {Typed("POINT"), At(10000, 10000), At(20000, 10000), Esc(), Running(), Right()},
     {{geometry::OBJ_POINT, 2}}},
    // Escape at the second point steps back to the first; lines chain on;
    // the right button steps back to the first point, Escape there ends.
    {"LINE",
     {Typed("LINE"), At(10000, 12000), Esc(), Running(), At(10000, 12000), At(30000, 12000), At(30000, 22000),
      Right(), Running(), Esc()},
     {{geometry::OBJ_LINE, 2}}},
    // Centre and a point on the circle; Escape steps back, then ends.
    {"CIRCLE1",
     {Typed("CIRCLE1"), At(20000, 20000), Esc(), Running(), At(20000, 20000), At(25000, 20000), Esc()},
     {{geometry::OBJ_CIRCLE, 1}},
     [](const document::COrvaneDoc& doc) {
       const auto circles = journeys::LivePrimitives(doc, geometry::OBJ_CIRCLE);
       ASSERT_EQ(circles.size(), 1u);
       EXPECT_NEAR(geometry::Get(circles[0], circle::r), 5000, journeys::kClickTolerance);
     }},
    // Three points; the right button at the third steps back to the second.
    {"CIRCLE3",
     {Typed("CIRCLE3"), At(10000, 20000), At(20000, 30000), Right(), Running(), At(20000, 30000),
      At(30000, 20000), Right()},
     {{geometry::OBJ_CIRCLE, 1}}},
    // The fixed radius from its dialog: each click places a circle; the right
    // button brings the dialog back and its Cancel ends.
    {"CIRCLEC",
     {Answer("OK"), Typed("CIRCLEC"), At(40000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, 1}}},
    // Centre, start and end; Escape at the end point steps back to the start.
    {"ARC1",
     {Typed("ARC1"), At(20000, 20000), At(25000, 20000), Esc(), Running(), At(25000, 20000),
      At(20000, 25000), Right()},
     {{geometry::OBJ_ARC, 1}}},
    // Both end points and one on the arc.
    {"ARC3", {Typed("ARC3"), At(10000, 30000), At(20000, 35000), At(30000, 30000), Right()},
     {{geometry::OBJ_ARC, 1}}},
    // Three points fix the ellipse; the right button at the first ends.
    {"ELLIPSE3",
     {Typed("ELLIPSE3"), At(10000, 5000), At(20000, 8000), Esc(), Running(), At(20000, 8000),
      At(15000, 10000), Right()},
     {{geometry::OBJ_ELLIPSE, 1}}},
    // The ellipse, then the start and the end of the arc.
    {"EARC3",
     {Typed("EARC3"), At(30000, 5000), At(40000, 8000), At(35000, 10000), At(40000, 5000), At(30000, 8000),
      Right()},
     {{geometry::OBJ_EARC, 1}}},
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
     }},
    // ARC with its dialog: the kind of the settings (fixed radius): centre,
    // start and end; the right button at the centre brings the dialog back.
    {"ARC",
     {Answer("OK"), Typed("ARC"), At(40000, 30000), At(41000, 30000), At(40000, 31000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_ARC, 1}}},
    // A circle of lines, one side per 30 degrees, after its dialog.
    {"CIRCLEP1",
     {Answer("OK"), Typed("CIRCLEP1"), At(45000, 20000), At(47000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 12}}},
    // An arc of lines through three points: 157 degrees in sides of 30.
    {"ARCP3",
     {Answer("OK"), Typed("ARCP3"), At(45000, 30000), At(50000, 30000), At(47000, 32000), Answer("キャンセル"),
      Right()},
     {{geometry::OBJ_LINE, 6}}},
    // A triangle of lines by its centre and a vertex.
    {"POLYGON",
     {Answer("OK"), Typed("POLYGON"), At(10000, 35000), At(12000, 35000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}}},
    // A box by two corners; Escape drops the first corner, and at the first
    // corner brings the dialog back.
    {"RECT",
     {Answer("OK"), Typed("RECT"), At(30000, 35000), Esc(), Running(), At(30000, 35000), At(35000, 38000),
      Answer("キャンセル"), Esc()},
     {{geometry::OBJ_LINE, 4}}},
    // A box of the dialog's size at each click.
    {"COLUMN", {Answer("OK"), Typed("COLUMN"), At(50000, 10000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}}},
    // Curves through clicked points, ended by their menu; each is kept with
    // the polyline generated from it.
    {"SPLINE",
     {Answer("OK"), Typed("SPLINE"), At(5000, 25000), At(8000, 28000), At(11000, 25000), Choose("作図終了"),
      Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 2}}},
    {"BEZIER",
     {Answer("OK"), Typed("BEZIER"), At(5000, 15000), At(6000, 17000), At(9000, 15000), At(10000, 13000),
      Choose("作図終了"), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 2}}},
    // The dialog's text at the clicked place.
    {"TEXT",
     {AnswerTyping("ORVANE", "OK"), Typed("TEXT"), At(25000, 5000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_TEXT, 1}}},
    // The break-line symbol between two points (the two-point mode of the
    // settings); the right button at the second point drops the first.
    {"BREAKL",
     {Answer("OK"), Typed("BREAKL"), At(40000, 5000), Right(), Running(), At(40000, 5000), At(45000, 5000),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 3}}},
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
