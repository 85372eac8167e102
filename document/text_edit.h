// The document-side services of texts: a text's attributes as a style, the
// finders of selected texts, replacing a text's string as one undoable edit
// (also inside the packages of dimensions and leaders), and the style
// indices of texts copied between drawings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace document {

class COrvaneDoc;

// The attributes of the text at `index`: its style at the drawing's unit
// factor (the default style for a record that is no text), string (raw),
// box (x1, y1 for a box or fitted text, else 0, 0; may be null), rotation,
// alignment code, registered style index (-1 when none matches) and value.
// 1 for a text, 0 otherwise.
int GetTextAttributes(const COrvaneDoc& doc, int index, TextStyle* style, std::string* text,
                      double box[2], double* rotation, std::uint16_t* alignment,
                      std::int8_t* style_index, double* value);

// The next text from `start` (below `end`; negative: the end of the array)
// that is selected on a visible layer, or lies in a selected live package on
// a visible layer when packages are included (`packages`), or only
// dimension and leader packages (`dimension_packages`); its raw string must
// not be empty. Its index, with the string; -1.
int FindNextSelectedText(const COrvaneDoc& doc, std::string* text, int start, int end,
                         bool packages, bool dimension_packages);
// The same, passing over texts whose displayed string is empty; `text`
// receives the displayed string.
int FindNextSelectedDisplayText(const COrvaneDoc& doc, std::string* text, int start, int end,
                                bool packages, bool dimension_packages);

// Whether the text (or numeric text) at `index` holds `text` as its raw
// string already.
bool TextHoldsString(const COrvaneDoc& doc, int index, std::string_view text);
// Whether the package at `package` holds a text and every text in it holds
// `text` already, so that giving them `text` would change nothing.
bool PackageTextsHoldString(const COrvaneDoc& doc, int package, std::string_view text);

// Adds a copy of the text at `index` that carries `text` (every attribute,
// the header and a numeric text's value kept). Its index, or -1. Opens no
// undo step and leaves the old text.
int RebuildTextWithString(COrvaneDoc& doc, int index, std::string_view text);

// Replaces the string of the text at `index` as one undo step. A text in a
// dimension's or leader's package changes with every text of that package
// and of its owner; a text in a block's package cannot be changed. The new
// index of the edited primitive (the text, or the first primitive added);
// -1 when nothing changed.
int ReplaceTextOfPrimitive(COrvaneDoc& doc, int index, std::string_view text);

// Adds a copy of the dimension (leader) at `index` whose first text carries
// `text`, with a new package built for it and marked created. The copy's
// index, or -1; the old owner and package are the caller's to delete.
int ReplaceDimensionText(COrvaneDoc& doc, int index, std::string_view text);
int ReplaceLeaderText(COrvaneDoc& doc, int index, std::string_view text);

// Adds a copy of the dimension or leader at `index` whose first text (at
// least four records) `edit` has changed in place, with a new package built
// for it and marked created. The copy's index; -1 for another kind, no
// text, damaged records or an edit that refuses (false). The old owner and
// package are the caller's to delete.
int RebuildOwnerWithTextEdit(COrvaneDoc& doc, int index,
                             const std::function<bool(geometry::PrimitiveRecord* text)>& edit);

// Texts of `destination` from record `first` on that were copied from
// `source` get the destination's slots of their styles (added when new,
// 255 when the table is full or a style of the name differs). Nothing is
// done while the application's styles are in use. 1.
int RemapTextStyles(const COrvaneDoc& source, COrvaneDoc& destination, int first);

}  // namespace document
