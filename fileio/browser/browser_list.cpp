/*
 * Holds the browser's list rules without any window code: picking files, ordering them, rewriting
 * their stored texts and exporting them. Texts stay in CP932 throughout. Numbers are not kept
 * beside the texts but read back out of them with the message patterns, so the date, size and
 * record count fields depend on those messages. The grid is ordered as a list of entry indexes,
 * leaving the entries in place, while the report works on ReportRow copies. The settings functions
 * at the end read and write one section of the profile.
 */
#include "fileio/browser/browser_list.h"

#include <cstdio>
#include <numeric>
#include <utility>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace fileio::browser {
namespace {

constexpr char kSection[] = "BrowseDlg";

std::string Cp932Message(int id) { return platform::Utf8ToCp932(platform::MessageText(id)); }

// Reads the numbers of a text made from a message pattern; false when the
// text does not follow it.
template <typename... Ints>
bool ScanByMessage(const std::string& text, int id, Ints*... values) {
  // An empty text fails before the message is looked up. Otherwise the scan counts only when all
  // values were filled; after a false result the caller's variables may be unset and must not be
  // read.
  if (text.empty()) return false;
  const std::string pattern = Cp932Message(id);
  return std::sscanf(text.c_str(), pattern.c_str(), values...) ==
         static_cast<int>(sizeof...(values));
}

std::string DateOf(const std::string& modified) {
  int y, mo, d, h, mi;
  if (!ScanByMessage(modified, 40165, &y, &mo, &d, &h, &mi)) return {};
  return platform::FormatC("%d/%02d/%02d %02d:%02d", y, mo, d, h, mi);
}

// The offset counts bytes. The length check matters because substr throws when the offset lies
// beyond the end.
std::string From(const std::string& text, std::size_t offset) {
  return text.size() > offset ? text.substr(offset) : std::string();
}

std::string Line(std::initializer_list<std::string> fields) {
  std::string line;
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) line += ',';
    first = false;
    line += CsvField(field);
  }
  return line + "\r\n";
}

}  // namespace

std::vector<std::string> ListFolder(const std::filesystem::path& folder,
                                    const BrowserTypeSwitches& switches) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  // A folder that cannot be opened sets error and skips the loop; an error on the way ends it and
  // keeps the names found so far.
  for (; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string ext = it->path().extension().string();
    // The extension includes its dot, so 4 means a dot and three bytes, as in ".mpz". Names with
    // no extension or a longer one drop out here.
    if (ext.size() != 4) continue;
    for (int type = 0; type < kBrowserTypeCount; ++type) {
      if (switches.on[type] != 1) continue;
      if (platform::EqualsCp932NoCase(ext.substr(1), BrowserTypeExtension(type))) {
        names.push_back(name);
        // Stops at the first matching type, so a name is listed once.
        break;
      }
    }
  }
  return names;
}

std::vector<int> GridOrder(const std::vector<BrowserCacheEntry>& entries, int key, bool descending) {
  std::vector<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts the indexes in order, not the entries. Each round leaves the first remaining text at
  // position i by swapping it with whatever stood there.
  auto exchange_sort = [&](int text) {
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        const int c = platform::CompareCp932NoCase(entries[order[i]].texts[text],
                                                   entries[order[j]].texts[text]);
        if (descending ? c < 0 : c > 0) std::swap(order[i], order[j]);
      }
  };
  exchange_sort(kNameText);
  // The second pass starts from name order but does not keep it among equal texts. Names A, B, C
  // with comments 2, 2, 1 swap A and C in the first round and end as C, B, A.
  if (key == kSortComment) exchange_sort(kCommentText);
  if (key == kSortSize) exchange_sort(kSizeText);
  if (key == kSortDate) exchange_sort(kModifiedText);
  return order;
}

const std::string& ReportRow::Column(int column) const {
  switch (column) {
    case 1:
      return comment;
    case 2:
      return size;
    case 3:
      return date;
    default:
      return name;
  }
}

ReportRow ReportRowOf(const BrowserCacheEntry& entry) {
  ReportRow row;
  row.name = entry.texts[kNameText];
  row.comment = entry.texts[kCommentText];
  row.date = DateOf(entry.texts[kModifiedText]);
  int kb;
  // Padding to nine places lines up the digits, so that CompareReportRows, which compares texts,
  // can put 9 before 10. An unreadable size leaves the field empty.
  if (ScanByMessage(entry.texts[kSizeText], 40166, &kb)) row.size = platform::FormatC("%9d Kb", kb);
  return row;
}

int CompareReportRows(const ReportRow& a, const ReportRow& b, int key) {
  // The sign carries only the direction: key -3 compares column 2, the size, and returns the
  // result negated.
  const int column = (key < 0 ? -key : key) - 1;
  const int c = platform::CompareCp932NoCase(a.Column(column), b.Column(column));
  return key < 0 ? -c : c;
}

int ColumnClickKey(int column, int last_key) {
  // Clicks on one column alternate: with column 2 the key is 3, then -3, then 3 again, since -3 no
  // longer equals 3.
  const int key = column + 1;
  return key == last_key ? -key : key;
}

SortState ChooseSort(SortState current, int key) {
  if (key == current.key) return {key, !current.descending};
  return {key, false};
}

std::string CsvField(std::string_view text) {
  // A search by bytes is enough, as none of these four characters can be the second byte of a
  // CP932 character. A field such as a"b comes out as "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

std::string ReportCsv(const std::string& folder, const std::vector<ReportRow>& rows) {
  std::string out = platform::Utf8ToCp932("ﾊﾟｽ,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時") + "\r\n";
  for (const ReportRow& row : rows) out += Line({folder + row.name, row.comment, row.size, row.date});
  return out;
}

std::string GridCsv(const std::string& folder, const std::vector<BrowserCacheEntry>& entries,
                    const std::vector<int>& order) {
  std::string out =
      platform::Utf8ToCp932("ﾌｧｲﾙ名,ｺﾒﾝﾄ,ﾌｧｲﾙｻｲｽﾞ,変更日時,縮尺,用紙,方向,線本数") + "\r\n";
  for (int index : order) {
    // An index outside the entries is passed over, so order may be longer than the list it is used
    // with.
    if (index < 0 || index >= static_cast<int>(entries.size())) continue;
    const auto& t = entries[index].texts;
    int kb, records;
    const std::string size =
        ScanByMessage(t[kSizeText], 40166, &kb) ? platform::FormatC("%d Kb", kb) : std::string();
    const std::string count =
        ScanByMessage(t[kRecordsText], 40169, &records) ? platform::FormatC("%d", records) : std::string();
    // Drops the first 8 bytes of the scale text and the first 4 of the paper text; a text no
    // longer than that gives an empty field, which keeps the later columns in place.
    out += Line({folder + t[kNameText], t[kCommentText], size, DateOf(t[kModifiedText]),
                 From(t[kScaleText], 8), From(t[kPaperText], 4), t[kOrientationText], count});
  }
  return out;
}

std::vector<std::string> InfoMenuLines(const BrowserCacheEntry& entry) {
  std::vector<std::string> lines;
  // The lines follow the text indexes from kNameText upward, so renumbering those indexes changes
  // the menu's order.
  for (int text = kNameText; text < kBrowserTextCount; ++text) {
    if (text == kCommentText && entry.texts[text].empty()) continue;
    lines.push_back(entry.texts[text]);
  }
  return lines;
}

BrowserTypeSwitches StandardTypes() { return BrowserTypeSwitches{}; }

BrowserTypeSwitches CheckAllTypes(const BrowserTypeSwitches& switches) {
  BrowserTypeSwitches result;
  bool all = true;
  for (int on : switches.on) all = all && on == 1;
  result.on.fill(all ? 0 : 1);
  // Leaves one type on, so pressing the button repeatedly swaps between all types and MPZ alone
  // and does not reach an empty choice.
  if (all) result.on[kMpz] = 1;
  return result;
}

BrowserTypeSwitches AcceptTypes(const BrowserTypeSwitches& switches) {
  BrowserTypeSwitches result = switches;
  bool any = false;
  for (int on : result.on) any = any || on != 0;
  if (!any) result.on[kMpz] = 1;
  return result;
}

BrowserViewSettings LoadBrowserViewSettings(const platform::Profile& profile) {
  BrowserViewSettings s;
  s.view_kind = profile.GetInt(kSection, "ViewKind", 0);
  s.thumb_width = profile.GetInt(kSection, "ThumbSizeX", 100);
  s.thumb_height = profile.GetInt(kSection, "ThumbSizeY", 100);
  s.number_line = profile.GetInt(kSection, "ViewNumber", 0);
  s.comment_line = profile.GetInt(kSection, "ViewComment", 1);
  // A type without a stored value takes the switch a fresh BrowserTypeSwitches has, the same set
  // StandardTypes returns.
  const BrowserTypeSwitches defaults;
  for (int type = 0; type < kBrowserTypeCount; ++type)
    s.types.on[type] = profile.GetInt(kSection, BrowserTypeKey(type), defaults.on[type]);
  for (int c = 0; c < 4; ++c)
    s.column_widths[c] = profile.GetInt(kSection, "List" + std::to_string(c), 0);
  return s;
}

// Key names must match those in LoadBrowserViewSettings, or a setting silently falls back to its
// default at the next start.
void SaveBrowserViewSettings(const BrowserViewSettings& s, platform::Profile* profile) {
  profile->WriteInt(kSection, "ViewKind", s.view_kind);
  profile->WriteInt(kSection, "ThumbSizeX", s.thumb_width);
  profile->WriteInt(kSection, "ThumbSizeY", s.thumb_height);
  profile->WriteInt(kSection, "ViewNumber", s.number_line);
  profile->WriteInt(kSection, "ViewComment", s.comment_line);
  for (int type = 0; type < kBrowserTypeCount; ++type)
    profile->WriteInt(kSection, BrowserTypeKey(type), s.types.on[type]);
  if (s.view_kind == 1)
    for (int c = 0; c < 4; ++c)
      profile->WriteInt(kSection, "List" + std::to_string(c), s.column_widths[c]);
}

}  // namespace fileio::browser
