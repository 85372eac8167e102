// Rewriting a text's string in place: the text grows or shrinks by whole
// character records (48 bytes each from the fourth record on) and every
// record behind it, up to the end marker, moves with it.
#pragma once

#include <string>
#include <string_view>

#include "commands/edit/property/page_data.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace commands::edit::property {

enum class TextRewrite {
  kDone,      // the string was stored (counts adjusted when it moved)
  kDamaged,   // the text's record or character count does not fit its run,
              // or the string is too long for a text: nothing changed
  kNoMemory,  // the array could not grow: nothing changed
};

// Stores `cp932` as the string of the text (or numeric text) whose head is
// at `head`. The text then has length / 48 + 4 records: the fifth record on
// are continuation records carrying the attribute word, colour and line
// type of the fourth. The array grows first when the records behind would
// not fit (by the growth rule of appending a primitive), and the used count
// (and the live count for a live text) follows the change.
TextRewrite RewriteTextRecords(document::COrvaneDoc* doc, int head, std::string_view cp932);

// The origin code of the u16 at 82 as the page's index 0..8, and back.
int OriginIndexOfCode(int code);
int OriginCodeOfIndex(int index);

// A face name as the record's 32-byte field takes it: at most 31 bytes,
// cut at a whole CP932 character (a lead byte whose second byte is missing
// is dropped too).
std::string_view CutFaceName(std::string_view face);

// The text fields of the text (of `count` records) at `head` into a block:
// the first text gives the values, a later one marks those it does not
// share as mixed (strings compared ignoring case, face names exactly).
// The string goes to `string`.
void LoadTextFields(const geometry::PrimitiveRecord* head, int count, bool first, TextPageData* b,
                    std::string* string);

// The changed fields of a block into one text of `count` records (at least
// four): the numbers through their operators, the origin, the face name
// with the font kind. The string is not written here (RewriteTextRecords).
void StoreTextFields(geometry::PrimitiveRecord* head, int count, const TextPageData& b);

}  // namespace commands::edit::property
