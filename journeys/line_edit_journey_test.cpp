// The editing commands of the line and figure menus that change or delete
// figures by picks and ranges, through the real window, one row each on
// figures of their own: joining two lines into one, the envelope of two
// crossing walls, cutting and extending at a boundary, lines into arcs and
// circles into lines, and the deletes by selection and by clip rectangle.
// All rows run in one program start, saved and read back after every row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::Nowhere;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;


// The figures of the rows, each where no other row clicks (a new drawing is
// A2 at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path LineEditDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("LINES.MPX", [](document::COrvaneDoc& doc) {
    const std::vector<std::array<double, 4>> lines = {
        {5000, 3000, 10000, 3000},   {12000, 3000, 17000, 3000},   // two pieces of one line
        {25000, 3000, 35000, 3000},                                // to bend into an arc
        {10000, 10000, 10000, 18000},                              // a boundary
        {5000, 12000, 15000, 12000}, {5000, 16000, 8000, 16000},   // to cut and to extend there
        {22000, 24000, 32000, 24000}, {22000, 26000, 32000, 26000},  // two walls crossing
        {26000, 20000, 26000, 30000}, {28000, 20000, 28000, 30000},
        {8000, 20000, 8000, 28000},  {10000, 20000, 10000, 28000},  // two base lines
        {5000, 24000, 15000, 24000},                               // broken between them
        {40000, 12000, 50000, 12000},                              // deleted through the dialog
        {40000, 15000, 50000, 15000}, {40000, 18000, 50000, 18000},  // deleted, one brought back
        {6000, 34000, 10000, 34000}, {8000, 36000, 16000, 36000},  // inside, across a clip
        {54000, 20000, 58000, 20000}, {50000, 22000, 56000, 22000},  // outside, across a clip
    };
    for (const auto& [x1, y1, x2, y2] : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
    doc.AddCircle(45000, 5000, 2000, 0, 0);  // into lines
  });
}

const std::vector<journeys::StepRow> kLineEditRows = {
    // Two pieces of one line become the line between their far ends; the
    // right button at the second pick drops the first, at the first it ends.
    {"UNIFY",
     {Typed("UNIFY"), Prompt("１本化するラインまたは円弧を指示"), At(7000, 3000), Prompt("１本化するラインを指示"),
      Right(), Running(), Prompt("１本化するラインまたは円弧を指示"), At(7000, 3000), At(15000, 3000), Right()},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({{{{5000, 3000}, {17000, 3000}}}})},
    // The envelope of two walls crossing (the simple way of the settings):
    // each outline is cut where the other wall's outlines cross it and the
    // crossing is left open; Escape at the second corner steps back to the
    // first, the right button there brings the dialog back.
    {"TRIM",
     {Answer("OK"), Typed("TRIM"), Prompt("包絡する範囲の１点目を指示"), At(24000, 22000),
      Prompt("包絡する範囲の２点目を指示"), Esc(), Prompt("包絡する範囲の１点目を指示"), At(24000, 22000),
      At(30000, 28000), Prompt("包絡する範囲の１点目を指示"), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}},
     ExpectLines({{{{22000, 24000}, {26000, 24000}}},
            {{{28000, 24000}, {32000, 24000}}},
            {{{26000, 20000}, {26000, 24000}}},
            {{{26000, 26000}, {26000, 30000}}}},
           {{{{22000, 24000}, {32000, 24000}}}})},
    // At the boundary, on its right: the line across it loses its right
    // part, the short line is extended to it, one selection each; the
    // right button at the next selection goes back to the boundary, at the
    // boundary it brings the dialog back.
    {"CUTM",
     {Answer("OK"), Typed("CUTM"), Prompt("延長・カットの基準となるラインまたは円・円弧を指示"), At(10000, 14000),
      Prompt("延長・カット方向を指示"), Esc(), Prompt("延長・カットの基準となるラインまたは円・円弧を指示"),
      At(10000, 14000), At(13000, 14000), At(13000, 12000), At(6000, 16000), Right(),
      Prompt("延長・カットの基準となるラインまたは円・円弧を指示"), Answer("キャンセル"), Right()},
     {},
     ExpectLines({{{{5000, 12000}, {10000, 12000}}}, {{{5000, 16000}, {10000, 16000}}}},
           {{{{5000, 12000}, {15000, 12000}}}})},
    // The line bent through the clicked point, its ends kept; Escape at the
    // point drops the line, the right button at the next pick brings the
    // dialog back.
    {"C2ARC",
     {Answer("OK"), Typed("C2ARC"), Prompt("円弧化する線分を指示"), At(30000, 3000), Prompt("移動先を指示"), Esc(),
      Prompt("円弧化する線分を指示"), At(30000, 3000), At(30000, 5000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, -1}, {geometry::OBJ_ARC, 1}},
     [](const document::COrvaneDoc& doc) {
       // Through both ends of the line exactly, and bulging to the clicked
       // point (where a click lands on a pixel).
       const auto arcs = journeys::LivePrimitives(doc, geometry::OBJ_ARC);
       ASSERT_EQ(arcs.size(), 1u);
       const double cx = geometry::Get(arcs[0], circle::x), cy = geometry::Get(arcs[0], circle::y);
       const double r = geometry::Get(arcs[0], circle::r);
       EXPECT_NEAR(std::hypot(25000 - cx, 3000 - cy), r, 1e-6);
       EXPECT_NEAR(std::hypot(35000 - cx, 3000 - cy), r, 1e-6);
       EXPECT_NEAR(cx, 30000, 1e-6);
       EXPECT_NEAR(cy + r, 5000, journeys::kClickTolerance);
     }},
    // The circle into sides of 30 degrees after the question; the right
    // button at the question drops the selection.
    {"C2LINE",
     {Answer("OK"), Typed("C2LINE"), At(47000, 5000), Prompt("線分化してよろしいですか？"), Right(), Running(),
      At(47000, 5000), Nowhere(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_CIRCLE, -1}, {geometry::OBJ_LINE, 12}},
     {},
     // Twelve equal sides with their corners on the circle.
     [](const journeys::IndependentDrawing& added) {
       journeys::ExpectLinesOnCircle(added, {45000, 5000}, 2000, {});
       for (const journeys::SavedLine& side : added.lines)
         EXPECT_NEAR(std::hypot(side.x2 - side.x1, side.y2 - side.y1), 4000 * std::sin(M_PI / 12), 1e-6);
     }},
    // Between two base lines: the line across both loses the part between
    // them, one selection of targets; the right button at the next
    // selection goes back to the first base, there it brings the dialog back.
    {"BREAKM",
     {Answer("OK"), Typed("BREAKM"), Prompt("中抜きの基準となるライン１または円・円弧を指示"), At(8000, 26000),
      Prompt("中抜きの基準となるライン２を指示"), Esc(), Prompt("中抜きの基準となるライン１または円・円弧を指示"),
      At(8000, 26000), At(10000, 26000), At(6000, 24000), Right(),
      Prompt("中抜きの基準となるライン１または円・円弧を指示"), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{5000, 24000}, {8000, 24000}}}, {{{10000, 24000}, {15000, 24000}}}},
           {{{{5000, 24000}, {15000, 24000}}}})},
    // Through the dialog: the picked line goes; a click on nothing brings
    // the dialog back.
    {"DELA",
     {Answer("OK"), Typed("DELA"), At(45000, 12000), Answer("キャンセル"), Nowhere()},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({}, {{{{40000, 12000}, {50000, 12000}}}})},
    // The picked line goes; the right button at the next selection brings
    // it back; the next picked line goes, and a click on nothing ends.
    {"DELS",
     {Typed("DELS"), At(45000, 15000), Right(), Running(), At(45000, 18000), Nowhere()},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({{{{40000, 15000}, {50000, 15000}}}}, {{{{40000, 18000}, {50000, 18000}}}})},
    // Inside the rectangle: the line within it goes, the line across it
    // keeps its part outside; the right button at the second corner steps
    // back, at the first it ends.
    {"DELRI",
     {Typed("DELRI"), Prompt("矩形範囲の基点を指示"), At(5000, 32000), Prompt("矩形範囲の終点を指示"), Right(),
      Running(), Prompt("矩形範囲の基点を指示"), At(5000, 32000), At(12000, 38000), Right()},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({{{{12000, 36000}, {16000, 36000}}}}, {{{{6000, 34000}, {10000, 34000}}}})},
    // Outside the rectangle over everything else: the line wholly outside
    // goes, the line across keeps its part inside.
    {"DELRO",
     {Typed("DELRO"), At(0, 0), At(52000, 41000), Right()},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({{{{50000, 22000}, {52000, 22000}}}, {{{5000, 12000}, {10000, 12000}}}},
           {{{{54000, 20000}, {58000, 20000}}}})},
};

TEST(LineEditJourney, EveryLineEditEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // The envelope's simple way: every outline cut where others cross it.
  journey.SetSetting("Trim", "modeFlag", 10u);
  journey.Start(LineEditDrawing(journey));
  journeys::RunRows(journey, kLineEditRows);
}

}  // namespace

namespace {

// CUSHATCH: the pattern drawing chosen in the dialog's list (a cross of two
// lines, the settings' last choice) laid out in tiles over a box of four lines picked edge by edge (Shift
// keeps the selection going); the tiles are cut at the box. The right
// button at the next selection ends, through the dialog when it comes back.
TEST(LineEditJourney, CustomHatchFillsThePickedBoxWithThePatternDrawing) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path pattern = journey.WriteDrawing("CROSS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] :
         std::vector<std::array<double, 4>>{{0, 500, 1000, 500}, {500, 0, 500, 1000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
  // The dialog lists the patterns of its folder; the pattern of the
  // settings is the one chosen in the list.
  journey.SetSetting("CusHatch", "ProgramDir", journey.folder().string());
  journey.SetSetting("CusHatch", "FileName", pattern.string());
  journey.Start(journey.WriteDrawing("BOX.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {10000, 10000, 20000, 10000}, {20000, 10000, 20000, 20000},
             {20000, 20000, 10000, 20000}, {10000, 20000, 10000, 10000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  }));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  constexpr int kShift = Qt::ShiftModifier;
  journeys::RunSteps(journey, {Answer("OK"), Typed("CUSHATCH"), Running(), At(15000, 10000, kShift),
                               At(20000, 15000, kShift), At(15000, 20000, kShift), At(10000, 15000)});
  EXPECT_TRUE(journey.frame().ActiveDocument()->IsModified()) << "the last edge made no fill";
  // The right button at the next selection brings the dialog back.
  journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  // Ten by ten tiles of two lines each, the box kept.
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  EXPECT_GE(lines.size(), journeys::LivePrimitives(*before, geometry::OBJ_LINE).size() + 100)
      << "the box is not filled with the pattern";
  for (const geometry::PrimitiveRecord* r : lines) {
    for (double v : {geometry::Get(r, line::x1), geometry::Get(r, line::x2), geometry::Get(r, line::y1),
                     geometry::Get(r, line::y2)})
      EXPECT_TRUE(v >= 10000 - 1e-6 && v <= 20000 + 1e-6) << "a tile reaches outside the box: " << v;
  }
}

}  // namespace
