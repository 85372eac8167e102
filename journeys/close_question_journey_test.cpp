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

// A step taken back with Ctrl+Z, or brought again with Ctrl+A, after
// Ctrl+S leaves the window holding what the file does not: 閉じる asks,
// its キャンセル keeps the window and the step as it stands, and はい
// writes the drawing as the window shows it. The plan's arc on a look of
// its own and its text stay as they were in every file.
TEST(CloseQuestionJourney, AStepUndoneOrRedoneAfterASaveIsAskedAbout) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const int arc = doc.AddArc(30000.5, 12000.25, 2500.75, 30.5, 150.25, 0, 0);
    journeys::GiveAttributes(doc, arc, {7, 3, 2, 3, 2});
    // 平面図 in CP932, on a look of its own.
    journeys::GiveAttributes(doc, doc.AddText("\x95\xbd\x96\xca\x90\x7d", 40000.25, 15000.5, 0), {4, 6, 1, 1, 1});
  });
  const std::filesystem::path as_opened = journey.folder() / "AS_OPENED.MPX",
                              with_line = journey.folder() / "WITH_LINE.MPX";
  std::filesystem::copy_file(plan, as_opened);
  journey.Start(plan);
  const journeys::DrawingPoint from = journey.Landed({5000.5, 20000.25}), to = journey.Landed({15000.75, 22000.5});
  journeys::RunSteps(journey, {Typed("LINE"), At(5000.5, 20000.25), At(15000.75, 22000.5), Right(),
                               journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey, 3000));
  document::COrvaneDoc& doc = *journey.frame().ActiveDocument();
  ASSERT_TRUE(journeys::HoldsLine(doc, from, to)) << "no line drawn";
  journey.Save();
  std::filesystem::copy_file(plan, with_line);
  // The levels of the undo steps are the drawing's, not the figures'.
  const std::vector<std::string> levels{"creundo", "delundo"};

  std::vector<QString> asked;
  {
    SCOPED_TRACE("Ctrl+Z after the save, 閉じる answered キャンセル");
    journey.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(journey.WaitUntil([&] { return !journeys::HoldsLine(doc, from, to); })) << "Ctrl+Z kept the line";
    AnswerQuestion(journey, "キャンセル", &asked);
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
    ASSERT_TRUE(journey.answers_used()) << "closing the drawing undone after its save asked nothing";
    ASSERT_EQ(asked, std::vector<QString>{QStringLiteral("PLAN.MPX への変更を保存しますか?")});
    ASSERT_EQ(DrawingWindows(journey), 1) << "キャンセル closed the window";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(journeys::HoldsLine(doc, from, to)) << "キャンセル brought the line back";
    EXPECT_TRUE(journeys::IndependentDiff(with_line, plan, levels).same()) << "キャンセル wrote the file";
  }
  {
    SCOPED_TRACE("Ctrl+S, then Ctrl+A, 閉じる answered はい");
    journey.Save();
    const journeys::DrawingDiff undone = journeys::IndependentDiff(as_opened, plan, levels);
    EXPECT_TRUE(undone.same()) << "the drawing saved undone is not the plan as opened:\n" << undone.Describe();
    journey.Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(journey.WaitUntil([&] { return journeys::HoldsLine(doc, from, to); })) << "Ctrl+A brought no line";
    asked.clear();
    AnswerQuestion(journey, "はい", &asked);
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
    ASSERT_TRUE(journey.answers_used()) << "closing the drawing redone after its save asked nothing";
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("PLAN.MPX への変更を保存しますか?")});
    EXPECT_TRUE(DrawingWindowsBecome(journey, 0)) << DrawingWindows(journey) << " windows";
    const journeys::DrawingDiff redone = journeys::IndependentDiff(with_line, plan, levels);
    EXPECT_TRUE(redone.same()) << "the drawing saved redone is not the one with the line:\n" << redone.Describe();
  }
}

}  // namespace
