// The file menu through the real window: closing a changed drawing asks
// whether to save it, and each answer of that question does what its
// button says.
#include <gtest/gtest.h>

#include <vector>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Right;
using journeys::Typed;

struct CloseAnswer {
  const char* button;   // the button of the question clicked
  bool stays_open;      // the drawing window is still there afterwards
  int points_on_disk;   // the points the drawing file holds afterwards
};

int PointsIn(const journeys::Journey& journey, const std::filesystem::path& file) {
  const auto back = journey.ReadBack(file);
  return back ? static_cast<int>(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size()) : -1;
}

// A point is added, then ファイル > 閉じる is answered with each button in
// turn while the window stays open.
void CloseAnsweringWith(const std::vector<CloseAnswer>& answers) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX");
  journey.Start(file);
  for (const CloseAnswer& answer : answers) {
    SCOPED_TRACE(answer.button);
    ASSERT_NE(journey.view(), nullptr) << "the drawing is not open";
    journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
    ASSERT_TRUE(journey.frame().ActiveDocument()->IsModified());
    journey.AnswerNextDialogWith(QString::fromUtf8(answer.button));
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
    EXPECT_TRUE(journey.answers_used()) << "closing the changed drawing asked nothing";
    // A closed window leaves the frame from the event loop.
    journey.WaitUntil([&journey, &answer] { return (journey.view() != nullptr) == answer.stays_open; });
    EXPECT_EQ(journey.view() != nullptr, answer.stays_open);
    EXPECT_EQ(PointsIn(journey, file), answer.points_on_disk);
  }
}

// "キャンセル" keeps the window and its change unsaved; "はい" saves both
// points, then closes.
TEST(FileMenuJourney, CloseCancelledKeepsTheChangeAndYesSavesIt) {
  CloseAnsweringWith({{"キャンセル", true, 0}, {"はい", false, 2}});
}

// "いいえ" closes the window and leaves the file as it was.
TEST(FileMenuJourney, CloseAnsweredNoLeavesTheFileAsItWas) { CloseAnsweringWith({{"いいえ", false, 0}}); }

}  // namespace
