/*
 * Moves take-off master items between a drawing's properties, text, the clipboard, the attribute
 * list and HTML. The readers append to a list the caller owns, so several sources can be gathered
 * into one. Stored properties and text lines share one TAB line form: saving splits it into a
 * property's name and value, and loading joins the two again. Text read from outside passes a
 * check before it enters the list, because saving derives each property's name from the item's
 * key. The drawing is compacted before a load and on both sides of a save.
 */
#include "analysis/takeoff/takeoff_masters.h"

#include <algorithm>
#include <cstdio>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/string_utils.h"

namespace analysis::takeoff {

namespace {

// Items whose line would not read back as the same item are refused on
// every way in: a name holding "/" or a double quote, a category label or
// an ID holding a double quote.
bool IsStorableItem(const TakeOffMasterItem& item) {
  // The category may hold "/" because it is itself a path, whereas a name holding one would read
  // back as a further category level. A double quote would end a quoted field early.
  return IsStorableText(item.name, TextRole::Name) &&
         item.category.find('"') == std::string::npos &&
         item.id.find('"') == std::string::npos;
}

// The text's lines, split at CR and LF, without the empty ones.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The loop runs one step past the last character so that a final line without a line end is
  // still taken. In "a\r\nb" the CR closes "a", the LF finds nothing since the last start, and the
  // end of the text closes "b".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      if (i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

// Every string property of the owner (and, with a name, of that name) as
// value + TAB + text, in record order; raw byte properties are skipped.
std::vector<document::PropertySetItem> StringProperties(const document::COrvaneDoc& doc,
                                                        std::string_view owner) {
  std::vector<document::PropertySetItem> found;
  // Each search resumes one past the last hit; passing the same index again would find the same
  // property forever.
  for (int index = doc.FindProperty(owner, 0); index >= 0;
       index = doc.FindProperty(owner, index + 1)) {
    document::PropertySetItem item;
    if (doc.ReadProperty(index, &item) && item.kind != document::kPropertyBytes)
      found.push_back(std::move(item));
  }
  return found;
}

// Rebuilds the TAB line that SaveMasters cut at its first TAB, so both must agree on where key and
// value part. FromTextLine reports success as 0.
bool ReadStored(const document::PropertySetItem& property, TakeOffMasterItem* item) {
  return item->FromTextLine(property.name + '\t' + property.value, kTabLine) == 0;
}

document::PropertySetItem StringProperty(std::string_view owner, std::string name,
                                         std::string value) {
  document::PropertySetItem property;
  property.owner = std::string(owner);
  property.kind = document::kPropertyString;
  property.name = std::move(name);
  // The length counts a closing NUL, so "ab" gives 3. It has to be taken before the value is moved
  // from on the next line.
  property.data_length = static_cast<std::uint32_t>(value.size() + 1);
  property.value = std::move(value);
  return property;
}

// Literals in this source are UTF-8, while item texts and report pages are CP932.
std::string Cp932(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

}  // namespace

// Properties that do not parse as items are passed over without notice. Unlike LoadMasters, this
// neither compacts the drawing nor orders the items.
void AppendStoredItems(document::COrvaneDoc& doc, TakeOffMasterItemArray* items) {
  for (const document::PropertySetItem& property : StringProperties(doc, kItemPropertyOwner)) {
    TakeOffMasterItem item;
    if (ReadStored(property, &item)) items->push_back(std::move(item));
  }
}

TakeOffMasters LoadMasters(document::COrvaneDoc& doc, MasterOrder order) {
  doc.Compact();
  TakeOffMasters masters;
  for (const document::PropertySetItem& property : StringProperties(doc, kMasterPropertyOwner)) {
    // The name is compared without regard to letter case, and the first match ends the search.
    // Without a match the category stays empty.
    if (platform::EqualsCp932NoCase(property.name, kCurrentCategoryName)) {
      masters.category = property.value;
      break;
    }
  }
  AppendStoredItems(doc, &masters.items);
  if (order != MasterOrder::AsStored) {
    // An exchange sort by byte strings, as the count has always listed them.
    auto& v = masters.items;
    auto key = [&](const TakeOffMasterItem& item) -> const std::string& {
      return order == MasterOrder::ByName ? item.name : item.id;
    };
    // Equal keys do not keep their order here: B1, B2, A with both B keys equal comes out as A,
    // B2, B1. A library sort could therefore list duplicates differently. Bytes are compared, not
    // numbers, so ID "10" precedes "9".
    for (std::size_t i = 0; i < v.size(); ++i)
      for (std::size_t j = i + 1; j < v.size(); ++j)
        if (key(v[i]) > key(v[j])) std::swap(v[i], v[j]);
  }
  return masters;
}

bool SaveMasters(document::COrvaneDoc& doc, const TakeOffMasters& masters) {
  // The new properties are all built before the drawing is touched.
  std::vector<document::PropertySetItem> fresh;
  for (const TakeOffMasterItem& item : masters.items) {
    const std::string line = item.ToTextLine(kTabLine);
    // A deleted item gives an empty line. Skipping it leaves its old property unmatched, which is
    // what gets that property deleted further down.
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    // The property's name is the key taken out of its quotes; the value starts just after the
    // first TAB and keeps the later ones.
    fresh.push_back(StringProperty(kItemPropertyOwner,
                                   text::GetQuotedField(std::string_view(line).substr(0, tab)),
                                   line.substr(tab + 1)));
  }
  doc.Compact();
  // Taken before anything is stored, so that whatever is still in it after the loop belongs to
  // items no longer listed.
  std::vector<document::PropertySetItem> old = StringProperties(doc, kItemPropertyOwner);
  bool stored = false;
  for (const document::PropertySetItem& property : fresh) {
    if (doc.StoreProperty(property, false) >= 0) stored = true;
    // Matches without regard to case, as stored keys do. With "/Walls/Brick" and "/Walls/Tile" in
    // the drawing and only "/walls/brick" in the list, Brick is struck off and Tile is deleted.
    // The name is struck off even when storing failed, so the earlier property survives.
    const auto same = std::find_if(old.begin(), old.end(), [&](const auto& o) {
      return platform::EqualsCp932NoCase(o.name, property.name);
    });
    if (same != old.end()) old.erase(same);
  }
  for (const document::PropertySetItem& left : old)
    doc.DeleteProperty(kItemPropertyOwner, left.name, false);
  // The category is stored even with an empty list, so the result can be true without any item.
  if (doc.StoreProperty(StringProperty(kMasterPropertyOwner, std::string(kCurrentCategoryName),
                                       masters.category),
                        false) >= 0)
    stored = true;
  doc.Compact();
  return stored;
}

// The clipboard text is built from these same lines, with its header put in front.
std::string MastersToText(const TakeOffMasterItemArray& items, int kind) {
  std::string text;
  for (const TakeOffMasterItem& item : items) {
    text += item.ToTextLine(kind);
    text += "\r\n";
  }
  return text;
}

int AppendItemsFromText(std::string_view text, int kind, TakeOffMasterItemArray* items) {
  int appended = 0;
  for (std::string_view line : SplitLines(text)) {
    TakeOffMasterItem item;
    // Parsing comes first because the check looks at the parsed name, category and ID.
    if (item.FromTextLine(line, kind) != 0 || !IsStorableItem(item)) continue;
    items->push_back(std::move(item));
    ++appended;
  }
  return appended;
}

std::string ItemsToClipboardText(const TakeOffMasterItemArray& items) {
  return std::string(kClipboardHeader) + "\r\n" + MastersToText(items, kTabLine);
}

// Items lose the category they were copied from and take the given one. Names already in that
// category are not looked for; such duplicates stay separate in the list and share one property
// once saved.
int PasteItems(std::string_view clipboard, std::string_view category,
               TakeOffMasterItemArray* items) {
  std::vector<std::string_view> lines = SplitLines(clipboard);
  std::size_t first = 0;
  // Only the first non-empty line can be the header, and it must match exactly.
  if (!lines.empty() && lines[0] == kClipboardHeader) first = 1;
  int appended = 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    TakeOffMasterItem item;
    if (item.FromTextLine(lines[i], kTabLine) != 0 || !IsStorableItem(item)) continue;
    item.category = std::string(category);
    items->push_back(std::move(item));
    ++appended;
  }
  return appended;
}

int ReadFromAttributeList(const AttributeSetTable& table, bool use_group,
                          std::string_view category, TakeOffMasterItemArray* items) {
  int appended = 0;
  for (int k = 0; k < static_cast<int>(table.size()); ++k) {
    const AttributeSet& entry = table[k];
    if (entry.name.empty()) continue;
    TakeOffMasterItem item;
    item.category = std::string(category);
    item.name = Cp932(entry.name);
    if (!IsStorableText(item.name, TextRole::Name)) continue;
    // Keeps the last three digits: 7 gives "0007" and then "007", 254 gives "000254" and then
    // "254". The index counts unnamed entries too, so WriteToAttributeList puts IDs "001" to "254"
    // back into the entries they came from.
    const std::string number = "000" + std::to_string(k);
    item.id = number.substr(number.size() - 3);
    item.count_kind = kCountArea;
    item.unit = "m2";
    item.unit_code = 33;
    item.match_flags = kMatchLayer | kMatchColor | kMatchLineType | kMatchWidth | kMatchMaterial;
    item.layer = entry.layer;
    item.color = entry.color;
    item.line_type = entry.line_type;
    item.width = entry.width;
    item.material = entry.material;
    // The group is only carried as a value here; kMatchGroup is not among the flags set above, so
    // the item does not match by it.
    item.group = use_group ? entry.group : 0;
    items->push_back(std::move(item));
    ++appended;
  }
  return appended;
}

int WriteToAttributeList(const TakeOffMasterItemArray& items, AttributeSetTable* table) {
  const int size = static_cast<int>(table->size());
  int written = 0;
  for (const TakeOffMasterItem& item : items) {
    if (!item.live()) continue;
    // Clamping happens before the narrowing to int, so a huge ID cannot wrap round into a valid
    // slot. An ID of 1000 becomes 255, which the next test turns away.
    int slot = static_cast<int>(std::clamp<long>(platform::ParseLong(item.id), -1, size));
    if (slot < 1 || slot > size - 1) {
      slot = -1;
      // The search starts at entry 0, which an ID cannot name directly. Entries filled earlier in
      // this call have names by now and are no longer free, whereas an ID from 1 to 254 overwrites
      // its entry whether named or not.
      for (int k = 0; k < size; ++k)
        if ((*table)[k].name.empty()) {
          slot = k;
          break;
        }
      if (slot < 0) continue;
    }
    auto attribute = [&](std::uint32_t flag, int value, int otherwise) -> std::int16_t {
      return static_cast<std::int16_t>(
          (item.match_flags & flag) ? std::clamp(value, -32768, 32767) : otherwise);
    };
    AttributeSet entry;
    // The limit of 31 counts CP932 bytes, so the name is cut before it is converted to UTF-8.
    entry.name = platform::Cp932ToUtf8(platform::TruncateCp932(item.name, 31));
    entry.layer = attribute(kMatchLayer, item.layer, 1);
    entry.color = attribute(kMatchColor, item.color, 1);
    entry.line_type = attribute(kMatchLineType, item.line_type, 1);
    entry.width = attribute(kMatchWidth, item.width, 1);
    entry.group = (item.match_flags & kMatchGroup) ? item.group : 1;
    entry.material = attribute(kMatchMaterial, item.material, 0);
    (*table)[slot] = entry;
    ++written;
  }
  return written;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass over the input, so the "&" of a reference just written is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Matching wins over classifying when an item does both by the same attribute. The classify value
// is compared with the flag itself, so the two must share their numbering. Any flag not named in
// the switch reads as the fill colour.
std::string AttributeCellText(const TakeOffMasterItem& item, std::uint32_t flag) {
  if (item.match_flags & flag) {
    auto value = [&]() -> int {
      switch (flag) {
        case kMatchLayer: return item.layer;
        case kMatchColor: return item.color;
        case kMatchLineType: return item.line_type;
        case kMatchWidth: return item.width;
        case kMatchGroup: return item.group;
        case kMatchMaterial: return item.material;
        default: return item.fill_color;
      }
    }();
    // For this colour code the number alone does not tell the colour, so the RGB value follows in
    // parentheses.
    if (flag == kMatchFill && item.fill_color == kRgbFillColor)
      return std::to_string(value) + "(" + std::to_string(item.fill_rgb) + ")";
    return std::to_string(value);
  }
  if (static_cast<std::uint32_t>(item.classify) == flag) return Cp932("仕分け");
  return "---";
}

// The title must already be CP932, as only the caption is converted. The open row is left for the
// caller to fill with caption cells and close.
std::string HtmlReportHead(std::string_view caption, std::string_view title) {
  const std::string t = EscapeHtml(title);
  const std::string c = Cp932(caption);
  std::string head =
      "<html lang=\"ja\"><head><meta name=\"GENERATOR\" content=\"VEL-MOR4 TESK SYSTEM,INC.\">"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"><title>" +
      c + t + "</title></head><body><h1>" + c;
  if (!title.empty()) head += "(" + t + ")";
  return head + "</h1><table border=\"1\" summary=\"" + t + "\"><tr>";
}

std::string BuildMasterHtml(const TakeOffMasterItemArray& items, std::string_view title) {
  std::string page = HtmlReportHead("VEL-MOR数量集計マスター表", title);
  for (const char* caption : {"ID", "分類", "名前", "種別", "単位", "レイヤ", "カラー", "線種",
                              "線幅", "グループ", "塗りカラー", "材質"})
    page += "<td>" + Cp932(caption) + "</td>";
  page += "</tr>";
  auto cell = [&](std::string_view content) { page += "<td>" + EscapeHtml(content) + "</td>"; };
  for (const TakeOffMasterItem& item : items) {
    if (!item.live()) continue;
    page += "<tr>";
    cell(item.id);
    cell(item.category);
    cell(item.name);
    cell(CountKindName(item.count_kind));
    cell(item.unit);
    // The order of these flags must follow the last seven captions above; the first five are the
    // cells written just before.
    for (std::uint32_t flag : {kMatchLayer, kMatchColor, kMatchLineType, kMatchWidth, kMatchGroup,
                               kMatchFill, kMatchMaterial})
      cell(AttributeCellText(item, flag));
    page += "</tr>";
  }
  page += "</table></body></html>";
  return page;
}

// Splits the format into text before, one conversion and text after, and lets snprintf see only
// the conversion. "W-%03d" with 7 gives "W-", "%03d" and so "W-007".
std::string FormatAutoId(std::string_view format, int number) {
  // One "%[flags][width][.precision]d" (or i); "%%" is a literal percent.
  std::string prefix, suffix, conversion;
  bool found = false, valid = true;
  for (std::size_t i = 0; i < format.size() && valid; ++i) {
    std::string& out = found ? suffix : prefix;
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // A second conversion would need a second number, so the whole format is rejected.
    if (found) {
      valid = false;
      break;
    }
    std::size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos)
      ++j;
    // Width and precision digits are counted together and may be two at most, which keeps the
    // output well inside the buffer below: "%12d" passes, "%5.10d" does not. A leading 0 was
    // already taken as a flag and does not count.
    std::size_t digits = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j, ++digits;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j, ++digits;
    }
    if (j >= format.size() || (format[j] != 'd' && format[j] != 'i') || digits > 2) {
      valid = false;
      break;
    }
    conversion = std::string(format.substr(i, j - i)) + "d";
    found = true;
    // Leaves i on the conversion letter; the loop's own step then moves past it.
    i = j;
  }
  // The replacement format is itself valid, so this calls itself once at most; 7 gives "0007".
  if (!found || !valid) return FormatAutoId("%04d", number);
  char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(buffer, sizeof buffer, conversion.c_str(), number);
#pragma GCC diagnostic pop
  return prefix + buffer + suffix;
}

}  // namespace analysis::takeoff
