/*
 * Matches and replaces cell text on its UTF-8 bytes. When case is ignored, matching and replacing
 * both send text and search through the same folding, so the two agree on what counts as equal.
 * The full-width and the ASCII form of a letter stay different after folding.
 */
#include "grid/sheet/grid_text_match.h"

namespace grid {

std::string FoldGridTextCase(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      text[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      const unsigned char last = static_cast<unsigned char>(text[i + 2]);
      if (last >= 0xA1 && last <= 0xBA) {  // Ａ..Ｚ -> ａ..ｚ (EF BD 81..9A)
        text[i + 1] = static_cast<char>(0xBD);
        text[i + 2] = static_cast<char>(last - 0xA1 + 0x81);
      }
      i += 2;
    }
  }
  return text;
}

bool GridTextMatches(const std::string& text, const std::string& search, bool whole_cell,
                     bool match_case) {
  if (match_case)
    return whole_cell ? text == search : text.find(search) != std::string::npos;
  const std::string folded = FoldGridTextCase(text), wanted = FoldGridTextCase(search);
  return whole_cell ? folded == wanted : folded.find(wanted) != std::string::npos;
}

bool ReplaceGridText(const std::string& text, const std::string& search,
                     const std::string& replacement, bool whole_cell, bool match_case,
                     std::string* out) {
  // An empty search would be found at the same position for ever, since from would never move past
  // it.
  if (search.empty()) return false;
  if (whole_cell) {
    if (!GridTextMatches(text, search, true, match_case)) return false;
    *out = replacement;
    return true;
  }
  // Folding keeps byte lengths, so positions in the folded copy are
  // positions in the text.
  const std::string haystack = match_case ? text : FoldGridTextCase(text);
  const std::string wanted = match_case ? search : FoldGridTextCase(search);
  std::size_t at = haystack.find(wanted);
  if (at == std::string::npos) return false;
  // Built aside and moved out at the end, so out may be the same string as text.
  std::string result;
  std::size_t from = 0;
  while (at != std::string::npos) {
    // The pieces come from the text, not from haystack, so letters outside a match keep their
    // case: "Foo BAR foo" with foo replaced by x gives "x BAR x".
    result.append(text, from, at - from);
    result += replacement;
    from = at + wanted.size();
    at = haystack.find(wanted, from);
  }
  result.append(text, from, std::string::npos);
  *out = std::move(result);
  return true;
}

}  // namespace grid
