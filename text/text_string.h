// The string of a text primitive and the small scanners over Shift-JIS
// text: reading the stored string, expanding field codes, formatting a
// numeric text's value, splitting and counting the characters of a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"
#include "text/field_codes.h"
#include "text/text_style.h"

namespace text {

// The stored string of a text or numeric text whose head is `text` with
// `available` readable records (never read beyond the primitive), with
// line breaks normalised (NormaliseLineBreaks); no field codes expanded. Its length, -1 for a
// missing record, -2 for a record of another type.
int GetTextStringRaw(const geometry::PrimitiveRecord* text, int available, std::string* out);

// The text as displayed: field codes expanded ("{PSET:" and "{TCODE:"
// codes, then for a numeric text whose option bits include 8 its "{VALUE:"
// codes), then every line break a single CR, a tab a space, LF and the other
// control bytes dropped; a zero byte ends it. `source` (may be null) is the
// drawing the codes describe; the number of line breaks goes to `breaks`.
// Its length (0 for an empty text); -1 for a missing record, -2 for a record
// of another type.
int GetTextString(const geometry::PrimitiveRecord* text, int available, std::string* out,
                  int* breaks, const FieldCodeSource* source);

// The same text as displayed, read in place where it is shown as stored (a
// string of one record holding no field code and no byte the display drops
// or changes: most strings), else written into `buffer`; empty when it
// shows nothing. The view lasts as long as the record and `buffer`.
std::string_view DisplayedTextView(const geometry::PrimitiveRecord* text, int available,
                                   const FieldCodeSource* source, std::string* buffer);

// A copy of `text` with every CR that does not start a CR LF pair made CR
// LF (a lone LF is left alone); the number of CRs completed.
int NormaliseLineBreaks(std::string_view text, std::string* out);
// A copy without any CR or LF; the number removed.
int RemoveLineBreaks(std::string_view text, std::string* out);

// Splits at any of the delimiter characters, dropping empty pieces.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiters);

// Counts the single-byte and double-byte characters of the first line
// (up to a carriage return, a line feed or the end).
void CountLineChars(std::string_view text, int* single_byte, int* double_byte);

// The first line of a zero-terminated text: its end is the first carriage
// return or NUL (`end` = their position, or npos when neither is found
// within the view); the flags tell whether it holds double-byte and
// single-byte characters, `count` its characters. Returns its byte length.
int SplitTextLine(std::string_view text, std::size_t* end, bool* has_double, bool* has_single,
                  int* count);

}  // namespace text
