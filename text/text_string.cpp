#include "text/text_string.h"

#include <cmath>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/style_record.h"

namespace text {

using geometry::PrimitiveRecord;

int GetTextStringRaw(const PrimitiveRecord* text, int available, std::string* out) {
  if (text == nullptr || out == nullptr) return -1;
  if (text->type() != geometry::OBJ_TEXT && text->type() != geometry::OBJ_NUMTEXT) return -2;
  const std::string stored = geometry::ReadTextString(text, available);
  out->clear();
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c == '\r') {
      out->append("\r\n");
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out->append("\r\n");
    } else {
      out->push_back(c);
      // The trail byte of a double-byte character may look like anything.
      if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < stored.size())
        out->push_back(stored[++i]);
    }
  }
  return static_cast<int>(out->size());
}

std::string ExpandFieldCodes(std::string_view text, const PropertyLookup& lookup) {
  static constexpr std::string_view kOpen = "{PSET:";
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(kOpen, pos);
    const std::size_t close =
        open == std::string_view::npos ? open : text.find('}', open + kOpen.size());
    if (close == std::string_view::npos) break;
    result.append(text.substr(pos, open - pos));
    const std::string_view name = text.substr(open + kOpen.size(), close - open - kOpen.size());
    std::optional<std::string> value = lookup ? lookup(name) : std::nullopt;
    if (value) {
      result += *value;
    } else {
      result += "{ERR:";
      result.append(name);
      result += "}";
    }
    pos = close + 1;
  }
  result.append(text.substr(std::min(pos, text.size())));
  return result;
}

int GetTextString(const PrimitiveRecord* text, int available, std::string* out, int* breaks,
                  const PropertyLookup& lookup) {
  std::string raw;
  const int length = GetTextStringRaw(text, available, &raw);
  if (length < 0) return length;
  *out = ExpandFieldCodes(raw, lookup);
  int count = 0;
  for (char c : *out)
    if (c == '\r') ++count;
  if (breaks) *breaks = count;
  return static_cast<int>(out->size());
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
