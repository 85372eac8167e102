// Rendering windows through the real window: the light and material
// tables open, take an edit and close with either button, and the program
// goes on.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cstring>
#include <memory>
#include <string>

#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "render/files/render_file.h"

namespace {

// The table window of `command` closed with `button`; then a command runs
// and ends, which shows the program still answers.
void OpenAndCloseTable(const char* command, const char* button) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.AnswerNextDialogWith(QString::fromUtf8(button));
  journey.TypeLine(QString::fromLatin1(command));
  journey.Settle(300);
  if (!journey.answers_used()) journey.ClickDialogButton(QString::fromUtf8(button));
  journey.Settle(300);
  EXPECT_TRUE(journey.answers_used()) << command << " showed no table window";
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << command << ": the window stays after " << button;
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  // The right button with nothing deleted ends DEL.
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  EXPECT_TRUE(journey.running_command().isEmpty());
}

TEST(TableJourney, LightTableClosesWithOk) { OpenAndCloseTable("LTABLE", "OK"); }
TEST(TableJourney, LightTableClosesWithCancel) { OpenAndCloseTable("LTABLE", "キャンセル"); }
TEST(TableJourney, MaterialTableClosesWithOk) { OpenAndCloseTable("MTABLE", "OK"); }
TEST(TableJourney, MaterialTableClosesWithCancel) { OpenAndCloseTable("MTABLE", "キャンセル"); }

// A name typed into the first cell of a table's grid (Ctrl+Home: the name
// of its first row) and Return, then the window closed with `button`.
void TypeFirstName(journeys::Journey& journey, const char* command, const char* name, const char* button) {
  journey.TypeLine(QString::fromLatin1(command));
  journey.Settle(200);
  QWidget* window = journey.ActiveDialog();
  ASSERT_NE(window, nullptr) << command << " showed no table window";
  auto* grid = window->findChild<grid::GridWindowWidget*>();
  ASSERT_NE(grid, nullptr) << command << ": no grid in " << window->windowTitle().toStdString();
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->rect().center());
  journey.Key(Qt::Key_Home, Qt::ControlModifier);
  journey.Type(QString::fromLatin1(name));
  journey.Return();
  journey.ClickDialogButton(QString::fromUtf8(button));
  journey.Settle(200);
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << command << ": the window stays after " << button;
}

std::string NameOf(const char (&stored)[sizeof(render::LightRecord::Name)]) {
  return std::string(stored, strnlen(stored, sizeof stored));
}

// A name typed into the light and the material table and closed with OK
// is in the render file beside the saved drawing; one typed and closed
// with キャンセル is not.
TEST(TableJourney, NamesTypedIntoTheTablesSurviveSaveWithOkOnly) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  TypeFirstName(journey, "LTABLE", "desk", "OK");
  TypeFirstName(journey, "MTABLE", "oak", "OK");
  TypeFirstName(journey, "LTABLE", "lamp", "キャンセル");
  TypeFirstName(journey, "MTABLE", "pine", "キャンセル");
  journey.Save();

  auto lights = std::make_unique<render::LightRecord[]>(render::kLightTableSlots);
  auto materials = std::make_unique<render::MaterialRecord[]>(render::kMaterialTableSlots);
  const render::RenderFileReadResult read =
      render::ReadRenderFile({lights.get(), materials.get(), nullptr, nullptr}, journey.DrawingPath());
  ASSERT_TRUE(read.opened) << "no render file beside " << journey.DrawingPath();
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(NameOf(lights[1].Name), "desk");
  EXPECT_EQ(NameOf(materials[1].Name), "oak");
}

}  // namespace
