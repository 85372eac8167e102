// Settings written to the settings file before the program starts, as a
// user's earlier session left them: the drawings obey them from the start.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "ui/qt/dialog_widget.h"

namespace {

using journeys::DrawingPoint;

// Three separate lines drawn with LINE, then Ctrl+Z three times, saved:
// the lines the undo levels could not take back.
std::size_t LinesLeftAfterThreeUndos(std::optional<std::uint32_t> undo_max) {
  journeys::Journey journey;
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  if (undo_max) journey.SetSetting("General", "nUndoMax", *undo_max);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.TypeLine(QStringLiteral("LINE"));
  for (int i = 0; i < 3; ++i) {
    journey.Click(journey.ViewPoint(0.2, 0.2 + 0.2 * i));
    journey.Click(journey.ViewPoint(0.6, 0.2 + 0.2 * i));
    journey.RightClick(journey.ViewPoint(0.8, 0.5));
  }
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journey.running_command().isEmpty()) << "LINE did not end";
  journey.Save();
  const auto drawn = journey.ReadBack();
  if (!drawn) return 0;
  EXPECT_EQ(journeys::LivePrimitives(*drawn, geometry::OBJ_LINE).size(), 3u);

  for (int i = 0; i < 3; ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const auto back = journey.ReadBack();
  return back ? journeys::LivePrimitives(*back, geometry::OBJ_LINE).size() : 0;
}

// "nUndoMax" keeps that many undo levels; each line is one level.
TEST(SettingsJourney, OneUndoLevelTakesBackTheLastLineOnly) {
  EXPECT_EQ(LinesLeftAfterThreeUndos(1u), 2u);
}

TEST(SettingsJourney, TwoUndoLevelsTakeBackTwoLines) { EXPECT_EQ(LinesLeftAfterThreeUndos(2u), 1u); }

TEST(SettingsJourney, WithoutTheSettingEveryLineIsTakenBack) {
  EXPECT_EQ(LinesLeftAfterThreeUndos(std::nullopt), 0u);
}

// The attribute palette ("現在の属性") as shown.
ui::DialogWidget* ShownAttributePalette() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<ui::DialogWidget*>(w);
        dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("現在の属性"))
      return dialog;
  return nullptr;
}

// Read from the settings file's text as it is on disk, without the
// program's reader: a string value and a number value of one key.
std::string KeptText(const std::string& settings, const std::string& name) {
  std::smatch found;
  if (!std::regex_search(settings, found, std::regex("\n\"" + name + "\"=\"([^\"]*)\"\n"))) return "(none)";
  return found[1];
}
int KeptNumber(const std::string& settings, const std::string& name) {
  std::smatch found;
  if (!std::regex_search(settings, found, std::regex("\n\"" + name + "\"=dword:([0-9a-f]{8})\n"))) return -99999;
  return static_cast<int>(std::stoul(found[1], nullptr, 16));
}

struct FloatingPlaces {
  QRect popup, palette;
};

// Starts on a drawing with these settings, shows the attribute palette
// through the View menu, ends through the File menu and gives back where
// the two floating windows were and the settings file the program wrote.
FloatingPlaces ShowFloatingWindowsAndEnd(journeys::Journey& journey, std::string* settings) {
  FloatingPlaces places;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  CCommandPopupWindow* popup = journey.frame().popup_window();
  EXPECT_NE(popup, nullptr);
  if (popup && journey.WaitUntil([&] { return popup->isVisible(); })) places.popup = popup->frameGeometry();
  journey.Menu({QStringLiteral("表示"), QStringLiteral("属性パレットの表示・非表示")});
  ui::DialogWidget* palette = nullptr;
  EXPECT_TRUE(journey.WaitUntil([&] { return (palette = ShownAttributePalette()) != nullptr; }))
      << "the View menu shows no attribute palette";
  if (palette) places.palette = palette->frameGeometry();
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  EXPECT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
  journey.EndProgram();
  std::ifstream in(journey.SettingsFile(), std::ios::binary);
  *settings = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return places;
}

std::string Shown(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The command popup window and the attribute palette left on a screen that
// is gone now (far right and below, far left and above) come back whole on
// the screen there is; the places they come to are kept, and the next start
// puts them there again to the pixel. The settings the windows do not own
// stay as they were.
TEST(SettingsJourney, FloatingWindowsLeftOnAScreenGoneSinceComeBackOnTheScreen) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  std::string settings;
  FloatingPlaces first;
  {
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "PopupPos", std::string("4810,3905"));
    journey.SetSetting("AtrPalette", "xOrg", static_cast<std::uint32_t>(-2613));
    journey.SetSetting("AtrPalette", "yOrg", static_cast<std::uint32_t>(-1707));
    journey.SetSetting("General", "nMaxMRU", 7u);
    first = ShowFloatingWindowsAndEnd(journey, &settings);
  }
  EXPECT_TRUE(work.contains(first.popup)) << "the popup window is at " << Shown(first.popup);
  EXPECT_TRUE(work.contains(first.palette)) << "the attribute palette is at " << Shown(first.palette);
  EXPECT_EQ(KeptText(settings, "PopupPos"),
            std::to_string(first.popup.x()) + "," + std::to_string(first.popup.y()));
  EXPECT_EQ(KeptNumber(settings, "xOrg"), first.palette.x());
  EXPECT_EQ(KeptNumber(settings, "yOrg"), first.palette.y());
  EXPECT_EQ(KeptNumber(settings, "nMaxMRU"), 7);

  journeys::Journey journey(std::chrono::seconds(60));
  std::filesystem::create_directories(journey.SettingsFile().parent_path());
  std::ofstream(journey.SettingsFile(), std::ios::binary) << settings;
  std::string again;
  const FloatingPlaces second = ShowFloatingWindowsAndEnd(journey, &again);
  EXPECT_EQ(Shown(second.popup), Shown(first.popup));
  EXPECT_EQ(Shown(second.palette), Shown(first.palette));
}

// The bar layout of an earlier run whose first tool bar floated on a
// screen that is gone now: the bar comes back floating, whole on the
// screen, and the next start puts it there again.
TEST(SettingsJourney, AToolBarFloatedOnAScreenGoneSinceComesBackOnTheScreen) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  QByteArray layout;
  {
    // The layout as a main window with the program's first bar writes it.
    QMainWindow earlier;
    QToolBar* bar = earlier.addToolBar(QStringLiteral("bar"));
    bar->setObjectName(QStringLiteral("ToolBar0"));
    bar->addAction(QStringLiteral("x"));
    earlier.show();
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->setGeometry(QRect(work.right() + 2900, work.bottom() + 1700, 300, 30));
    bar->show();
    QApplication::processEvents();
    ASSERT_TRUE(bar->isFloating());
    layout = earlier.saveState();
  }
  const auto shown_bar = [](journeys::Journey& journey) -> QToolBar* {
    for (QToolBar* bar : journey.frame().findChildren<QToolBar*>(QStringLiteral("ToolBar0")))
      if (bar->isVisible()) return bar;
    return nullptr;
  };
  std::string settings;
  QRect first;
  {
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("ToolBar", "State", std::vector<std::uint8_t>(layout.begin(), layout.end()));
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    QToolBar* bar = nullptr;
    ASSERT_TRUE(journey.WaitUntil([&] { return (bar = shown_bar(journey)) != nullptr; })) << "no first tool bar shows";
    EXPECT_TRUE(bar->isFloating());
    first = bar->frameGeometry();
    EXPECT_TRUE(work.contains(first)) << "the floating bar is at " << Shown(first);
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
    EXPECT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
    journey.EndProgram();
    std::ifstream in(journey.SettingsFile(), std::ios::binary);
    settings = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  journeys::Journey journey(std::chrono::seconds(60));
  std::filesystem::create_directories(journey.SettingsFile().parent_path());
  std::ofstream(journey.SettingsFile(), std::ios::binary) << settings;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QToolBar* bar = nullptr;
  ASSERT_TRUE(journey.WaitUntil([&] { return (bar = shown_bar(journey)) != nullptr; }));
  EXPECT_TRUE(bar->isFloating());
  EXPECT_EQ(Shown(bar->frameGeometry()), Shown(first));
}

}  // namespace
