#include "text/text_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/style_record.h"

namespace text {

using geometry::PrimitiveRecord;

int NormaliseLineBreaks(std::string_view text, std::string* out) {
  std::string result;
  result.reserve(text.size() + 8);
  int completed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    result.push_back(c);
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        result.push_back('\n');
        ++i;
      } else {
        result.push_back('\n');
        ++completed;
      }
    } else if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      // The trail byte of a double-byte character may look like anything.
      result.push_back(text[++i]);
    }
  }
  *out = std::move(result);
  return completed;
}

int RemoveLineBreaks(std::string_view text, std::string* out) {
  std::string result;
  int removed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      ++removed;
      continue;
    }
    result.push_back(c);
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size())
      result.push_back(text[++i]);
  }
  *out = std::move(result);
  return removed;
}

int GetTextStringRaw(const PrimitiveRecord* text, int available, std::string* out) {
  if (text == nullptr || out == nullptr) return -1;
  if (text->type() != geometry::OBJ_TEXT && text->type() != geometry::OBJ_NUMTEXT) return -2;
  NormaliseLineBreaks(geometry::ReadTextString(text, available), out);
  return static_cast<int>(out->size());
}

namespace {

// Printable single bytes: ASCII letters, digits, punctuation and the
// space, and half-width katakana.
bool IsShownSingleByte(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

// The displayed form of an expanded string; the number of line breaks.
int FilterDisplayed(std::string_view s, std::string* out) {
  // Written through a pointer into room for the whole string (the result
  // is never longer): this runs for every text on every repaint.
  out->resize(s.size());
  char* const begin = out->data();
  char* w = begin;
  int breaks = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0) break;
    // ASCII, most of most strings, holds no lead byte.
    if (c >= 0x80 && platform::IsCp932LeadByte(c)) {
      *w++ = s[i];
      // A lead byte at the very end keeps no partner.
      if (i + 1 < s.size() && s[i + 1] != 0) *w++ = s[++i];
    } else if (c == '\r') {
      *w++ = '\r';
      ++breaks;
    } else if (c == '\t') {
      *w++ = ' ';
    } else if (IsShownSingleByte(c)) {
      *w++ = s[i];
    }
  }
  out->resize(static_cast<std::size_t>(w - begin));
  return breaks;
}

}  // namespace

int GetTextString(const PrimitiveRecord* text, int available, std::string* out, int* breaks,
                  const FieldCodeSource* source) {
  if (breaks) *breaks = 0;
  if (out == nullptr) return -1;
  out->clear();
  if (text == nullptr) return -1;
  if (text->type() != geometry::OBJ_TEXT && text->type() != geometry::OBJ_NUMTEXT) return -2;
  const std::string stored = geometry::ReadTextString(text, available);
  int count = 0;
  if (stored.find('{') == std::string::npos) {
    count = FilterDisplayed(stored, out);
  } else {
    std::string expanded = ExpandFieldCodes(stored, source);
    if (text->type() == geometry::OBJ_NUMTEXT && available >= 4 &&
        (Get(text, geometry::fields::text::textflag) & style_field::kTextGiven))
      expanded = ExpandValueCodes(text, expanded);
    count = FilterDisplayed(expanded, out);
  }
  if (breaks) *breaks = count;
  return static_cast<int>(out->size());
}

std::string_view DisplayedTextView(const PrimitiveRecord* text, int available,
                                   const FieldCodeSource* source, std::string* buffer) {
  namespace tf = geometry::fields::text;
  if (text == nullptr) return {};
  if (text->type() != geometry::OBJ_TEXT && text->type() != geometry::OBJ_NUMTEXT) return {};
  if (std::min<int>(text->nrec(), available) == tf::kFirstStringRecord + 1) {
    // The stored string as ReadTextString finds it: up to nmoji bytes of the
    // one string record, up to a zero byte.
    const char* bytes =
        reinterpret_cast<const char*>(text[tf::kFirstStringRecord].bytes + tf::kStringOffset);
    const std::size_t stored =
        std::min<std::size_t>(Get(text, tf::nmoji), static_cast<std::size_t>(tf::kBytesPerRecord));
    bool as_stored = true;
    std::size_t i = 0;
    for (; i < stored && as_stored; ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0) break;
      if (c == '{') {
        as_stored = false;  // a field code, or what is taken for one
      } else if (c >= 0x80 && platform::IsCp932LeadByte(c)) {
        // Kept with its trail byte; a lone lead byte is not.
        const unsigned char trail = i + 1 < stored ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        as_stored = trail != 0 && trail != '{';
        ++i;
      } else {
        as_stored = c == '\r' || IsShownSingleByte(c);
      }
    }
    if (as_stored) return std::string_view(bytes, i);
  }
  if (GetTextString(text, available, buffer, nullptr, source) <= 0) return {};
  return *buffer;
}

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(text, pos));
    if (n == 1 && delimiters.find(text[pos]) != std::string_view::npos) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece.append(text.substr(pos, n));
    }
    pos += n;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

void CountLineChars(std::string_view text, int* single_byte, int* double_byte) {
  int singles = 0, doubles = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\r' || text[pos] == '\n' || text[pos] == '\0') break;
    // A lead byte without its trail byte ends the line uncounted.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
        (pos + 1 >= text.size() || text[pos + 1] == '\0'))
      break;
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(text, pos));
    (n == 2 ? doubles : singles)++;
    pos += n;
  }
  *single_byte = singles;
  *double_byte = doubles;
}

int SplitTextLine(std::string_view text, std::size_t* end, bool* has_double, bool* has_single,
                  int* count) {
  *has_double = *has_single = false;
  *count = 0;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != '\r' && text[pos] != '\0') {
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(text, pos));
    (n == 2 ? *has_double : *has_single) = true;
    ++*count;
    pos += n;
  }
  *end = pos < text.size() ? pos : std::string_view::npos;
  return static_cast<int>(pos);
}

}  // namespace text
