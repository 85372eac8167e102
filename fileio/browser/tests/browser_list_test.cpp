/*
 * Checks the rules behind the browser's views without opening a window: grid layout, folder
 * listing, sort orders, CSV export, menu lines, type switches and stored settings. Most tests
 * build entries whose texts are laid out like the cache's, labels and padding included, because
 * sorting, report columns and export all take their values out of those texts. Changing the
 * padding in the helper therefore changes the expected results throughout.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fileio/browser/browser_layout.h"
#include "fileio/browser/browser_list.h"
#include "fileio/tests/test_drawings.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace fileio::browser {
namespace {

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Pads the size to nine places and the minute to two, as the real texts do. `kb` may have at most
// nine digits: the subtraction is unsigned and would wrap to a huge count.
BrowserCacheEntry Entry(const char* name, const char* comment, int kb, int minute) {
  BrowserCacheEntry e;
  e.texts[kNameText] = name;
  e.texts[kCommentText] = Cp(comment);
  e.texts[kSizeText] = Cp("ﾌｧｲﾙｻｲｽﾞ " + std::string(9 - std::to_string(kb).size(), ' ') +
                          std::to_string(kb) + " Kb");
  e.texts[kModifiedText] = Cp("変更日時  2024年 3月 5日 6時" + std::string(minute < 10 ? " " : "") +
                              std::to_string(minute) + "分");
  e.texts[kScaleText] = Cp("縮尺     1/100");
  e.texts[kPaperText] = Cp("用紙     A3");
  e.texts[kOrientationText] = Cp("ランドスケープ");
  e.texts[kRecordsText] = Cp("線本数            12 本");
  return e;
}

TEST(BrowserLayout, GridMaths) {
  ThumbnailGeometry thumb;  // 100 × 100, spacing 5
  // Columns are width / (100 + 5), at least one: 630 gives 6. The text block is lines × line
  // height + 8, so 3 × 13 + 8 = 47. Seven entries in three columns need three rows, and 3 × 147 +
  // 5 = 446 exceeds 400, so it scrolls; in the second case 3 × 118 + 5 = 359 fits and gives 0.
  const struct {
    int width, height, line_height;
    bool number, comment;
    int entries;
    int columns, block, visible, total, scroll;
  } cases[] = {
      // 3 lines of 13: 47; rows of 147.
      {320, 400, 13, true, true, 7, 3, 47, 2, 3, 446},
      // Narrower than one column still shows one; small fonts count as 10.
      {50, 400, 8, false, false, 3, 1, 18, 3, 3, 0},
      {630, 300, 16, false, true, 0, 6, 40, 2, 0, 0},
  };
  for (const auto& c : cases) {
    const GridLayout g =
        ComputeGridLayout(c.width, c.height, thumb, c.line_height, c.number, c.comment, c.entries);
    EXPECT_EQ(g.columns, c.columns) << c.width;
    EXPECT_EQ(g.text_block, c.block) << c.width;
    EXPECT_EQ(g.visible_rows, c.visible) << c.width;
    EXPECT_EQ(g.total_rows, c.total) << c.width;
    EXPECT_EQ(ScrollHeight(g, thumb, c.entries, c.height), c.scroll) << c.width;
  }
  const GridLayout g = ComputeGridLayout(320, 400, thumb, 13, true, true, 7);
  // Column 2 starts at 5 + 2 × 105 = 215 and row 1 at 5 + 147 = 152. The text lines follow below
  // the thumbnail, 13 apart; without a number the name moves up into its place.
  const ItemPlace p = PlaceItem(2, 1, thumb, g.text_block, 13, true);
  EXPECT_EQ(p.thumbnail, (Rect{215, 152, 100, 100}));
  EXPECT_EQ(p.number, (Rect{215, 252, 100, 13}));
  EXPECT_EQ(p.name, (Rect{215, 265, 100, 13}));
  EXPECT_EQ(p.comment, (Rect{215, 278, 100, 13}));
  EXPECT_EQ(PlaceItem(0, 0, thumb, 34, 13, false).name, (Rect{5, 105, 100, 13}));
  // A notch moves half a row; by pages the visible rows.
  EXPECT_EQ(WheelScrollPosition(100, 1, false, g, thumb), 173);
  // The result is not limited to the scroll range: 100 - 147 stays negative.
  EXPECT_EQ(WheelScrollPosition(100, -1, true, g, thumb), -47);
}

TEST(BrowserLayout, PictureOffsetFramesAndLabels) {
  ThumbnailGeometry small{50, 50, 5, 15, 5};
  EXPECT_EQ(small.image_width(), 40);
  // The picture is not centred: 10 spare pixels would give 5 each way, but it sits 2 further left
  // and 1 higher.
  const Offset o = PictureOffset(small.width, small.height, 40, 40);
  EXPECT_EQ(o.dx, 3);
  EXPECT_EQ(o.dy, 4);
  EXPECT_EQ(FrameStateFor(0), 32);
  EXPECT_EQ(FrameStateFor(1), 16);
  EXPECT_EQ(FrameStateFor(2), 1);
  // The index counts from 0 and the label from 1, padded to six places.
  EXPECT_EQ(NumberLabel(0), "No     1");
  EXPECT_EQ(NumberLabel(98), "No    99");
}

TEST(BrowserList, ListsSwitchedTypesInAnyCase) {
  const auto folder = testing::TestFolder("BrowserListFolder");
  for (const char* name : {"a.mpz", "B.MPX", "c.dwg", "d.Mpw", "e.txt", "f.mpzz", "Raredari.vid"})
    std::ofstream(folder / name) << "x";
  std::filesystem::create_directory(folder / "sub.mpz.d");
  BrowserTypeSwitches s;
  auto names = ListFolder(folder, s);
  // Sorted here so that the test does not depend on the order in which the folder is read. The
  // comparison is by bytes, which puts "B" before "a".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.MPX", "a.mpz", "d.Mpw"}));
  s.on = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(ListFolder(folder, s), (std::vector<std::string>{"c.dwg"}));
  EXPECT_TRUE(ListFolder(folder / "missing", s).empty());
}

TEST(BrowserList, GridOrders) {
  const std::vector<BrowserCacheEntry> entries = {
      Entry("c.MPZ", "b", 10, 1), Entry("A.MPZ", "c", 9, 3), Entry("b.MPZ", "a", 100, 2)};
  // `order` holds positions in `entries`, not ranks: {1, 2, 0} means A, b, c.
  const struct {
    int key;
    bool descending;
    std::vector<int> order;
  } cases[] = {
      {kSortName, false, {1, 2, 0}},
      {kSortName, true, {0, 2, 1}},
      {kSortComment, false, {2, 0, 1}},
      // 9 Kb before 10 Kb: the number is padded to nine places.
      {kSortSize, false, {1, 0, 2}},
      {kSortDate, true, {1, 2, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(GridOrder(entries, c.key, c.descending), c.order) << c.key;
  EXPECT_TRUE(GridOrder({}, kSortName, false).empty());
}

TEST(BrowserList, ReportRowsAndTheirOrder) {
  const ReportRow row = ReportRowOf(Entry("a.MPZ", "x", 1234, 7));
  EXPECT_EQ(row.size, "     1234 Kb");
  EXPECT_EQ(row.date, "2024/03/05 06:07");
  // Empty texts give empty columns.
  const ReportRow blank = ReportRowOf(BrowserCacheEntry{});
  EXPECT_EQ(blank.size, "");
  EXPECT_EQ(blank.date, "");

  // By bytes "B" would come before "a", so the first check shows that case is ignored. The key is
  // the column counted from 1, and its sign gives the direction.
  const ReportRow a = ReportRowOf(Entry("a.MPZ", "z", 9, 1));
  const ReportRow b = ReportRowOf(Entry("B.MPZ", "y", 10, 1));
  EXPECT_LT(CompareReportRows(a, b, 1), 0);
  EXPECT_GT(CompareReportRows(a, b, -1), 0);
  EXPECT_GT(CompareReportRows(a, b, 2), 0);
  EXPECT_LT(CompareReportRows(a, b, 3), 0);

  // The same column twice descends, a third time ascends; another column
  // ascends.
  int last = 0;
  // Counting from 1 leaves 0 free for "not sorted yet", which could not carry a sign. The last key
  // goes back in with each click: 0 gives 1, 1 gives -1, -1 gives 1.
  for (int expected : {1, -1, 1}) {
    last = ColumnClickKey(0, last);
    EXPECT_EQ(last, expected);
  }
  EXPECT_EQ(ColumnClickKey(2, last), 3);

  // A fresh state is already sorted by name, ascending, so choosing the name again turns it round,
  // while another key starts ascending.
  SortState s;
  s = ChooseSort(s, kSortName);
  EXPECT_TRUE(s.descending);
  s = ChooseSort(s, kSortDate);
  EXPECT_EQ(s.key, kSortDate);
  EXPECT_FALSE(s.descending);
}

TEST(BrowserList, CsvExport) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");

  const std::vector<BrowserCacheEntry> entries = {Entry("a.MPZ", "一,二", 9, 7),
                                                  Entry("b.MPZ", "", 10, 8)};
  // Rows follow the given order, so entry 1 comes first. The grid export trims the size's padding
  // but keeps the blanks before scale and paper; the report export keeps the size padded.
  const std::string grid = GridCsv("/d/", entries, {1, 0});
  EXPECT_EQ(grid, Cp("ﾌｧｲﾙ名,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時,縮尺,用紙,方向,線本数\r\n"
                     "/d/b.MPZ,,10 Kb,2024/03/05 06:08, 1/100,     A3,ランドスケープ,12\r\n"
                     "/d/a.MPZ,\"一,二\",9 Kb,2024/03/05 06:07, 1/100,     A3,ランドスケープ,12\r\n"));
  const std::string report = ReportCsv("/d/", {ReportRowOf(entries[1])});
  EXPECT_EQ(report, Cp("ﾊﾟｽ,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時\r\n"
                       "/d/b.MPZ,,       10 Kb,2024/03/05 06:08\r\n"));
}

TEST(BrowserList, InfoMenuLines) {
  BrowserCacheEntry e = Entry("a.MPZ", "", 9, 7);
  e.texts[kPathText] = "/d/a.MPZ";
  auto lines = InfoMenuLines(e);
  // Path and empty comment are left out of the ten texts. The creation time is empty here too but
  // keeps its line, which puts the size at 3.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "a.MPZ");
  EXPECT_EQ(lines[3], e.texts[kSizeText]);
  e.texts[kCommentText] = "c";
  lines = InfoMenuLines(e);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "c");
}

// At least one type stays on: accepting an empty choice switches on the first. "All" works as a
// toggle, and with everything already on it falls back to that first type alone.
TEST(BrowserList, TypeDialogRules) {
  BrowserTypeSwitches none;
  none.on.fill(0);
  EXPECT_EQ(AcceptTypes(none).on, (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  BrowserTypeSwitches all;
  all.on.fill(1);
  EXPECT_EQ(CheckAllTypes(all).on, (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CheckAllTypes(StandardTypes()).on, all.on);
  EXPECT_EQ(AcceptTypes(StandardTypes()).on, StandardTypes().on);
}

TEST(BrowserList, SettingsRoundTrip) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  BrowserViewSettings s = LoadBrowserViewSettings(profile);
  EXPECT_EQ(s.thumb_width, 100);
  EXPECT_EQ(s.comment_line, 1);
  EXPECT_TRUE(IsDefaultFilter(s.types));
  s.thumb_width = s.thumb_height = 50;
  s.types.on[kDxf] = 1;
  s.column_widths[0] = 77;
  SaveBrowserViewSettings(s, &profile);
  EXPECT_EQ(profile.GetInt("BrowseDlg", "chkDXF", 0), 1);
  // The column widths are written only from the report view.
  EXPECT_EQ(profile.GetInt("BrowseDlg", "List0", -1), -1);
  // View kind 1 is the report view, so this second save is the one that stores the width 77.
  s.view_kind = 1;
  SaveBrowserViewSettings(s, &profile);
  const BrowserViewSettings back = LoadBrowserViewSettings(profile);
  EXPECT_EQ(back.thumb_height, 50);
  EXPECT_EQ(back.column_widths[0], 77);
  EXPECT_EQ(back.types.on, s.types.on);
}

}  // namespace
}  // namespace fileio::browser
