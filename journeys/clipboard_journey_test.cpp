// The edit menu's copy, cut, paste, clear and object selection through the
// real window: a line copied from its base point and pasted where a user
// clicks, another cut and pasted elsewhere, a paste left with Escape, the
// selection of embedded objects, and copy and paste through the keys Ctrl+C
// and Ctrl+V. The drawing is saved and read back after each
// command.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::Idle;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

std::filesystem::path ClipboardDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("CLIP.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {5000, 5000, 10000, 5000}, {5000, 10000, 10000, 10000}, {5000, 15000, 10000, 15000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kClipboardRows = {
    // The line picked, its left end as the base point: nothing changes in
    // the drawing.
    {"コピー",
     {MenuItem("編集/コピー"), Running(), At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000)},
     {}},
    // Pasted with its base point at the click.
    {"貼り付け",
     {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), At(20000, 5000)},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{20000, 5000}, {25000, 5000}}}, {{{5000, 5000}, {10000, 5000}}}})},
    // Cut: the picked line leaves the drawing.
    {"切り取り",
     {MenuItem("編集/切り取り"), At(7000, 10000), Prompt("コピーする基点を指示"), At(5000, 10000)},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({}, {{{{5000, 10000}, {10000, 10000}}}})},
    // Escape while the pasted line follows the cursor ends the paste.
    {"貼り付け left", {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Esc()}, {}},
    // The cut line pasted elsewhere.
    {"貼り付け cut", {MenuItem("編集/貼り付け"), At(20000, 10000)},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{20000, 10000}, {25000, 10000}}}})},
    // Clear redraws the embedded items and changes nothing.
    {"クリア", {MenuItem("編集/クリア")}, {}},
    // The selection of embedded objects: the clicks in the view pick
    // objects (there are none) and draw no idle lines; the next command
    // runs as ever.
    {"オブジェクトの選択", {MenuItem("編集/オブジェクトの選択"), Idle(), At(30000, 30000), At(35000, 30000)}, {}},
    {"POINT after", {Typed("POINT"), At(40000, 30000), Right()}, {{geometry::OBJ_POINT, 1}}},
};

TEST(ClipboardJourney, CopyCutPasteAndClearThroughTheEditMenu) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ClipboardDrawing(journey));
  journeys::RunRows(journey, kClipboardRows);

  // Ctrl+C on the third line with its base point, Ctrl+V where the user
  // clicks.
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(journey.running_command(), QStringLiteral("OCOPY")) << "Ctrl+C started no copy";
  journey.Click({7000, 15000});
  journey.Click({5000, 15000});
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(journey.prompt(), QStringLiteral("貼り付ける位置を指示")) << "Ctrl+V started no paste";
  journey.Click({20000, 15000});
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(),
            journeys::LivePrimitives(*before, geometry::OBJ_LINE).size() + 1);
  journeys::ExpectLines({{{{20000, 15000}, {25000, 15000}}}})(*back);
}

}  // namespace
