// The save question through the real window, beyond one drawing's 閉じる:
// leaving the program with several changed drawings asks for each, and a
// キャンセル keeps the program and every change, also of the drawings
// answered いいえ before it; a new drawing answered はい asks for its
// name, and the save dialog's キャンセル keeps its window and its change.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>

#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

int PointsIn(const Journey& journey, const std::filesystem::path& file) {
  const auto back = journey.ReadBack(file);
  return back ? static_cast<int>(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size()) : -1;
}

int DrawingWindows(const Journey& journey) {
  return static_cast<int>(journey.frame().mdi_area()->subWindowList().size());
}

// A closed window leaves the frame's list from the event loop.
bool DrawingWindowsBecome(Journey& journey, int count) {
  return journey.WaitUntil([&journey, count] { return DrawingWindows(journey) == count; });
}

// The save question answered with the button of that text; its text is
// kept for the checks.
void AnswerQuestion(Journey& journey, const char* button, std::vector<QString>* asked) {
  journey.AnswerNextDialog([&journey, text = QString::fromUtf8(button), asked](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not the save question: " << dialog->windowTitle().toStdString();
    asked->push_back(box->text());
    journey.ClickDialogButton(text);
  });
}

void AddPoint(Journey& journey, journeys::DrawingPoint at) {
  journeys::RunSteps(journey, {Typed("POINT"), At(at.x, at.y), Right()});
  ASSERT_TRUE(journey.frame().ActiveDocument()->IsModified());
}

TEST(CloseQuestionJourney, ExitCancelledKeepsEveryChange) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  journey.Start(plan);
  AddPoint(journey, {20000, 20000});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")});
  ASSERT_EQ(DrawingWindows(journey), 2) << "no new drawing";
  document::COrvaneDoc* untitled = journey.frame().ActiveDocument();
  AddPoint(journey, {30000, 20000});

  // アプリケーションの終了: いいえ for the plan, キャンセル for the new drawing.
  std::vector<QString> asked;
  AnswerQuestion(journey, "いいえ", &asked);
  AnswerQuestion(journey, "キャンセル", &asked);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  ASSERT_TRUE(journey.answers_used()) << "leaving asked less than twice";
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].contains(QStringLiteral("PLAN.MPX"))) << asked[0].toStdString();
  EXPECT_TRUE(journey.frame().isVisible()) << "キャンセル did not keep the program";
  ASSERT_EQ(DrawingWindows(journey), 2);
  EXPECT_TRUE(untitled->IsModified());
  EXPECT_EQ(PointsIn(journey, plan), 0);

  // The new drawing closed without saving; the plan, answered いいえ before
  // the キャンセル, still has its change and is asked about again: はい
  // writes it.
  asked.clear();
  AnswerQuestion(journey, "いいえ", &asked);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.answers_used()) << "closing the changed new drawing asked nothing";
  ASSERT_TRUE(DrawingWindowsBecome(journey, 1)) << DrawingWindows(journey) << " windows";
  ASSERT_EQ(journey.DrawingPath(), plan);
  EXPECT_TRUE(journey.frame().ActiveDocument()->IsModified()) << "the plan's change is taken for saved";
  AnswerQuestion(journey, "はい", &asked);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used()) << "closing the changed plan asked nothing";
  EXPECT_TRUE(DrawingWindowsBecome(journey, 0)) << DrawingWindows(journey) << " windows";
  EXPECT_EQ(PointsIn(journey, plan), 1) << "the plan's point was lost";

  // With nothing changed the program ends without a question.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  EXPECT_TRUE(journey.WaitUntil([&journey] { return !journey.frame().isVisible(); })) << "the program did not end";
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "ending asked something";
}

// はい on a drawing without a file asks for its name: キャンセル there keeps
// the window and the change; a typed name saves it and closes the window.
TEST(CloseQuestionJourney, YesOnANewDrawingAsksForItsName) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")});
  ASSERT_EQ(DrawingWindows(journey), 2);
  AddPoint(journey, {20000, 20000});

  std::vector<QString> asked;
  QString save_title;
  AnswerQuestion(journey, "はい", &asked);
  journey.AnswerNextDialog([&](QWidget* dialog) {
    save_title = dialog->windowTitle();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.answers_used()) << "はい asked for no name";
  EXPECT_EQ(save_title, QStringLiteral("名前をつけて保存"));
  ASSERT_EQ(DrawingWindows(journey), 2) << "the cancelled save closed the window";
  EXPECT_TRUE(journey.frame().ActiveDocument()->IsModified());

  const std::filesystem::path named = journey.folder() / "NAMED.MPX";
  AnswerQuestion(journey, "はい", &asked);
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no name box in " << dialog->windowTitle().toStdString();
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(named.string()));
    for (int press = 0; press < 3 && dialog->isVisible(); ++press) QTest::keyClick(name, Qt::Key_Return);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used());
  EXPECT_TRUE(DrawingWindowsBecome(journey, 1)) << "the saved drawing's window stays";
  EXPECT_EQ(PointsIn(journey, named), 1);
}

}  // namespace
