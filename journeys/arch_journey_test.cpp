// A wall, a door in it, a net of grid lines and a measure, with exact
// points typed on the command line ("*x,y" from the drawing's origin) as a
// user gives them, on a fresh installation's settings; after each the
// drawing is saved with Ctrl+S and read back:
// - WALL: two edge lines half the 200 thickness either side of its centre
//   line, as long as it, with the drawing's current attributes;
// - DOOR (a point on each face of the wall, then a click on the side it
//   opens to): the 800 leaf hinged on the face of that side at the jamb
//   away from the click, open at 90 degrees, and its swing arc of the
//   leaf's width from the other jamb;
// - DIMMESH at a point: one 8000 span each way, the net centred on the
//   point, the grid lines running over by a fifth of the span, line type 4;
// - DIST in its distance mode: the distance of its two points in the
//   prompt, with the running total, and nothing added to the drawing.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "commands/arch/street_dialogs.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/testing/comma_locale.h"

namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
using journeys::Answer;
using journeys::At;
using journeys::Right;
using journeys::Typed;

constexpr double kExact = 1e-6;

using Ends = std::array<double, 4>;  // x1, y1, x2, y2

Ends EndsOf(const geometry::PrimitiveRecord* r) {
  return {geometry::Get(r, line::x1), geometry::Get(r, line::y1), geometry::Get(r, line::x2),
          geometry::Get(r, line::y2)};
}

// The line from (x1, y1) to (x2, y2), in either direction, among these.
const geometry::PrimitiveRecord* FindLine(const std::vector<const geometry::PrimitiveRecord*>& lines, Ends want) {
  auto same = [](double a, double b) { return std::abs(a - b) < kExact; };
  for (const geometry::PrimitiveRecord* r : lines) {
    const Ends e = EndsOf(r);
    if ((same(e[0], want[0]) && same(e[1], want[1]) && same(e[2], want[2]) && same(e[3], want[3])) ||
        (same(e[0], want[2]) && same(e[1], want[3]) && same(e[2], want[0]) && same(e[3], want[1])))
      return r;
  }
  return nullptr;
}

std::string Describe(const std::vector<const geometry::PrimitiveRecord*>& lines) {
  std::string out;
  for (const geometry::PrimitiveRecord* r : lines) {
    const Ends e = EndsOf(r);
    out += " (" + std::to_string(e[0]) + "," + std::to_string(e[1]) + " - " + std::to_string(e[2]) + "," +
           std::to_string(e[3]) + ")";
  }
  return out;
}

// The lines of `after` that `before` does not have.
std::vector<const geometry::PrimitiveRecord*> NewLines(const document::COrvaneDoc& before,
                                                        const document::COrvaneDoc& after) {
  const auto old = journeys::LivePrimitives(before, geometry::OBJ_LINE);
  std::vector<const geometry::PrimitiveRecord*> added;
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(after, geometry::OBJ_LINE))
    if (!FindLine(old, EndsOf(r))) added.push_back(r);
  return added;
}

TEST(ArchJourney, TypedWallDoorGridAndMeasureGiveWhatTheSettingsSay) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("ROOM.MPX"));
  const auto empty = journey.ReadBack();
  ASSERT_NE(empty, nullptr);

  // WALL along y 0 from x 0 to 10000; the right button at the next wall's
  // first point brings the dialog back, whose キャンセル ends the command.
  journeys::RunSteps(journey, {Answer("OK"), Typed("WALL"), Typed("*0,0"), Typed("*10000,0"), Answer("キャンセル"),
                               Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "WALL runs on";
  journey.Save();
  const auto walled = journey.ReadBack();
  ASSERT_NE(walled, nullptr);
  const auto edges = journeys::LivePrimitives(*walled, geometry::OBJ_LINE);
  ASSERT_EQ(edges.size(), 2u) << "the wall's edge lines:" << Describe(edges);
  for (const Ends& want : {Ends{0, -100, 10000, -100}, Ends{0, 100, 10000, 100}}) {
    const geometry::PrimitiveRecord* edge = FindLine(edges, want);
    ASSERT_NE(edge, nullptr) << "no edge at y " << want[1] << ":" << Describe(edges);
    EXPECT_EQ(edge->color(), walled->current_attributes().color);
    EXPECT_EQ(edge->ltype(), walled->current_attributes().ltype);
    EXPECT_EQ(edge->width(), walled->current_attributes().width);
    EXPECT_EQ(edge->layer(), walled->current_attributes().layer);
  }

  // DOOR: the faces at x 5000, then a click above the wall right of the
  // centre; the right button at the next door brings the dialog back.
  journeys::RunSteps(journey, {Answer("OK"), Typed("DOOR"), Typed("*5000,-100"), Typed("*5000,100"), At(5600, 3000),
                               Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "DOOR runs on";
  journey.Save();
  const auto doored = journey.ReadBack();
  ASSERT_NE(doored, nullptr);
  const auto arcs = journeys::LivePrimitives(*doored, geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 1u) << "the door's swing arc";
  EXPECT_NEAR(geometry::Get(arcs[0], circle::x), 4600, kExact);
  EXPECT_NEAR(geometry::Get(arcs[0], circle::y), 100, kExact);
  EXPECT_NEAR(geometry::Get(arcs[0], circle::r), 800, kExact);
  EXPECT_NEAR(geometry::Get(arcs[0], circle::sdeg), 0, kExact);
  EXPECT_NEAR(geometry::Get(arcs[0], circle::edeg), 90, kExact);
  const auto leaf = NewLines(*walled, *doored);
  ASSERT_EQ(leaf.size(), 1u) << "the door's lines:" << Describe(leaf);
  EXPECT_NE(FindLine(leaf, {4600, 100, 4600, 900}), nullptr) << "the leaf:" << Describe(leaf);
  EXPECT_EQ(journeys::LivePrimitives(*doored, geometry::OBJ_LINE).size(), 3u) << "the wall's edges are not kept";

  // DIMMESH centred on (30000, 20000): x0, y0 = 26000, 16000; overhang 1600.
  journeys::RunSteps(journey, {Answer("OK"), Typed("DIMMESH"), Typed("*30000,20000"), Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "DIMMESH runs on";
  journey.Save();
  const auto meshed = journey.ReadBack();
  ASSERT_NE(meshed, nullptr);
  const auto grid = NewLines(*doored, *meshed);
  EXPECT_EQ(grid.size(), 4u) << "the grid lines:" << Describe(grid);
  for (const Ends& want : {Ends{26000, 14400, 26000, 25600}, Ends{34000, 14400, 34000, 25600},
                           Ends{24400, 16000, 35600, 16000}, Ends{24400, 24000, 35600, 24000}}) {
    const geometry::PrimitiveRecord* r = FindLine(grid, want);
    ASSERT_NE(r, nullptr) << "no grid line " << want[0] << "," << want[1] << " - " << want[2] << "," << want[3]
                          << ":" << Describe(grid);
    EXPECT_EQ(r->ltype(), 4);
    EXPECT_EQ(r->color(), 1);
    EXPECT_EQ(r->layer(), 1);
  }
  EXPECT_EQ(journeys::CountByType(*meshed).size(), journeys::CountByType(*doored).size())
      << "the net brought figures of other kinds (balloons, names, dimensions)";

  // DIST: 距離 chosen in its dialog, then two typed points 5000 apart.
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    for (auto* radio : dialog->findChildren<QRadioButton*>())
      if (radio->isVisible() && radio->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("距離")))
        // On its round mark: the button takes clicks on its mark and text
        // only, not on the rest of its row.
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("DIST")});
  EXPECT_TRUE(journey.answers_used()) << "DIST showed no dialog";
  journeys::RunSteps(journey, {Typed("*0,0"), Typed("*3000,4000")});
  EXPECT_TRUE(journey.prompt().startsWith(QStringLiteral("5,000.00　（5,000.00）")))
      << "the prompt after the two points: \"" << journey.prompt().toStdString() << "\"";
  // The right button goes back to the first point, where it brings the
  // dialog back; its キャンセル ends the command.
  journeys::RunSteps(journey, {Right(), Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "DIST runs on";
  journey.Save();
  const auto measured = journey.ReadBack();
  ASSERT_NE(measured, nullptr);
  EXPECT_EQ(journeys::CountByType(*measured), journeys::CountByType(*meshed)) << "measuring changed the drawing";
}

// A user whose locale writes a decimal comma: DIMMESH with one span of
// 910.5 typed in its dialog, placed at a typed point with fractions, in the
// saved drawing as typed, the other span kept at its stored 8000.0. OK
// refused even the default "8000.0" and the lines stood 910 apart.
TEST(ArchJourney, UnderACommaDecimalLocaleANetOfAFractionalSpanIsPlacedAsTyped) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("NET.MPX"));
  platform::testing::CommaLocale comma;
  journeys::RunSteps(journey, {journeys::AnswerBy([](journeys::Journey& j, QWidget*) {
                                 journeys::TypeOverControl(j, commands::arch::kSpanX, "910.5");
                                 j.ClickDialogButton(QStringLiteral("OK"));
                               }),
                               Typed("DIMMESH"), Typed("*30000.5,20000.25"), Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "DIMMESH runs on";
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 4u);
  std::vector<double> xs, ys;
  for (const journeys::SavedLine& l : saved.lines) {
    EXPECT_EQ(l.ltype, 4);
    if (l.x1 == l.x2) xs.push_back(l.x1);
    if (l.y1 == l.y2) ys.push_back(l.y1);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(xs, (std::vector<double>{30000.5 - 455.25, 30000.5 + 455.25}));
  EXPECT_EQ(ys, (std::vector<double>{20000.25 - 4000, 20000.25 + 4000}));
}

}  // namespace
