// Sending the drawing by mail (typed SEND): the drawing goes to the
// desktop's mail program (xdg-email) as an attachment of a new message.
// Without that program the user is told what to install and nothing is
// lost; with it, the attachment is the drawing as the window shows it,
// changes not yet saved included, and the drawing's own file stays as it
// was. A stand-in for xdg-email on the program's PATH records what it is
// handed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtWidgets/QMessageBox>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

// The PATH of the program for the length of a row, then the one it had.
class PathFor {
 public:
  explicit PathFor(const std::filesystem::path& folder) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", folder.c_str(), 1);
  }
  ~PathFor() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// A stand-in mail program that writes its arguments, one a line, to `log`
// (whole once it shows: written aside, then moved there).
std::filesystem::path StandInMailer(const std::filesystem::path& folder, const std::filesystem::path& log) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "xdg-email";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.string()
                        << ".part'\n/bin/mv '" << log.string() << ".part' '" << log.string() << "'\n";
  ::chmod(script.c_str(), 0755);
  return script;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SendMailJourney, TheDrawingAsShownGoesToTheMailProgram) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  journey.Start(plan);
  // A line drawn and not saved.
  journeys::RunSteps(
      journey, {journeys::Typed("LINE"), journeys::At(5000, 20000), journeys::At(25000, 20000), journeys::Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  const int beeps = journey.beeps();

  // No mail program: the message names what to install; the drawing stays
  // as the window shows it, unsaved.
  QString told;
  {
    std::filesystem::create_directories(journey.folder() / "empty-bin");
    PathFor path(journey.folder() / "empty-bin");
    journey.AnswerNextDialog([&](QWidget* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) told = box->text();
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journey.TypeLine(QStringLiteral("SEND"));
    ASSERT_TRUE(journey.answers_used()) << "SEND without a mail program said nothing";
  }
  EXPECT_TRUE(told.contains(QStringLiteral("xdg-email")) && told.contains(QStringLiteral("xdg-utils")))
      << told.toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey));

  // A mail program: it is handed the drawing's name and a copy of the
  // drawing with the unsaved line.
  const std::filesystem::path log = journey.folder() / "mail-arguments.txt";
  {
    PathFor path(StandInMailer(journey.folder() / "bin", log).parent_path());
    journey.TypeLine(QStringLiteral("SEND"));
    EXPECT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(log); }, 20000))
        << "the mail program was not started";
  }
  const std::vector<std::string> arguments = Lines(log);
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(arguments[0], "--subject");
  EXPECT_EQ(arguments[1], "PLAN");
  EXPECT_EQ(arguments[2], "--attach");
  const std::filesystem::path attachment = arguments[3];
  EXPECT_EQ(attachment.filename(), "PLAN.MPX");
  EXPECT_NE(attachment, plan);
  const journeys::IndependentDrawing sent = journeys::ReadIndependently(attachment);
  ASSERT_TRUE(sent.read) << sent.error;
  EXPECT_TRUE(sent.HoldsLine({5000, 20000}, {25000, 20000}, journeys::kClickTolerance)) << sent.Describe();
  const journeys::IndependentDrawing kept = journeys::ReadIndependently(plan);
  ASSERT_TRUE(kept.read) << kept.error;
  EXPECT_TRUE(kept.lines.empty()) << "sending saved the drawing:\n" << kept.Describe();
  std::error_code ignored;
  std::filesystem::remove_all(attachment.parent_path(), ignored);

  // Saved, the drawing's own file goes.
  std::filesystem::remove(log);
  journey.Save();
  {
    PathFor path(journey.folder() / "bin");
    journey.TypeLine(QStringLiteral("SEND"));
    EXPECT_TRUE(journey.WaitUntil([&] { return std::filesystem::exists(log); }, 20000))
        << "the mail program was not started";
  }
  const std::vector<std::string> again = Lines(log);
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(std::filesystem::path(again[3]), plan);
  EXPECT_EQ(journey.beeps(), beeps) << "sending beeped";
}

}  // namespace
