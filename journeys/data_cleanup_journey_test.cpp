// The data clean-up through the real window: 補助/データ整理 on a drawing
// holding duplicated figures. キャンセル changes nothing; OK with the line
// and circle passes ticked deletes, of each group of equal figures on one
// layer, all but the first (a line drawn the other way round counts as
// equal), and keeps what differs or lies on another layer and the texts
// whose pass is not ticked. Ctrl+Z brings back everything the run deleted
// at once. Each state is saved with Ctrl+S and read back independently.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/Qt>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

// A line as the reader gives it: its ends ordered, and its layer.
using Line = std::array<double, 5>;

Line Ordered(double x1, double y1, double x2, double y2, int layer) {
  if (std::make_pair(x2, y2) < std::make_pair(x1, y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return {x1, y1, x2, y2, static_cast<double>(layer)};
}

std::vector<Line> LinesOf(const journeys::IndependentDrawing& saved) {
  std::vector<Line> out;
  for (const auto& l : saved.lines) out.push_back(Ordered(l.x1, l.y1, l.x2, l.y2, l.layer));
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::array<double, 3>> CirclesOf(const journeys::IndependentDrawing& saved) {
  std::vector<std::array<double, 3>> out;
  for (const auto& c : saved.circles) out.push_back({c.x, c.y, c.r});
  std::sort(out.begin(), out.end());
  return out;
}

void FillDuplicates(document::COrvaneDoc& doc) {
  doc.AddLine(2000, 2000, 12000, 2000, 0, 0);
  doc.AddLine(2000, 2000, 12000, 2000, 0, 0);
  doc.AddLine(12000, 2000, 2000, 2000, 0, 0);
  // Half a unit off: no duplicate without the tolerance.
  doc.AddLine(2000, 5000, 12000, 5000, 0, 0);
  doc.AddLine(2000, 5000.5, 12000, 5000, 0, 0);
  doc.AddCircle(20000, 5000, 1500, 0, 0);
  doc.AddCircle(20000, 5000, 1500, 0, 0);
  doc.AddCircle(20000, 5000, 2500, 0, 0);
  doc.AddText("AB", 5000, 9000, 0);
  doc.AddText("AB", 5000, 9000, 0);
  doc.current_attributes().layer = 2;
  doc.AddLine(2000, 2000, 12000, 2000, 0, 0);
  doc.current_attributes().layer = 1;
}

journeys::IndependentDrawing SavedNow(journeys::Journey& journey) {
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

TEST(DataCleanupJourney, DuplicatesOfTheTickedKindsGoAndComeBackWithOneUndo) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PACK.MPX", FillDuplicates));
  const journeys::IndependentDrawing first = SavedNow(journey);
  ASSERT_EQ(first.lines.size(), 6u) << first.Describe();

  journey.Menu({QStringLiteral("補助"), QStringLiteral("データ整理")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("データ整理"))) << journey.ActiveDialogTitle().toStdString();
  journeys::ClickControl(journey, 1508);
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journeys::IndependentDrawing saved = SavedNow(journey);
  EXPECT_EQ(LinesOf(saved), LinesOf(first)) << "キャンセル changed the lines";
  EXPECT_EQ(CirclesOf(saved), CirclesOf(first)) << "キャンセル changed the circles";

  journey.Menu({QStringLiteral("補助"), QStringLiteral("データ整理")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("データ整理")));
  journeys::ClickControl(journey, 1508);
  journeys::ClickControl(journey, 1509);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  saved = SavedNow(journey);
  std::vector<Line> lines = {Ordered(2000, 2000, 12000, 2000, 1), Ordered(2000, 5000, 12000, 5000, 1),
                             Ordered(2000, 5000.5, 12000, 5000, 1), Ordered(2000, 2000, 12000, 2000, 2)};
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(LinesOf(saved), lines) << saved.Describe();
  const std::vector<std::array<double, 3>> circles = {{20000, 5000, 1500}, {20000, 5000, 2500}};
  EXPECT_EQ(CirclesOf(saved), circles) << saved.Describe();
  EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"AB", "AB"})) << "the texts' pass was not ticked";

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  saved = SavedNow(journey);
  EXPECT_EQ(LinesOf(saved), LinesOf(first)) << saved.Describe();
  EXPECT_EQ(CirclesOf(saved), CirclesOf(first)) << saved.Describe();
}

}  // namespace
