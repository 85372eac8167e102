// The option dialogs of the commands, the settings sheets and the main
// window, opened as a user opens them on the screen the journey runs on
// (1280 x 1024; a laptop's 1366 x 768; 1920 x 1080 scaled by 2, which the
// program sees as 960 x 540): each lies on the screen with its frame and
// all its buttons.
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"
#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ButtonsOffScreen;

// The screen the program sees: the journey's own ("ORV_JOURNEY_SCREEN",
// width x height after scaling), else the journeys' 1280 x 1024.
QSize JourneyScreen() {
  const char* named = std::getenv("ORV_JOURNEY_SCREEN");
  const QStringList sides = QString::fromLatin1(named ? named : "1280x1024").split(QLatin1Char('x'));
  return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

// Where the window lies with its frame: the window manager's once known,
// else with the title bar and borders a window manager adds.
QRect WithFrame(const QWidget* window) {
  return window->geometry().marginsAdded(platform::WindowFrameMargins(window));
}

// The window's frame and its buttons within the work area; under a window
// manager once it has framed the window (offscreen windows have their
// frame at once).
void ExpectOnTheScreen(journeys::Journey& journey, QWidget* window, const QString& what) {
  journey.WaitUntil([window] { return window->frameGeometry() != window->geometry(); }, 3000);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect at = WithFrame(window);
  EXPECT_TRUE(work.contains(at)) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" lies at " << at.x() << ", " << at.y() << ", " << at.width() << " x "
                                 << at.height() << " with its frame, beyond the work area " << work.width()
                                 << " x " << work.height();
  const QStringList outside = ButtonsOffScreen(window);
  EXPECT_TRUE(outside.isEmpty()) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString();
}

// The mouse rests low in the view, where a dialog placed at the cursor
// opens.
void RestMouseLowInTheView(journeys::Journey& journey) {
  const journeys::DrawingPoint low = journey.ViewPoint(0.5, 0.95);
  int px = 0, py = 0;
  journey.ViewPixel(low, &px, &py);
  QCursor::setPos(journey.view()->mapToGlobal(QPoint(px, py)));
  journey.Move(low);
}

TEST(DialogFitJourney, OptionDialogsFitTheScreen) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), JourneyScreen()) << "the journey runs on another screen";
  const char* commands[] = {"DIM",  "LEADER", "ARROW",  "TEXT",  "HATCH", "PAINT",   "WALL",   "DOOR",
                            "BOX",  "DIMMESH", "HEIGHT", "COLOR", "LAYER", "LOFFKEY", "SETENV"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    journey.AnswerNextDialog([&](QWidget* dialog) {
      ExpectOnTheScreen(journey, dialog, QString::fromLatin1(command));
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    journey.TypeLine(QString::fromLatin1(command));
    EXPECT_TRUE(journey.answers_used()) << command << " showed no dialog";
    if (journey.answers_left() > 0) journey.AnswerNextDialog([](QWidget*) {});
    // Whatever the command does after its dialog, it ends.
    for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) journey.Escape();
    if (QWidget* left = journey.ActiveDialog()) QTest::keyClick(left, Qt::Key_Escape);
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  }
}

// The class of a dialog or window as its source declares it, without its
// namespaces: a dialog built from a template is named by its model.
QString ClassOf(QWidget* window) {
  const std::type_info* type = &typeid(*window);
  if (auto* built = dynamic_cast<ui::DialogWidget*>(window)) type = &typeid(built->model());
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  QString name = QString::fromLatin1(status == 0 && readable ? readable : type->name());
  std::free(readable);
  const int colons = name.lastIndexOf(QStringLiteral("::"));
  return colons < 0 ? name : name.mid(colons + 2);
}

// Each page of a sheet chosen on its tab as a user chooses it: it too
// lies on the screen.
void ExpectEveryPageOnTheScreen(journeys::Journey& journey, QWidget* dialog, const QString& what) {
  for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    for (int page = 0; page < tabs->count(); ++page) {
      if (!tabs->isTabEnabled(page)) continue;
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
      ExpectOnTheScreen(journey, dialog, what + QStringLiteral(" / ") + tabs->tabText(page));
    }
  }
}

// The dialogs and windows a walk brought up, by class, with the first
// item that brought each.
using SeenClasses = std::map<QString, QString>;

// Every dialog that comes up while a menu is walked lies on the screen
// with its frame, its buttons and every page of its tabs, is noted by its
// class, then is closed with Escape as a user closes it; the answer stays
// queued for the next one (a question that a closed dialog asks, too).
class FitChecker {
 public:
  explicit FitChecker(journeys::Journey& journey) : journey_(journey) {
    answer_ = [this](QWidget* dialog) {
      journey_.AnswerNextDialog(answer_);
      ++dialogs_;
      Check(dialog);
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    };
    journey_.AnswerNextDialog(answer_);
  }
  void Check(QWidget* window) {
    const QString what = item_ + QStringLiteral(" (") + ClassOf(window) + QStringLiteral(")");
    ExpectOnTheScreen(journey_, window, what);
    ExpectEveryPageOnTheScreen(journey_, window, what);
    seen_.emplace(ClassOf(window), item_);
  }
  void Now(const QString& item) { item_ = item; }
  int dialogs() const { return dialogs_; }
  const SeenClasses& seen() const { return seen_; }

 private:
  journeys::Journey& journey_;
  std::function<void(QWidget*)> answer_;
  QString item_;
  int dialogs_ = 0;
  SeenClasses seen_;
};

// The items that end the program or close its drawings, and those that
// start a rendering (which greys the menus while its window is there):
// their dialogs are reached by the journeys of their own.
const QStringList& NotWalked() {
  static const QStringList items = {QStringLiteral("閉じる"),     QStringLiteral("すべて閉じる"),
                                    QStringLiteral("アプリケーションの終了"), QStringLiteral("開始"),
                                    QStringLiteral("リハーサル"), QStringLiteral("連続レンダリング"),
                                    QStringLiteral("部分レンダリング")};
  return items;
}

// Clicks every item of the menu `top` in turn on a drawing with a line
// (3D editing on, so that its commands and dialogs are there); every
// dialog and window that comes up lies on the screen. Gives the classes
// seen.
SeenClasses EveryDialogOfTheMenuFits(const QString& top) {
  SCOPED_TRACE(top.toStdString());
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &r);
  }));
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen()) << "the journey runs on another screen";
  FitChecker checker(journey);
  for (const journeys::ReadMenuItem& item : journeys::MenuItemsOf(journey, top)) {
    const QString name = item.path.join(QStringLiteral(" > "));
    SCOPED_TRACE(name.toStdString());
    if (!journey.frame().isVisible()) {
      ADD_FAILURE() << "the main window closed before " << name.toStdString();
      break;
    }
    if (!item.enabled || item.id == 0 || NotWalked().contains(item.path.back())) continue;
    checker.Now(name);
    const int dialogs = checker.dialogs();
    const int beeps = journey.beeps();
    const int windows = journeys::DrawingWindowCount(journey);
    const std::set<QWidget*> tools = journeys::ToolWindows(journey);
    auto new_tools = [&] {
      std::set<QWidget*> now = journeys::ToolWindows(journey);
      for (QWidget* w : tools) now.erase(w);
      return now;
    };
    journey.Menu(item.path);
    // The item shows its sign: a dialog, a window, a command that runs, a
    // beep; a dialog a running command opens from the event loop comes
    // up while the program settles.
    journey.WaitUntil(
        [&] {
          return checker.dialogs() != dialogs || !new_tools().empty() || !journey.running_command().isEmpty() ||
                 journey.beeps() != beeps || journeys::DrawingWindowCount(journey) != windows;
        },
        1000);
    journey.Settle();
    for (QWidget* window : new_tools()) {
      journey.WaitUntil([window] { return QTest::qWaitForWindowExposed(window, 1); }, 3000);
      checker.Check(window);
    }
    journeys::BackToIdle(journey, windows, tools);
  }
  return checker.seen();
}

// The menus walked, a few to a program start.
const std::vector<QStringList>& MenuGroups() {
  static const std::vector<QStringList> groups = {
      {QStringLiteral("ファイル"), QStringLiteral("編集"), QStringLiteral("表示")},
      {QStringLiteral("作図")},
      {QStringLiteral("文字"), QStringLiteral("図形操作"), QStringLiteral("線分操作")},
      {QStringLiteral("属性"), QStringLiteral("レイヤ"), QStringLiteral("補助")},
      {QStringLiteral("３次元化"), QStringLiteral("レンダリング")},
      {QStringLiteral("オプション"), QStringLiteral("ウィンドウ"), QStringLiteral("ヘルプ")},
  };
  return groups;
}

void WalkGroup(std::size_t group) {
  SeenClasses seen;
  for (const QString& top : MenuGroups()[group]) seen.merge(EveryDialogOfTheMenuFits(top));
  for (const auto& [name, item] : seen) std::printf("seen %s by %s\n", name.toUtf8().constData(), item.toUtf8().constData());
}

TEST(DialogFitJourney, EveryDialogOfTheFileEditAndViewMenusFits) { WalkGroup(0); }
TEST(DialogFitJourney, EveryDialogOfTheDrawMenuFits) { WalkGroup(1); }
TEST(DialogFitJourney, EveryDialogOfTheTextFigureAndLineMenusFits) { WalkGroup(2); }
TEST(DialogFitJourney, EveryDialogOfTheAttributeLayerAndAidMenusFits) { WalkGroup(3); }
TEST(DialogFitJourney, EveryDialogOfThe3DAndRenderMenusFits) { WalkGroup(4); }
TEST(DialogFitJourney, EveryDialogOfTheOptionWindowAndHelpMenusFits) { WalkGroup(5); }

// DIM in the dimension-figure mode ("Dimension"/"Mode" 1) opens the
// dimension-figure dialog instead: it too lies on the screen, its OK and
// キャンセル within reach.
TEST(DialogFitJourney, DimensionFigureDialogFitsTheScreen) {
  journeys::Journey journey;
  journey.SetSetting("Dimension", "Mode", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QString title;
  QStringList outside;
  QStringList buttons;
  QRect geometry;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    outside = ButtonsOffScreen(dialog);
    geometry = dialog->frameGeometry();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) buttons << button->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  RestMouseLowInTheView(journey);
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no dialog";
  EXPECT_EQ(title, QStringLiteral("寸法線（寸法線図形）"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("OK")));
  EXPECT_LE(geometry.bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
  EXPECT_TRUE(outside.isEmpty()) << "the dialog \"" << title.toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString();
}

// The classic dimension dialog's "新 寸法線>>" switches to the taller
// dimension-figure dialog, which opens where the classic one stood, low on
// the screen by the mouse: it too lies on the screen.
TEST(DialogFitJourney, DimensionFigureDialogReachedByTheSwitchFitsTheScreen) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QString first, second;
  QStringList outside;
  QRect geometry;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    first = dialog->windowTitle();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text().remove(QStringLiteral("(&Q)")) == QStringLiteral("新 寸法線>>")) {
        journey.AnswerNextDialog([&](QWidget* figure) {
          second = figure->windowTitle();
          outside = ButtonsOffScreen(figure);
          geometry = figure->frameGeometry();
          QTest::keyClick(figure, Qt::Key_Escape);
        });
        return QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
      }
    }
    ADD_FAILURE() << "no switch button in " << first.toStdString();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  RestMouseLowInTheView(journey);
  journey.TypeLine(QStringLiteral("DIM"));
  EXPECT_TRUE(journey.answers_used()) << "DIM showed no dialog, or its switch none";
  EXPECT_EQ(first, QStringLiteral("寸法線"));
  ASSERT_EQ(second, QStringLiteral("寸法線（寸法線図形）")) << "the switch opened no figure dialog";
  EXPECT_TRUE(outside.isEmpty()) << "off screen: " << outside.join(", ").toStdString() << " in "
                                 << geometry.x() << ", " << geometry.y() << " " << geometry.width() << " x "
                                 << geometry.height();
  EXPECT_LE(geometry.bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
}

// The sheets and dialogs of the file menu, chosen with the mouse; each
// lies on the screen with its frame and its OK and キャンセル; a sheet's
// every page does, and the mouse reaches the buttons.
TEST(DialogFitJourney, FileMenuSheetsFitTheScreen) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen());
  for (const char* item : {"環境設定", "印刷の設定", "図面設定"}) {
    SCOPED_TRACE(item);
    journey.AnswerNextDialog([&](QWidget* dialog) {
      ExpectOnTheScreen(journey, dialog, QString::fromUtf8(item));
      if (item == std::string("環境設定")) {
        // The sheet keeps about its template's height of 195 dialog units
        // (eighths of a line), its pages scrolling within it.
        const int line = QFontMetrics(dialog->font()).height();
        EXPECT_LE(dialog->height(), 195 * line / 8 + 3 * line) << "the sheet is " << dialog->height() << " high";
      }
      for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
          ExpectOnTheScreen(journey, dialog, QString::fromUtf8(item) + QStringLiteral(" / ") + tabs->tabText(page));
        }
      }
      // Closed with its キャンセル as a user reaches it.
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journey.Menu({QStringLiteral("ファイル"), QString::fromUtf8(item)});
    ASSERT_TRUE(journey.answers_used()) << item << " showed no dialog";
    journey.WaitUntil([&journey] { return !journey.ActiveDialog(); });
    EXPECT_EQ(journey.ActiveDialog(), nullptr) << "キャンセル left " << journey.ActiveDialogTitle().toStdString();
  }
}

// The main window opens within the screen with its frame (on the first
// start it takes the work area).
TEST(DialogFitJourney, MainWindowFitsTheScreen) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen());
  ExpectOnTheScreen(journey, &journey.frame(), QStringLiteral("the main window"));
}

}  // namespace
