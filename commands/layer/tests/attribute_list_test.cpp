/*
 * Checks the 255-row attribute table from its cell model up to the dialog that owns it. The model
 * tests click cells, type into the one editor and send it keys, then compare the records in
 * `table` with the texts from CellText; the two are stored apart and may differ until Rebuild
 * derives the texts again. Free functions for editor keys and for resizing are tested without a
 * dialog. The dialog tests run against a harness profile, which has to be filled before Create,
 * because the settings are read there and written back when button 1 closes the window.
 */
#include "commands/layer/attribute_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "command/testing/command_harness.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

// One click on a line type or width cell of row 4, with the stored value before it and the value
// expected after it.
struct ClickCase {
  int column;
  bool right;
  int before;
  int after;
};

// The left button steps up and the right button steps down. Both ends wrap: line type runs from 1
// to 32 and width from 1 to 16, so a left click on 32 gives 1 and a right click on width 1 gives
// 16.
TEST(AttributeListModel, LineTypeAndWidthStepWithWrap) {
  const ClickCase cases[] = {
      {kColLineType, false, 32, 1}, {kColLineType, true, 1, 32}, {kColLineType, false, 5, 6},
      {kColLineType, true, 5, 4},   {kColWidth, false, 16, 1},   {kColWidth, true, 1, 16},
      {kColWidth, false, 3, 4},     {kColWidth, true, 3, 2},
  };
  for (const ClickCase& c : cases) {
    AttributeListModel list;
    AttributeSetRecord& set = list.table[4];
    (c.column == kColLineType ? set.line_type : set.width) = static_cast<std::int16_t>(c.before);
    // The value above was put straight into the record, past the model, so the cell texts have to
    // be derived again before the click.
    list.Rebuild();
    EXPECT_EQ(list.Click(4, c.column, c.right), ListClickAction::ValueStepped);
    // A step updates the record and its text together, which is why CellText is right here without
    // another Rebuild.
    EXPECT_EQ(c.column == kColLineType ? set.line_type : set.width, c.after);
    EXPECT_EQ(list.CellText(4, c.column), std::to_string(c.after));
  }
}

TEST(AttributeListModel, ClicksByColumn) {
  AttributeListModel list;
  // Either button chooses a row in the number column, and a later choice replaces the earlier one.
  EXPECT_EQ(list.Click(3, kColNumber, false), ListClickAction::RowChosen);
  EXPECT_EQ(list.chosen_row, 3);
  EXPECT_EQ(list.Click(5, kColNumber, true), ListClickAction::RowChosen);
  EXPECT_EQ(list.chosen_row, 5);
  EXPECT_EQ(list.Click(1, kColName, true), ListClickAction::FocusList);
  EXPECT_FALSE(list.editor_visible());
  // Without a drawing the colour cell is edited as text.
  EXPECT_EQ(list.Click(2, kColColor, false), ListClickAction::EditorOpened);
  EXPECT_EQ(list.editor_column(), kColColor);
  list.colors = std::array<std::uint32_t, 256>{};
  // With a colour array present the same cell asks for the picker instead of the text editor.
  // PickerChose takes no row: the value lands in row 2, where the picker was opened.
  EXPECT_EQ(list.Click(2, kColColor, false), ListClickAction::PickerOpened);
  list.PickerChose(17);
  EXPECT_EQ(list.table[2].color, 17);
  EXPECT_EQ(list.CellText(2, kColColor), "17");
  // The group column exists only with the flag.
  EXPECT_EQ(list.Click(2, kColGroup, false), ListClickAction::None);
  list.SetUseGroup(true);
  EXPECT_EQ(list.Click(2, kColGroup, false), ListClickAction::EditorOpened);
  // Rows run from 0 to 254, so -1 and 255 are both refused, even in a column that otherwise
  // reacts.
  EXPECT_EQ(list.Click(-1, kColName, false), ListClickAction::None);
  EXPECT_EQ(list.Click(255, kColName, false), ListClickAction::None);
}

// A text typed into row 4 and the cell text expected after the commit. A refused text leaves the
// starting value: layer 5, colour 5, material 0 or group 1.
struct CommitCase {
  int column;
  const char* typed;
  const char* cell_after;
};

TEST(AttributeListModel, CellCommitsCheckRanges) {
  // The pairs sit on the range limits: layer 255 is taken and 256 refused, colour 252 and 253
  // likewise, material 200 and 201. Group 0 is accepted here. "12abc" counts as a number because
  // of its leading digits, while "abc" has none and is refused.
  const CommitCase cases[] = {
      {kColLayer, "0", "5"},       {kColLayer, "256", "5"},   {kColLayer, "12abc", "12abc"},
      {kColLayer, "abc", "5"},     {kColLayer, "255", "255"}, {kColColor, "253", "5"},
      {kColColor, "252", "252"},   {kColMaterial, "-1", "0"}, {kColMaterial, "200", "200"},
      {kColMaterial, "201", "0"},  {kColGroup, "65536", "1"}, {kColGroup, "0", "0"},
      {kColName, "壁 外部", "壁 外部"},
  };
  for (const CommitCase& c : cases) {
    AttributeListModel list;
    list.SetUseGroup(true);
    list.OpenEditor(4, c.column);
    list.SetEditorText(c.typed);
    list.CommitEditor();
    EXPECT_FALSE(list.editor_visible());
    EXPECT_EQ(list.CellText(4, c.column), c.cell_after) << c.typed;
    list.Rebuild();
    const std::string stored = list.CellText(4, c.column);
    // The commit stored the number 12 but left the typed text in the cell; the Rebuild above
    // replaces it with the text of the stored value.
    if (std::string(c.typed) == "12abc") {
      EXPECT_EQ(stored, "12");
    }
  }
  AttributeListModel list;
  list.OpenEditor(0, kColName);
  // The record keeps at most 31 bytes of a name, so 9 of these 40 are dropped on commit.
  list.SetEditorText(std::string(40, 'n'));
  list.CommitEditor();
  EXPECT_EQ(list.table[0].name, std::string(31, 'n'));
  EXPECT_EQ(list.CellText(0, kColName), std::string(40, 'n'));  // as typed until rebuilt
}

TEST(AttributeListModel, EditorKeys) {
  AttributeListModel list;
  list.OpenEditor(1, kColLayer);
  list.SetEditorText("30");
  // Down and Up commit the cell first and then open the editor in the same column of the
  // neighbouring row, loaded with that row's text. Row 2 starts with layer 3, hence "3" below.
  list.EditorKey(CellEditKey::Down);
  EXPECT_EQ(list.table[1].layer, 30);
  EXPECT_TRUE(list.editor_visible());
  EXPECT_EQ(list.editor_row(), 2);
  EXPECT_EQ(list.editor_text(), "3");
  list.SetEditorText("40");
  list.EditorKey(CellEditKey::Up);
  EXPECT_EQ(list.table[2].layer, 40);
  EXPECT_EQ(list.editor_row(), 1);
  // The first Up goes from row 1 to row 0 and the second finds no row above. The editor stays open
  // there rather than wrapping to row 254.
  list.EditorKey(CellEditKey::Up);
  list.EditorKey(CellEditKey::Up);
  EXPECT_EQ(list.editor_row(), 0);  // stays on the first row
  list.OpenEditor(254, kColName);
  list.EditorKey(CellEditKey::Down);
  EXPECT_EQ(list.editor_row(), 254);  // and on the last
  list.SetEditorText("zz");
  list.EditorKey(CellEditKey::Enter);
  EXPECT_FALSE(list.editor_visible());
  EXPECT_EQ(list.table[254].name, "zz");
}

TEST(AttributeListModel, EscapeNeverChangesARecord) {
  // The second pass first puts a colour into row 6 through the picker, so that anything left over
  // from the picker would show up as a changed record after Escape.
  for (bool picker_used : {false, true}) {
    AttributeListModel list;
    if (picker_used) {
      list.colors = std::array<std::uint32_t, 256>{};
      list.Click(6, kColColor, false);
      list.PickerChose(9);
    }
    // Taken after the picker has written its colour, so that this intended change is not counted
    // against Escape.
    const AttributeSetTable before = list.table;
    list.OpenEditor(6, kColLayer);
    list.SetEditorText("77");
    list.EditorKey(CellEditKey::Escape);
    EXPECT_FALSE(list.editor_visible());
    // Escape also puts the cell's own text back into the editor in place of "77".
    EXPECT_EQ(list.editor_text(), list.CellText(6, kColLayer));
    // The focus leaving the editor afterwards commits nothing.
    list.CommitEditor();
    EXPECT_EQ(list.table, before);
  }
}

// Enter and Down move the focus before they report the key, and Escape reports first. The expected
// list therefore reads focus, 1124 for Enter, then 1125, focus for Escape, then focus, 1127 for
// Down.
TEST(CellEdit, FocusMovesBeforeOrAfterTheReport) {
  std::vector<std::string> order;
  const auto focus = [&] { order.push_back("focus"); };
  const auto report = [&](CellEditKey key) { order.push_back(std::to_string(static_cast<unsigned>(key))); };
  DispatchCellEditKey(CellEditKey::Enter, focus, report);
  DispatchCellEditKey(CellEditKey::Escape, focus, report);
  DispatchCellEditKey(CellEditKey::Down, focus, report);
  EXPECT_EQ(order, (std::vector<std::string>{"focus", "1124", "1125", "focus", "focus", "1127"}));
}

// With the default widths the number column covers x 0 to 39 and the name 40 to 199, followed by
// five columns of 50. Their end, 40 + 160 + 250 = 450, is outside the list until the group column
// is switched on and starts there.
TEST(AttributeListModel, ColumnsByX) {
  AttributeListModel list;
  EXPECT_EQ(list.ColumnAt(0), kColNumber);
  EXPECT_EQ(list.ColumnAt(39), kColNumber);
  EXPECT_EQ(list.ColumnAt(40), kColName);
  EXPECT_EQ(list.ColumnAt(200), kColLayer);
  EXPECT_EQ(list.ColumnAt(40 + 160 + 50 * 5 - 1), kColMaterial);
  EXPECT_EQ(list.ColumnAt(40 + 160 + 50 * 5), -1);
  list.SetUseGroup(true);
  EXPECT_EQ(list.ColumnAt(40 + 160 + 50 * 5), kColGroup);
  // 40 + 160 + 50: the colour column comes right after the layer column.
  EXPECT_EQ(list.ColumnLeft(kColColor), 250);
}

// The window grows by 50 across and 40 down. The list takes this as size, OK, Cancel and the group
// box move by both amounts, and Write and Read move down only. The list's right edge goes from 300
// to 350, and OK's left edge from 310 to 360.
TEST(AttributeListLayout, ResizeMovesTheControls) {
  AttributeListLayout layout;
  layout.list = {10, 10, 300, 200};
  layout.ok = {310, 10, 370, 30};
  layout.cancel = {310, 40, 370, 60};
  layout.write = {10, 210, 70, 230};
  layout.read = {80, 210, 140, 230};
  layout.use_group = {150, 210, 250, 230};
  layout.width = 400, layout.height = 260;
  const AttributeListLayout grown = ResizeAttributeListLayout(layout, 450, 300);
  EXPECT_EQ(grown.list, (ui::Rect{10, 10, 350, 240}));
  EXPECT_EQ(grown.ok, (ui::Rect{360, 50, 420, 70}));
  EXPECT_EQ(grown.cancel, (ui::Rect{360, 80, 420, 100}));
  EXPECT_EQ(grown.use_group, (ui::Rect{200, 250, 300, 270}));
  EXPECT_EQ(grown.write, (ui::Rect{10, 250, 70, 270}));
  EXPECT_EQ(grown.read, (ui::Rect{80, 250, 140, 270}));
  EXPECT_EQ(ResizeAttributeListLayout(layout, 0, 0), layout);  // minimised: nothing moves
}

// The harness profile serves as the application profile during each test. TearDown takes it away
// again while the harness still exists, so no pointer to a destroyed profile stays behind.
class AttributeListDialogTest : public ::testing::Test {
 protected:
  command::testing::CommandHarness harness;
  CAttribListDlg dialog;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_attrlist_dialog";
  void SetUp() override {
    platform::SetAppProfile(&harness.profile());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }
};

TEST_F(AttributeListDialogTest, SettingsDefaultAndPartialTexts) {
  AttributeListSettings settings = AttributeListSettings::Load();
  EXPECT_EQ(settings.column_widths, (std::array<int, 8>{40, 160, 50, 50, 50, 50, 50, 50}));
  EXPECT_EQ(settings.window_width, 0);
  EXPECT_FALSE(settings.use_group);
  // Two of eight widths are given. The fraction of 30.9 is dropped, not rounded, and the six
  // missing widths keep their defaults.
  harness.profile().WriteString("AtrList", "ColumnSize", "30.9,100");
  settings = AttributeListSettings::Load();
  EXPECT_EQ(settings.column_widths, (std::array<int, 8>{30, 100, 50, 50, 50, 50, 50, 50}));
}

// The eighth width belongs to the group column. It has to survive a save made while that column is
// hidden, so that the column comes back at 77.
TEST_F(AttributeListDialogTest, SettingsKeepTheHiddenGroupWidth) {
  harness.profile().WriteString("AtrList", "ColumnSize", "41,161,51,52,53,54,55,77");
  harness.profile().WriteInt("AtrList", "bUseGroup", 1);
  harness.profile().WriteString("AtrList", "WindowSize", "500,400");
  dialog.Create(nullptr);
  EXPECT_TRUE(dialog.Checked(kAttributeListUseGroup));
  EXPECT_EQ(dialog.list.column_count(), 8);
  EXPECT_EQ(dialog.window_width, 500);
  // One width is changed as a user would drag it, so the saved text below shows a new value beside
  // the untouched ones.
  dialog.list.column_widths[1] = 170;
  dialog.UserSetChecked(kAttributeListUseGroup, false);
  EXPECT_EQ(dialog.list.column_count(), 7);
  dialog.PressButton(1);
  EXPECT_EQ(harness.profile().GetString("AtrList", "ColumnSize"), "41,170,51,52,53,54,55,77");
  // The default of -1 tells a stored 0 from an entry that was never written.
  EXPECT_EQ(harness.profile().GetInt("AtrList", "bUseGroup", -1), 0);
  EXPECT_EQ(harness.profile().GetString("AtrList", "WindowSize"), "500,400");
}

TEST_F(AttributeListDialogTest, WriteAndReadThroughTheButtons) {
  std::filesystem::path chosen = folder / "sets.txt";
  // The lambda holds `chosen` by reference, so assigning another path further down redirects both
  // buttons.
  dialog.choose_file = [&](bool) { return std::optional(chosen); };
  dialog.Open();
  dialog.list.table[0].name = "first";
  dialog.PressButton(kAttributeListWrite);
  // Differs from what was written, so getting "first" back proves that the file was read.
  dialog.list.table[0].name = "changed";
  dialog.PressButton(kAttributeListRead);
  EXPECT_EQ(dialog.list.table[0].name, "first");
  EXPECT_EQ(dialog.list.CellText(0, kColName), "first");
  EXPECT_TRUE(harness.user().messages.empty());

  chosen = folder / "missing.txt";
  dialog.PressButton(kAttributeListRead);
  ASSERT_EQ(harness.user().messages.size(), 1u);
  EXPECT_EQ(harness.user().messages[0].text, "ﾌｧｲﾙが開けませんでした。");
  // A file that cannot be opened gives one message and leaves the table as it was.
  EXPECT_EQ(dialog.list.table[0].name, "first");

  dialog.choose_file = [](bool) { return std::optional<std::filesystem::path>(); };
  dialog.PressButton(kAttributeListRead);  // cancelled: nothing happens
  EXPECT_EQ(harness.user().messages.size(), 1u);
}

TEST_F(AttributeListDialogTest, ChosenRowGoesToTheOwner) {
  dialog.Create(nullptr);
  EXPECT_EQ(dialog.ChosenRecord(), nullptr);
  // Row 9 starts with layer 10, the value checked after closing. The chosen record must stay
  // available once the window is gone, because the owner asks for it then.
  dialog.list.Click(9, kColNumber, false);
  dialog.PressButton(1);
  EXPECT_FALSE(dialog.window_exists());
  ASSERT_NE(dialog.ChosenRecord(), nullptr);
  EXPECT_EQ(dialog.ChosenRecord()->layer, 10);
}

}  // namespace
}  // namespace commands::layer
