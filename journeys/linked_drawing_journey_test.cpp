// Drawings opened through links, through the real window: a line drawn
// and saved with Ctrl+S. Through a symbolic link the save goes to the file
// the link names and the link stays a link; a drawing of two hard links
// stays one file, both names holding the line. Nothing is left beside
// either file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

void DrawALine(Journey& journey) {
  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*1000,2000"));
  journey.TypeLine(QStringLiteral("*9000,2000"));
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
}

void ExpectTheLineIn(const std::filesystem::path& file) {
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << file << ": " << saved.error;
  EXPECT_TRUE(saved.HoldsLine({1000, 2000}, {9000, 2000})) << file << ":\n" << saved.Describe();
}

// The names in a folder that start with a dot (the save's temporary files).
std::string HiddenIn(const std::filesystem::path& folder) {
  std::string hidden;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') hidden += entry.path().string() + " ";
  return hidden;
}

TEST(LinkedDrawingJourney, ASaveThroughASymbolicLinkWritesTheFileItNames) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path drawing = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path real = journey.folder() / "project" / "PLAN.MPX";
  std::filesystem::create_directories(real.parent_path());
  std::filesystem::rename(drawing, real);
  const std::filesystem::path link = journey.folder() / "CURRENT.MPX";
  std::filesystem::create_symlink("project/PLAN.MPX", link);
  journey.Start(link);

  DrawALine(journey);
  journey.Save();
  ASSERT_TRUE(std::filesystem::is_symlink(link)) << "the save replaced the link by a file";
  EXPECT_EQ(std::filesystem::read_symlink(link), "project/PLAN.MPX");
  ExpectTheLineIn(real);
  EXPECT_EQ(HiddenIn(journey.folder()), "");
  EXPECT_EQ(HiddenIn(real.parent_path()), "");
}

TEST(LinkedDrawingJourney, ADrawingOfTwoHardLinksStaysOneFile) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path second = journey.folder() / "ISSUED.MPX";
  std::filesystem::create_hard_link(first, second);
  struct stat before {};
  ASSERT_EQ(::stat(first.c_str(), &before), 0);
  journey.Start(second);

  DrawALine(journey);
  journey.Save();
  struct stat after_first {}, after_second {};
  ASSERT_EQ(::stat(first.c_str(), &after_first), 0);
  ASSERT_EQ(::stat(second.c_str(), &after_second), 0);
  EXPECT_EQ(after_second.st_ino, before.st_ino) << "the save split the drawing's links";
  EXPECT_EQ(after_first.st_ino, after_second.st_ino);
  ExpectTheLineIn(first);
  ExpectTheLineIn(second);
  EXPECT_EQ(HiddenIn(journey.folder()), "");
}

}  // namespace
