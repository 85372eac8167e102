// The file browser's list logic: which files of a folder are listed, the
// orders of the grid and of the report, the report's texts, the list export
// and the rules of the type dialog and the sort commands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/browser/browser_cache.h"

namespace platform {
class Profile;
}

namespace fileio::browser {

// The names of the folder's files whose extension (any case) is one of the
// switched-on types, in the file system's order. An unreadable folder lists
// nothing.
std::vector<std::string> ListFolder(const std::filesystem::path& folder,
                                    const BrowserTypeSwitches& switches);

// Sort keys: 0 name, 1 comment, 2 size, 3 date.
inline constexpr int kSortName = 0, kSortComment = 1, kSortSize = 2, kSortDate = 3;

// The grid's display order: by name text and then, for keys 1-3, by that
// key's text, each by an exchange sort (not stable) comparing the texts as
// shown, case-insensitively; descending when asked.
std::vector<int> GridOrder(const std::vector<BrowserCacheEntry>& entries, int key, bool descending);

// The report's row texts.
struct ReportRow {
  std::string name, comment, size, date;  // CP932
  const std::string& Column(int column) const;
};
// The modified text rewritten "%d/%02d/%02d %02d:%02d" and the size text
// "%9d Kb"; empty when no number can be read from them.
ReportRow ReportRowOf(const BrowserCacheEntry& entry);

// The report's comparison on column |key| − 1, case-insensitive; a negative
// key reverses it.
int CompareReportRows(const ReportRow& a, const ReportRow& b, int key);

// A column click: key c + 1, or −(c + 1) when that equals the last key used
// (shared by all browser windows).
int ColumnClickKey(int column, int last_key);

// A sort command: the same key flips the direction, another becomes
// ascending.
struct SortState {
  int key = kSortName;
  bool descending = false;
};
SortState ChooseSort(SortState current, int key);

// The report view's column titles.
inline constexpr const char* kReportColumns[] = {"ﾌｧｲﾙ名", "ｺﾒﾝﾄ", "ｻｲｽﾞ", "変更日時"};

// The list export, CP932 lines ending in CR LF. Fields holding a comma, a
// double quote or a line break are quoted (double quotes doubled) so that
// they keep their column.
std::string CsvField(std::string_view text);
// Report view: "ﾊﾟｽ,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時" and one line per row (folder +
// name, comment, size and date as shown).
std::string ReportCsv(const std::string& folder, const std::vector<ReportRow>& rows);
// Thumbnail view: "ﾌｧｲﾙ名,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時,縮尺,用紙,方向,線本数" and one
// line per entry in display order.
std::string GridCsv(const std::string& folder, const std::vector<BrowserCacheEntry>& entries,
                    const std::vector<int>& order);

// The information lines of a thumbnail's popup menu (CP932): name, the
// comment when there is one, created, modified, size, scale, paper,
// orientation and record count; the path is not shown.
std::vector<std::string> InfoMenuLines(const BrowserCacheEntry& entry);
inline constexpr char kMenuOpen[] = "開く";
inline constexpr char kMenuAddOverlay[] = "オーバーレイに追加する";

// The type dialog's buttons.
BrowserTypeSwitches StandardTypes();
// All ten on, or only MPZ when all ten already are.
BrowserTypeSwitches CheckAllTypes(const BrowserTypeSwitches& switches);
// OK: with every switch off MPZ is switched on.
BrowserTypeSwitches AcceptTypes(const BrowserTypeSwitches& switches);

// The view's settings in section "BrowseDlg".
struct BrowserViewSettings {
  int view_kind = 0;  // 0 thumbnails, 1 report
  int thumb_width = 100;
  int thumb_height = 100;
  int number_line = 0;
  int comment_line = 1;
  BrowserTypeSwitches types;
  int column_widths[4] = {0, 0, 0, 0};  // 0: not stored yet
};
BrowserViewSettings LoadBrowserViewSettings(const platform::Profile& profile);
// Column widths are written only while the report is shown.
void SaveBrowserViewSettings(const BrowserViewSettings& settings, platform::Profile* profile);

}  // namespace fileio::browser
