// The dialogs no menu item opens by itself, reached as a user reaches
// them: a typed keyword, picks on the view, a dialog passed on the way.
// Each lies on the screen with its frame, its buttons and every page of
// its tabs, on whichever screen the journey runs (see the walks of the
// menus); the rows of journeys/dialog_rows.h that name a start here must
// be opened by it, so that a way that no longer leads to its dialog is
// noticed. The ways of one start share one program.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QPointer>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/layer/qt/layer_list_window.h"
#include "commands/text/text_edit_dialogs.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_rows.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"

namespace {

using journeys::At;
using journeys::Step;
using journeys::Typed;

// One way to dialogs: its steps, and the dialogs on the way that are left
// to the steps (a modeless option dialog that a pick in the view answers)
// or answered (given back true when answered), not closed.
struct Way {
  const char* what;
  std::vector<Step> steps;
  std::function<bool(journeys::FitChecker&, QWidget*)> through = {};
  // After the steps: a further step of the way (a popup menu's item, say).
  std::function<void(journeys::Journey&)> then = {};
};

// A click of the right button (with Shift when asked) in the view; the
// popup menu it shows has this item clicked.
std::function<void(journeys::Journey&)> PopupItem(const char* item, int qt_modifiers) {
  return [item, qt_modifiers](journeys::Journey& journey) {
    bool chosen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (chosen || !menu || !menu->isVisible()) return;
      for (QAction* action : menu->actions())
        if (journeys::PlainText(action->text()) == journeys::PlainText(QString::fromUtf8(item))) {
          chosen = true;
          QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
          return;
        }
    });
    poll.start();
    journey.RightClick(journey.ViewPoint(0.9, 0.1), qt_modifiers);
    EXPECT_TRUE(journey.WaitUntil([&chosen] { return chosen; }, 5000)) << "no popup menu with " << item;
    journey.Settle();
  };
}

// Leaves open every dialog of these classes: the steps go on past them.
std::function<bool(journeys::FitChecker&, QWidget*)> LeaveOpen(std::set<QString> classes) {
  return [classes](journeys::FitChecker&, QWidget* dialog) { return classes.count(journeys::ClassOf(dialog)) > 0; };
}

// A dialog with a button of this text has it clicked (a mode chosen) and
// is left to the click.
std::function<bool(journeys::FitChecker&, QWidget*)> ClickedThrough(const char* text) {
  return [text](journeys::FitChecker&, QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->isEnabled() &&
          journeys::PlainText(button->text()) == journeys::PlainText(QString::fromUtf8(text))) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return true;
      }
    return false;
  };
}

// The file dialog is given this file (of this type, when saving), typed
// with Return; the sheet of its format that comes up while Return is
// handled, checked as every dialog is, is answered with OK (a file saved)
// or closed (an open given up).
std::function<bool(journeys::FitChecker&, QWidget*)> FileGiven(const char* type, const char* name, bool sheet_ok) {
  return [type, name, sheet_ok](journeys::FitChecker& checker, QWidget* dialog) {
    if (qobject_cast<QFileDialog*>(dialog)) {
      if (*type)
        journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), QString::fromUtf8(type));
      journeys::TypeFileNameAndReturn(dialog, QString::fromUtf8(name));
      return true;
    }
    if (!sheet_ok || journeys::ClassOf(dialog).startsWith(QLatin1Char('Q'))) return false;
    return ClickedThrough("OK")(checker, dialog);
  };
}

// In a dialog of these classes that holds a table, each item of the
// table's menu of the right button is chosen in turn, a click of the right
// button on a cell of its body first; the dialogs they open are checked
// and closed with Escape, then the table's dialog too.
std::function<bool(journeys::FitChecker&, QWidget*)> TableMenuItems(std::set<QString> classes, QStringList items) {
  return [classes, items](journeys::FitChecker& checker, QWidget* dialog) {
    if (!classes.count(journeys::ClassOf(dialog))) return false;
    const QPointer<QWidget> alive(dialog);
    for (const QString& item : items) {
      if (!alive || !alive->isVisible()) break;
      grid::GridWindowWidget* table = nullptr;
      for (grid::GridWindowWidget* t : alive->findChildren<grid::GridWindowWidget*>())
        if (t->isVisible()) table = table ? table : t;
      if (!table) {
        ADD_FAILURE() << journeys::ClassOf(dialog).toStdString() << " shows no table";
        break;
      }
      // The menu and the dialog its item opens run their own event loops
      // within the click: they are answered from a poll within them.
      std::set<QWidget*> handled;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) handled.insert(w);
      bool chosen = false;
      QTimer poll;
      poll.setInterval(20);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          if (chosen) return;
          for (QAction* action : menu->actions())
            if (journeys::PlainText(action->text()) == item && action->isEnabled()) {
              chosen = true;
              QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
              return;
            }
          QStringList shown;
          for (QAction* action : menu->actions())
            shown << journeys::PlainText(action->text()) + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
          ADD_FAILURE() << "the table's menu has no item " << item.toStdString()
                        << " that can be chosen: " << shown.join(QStringLiteral(", ")).toStdString();
          chosen = true;
          QTest::keyClick(menu, Qt::Key_Escape);
          return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || handled.count(modal) || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 1)) return;
        handled.insert(modal);
        const QPointer<QWidget> shown(modal);
        checker.Check(modal, 1);
        if (shown && shown->isVisible()) QTest::keyClick(shown, Qt::Key_Escape);
      });
      checker.Now(QStringLiteral("the table's ") + item);
      poll.start();
      QTest::mouseClick(table, Qt::RightButton, Qt::NoModifier, QPoint(table->width() / 2, table->height() / 2));
      poll.stop();
      EXPECT_TRUE(chosen) << "the right button on the table showed no menu";
    }
    if (alive && alive->isVisible()) QTest::keyClick(alive, Qt::Key_Escape);
    return true;
  };
}

// Runs `act`; each dialog that comes up meanwhile in its own event loop
// is checked from a poll, `inside` run on it, then closed with Escape.
void CheckModalsDuring(journeys::FitChecker& checker, const std::function<void()>& act,
                       const std::function<void(QWidget*)>& inside = {}, const QString& popup_item = {}) {
  std::set<QWidget*> handled;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) handled.insert(w);
  bool chosen = popup_item.isEmpty();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // A popup menu the act shows has this item clicked.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (chosen) return;
      for (QAction* action : menu->actions())
        if (journeys::PlainText(action->text()) == popup_item) {
          chosen = true;
          QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        }
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || handled.count(modal) || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 1)) return;
    handled.insert(modal);
    const QPointer<QWidget> shown(modal);
    checker.Check(modal, 1);
    if (shown && inside) inside(shown);
    if (shown && shown->isVisible()) QTest::keyClick(shown, Qt::Key_Escape);
  });
  poll.start();
  act();
  poll.stop();
  EXPECT_TRUE(chosen) << "no popup menu with " << popup_item.toStdString();
}

// The text modify dialog's button of the text's sources: its 記入エディタ表示
// opens the text editor.
std::function<bool(journeys::FitChecker&, QWidget*)> TextEditorOfTheModifyDialog(journeys::Journey& journey) {
  return [&journey](journeys::FitChecker& checker, QWidget* dialog) {
    if (journeys::ClassOf(dialog) != QStringLiteral("CTextModifyDlg")) return false;
    QWidget* source = journeys::DialogControl(journey, commands::text::CTextModifyDlg::kSourceButton);
    if (!source) {
      ADD_FAILURE() << "the text modify dialog has no button of the text's sources";
      return false;
    }
    checker.Now(QStringLiteral("TMOD > 記入エディタ表示"));
    CheckModalsDuring(
        checker, [source] { QTest::mouseClick(source, Qt::LeftButton, Qt::NoModifier, source->rect().center()); }, {},
        QStringLiteral("記入エディタ表示"));
    return false;  // closed then as every dialog
  };
}

// The layer list: the tool button of its options; a double click on a
// layer's picture, whose information window's プロパティ opens the
// layer's property sheet. Then the list is closed.
bool LayerListDialogs(journeys::FitChecker& checker, QWidget* dialog) {
  if (journeys::ClassOf(dialog) != QStringLiteral("LayerListWindow")) return false;
  constexpr int kOptions = 33060;  // the tool bar's command of the options
  QWidget* button = nullptr;
  for (QToolBar* bar : dialog->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->data().toInt() == kOptions) button = bar->widgetForAction(action);
  const QPointer<QWidget> alive(dialog);
  if (!button) {
    ADD_FAILURE() << "the layer list has no tool button of its options";
  } else {
    checker.Now(QStringLiteral("the layer list's options"));
    CheckModalsDuring(checker, [&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
  }
  QWidget* cell = nullptr;
  if (alive)
    for (auto* c : alive->findChildren<commands::layer::LayerCellWidget*>())
      if (c->isVisible() && !cell) cell = c;
  if (!cell) {
    ADD_FAILURE() << "the layer list shows no layer";
  } else {
    checker.Now(QStringLiteral("a layer's picture in the layer list"));
    const auto properties = [&checker](QWidget* info) {
      for (QAbstractButton* b : info->findChildren<QAbstractButton*>())
        if (b->isVisible() && journeys::PlainText(b->text()) == QStringLiteral("プロパティ")) {
          checker.Now(QStringLiteral("the layer's プロパティ"));
          CheckModalsDuring(checker, [b] { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); });
          return;
        }
    };
    CheckModalsDuring(checker, [cell] { QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center()); },
                      properties);
  }
  if (alive && alive->isVisible()) QTest::keyClick(alive, Qt::Key_Escape);
  return true;
}

// Walks each way on the started program, every dialog and window that
// comes up checked; after each, back to the idle program. Gives the
// classes seen.
journeys::SeenClasses WalkWays(journeys::Journey& journey, const std::vector<Way>& ways) {
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), journeys::JourneyScreen())
      << "the journey runs on another screen";
  journeys::FitChecker checker(journey);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    if (!journey.frame().isVisible()) {
      ADD_FAILURE() << "the main window closed before " << way.what;
      break;
    }
    checker.Now(QString::fromUtf8(way.what));
    checker.Through(way.through ? [&checker, &way](QWidget* dialog) { return way.through(checker, dialog); }
                                : std::function<bool(QWidget*)>());
    const int windows = journeys::DrawingWindowCount(journey);
    const std::set<QWidget*> tools = journeys::ToolWindows(journey);
    const int dialogs = checker.dialogs();
    for (const Step& step : way.steps) {
      journeys::RunSteps(journey, {step});
      journey.Settle();
    }
    // A dialog that a command asks for from the event loop comes up while
    // the program settles.
    journey.WaitUntil([&] { return checker.dialogs() != dialogs; }, 1500);
    std::set<QWidget*> now = journeys::ToolWindows(journey);
    for (QWidget* w : tools) now.erase(w);
    QList<QPointer<QWidget>> opened;
    for (QWidget* window : now) opened << window;
    for (const QPointer<QWidget>& window : opened) {
      journey.WaitUntil([window] { return !window || QTest::qWaitForWindowExposed(window, 1); }, 3000);
      if (window && window->isVisible()) checker.Check(window, 1);
    }
    if (way.then) way.then(journey);
    checker.Through({});
    journeys::BackToIdle(journey, windows, tools);
  }
  return checker.seen();
}

// Every row that names this start was opened by it; the classes seen are
// printed for whoever looks for a row's way.
void ExpectRowsOpened(const char* start, const journeys::SeenClasses& seen) {
  for (const auto& [name, item] : seen) std::printf("%s: %s by %s\n", start, qPrintable(name), qPrintable(item));
  for (const journeys::DialogRow& row : journeys::kDialogRows)
    if (row.start && std::string(row.start) == start)
      EXPECT_TRUE(seen.count(QString::fromLatin1(row.class_name)))
          << "the start " << start << " no longer opens " << row.class_name << " (" << row.reached << ")";
}

// A drawing with a line, a circle's worth of room and texts to pick (and
// a numeric text, when asked).
std::filesystem::path FiguresDrawing(journeys::Journey& journey, bool numeric_text = false) {
  return journey.WriteDrawing("PLAN.MPX", [numeric_text](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &r);
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("12", 5000, 10000, 0);
    if (numeric_text) doc.AddNumericText(1500, "1500", 5000, 15000, 0);
  });
}

TEST(DialogReachFitJourney, DialogsOfTypedCommandsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  // TMOD edits a numeric text as a value only when told to.
  journey.SetSetting("Text", "NumTextEdit", 1u);
  journey.Start(FiguresDrawing(journey, true));
  const std::vector<Way> ways = {
      {"RSEC", {Typed("RSEC")}},
      {"AACTIVE", {Typed("AACTIVE"), At(15000, 20000)}},
      {"PCIRCLE3", {Typed("PCIRCLE3")}, ClickedThrough("３点指定")},
      {"PARC3", {Typed("PARC3")}, ClickedThrough("３点指定")},
      {"TMOD", {Typed("TMOD"), At(5100, 5100)}, TextEditorOfTheModifyDialog(journey)},
      // A numeric text is modified as a value of its unit.
      {"TMOD 1500", {Typed("TMOD"), At(5100, 15100)}},
      {"JUMP", {journeys::MenuItem("ファイル/ジャンプ")}, {}, PopupItem("ｼﾞｬﾝﾌﾟﾘｽﾄ管理", Qt::ShiftModifier)},
      {"PROPERTY", {Typed("PROPERTY"), At(15000, 20000)}},
      {"TEDIT", {Typed("TEDIT"), At(5100, 10100)}, LeaveOpen({QStringLiteral("CTextEditModeDlg")})},
      {"REGOPT", {Typed("REGOPT")}},
      {"SNAS", {Typed("SNAS")}},
      {"dump", {Typed("dump")}},
      // The count counts the figures selected first.
      {"ADCOUNT", {At(15000, 20000), Typed("ADCOUNT")}},
  };
  ExpectRowsOpened("typed", WalkWays(journey, ways));
}

// The figure styles of the dimension, the leader and the street lines:
// their dialogs and the pages' "..." buttons.
TEST(DialogReachFitJourney, DialogsOfTheFigureStylesFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("Dimension", "Mode", 1u);
  journey.SetSetting("Leader", "Mode", 1u);
  journey.SetSetting("Street", "Mode", 1u);
  journey.Start(FiguresDrawing(journey));
  const std::vector<Way> ways = {{"DIM", {Typed("DIM")}}, {"LEADER", {Typed("LEADER")}}, {"DIMMESH", {Typed("DIMMESH")}}};
  ExpectRowsOpened("figure styles", WalkWays(journey, ways));
}

// The tables of lights and materials: the items of a table's menu of the
// right button that open a dialog; the dialogs of the layer list.
TEST(DialogReachFitJourney, DialogsOfTheTablesFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(FiguresDrawing(journey));
  // These tables keep the rows their program gives: no insert, delete,
  // sort or sub-label items.
  const QStringList items = {QStringLiteral("検索と置換")};
  const std::vector<Way> ways = {
      {"LTABLE", {Typed("LTABLE")}, TableMenuItems({QStringLiteral("CLightDlg")}, items)},
      {"MTABLE", {Typed("MTABLE")}, TableMenuItems({QStringLiteral("CMaterialDlg")}, items)},
      {"レイヤ一覧", {journeys::MenuItem("レイヤ/レイヤ一覧")}, LayerListDialogs},
  };
  ExpectRowsOpened("tables", WalkWays(journey, ways));
}

// The dialogs of 3D work: the 3D display sheet, which 3D opens from the 2D
// plan (on a 3D view it goes back to the plan); the hidden lines and the
// animation, which need a 3D view, on the south-east one.
TEST(DialogReachFitJourney, DialogsOfThe3DViewFit) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.SetSetting("General", "IdleSel", 1u);
  journeys::StartWith3D(journey, "SOLID.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &r);
  });
  const std::vector<Way> ways = {
      {"3D", {Typed("3D")}}, {"SE", {Typed("SE")}}, {"HIDE", {Typed("HIDE")}}, {"ANIMATE", {Typed("ANIMATE")}}};
  ExpectRowsOpened("3D view", WalkWays(journey, ways));
}

// Saved in each format that has a sheet, then opened again from it; an
// archive's list of drawings.
TEST(DialogReachFitJourney, SheetsOfFileFormatsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  // An archive holding a drawing, packed by Python's zipfile.
  const std::string folder = journey.folder().string() + "/";
  const std::string archive = folder + "PLANS.ZIP";
  {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z: z.write(sys.argv[2], 'INSIDE.MPX')"),
                  QString::fromStdString(archive), QString::fromStdString(journey.WriteDrawing("INSIDE.MPX").string())});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  }
  journey.Start(FiguresDrawing(journey));
  struct Format {
    const char* type;
    const char* file;
  };
  const Format formats[] = {{"JWCﾌｧｲﾙ", "PLAN.JWC"}, {"SFCﾌｧｲﾙ", "PLAN.SFC"}, {"AP202ﾌｧｲﾙ", "PLAN.P21"},
                            {"DWGﾌｧｲﾙ", "PLAN.DWG"}, {"MPPﾌｧｲﾙ", "PLAN.MPP"},    {"MPWﾌｧｲﾙ", "PLAN.MPW"}};
  std::vector<std::string> paths;
  for (const Format& f : formats) paths.push_back(folder + f.file);
  paths.push_back(folder + "LAST.MPX");
  std::vector<Way> ways;
  for (std::size_t i = 0; i < std::size(formats); ++i)
    ways.push_back({formats[i].file, {journeys::MenuItem("ファイル/名前をつけて保存")},
                    FileGiven(formats[i].type, paths[i].c_str(), true)});
  // Saved under a name of its own last, so that each file opened is not
  // the open drawing's.
  ways.push_back({"LAST.MPX", {journeys::MenuItem("ファイル/名前をつけて保存")},
                  FileGiven("ORVANE単一図面ﾌｧｲﾙ", paths.back().c_str(), true)});
  for (std::size_t i = 0; i < std::size(formats); ++i)
    ways.push_back({formats[i].file, {journeys::MenuItem("ファイル/開く")}, FileGiven("", paths[i].c_str(), false)});
  ways.push_back({"PLANS.ZIP", {journeys::MenuItem("ファイル/解凍読込")}, FileGiven("", archive.c_str(), false)});
  ExpectRowsOpened("file", WalkWays(journey, ways));
}

}  // namespace
