// Rendering windows through the real window: the light and material
// tables open, take an edit and close with either button, and the program
// goes on.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cstring>
#include <memory>
#include <string>

#include <QtWidgets/QLineEdit>

#include "geometry/primitive_record.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "render/files/render_file.h"
#include "ui/qt/dialog_widget.h"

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

// The shown edit of control `id` in the active dialog or one of its pages.
QLineEdit* EditOf(journeys::Journey& journey, int id) {
  QWidget* dialog = journey.ActiveDialog();
  if (!dialog) return nullptr;
  QList<ui::DialogWidget*> pages = dialog->findChildren<ui::DialogWidget*>();
  if (auto* self = qobject_cast<ui::DialogWidget*>(dialog)) pages.prepend(self);
  for (ui::DialogWidget* page : pages) {
    QWidget* control = page->isVisible() ? page->ControlWidget(id) : nullptr;
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit && control) edit = control->findChild<QLineEdit*>();
    if (edit && edit->isVisible()) return edit;
  }
  return nullptr;
}

void TypeOver(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// MATERIALPROPERTY on a picked line: the material number and its name
// typed on the first page and OK give the line that material and the
// table the name; the same with キャンセル changes neither. The right
// button at the next selection ends the command.
TEST(MaterialPropertyJourney, OkAssignsTheTypedMaterialAndCancelNothing) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  // The rendering menu is there with the 3D functions in use.
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    doc.AddPrimitive(1, &line);
  }));
  constexpr journeys::DrawingPoint kOnLine{15000, 20000};
  struct Row {
    const char *number, *name, *button;
  };
  for (const Row& row : {Row{"3", "brick", "OK"}, Row{"4", "stone", "キャンセル"}}) {
    journey.Settle(400);
    journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("材質"), QStringLiteral("プロパティ")});
    journey.Click(kOnLine);
    ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("材質のプロパティ")) << "no dialog after the pick";
    TypeOver(EditOf(journey, 1709), QString::fromLatin1(row.number));
    TypeOver(EditOf(journey, 1003), QString::fromLatin1(row.name));
    journey.ClickDialogButton(QString::fromUtf8(row.button));
    EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the dialog stays after " << row.button;
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    EXPECT_TRUE(journey.running_command().isEmpty()) << "the right button did not end the selection";
  }
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->material(), 3);
  auto materials = std::make_unique<render::MaterialRecord[]>(render::kMaterialTableSlots);
  ASSERT_TRUE(render::ReadRenderFile({nullptr, materials.get(), nullptr, nullptr}, journey.DrawingPath()).opened);
  EXPECT_EQ(NameOf(materials[3].Name), "brick");
  EXPECT_NE(NameOf(materials[4].Name), "stone");
}

}  // namespace
