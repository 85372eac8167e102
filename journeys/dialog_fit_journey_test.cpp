// The dialogs and windows of the program, opened as a user opens them on
// the screen the journey runs on (1280 x 1024; a laptop's 1366 x 768;
// 1920 x 1080 scaled by 2, which the program sees as 960 x 540): every item
// of every menu clicked and the dialogs the buttons of each dialog open, the
// option dialogs of typed commands, the settings sheets and the main
// window; each lies on the screen with its frame and all its buttons. The
// dialog classes of the sources are listed against rows that say how each
// is reached, so that a dialog added later is noticed.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "app/qt/main_window.h"
#include "imageeditor/journeys/qt/qrx_dialog_rows.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_rows.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"
#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ButtonsOffScreen;
using journeys::ClassOf;
using journeys::ExpectOnTheScreen;
using journeys::FitChecker;
using journeys::JourneyScreen;
using journeys::SeenClasses;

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
    QList<QPointer<QWidget>> opened;
    for (QWidget* window : new_tools()) opened << window;
    for (const QPointer<QWidget>& window : opened) {
      journey.WaitUntil([window] { return !window || QTest::qWaitForWindowExposed(window, 1); }, 3000);
      if (window && window->isVisible()) checker.Check(window, 1);
    }
    checker.HaveShownDialog();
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

const journeys::DialogRow* RowOf(const QString& class_name) {
  for (const journeys::DialogRow& row : journeys::kDialogRows)
    if (class_name == QLatin1String(row.class_name)) return &row;
  return nullptr;
}

// The walk of a group of menus: every dialog class it opens has a row that
// gives a menu, and every row that gives one of these menus is opened.
void WalkGroup(std::size_t group) {
  SeenClasses seen;
  for (const QString& top : MenuGroups()[group]) seen.merge(EveryDialogOfTheMenuFits(top));
  for (const auto& [name, item] : seen) {
    // Qt's own dialogs (file, print, message boxes) have no class of ours.
    if (name.startsWith(QLatin1Char('Q'))) continue;
    const journeys::DialogRow* row = RowOf(name);
    EXPECT_TRUE(row && row->menu) << name.toStdString() << ", opened by " << item.toStdString()
                                  << ", has no row that gives its menu in journeys/dialog_rows.h";
  }
  for (const journeys::DialogRow& row : journeys::kDialogRows)
    if (row.menu && MenuGroups()[group].contains(QString::fromUtf8(row.menu)))
      EXPECT_TRUE(seen.count(QString::fromLatin1(row.class_name)))
          << "the walk of " << row.menu << " no longer opens " << row.class_name;
}

TEST(DialogFitJourney, EveryDialogOfTheFileEditAndViewMenusFits) { WalkGroup(0); }
TEST(DialogFitJourney, EveryDialogOfTheDrawMenuFits) { WalkGroup(1); }
TEST(DialogFitJourney, EveryDialogOfTheTextFigureAndLineMenusFits) { WalkGroup(2); }
TEST(DialogFitJourney, EveryDialogOfTheAttributeLayerAndAidMenusFits) { WalkGroup(3); }
TEST(DialogFitJourney, EveryDialogOfThe3DAndRenderMenusFits) { WalkGroup(4); }
TEST(DialogFitJourney, EveryDialogOfTheOptionWindowAndHelpMenusFits) { WalkGroup(5); }

// The classes the sources declare, each with its bases (names without
// their namespaces or template arguments), from every source of the
// program below `root` but those of the folders left out and of the tests.
std::map<std::string, std::vector<std::string>> DeclaredClasses(const std::filesystem::path& root,
                                                                const std::set<std::string>& left_out) {
  std::map<std::string, std::vector<std::string>> classes;
  const auto last_name = [](std::string name) {
    if (const std::size_t lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
  };
  for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      const std::string relative = std::filesystem::relative(it->path(), root).string();
      if (name == "tests" || name == "testing" || name.rfind("build", 0) == 0 || name[0] == '.' ||
          left_out.count(relative))
        it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if ((ext != ".h" && ext != ".cpp") || name.find("gallery") != std::string::npos) continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    for (std::size_t at = src.find("class "); at != std::string::npos; at = src.find("class ", at + 6)) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(src[at - 1])) || src[at - 1] == '_')) continue;
      std::size_t i = at + 6;
      const auto skip_space = [&] {
        while (i < src.size() && std::isspace(static_cast<unsigned char>(src[i]))) ++i;
      };
      skip_space();
      const std::size_t name_start = i;
      while (i < src.size() && (std::isalnum(static_cast<unsigned char>(src[i])) || src[i] == '_' || src[i] == ':')) {
        if (src[i] == ':' && (i + 1 >= src.size() || src[i + 1] != ':')) break;
        i += src[i] == ':' ? 2 : 1;
      }
      const std::string declared = last_name(src.substr(name_start, i - name_start));
      skip_space();
      if (src.compare(i, 5, "final") == 0) {
        i += 5;
        skip_space();
      }
      if (declared.empty() || i >= src.size() || src[i] != ':') continue;
      const std::size_t end = src.find_first_of("{;", i);
      if (end == std::string::npos || src[end] != '{') continue;
      std::vector<std::string> bases;
      std::stringstream list(src.substr(i + 1, end - i - 1));
      for (std::string base; std::getline(list, base, ',');) {
        for (const char* access : {"public", "protected", "private", "virtual"})
          if (const std::size_t p = base.find(access); p != std::string::npos) base.erase(p, std::strlen(access));
        base.erase(0, base.find_first_not_of(" \t\r\n"));
        bases.push_back(last_name(base));
      }
      classes.emplace(declared, bases);
    }
  }
  return classes;
}

// The dialog classes among them: those made from Qt's dialogs or from the
// dialog model, through any number of bases.
std::set<std::string> DialogClasses(const std::map<std::string, std::vector<std::string>>& classes) {
  std::set<std::string> dialogs = {"QDialog", "QFileDialog", "QMessageBox", "QProgressDialog",
                                   "QInputDialog", "QWizard", "DialogModel"};
  const std::set<std::string> roots = dialogs;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, bases] : classes)
      if (!dialogs.count(name) &&
          std::any_of(bases.begin(), bases.end(), [&](const std::string& b) { return dialogs.count(b) > 0; }))
        grew = dialogs.insert(name).second || grew;
  }
  for (const std::string& root : roots) dialogs.erase(root);
  return dialogs;
}

// Every dialog class of ORVANE's sources has its row, so that a dialog
// added later is noticed: its row says which walk opens it, or how a user
// reaches it. Every row names a class of the sources.
TEST(DialogFitJourney, EveryDialogClassOfTheSourcesHasARow) {
  const auto classes = DeclaredClasses(ORV_SOURCE_ROOT, {"imageeditor", "housecheck", "journeys", "fuzz", "bench"});
  const std::set<std::string> dialogs = DialogClasses(classes);
  ASSERT_GT(dialogs.size(), 100u) << "the sources were not found at " << ORV_SOURCE_ROOT;
  for (const std::string& name : dialogs)
    EXPECT_NE(RowOf(QString::fromStdString(name)), nullptr)
        << "the dialog class " << name << " has no row in journeys/dialog_rows.h";
  for (const journeys::DialogRow& row : journeys::kDialogRows) {
    EXPECT_TRUE(classes.count(row.class_name)) << "the row " << row.class_name << " names no class of the sources";
    EXPECT_TRUE((row.menu == nullptr) != (row.reached == nullptr)) << row.class_name << " gives a menu or a way";
  }
}

// The same for QRX's sources and its rows.
TEST(DialogFitJourney, EveryDialogClassOfQrxHasARow) {
  const std::filesystem::path root = std::filesystem::path(ORV_SOURCE_ROOT) / "imageeditor";
  const auto classes = DeclaredClasses(root, {"journeys"});
  const std::set<std::string> dialogs = DialogClasses(classes);
  ASSERT_GT(dialogs.size(), 30u) << "the sources were not found at " << root;
  for (const std::string& name : dialogs) {
    bool has_row = false;
    for (const journeys::DialogRow& row : imageeditor::kQrxDialogRows) has_row = has_row || name == row.class_name;
    EXPECT_TRUE(has_row) << "the dialog class " << name << " has no row in imageeditor/journeys/qt/qrx_dialog_rows.h";
  }
  for (const journeys::DialogRow& row : imageeditor::kQrxDialogRows) {
    EXPECT_TRUE(classes.count(row.class_name)) << "the row " << row.class_name << " names no class of the sources";
    EXPECT_TRUE((row.menu == nullptr) != (row.reached == nullptr)) << row.class_name << " gives a menu or a way";
  }
}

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
