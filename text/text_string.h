// The string of a text primitive and the small scanners over Shift-JIS
// text: reading the stored string, expanding field codes, formatting a
// numeric text's value, splitting and counting the characters of a line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/text_style.h"
#include "geometry/primitive_record.h"

namespace text {

// The stored string of a text or numeric text whose head is `text` with
// `available` readable records (never read beyond the primitive), with
// every line break made CR LF; no field codes expanded. Its length, -1 for a
// missing record, -2 for a record of another type.
int GetTextStringRaw(const geometry::PrimitiveRecord* text, int available, std::string* out);

// Answers the value of a drawing property by name (CP932), or nothing.
using PropertyLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Replaces every "{PSET:name}" by the property's value, or by "{ERR:name}"
// when there is none (or no lookup is given).
std::string ExpandFieldCodes(std::string_view text, const PropertyLookup& lookup);

// The text as displayed: the raw string with field codes expanded; the
// number of line breaks goes to `breaks`. Above 0 on success, else the
// (non-positive) result of GetTextStringRaw; an empty text gives 0.
int GetTextString(const geometry::PrimitiveRecord* text, int available, std::string* out,
                  int* breaks, const PropertyLookup& lookup);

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
