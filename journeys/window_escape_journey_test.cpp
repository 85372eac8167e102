// Escape in the list windows through the real window: the light and the
// material list of the rendering menu and the file browser close on Escape
// as their close buttons do, while an editor open inside them takes the key
// first.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <cstring>
#include <memory>
#include <string>

#include "fileio/browser/qt/browser_window.h"
#include "journeys/journey_steps.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "render/files/render_file.h"

namespace {

std::string NameOf(const char* stored, std::size_t size) { return std::string(stored, strnlen(stored, size)); }

// The first names of the light and the material table in the render file
// beside the saved drawing.
struct SavedNames {
  std::string light, material;
};
SavedNames ReadSavedNames(const journeys::Journey& journey) {
  auto lights = std::make_unique<render::LightRecord[]>(render::kLightTableSlots);
  auto materials = std::make_unique<render::MaterialRecord[]>(render::kMaterialTableSlots);
  const render::RenderFileReadResult read =
      render::ReadRenderFile({lights.get(), materials.get(), nullptr, nullptr}, journey.DrawingPath());
  EXPECT_TRUE(read.opened) << "no render file beside " << journey.DrawingPath();
  return {NameOf(lights[1].Name, sizeof lights[1].Name), NameOf(materials[1].Name, sizeof materials[1].Name)};
}

// Each list window of the rendering menu: a name typed into its first row
// opens the cell's editor, and the first Escape ends that editor only (the
// window stays); a second name is typed and taken with Return, and Escape
// then closes the window as its close button does, dropping the edit.
// Then OK after a third name shows what the window keeps.
TEST(WindowEscapeJourney, RenderListWindowsCloseOnEscapeOnceTheirEditorIsClosed) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  struct Row {
    const char* family;  // the submenu of the rendering menu
    const char* title;
    const char* kept;
  };
  const Row rows[] = {{"ライト", "ライトの一覧", "desk"}, {"材質", "材質の一覧", "oak"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    journey.Menu({QStringLiteral("レンダリング"), QString::fromUtf8(row.family), QStringLiteral("一覧")});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialogTitle() == QString::fromUtf8(row.title); }))
        << "the window shown is \"" << journey.ActiveDialogTitle().toStdString() << "\"";
    QWidget* window = journey.ActiveDialog();
    auto* grid = window->findChild<grid::GridWindowWidget*>();
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->rect().center());
    journey.Key(Qt::Key_Home, Qt::ControlModifier);
    journey.Type(QStringLiteral("lamp"));
    journey.Escape();
    journey.Settle();
    EXPECT_EQ(journey.ActiveDialog(), window) << "Escape in the cell's editor closed the window";
    journey.Type(QStringLiteral("pine"));
    journey.Return();
    journey.Escape();
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }))
        << "Escape left \"" << journey.ActiveDialogTitle().toStdString() << "\" open";

    // Opened again: a name taken with OK.
    journey.Menu({QStringLiteral("レンダリング"), QString::fromUtf8(row.family), QStringLiteral("一覧")});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialogTitle() == QString::fromUtf8(row.title); }));
    grid = journey.ActiveDialog()->findChild<grid::GridWindowWidget*>();
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->rect().center());
    journey.Key(Qt::Key_Home, Qt::ControlModifier);
    journey.Type(QString::fromLatin1(row.kept));
    journey.Return();
    journey.ClickDialogButton(QStringLiteral("OK"));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }));
  }
  journey.Save();
  const SavedNames saved = ReadSavedNames(journey);
  EXPECT_EQ(saved.light, "desk") << "the light list closed by Escape kept its edit, or OK did not";
  EXPECT_EQ(saved.material, "oak") << "the material list closed by Escape kept its edit, or OK did not";
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL")) << "the program does not answer";
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
}

fileio::browser::BrowserWindow* ShownBrowser() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* browser = qobject_cast<fileio::browser::BrowserWindow*>(w); browser && browser->isVisible())
      return browser;
  return nullptr;
}

// The file browser closes on Escape as its 終了 does, with the focus in
// its folder tree; opened again it takes the next slot's title back.
TEST(WindowEscapeJourney, FileBrowserClosesOnEscape) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("ファイル一覧")});
  fileio::browser::BrowserWindow* browser = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (browser = ShownBrowser()) != nullptr; }))
      << "no browser window came up";
  browser->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(browser, 2000));
  QTest::mouseClick(browser->tree()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  ASSERT_TRUE(journey.WaitUntil([&] { return QApplication::focusWidget() == browser->tree(); }, 2000))
      << "the tree took no focus";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(journey.WaitUntil([] { return ShownBrowser() == nullptr; })) << "Escape left the browser open";

  journeys::GiveActivationBack(journey);
  journey.TypeLine(QStringLiteral("BROWSE"));
  browser = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (browser = ShownBrowser()) != nullptr; }));
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("ﾌｧｲﾙ一覧 1")) << "the window closed by Escape kept its slot";
}

}  // namespace
