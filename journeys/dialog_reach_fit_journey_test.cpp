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
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_reach_ways.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"

namespace {

using journeys::At;
using journeys::Step;
using journeys::CheckModalsDuring;
using journeys::ClickedThrough;
using journeys::ExpectRowsOpened;
using journeys::FileGiven;
using journeys::FiguresDrawing;
using journeys::LeaveOpen;
using journeys::PopupItem;
using journeys::SourceItemOfTheModifyDialog;
using journeys::TableMenuItems;
using journeys::Typed;
using journeys::WalkWays;
using journeys::Way;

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

TEST(DialogReachFitJourney, DialogsOfTypedCommandsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  // TMOD edits a numeric text as a value only when told to.
  journey.SetSetting("Text", "NumTextEdit", 1u);
  journey.Start(FiguresDrawing(journey, true));
  const std::vector<Way> ways = {
      // The command asks for the rectangle's base first; the right button
      // there shows its option dialog.
      {"RSEC", {Typed("RSEC"), journeys::Right()}},
      {"AACTIVE", {Typed("AACTIVE"), At(15000, 20000)}},
      {"PCIRCLE3", {Typed("PCIRCLE3")}, ClickedThrough("３点指定")},
      {"PARC3", {Typed("PARC3")}, ClickedThrough("３点指定")},
      {"TMOD", {Typed("TMOD"), At(5100, 5100)}, SourceItemOfTheModifyDialog(journey, "記入エディタ表示")},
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
