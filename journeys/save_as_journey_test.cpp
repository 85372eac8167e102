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

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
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

// A file or folder made immutable for the life of this object (even the
// system's administrator cannot write it); `holds` is false where the file
// system does not allow it.
struct Immutable {
  explicit Immutable(const std::filesystem::path& path) : path(path) {
    holds = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~Immutable() {
    if (holds) (void)std::system(("chattr -i '" + path.string() + "'").c_str());
  }
  std::filesystem::path path;
  bool holds = false;
};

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
  const Immutable fixed(path);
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
  const Immutable fixed(folder);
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
