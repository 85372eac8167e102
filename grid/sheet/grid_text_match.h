// How the grid matches a search text against a cell text (UTF-8): equal
// texts with "whole cell", otherwise the search text inside the cell text;
// without "match case" ASCII and full-width Latin letters compare folded.
// UTF-8 keeps a match from starting inside a character.
#pragma once

#include <string>

namespace grid {

// Lower-cases ASCII and full-width Latin letters, keeping byte lengths.
std::string FoldGridTextCase(std::string text);
bool GridTextMatches(const std::string& text, const std::string& search, bool whole_cell,
                     bool match_case);
// The cell text with the search text replaced: the whole text when it
// matches whole, else every occurrence from left to right (an inserted
// replacement is not searched again). False when nothing matched.
bool ReplaceGridText(const std::string& text, const std::string& search,
                     const std::string& replacement, bool whole_cell, bool match_case,
                     std::string* out);

}  // namespace grid
