/*
 * Converts the customisation tables to and from the text of an environment file, an INI text in
 * CP932 with CRLF lines. Writing starts in EnvironmentFileText, where one function per group adds
 * its sections to a Writer, and the finished text is stored atomically. Reading parses the bytes
 * once, wraps a section in a SectionView and hands it to the matching Read function, which changes
 * the caller's tables in place. A null table pointer leaves its group out in both directions. The
 * popup menu must be read before the option commands, because re-registering those clears the
 * popup cells of dropped commands.
 */
#include "app/environment_file.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "app/command_dispatch.h"
#include "app/command_popup.h"
#include "app/toolbars.h"
#include "geometry/settings_values.h"
#include "geometry/utilities.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace app {
namespace {

using platform::FormatC;

constexpr int kLastStoredOptionId = 34419;
constexpr std::size_t kCommandNameBytes = 31;
constexpr std::size_t kAttributeNameBytes = 31;
constexpr std::size_t kFaceNameBytes = 32;

// Both ends of the range are included. Option commands are stored by raw id, other popup items by
// command number.
bool IsStoredOptionId(long id) {
  return id >= OptionCommandRecord::kFirstId && id <= kLastStoredOptionId;
}

std::string ToFile(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }
// A file text cut to a field of max_bytes at a whole character.
std::string FromFile(std::string_view cp932, std::size_t max_bytes) {
  // The cut is made on the CP932 bytes, before conversion, since the field limits count file bytes
  // and the UTF-8 text may be longer.
  return platform::Cp932ToUtf8(platform::TruncateCp932(cp932, max_bytes));
}

// Section text in writing order.
class Writer {
 public:
  void Section(std::string_view name) {
    text_ += '[';
    text_ += name;
    text_ += "]\r\n";
  }
  void Key(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '=';
    text_ += value;
    text_ += "\r\n";
  }
  void Int(std::string_view key, long value) { Key(key, std::to_string(value)); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// With {1, 2, 3} the result is "1,2,3", or "1,2,3," with trailing_comma. A count of 0 gives an
// empty string; count must not exceed the array behind values.
std::string JoinInts(const int* values, int count, bool trailing_comma) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !trailing_comma) out += ',';
    out += std::to_string(values[i]);
    if (trailing_comma) out += ',';
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One section of the file for quick lookups: keys without regard to case,
// the first of two equal keys wins, values cut to the read buffer.
class SectionView {
 public:
  SectionView(const platform::IniFile& ini, std::string_view section) {
    for (auto& [key, value] : ini.GetSection(section)) {
      if (value.size() > kEnvironmentValueChars) value.resize(kEnvironmentValueChars);
      values_.emplace(Lower(key), value);
      order_.emplace_back(key, std::move(value));
    }
  }
  bool empty() const { return values_.empty(); }
  std::optional<std::string> Get(std::string_view key) const {
    auto it = values_.find(Lower(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  std::string Text(std::string_view key) const { return Get(key).value_or(std::string()); }
  // Private-profile integer rules: the leading number, 0 for none.
  long Int(std::string_view key, long default_value) const {
    auto value = Get(key);
    // The default serves only for an absent key: one that is present without a number gives 0.
    return value ? platform::ParseLong(*value) : default_value;
  }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return order_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::pair<std::string, std::string>> order_;
};

// Splits at commas; every field must be a number (blanks allowed around).
// Returns the numbers, or nothing when a field is not a number.
std::optional<std::vector<double>> NumberList(std::string_view text) {
  std::vector<double> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view field = text.substr(start, comma - start);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front())))
      field.remove_prefix(1);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back())))
      field.remove_suffix(1);
    // With "1,2," start reaches 4, the length of the text, after the second number, and the empty
    // last field ends the loop with {1, 2}. An empty text does not take this exit, because start
    // is still 0, and its blank field goes to the parser.
    if (field.empty() && comma == text.size() && start > 0) break;  // trailing comma
    double value = 0;
    if (!platform::ParseDoubleExact(field, &value)) return std::nullopt;
    out.push_back(value);
    start = comma + 1;
  }
  return out;
}

// Overwrites the first entries of `values` with the list's numbers; a list
// with a field that is not a number changes nothing.
template <typename Int, std::size_t N>
void ReadIntList(std::string_view text, std::array<Int, N>& values) {
  auto numbers = NumberList(text);
  if (!numbers) return;
  for (std::size_t i = 0; i < N && i < numbers->size(); ++i)
    values[i] = static_cast<Int>(settings_values::TruncateToInt((*numbers)[i]));
}

// The C library's "%d,%d,%d,%d,%s" reading of a key-assignment value.
struct KeyLine {
  int numbers[4] = {};
  std::string texts[4];
};
// Reads "12,0,0,0,LINE,L" as the numbers 12, 0, 0, 0 and the texts LINE and L, the other two
// staying empty. Parsing stops at the first mismatch and returns what it has. Blanks are skipped
// before a field but not between a number and its comma, so "1 ,2" gives the number 1 alone.
KeyLine ParseKeyLine(std::string_view text) {
  KeyLine line;
  std::size_t pos = 0;
  auto skip_blanks = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return line;
      ++pos;
    }
    skip_blanks();
    std::size_t used = 0;
    const long value = platform::ParseLong(text.substr(pos), &used);
    if (used == 0) return line;
    line.numbers[i] = static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
    pos += used;
  }
  if (pos >= text.size() || text[pos] != ',') return line;
  ++pos;
  skip_blanks();
  std::size_t end = pos;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  std::string_view rest = text.substr(pos, end - pos);
  // As with %s, the text part ends at the first blank; it is then split at commas into at most
  // four texts, and anything after a fourth comma is dropped.
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = rest.find(',');
    line.texts[i] = std::string(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return line;
}

int NumberOfId(int id) { return AppCommandCore::CommandNumberById(id); }
int IdOfNumber(long number) {
  // Command numbers are positive ints; anything else from the file becomes 0, the id for no
  // command, before the cast could wrap it.
  if (number <= 0 || number > INT32_MAX) return 0;
  return AppCommandCore::CommandIdByNumber(static_cast<int>(number));
}

// --- Writing, group by group

void WriteCommandNames(Writer& w, const EnvironmentTables& t) {
  w.Section("CommandName");
  const CommandIdRow* table = CommandIdTable();
  // Row 0 of the table is skipped, so row i belongs to alias slot i - 1: row 5 uses slot 4. The
  // file key is the row's command number, not its index, so an alias still finds its command if
  // the table order changes. An id of -1 ends the table, and ReadCommandNames walks it the same
  // way.
  for (int i = 1; table[i].id != -1 && i - 1 < kCommandAliasSlots; ++i) {
    const std::string& a = (*t.names1)[i - 1];
    const std::string& b = (*t.names2)[i - 1];
    if (a.empty() && b.empty()) continue;
    w.Key(std::to_string(table[i].number), ToFile(a) + "," + ToFile(b));
  }
}

// A key without ids or texts is not written, and ReadKeyAssign leaves a missing key as it is. The
// value has the command numbers first, each followed by a comma, then the texts with commas
// between them, which is the layout ParseKeyLine takes apart.
void WriteKeyAssign(Writer& w, const KeyAssignTables& keys) {
  w.Section("KeyAssign");
  for (int key = 0; key < KeyAssignTables::kKeys; ++key) {
    bool used = false;
    for (int c = 0; c < KeyAssignTables::kColumns; ++c)
      used = used || keys.ids[key][c] != 0 || !keys.texts[key][c].empty();
    if (!used) continue;
    std::string value;
    for (int c = 0; c < KeyAssignTables::kColumns; ++c)
      value += std::to_string(NumberOfId(keys.ids[key][c])) + ",";
    for (int c = 0; c < KeyAssignTables::kColumns; ++c) {
      if (c > 0) value += ',';
      value += ToFile(keys.texts[key][c]);
    }
    w.Key(std::to_string(key), value);
  }
}

// Turns a popup cell into its file value. An option id is kept as it stands, or becomes 0 when
// option commands are left out, so the file does not point at records it lacks. The void id is
// looked up as 0, and PopupItemFromFile turns 0 back into the void id.
unsigned StoredPopupItem(int id, bool option_commands) {
  if (IsStoredOptionId(id)) return option_commands ? static_cast<unsigned>(id) : 0u;
  return static_cast<unsigned>(NumberOfId(id == kVoidId ? 0 : id));
}

void WritePopup(Writer& w, const CommandPopupMenu& popup, bool option_commands) {
  w.Section("PopupMenu");
  w.Key("DispPage", JoinInts(popup.shown_2d.data(), kPopupPages, false));
  w.Key("DispPage3", JoinInts(popup.shown_3d.data(), kPopupPages, false));
  for (int page = 0; page < kPopupPages; ++page)
    w.Key(FormatC("(%d) PageName", page), ToFile(popup.page_names[page]));
  for (int page = 0; page < kPopupPages; ++page) {
    std::string value;
    for (int cell = 0; cell < kPopupCells; ++cell) {
      if (cell > 0) value += ',';
      value += std::to_string(StoredPopupItem(popup.pages[page][cell], option_commands));
    }
    w.Key(std::to_string(page), value);
  }
}

void WriteOptionCommands(Writer& w, const EnvironmentTables& t) {
  w.Section("OptionCommand");
  w.Int("nOptionCommand", t.option_command_count ? *t.option_command_count : 0);
  for (int i = 0; i < OptionCommandRecord::kSlots; ++i) {
    const OptionCommandRecord& r = (*t.option_commands)[i];
    // Empty slots are skipped but the rest keep their slot index in the key, so records in slots 0
    // and 3 give "(0) ..." and "(3) ...". The reader therefore looks at all slots rather than at
    // the first nOptionCommand.
    if (r.ProgID.empty() || r.Path.empty()) continue;
    w.Key(FormatC("(%d) ProgID", i), ToFile(r.ProgID));
    w.Key(FormatC("(%d) Name", i), ToFile(r.Name));
    w.Key(FormatC("(%d) Caption", i), ToFile(r.Caption));
    w.Key(FormatC("(%d) Path", i), ToFile(r.Path));
    w.Key(FormatC("(%d) Company", i), ToFile(r.Company));
    w.Key(FormatC("(%d) Version", i), ToFile(r.Version));
    w.Key(FormatC("(%d) Product", i), ToFile(r.Product));
    w.Key(FormatC("(%d) nID", i), std::to_string(static_cast<std::uint32_t>(r.nID)));
    w.Int(FormatC("(%d) nType", i), r.nType);
    w.Int(FormatC("(%d) nVelOptCmdVer", i), r.nVelOptCmdVer);
  }
}

void WriteAttributeSets(Writer& w, const std::array<AttributeSet, 255>& sets) {
  w.Section("AttribSet");
  // All 255 sets are written, unnamed ones included, as the name and six numbers: a set named A
  // gives "A,1,2,3,4,5,6" for layer 1, color 2, line type 3, width 4, group 5 and material 6. The
  // reader depends on this order.
  for (int i = 0; i < 255; ++i) {
    const AttributeSet& s = sets[i];
    w.Key(std::to_string(i), ToFile(s.name) + FormatC(",%d,%d,%d,%d,%d,%d", s.layer, s.color,
                                                      s.line_type, s.width, s.group,
                                                      s.material));
  }
}

void WriteMapSection(Writer& w, std::string_view section, std::string_view width_key,
                     const OldFormatMaps& maps) {
  w.Section(section);
  w.Int(width_key, maps.bTextWidth);
  for (int i = 0; i < 253; ++i) w.Int(FormatC("Color%d", i), maps.ColorMap[i]);
  for (int i = 0; i < 33; ++i) w.Int(FormatC("LType%d", i), maps.LTypeMap[i]);
}

void WriteFonts(Writer& w, std::string_view section, std::string_view kanji_key,
                const OldFormatMaps& maps) {
  w.Section(section);
  w.Int(kanji_key, maps.bAnkKanji);
  for (int i = 0; i < 20; ++i) {
    const OldFormatFont& f = maps.Fonts[i];
    w.Key(FormatC("FaceName%d", i), ToFile(f.FaceName));
    w.Int(FormatC("CharSet%d", i), f.CharSet);
    w.Int(FormatC("PitchAndFamily%d", i), f.PitchAndFamily);
    w.Int(FormatC("bBold%d", i), f.bBold);
    w.Int(FormatC("bItalic%d", i), f.bItalic);
    w.Int(FormatC("bVelFont%d", i), f.bVelFont);
    w.Int(FormatC("bWidth0%d", i), f.bWidth0);
  }
}

void WriteProfileCopy(Writer& w, const platform::Profile& profile, std::string_view section) {
  const platform::SettingsStore& store = profile.store();
  const std::string key = profile.SectionKey(section);
  if (!store.KeyExists(key)) return;
  w.Section(section);
  for (const std::string& name : store.ValueNames(key)) {
    auto value = store.GetValue(key, name);
    if (!value) continue;
    if (value->type == platform::SettingType::String)
      w.Key(ToFile(name), ToFile(value->text));
    else if (value->type == platform::SettingType::Number)
      w.Int(ToFile(name), static_cast<std::int32_t>(value->number));
  }
}

void WriteToolBars(Writer& w, const ToolBarSet& bars) {
  w.Section("ToolBar");
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBar& bar = bars.bar(i);
    // The clamp keeps JoinInts inside bar.ids when count and the list disagree, and the number
    // written is the one the list really has. The list ends in a comma, which NumberList accepts.
    const int count = std::clamp<int>(bar.count, 0, static_cast<int>(bar.ids.size()));
    w.Key(FormatC("Name%d", i), ToFile(bar.title));
    w.Int(FormatC("Disp%d", i), bar.visible);
    w.Int(FormatC("Number%d", i), count);
    w.Key(FormatC("ID%d", i), JoinInts(bar.ids.data(), count, true));
  }
}

// --- Reading

void ReadCommandNames(const SectionView& s, EnvironmentTables& t) {
  const CommandIdRow* table = CommandIdTable();
  for (int i = 1; table[i].id != -1 && i - 1 < kCommandAliasSlots; ++i) {
    const std::string value = s.Text(std::to_string(table[i].number));
    // An alias missing from the file keeps its present value. With "LINE,L,X" the first name is
    // LINE and the second L; a third field is ignored, and an empty second field leaves the old
    // second name.
    if (value.empty()) continue;
    const std::size_t comma = value.find(',');
    const std::string first = value.substr(0, comma);
    if (first.empty()) continue;
    (*t.names1)[i - 1] = FromFile(first, kCommandNameBytes);
    if (comma == std::string::npos) continue;
    std::string second = value.substr(comma + 1);
    second = second.substr(0, second.find(','));
    if (!second.empty()) (*t.names2)[i - 1] = FromFile(second, kCommandNameBytes);
  }
}

void ReadKeyAssign(const SectionView& s, KeyAssignTables& keys) {
  for (int key = 0; key < KeyAssignTables::kKeys; ++key) {
    const std::string value = s.Text(std::to_string(key));
    if (value.empty()) continue;
    const KeyLine line = ParseKeyLine(value);
    // A key present in the file replaces all its columns: those the line leaves out become 0 and
    // empty text. The columns index the four entries of KeyLine, so kColumns must not exceed 4.
    for (int c = 0; c < KeyAssignTables::kColumns; ++c) {
      keys.ids[key][c] = IdOfNumber(line.numbers[c]);
      keys.texts[key][c] = FromFile(line.texts[c], KeyAssignTables::kMaxTextBytes);
    }
  }
}

// The reverse of StoredPopupItem. Values arrive as double because NumberList produces them. An
// option id is accepted only when option commands are read as well, and a number that names no
// command becomes kVoidId rather than 0.
int PopupItemFromFile(double number, bool option_commands) {
  const long value = settings_values::TruncateToInt(number);
  int id = 0;
  if (IsStoredOptionId(value))
    id = option_commands ? static_cast<int>(value) : 0;
  else
    id = IdOfNumber(value);
  return id == 0 ? kVoidId : id;
}

void ReadPopup(const SectionView& s, CommandPopupMenu& popup, bool old_file,
               bool option_commands) {
  if (old_file) {
    if (auto disp = s.Get("DispPage")) {
      if (auto numbers = NumberList(*disp)) {
        // The flags are cleared only after the list has parsed, so a bad list changes nothing. An
        // old file's 16 flags then land on pages 32 to 47 and the other 2D flags stay 0; the 3D
        // flags are not touched.
        popup.shown_2d.fill(0);
        for (std::size_t i = 0; i < 16 && i < numbers->size(); ++i)
          popup.shown_2d[32 + i] = settings_values::TruncateToInt((*numbers)[i]);
      }
    }
  } else {
    if (auto disp = s.Get("DispPage")) ReadIntList(*disp, popup.shown_2d);
    if (auto disp = s.Get("DispPage3")) ReadIntList(*disp, popup.shown_3d);
  }
  for (int page = 0; page < kPopupPages; ++page) {
    if (auto name = s.Get(FormatC("(%d) PageName", page)))
      popup.page_names[page] = FromFile(*name, 255);
  }
  // Pages of an old file go to the same range as its flags, so page 3 becomes page 35. Its cells
  // never take option ids, whatever option_commands says.
  const int pages = old_file ? 16 : kPopupPages;
  for (int page = 0; page < pages; ++page) {
    auto value = s.Get(std::to_string(page));
    if (!value) continue;
    auto numbers = NumberList(*value);
    if (!numbers) continue;
    CommandPopupMenu::Page& target = popup.pages[old_file ? 32 + page : page];
    for (std::size_t cell = 0; cell < kPopupCells && cell < numbers->size(); ++cell)
      target[cell] = PopupItemFromFile((*numbers)[cell], option_commands && !old_file);
    target[0] = kPageTurnId;  // the page turn stays whatever the file says
  }
}

void ReadOptionCommands(const SectionView& s, EnvironmentTables& t) {
  auto& records = *t.option_commands;
  const long count = s.Int("nOptionCommand", 0);
  // A count above 0 replaces the whole set, so slots the file does not mention end up empty.
  // Without it the present records stay, but they still go through the host below.
  if (count > 0) {
    records.fill(OptionCommandRecord{});
    if (t.option_command_count)
      *t.option_command_count = static_cast<int>(std::min<long>(count, OptionCommandRecord::kSlots));
    for (int i = 0; i < OptionCommandRecord::kSlots; ++i) {
      OptionCommandRecord& r = records[i];
      auto text = [&](const char* field) {
        return FromFile(s.Text(FormatC("(%d) %s", i, field)), OptionCommandRecord::kMaxTextBytes);
      };
      r.ProgID = text("ProgID");
      r.Name = text("Name");
      r.Caption = text("Caption");
      r.Path = text("Path");
      r.Company = text("Company");
      r.Version = text("Version");
      r.Product = text("Product");
      r.nID = static_cast<std::int32_t>(s.Int(FormatC("(%d) nID", i), 0));
      r.nType = static_cast<std::int32_t>(s.Int(FormatC("(%d) nType", i), 0));
      r.nVelOptCmdVer = static_cast<std::int32_t>(s.Int(FormatC("(%d) nVelOptCmdVer", i), 0));
    }
  }
  // The result overrides the count from the file, since records the host refuses are cleared and
  // no longer count.
  const int registered =
      ReregisterOptionCommands(records, t.reregister_option_command, t.popup);
  if (t.option_command_count) *t.option_command_count = registered;
}

void ReadAttributeSets(const SectionView& s, std::array<AttributeSet, 255>& sets) {
  for (int i = 0; i < 255; ++i) {
    const std::string value = s.Text(std::to_string(i));
    if (value.empty()) continue;
    AttributeSet& set = sets[i];
    // The first entry stands in for the name, so that fields[1] to fields[6] line up with layer to
    // material in the file's order; the number parsed from the name is not used. The others start
    // from the set's present values.
    double fields[7] = {0, static_cast<double>(set.layer), static_cast<double>(set.color),
                        static_cast<double>(set.line_type), static_cast<double>(set.width),
                        static_cast<double>(set.group), static_cast<double>(set.material)};
    geometry::ParseDoubleList(value, fields, 7);
    set.name = FromFile(value.substr(0, value.find(',')), kAttributeNameBytes);
    using settings_values::TruncateToInt;
    set.layer = static_cast<std::int16_t>(TruncateToInt(fields[1]));
    set.color = static_cast<std::int16_t>(TruncateToInt(fields[2]));
    set.line_type = static_cast<std::int16_t>(TruncateToInt(fields[3]));
    set.width = static_cast<std::int16_t>(TruncateToInt(fields[4]));
    set.group = TruncateToInt(fields[5]);
    set.material = static_cast<std::int16_t>(TruncateToInt(fields[6]));
  }
}

// The current value is passed as the default, so a missing key changes nothing, while a key
// without a number sets 0.
void ReadMapSection(const SectionView& s, std::string_view width_key, OldFormatMaps& maps) {
  maps.bTextWidth = static_cast<std::int32_t>(s.Int(width_key, maps.bTextWidth));
  for (int i = 0; i < 253; ++i)
    maps.ColorMap[i] = static_cast<std::int32_t>(s.Int(FormatC("Color%d", i), maps.ColorMap[i]));
  for (int i = 0; i < 33; ++i)
    maps.LTypeMap[i] = static_cast<std::int32_t>(s.Int(FormatC("LType%d", i), maps.LTypeMap[i]));
}

void ReadFonts(const SectionView& s, std::string_view kanji_key, OldFormatMaps& maps) {
  maps.bAnkKanji = static_cast<std::int32_t>(s.Int(kanji_key, maps.bAnkKanji));
  for (int i = 0; i < 20; ++i) {
    OldFormatFont& f = maps.Fonts[i];
    const std::string face = s.Text(FormatC("FaceName%d", i));
    if (!face.empty()) f.FaceName = FromFile(face, kFaceNameBytes - 1);
    f.CharSet = static_cast<std::uint8_t>(s.Int(FormatC("CharSet%d", i), f.CharSet));
    f.PitchAndFamily =
        static_cast<std::uint8_t>(s.Int(FormatC("PitchAndFamily%d", i), f.PitchAndFamily));
    f.bBold = static_cast<std::int32_t>(s.Int(FormatC("bBold%d", i), f.bBold));
    f.bItalic = static_cast<std::int32_t>(s.Int(FormatC("bItalic%d", i), f.bItalic));
    f.bVelFont = static_cast<std::int32_t>(s.Int(FormatC("bVelFont%d", i), f.bVelFont));
    f.bWidth0 = static_cast<std::int32_t>(s.Int(FormatC("bWidth0%d", i), f.bWidth0));
  }
}

// These are the numeric keys taken over from the file; a new numeric setting must be listed here
// to be read back. DWGRead has 7 names and Color1 to Color255, DWGWrite 10 names and Color1 to
// Color252. Colours start at 1 here, not at 0 as in the map sections.
std::vector<std::string> DwgFixedKeys(bool read) {
  std::vector<std::string> keys;
  if (read) {
    keys = {"nDivEllipse", "m_nMTextText", "nBlockExplode", "nDimExplode",
            "nTextWidth",  "bLayerNum",    "bPlinePline"};
  } else {
    keys = {"DwgVersion", "nLayerName",     "nLayerOut",   "bLTypeDefACAD", "bTextFit",
            "bTextRectMTEXT", "bTextCRMTEXT", "bBlockExplode", "nBigFont",    "nBlockName"};
  }
  const int colors = read ? 255 : 252;
  for (int i = 1; i <= colors; ++i) keys.push_back(FormatC("Color%d", i));
  return keys;
}

void ReadDwg(const SectionView& s, platform::Profile& profile, bool read) {
  const std::string_view section = read ? "DWGRead" : "DWGWrite";
  for (const std::string& key : DwgFixedKeys(read)) {
    // -1 serves as the mark for a missing key, so a key that is really -1 in the file is passed
    // over too and the profile keeps its value.
    const long value = s.Int(key, -1);
    if (value != -1) profile.WriteInt(section, key, static_cast<int>(value));
  }
  // Keys with free names cannot be listed, so they are found by prefix. Unlike the lookups through
  // Get, the prefix test is case-sensitive. Of two equal keys the later is written last. "LType:"
  // is taken for DWGWrite alone.
  for (const auto& [key, value] : s.entries()) {
    const bool shape = key.rfind("Shape:", 0) == 0;
    const bool line_type = !read && key.rfind("LType:", 0) == 0;
    if (shape || line_type)
      profile.WriteString(section, platform::Cp932ToUtf8(key), platform::Cp932ToUtf8(value));
  }
}

void ReadToolBars(const SectionView& s, ToolBarSet& bars) {
  for (int i = 0; i < kToolBarCount; ++i) {
    ToolBar& bar = bars.bar(i);
    if (auto name = s.Get(FormatC("Name%d", i))) bar.title = FromFile(*name, 255);
    bar.visible = static_cast<int>(s.Int(FormatC("Disp%d", i), bar.visible));
    const auto number = s.Get(FormatC("Number%d", i));
    if (!number && !s.Get(FormatC("ID%d", i))) continue;
    std::uint32_t count = static_cast<std::uint32_t>(
        number ? platform::ParseLong(*number) : static_cast<long>(bar.count));
    // A negative number turns into a huge unsigned one, so this single test catches both, and the
    // bar ends up with no buttons instead of a giant allocation.
    if (count > kMaxEnvironmentToolButtons) count = 0;
    // The list gets exactly count entries: Number 5 with "7,8," gives 7, 8, 0, 0, 0, and surplus
    // ids are dropped.
    std::vector<int> ids(count, 0);
    if (auto list = s.Get(FormatC("ID%d", i))) {
      if (auto numbers = NumberList(*list)) {
        for (std::size_t k = 0; k < count && k < numbers->size(); ++k)
          ids[k] = settings_values::TruncateToInt((*numbers)[k]);
      }
    } else {
      for (std::size_t k = 0; k < count && k < bar.ids.size(); ++k) ids[k] = bar.ids[k];
    }
    bar.ids = std::move(ids);
    bar.count = static_cast<int>(count);
  }
}

void ReadTextStyles(const SectionView& s, EnvironmentTables& t) {
  const long count = s.Int("SystemTextStyleCount", 0);
  if (count <= 0) return;
  const int used = static_cast<int>(std::min<long>(count, kMaxSystemTextStyles));
  // The keys of style i start with "(i) "; they are sorted out in one pass.
  std::vector<std::string> texts(used, "[TextStyle]\r\n");
  for (const auto& [key, value] : s.entries()) {
    // The shortest possible prefix, "(0) ", has four characters. For "(12) Name" the number is
    // parsed from "12) Name" and gives index 12; an index outside the count is ignored.
    if (key.size() < 4 || key[0] != '(') continue;
    std::size_t used_chars = 0;
    const long index = platform::ParseLong(std::string_view(key).substr(1), &used_chars);
    if (used_chars == 0 || index < 0 || index >= used) continue;
    texts[index] += key + "=" + value + "\r\n";
  }
  // The vector gets 32 spare entries beyond the styles in use, so text_style_count, not the
  // vector's size, tells how many are valid.
  t.text_styles->resize(used + 32);
  *t.text_style_count = used;
  for (int i = 0; i < used; ++i)
    ReadTextStyleIniKeys(platform::IniFile::FromText(texts[i]), &(*t.text_styles)[i], "TextStyle",
                         FormatC("(%d) ", i));
}

}  // namespace

void EnvironmentExportChoices::Load(const platform::Profile& profile) {
  bWKeyAssign = profile.GetInt("SetEnv", "bWKeyAssign", 1);
  bWPopup = profile.GetInt("SetEnv", "bWPopup", 1);
  bWAttribList = profile.GetInt("SetEnv", "bWAttribList", 1);
  bWMpwRW = profile.GetInt("SetEnv", "bWMpwRW", 1);
  bWDwgRW = profile.GetInt("SetEnv", "bWDwgRW", 1);
  bWToolBar = profile.GetInt("SetEnv", "bWToolBar", 1);
  bTextStyle = profile.GetInt("SetEnv", "bTextStyle", 1);
  bOptionCommand = profile.GetInt("SetEnv", "bOptionCommand", 0);
}

void EnvironmentExportChoices::Save(platform::Profile& profile) const {
  profile.WriteInt("SetEnv", "bWKeyAssign", bWKeyAssign);
  profile.WriteInt("SetEnv", "bWPopup", bWPopup);
  profile.WriteInt("SetEnv", "bWAttribList", bWAttribList);
  profile.WriteInt("SetEnv", "bWMpwRW", bWMpwRW);
  profile.WriteInt("SetEnv", "bWDwgRW", bWDwgRW);
  profile.WriteInt("SetEnv", "bWToolBar", bWToolBar);
  profile.WriteInt("SetEnv", "bTextStyle", bTextStyle);
  profile.WriteInt("SetEnv", "bOptionCommand", bOptionCommand);
}

// "5, 1, 0, 0" is returned unchanged, while "2, 0, 0, 0" gives "4, 0, 0, 0". ReadEnvironmentText
// takes a first number below 3 as the mark of an old file, so a file stamped with this text is not
// mistaken for one.
std::string EnvironmentVersionText(std::string_view program_version) {
  double first = 0;
  geometry::ParseDoubleList(program_version, &first, 1);
  if (settings_values::TruncateToInt(first) >= 3) return std::string(program_version);
  return "4, 0, 0, 0";
}

std::string EnvironmentFileText(const EnvironmentTables& t,
                                const EnvironmentExportChoices& choices,
                                std::string_view version_text) {
  Writer w;
  w.Section("General");
  w.Key("Version", version_text);
  // A group is written when its choice is on and its tables are present. Command names go with the
  // key assignments, and option commands need the popup choice as well as their own.
  if (choices.bWKeyAssign) {
    if (t.names1 && t.names2) WriteCommandNames(w, t);
    if (t.keys) WriteKeyAssign(w, *t.keys);
  }
  if (choices.bWPopup) {
    if (t.popup) WritePopup(w, *t.popup, choices.bOptionCommand != 0);
    if (choices.bOptionCommand && t.option_commands) WriteOptionCommands(w, t);
  }
  if (choices.bWAttribList && t.attribute_sets) WriteAttributeSets(w, *t.attribute_sets);
  if (choices.bWMpwRW && t.mpp && t.mpw) {
    WriteMapSection(w, "MppWrite", "bTextWidthMpp", *t.mpp);
    WriteMapSection(w, "MpwWrite", "bTextWidthMpw", *t.mpw);
    WriteFonts(w, "MppRead", "bAnkKanjiMpp", *t.mpp);
    WriteFonts(w, "MpwRead", "bAnkKanjiMpw", *t.mpw);
  }
  if (choices.bWDwgRW && t.profile) {
    WriteProfileCopy(w, *t.profile, "DWGRead");
    WriteProfileCopy(w, *t.profile, "DWGWrite");
  }
  if (choices.bWToolBar && t.toolbars) WriteToolBars(w, *t.toolbars);
  if (!choices.bTextStyle || !t.text_styles || !t.text_style_count) return std::move(w.text());

  w.Section("TextStyle");
  const int count = std::clamp(*t.text_style_count, 0,
                               static_cast<int>(t.text_styles->size()));
  w.Int("SystemTextStyleCount", count);
  // Each style's keys go through a small file of their own, so the time
  // stays linear in the number of styles.
  for (int i = 0; i < count; ++i) {
    TextStyle style = (*t.text_styles)[i];
    platform::IniFile one;
    WriteTextStyleIniKeys(one, style, "TextStyle", FormatC("(%d) ", i));
    for (const auto& [key, value] : one.GetSection("TextStyle")) w.Key(key, value);
  }
  return std::move(w.text());
}

bool WriteEnvironmentFile(const std::filesystem::path& file, const EnvironmentTables& tables,
                          const EnvironmentExportChoices& choices,
                          std::string_view version_text, std::string* error) {
  return platform::WriteFileAtomically(file, EnvironmentFileText(tables, choices, version_text),
                                       error);
}

EnvironmentReadResult ReadEnvironmentText(std::string_view bytes, EnvironmentTables& t,
                                          bool option_commands) {
  EnvironmentReadResult result;
  result.read = true;
  const platform::IniFile ini = platform::IniFile::FromText(bytes);
  const SectionView general(ini, "General");
  double version = 0;
  // A file without a version counts as version 0 and so as an old one, which sends ReadPopup down
  // its 16-page path.
  geometry::ParseDoubleList(general.Get("Version").value_or("0, 0, 0, 0"), &version, 1);
  result.old_file = settings_values::TruncateToInt(version) < 3;

  if (t.names1 && t.names2) ReadCommandNames(SectionView(ini, "CommandName"), t);
  if (t.keys) ReadKeyAssign(SectionView(ini, "KeyAssign"), *t.keys);
  if (t.popup)
    ReadPopup(SectionView(ini, "PopupMenu"), *t.popup, result.old_file, option_commands);
  // This must follow ReadPopup: re-registration voids the popup cells of refused commands, and
  // reading the popup afterwards would bring them back. A file without the section still has the
  // present records re-registered.
  if (option_commands && t.option_commands) ReadOptionCommands(SectionView(ini, "OptionCommand"), t);
  if (t.attribute_sets) ReadAttributeSets(SectionView(ini, "AttribSet"), *t.attribute_sets);
  if (t.mpp && t.mpw) {
    ReadMapSection(SectionView(ini, "MppWrite"), "bTextWidthMpp", *t.mpp);
    ReadMapSection(SectionView(ini, "MpwWrite"), "bTextWidthMpw", *t.mpw);
    ReadFonts(SectionView(ini, "MppRead"), "bAnkKanjiMpp", *t.mpp);
    ReadFonts(SectionView(ini, "MpwRead"), "bAnkKanjiMpw", *t.mpw);
  }
  if (t.profile) {
    ReadDwg(SectionView(ini, "DWGRead"), *t.profile, true);
    ReadDwg(SectionView(ini, "DWGWrite"), *t.profile, false);
  }
  if (t.toolbars) ReadToolBars(SectionView(ini, "ToolBar"), *t.toolbars);
  if (t.text_styles && t.text_style_count) ReadTextStyles(SectionView(ini, "TextStyle"), t);
  return result;
}

EnvironmentReadResult ReadEnvironmentFile(const std::filesystem::path& file,
                                          EnvironmentTables& tables, bool option_commands) {
  std::string bytes;
  std::error_code ec;
  // The error_code overload reports a failed check through ec instead of throwing. A missing or
  // unreadable file returns a default result before any table is touched.
  if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, &bytes))
    return {};
  return ReadEnvironmentText(bytes, tables, option_commands);
}

int ReregisterOptionCommands(std::array<OptionCommandRecord, OptionCommandRecord::kSlots>& records,
                             const std::function<int(OptionCommandRecord&)>& host,
                             CommandPopupMenu* popup) {
  // A record names an outside file: it stays only when the host checks and
  // records that file again, which runs none of its code.
  int registered = 0;
  for (int i = 0; i < OptionCommandRecord::kSlots; ++i) {
    OptionCommandRecord& r = records[i];
    const int result = host ? host(r) : -1;
    if (result != 0) r = OptionCommandRecord{};
    r.nType = 1;
    if (!r.ProgID.empty()) {
      // The id follows from the slot, not from the file: slot 2 gets kFirstId + 2. Popup cells
      // refer to option commands by that id, so a record must stay in its slot, and the id of an
      // emptied slot is replaced by kVoidId in the pages.
      r.nID = OptionCommandRecord::kFirstId + i;
      ++registered;
    } else {
      r.nID = 0;
      if (popup) {
        for (auto& page : popup->pages)
          std::replace(page.begin(), page.end(), OptionCommandRecord::kFirstId + i, kVoidId);
      }
    }
  }
  return registered;
}

std::filesystem::path DefaultEnvironmentWritePath() {
  return platform::SettingsStore::DefaultFile("orvane").parent_path() / "ORVANE.INI";
}

std::filesystem::path DefaultEnvironmentReadPath(const std::filesystem::path& program_folder) {
  // A file at the write path wins over the one in program_folder, so a default export is what the
  // next default import reads. The fallback is returned without a check that it exists;
  // ReadEnvironmentFile copes with a missing file.
  std::filesystem::path own = DefaultEnvironmentWritePath();
  std::error_code ec;
  if (std::filesystem::is_regular_file(own, ec)) return own;
  return program_folder / "ORVANE.INI";
}

}  // namespace app
