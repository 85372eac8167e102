/*
 * Handles CP932 text: conversion between full and half width, splitting, quoted fields, search and
 * replacement, and text files. The functions that walk through text step by whole characters,
 * because the second byte of a double-byte character can equal an ASCII character such as the
 * backslash. Many of them first cut their input at the first zero byte, as for a C string. The
 * width conversions look characters up in two tables, each built at its first use and unchanged
 * afterwards.
 */
#include "text/string_utils.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace text {
namespace {

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

std::size_t CharLength(std::string_view text, std::size_t pos) {
  // At least 1, so that the loops stepping by this length move on.
  return std::max<std::size_t>(1, platform::Cp932CharLength(text, pos));
}

// Double-byte CP932 code -> its single-byte form.
using HalfWidthTable = std::unordered_map<std::uint16_t, char>;

std::uint16_t Code(std::string_view cp932, std::size_t pos) {
  // Needs two bytes at `pos`. The casts keep bytes from 0x80 up from being sign-extended: 0x82
  // 0xA0 gives 0x82A0.
  return static_cast<std::uint16_t>((static_cast<unsigned char>(cp932[pos]) << 8) |
                                    static_cast<unsigned char>(cp932[pos + 1]));
}

// Pairs the double-byte characters of `full` (UTF-8) with the bytes of
// `half` (UTF-8 half-width forms, one each).
void AddPairs(HalfWidthTable* table, std::string_view full, std::string_view half) {
  const std::string f = platform::Utf8ToCp932(full), h = platform::Utf8ToCp932(half);
  // Relies on `full` holding double-byte characters alone, since it steps by two bytes there and
  // by one in `half`. emplace keeps the first pair entered for a code.
  for (std::size_t i = 0, j = 0; i + 1 < f.size() && j < h.size(); i += 2, ++j)
    table->emplace(Code(f, i), h[j]);
}

const HalfWidthTable& HalfWidthForms() {
  static const HalfWidthTable table = [] {
    HalfWidthTable t;
    // Full-width ASCII (U+FF01-U+FF5E) and the ideographic space, one pair
    // at a time so a character CP932 lacks cannot shift the others.
    AddPairs(&t, "\u3000", " ");
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
      // The three UTF-8 bytes of `c`: U+FF01 gives EF BC 81.
      const char utf8[] = {static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
      const char ascii = static_cast<char>(c - 0xFF01 + 0x21);
      AddPairs(&t, std::string_view(utf8, 3), std::string_view(&ascii, 1));
    }
    AddPairs(&t, "”’‘￥￣", "\"'`\\~");
    constexpr std::string_view kKatakana =
        "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
        "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶ";
    constexpr std::string_view kHiragana =
        "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねの"
        "はばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん";
    // Matched by position with both lists above, so an entry added to one must be added to the
    // others at the same place. Hiragana ends earlier, and AddPairs stops with the shorter list.
    // Voiced kana share the byte of the plain one (ガ and カ both give ｶ), so converting back does
    // not restore the mark.
    constexpr std::string_view kHalfKana =
        "ｧｱｨｲｩｳｪｴｫｵｶｶｷｷｸｸｹｹｺｺｻｻｼｼｽｽｾｾｿｿﾀﾀﾁﾁｯﾂﾂﾃﾃﾄﾄﾅﾆﾇﾈﾉ"
        "ﾊﾊﾊﾋﾋﾋﾌﾌﾌﾍﾍﾍﾎﾎﾎﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜﾜｲｴｦﾝｳｶｹ";
    AddPairs(&t, kKatakana, kHalfKana);
    AddPairs(&t, kHiragana, kHalfKana);
    AddPairs(&t, "。「」、・ー゛゜", "｡｢｣､･ｰﾞﾟ");
    return t;
  }();
  return table;
}

// The double-byte form of each single byte that has one (empty otherwise).
const std::array<std::string, 256>& FullWidthForms() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    t[' '] = platform::Utf8ToCp932("\u3000");
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
      const char utf8[] = {static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
      std::string form;
      if (platform::TryUtf8ToCp932(std::string_view(utf8, 3), &form)) t[c - 0xFF01 + 0x21] = form;
    }
    // The JIS forms, which ToHalfWidth takes back to the same bytes.
    t['"'] = platform::Utf8ToCp932("”");
    t['\''] = platform::Utf8ToCp932("’");
    t['\\'] = platform::Utf8ToCp932("￥");
    t['~'] = platform::Utf8ToCp932("￣");
    const std::string kana = platform::Utf8ToCp932(
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
        "ハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
    // The string follows the byte order of the half-width kana, two bytes each: 0xB1 takes the 2
    // bytes at offset 32, which are ア.
    for (int b = 0xA1; b <= 0xDF; ++b) t[b] = kana.substr(2 * (b - 0xA1), 2);
    return t;
  }();
  return table;
}

}  // namespace

int ToFullWidth(std::string_view text, std::string* out) {
  text = UpToZero(text);
  const auto& table = FullWidthForms();
  std::string result;
  result.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = CharLength(text, pos);
    const std::string& form = table[static_cast<unsigned char>(text[pos])];
    // Double-byte characters and single bytes without a wide form, such as control characters, are
    // copied as they are.
    if (n == 1 && !form.empty()) {
      result.append(form);
    } else {
      result.append(text.substr(pos, n));
    }
    pos += n;
  }
  *out = std::move(result);
  return 0;
}

// Empty fields are dropped, and text after the last field counted is ignored: "a,,b,c" with a
// count of 2 gives "a" and "b".
std::vector<std::string> SplitStringFixed(std::string_view text, std::size_t count,
                                          std::string_view delimiters) {
  text = UpToZero(text);
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t pos = 0; pos < text.size() && fields.size() < count;) {
    const std::size_t n = CharLength(text, pos);
    if (n == 1 && delimiters.find(text[pos]) != std::string_view::npos) {
      if (!field.empty()) fields.push_back(std::move(field));
      // A moved-from string has an unspecified value, so it is emptied before reuse.
      field.clear();
    } else {
      field.append(text.substr(pos, n));
    }
    pos += n;
  }
  if (!field.empty() && fields.size() < count) fields.push_back(std::move(field));
  return fields;
}

// Returns -1 without a quote, leaving `out` alone; 0 with the whole text when the quote is not
// closed; otherwise the length between the quotes, which is also 0 for an empty pair. A plain byte
// search is enough, as no second byte of a CP932 character equals '"'.
int ExtractQuotedField(std::string_view text, std::string* out) {
  text = UpToZero(text);
  const std::size_t open = text.find('"');
  if (open == std::string_view::npos) return -1;
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) {
    *out = std::string(text);
    return 0;
  }
  *out = std::string(text.substr(open + 1, close - open - 1));
  return static_cast<int>(out->size());
}

std::string GetQuotedField(std::string_view text) {
  std::string field;
  return ExtractQuotedField(text, &field) < 0 ? std::string() : field;
}

// Returns a byte offset, and 0 for an empty search. A match that starts inside a double-byte
// character is passed over: the backslash is not found in 表 (0x95 0x5C).
std::size_t FindAtCharacterBoundary(std::string_view text, std::string_view search) {
  if (search.empty()) return 0;
  for (std::size_t pos = 0; pos + search.size() <= text.size(); pos += CharLength(text, pos)) {
    if (text.compare(pos, search.size(), search) == 0) return pos;
  }
  return std::string_view::npos;
}

int ReplaceSubstrings(std::string_view text, std::string_view search,
                      std::string_view replacement, std::string* out, bool whole) {
  text = UpToZero(text);
  // An empty search counts as a match of the whole text.
  if (search.empty() || whole) {
    *out = std::string(replacement);
    return 1;
  }
  std::string result;
  bool replaced = false;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.compare(pos, search.size(), search) == 0) {
      result.append(replacement);
      // Goes on behind the match without looking at the replacement again, so replacing "a" by
      // "aa" comes to an end.
      pos += search.size();
      replaced = true;
      continue;
    }
    const std::size_t n = CharLength(text, pos);
    result.append(text.substr(pos, n));
    pos += n;
  }
  *out = replaced ? std::move(result) : std::string(text);
  return replaced ? 1 : 0;
}

int ToHalfWidth(std::string_view text, std::string* out) {
  text = UpToZero(text);
  const HalfWidthTable& table = HalfWidthForms();
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = CharLength(text, pos);
    // Kanji and other characters that are not in the table keep their two bytes.
    if (n == 2) {
      const auto found = table.find(Code(text, pos));
      if (found != table.end()) {
        result.push_back(found->second);
        pos += 2;
        continue;
      }
    }
    result.append(text.substr(pos, n));
    pos += n;
  }
  *out = std::move(result);
  return 0;
}

std::string TextFromFileBytes(std::string_view bytes) {
  constexpr std::size_t kBlock = 256;
  std::string text;
  // A zero byte ends its own block, not the text: 300 bytes with one zero, at offset 10, give 10
  // bytes from the first block and 44 from the second.
  for (std::size_t at = 0; at < bytes.size(); at += kBlock)
    text.append(UpToZero(bytes.substr(at, kBlock)));
  return text;
}

int ReadTextFile(const std::filesystem::path& path, std::string* out) {
  std::string bytes;
  // On failure `out` keeps its old content.
  if (!platform::ReadWholeFile(path, &bytes)) return 1;
  *out = TextFromFileBytes(bytes);
  return 0;
}

int WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  return platform::WriteFileAtomically(path, UpToZero(text)) ? 0 : 1;
}

// The result is a view into the caller's text and lives no longer than it. The ideographic space
// is not trimmed.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace text
