// The dialogs of rendering, lights, materials, sun studies, take-off and
// the file lists that no menu item opens by itself, reached as a user
// reaches them: a button or the right button inside another dialog, a
// selection first, a picture rendered first, a file of their kind. Each
// lies on the screen with its frame, its buttons and every page of its
// tabs, on whichever screen the journey runs; the rows of
// journeys/dialog_rows.h that name a start here must be opened by it. The
// ways of one start share one program.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_reach_ways.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"
#include "journeys/raytrace_steps.h"

namespace {

using journeys::At;
using journeys::CheckModalsDuring;
using journeys::ClassOf;
using journeys::ClickedThrough;
using journeys::ExpectRowsOpened;
using journeys::FileGiven;
using journeys::FiguresDrawing;
using journeys::FitChecker;
using journeys::MenuItem;
using journeys::PlainText;
using journeys::Right;
using journeys::Typed;
using journeys::WalkWays;
using journeys::Way;

using Through = std::function<bool(FitChecker&, QWidget*)>;

// The visible, usable button of the dialog with this text (mnemonics and
// half-width kana aside); null when none.
QAbstractButton* ButtonOf(QWidget* dialog, const char* text) {
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && PlainText(button->text()) == PlainText(QString::fromUtf8(text)))
      return button;
  return nullptr;
}

// The control of the shown dialog with this id (or the button with this
// text), on whichever page of its tabs it lies (that page clicked, as a
// user finds it); null when none.
QWidget* ControlOnSomePage(journeys::Journey& journey, QWidget* dialog, int id, const char* text) {
  const auto find = [&]() -> QWidget* { return text ? ButtonOf(dialog, text) : journeys::DialogControl(journey, id); };
  if (QWidget* shown = find()) return shown;
  for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    for (int page = 0; page < tabs->count(); ++page) {
      if (!tabs->isTabEnabled(page)) continue;
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
      if (QWidget* shown = find()) return shown;
    }
  }
  return nullptr;
}

// A click in the middle of the widget, on whatever child shows there (a
// control's picture may lie in a frame of its own).
void Press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QPoint middle = widget->rect().center();
  QWidget* shown = widget->childAt(middle);
  QWidget* target = shown ? shown : widget;
  QTest::mouseClick(target, button, keys, target->mapFrom(widget, middle));
}

// One dialog a button of another opens.
struct Opener {
  int control;             // the control clicked (when it has no text here)
  const char* text;        // the button clicked, by its text
  const char* what;
  // Within the dialog it opens: a control of that one pressed with the
  // right button, whose dialog is checked too (0: none).
  int inner = 0;
  const char* inner_what = "";
};

// In a dialog of this class, each opener clicked in turn (its page of
// tabs found first); the dialogs they open are checked and closed with
// Escape, then the dialog too, as every dialog.
Through OpenersOf(journeys::Journey& journey, const char* class_name, std::vector<Opener> openers) {
  return [&journey, class_name, openers](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QString::fromLatin1(class_name)) return false;
    const QPointer<QWidget> alive(dialog);
    for (const Opener& opener : openers) {
      if (!alive || !alive->isVisible()) break;
      QWidget* control = ControlOnSomePage(journey, alive, opener.control, opener.text);
      if (!control) {
        ADD_FAILURE() << class_name << " has no control " << opener.control << " (" << opener.what << ")";
        continue;
      }
      checker.Now(QString::fromUtf8(opener.what));
      const auto inside = [&checker, &journey, &opener](QWidget*) {
        if (!opener.inner) return;
        QWidget* area = journeys::DialogControl(journey, opener.inner);
        if (!area) {
          ADD_FAILURE() << "the dialog of " << opener.what << " has no control " << opener.inner;
          return;
        }
        checker.Now(QString::fromUtf8(opener.inner_what));
        CheckModalsDuring(checker, [area] { Press(area, Qt::RightButton); });
      };
      CheckModalsDuring(checker, [control] { Press(control); }, inside);
    }
    return false;
  };
}

// The material property dialog's import, and in it the browse button
// pressed with Ctrl and Shift held, which offers the drawings open in the
// program instead of a file.
Through ImportOfTheMaterialProperty() {
  return [](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CMaterialPropertyDlg")) return false;
    QAbstractButton* import = ButtonOf(dialog, "ｲﾝﾎﾟｰﾄ(&I)...");
    if (!import) {
      ADD_FAILURE() << "the material property dialog has no import button";
      return false;
    }
    checker.Now(QStringLiteral("MPROP > インポート"));
    CheckModalsDuring(checker, [import] { Press(import); }, [&checker](QWidget* shown) {
      QAbstractButton* browse = ButtonOf(shown, "参照(&C)...");
      if (!browse) {
        ADD_FAILURE() << "the import dialog has no browse button";
        return;
      }
      checker.Now(QStringLiteral("MPROP > インポート > Ctrl+Shift 参照"));
      CheckModalsDuring(checker, [browse] { Press(browse, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier); });
    });
    return false;
  };
}

// A click of the left button on the status bar's pane of the material,
// whose picker is checked (and closed) as every dialog.
std::function<void(journeys::Journey&, FitChecker&)> MaterialPane() {
  return [](journeys::Journey& journey, FitChecker& checker) {
    QWidget* pane = journey.frame().findChild<QWidget*>(QStringLiteral("StatusPane13"));
    if (!pane || !pane->isVisible()) {
      ADD_FAILURE() << "the status bar shows no pane of the material";
      return;
    }
    checker.Now(QStringLiteral("the status bar's material"));
    Press(pane);
    journey.WaitUntil([&checker] { return checker.seen().count(QStringLiteral("CMaterialPickerDlg")) > 0; }, 5000);
  };
}

TEST(DialogReachFitJourney, DialogsOfLightsAndMaterialsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  // A drawing whose render file beside it holds lights of another
  // version's size: 1 entry of 8 bytes, at index 1. The compound drawing
  // reads the file beside it.
  const std::filesystem::path other = journey.WriteDrawing("OTHER.MPZ");
  {
    std::ofstream mml(journey.folder() / "OTHER.mml", std::ios::binary);
    const std::int32_t head[] = {1, 8, 1};
    mml.write(reinterpret_cast<const char*>(head), sizeof head);
    mml.write("\0\0\0\0\0\0\0\0", 8);
  }
  const std::string other_path = other.string();
  journey.Start(FiguresDrawing(journey));
  const std::vector<Way> ways = {
      {"LLIB",
       {Typed("LLIB")},
       OpenersOf(journey, "CLightLibraryDlg",
                 {{1729, nullptr, "LLIB > 参照(U)", 1661, "LLIB > 参照(U) > the preview's right button"},
                  {1717, nullptr, "LLIB > 参照(A)", 1658, "LLIB > 参照(A) > the curve's right button"}})},
      // The material property of the figures selected first.
      {"MPROP", {At(15000, 20000), Typed("MPROP")}, ImportOfTheMaterialProperty()},
      {"the material pane", {}, {}, {}, MaterialPane()},
      {"OTHER.MPZ", {MenuItem("ファイル/開く")}, FileGiven("", other_path.c_str(), false)},
  };
  ExpectRowsOpened("lights", WalkWays(journey, ways));
}

// The ray-trace window's picture saved (its colour dialog), a camera added
// and the continuous rendering of the cameras, a rendering whose
// background picture is missing.
TEST(DialogReachFitJourney, DialogsOfRenderingFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "IdleSel", 1u);
  ASSERT_NO_FATAL_FAILURE(journeys::StartOnCuboid(journey, 40, 30));
  const std::string picture = (journey.folder() / "PICTURE.bmp").string();
  const auto save_picture = [&picture](journeys::Journey& journey, FitChecker& checker) {
    QMdiSubWindow* window = nullptr;
    journey.WaitUntil([&] { return (window = journeys::RayTraceSubWindow(journey)) != nullptr; }, 10000);
    if (!window) {
      ADD_FAILURE() << "開始 opened no ray-trace window";
      return;
    }
    EXPECT_TRUE(journeys::WaitForRenderingEnd(journey, window, 60000)) << window->windowTitle().toStdString();
    checker.Now(QStringLiteral("the ray-trace window's 名前をつけて保存"));
    const Through given = FileGiven("", picture.c_str(), true);
    checker.Through([&checker, given](QWidget* dialog) { return given(checker, dialog); });
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
    journey.WaitUntil([&] { return std::filesystem::exists(picture); }, 10000);
    EXPECT_TRUE(std::filesystem::exists(picture)) << "no picture saved";
  };
  const Through camera = [&journey](FitChecker&, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CCameraDlg")) return false;
    // A camera added from the view, named, kept with 現在窓.
    journeys::ClickControl(journey, 1687);
    journeys::TypeOverControl(journey, 1123, "CAM1");
    journeys::ClickControl(journey, 1738);
    journeys::ClickControl(journey, 1674);
    return true;
  };
  // A background picture that is not there: the next rendering lists it
  // before it starts.
  const std::string missing = (journey.folder() / "NOSKY.bmp").string();
  const Through background = [&journey, &missing](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CBackGroundDlg")) return false;
    // Its page of the plain background, wherever the tabs stand.
    if (!ControlOnSomePage(journey, dialog, 1656, nullptr)) return false;
    journeys::ClickControl(journey, 1656);  // 画像
    journeys::TypeOverControl(journey, 1757, missing.c_str());
    return ClickedThrough("OK")(checker, dialog);
  };
  const std::vector<Way> ways = {
      {"開始", {MenuItem("レンダリング/開始")}, {}, {}, save_picture},
      {"カメラ", {MenuItem("レンダリング/カメラ")}, camera},
      {"連続レンダリング", {MenuItem("レンダリング/連続レンダリング")}},
      {"SETBG", {Typed("SETBG")}, background},
      {"開始 without the background's picture", {MenuItem("レンダリング/開始")}},
  };
  ExpectRowsOpened("render", WalkWays(journey, ways));
}

// The sun studies' sheet and chart result, the take-off item, the
// drawing's property import, the file list's types and the print list's
// window.
TEST(DialogReachFitJourney, DialogsOfStudiesAndListsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("Shadow", "MeasurePoint", 0u);
  // A print list naming a drawing that is not there: its window logs it.
  const std::filesystem::path list = journey.folder() / "plans.txt";
  {
    std::ofstream out(list, std::ios::binary);
    out << (journey.folder() / "MISSING.MPX").string() << "\r\n";
  }
  const std::string list_path = list.string();
  journey.Start(FiguresDrawing(journey));

  const Through chart = [&journey](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CSunChartDlg")) return false;
    journeys::TypeOverControl(journey, 1067, "35");  // the latitude
    return ClickedThrough("OK")(checker, dialog);
  };
  const Through add_item = [](FitChecker&, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CTakeOffMasterDlg")) return false;
    for (QToolBar* bar : dialog->findChildren<QToolBar*>())
      for (QAction* action : bar->actions())
        if (action->toolTip() == QStringLiteral("アイテム追加") && bar->widgetForAction(action)) {
          Press(bar->widgetForAction(action));
          return true;
        }
    ADD_FAILURE() << "the take-off master shows no tool button アイテム追加";
    return false;
  };
  const Through print_list = [&list_path](FitChecker&, QWidget* dialog) {
    if (qobject_cast<QFileDialog*>(dialog)) {
      journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(list_path));
      return true;
    }
    if (ClassOf(dialog) == QStringLiteral("PrintListWindow")) return false;
    // The page setup, answered with its OK.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
      if (QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok)) {
        Press(ok);
        return true;
      }
    return false;
  };
  const auto file_types = [](journeys::Journey& journey, FitChecker& checker) {
    QWidget* browser = nullptr;
    for (QWidget* w : journeys::ToolWindows(journey))
      if (ClassOf(w) == QStringLiteral("BrowserWindow")) browser = w;
    if (!browser) {
      ADD_FAILURE() << "ファイル一覧 shows no window";
      return;
    }
    checker.Now(QStringLiteral("ファイル一覧 > 表示 > ファイル種別の選択"));
    CheckModalsDuring(checker, [browser] {
      journeys::WindowMenu(browser, QStringLiteral("表示"), QStringLiteral("ファイル種別の選択..."));
    });
  };
  // The time shadow dialog comes back once the walk of its "..." buttons
  // has closed the text size they open: its 倍率表 then opens the sheet
  // (from the event loop, once the dialog has closed).
  const auto sheet = [](journeys::Journey& journey, FitChecker& checker) {
    QAbstractButton* button = nullptr;
    journey.WaitUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && ClassOf(w) == QStringLiteral("CSunTimeDlg")) button = ButtonOf(w, "倍率表(&B)...");
      return button != nullptr;
    }, 5000);
    if (!button) {
      ADD_FAILURE() << "the time shadow dialog shows no 倍率表";
      return;
    }
    checker.Now(QStringLiteral("時刻日影図 > 倍率表"));
    Press(button);
    journey.WaitUntil([&checker] { return checker.seen().count(QStringLiteral("CSunSheetDlg")) > 0; }, 5000);
  };
  const std::vector<Way> ways = {
      {"時刻日影図", {MenuItem("補助/時刻日影図")}, {}, {}, sheet},
      {"日影チャート", {MenuItem("補助/日影チャート"), Typed("*23000,27000"), Right()}, chart},
      {"数量集計マスター管理", {MenuItem("補助/数量集計マスター管理")}, add_item},
      {"図面設定", {MenuItem("ファイル/図面設定")},
       OpenersOf(journey, "DrawingSettingsSheet", {{0, "ｲﾝﾎﾟｰﾄ(&I)", "図面設定 > インポート"}})},
      {"ファイル一覧", {MenuItem("ファイル/ファイル一覧")}, {}, {}, file_types},
      {"リストから印刷", {MenuItem("ファイル/連続印刷/リストから印刷")}, print_list},
  };
  ExpectRowsOpened("studies and lists", WalkWays(journey, ways));
}

}  // namespace
