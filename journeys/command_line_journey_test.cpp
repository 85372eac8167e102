// Drawings named on the command line, as a shell starts the program on
// them: "-nodialog" opens a DXF plan without its read sheet (and the next
// open from the window asks again); a name relative to the folder the
// program starts in opens that drawing and the open dialog starts in its
// folder; every named file that cannot be opened is told once.
#include <gtest/gtest.h>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "journeys/file_menu_steps.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

// A plan in millimetres: a wall line on layer "WALL" in green and a door
// swing arc, at fractional places; group codes and values on lines of
// their own, as DXF keeps them.
void WriteDxfPlan(const std::filesystem::path& path) {
  static const char* const kPlan[] = {
      "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$INSUNITS", "70", "4", "0", "ENDSEC",
      "0", "SECTION", "2", "ENTITIES",
      "0", "LINE", "8", "WALL", "62", "3", "10", "1250.5", "20", "2000.25", "30", "0.0",
      "11", "7300.75", "21", "2000.25", "31", "0.0",
      "0", "ARC", "8", "WALL", "10", "4000.5", "20", "5000.25", "30", "0.0", "40", "1500.5", "50", "30.0",
      "51", "150.0",
      "0", "ENDSEC", "0", "EOF"};
  std::ofstream out(path, std::ios::binary);
  for (const char* line : kPlan) out << line << "\r\n";
}

// Any dialog that shows: its title kept and its OK clicked, so that a
// start which asks goes on and the journey can say what it asked.
void KeepTitlesOfDialogs(Journey& journey, QStringList* titles, int count) {
  for (int i = 0; i < count; ++i)
    journey.AnswerNextDialog([&journey, titles](QWidget* dialog) {
      *titles << dialog->windowTitle();
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
}

TEST(CommandLineJourney, NodialogOpensADxfPlanWithoutItsReadSheet) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path plan = journey.folder() / "PLAN.DXF";
  WriteDxfPlan(plan);
  QStringList asked;
  KeepTitlesOfDialogs(journey, &asked, 1);
  journey.Start({plan}, {"-nodialog"});
  EXPECT_TRUE(asked.isEmpty()) << "the start asked: " << asked.join(" | ").toStdString();
  journey.DropAnswers();
  ASSERT_EQ(journey.DrawingPath(), plan);
  EXPECT_TRUE(journey.ShowsFigureAt({4000.5, 2000.25}, 3)) << "the wall line is not shown";

  // The plan as opened: the line and the arc where the file has them.
  const journeys::IndependentDrawing opened = journeys::SavedAsPlainDrawing(journey, "OPENED.MPX");
  EXPECT_TRUE(opened.HoldsLine({1250.5, 2000.25}, {7300.75, 2000.25}, 1e-6)) << opened.Describe();
  EXPECT_TRUE(opened.HoldsArc({4000.5, 5000.25}, 1500.5, 30, 150, 1e-6)) << opened.Describe();

  // The quiet start is over: the same plan opened from the window shows
  // its read sheet, which names it.
  QString sheet_title;
  journey.AnswerNextDialog([](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, QStringLiteral("PLAN.DXF")); });
  journeys::AnswerNextDialogWithOk(journey, [&sheet_title](QWidget* dialog) { sheet_title = dialog->windowTitle(); });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  EXPECT_TRUE(journey.answers_used()) << "the open dialog or the read sheet did not show";
  EXPECT_TRUE(sheet_title.contains(QStringLiteral("PLAN.DXF"))) << sheet_title.toStdString();
  EXPECT_TRUE(journey.WaitUntil([&journey, &plan] { return journey.DrawingPath() == plan; }));
}

// The folder the program runs in for the start only, as a shell's.
class RunIn {
 public:
  explicit RunIn(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~RunIn() {
    std::error_code error;
    std::filesystem::current_path(before_, error);
  }

 private:
  std::filesystem::path before_;
};

TEST(CommandLineJourney, ARelativeNameOpensInTheDrawingsFolder) {
  Journey journey;
  const std::filesystem::path plans = journey.folder() / "plans";
  std::filesystem::create_directories(plans);
  std::filesystem::create_directories(journey.folder() / "other");
  // The folder of the last session, which the start must replace.
  journey.SetSetting("General", "FilePath", (journey.folder() / "other").string() + "/");
  const std::filesystem::path drawing = journey.WriteDrawing("plans/GF.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 100.5, 200.25, 900.75, 200.25);
    doc.AddPrimitive(1, &line);
  });
  {
    RunIn shell(plans);
    journey.Start({std::filesystem::path("GF.MPX")});
  }
  ASSERT_EQ(journey.DrawingPath(), drawing);

  // The open dialog starts in the drawing's folder, wherever the program
  // runs now.
  QString shown_folder;
  journey.AnswerNextDialog([&shown_folder](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    shown_folder = dialog ? dialog->directory().absolutePath() : QStringLiteral("<not a file dialog>");
    widget->close();
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  EXPECT_EQ(shown_folder.toStdString(), plans.string());
  EXPECT_TRUE(journeys::DialogsClosed(journey));

  // Saved where it came from: its line as drawn.
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "plans/GF2.MPX");
  EXPECT_TRUE(saved.HoldsLine({100.5, 200.25}, {900.75, 200.25})) << saved.Describe();
}

TEST(CommandLineJourney, EachFileThatCannotBeOpenedIsToldOnce) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path folder = journey.folder();
  std::ofstream(folder / "BAD1.MPZ", std::ios::binary) << "not a drawing";
  std::ofstream(folder / "BAD2.MPX", std::ios::binary) << "neither is this one";
  const std::filesystem::path good = journey.WriteDrawing("GOOD.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 10.5, 20.25, 300.75, 20.25);
    doc.AddPrimitive(1, &line);
  });
  const std::vector<std::string> refused = {"BAD1.MPZ", "BAD2.MPX", "ABSENT.MPZ"};
  QStringList told;
  // One answer more than the files refused: a second message for one of
  // them would take it.
  for (std::size_t i = 0; i <= refused.size(); ++i)
    journey.AnswerNextDialog([&journey, &told](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      told << (box ? box->text() : dialog->windowTitle());
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
  std::vector<std::filesystem::path> files;
  for (const std::string& name : refused) files.push_back(folder / name);
  files.push_back(good);
  journey.Start(files);
  EXPECT_EQ(journey.answers_left(), 1) << "told: " << told.join(" | ").toStdString();
  journey.DropAnswers();
  ASSERT_EQ(static_cast<std::size_t>(told.size()), refused.size()) << told.join(" | ").toStdString();
  for (std::size_t i = 0; i < refused.size(); ++i)
    EXPECT_TRUE(told[static_cast<int>(i)].contains(QString::fromStdString(refused[i])))
        << refused[i] << " is not named in: " << told[static_cast<int>(i)].toStdString();
  EXPECT_EQ(journey.DrawingPath(), good);
}

}  // namespace
