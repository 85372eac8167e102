// The key assignment through the real window (補助/キーボード割付): a typed
// keyword given to F12 in the capture field and 割付 does nothing after
// ｷｬﾝｾﾙ; after OK, F12 pressed over the drawing starts that command.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/Qt>
#include <QtTest/QTest>

#include <chrono>

#include "app/key_assign_dialog.h"
#include "journeys/journey_steps.h"

namespace {

namespace kc = key_assign_control;

void AssignF12(journeys::Journey& journey, const char* keyword, const char* answer) {
  journey.Menu({QStringLiteral("補助"), QStringLiteral("キーボード割付")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｷｰ割付"))) << journey.ActiveDialogTitle().toStdString();
  journeys::TypeOverControl(journey, kc::kString, keyword);
  QWidget* capture = journeys::DialogControl(journey, kc::kCapture);
  ASSERT_NE(capture, nullptr);
  QTest::mouseClick(capture, Qt::LeftButton, Qt::NoModifier, capture->rect().center());
  QTest::keyClick(capture, Qt::Key_F12);
  journeys::ClickControl(journey, kc::kAssign);
  journey.ClickDialogButton(QString::fromUtf8(answer));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
}

TEST(KeyAssignJourney, AKeyAssignedAndConfirmedStartsItsCommand) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("KEYS.MPX"));

  ASSERT_NO_FATAL_FAILURE(AssignF12(journey, "CIRCLE", "キャンセル"));
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journey.running_command().isEmpty()) << "F12 runs " << journey.running_command().toStdString()
                                                   << " after キャンセル";
  journey.Escape();

  ASSERT_NO_FATAL_FAILURE(AssignF12(journey, "CIRCLE", "OK"));
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("CIRCLE"))) << "F12 runs \""
                                                                          << journey.running_command().toStdString() << "\"";
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey));
}

}  // namespace
