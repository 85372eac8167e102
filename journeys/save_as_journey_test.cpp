// Save-as through the real window: the file menu's item opens the save
// dialog under its own title; its Cancel leaves the drawing as it was.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "journeys/journey_harness.h"

namespace {

TEST(SaveAsJourney, DialogTitleAndCancel) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QString title;
  bool cancelled = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr) << "the save dialog has no buttons";
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr) << "the save dialog has no Cancel button";
    QTest::mouseClick(cancel, Qt::LeftButton);
    cancelled = true;
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "no save dialog came up";
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(title, QStringLiteral("名前をつけて保存"));
  EXPECT_EQ(journey.DrawingPath(), journey.folder() / "PLAN.MPX");
}

}  // namespace
