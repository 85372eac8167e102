// Save-as through the real window: the file menu's item opens the save
// dialog under its own title; its Cancel leaves the drawing as it was.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/immutable_path.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "view/qt/drawing_view.h"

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

namespace {

// A line drawn through the window, from (5000.5, 20000.5) to (15000.5,
// 20000.5).
void DrawALine(journeys::Journey& journey) {
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(5000.5, 20000.5), journeys::At(15000.5, 20000.5),
                               journeys::Esc(), journeys::Esc()});
}

// A drawing whose file cannot be written (an immutable file: even the
// system's administrator cannot write it): Ctrl+S asks for another name
// under the save-as title, and its Cancel leaves the file as it was and the
// drawing still changed, the drawn line kept.
TEST(SaveAsJourney, CtrlSOnAFileThatCannotBeWrittenAsksForAnotherName) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path path = journey.WriteDrawing("FIXED.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  });
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(path, &before));
  const journeys::ImmutablePath fixed(path);
  if (!fixed.holds) GTEST_SKIP() << "chattr +i does not work here";
  journey.Start(path);
  DrawALine(journey);
  QString title;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr) << "the dialog has no buttons";
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr) << "the dialog has no Cancel button";
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  journey.Key(Qt::Key_S, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "Ctrl+S asked for no other name";
  EXPECT_EQ(title, QStringLiteral("名前をつけて保存"));
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(path, &after));
  EXPECT_TRUE(after == before) << "the file that cannot be written changed";
  EXPECT_TRUE(journey.view()->document().IsModified()) << "the drawing counts as saved";
  EXPECT_TRUE(journey.ShowsFigureAt({10000.5, 20000.5}, 3)) << "the drawn line went";
  EXPECT_EQ(journey.DrawingPath(), path);
}

}  // namespace

namespace {

// A drawing whose file can be written but whose folder cannot (an
// immutable folder): Ctrl+S says the drawing was not saved, the file stays
// as it was and the drawing still changed; nothing is left in the folder.
TEST(SaveAsJourney, CtrlSInAFolderThatCannotBeWrittenSaysSoAndKeepsTheFile) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path written = journey.WriteDrawing("FIXED.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  });
  const std::filesystem::path folder = journey.folder() / "fixed", path = folder / "FIXED.MPX";
  std::filesystem::create_directories(folder);
  std::filesystem::rename(written, path);
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(path, &before));
  const journeys::ImmutablePath fixed(folder);
  if (!fixed.holds) GTEST_SKIP() << "chattr +i does not work here";
  journey.Start(path);
  DrawALine(journey);
  QString said;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    said = dialog->windowTitle() + QStringLiteral(" | ");
    for (QLabel* label : dialog->findChildren<QLabel*>()) said += label->text() + QStringLiteral(" ");
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible()) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
  });
  journey.Key(Qt::Key_S, Qt::ControlModifier);
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << "Ctrl+S said nothing";
  EXPECT_TRUE(said.contains(QString::fromStdString(path.string()))) << "the message names no file: " << said.toStdString();
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(path, &after));
  EXPECT_TRUE(after == before) << "the file changed";
  EXPECT_TRUE(journey.view()->document().IsModified()) << "the drawing counts as saved";
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"FIXED.MPX"});
  EXPECT_EQ(journey.DrawingPath(), path);
}

}  // namespace

namespace {

// Two drawings open, PLAN.MPX with a line on layer 7 in colour 3 and a
// text, OTHER.MPX with an arc and a text: 名前をつけて保存 in OTHER.MPX's
// window, after a line drawn there, under PLAN.MPX's name (its question
// whether to replace the file answered はい) is refused with the message
// that an open drawing has that name, and the dialog asks again, whose Cancel keeps OTHER.MPX's name and change; PLAN.MPX's file
// stays as it was, and Ctrl+S then writes OTHER.MPX with the line drawn.
// PLAN.MPX's file is named as it was opened, or through a folder linked to
// its own, where a save would write over it all the same.
void RefusesTheNameOfAnotherOpenDrawing(bool through_linked_folder) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const int line = doc.AddLine(3000.25, 2000, 9000.5, 6000.75, 0, 0);
    journeys::GiveAttributes(doc, line, {7, 3, 0, 2, 4});
    doc.AddText("PLAN", 20000, 15000.5, 0);
  });
  const std::filesystem::path other = journey.WriteDrawing("OTHER.MPX", [](document::COrvaneDoc& doc) {
    doc.AddArc(30000.5, 12000.25, 2500.75, 30.5, 150.25, 0, 0);
    doc.AddText("OTHER", 40000, 15000.5, 0);
  });
  const std::filesystem::path plan_before = journey.folder() / "BEFORE_PLAN.MPX";
  std::filesystem::copy_file(plan, plan_before);
  std::filesystem::path typed = plan;
  if (through_linked_folder) {
    std::filesystem::create_directory_symlink(journey.folder(), journey.folder() / "linked");
    typed = journey.folder() / "linked" / plan.filename();
  }
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 OTHER.MPX")});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - OTHER.MPX"); }))
      << journey.frame().windowTitle().toStdString();
  DrawALine(journey);

  QString said, asked_again;
  // The dialog's question whether to replace the file is answered はい.
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::AnswerModalWithin([&](QWidget*) { journey.ClickDialogButton(QStringLiteral("はい")); });
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(typed.string()));
  });
  journey.AnswerNextDialog([&](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>()) said += label->text();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.AnswerNextDialog([&](QWidget* dialog) {
    asked_again = dialog->windowTitle();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr) << "the save dialog has no buttons";
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "the save dialog did not ask again";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("現在開いているﾌｧｲﾙと同じ名前では保存できません。"))) << said.toStdString();
  EXPECT_EQ(asked_again, QStringLiteral("名前をつけて保存"));
  EXPECT_EQ(journey.frame().windowTitle(), QStringLiteral("ORVANE - OTHER.MPX"));
  EXPECT_EQ(journey.DrawingPath(), other);
  EXPECT_TRUE(journey.view()->document().IsModified()) << "OTHER.MPX counts as saved";
  const journeys::DrawingDiff plan_diff = journeys::IndependentDiff(plan_before, plan);
  ASSERT_TRUE(plan_diff.read) << plan_diff.error;
  EXPECT_TRUE(plan_diff.same()) << "PLAN.MPX was written over:\n" << plan_diff.Describe();

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(other);
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::DrawingPoint from = journeys::Landed(5000.5, 20000.5), to = journeys::Landed(15000.5, 20000.5);
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << saved.Describe();
  ASSERT_EQ(saved.arcs.size(), 1u) << saved.Describe();
  EXPECT_DOUBLE_EQ(saved.arcs[0].r, 2500.75);
  EXPECT_EQ(saved.Strings(), std::vector<std::string>{"OTHER"});
  EXPECT_TRUE(journeys::IndependentDiff(plan_before, plan).same()) << "Ctrl+S in OTHER.MPX's window wrote PLAN.MPX";
}

TEST(SaveAsJourney, TheNameOfAnotherOpenDrawingIsRefusedAndAskedAgain) {
  for (const bool through_linked_folder : {false, true}) {
    SCOPED_TRACE(through_linked_folder ? "through a linked folder" : "by the name it was opened by");
    RefusesTheNameOfAnotherOpenDrawing(through_linked_folder);
  }
}

}  // namespace
