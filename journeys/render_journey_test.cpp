// Rendering windows through the real window: the light and material
// tables open, take an edit and close with either button, and the program
// goes on.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>


#include "geometry/primitive_record.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "render/files/render_file.h"

namespace {

// The table window of `command` closed with `button`; then a command runs
// and ends, which shows the program still answers.
void OpenAndCloseTable(const char* command, const char* button) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.AnswerNextDialogWith(QString::fromUtf8(button));
  journey.TypeLine(QString::fromLatin1(command));
  EXPECT_TRUE(journey.answers_used()) << command << " showed no table window";
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }))
      << command << ": the window stays after " << button;
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("DEL"))) << "after " << command << ": DEL does not run";
  // The right button with nothing deleted ends DEL.
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "after " << command << ": the right button does not end DEL";
}

TEST(TableJourney, LightTableClosesWithOk) { OpenAndCloseTable("LTABLE", "OK"); }
TEST(TableJourney, LightTableClosesWithCancel) { OpenAndCloseTable("LTABLE", "キャンセル"); }
TEST(TableJourney, MaterialTableClosesWithOk) { OpenAndCloseTable("MTABLE", "OK"); }
TEST(TableJourney, MaterialTableClosesWithCancel) { OpenAndCloseTable("MTABLE", "キャンセル"); }

// A name typed into the first cell of the grid of the table window that
// is open (Ctrl+Home: the name of its first row) and Return, then the
// window closed with `button`.
void TypeFirstNameInOpenTable(journeys::Journey& journey, const char* command, const char* name,
                              const char* button) {
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() != nullptr; }))
      << command << " showed no table window";
  QWidget* window = journey.ActiveDialog();
  auto* grid = window->findChild<grid::GridWindowWidget*>();
  ASSERT_NE(grid, nullptr) << command << ": no grid in " << window->windowTitle().toStdString();
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->rect().center());
  journey.Key(Qt::Key_Home, Qt::ControlModifier);
  journey.Type(QString::fromLatin1(name));
  journey.Return();
  journey.ClickDialogButton(QString::fromUtf8(button));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }))
      << command << ": the window stays after " << button;
}

// The same in the table window that the typed command opens.
void TypeFirstName(journeys::Journey& journey, const char* command, const char* name, const char* button) {
  journey.TypeLine(QString::fromLatin1(command));
  TypeFirstNameInOpenTable(journey, command, name, button);
}

std::string NameOf(const char (&stored)[sizeof(render::LightRecord::Name)]) {
  return std::string(stored, strnlen(stored, sizeof stored));
}

// The light and the material table of the render file beside the saved
// drawing.
struct SavedTables {
  std::unique_ptr<render::LightRecord[]> lights =
      std::make_unique<render::LightRecord[]>(render::kLightTableSlots);
  std::unique_ptr<render::MaterialRecord[]> materials =
      std::make_unique<render::MaterialRecord[]>(render::kMaterialTableSlots);
};

void ReadSavedTables(const journeys::Journey& journey, SavedTables* tables) {
  const render::RenderFileReadResult read = render::ReadRenderFile(
      {tables->lights.get(), tables->materials.get(), nullptr, nullptr}, journey.DrawingPath());
  ASSERT_TRUE(read.opened) << "no render file beside " << journey.DrawingPath();
  EXPECT_FALSE(read.damaged);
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

  SavedTables tables;
  ReadSavedTables(journey, &tables);
  EXPECT_EQ(NameOf(tables.lights[1].Name), "desk");
  EXPECT_EQ(NameOf(tables.materials[1].Name), "oak");
}

// One run of MATERIALPROPERTY or LIGHTPROPERTY from the rendering menu: the
// figure picked, the number and the name typed on the first page (and the
// light's kind chosen), the dialog closed with the button, and the right
// button at the next selection, which ends the command.
struct PropertyRow {
  const char* family;  // the submenu of the rendering menu
  const char* title;
  journeys::DrawingPoint pick;
  const char *number, *name, *kind, *button;  // kind: the light's, chosen before OK
};
constexpr journeys::DrawingPoint kOnLine{15000, 20000}, kOnLight{40000, 10000};

// The material of the drawing's one line and the light number of its one
// light, read back (-1 when the figure is not there alone).
int LineMaterial(const document::COrvaneDoc& back) {
  const auto lines = journeys::LivePrimitives(back, geometry::OBJ_LINE);
  EXPECT_EQ(lines.size(), 1u);
  return lines.size() == 1 ? lines[0]->material() : -1;
}
int LightNumber(const document::COrvaneDoc& back) {
  const auto lights = journeys::LivePrimitives(back, geometry::OBJ_LIGHT);
  EXPECT_EQ(lights.size(), 1u);
  return lights.size() == 1 ? static_cast<int>(geometry::Get(lights[0], geometry::fields::light::refno)) : -1;
}

// The rows run on a drawing of one line (through kOnLine) and one light
// (at kOnLight), which is then saved and read back: the line has the
// material and the light the light number given; the tables saved beside
// the drawing are read into `tables`.
void RunPropertyRows(journeys::Journey& journey, const std::vector<PropertyRow>& rows, int material, int light,
                     SavedTables* tables) {
  journey.SetSetting("General", "SnapMode", 0u);
  // The rendering menu is there with the 3D functions in use.
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    doc.AddPrimitive(1, &line);
    doc.AddLight(40000, 10000, 3000, 40000, 20000, 0, 1);
  }));
  for (const PropertyRow& row : rows) {
    SCOPED_TRACE(std::string(row.title) + " " + row.button);
    journey.Menu({QStringLiteral("レンダリング"), QString::fromUtf8(row.family), QStringLiteral("プロパティ")});
    journey.Click(row.pick);
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialogTitle() == QString::fromUtf8(row.title); }))
        << "no dialog after the pick: " << journey.ActiveDialogTitle().toStdString();
    journeys::TypeOver(journeys::DialogControl(journey, 1709), QString::fromLatin1(row.number));
    journeys::TypeOver(journeys::DialogControl(journey, 1003), QString::fromLatin1(row.name));
    if (row.kind) journeys::ChooseWithKeys(journeys::DialogControl(journey, 1722), QString::fromUtf8(row.kind));
    journey.ClickDialogButton(QString::fromUtf8(row.button));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; })) << "the dialog stays";
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journeys::CommandEnds(journey)) << "the right button did not end the selection";
  }
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(LineMaterial(*back), material) << "the line's material";
  EXPECT_EQ(LightNumber(*back), light) << "the light's number";
  ReadSavedTables(journey, tables);
}

// MATERIALPROPERTY on a picked line and LIGHTPROPERTY on a picked light:
// the number and the name typed on the first page and OK give the figure
// that material or light and the table the name; the same with キャンセル
// changes neither. The right button at the next selection ends each.
TEST(PropertyJourney, OkAssignsTheTypedNumberAndNameAndCancelNothing) {
  journeys::Journey journey(std::chrono::seconds(60));
  SavedTables tables;
  ASSERT_NO_FATAL_FAILURE(RunPropertyRows(journey,
                                          {
                                              {"材質", "材質のプロパティ", kOnLine, "3", "brick", nullptr, "OK"},
                                              {"材質", "材質のプロパティ", kOnLine, "4", "stone", nullptr, "キャンセル"},
                                              {"ライト", "ライトのプロパティ", kOnLight, "5", "desk", "点光源", "OK"},
                                              {"ライト", "ライトのプロパティ", kOnLight, "6", "lamp", "点光源", "キャンセル"},
                                          },
                                          3, 5, &tables));
  EXPECT_EQ(NameOf(tables.materials[3].Name), "brick");
  EXPECT_NE(NameOf(tables.materials[4].Name), "stone");
  EXPECT_EQ(NameOf(tables.lights[5].Name), "desk");
  EXPECT_EQ(tables.lights[5].Kind, 2) << "not the point light chosen";
  EXPECT_NE(NameOf(tables.lights[6].Name), "lamp");
}

// The light and the material table opened from the rendering menu: a
// name typed into the first row and OK, then the table opened again, another
// name typed over it and キャンセル. The render file beside the saved
// drawing holds the name closed with OK; the program still answers.
TEST(TableJourney, TablesFromTheMenuKeepTheNameClosedWithOk) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  struct Row {
    const char* family;  // the submenu of the rendering menu
    const char* command;
    const char *kept, *dropped;
  };
  const Row rows[] = {{"ライト", "LIGHTTABLE", "desk", "lamp"}, {"材質", "MATERIALTABLE", "oak", "pine"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    for (const auto& [name, button] : {std::pair{row.kept, "OK"}, std::pair{row.dropped, "キャンセル"}}) {
      journey.Menu({QStringLiteral("レンダリング"), QString::fromUtf8(row.family), QStringLiteral("一覧")});
      TypeFirstNameInOpenTable(journey, row.command, name, button);
    }
  }
  journey.Save();
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("DEL"))) << "the program does not answer";
  journey.RightClick(journey.ViewPoint(0.5, 0.5));

  SavedTables tables;
  ReadSavedTables(journey, &tables);
  EXPECT_EQ(NameOf(tables.lights[1].Name), "desk") << "the light's name closed with OK is not kept";
  EXPECT_EQ(NameOf(tables.materials[1].Name), "oak") << "the material's name closed with OK is not kept";
}

// MATERIALPROPERTY and LIGHTPROPERTY from the menu on one slot twice: a
// name typed and OK, then another name typed for the same number and
// キャンセル. The reopened drawing's figure keeps the number and the render
// file the name given with OK.
TEST(PropertyJourney, CancelOnTheSameNumberKeepsTheNameGivenWithOk) {
  journeys::Journey journey(std::chrono::seconds(60));
  SavedTables tables;
  ASSERT_NO_FATAL_FAILURE(RunPropertyRows(journey,
                                          {
                                              {"材質", "材質のプロパティ", kOnLine, "7", "brick", nullptr, "OK"},
                                              {"材質", "材質のプロパティ", kOnLine, "7", "stone", nullptr, "キャンセル"},
                                              {"ライト", "ライトのプロパティ", kOnLight, "8", "desk", "点光源", "OK"},
                                              {"ライト", "ライトのプロパティ", kOnLight, "8", "lamp", "点光源", "キャンセル"},
                                          },
                                          7, 8, &tables));
  EXPECT_EQ(NameOf(tables.materials[7].Name), "brick") << "キャンセル did not keep the material's name";
  EXPECT_EQ(NameOf(tables.lights[8].Name), "desk") << "キャンセル did not keep the light's name";
}

}  // namespace
