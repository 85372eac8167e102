// A save past the process's file-size limit (ulimit -f), through the real
// window: Ctrl+S on a drawing grown since it was opened, with a limit
// smaller than its file. The program says so as it does for a full disk,
// with the path, and goes on; the file on the disk is the one opened,
// no temporary file is left beside it, and the drawing saved once the limit
// is lifted holds what was drawn.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <sys/resource.h>

#include <string>

#include "journeys/file_menu_steps.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"

namespace {

using journeys::Journey;

std::string Bytes(const std::filesystem::path& file) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(file, &bytes)) << file;
  return bytes;
}

TEST(FileSizeLimitJourney, ASaveTooLargeFailsAsAFullDiskDoes) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 0, 0, 4000, 0);
    doc.AddPrimitive(1, &line);
  });
  const std::string opened = Bytes(file);
  journey.Start(file);

  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*0,3000"));
  journey.TypeLine(QStringLiteral("*6000,3000"));
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";

  // A limit well below the drawing's file: its header alone is 8192 bytes.
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  QString told;
  journey.AnswerNextDialog([&told](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not a message: " << dialog->windowTitle().toStdString();
    told = box->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr) << "the message has no OK: " << told.toStdString();
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  });
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  journey.Key(Qt::Key_S, Qt::ControlModifier);
  const bool shown = journey.answers_used();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  ASSERT_TRUE(shown) << "Ctrl+S past the limit showed no message";
  EXPECT_TRUE(told.contains(QStringLiteral("ファイルの書き込みエラーです。"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromStdString(file.string()))) << told.toStdString();

  EXPECT_EQ(Bytes(file), opened) << "the failed save changed the file";
  for (const auto& entry : std::filesystem::directory_iterator(journey.folder()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "left beside the drawing: " << entry.path();

  // The program goes on with the drawing as it was: saved now, it holds
  // both lines.
  ASSERT_NE(journey.view(), nullptr) << "the drawing's window is gone";
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({0, 0}, {4000, 0})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({0, 3000}, {6000, 3000})) << saved.Describe();
}

}  // namespace
