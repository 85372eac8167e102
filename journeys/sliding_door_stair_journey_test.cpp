// The draw menu's sliding door and stair through the real window: a wall,
// a sliding door in it by its three clicks, and a flight of stairs set up
// in its wizard and placed by two clicks; each left as a user leaves it,
// saved and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <set>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

const std::vector<journeys::StepRow> kArchRows = {
    // A double line between two clicks.
    {"WALL", {Answer("OK"), Typed("WALL"), At(20000, 20000), At(30000, 20000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}}},
    // A sliding door in that wall: its two points (the second given again
    // after Escape), then the side; the panel outside the wall, the dashed
    // way it slides and the two jambs.
    {"DOORSL",
     {Answer("OK"), Typed("DOORSL"), Prompt("戸：第１点"), At(24000, 20000), Prompt("戸：第２点"), At(26000, 20000),
      Prompt("戸：開く方向"), Esc(), Running(), Prompt("戸：第２点"), At(26000, 20000), At(25000, 22000),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 4}}},
};

TEST(SlidingDoorAndStairJourney, SlidingDoorAndStairAreDrawnAndSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("ARCH.MPX"));
  journeys::RunRows(journey, kArchRows);

  // STAIR: the wizard's three pages passed with "次へ" (the third closes
  // it), a start point and a second point; the right button at the next
  // start point brings the wizard back, and its Cancel ends.
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  constexpr int kNext = 1264;
  journey.TypeLine(QStringLiteral("STAIR"));
  for (int page = 1; page <= 3 && journey.ActiveDialog(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(journey.ActiveDialogTitle(), QStringLiteral("階段コマンド ウィザード ページ %1 / 3").arg(page));
    auto* next = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, kNext));
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
    journey.Settle();
  }
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the wizard stays after its third page";
  EXPECT_EQ(journey.running_command(), QStringLiteral("STAIR"));
  journey.Click({35000, 10000});
  journey.Click({40000, 14000});
  EXPECT_EQ(journey.running_command(), QStringLiteral("STAIR")) << "no next stair is asked for";
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the wizard back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  // Twenty steps of finish and body profile, the slab, the handrail with
  // its posts and balusters: every part a line, on the body's, the
  // finish's and the handrail's layer.
  auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  const auto old = journeys::LivePrimitives(*before, geometry::OBJ_LINE);
  EXPECT_GE(lines.size(), old.size() + 2 * 41 + 1) << "the stair's profiles are not all there";
  std::set<int> layers;
  for (std::size_t k = old.size(); k < lines.size(); ++k) layers.insert(lines[k]->layer());
  EXPECT_EQ(layers, (std::set<int>{1, 2, 3}));
}

}  // namespace
