// Under a window manager, with the keys and the clicks going through the X
// server as a keyboard and a mouse send them (xdotool's XTEST events): the
// window manager decides which window is on top and which one the keys go
// to, so the windows a user works with must be on top and take the keys
// there, not only when the events are handed to the widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTreeView>

#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "fileio/browser/qt/browser_window.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/testing/qt/xdotool.h"
#include "view/qt/drawing_view.h"

namespace {

using platform::testing::kXdotool;

// Runs xdotool with these arguments on the journey's X server; fails the
// journey when it does not run.
void XInput(const QStringList& arguments) {
  const std::string failure = platform::testing::XdotoolFailure(arguments);
  ASSERT_TRUE(failure.empty()) << failure;
}

// The title the window system shows for a window (xdotool getwindowname).
QString WindowNameShown(QWidget* window) {
  QProcess xdotool;
  xdotool.start(QString::fromLatin1(kXdotool), {QStringLiteral("getwindowname"), QString::number(window->winId())});
  if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0) {
    ADD_FAILURE() << "xdotool getwindowname: " << xdotool.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// A key pressed and released on the keyboard: it goes to the window the
// window manager gave the focus.
void XKey(const char* key) { XInput({QStringLiteral("key"), QString::fromLatin1(key)}); }

// The pointer moved to a point of the screen and a button clicked there.
void XClick(QPoint global, int button) {
  XInput({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
          QStringLiteral("click"), QString::number(button)});
}

// The skip that keeps these journeys to a window manager's X server: the
// CMake mark runs them there; run by hand elsewhere they say why not.
bool UnderAWindowManager(std::string* why) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    *why = "needs an X server with a window manager (orv_under_window_manager)";
    return false;
  }
  if (!QFile::exists(QString::fromLatin1(kXdotool))) {
    *why = "needs xdotool";
    return false;
  }
  return true;
}

#define REQUIRE_WINDOW_MANAGER()                           \
  do {                                                     \
    std::string why;                                       \
    if (!UnderAWindowManager(&why)) GTEST_SKIP() << why;   \
  } while (false)

QWidget* TopWindowAt(QPoint global) { return QApplication::topLevelAt(global); }

// Notes a press of the mouse on any widget of a window.
class PressSeen : public QObject {
 public:
  explicit PressSeen(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PressSeen() override { qApp->removeEventFilter(this); }
  bool seen = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A second click soon after the first comes as a double click.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_)
      seen = true;
    return false;
  }

 private:
  QWidget* window_;
};

// A click on the main window where it does nothing (its status bar), as a
// user makes to bring it up. The window manager raises the window it is
// clicked in before it hands the press on, so once the press has come the
// windows stand as the click left them.
void ClickOnMainWindow(journeys::Journey& journey) {
  QStatusBar* bar = journey.frame().statusBar();
  ASSERT_TRUE(bar && bar->isVisible()) << "the main window shows no status bar";
  PressSeen press(&journey.frame());
  XClick(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2)), 1);
  ASSERT_TRUE(journey.WaitUntil([&] { return press.seen; }, 5000)) << "the click on the main window did not reach it";
}

// The command popup window is a tool window of the main window: it is on
// top of the main window from the start, before any right click, and a
// click on the main window leaves it there.
TEST(WindowManagerJourney, ThePopupStartsOverTheMainWindowAndStaysOverIt) {
  REQUIRE_WINDOW_MANAGER();
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  CCommandPopupWindow* popup = journey.frame().popup_window();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(journey.WaitUntil([&] { return popup->isVisible() && QTest::qWaitForWindowExposed(popup, 1); }))
      << "the popup window is not shown";
  const QPoint middle = popup->frameGeometry().center();
  ASSERT_TRUE(journey.frame().frameGeometry().contains(middle)) << "the popup window does not lie over the main window";
  EXPECT_TRUE(journey.WaitUntil([&] { return TopWindowAt(middle) == popup; }, 5000))
      << "the popup window starts under the main window";
  for (const char* click : {"first", "second"}) {
    SCOPED_TRACE(click);
    ClickOnMainWindow(journey);
    journey.Settle();
    EXPECT_EQ(TopWindowAt(popup->frameGeometry().center()), popup) << "the main window came over the popup window";
  }
}

TEST(WindowManagerJourney, RightClickInTheViewBringsThePopupOnTopAtTheCursor) {
  REQUIRE_WINDOW_MANAGER();
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  CCommandPopupWindow* popup = journey.frame().popup_window();
  ASSERT_NE(popup, nullptr);
  // The user right-clicks once the popup window is on the screen. Moved in
  // the moment between its show and the window manager's framing of it, its
  // own area would go to the cursor and its frame stand a title bar higher;
  // the next right click would then land on that title bar, whose menu
  // takes every later click and key. Exposed is not yet framed: on a loaded
  // machine the frame comes some time after.
  ASSERT_TRUE(journey.WaitUntil([&] {
    return popup->isVisible() && QTest::qWaitForWindowExposed(popup, 1) &&
           popup->frameGeometry() != popup->geometry();
  })) << "the popup window is not shown in its frame";

  for (const char* click : {"first", "second", "third"}) {
    SCOPED_TRACE(click);
    const journeys::DrawingPoint at = journey.ViewPoint(0.4, 0.4);
    int px = 0, py = 0;
    journey.ViewPixel(at, &px, &py);
    const QPoint cursor = journey.view()->mapToGlobal(QPoint(px, py));
    XClick(cursor, 3);
    const auto at_cursor = [&] { return (popup->frameGeometry().topLeft() - cursor).manhattanLength() <= 3; };
    EXPECT_TRUE(journey.WaitUntil(at_cursor, 5000))
        << "the popup window is at " << popup->frameGeometry().x() << "," << popup->frameGeometry().y()
        << ", the cursor at " << cursor.x() << "," << cursor.y();
    EXPECT_TRUE(journey.WaitUntil([&] { return TopWindowAt(popup->frameGeometry().center()) == popup; }, 5000))
        << "the popup window stays behind the main window";
    // A click on the main window gives it the activation and leaves the
    // popup window over it.
    ClickOnMainWindow(journey);
    journey.Settle();
    EXPECT_EQ(TopWindowAt(popup->frameGeometry().center()), popup) << "the main window came over the popup window";
  }
  // The keys still go to the drawing: a typed name shows in the command
  // line.
  XInput({QStringLiteral("type"), QStringLiteral("LINE")});
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QStringLiteral("LINE"); }, 5000))
      << "the command line shows \"" << journey.command_line().toStdString() << "\"";
}

std::string ShownRect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The main window's own area once the window manager has framed it and
// has had its say about where it stands: the same rectangle from one
// look to the next.
QRect FramedPlace(journeys::Journey& journey) {
  QWidget& frame = journey.frame();
  EXPECT_TRUE(journey.WaitUntil(
      [&] { return QTest::qWaitForWindowExposed(&frame, 1) && frame.frameGeometry() != frame.geometry(); }, 5000))
      << "the window manager put no frame round the main window";
  journey.Settle();
  return frame.geometry();
}

// Ends the program as a user does (ファイル > アプリケーションの終了) and
// gives back the settings file it wrote.
std::string EndAndKeepSettings(journeys::Journey& journey) {
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  EXPECT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
  journey.EndProgram();
  std::ifstream in(journey.SettingsFile(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The main window comes back at every start where it was left, to the
// pixel: from the stored place, after the window manager has moved it, and
// over three starts more, the frame the window manager adds never counted
// into the window's place.
TEST(WindowManagerJourney, TheMainWindowComesBackWhereItWasLeft) {
  REQUIRE_WINDOW_MANAGER();
  const QRect stored(101, 100, 900, 640);
  std::string settings;
  QRect left_at;
  {
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "Position", std::string("101,100,1001,740"));
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    EXPECT_EQ(ShownRect(FramedPlace(journey)), ShownRect(stored)) << "the stored place is not kept";
    // Moved, as a user drags it, to an odd place.
    XInput({QStringLiteral("windowmove"), QString::number(journey.frame().winId()), QStringLiteral("233"),
            QStringLiteral("157")});
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.frame().geometry().topLeft() != stored.topLeft(); }, 5000))
        << "the window manager did not move the main window";
    left_at = FramedPlace(journey);
    settings = EndAndKeepSettings(journey);
  }
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    journeys::Journey journey(std::chrono::seconds(60));
    std::filesystem::create_directories(journey.SettingsFile().parent_path());
    std::ofstream(journey.SettingsFile(), std::ios::binary) << settings;
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    EXPECT_EQ(ShownRect(FramedPlace(journey)), ShownRect(left_at));
    settings = EndAndKeepSettings(journey);
  }
}

// The polygonal circle's option dialog, opened again and again, shows the
// title its template gives followed by its mode's name, once.
TEST(WindowManagerJourney, PolygonalOptionDialogKeepsItsTitleAcrossOpenings) {
  REQUIRE_WINDOW_MANAGER();
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    QString title;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      if (QTest::qWaitForWindowExposed(dialog, 5000)) title = WindowNameShown(dialog);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    journey.TypeLine(QStringLiteral("CIRCLEP3"));
    ASSERT_TRUE(journey.answers_used()) << "CIRCLEP3 showed no dialog";
    EXPECT_EQ(title.toStdString(), "線分円(３点指定)");
    for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) journey.Escape();
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  }
}

// The shown top-level window of this title.
QWidget* ShownWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// Waits, as a user does, until the window has come up: shown, on screen
// and (within a moment) active, as the window manager maps and focuses a
// new window; the key is pressed whether or not it became active, as a
// user presses it.
void WaitUntilUp(journeys::Journey& journey, QWidget* window) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the window is not on screen";
  journey.WaitUntil([&] { return window->isActiveWindow(); }, 3000);
}

// Escape on the keyboard closes each list window of the rendering menu as
// it comes up, and once the user has clicked into its grid; the keys then
// go to the drawing again.
TEST(WindowManagerJourney, EscapeOnTheKeyboardClosesTheRenderListWindows) {
  REQUIRE_WINDOW_MANAGER();
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  struct Row {
    const char* family;  // the submenu of the rendering menu
    const char* title;
  };
  for (const Row& row : {Row{"ライト", "ライトの一覧"}, Row{"材質", "材質の一覧"}}) {
    for (const bool click_first : {false, true}) {
      SCOPED_TRACE(std::string(row.title) + (click_first ? ", clicked into" : ", as it comes up"));
      const QString title = QString::fromUtf8(row.title);
      journey.Menu({QStringLiteral("レンダリング"), QString::fromUtf8(row.family), QStringLiteral("一覧")});
      QWidget* window = nullptr;
      ASSERT_TRUE(journey.WaitUntil([&] { return (window = ShownWindow(title)) != nullptr; }))
          << "no window \"" << row.title << "\" came up";
      WaitUntilUp(journey, window);
      if (click_first) {
        auto* grid = window->findChild<grid::GridWindowWidget*>();
        ASSERT_NE(grid, nullptr);
        XClick(grid->mapToGlobal(grid->rect().center()), 1);
        ASSERT_TRUE(journey.WaitUntil([&] { return window->isActiveWindow(); }, 3000))
            << "a click into the window did not activate it";
      }
      XKey("Escape");
      EXPECT_TRUE(journey.WaitUntil([&] { return ShownWindow(title) == nullptr; }, 5000))
          << "Escape on the keyboard left the window open; the active window is \""
          << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none") << "\"";
      if (ShownWindow(title)) journey.ClickDialogButton(QStringLiteral("キャンセル"));
    }
  }
  XInput({QStringLiteral("type"), QStringLiteral("LINE")});
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QStringLiteral("LINE"); }, 5000))
      << "the command line shows \"" << journey.command_line().toStdString() << "\"";
}

fileio::browser::BrowserWindow* ShownBrowser() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* browser = qobject_cast<fileio::browser::BrowserWindow*>(w); browser && browser->isVisible())
      return browser;
  return nullptr;
}

// Escape on the keyboard closes the file list window as it comes up, and
// once the user has clicked into its folder tree.
TEST(WindowManagerJourney, EscapeOnTheKeyboardClosesTheFileListWindow) {
  REQUIRE_WINDOW_MANAGER();
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  for (const bool click_first : {false, true}) {
    SCOPED_TRACE(click_first ? "clicked into" : "as it comes up");
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("ファイル一覧")});
    fileio::browser::BrowserWindow* browser = nullptr;
    ASSERT_TRUE(journey.WaitUntil([&] { return (browser = ShownBrowser()) != nullptr; }))
        << "no file list window came up";
    WaitUntilUp(journey, browser);
    if (click_first) {
      XClick(browser->tree()->viewport()->mapToGlobal(QPoint(20, 10)), 1);
      ASSERT_TRUE(journey.WaitUntil([&] { return QApplication::focusWidget() == browser->tree(); }, 3000))
          << "the tree took no focus";
    }
    XKey("Escape");
    EXPECT_TRUE(journey.WaitUntil([] { return ShownBrowser() == nullptr; }, 5000))
        << "Escape on the keyboard left the file list window open; the active window is \""
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none") << "\"";
    if (ShownBrowser()) ShownBrowser()->close();
  }
}

}  // namespace
