// A fill found from a click: the box and the circle that bites into it are
// picked in the real window, a click just outside the box is refused with
// the program's message and adds nothing, a click inside fills the box less
// the bite, and the saved drawing, read back by the independent reader,
// holds the fill once and the picked figures as they were. Figures taken
// back while the command waits no longer bound the next fill.
#include <gtest/gtest.h>

#include <QtWidgets/QMessageBox>

#include <array>
#include <vector>

#include "geometry/attribute_word.h"
#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Right;
using journeys::Typed;

using journeys::IndependentDrawing;
using journeys::Xy;

constexpr int kShift = Qt::ShiftModifier;

// A box of four lines on layer 3 in colour 5 and line type 2 at fractional
// values, and a circle on layer 4 whose centre lies on the box's right
// side; a text and an arc apart from them that nothing picks.
std::filesystem::path BoxWithBite(journeys::Journey& journey) {
  return journey.WriteDrawing("BITE.MPX", [](document::COrvaneDoc& doc) {
    const std::vector<std::array<double, 4>> lines = {{45000.5, 30000.25, 55000.5, 30000.25},
                                                      {55000.5, 30000.25, 55000.5, 38000.25},
                                                      {55000.5, 38000.25, 45000.5, 38000.25},
                                                      {45000.5, 38000.25, 45000.5, 30000.25}};
    for (const auto& [x1, y1, x2, y2] : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      geometry::SetPrimitiveLayer(3, &r);
      r.set_color(5);
      r.set_ltype(2);
      doc.AddPrimitive(1, &r);
    }
    const int circle = doc.AddCircle(55000.5, 34000.25, 2000.5, 0, 0);
    geometry::SetPrimitiveLayer(4, doc.records() + circle);
    doc.AddArc(10000.5, 10000.25, 1500.5, 30, 200, 0, 0);
    doc.AddText("ROOM", 10000.5, 20000.25, 350);
  });
}

// The message of a click in no region, answered with its OK.
journeys::Step NoRegionMessage() {
  return journeys::AnswerBy([](journeys::Journey& journey, QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("検索を始めるプリミティブが見つかりません。")))
        << box->text().toStdString();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

const std::vector<journeys::StepRow> kRows = {
    // The four sides and the circle picked (Shift keeps the selection
    // going), a click just below the bottom side, within the pick's reach
    // of it, refused, then one inside
    // near the left side; the right button goes back to the selection,
    // where it brings the dialog back.
    {"PAINT",
     {Answer("OK"), Typed("PAINT"), At(50000, 30000.25, kShift), At(55000.5, 31000, kShift),
      At(50000, 38000.25, kShift), At(45000.5, 34000, kShift), At(55000.5 - 2000.5, 34000.25),
      NoRegionMessage(), At(50000, 29950), At(45100, 34000), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     {},
     // The fill: the left, bottom and top sides whole, the right side in
     // its two parts outside the circle and the circle's half inside the
     // box between them.
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.polylines.size(), 1u);
       const journeys::SavedPolyline& fill = added.polylines[0];
       EXPECT_TRUE(fill.closed);
       EXPECT_EQ(fill.segments, 6);
       EXPECT_EQ(fill.straight.size(), 5u);
       auto holds = [&](Xy a, Xy b) {
         for (const auto& s : fill.straight)
           if ((s[0] == a[0] && s[1] == a[1] && s[2] == b[0] && s[3] == b[1]) ||
               (s[0] == b[0] && s[1] == b[1] && s[2] == a[0] && s[3] == a[1]))
             return true;
         return false;
       };
       EXPECT_TRUE(holds({45000.5, 30000.25}, {55000.5, 30000.25}));
       EXPECT_TRUE(holds({45000.5, 38000.25}, {45000.5, 30000.25}));
       EXPECT_TRUE(holds({55000.5, 38000.25}, {45000.5, 38000.25}));
       EXPECT_TRUE(holds({55000.5, 30000.25}, {55000.5, 31999.75}));
       EXPECT_TRUE(holds({55000.5, 36000.75}, {55000.5, 38000.25}));
       // The picked figures were not changed: nothing else was added.
       EXPECT_TRUE(added.lines.empty());
       EXPECT_TRUE(added.circles.empty());
     }},
    // A line drawn across the box, left of the bite.
    {"LINE", {Typed("LINE"), At(50000, 29000), At(50000, 39000), Right(), Right()}, {{geometry::OBJ_LINE, 1}}},
    // The box, the circle and the line picked, a click in the part left of
    // the line fills that part; the fill and the line are taken back
    // through the Edit menu while the command waits, and a click at the
    // same place fills the whole box less the bite, as the drawing now is.
    {"PAINT after undo",
     {Answer("OK"), Typed("PAINT"), At(47000, 30000.25, kShift), At(55000.5, 31000, kShift),
      At(47000, 38000.25, kShift), At(45000.5, 34000, kShift), At(55000.5 - 2000.5, 34000.25, kShift),
      At(50000, 34000), At(45100, 34000), journeys::MenuItem("編集/元に戻す"), journeys::MenuItem("編集/元に戻す"),
      At(45100, 34000), Right(), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 1}, {geometry::OBJ_LINE, -1}},
     {},
     [](const IndependentDrawing& added) {
       ASSERT_EQ(added.polylines.size(), 1u);
       EXPECT_TRUE(added.polylines[0].closed);
       EXPECT_EQ(added.polylines[0].segments, 6);
       EXPECT_EQ(added.polylines[0].straight.size(), 5u);
     }},
};

TEST(PaintRegionJourney, ClickOutsideIsRefusedClickInsideFillsAndAnUndoneLineBoundsNoMore) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path drawing = BoxWithBite(journey);
  journey.Start(drawing);
  journeys::RunRows(journey, kRows);
}

}  // namespace
