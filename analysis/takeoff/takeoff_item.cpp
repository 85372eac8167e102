#include "analysis/takeoff/takeoff_item.h"

#include <algorithm>
#include <climits>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/number_format.h"
#include "text/string_utils.h"
#include "text/units.h"

namespace analysis::takeoff {

namespace {

constexpr int kLineVersion = 2;

char FieldSeparator(int kind) { return kind == kTabLine ? '\t' : ','; }
char KeySeparator(int kind) { return kind == kCommaLine ? ',' : '\t'; }

// The leading integer of a field, clamped to the range of int (0 when the
// field does not start with one).
int IntegerValue(std::string_view field) {
  const long value = platform::ParseLong(field);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The text between the first two double quotes; empty without a quote, the
// rest of the field without a closing one.
std::string QuotedText(std::string_view field) {
  const std::size_t open = field.find('"');
  if (open == std::string_view::npos) return {};
  const std::size_t close = field.find('"', open + 1);
  if (close == std::string_view::npos) return std::string(field.substr(open + 1));
  return std::string(field.substr(open + 1, close - open - 1));
}

// The fields of the rest of a line: every separator ends a field (so empty
// fields keep their place), a separator between double quotes belongs to
// its field, and text after the last separator is a field of its own.
std::vector<std::string_view> SplitFields(std::string_view rest, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '"') {
      quoted = !quoted;
    } else if (rest[i] == separator && !quoted) {
      fields.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < rest.size()) fields.push_back(rest.substr(start));
  return fields;
}

}  // namespace

void TakeOffMasterItem::Clear() {
  *this = TakeOffMasterItem();
  master_index = -1;
}

std::string TakeOffMasterItem::Key() const {
  return category + "/" + name;
}

std::string TakeOffMasterItem::ToTextLine(int kind) const {
  if (category.empty() || name.empty()) return {};
  const char s = FieldSeparator(kind);
  std::string line;
  auto text = [&](std::string_view t) {
    line += '"';
    line += t;
    line += '"';
    line += s;
  };
  auto number = [&](long long n) {
    line += std::to_string(n);
    line += s;
  };
  text(Key());
  number(kLineVersion);
  line += id;
  line += s;
  number(static_cast<std::int32_t>(match_flags));
  for (int n : {reserved1, layer, reserved2, color, line_type, width, material, group, fill_color})
    number(n);
  number(fill_rgb);
  number(count_kind);
  number(unit_code);
  text(unit);
  number(draw_command);
  text(reserved_text1);
  text(reserved_text2);
  number(classify);
  return line;
}

int TakeOffMasterItem::FromTextLine(std::string_view line, int kind) {
  // A key written between double quotes ends after its closing quote: a
  // name or category with a comma in it (which the comma line carries
  // inside the quotes) would otherwise be cut there, and the item read
  // back from an exported CSV file lost its kind, unit and attributes.
  std::size_t key_from = 0;
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    if (close != std::string_view::npos) key_from = close + 1;
  }
  const std::size_t cut = line.find(KeySeparator(kind), key_from);
  if (cut == std::string_view::npos) {
    if (line.empty()) return -1;
    Clear();
    name = std::string(line);
    return 0;
  }
  std::string_view key = line.substr(0, cut);
  const std::string_view rest = line.substr(cut + 1);
  Clear();
  if (const std::size_t open = key.find('"'); open != std::string_view::npos) {
    const std::size_t close = key.find('"', open + 1);
    if (close != std::string_view::npos) key = key.substr(open + 1, close - open - 1);
  }
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start <= key.size();) {
    std::size_t slash = key.find('/', start);
    if (slash == std::string_view::npos) slash = key.size();
    if (slash > start) pieces.push_back(key.substr(start, slash - start));
    start = slash + 1;
  }
  if (pieces.empty()) return 1;
  name = std::string(pieces.back());
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    category += '/';
    category += pieces[i];
  }
  if (category.empty()) category = "/";

  const std::vector<std::string_view> fields = SplitFields(rest, FieldSeparator(kind));
  if (fields.empty()) return 0;
  const int version = IntegerValue(fields[0]);
  if (version <= 0) return 0;
  auto has = [&](std::size_t i) { return i < fields.size(); };
  auto number = [&](std::size_t i, auto* out) {
    if (has(i)) *out = static_cast<std::remove_pointer_t<decltype(out)>>(IntegerValue(fields[i]));
  };
  if (has(1)) id = std::string(fields[1]);
  number(2, &match_flags);
  number(3, &reserved1);
  number(4, &layer);
  number(5, &reserved2);
  number(6, &color);
  number(7, &line_type);
  number(8, &width);
  number(9, &material);
  number(10, &group);
  number(11, &fill_color);
  number(12, &fill_rgb);
  number(13, &count_kind);
  number(14, &unit_code);
  if (has(15)) unit = QuotedText(fields[15]);
  number(16, &draw_command);
  if (has(17)) reserved_text1 = QuotedText(fields[17]);
  if (has(18)) reserved_text2 = QuotedText(fields[18]);
  if (version > 1) number(19, &classify);
  return 0;
}

std::string CountKindName(int kind) {
  switch (kind) {
    case kCountPieces: return platform::Utf8ToCp932("個数");
    case kCountLength: return platform::Utf8ToCp932("長さ");
    case kCountArea: return platform::Utf8ToCp932("面積");
    case kCountVolume: return platform::Utf8ToCp932("容積");
    default: return {};
  }
}

UnitParts SplitUnitText(std::string_view unit) {
  // Japanese units such as "ケース" hold the bytes of "[" and "]" as second
  // bytes of their characters; only a bracket of its own splits the text.
  const std::size_t open = text::FindAtCharacterBoundary(unit, "[");
  if (open == std::string_view::npos) return {std::string(unit), {}};
  std::string_view picture = unit.substr(open + 1);
  if (const std::size_t close = text::FindAtCharacterBoundary(picture, "]");
      close != std::string_view::npos)
    picture = picture.substr(0, close);
  return {std::string(unit.substr(0, open)), std::string(picture)};
}

std::string FormatQuantity(const TakeOffMasterItem& item) {
  const std::string picture = SplitUnitText(item.unit).picture;
  if (item.count_kind == kCountLength || item.count_kind == kCountArea ||
      item.count_kind == kCountVolume)
    return text::FormatNumberByPicture(text::ConvertUnitValue(item.amount, item.unit_code),
                                       picture.empty() ? "##.0" : picture);
  return text::FormatNumberByPicture(item.count, picture.empty() ? "##" : picture);
}

bool IsStorableText(std::string_view cp932, TextRole role) {
  // Byte by byte: none of the refused bytes is ever the second byte of a
  // double-byte character, so a lead byte followed by one of them (a broken
  // pair) must not hide it from the line format.
  for (const char byte : cp932) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c == '"') return false;
    if (c == '/' && (role == TextRole::Name || role == TextRole::CategoryLabel)) return false;
    if (c == ',' && role == TextRole::Id) return false;
  }
  return true;
}

std::string_view RefusedTextMessage(TextRole role) {
  switch (role) {
    case TextRole::Name:
    case TextRole::CategoryLabel:
      return "名前と分類には \" と / と制御文字は使えません.";
    case TextRole::Id:
      return "IDには \" と , と制御文字は使えません.";
    case TextRole::Unit:
      return "単位には \" と制御文字は使えません.";
  }
  return {};
}

}  // namespace analysis::takeoff
