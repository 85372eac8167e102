/*
 * Drives the command that edits the take-off masters: its window with a category tree and an item
 * list, the item dialog opened from it, and the import from other drawings. Tests mostly store
 * masters in the harness's drawing, start the command, which loads them, and press window
 * commands, letting queued work finish after each. Edits live in the window's own items and are
 * looked for in the drawing only after the window closes. Messages, beeps, picks and undo steps
 * are read from the harness.
 */
#include "analysis/takeoff/adding_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/layer/attribute_list.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "geometry/record_walk.h"
#include "text/string_utils.h"

namespace analysis::takeoff {
namespace {

using namespace analysis::takeoff::testing;

// Every test gets its own drawing, profile and in-memory clipboard.
class AddingMasterTest : public ::testing::Test {
 protected:
  AddingMasterTest() {
    RegisterTakeOffCommands();
    h.app().CreateCommands();
  }

  // These casts give null when the command or current dialog is of another type. The window and
  // the item dialog take turns as the current dialog, so a test must ask again after switching.
  CAddingMaster* Command() {
    return dynamic_cast<CAddingMaster*>(h.app().GetCommandById(CAddingMaster::kCommandId));
  }
  CTakeOffMasterDlg* Window() { return dynamic_cast<CTakeOffMasterDlg*>(h.app().CurrentOptionDialog()); }
  CTakeOffItemDlg* ItemDialog() { return dynamic_cast<CTakeOffItemDlg*>(h.app().CurrentOptionDialog()); }
  void StartWith(TakeOffMasterItemArray items) {
    TakeOffMasters masters;
    masters.items = std::move(items);
    masters.category = "/";
    // Saved before the start because the command reads the masters from the drawing when it opens
    // its window.
    SaveMasters(h.doc(), masters);
    ASSERT_TRUE(h.Start(CAddingMaster::kCommandId));
    ASSERT_NE(Window(), nullptr);
  }
  // Presses a window command with the list (or the tree) as the active pane.
  void Press(int id, CTakeOffMasterDlg::Pane pane = CTakeOffMasterDlg::Pane::List) {
    Window()->active_pane = pane;
    // The active pane is set first because the command may act on the tree or on the list
    // depending on it.
    Window()->RunCommand(id);
    h.RunUntilIdle();
  }
  // Returns the first node with this label, or -1. Labels are not unique across the tree: "/A" and
  // "/X/A" both show "A", and the tests rely on the outer one coming first.
  int NodeNamed(std::string_view label) {
    const auto& nodes = Window()->nodes();
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
      if (nodes[i].label == label) return i;
    return -1;
  }

  command::testing::CommandHarness h;
  MemoryClipboard clipboard;
};

TEST_F(AddingMasterTest, CategoryAndItemAddedAreStoredWhenTheWindowCloses) {
  // Nothing is stored in the drawing yet, so the window opens on an empty set with only the root.
  ASSERT_TRUE(h.Start(CAddingMaster::kCommandId));
  CTakeOffMasterDlg* w = Window();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->nodes().size(), 1u);  // the root alone, selected
  EXPECT_EQ(w->nodes()[0].label, Sj("数量集計マスター分類"));
  EXPECT_EQ(w->category, "/");
  Press(CTakeOffMasterDlg::kAddCategory, CTakeOffMasterDlg::Pane::Tree);
  // Added twice with the root still selected, so the second category becomes a sibling and has to
  // take the next free number.
  Press(CTakeOffMasterDlg::kAddCategory, CTakeOffMasterDlg::Pane::Tree);
  ASSERT_EQ(w->nodes().size(), 3u);
  EXPECT_EQ(w->nodes()[1].label, Sj("新規分類#1"));
  EXPECT_EQ(w->nodes()[2].label, Sj("新規分類#2"));
  // A new item goes into the selected category, here the first of the two.
  w->SelectNode(1);
  Press(CTakeOffMasterDlg::kAddItem);
  CTakeOffItemDlg* d = ItemDialog();
  ASSERT_NE(d, nullptr);
  d->UserSetText(CTakeOffItemDlg::kName, "Wall");
  d->UserSelect(CTakeOffItemDlg::kKind, 1);
  // The brackets hold the number picture. The code 17 expected below shows that the unit "m" is
  // recognised with the picture attached.
  d->UserSetText(CTakeOffItemDlg::kUnit, "m[##.00]");
  // 1 is the standard OK id.
  d->PressButton(1);
  h.RunUntilIdle();
  // The same window object comes back after the item dialog, so the pointer taken at the start is
  // still good.
  ASSERT_EQ(Window(), w);
  ASSERT_EQ(w->items.size(), 1u);
  EXPECT_EQ(w->items[0].category, Sj("/新規分類#1"));
  EXPECT_EQ(w->items[0].count_kind, kCountLength);
  EXPECT_EQ(w->items[0].unit_code, 17);
  // Closing is what stores the masters, so the drawing is read back only after this.
  Press(CTakeOffMasterDlg::kClose);
  EXPECT_EQ(h.app().current_command(), nullptr);
  const TakeOffMasters stored = LoadMasters(h.doc());
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].name, "Wall");
  // The selected category is stored along with the items.
  EXPECT_EQ(stored.category, Sj("/新規分類#1"));
}

TEST_F(AddingMasterTest, RenamingACategoryMovesItsItemsAndSubCategories) {
  // The four paths cover the category itself, a child below it, the same label deeper in another
  // branch, and "/AB", which merely starts with the same letters. Only the first two may change,
  // so a plain prefix comparison would fail here.
  StartWith({Item("/A", "a"), Item("/A/B", "b"), Item("/X/A", "x"), Item("/AB", "ab")});
  CTakeOffMasterDlg* w = Window();
  const int a = NodeNamed("A");
  // Index 0 is the root and -1 means not found, so a usable category is above 0.
  ASSERT_GT(a, 0);
  EXPECT_TRUE(w->RenameCategory(a, "C"));
  EXPECT_EQ(w->items[0].category, "/C");
  EXPECT_EQ(w->items[1].category, "/C/B");
  EXPECT_EQ(w->items[2].category, "/X/A");
  EXPECT_EQ(w->items[3].category, "/AB");
  // Labels the line format cannot carry are refused where they are typed.
  h.user().messages.clear();
  // A "/" would read as a further level, and a double quote would end the quoted field early.
  EXPECT_FALSE(w->RenameCategory(a, "C/D"));
  EXPECT_FALSE(w->RenameCategory(a, "C\"D"));
  EXPECT_EQ(h.user().messages.size(), 2u);
  // A refused name leaves the earlier rename in place.
  EXPECT_EQ(w->items[0].category, "/C");
}

TEST_F(AddingMasterTest, DeletingCategoriesAndItems) {
  StartWith({Item("/A", "a"), Item("/A/B", "b"), Item("/", "r")});
  CTakeOffMasterDlg* w = Window();
  // The three deletions run from refused to allowed: the root, then "A" while "B" is still below
  // it, then the childless "B".
  w->SelectNode(0);
  Press(CTakeOffMasterDlg::kDeleteCategory, CTakeOffMasterDlg::Pane::Tree);
  EXPECT_EQ(h.last_message(), "ルートアイテムは削除できません.");
  w->SelectNode(NodeNamed("A"));
  Press(CTakeOffMasterDlg::kDeleteCategory, CTakeOffMasterDlg::Pane::Tree);
  EXPECT_EQ(h.last_message(), "子アイテムがあるので削除できません.");
  w->SelectNode(NodeNamed("B"));
  Press(CTakeOffMasterDlg::kDeleteCategory, CTakeOffMasterDlg::Pane::Tree);
  // Deleting a category blanks its items' names and leaves them in the array, so the positions of
  // the others do not shift.
  EXPECT_TRUE(w->items[1].name.empty());
  // With its node gone, the selection moves to the parent category.
  EXPECT_EQ(w->category, "/A");
  // Changing needs exactly one selected row.
  w->selected_rows.clear();
  Press(CTakeOffMasterDlg::kChangeItem);
  EXPECT_EQ(h.last_message(), "項目をひとつだけ選択してください.");
  Press(CTakeOffMasterDlg::kClose);
  // The blanked item is dropped on storing, so three items become two.
  EXPECT_EQ(LoadMasters(h.doc()).items.size(), 2u);
}

TEST_F(AddingMasterTest, CopyAndPasteIntoAnotherCategory) {
  StartWith({Item("/", "A", "1"), Item("/", "B", "2"), Item("/X", "x")});
  CTakeOffMasterDlg* w = Window();
  w->SelectAllRows();
  Press(CTakeOffMasterDlg::kCopy);
  // The text opens with a marker line, then the quoted path of the first item: category "/", a
  // separator and the name "A" give "//A".
  EXPECT_EQ(clipboard.text.rfind("VELMOR_SYSTEM_ADDING_MASTER\r\n\"//A\"\t", 0), 0u);
  w->SelectNode(NodeNamed("X"));
  Press(CTakeOffMasterDlg::kPaste);
  // The list shows the selected category only: the existing "x" and the two pasted items. In the
  // full array the copies are appended after the first three, at 3 and 4.
  ASSERT_EQ(w->rows().size(), 3u);
  EXPECT_EQ(w->items[3].category, "/X");
  EXPECT_EQ(w->items[4].name, "B");
}

TEST_F(AddingMasterTest, AutoNumberingAndTypedTexts) {
  h.profile().WriteInt("Adding", "IDAutoNumber", 1);
  // The profile holds the last number used, so the next item is offered 42, padded to four digits.
  h.profile().WriteInt("Adding", "IDNo", 41);
  StartWith({});
  Press(CTakeOffMasterDlg::kAddItem);
  CTakeOffItemDlg* d = ItemDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CTakeOffItemDlg::kId), "0042");
  d->UserSetText(CTakeOffItemDlg::kLayer, "300:x");
  // The typed text is read when the control is left, where 300 is brought down to the highest
  // layer, 255.
  d->UserLeaveControl(CTakeOffItemDlg::kLayer);
  EXPECT_EQ(d->Text(CTakeOffItemDlg::kLayer).substr(0, 4), "255:");
  EXPECT_TRUE(d->Checked(CTakeOffItemDlg::kLayerCheck));  // typing a layer makes it a filter
  // Classifying by a filter's attribute clears its box (material, not fill).
  d->UserSetChecked(CTakeOffItemDlg::kMaterialCheck, true);
  d->UserSetChecked(CTakeOffItemDlg::kFillCheck, true);
  d->UserSelect(CTakeOffItemDlg::kClassify, 7);
  EXPECT_FALSE(d->Checked(CTakeOffItemDlg::kMaterialCheck));
  EXPECT_TRUE(d->Checked(CTakeOffItemDlg::kFillCheck));
  // A name holding "/" is refused with a message; the dialog stays.
  d->UserSetText(CTakeOffItemDlg::kName, "a/b");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(ItemDialog(), d);
  EXPECT_FALSE(h.last_message().empty());
  d->UserSetText(CTakeOffItemDlg::kName, "ok");
  // On OK the typed ID replaces the remembered number, so 41 becomes 100 and numbering goes on
  // from there.
  d->UserSetText(CTakeOffItemDlg::kId, "0100");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.profile().GetInt("Adding", "IDNo", 0), 100);
  ASSERT_EQ(Window()->items.size(), 1u);
  EXPECT_EQ(Window()->items[0].layer, 255);
}

TEST_F(AddingMasterTest, ItemTakesTheAttributesOfAnAttributeListRow) {
  StartWith({});
  AttributeSet row;
  row.name = "row";
  row.layer = 9;
  row.color = 6;
  row.line_type = 3;
  row.width = 2;
  row.material = 4;
  // Row 4 of the settings is filled and the same index is chosen in the list below.
  h.app().settings.AttribSets[4] = row;
  Press(CTakeOffMasterDlg::kAddItem);
  ASSERT_NE(ItemDialog(), nullptr);
  ItemDialog()->UserSetText(CTakeOffItemDlg::kName, "from list");
  ItemDialog()->PressButton(CTakeOffItemDlg::kFromAttributeList);
  // The item dialog gives way to the attribute list here and is shown again once a row is
  // accepted.
  h.RunUntilIdle();
  auto* list = dynamic_cast<commands::layer::CAttribListDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(list, nullptr);
  list->list.chosen_row = 4;
  list->PressButton(1);
  h.RunUntilIdle();
  ASSERT_NE(ItemDialog(), nullptr);
  // The command holds the taken attributes between the two dialogs.
  EXPECT_EQ(Command()->attributes().layer, 9);
  // Typed again after the return, so the test does not depend on the first text surviving the
  // switch.
  ItemDialog()->UserSetText(CTakeOffItemDlg::kName, "from list");
  ItemDialog()->PressButton(1);
  h.RunUntilIdle();
  ASSERT_EQ(Window()->items.size(), 1u);
  EXPECT_EQ(Window()->items[0].layer, 9);
  EXPECT_EQ(Window()->items[0].color, 6);
  EXPECT_EQ(Window()->items[0].material, 4);
}

// The attributes taken from a figure are the ones of the figure the display
// shows under the click, also on a plan whose display the drafter turns,
// where another figure lies at the unturned point.
TEST_F(AddingMasterTest, ItemTakesTheAttributesOfTheFigureClickedOnATurnedScreen) {
  StartWith({});
  // Drawn before the attributes are set below, so it differs from the wanted line and a wrong pick
  // shows up in the checks.
  const int other = h.doc().AddLine(-100, -100, -50, -100, 0, 0);
  document::CurrentAttributes& look = h.doc().current_attributes();
  look.layer = 3, look.color = 5, look.ltype = 3, look.width = 2, look.group = 7;
  const int line = h.doc().AddLine(0.5, 0.25, 100.5, 0.25, 0, 0);
  h.view().drafter = true;
  h.view().drafter_angle = 30.5;
  h.view().drafter_mode = 0;
  // The middle of the second line, which runs from x 0.5 to 100.5 at y 0.25.
  const command::Point2d shown{50.5, 0.25};
  // The same point turned back by the drafter's angle. Each of the two points is given its own
  // figure, so the result tells which one the command used for picking.
  const command::Point3d drawing = h.view().RotateToWorld({shown.x, shown.y, 0});
  h.view().picks_script.entities[command::testing::FakePicks::At(shown)] = {line, -1};
  h.view().picks_script.entities[command::testing::FakePicks::At({drawing.x, drawing.y})] = {other, -1};
  Press(CTakeOffMasterDlg::kAddItem);
  ASSERT_NE(ItemDialog(), nullptr);
  ItemDialog()->PressButton(CTakeOffItemDlg::kFromFigure);
  h.RunUntilIdle();
  const int beeps = h.beeps();
  h.ClickAt(shown.x, shown.y);
  // No new beep means that the click was taken as a hit.
  EXPECT_EQ(h.beeps(), beeps);
  ASSERT_NE(ItemDialog(), nullptr);
  EXPECT_EQ(Command()->attributes().layer, 3);
  EXPECT_EQ(Command()->attributes().color, 5);
  EXPECT_EQ(Command()->attributes().line_type, 3);
  EXPECT_EQ(Command()->attributes().width, 2);
  EXPECT_EQ(Command()->attributes().group, 7);
  // 2 is the standard cancel id, so the item dialog closes without adding anything.
  ItemDialog()->PressButton(2);
  h.RunUntilIdle();
}

TEST_F(AddingMasterTest, ShowingMatchesTellsWhenNothingMatchesAndLeavesNothingSelected) {
  h.doc().current_attributes().layer = 2;
  ASSERT_GE(h.doc().AddLine(0, 0, 10, 0, 0, 0), 0);
  // The only line is on layer 2 and this item asks for layer 9, so it matches nothing.
  TakeOffMasterItem none = Item("/", "none", "1");
  none.match_flags = kMatchLayer;
  none.layer = 9;
  // Without match flags no attribute is compared, so the line matches.
  TakeOffMasterItem all = Item("/", "all", "2");
  StartWith({none, all});
  Window()->selected_rows = {0};
  h.user().messages.clear();
  Press(CTakeOffMasterDlg::kShowMatches);
  ASSERT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.last_message(), "該当する図形はありません.");
  ASSERT_NE(Window(), nullptr);  // the window comes back
  Window()->selected_rows = {1};
  Press(CTakeOffMasterDlg::kShowMatches);
  // A match brings a question instead of the "nothing found" message, and answering it must take
  // the shown selection away again.
  EXPECT_EQ(h.last_message(), "よろしいですか？");
  EXPECT_EQ(h.doc().CountSelected(), 0);
}

TEST_F(AddingMasterTest, FreeNumberAndFillColourButtons) {
  h.doc().current_attributes().layer = 2;
  h.doc().current_attributes().group = 5;
  ASSERT_GE(h.doc().AddLine(0, 0, 10, 0, 0, 0), 0);
  StartWith({});
  Press(CTakeOffMasterDlg::kAddItem);
  CTakeOffItemDlg* d = ItemDialog();
  ASSERT_NE(d, nullptr);
  // "*": the first layer from the chosen one on that holds nothing.
  d->UserSelect(CTakeOffItemDlg::kLayer, 1);
  d->PressButton(CTakeOffItemDlg::kLayerFree);
  EXPECT_EQ(d->Text(CTakeOffItemDlg::kLayer).substr(0, 2), "3:");
  EXPECT_EQ(d->Selection(CTakeOffItemDlg::kLayer), 2);
  d->UserSetText(CTakeOffItemDlg::kGroup, "5");
  // Group 5 is taken by the line, so 6 is next.
  d->PressButton(CTakeOffItemDlg::kGroupFree);
  EXPECT_EQ(d->Text(CTakeOffItemDlg::kGroup), "6");
  // Nothing uses material 7, so the search stops at the chosen number itself. Materials start at
  // 0, so entry and number agree here.
  d->UserSelect(CTakeOffItemDlg::kMaterial, 7);
  d->PressButton(CTakeOffItemDlg::kMaterialFree);
  EXPECT_EQ(d->Text(CTakeOffItemDlg::kMaterial).substr(0, 2), "7:");
  // "C" starts from the item's RGB; a cancelled "L" changes nothing.
  std::vector<ui::Rgb> starts;
  d->boxes().choose_system_color = [&](ui::Rgb start) -> std::optional<ui::Rgb> {
    starts.push_back(start);
    return 0x00123456;
  };
  d->boxes().choose_list_color = [&](ui::Rgb start) -> std::optional<ui::Rgb> {
    starts.push_back(start);
    return std::nullopt;
  };
  d->UserSelect(CTakeOffItemDlg::kFill, 4);
  d->PressButton(CTakeOffItemDlg::kFillSystem);
  // A freely chosen colour is shown as entry 253, with the colour itself kept apart as RGB.
  EXPECT_EQ(d->Selection(CTakeOffItemDlg::kFill), 253);
  d->PressButton(CTakeOffItemDlg::kFillList);
  // Cancelling keeps both the entry and the colour from the chooser before it.
  EXPECT_EQ(d->Selection(CTakeOffItemDlg::kFill), 253);
  ASSERT_EQ(starts.size(), 2u);
  // Entry 4 was picked by number, so the RGB is still 0 at the first opening. The second starts
  // from the colour chosen just before.
  EXPECT_EQ(starts[0], 0u);
  EXPECT_EQ(starts[1], 0x00123456u);
  d->UserSetText(CTakeOffItemDlg::kName, "free");
  d->PressButton(1);
  h.RunUntilIdle();
  ASSERT_EQ(Window()->items.size(), 1u);
  const TakeOffMasterItem& item = Window()->items[0];
  EXPECT_EQ(item.layer, 3);
  EXPECT_EQ(item.group, 6);
  EXPECT_EQ(item.material, 7);
  EXPECT_EQ(item.fill_color, 253);
  EXPECT_EQ(item.fill_rgb, 0x00123456);
}

TEST_F(AddingMasterTest, WindowLayoutComesFromTheSettingsAndGoesBack) {
  h.profile().WriteInt("Adding", "ListColumn01", 222);
  h.profile().WriteInt("Adding", "TreeWidth", 150);
  // X, Y and W are usable and only the height is 0, so the check shows that a single bad value
  // discards the whole rectangle.
  for (const auto& [key, value] : {std::pair{"DialogX", 40}, {"DialogY", 50}, {"DialogW", 700}, {"DialogH", 0}})
    h.profile().WriteInt("Adding", key, value);
  StartWith({});
  CTakeOffMasterDlg* w = Window();
  // One stored width and ten defaults. Columns 0 and 10 check both ends.
  ASSERT_EQ(w->column_widths.size(), 11u);
  EXPECT_EQ(w->column_widths[0], 50);
  EXPECT_EQ(w->column_widths[1], 222);
  EXPECT_EQ(w->column_widths[10], 50);
  EXPECT_EQ(w->tree_width, 150);
  // No list width was stored, so this is the default.
  EXPECT_EQ(w->list_width, 200);
  // A stored rectangle without a height is not used.
  ASSERT_NE(w->window_rect, nullptr);
  EXPECT_TRUE(w->window_rect->IsEmpty());
  w->column_widths[10] = 77;
  w->list_width = 321;
  // The rectangle is saved as position and size: right 610 less left 10 is a width of 600, and
  // bottom 420 less top 20 a height of 400.
  w->SaveLayout({10, 20, 610, 420});
  EXPECT_EQ(h.profile().GetInt("Adding", "ListColumn10", 0), 77);
  EXPECT_EQ(h.profile().GetInt("Adding", "ListWidth", 0), 321);
  EXPECT_EQ(h.profile().GetInt("Adding", "DialogX", 0), 10);
  EXPECT_EQ(h.profile().GetInt("Adding", "DialogY", 0), 20);
  EXPECT_EQ(h.profile().GetInt("Adding", "DialogW", 0), 600);
  EXPECT_EQ(h.profile().GetInt("Adding", "DialogH", 0), 400);
  // The next showing opens where the window was.
  Press(CTakeOffMasterDlg::kAddItem);
  ASSERT_NE(ItemDialog(), nullptr);
  // Cancelling brings the window back, and it reads the layout again on the way.
  ItemDialog()->PressButton(2);
  h.RunUntilIdle();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(*Window()->window_rect, (ui::Rect{10, 20, 610, 420}));
  EXPECT_EQ(Window()->column_widths[10], 77);
}

TEST_F(AddingMasterTest, ImportingAnotherDrawingAppendsItsMasters) {
  const auto path = std::filesystem::temp_directory_path() / "adding_master_test_other.mpz";
  {
    // The inner block ends the other drawing before the import, so the masters can only come from
    // the saved file.
    document::COrvaneDoc other;
    ASSERT_EQ(other.InitDrawingData(100), 1);
    TakeOffMasters masters;
    TakeOffMasterItem wall = Item(Sj("/壁"), Sj("壁長さ"), "0007");
    wall.count_kind = 2;
    wall.unit = "m";
    wall.layer = 12;
    masters.items = {wall, Item("/", Sj("柱"), "0008")};
    masters.category = "/";
    ASSERT_TRUE(SaveMasters(other, masters));
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &other, &state, false));
  }
  StartWith({Item("/", "A", "0001")});
  h.user().messages.clear();
  Command()->ImportFromMpzFile(path.string());
  EXPECT_TRUE(h.user().messages.empty());
  const auto& items = Window()->items;
  // The item already there stays first and the two imported ones follow.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "A");
  std::vector<std::string> names{items[1].name, items[2].name};
  // The order of the imported items is not part of the test, so the names are sorted before
  // comparing and the loop below finds the wall by name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{Sj("柱"), Sj("壁長さ")}));  // byte order
  for (const TakeOffMasterItem& item : items) {
    if (item.name != Sj("壁長さ")) continue;
    EXPECT_EQ(item.category, Sj("/壁"));
    EXPECT_EQ(item.count_kind, 2);
    EXPECT_EQ(item.layer, 12);
  }
  // The other drawing was read hidden and closed again.
  EXPECT_EQ(h.app().drawing_documents().FindUserDrawing(path), nullptr);
  // Removed so that a later run does not meet an old file.
  std::filesystem::remove(path);
}

TEST_F(AddingMasterTest, ImportingADrawingThatCannotBeReadSaysSo) {
  StartWith({Item("/", "A")});
  const auto path = std::filesystem::temp_directory_path() / "adding_master_test_bad.mpz";
  // The file exists but holds no drawing, which must lead to the message and not to a silent
  // return as for the missing file below.
  ASSERT_EQ(text::WriteTextFile(path, "not a drawing"), 0);
  h.user().messages.clear();
  Command()->ImportFromMpzFile(path.string());
  EXPECT_EQ(h.last_message(), "ﾌｧｲﾙの読み込みに失敗しました");
  // A failed import leaves the items already in the window untouched.
  EXPECT_EQ(Window()->items.size(), 1u);
  // A missing file does nothing.
  h.user().messages.clear();
  Command()->ImportFromMpzFile((path.parent_path() / "missing.mpz").string());
  EXPECT_TRUE(h.user().messages.empty());
  std::filesystem::remove(path);
}

TEST_F(AddingMasterTest, AttributeChangeIsOneUndoStep) {
  h.doc().current_attributes().layer = 1;
  const int line = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_GE(line, 0);
  // The change applies to the selection, so the line is flagged as selected straight in its
  // record.
  h.doc().RecordAt(line)->bytes[1] |= geometry::kFlagSelected;
  TakeOffMasterItem item = Item("/", "L7");
  // The flags name the attributes to be written, here layer and colour. The line starts on layer
  // 1, so finding it on 7 proves the change.
  item.match_flags = kMatchLayer | kMatchColor;
  item.layer = 7;
  item.color = 5;
  StartWith({item});
  // Counted after the setup, so the difference at the end belongs to the command alone.
  const int steps = h.undo_steps();
  Window()->selected_rows = {0};
  Press(CTakeOffMasterDlg::kChangeAttributes);
  int on_layer7 = 0;
  // Walks the live records instead of using the old index, so the check holds even if the change
  // replaces the record. Exactly one line shows that no copy was left behind.
  for (auto p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    const auto& r = h.doc().records()[p.index];
    if (r.type() == geometry::OBJ_LINE && r.layer() == 7 && r.color() == 5) ++on_layer7;
  }
  EXPECT_EQ(on_layer7, 1);
  // Two attributes were changed but one step was added, so a single undo takes both back.
  EXPECT_EQ(h.undo_steps(), steps + 1);
}

}  // namespace
}  // namespace analysis::takeoff
