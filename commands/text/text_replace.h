// Finding texts by their stored string and replacing it: the walk REPLACE
// makes over a drawing. Texts and numeric texts are found on their own and
// inside the generated packages of dimensions and leaders whose owner lets
// its text change; blocks and user packages are stepped over whole.
#pragma once

#include <string>
#include <string_view>

#include "document/orvane_doc.h"

namespace commands::text {

// A found text. `text_index` -1 means none.
struct TextMatch {
  bool in_package = false;
  int package_index = -1;
  int text_index = -1;
  int position = -1;   // byte offset of the match in the string
  std::string text;    // the stored string (line breaks CR LF, codes unexpanded)
};

struct TextSearch {
  std::string search;          // CP932; empty finds every text
  bool whole = false;          // the whole string must equal the search
  bool selection_only = false; // only selected texts and packages
  int limit = -1;              // records at or beyond are never searched; <0: all
};

// The next text after `previous` (from the first record when it is none)
// that matches, compared case-sensitively at character boundaries. Only the
// first text of a dimension or leader package is a candidate (it is the text
// its owner carries), and a search resuming inside such a package passes
// over the rest of it, so no member is ever taken for a free text. The
// found record index, or -1 with `out` cleared.
int FindNextText(const document::COrvaneDoc& doc, const TextMatch& previous,
                 const TextSearch& search, TextMatch* out);

// Replaces the match's string (every occurrence, or whole with `whole` or
// an empty search): a free text by a copy with the new string, a package's
// text through its owner, which is copied with its new package. The old
// primitives are deleted at level 1 and the new ones marked created. With
// `own_undo_step` the replacement opens an undo step of its own. The new
// record's index; -1 when nothing is replaced (no match, no occurrence,
// owner missing or keeping its text, or the copy cannot be added), leaving
// the drawing as it was.
int ReplaceTextMatch(document::COrvaneDoc& doc, const TextMatch& match, const TextSearch& search,
                     std::string_view replacement, bool own_undo_step);

// Replaces every match below the record count at the start as one undo step
// (none when nothing is replaced). The number of texts replaced.
int ReplaceAllTexts(document::COrvaneDoc& doc, TextSearch search, std::string_view replacement);

}  // namespace commands::text
