// The pickers of the status bar's panes and the dialogs that a button, a
// picture or a menu of the right button inside another dialog opens,
// reached as a user reaches them and checked as every dialog is (frame,
// buttons, every tab page) on whichever screen the journey runs; the rows
// of journeys/dialog_rows.h that name these starts must be opened by them.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QPointer>

#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/annotation/dimension_pages.h"
#include "commands/layer/blocks/block_list_dialogs.h"
#include "commands/layer/qt/layer_list_window.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_reach_ways.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/option_command_install.h"
#include "journeys/styled_drawings.h"
#include "ui/color_table.h"
#include "ui/qt/spin_widgets.h"

namespace {

using journeys::CheckModalsDuring;
using journeys::ClassOf;
using journeys::FitChecker;
using journeys::MenuItem;
using journeys::Typed;
using journeys::Way;

void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(widget, button, Qt::NoModifier, at);
}

// A press of this button on the status bar's pane: the picker it opens is
// checked and closed as every dialog.
std::function<void(journeys::Journey&)> PaneClicked(int pane, Qt::MouseButton button) {
  return [pane, button](journeys::Journey& journey) {
    auto* widget = journey.frame().findChild<QWidget*>(QStringLiteral("StatusPane%1").arg(pane));
    ASSERT_NE(widget, nullptr) << "the status bar has no pane " << pane;
    ASSERT_TRUE(widget->isVisible()) << "the status bar's pane " << pane << " is hidden";
    Click(widget, widget->rect().center(), button);
  };
}

// The visible button of this text (as read without its mnemonic and dots)
// within the dialog; a failure when there is none.
QAbstractButton* ButtonOf(QWidget* dialog, const char* text) {
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() &&
        journeys::PlainText(button->text()) == journeys::PlainText(QString::fromUtf8(text)))
      return button;
  ADD_FAILURE() << ClassOf(dialog).toStdString() << " has no button " << text;
  return nullptr;
}

// The file dialog that opens a file is given this one (typed, with
// Return); a folder or a name to save under is no place for it.
void FileOpened(QWidget* dialog, const std::string& path) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  if (!files || files->acceptMode() != QFileDialog::AcceptOpen || files->fileMode() == QFileDialog::Directory)
    return;
  journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(path));
}

// A click on the button; the dialogs it opens in their own event loop are
// checked and closed with Escape, a file dialog given the file (when one
// is given) instead.
void CheckWhatTheButtonOpens(FitChecker& checker, QWidget* button, const QString& what, const std::string& file = {}) {
  if (!button) return;
  checker.Now(what);
  CheckModalsDuring(
      checker, [button] { Click(button, button->rect().center()); },
      [file](QWidget* dialog) {
        if (!file.empty()) FileOpened(dialog, file);
      });
}

// In the dialog of this class, the button of this text is clicked; the
// file dialog it opens, if any, is given this file. Every other dialog is
// closed.
std::function<bool(FitChecker&, QWidget*)> ClickedIn(const char* dialog_class, const char* text,
                                                     std::string file = {}) {
  return [dialog_class, text, file](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QString::fromLatin1(dialog_class)) return false;
    if (QAbstractButton* button = ButtonOf(dialog, text))
      CheckWhatTheButtonOpens(checker, button,
                              QString::fromLatin1(dialog_class) + QStringLiteral(" > ") + QString::fromUtf8(text), file);
    // The click may have closed it; one left open is closed as every dialog.
    return false;
  };
}

// The block list's import from another drawing (of a block B1, given to
// its file dialog): B1 copied twice, the second time onto the B1 the first
// copy made, whose question of the same name is answered いいえ, which
// asks for a new name.
std::function<bool(FitChecker&, QWidget*)> BlockRenamedOnImport(journeys::Journey& journey, std::string source) {
  return [&journey, source](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CBlockListDlg")) return false;
    QAbstractButton* import = ButtonOf(dialog, "ｲﾝﾎﾟｰﾄ");
    if (!import) return false;
    const auto copied_twice = [&journey, &checker, source](QWidget* imports) {
      if (ClassOf(imports) != QStringLiteral("CBlockImportDlg")) {
        ADD_FAILURE() << "ｲﾝﾎﾟｰﾄ opened " << ClassOf(imports).toStdString();
        return;
      }
      using commands::layer::CBlockImportDlg;
      CheckWhatTheButtonOpens(checker, ButtonOf(imports, "ﾌｧｲﾙを開く"), QStringLiteral("ｲﾝﾎﾟｰﾄ > ﾌｧｲﾙを開く"), source);
      auto* blocks = qobject_cast<QListWidget*>(journeys::DialogControl(journey, CBlockImportDlg::kSourceList));
      if (!blocks || blocks->count() == 0) {
        ADD_FAILURE() << "the import shows no block of " << source;
        return;
      }
      QAbstractButton* copy = ButtonOf(imports, "> コピー >");
      if (!copy) return;
      // Each copy is of the block chosen in the list then.
      const auto chosen_and_copied = [blocks, copy] {
        Click(blocks->viewport(), blocks->visualItemRect(blocks->item(0)).center());
        Click(copy, copy->rect().center());
      };
      chosen_and_copied();
      checker.Now(QStringLiteral("ｲﾝﾎﾟｰﾄ > コピー of a block of a name the drawing has"));
      CheckModalsDuring(
          checker, chosen_and_copied,
          [&checker](QWidget* question) {
            // The dialog of the new name, when this poll comes on it
            // first, is checked and closed as every other.
            auto* box = qobject_cast<QMessageBox*>(question);
            QAbstractButton* no = box ? box->button(QMessageBox::No) : nullptr;
            if (!no) return;
            checker.Now(QStringLiteral("ｲﾝﾎﾟｰﾄ > コピー > いいえ"));
            CheckModalsDuring(checker, [no] { Click(no, no->rect().center()); });
          });
    };
    checker.Now(QStringLiteral("ブロックリスト > ｲﾝﾎﾟｰﾄ"));
    CheckModalsDuring(checker, [import] { Click(import, import->rect().center()); }, copied_twice);
    return false;
  };
}

// The dimension dialog's size page: its two 選択 buttons of the pictures,
// its templates, and the two dialogs of a spin box's menu of the right
// button (its step, a template added).
std::function<bool(FitChecker&, QWidget*)> DimensionSizeButtons(journeys::Journey& journey) {
  return [&journey](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("CDimensionDlg")) return false;
    QTabWidget* tabs = dialog->findChild<QTabWidget*>();
    int size_page = -1;
    for (int page = 0; tabs && page < tabs->count(); ++page)
      if (journeys::PlainText(tabs->tabText(page)) == journeys::PlainText(QStringLiteral("ｻｲｽﾞ"))) size_page = page;
    if (size_page < 0) {
      ADD_FAILURE() << "the dimension dialog has no size page";
      return false;
    }
    Click(tabs->tabBar(), tabs->tabBar()->tabRect(size_page).center());
    const QPointer<QWidget> alive(dialog);
    using commands::annotation::kPageChooseEnd;
    using commands::annotation::kPageChooseKind;
    using commands::annotation::kPageTemplates;
    for (int id : {kPageChooseKind, kPageChooseEnd, kPageTemplates}) {
      if (!alive || !alive->isVisible()) return true;
      QWidget* control = journeys::DialogControl(journey, id);
      if (!control) {
        ADD_FAILURE() << "the dimension dialog's size page has no control " << id;
        continue;
      }
      CheckWhatTheButtonOpens(checker, control, QStringLiteral("DIM > ｻｲｽﾞ > %1").arg(id));
    }
    ui::SpinEdit* spin = nullptr;
    if (alive)
      for (ui::SpinEdit* edit : tabs->widget(size_page)->findChildren<ui::SpinEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !spin) spin = edit;
    if (!spin) {
      ADD_FAILURE() << "the dimension dialog's size page shows no spin box";
      return false;
    }
    for (const char* item : {"スピン増分の設定", "テンプレートの追加"}) {
      if (!alive || !alive->isVisible() || !spin->isVisible()) break;
      checker.Now(QStringLiteral("DIM > ｻｲｽﾞ > ") + QString::fromUtf8(item));
      // Pressed on its window, as the window system sends a press: the
      // window gives the spin box its menu.
      QWidget* window = spin->window();
      const QPoint at = spin->mapTo(window, spin->rect().center());
      CheckModalsDuring(
          checker, [window, at] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, at); },
          {}, QString::fromUtf8(item));
    }
    return false;  // closed then as every dialog
  };
}

// A tool button of the layer list's tool bar by its command.
QWidget* LayerListToolButton(QWidget* list, int command) {
  for (QToolBar* bar : list->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->data().toInt() == command) return bar->widgetForAction(action);
  ADD_FAILURE() << "the layer list has no tool button of the command " << command;
  return nullptr;
}

// The layer list in its selection mode: a layer's picture selected, then
// another's clicked, which moves the selected layer's figures there: the
// dialog of the move. The selection mode is left again.
bool LayerMoveDialog(FitChecker& checker, QWidget* dialog) {
  if (ClassOf(dialog) != QStringLiteral("LayerListWindow")) return false;
  constexpr int kSelectionMode = 32778;  // the tool bar's command of the selection mode
  QWidget* mode = LayerListToolButton(dialog, kSelectionMode);
  if (!mode) return false;
  Click(mode, mode->rect().center());
  std::vector<QWidget*> cells;
  for (auto* cell : dialog->findChildren<commands::layer::LayerCellWidget*>())
    if (cell->isVisible()) cells.push_back(cell);
  if (cells.size() < 2) {
    ADD_FAILURE() << "the layer list shows " << cells.size() << " layers, not the drawing's two";
  } else {
    QWidget* first = cells[0];
    QWidget* second = cells[1];
    Click(first, first->rect().center());
    checker.Now(QStringLiteral("a layer's picture clicked with another selected in the layer list"));
    CheckModalsDuring(checker, [second] { Click(second, second->rect().center()); });
  }
  if (mode && mode->isVisible()) Click(mode, mode->rect().center());
  return false;
}

// The colour table's picture of its own colours: the right button on a
// colour's swatch chooses it from the colour list.
std::function<bool(FitChecker&, QWidget*)> ColourListOfTheColourTable(journeys::Journey& journey) {
  return [&journey](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("ColorTableDialog")) return false;
    QWidget* custom = journeys::DialogControl(journey, ui::kColorTableCustom);
    if (!custom) {
      ADD_FAILURE() << "the colour table shows no picture of its own colours";
      return false;
    }
    // The first colour's swatch: right of its number, within the top of
    // the first of its eight columns and four rows.
    const int column = custom->width() / 8;
    const QPoint swatch(column - 6, std::max(3, custom->width() / 40));
    checker.Now(QStringLiteral("the right button on a colour of the colour table"));
    CheckModalsDuring(checker, [custom, swatch] { Click(custom, swatch, Qt::RightButton); });
    return false;
  };
}

// The overlays' dialog: a drawing added as an overlay (its file given to
// the file dialog of 追加), its row selected, the layers it shows chosen
// one by one.
std::function<bool(FitChecker&, QWidget*)> LayersOfAnOverlay(std::string overlay) {
  return [overlay](FitChecker& checker, QWidget* dialog) {
    if (ClassOf(dialog) != QStringLiteral("COverlayDlg")) return false;
    QAbstractButton* add = ButtonOf(dialog, "追加");
    if (!add) return false;
    CheckWhatTheButtonOpens(checker, add, QStringLiteral("オーバーレイ管理 > 追加"), overlay);
    auto* list = dialog->findChild<QTreeWidget*>();
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "the overlays' list shows no drawing after 追加";
      return false;
    }
    Click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
    CheckWhatTheButtonOpens(checker, ButtonOf(dialog, "個別設定"), QStringLiteral("オーバーレイ管理 > 個別設定"));
    return false;
  };
}

// A drawing with figures on two layers (the layer list shows the layers
// in use), a line to hatch and texts to pick.
std::filesystem::path TwoLayerDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord first = journeys::LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &first);
    doc.current_attributes().layer = 2;
    const geometry::PrimitiveRecord second = journeys::LineRecord(doc, 5000, 25000, 25000, 25000);
    doc.AddPrimitive(1, &second);
    doc.current_attributes().layer = 1;
    doc.AddText("AB", 5000, 5000, 0);
  });
}

// The pickers of the status bar: the left button on the panes of the
// layer, the colour, the line type, the width and the entry scale, the
// right button on the entry scale's (its value typed) and the group's;
// the colour table's colour list; the layer list's move; the turn of
// ROTATE by reference lines.
TEST(DialogReachFitJourney, DialogsOfPanesAndPicksFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("Rotate", "Line", 1u);
  journey.Start(TwoLayerDrawing(journey));
  const std::vector<Way> ways = {
      {"the layer's pane", {}, {}, {}, {}, PaneClicked(8, Qt::LeftButton)},
      {"the colour's pane", {}, {}, {}, {}, PaneClicked(9, Qt::LeftButton)},
      {"the line type's pane", {}, {}, {}, {}, PaneClicked(10, Qt::LeftButton)},
      {"the width's pane", {}, {}, {}, {}, PaneClicked(11, Qt::LeftButton)},
      {"the entry scale's pane", {}, {}, {}, {}, PaneClicked(4, Qt::LeftButton)},
      {"the entry scale's pane, right button", {}, {}, {}, {}, PaneClicked(4, Qt::RightButton)},
      {"the group's pane, right button", {}, {}, {}, {}, PaneClicked(12, Qt::RightButton)},
      {"属性/カラー", {MenuItem("属性/カラー")}, ColourListOfTheColourTable(journey)},
      {"レイヤ一覧", {MenuItem("レイヤ/レイヤ一覧")}, LayerMoveDialog},
      // Turned by the angle between two lines picked: of the two turns
      // that lay the first on the second, the dialog asks which.
      {"ROTATE",
       {Typed("ROTATE"), journeys::At(15000, 20000), journeys::At(40000, 10000), journeys::At(15000, 20000),
        journeys::At(15000, 25000)},
       ClickedIn("CRotateOptionDlg", "OK")},
  };
  journeys::ExpectRowsOpened("panes and picks", journeys::WalkWays(journey, ways));
}

// The dialogs behind buttons of command dialogs: the dimension dialog's
// size page; the special conversion of MAKEPLINE; the text modify
// dialog's templates; a hatch pattern taken from a drawing
// file; a drawing file read into the block list, a block imported onto
// one of its name; the layers of an
// overlay; a drawing whose text style clashes with the program's.
TEST(DialogReachFitJourney, DialogsBehindTheButtonsOfDialogsFit) {
  journeys::Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("Dimension", "Mode", 0u);
  // The drawings opened share the program's text styles: a style of a name
  // the program has, made otherwise, is asked about, then renamed.
  journey.SetSetting("Text", "bUseSysTextStyle", 1u);
  journey.SetSetting("Text", "TextStyleConvDialog", 1u);
  journey.SetSetting("Text", "TextStyleConvertType", 0u);
  const std::string styled =
      journeys::WriteWithOwnStyles(journey, "STYLED.MPZ", [](document::COrvaneDoc& doc) {
        journeys::AddStyledTexts(doc, {{"S1", 250}}, 35000);
      }).string();
  const std::string clashing =
      journeys::WriteWithOwnStyles(journey, "CLASHING.MPZ", [](document::COrvaneDoc& doc) {
        journeys::AddStyledTexts(doc, {{"S1", 500}}, 35000);
      }).string();
  const std::string pattern = journey.WriteDrawing("PATTERN.MPX").string();
  const std::string blocks = journey.WriteDrawing("BLOCKS.MPX", [](document::COrvaneDoc& doc) {
    const int start = doc.used_count();
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 0, 0, 3000, 0);
    doc.AddPrimitive(1, &r);
    ASSERT_EQ(doc.DefineBlock(start, "B1", 0, 0, 0, 0), 1);
    doc.set_used_count(start);
  }).string();
  const std::string overlay = journey.WriteDrawing("OVERLAY.MPZ", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 30000, 25000, 30000);
    doc.AddPrimitive(1, &r);
  }).string();
  journey.Start(journeys::FiguresDrawing(journey));
  const std::vector<Way> ways = {
      {"DIM", {Typed("DIM")}, DimensionSizeButtons(journey)},
      {"MAKEPLINE", {Typed("MAKEPLINE")}, journeys::ClickedThrough("特殊変換>>")},
      {"TMOD", {Typed("TMOD"), journeys::At(5100, 5100)}, journeys::SourceItemOfTheModifyDialog(journey, "テンプレートから")},
      {"カスタムハッチ", {MenuItem("線分操作/カスタムハッチ")}, ClickedIn("CCusHatchDlg", "ﾌｧｲﾙから配置", pattern)},
      {"ブロックリスト", {MenuItem("図形操作/ブロック/ブロックリスト")}, ClickedIn("CBlockListDlg", "読込", pattern)},
      {"ブロックリスト, ｲﾝﾎﾟｰﾄ", {MenuItem("図形操作/ブロック/ブロックリスト")}, BlockRenamedOnImport(journey, blocks)},
      {"オーバーレイ管理", {MenuItem("ファイル/オーバーレイ管理")}, LayersOfAnOverlay(overlay)},
      {"STYLED.MPZ", {MenuItem("ファイル/開く")}, journeys::FileGiven("", styled.c_str(), false)},
      {"CLASHING.MPZ", {MenuItem("ファイル/開く")}, journeys::FileGiven("", clashing.c_str(), false)},
  };
  journeys::ExpectRowsOpened("dialog buttons", journeys::WalkWays(journey, ways));
}

// A plug-in's command that asks for a layer, a colour, a line type and a
// width through the program's pickers, installed as a user installs one
// and started from the option menu's page "Tools".
TEST(DialogReachFitJourney, PickersOfAPluginFit) {
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::InstallOptionCommand(journey, journey.folder() / "data" / "orvane" / "optcmd",
                                 {ORV_ATTRIBUTE_PICK_PLUGIN, ORV_PLUGIN_PICTURE, "Orvane.AttributePickVelOptCmd300",
                                  "Attribute picks", "Asks for a layer, a colour, a line type and a width"});
  journey.Start(journeys::FiguresDrawing(journey));
  const std::vector<Way> ways = {{"the plug-in", {MenuItem("オプション/Tools/1 Attribute picks")}}};
  journeys::ExpectRowsOpened("plug-in", journeys::WalkWays(journey, ways));
}

}  // namespace
