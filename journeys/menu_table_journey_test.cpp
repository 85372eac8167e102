// The menus and typed names of the assembled program: every item of every
// menu of the menu bar, clicked as a user clicks it, shows that it reached
// its command (the command runs, a dialog or a window comes up, the view
// changes, or a beep refuses it where it cannot work); and every typed name
// and keyword finds its row and its command object in the tables.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/command_id_table.h"
#include "app/command_starts.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"

namespace {

using journeys::Journey;
using journeys::PlainText;

struct Seen {
  QStringList commands;  // the running command's name at each sign
  QStringList prompts;   // what the prompt asked for while no name showed
  QStringList dialogs;   // the titles of the dialogs that came up
  QStringList popups;    // a popup menu came up (its items)
  int beeps = 0;
  int windows = 0;       // drawing windows more (or fewer) than before
  QStringList tool_windows;  // other windows that came up or went
  bool view_changed = false;
  bool picture_changed = false;
  bool file_written = false;
  bool frame_closed = false;
  QString Describe() const {
    QStringList parts;
    if (!commands.isEmpty()) parts << QStringLiteral("commands: ") + commands.join(QStringLiteral(", "));
    if (!prompts.isEmpty()) parts << QStringLiteral("prompts: ") + prompts.join(QStringLiteral(", "));
    if (!dialogs.isEmpty()) parts << QStringLiteral("dialogs: ") + dialogs.join(QStringLiteral(", "));
    if (!popups.isEmpty()) parts << QStringLiteral("a popup menu");
    if (beeps) parts << QStringLiteral("%1 beeps").arg(beeps);
    if (windows) parts << QStringLiteral("%1 drawing windows").arg(windows);
    if (!tool_windows.isEmpty()) parts << QStringLiteral("windows: ") + tool_windows.join(QStringLiteral(", "));
    if (view_changed) parts << QStringLiteral("the view moved");
    if (picture_changed) parts << QStringLiteral("the view's picture changed");
    if (file_written) parts << QStringLiteral("the drawing file written");
    if (frame_closed) parts << QStringLiteral("the main window closed");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral("; "));
  }
};

std::filesystem::file_time_type WrittenAt(const std::filesystem::path& path) {
  std::error_code error;
  return path.empty() ? std::filesystem::file_time_type() : std::filesystem::last_write_time(path, error);
}

// Where the view shows the drawing: the drawing point at its middle and the
// size of a pixel.
struct ViewPlace {
  double x = 0, y = 0, pixel = 0;
  bool operator!=(const ViewPlace& o) const {
    return std::abs(x - o.x) > 1e-6 || std::abs(y - o.y) > 1e-6 || std::abs(pixel - o.pixel) > 1e-9;
  }
};

ViewPlace PlaceOf(const Journey& journey) {
  if (!journey.view()) return {};
  const journeys::DrawingPoint middle = journey.ViewPoint(0.5, 0.5);
  return {middle.x, middle.y, journey.PixelSize()};
}

// Every dialog that comes up while the menus are walked is noted with the
// running command's name, then closed with Escape as a user closes it; the
// answer stays queued for the next one.
class DialogCloser {
 public:
  explicit DialogCloser(Journey& journey) : journey_(journey) {
    answer_ = [this](QWidget* dialog) {
      journey_.AnswerNextDialog(answer_);
      if (seen_) {
        seen_->dialogs << dialog->windowTitle();
        seen_->commands << journey_.running_command();
      }
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    };
    journey_.AnswerNextDialog(answer_);
  }
  void Watch(Seen* seen) { seen_ = seen; }

 private:
  Journey& journey_;
  Seen* seen_ = nullptr;
  std::function<void(QWidget*)> answer_;
};

// The running command's name that an item's id shows: the typed name of
// the row its start records as the current command (empty: none is known).
QString TypedNameOf(int id) {
  if (const CommandStart* start = FindCommandStart(id); start && start->recorded_id != 0) id = start->recorded_id;
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row)
    if (row->id == id && row->typed_name[0] != '\0') return QString::fromLatin1(row->typed_name);
  return {};
}

// What a user does before an item whose work needs something to work on,
// by the item's text: then the item shows its sign.
void PrepareFor(Journey& journey, const QString& item) {
  if (item == QStringLiteral("元に戻す")) {
    // A second line drawn: there is a step to undo (and then to redo).
    journey.TypeLine(QStringLiteral("LINE"));
    journey.Click({5000, 10000});
    journey.Click({25000, 10000});
    journey.RightClick({57000, 40000});
    journey.Escape();
  } else if (item.contains(QStringLiteral("並べて表示"))) {
    // A second window on the drawing, the two cascaded: tiling moves them.
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("新規ウィンドウ")});
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("重ねて表示")});
  }
  journey.Settle();
}

// Items that show no sign on this drawing, and why.
const QStringList& WithoutASignHere() {
  static const QStringList items = {
      // No embedded object to select or to clear.
      QStringLiteral("オブジェクトの選択"),
      QStringLiteral("クリア"),
      // No window is an icon to arrange.
      QStringLiteral("アイコンの整列"),
      // The print range shows on the printed page only.
      QStringLiteral("解除"),
  };
  return items;
}

// Items refused here with a beep, and why.
const QStringList& RefusedHere() {
  static const QStringList items = {
      // They need a view other than the plan.
      QStringLiteral("隠線除去"),
      QStringLiteral("アニメーション"),
      // No web address is set.
      QStringLiteral("VEL-MORのWebを表示"),
  };
  return items;
}

// Items greyed on the idle drawing, and why.
const QStringList& GreyedHere() {
  static const QStringList items = {
      // Nothing to paste.
      QStringLiteral("貼り付け"),
      // No command runs.
      QStringLiteral("実行中のコマンドの終了"),
  };
  return items;
}

// Clicks each item of the menu `top` in turn and checks what it shows.
// `last` are the items clicked after all others, in that order (those that
// close windows); `apart` the items left to a journey of their own (where
// `only` names the one such a journey clicks).
void ClickEveryItemOf(const QString& top, const QStringList& last = {}, const QStringList& apart = {},
                      const QString& only = {}) {
  SCOPED_TRACE(top.toStdString());
  Journey journey(std::chrono::seconds(280));
  journey.SetSetting("General", "SnapMode", 0u);
  // The commands that select while idle start from their items.
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &r);
  }));
  DialogCloser closer(journey);
  std::vector<journeys::ReadMenuItem> items = journeys::MenuItemsOf(journey, top);
  std::stable_partition(items.begin(), items.end(),
                        [&](const journeys::ReadMenuItem& item) { return !last.contains(item.path.back()); });
  std::stable_sort(items.begin(), items.end(), [&](const journeys::ReadMenuItem& a, const journeys::ReadMenuItem& b) {
    return last.indexOf(a.path.back()) < last.indexOf(b.path.back());
  });
  for (const journeys::ReadMenuItem& item : items) {
    const std::string name = item.path.join(QStringLiteral(" > ")).toStdString() + " (" + std::to_string(item.id) + ")";
    SCOPED_TRACE(name);
    if (!journey.frame().isVisible()) {
      ADD_FAILURE() << "the main window closed before " << name;
      break;
    }
    EXPECT_EQ(item.enabled, !GreyedHere().contains(item.path.back())) << "greyed or not";
    if (!item.enabled) continue;
    if (only.isEmpty() ? apart.contains(item.path.back()) : item.path.back() != only) continue;
    if (item.id == 0) {
      // The recent files and the window list are made from the drawings,
      // not from the tables.
      continue;
    }
    // Closing every drawing leaves nothing for the next item that closes
    // drawings: a new drawing is made first.
    if (last.contains(item.path.back()) && journeys::DrawingWindowCount(journey) == 0) {
      journey.Menu({QStringLiteral("ファイル"), QStringLiteral("新規作成")});
      ASSERT_TRUE(journey.WaitUntil([&] { return journeys::DrawingWindowCount(journey) > 0; })) << "新規作成 made no drawing";
    }
    PrepareFor(journey, item.path.back());
    Seen seen;
    const int beeps = journey.beeps();
    const int windows = journeys::DrawingWindowCount(journey);
    const std::set<QWidget*> tools = journeys::ToolWindows(journey);
    const ViewPlace place = PlaceOf(journey);
    const QImage picture = journey.ViewPicture();
    const std::filesystem::path file = journey.DrawingPath();
    const std::filesystem::file_time_type written = WrittenAt(file);
    closer.Watch(&seen);
    journey.Menu(item.path);
    auto look = [&] {
      if (!journey.running_command().isEmpty() &&
          (seen.commands.isEmpty() || seen.commands.back() != journey.running_command()))
        seen.commands << journey.running_command();
      if (!journeys::ProgramIdle(journey) && journey.running_command().isEmpty() && !seen.prompts.contains(journey.prompt()))
        seen.prompts << journey.prompt();
      if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()); popup && seen.popups.isEmpty())
        seen.popups << QStringLiteral("popup");
      seen.beeps = journey.beeps() - beeps;
      seen.frame_closed = !journey.frame().isVisible();
      seen.windows = seen.frame_closed ? 0 : journeys::DrawingWindowCount(journey) - windows;
      seen.view_changed = !seen.frame_closed && PlaceOf(journey) != place;
      seen.picture_changed = !seen.frame_closed && journey.ViewPicture() != picture;
      seen.file_written = WrittenAt(file) != written;
      const std::set<QWidget*> now = journeys::ToolWindows(journey);
      for (QWidget* w : now)
        if (!tools.count(w) && !seen.tool_windows.contains(w->windowTitle())) seen.tool_windows << w->windowTitle();
      for (QWidget* w : tools)
        if (!now.count(w) && !seen.tool_windows.contains(w->windowTitle()))
          seen.tool_windows << w->windowTitle() + QStringLiteral(" (gone)");
      QStringList names = seen.commands;
      names.removeAll(QString());
      return !names.isEmpty() || !seen.prompts.isEmpty() || !seen.dialogs.isEmpty() || !seen.popups.isEmpty() || seen.beeps > 0 ||
             seen.windows != 0 || !seen.tool_windows.isEmpty() || seen.view_changed || seen.picture_changed ||
             seen.file_written || seen.frame_closed;
    };
    const bool shown = journey.WaitUntil(look, 1500);
    closer.Watch(nullptr);
    // A command that runs shows its own name; one that ends at once, and
    // the items the main window answers itself, show their work.
    QStringList names = seen.commands;
    names.removeAll(QString());
    const QString expected = TypedNameOf(item.id);
    const bool only_beeped = seen.beeps > 0 && names.isEmpty() && seen.prompts.isEmpty() && seen.dialogs.isEmpty() &&
                             seen.popups.isEmpty() && seen.windows == 0 && seen.tool_windows.isEmpty() &&
                             !seen.view_changed && !seen.picture_changed && !seen.file_written;
    EXPECT_EQ(only_beeped, RefusedHere().contains(item.path.back())) << "refused or not: " << seen.Describe().toStdString();
    if (WithoutASignHere().contains(item.path.back())) {
      EXPECT_FALSE(shown) << "now shows " << seen.Describe().toStdString() << "; take it off the list";
    } else if (!names.isEmpty() && !expected.isEmpty()) {
      EXPECT_TRUE(names.contains(expected))
          << "the item did not start " << expected.toStdString() << ": " << seen.Describe().toStdString();
    } else {
      EXPECT_TRUE(shown) << "the item showed nothing";
    }
    if (seen.frame_closed) break;
    journeys::BackToIdle(journey, windows, tools);
  }
}

TEST(MenuTableJourney, EveryFileMenuItemShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("ファイル"),
                   {QStringLiteral("閉じる"), QStringLiteral("すべて閉じる"), QStringLiteral("アプリケーションの終了")});
}
TEST(MenuTableJourney, EveryEditMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("編集")); }
TEST(MenuTableJourney, EveryViewMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("表示")); }
TEST(MenuTableJourney, EveryDrawMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("作図")); }
TEST(MenuTableJourney, EveryTextMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("文字")); }
TEST(MenuTableJourney, EveryFigureMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("図形操作")); }
TEST(MenuTableJourney, EveryLineMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("線分操作")); }
TEST(MenuTableJourney, EveryAttributeMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("属性")); }
TEST(MenuTableJourney, EveryLayerMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("レイヤ")); }
TEST(MenuTableJourney, EveryAidMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("補助")); }
TEST(MenuTableJourney, Every3DMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("３次元化")); }
// A rendering, once started, greys the other items while its window is
// there: each item that starts one has a journey of its own.
const QStringList& RenderingStarts() {
  static const QStringList items = {QStringLiteral("開始"), QStringLiteral("リハーサル"),
                                    QStringLiteral("連続レンダリング"), QStringLiteral("部分レンダリング")};
  return items;
}
TEST(MenuTableJourney, EveryRenderMenuItemShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("レンダリング"), {}, RenderingStarts());
}
TEST(MenuTableJourney, RenderMenuStartShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("レンダリング"), {}, RenderingStarts(), QStringLiteral("開始"));
}
TEST(MenuTableJourney, RenderMenuRehearsalShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("レンダリング"), {}, RenderingStarts(), QStringLiteral("リハーサル"));
}
TEST(MenuTableJourney, RenderMenuSeriesShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("レンダリング"), {}, RenderingStarts(), QStringLiteral("連続レンダリング"));
}
TEST(MenuTableJourney, RenderMenuPartShowsItsCommand) {
  ClickEveryItemOf(QStringLiteral("レンダリング"), {}, RenderingStarts(), QStringLiteral("部分レンダリング"));
}
TEST(MenuTableJourney, EveryOptionMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("オプション")); }
TEST(MenuTableJourney, EveryWindowMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("ウィンドウ")); }
TEST(MenuTableJourney, EveryHelpMenuItemShowsItsCommand) { ClickEveryItemOf(QStringLiteral("ヘルプ")); }

// The tables themselves: every typed name resolves to its row's id and
// every keyword has its command object, in the assembled program.
TEST(MenuTableJourney, EveryTypedNameAndKeywordFindsItsRowAndCommandObject) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  COrvaneApp& app = journey.app();
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->typed_name[0] != '\0')
      EXPECT_EQ(app.ResolveTypedWord(row->typed_name), row->id) << "typed name " << row->typed_name;
    if (row->keyword[0] != '\0')
      EXPECT_GE(app.FindCommand(row->keyword), 0)
          << "no command object " << row->keyword << " for " << row->typed_name;
  }
}

}  // namespace

namespace {
namespace aliases {

using journeys::Esc;
using journeys::Right;

// The two aliases a user gave each row in the key-assignment dialog, as the
// settings file keeps them (by the row's number).
std::string Alias(const CommandIdRow& row, char which) { return "Q" + std::to_string(row.number) + which; }

const CommandIdRow* RowNamed(const char* typed_name) {
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row)
    if (std::string(row->typed_name) == typed_name) return row;
  return nullptr;
}

struct TypedAliasCase {
  const char* typed_name;  // the row whose alias is typed
  // What the program shows then: the running command's name, or the
  // dialog's title, or a beep when the item does nothing here.
  const char* running;
  const char* dialog;
  bool beeps;
  // How the user leaves it again (after Cancel in the dialog, when one
  // came up).
  std::vector<journeys::Step> leave;
};

// The idle state draws lines ("IdleSel" 0), so LINE only beeps; the others
// start as from their menu items.
const std::vector<TypedAliasCase> kTypedAliases = {
    {"LINE", "", "", true, {}},
    {"POINT", "POINT", "", false, {Right()}},
    {"CIRCLE1", "CIRCLE1", "", false, {Esc()}},
    {"PLINE", "PLINE", "", false, {Right()}},
    {"BREAK", "BREAK", "", false, {Right()}},
    {"DEL", "DEL", "", false, {Right()}},
    {"DIST", "DIST", "測定", false, {}},
    {"MOVE", "MOVE", "移動", false, {}},
};

TEST(MenuTableJourney, EveryAliasResolvesToItsRowAndTypedAliasesStartTheirCommands) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row)
    journey.SetSetting("CommandName", std::to_string(row->number), Alias(*row, 'A') + "," + Alias(*row, 'B'));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  COrvaneApp& app = journey.app();
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    // Rows that share an id resolve to the first of them; their aliases
    // still reach that id.
    EXPECT_EQ(app.ResolveTypedWord(Alias(*row, 'A')), row->id) << row->typed_name;
    std::string lower = Alias(*row, 'B');
    lower[0] = 'q';
    EXPECT_EQ(app.ResolveTypedWord(lower), row->id) << row->typed_name << " (its second alias in lower case)";
  }

  for (const TypedAliasCase& c : kTypedAliases) {
    SCOPED_TRACE(c.typed_name);
    const CommandIdRow* row = RowNamed(c.typed_name);
    ASSERT_NE(row, nullptr);
    const int beeps = journey.beeps();
    journey.TypeLine(QString::fromStdString(Alias(*row, 'A')));
    journey.Settle(50);
    EXPECT_EQ(journey.running_command(), QString::fromUtf8(c.running));
    EXPECT_EQ(journey.ActiveDialogTitle(), QString::fromUtf8(c.dialog));
    EXPECT_EQ(journey.beeps() > beeps, c.beeps);
    if (journey.ActiveDialog()) journey.ClickDialogButton(QStringLiteral("キャンセル"));
    journeys::RunSteps(journey, c.leave);
    EXPECT_TRUE(journey.running_command().isEmpty()) << "the command did not end";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  }
}

}  // namespace aliases
}  // namespace
