// The text listing of a run of primitive records, one record at a time,
// as the record dump window shows it: the record number, the type tag, the
// common header and the type's fields under their usual names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {

// Rows of at most eight bytes: "%02x:" offset, eight "%02x " cells, "| " and
// the bytes as characters ('?' for unprintable ones).
std::vector<std::string> HexDumpRows(const std::uint8_t* bytes, int count);

// Lists records `start` .. `end` - 1 of a run of `length` records (`end` 0:
// up to and including the end marker). The listing never reads beyond the
// run, whatever numbers are typed. Texts of records are CP932 and come out
// as UTF-8.
std::vector<std::string> ListRecords(const geometry::PrimitiveRecord* records, long length,
                                     long start, long end);

// The line to select when searching for `text` (case-sensitive) after the
// selected line `selected` (-1 none), wrapping to the top once when a line
// was selected. -1 when no line holds the text.
int FindListingLine(const std::vector<std::string>& lines, std::string_view text, int selected);

}  // namespace document
