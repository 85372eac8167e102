// The plain text that a copy offers other programs: the copied texts and
// numeric texts as displayed, in reading order (rows from the top, left to
// right within a row), rows separated by CR LF and texts within a row by a
// tab. CP932; the window side converts it at the clipboard.
#pragma once

#include <string>
#include <vector>

#include "geometry/primitive_record.h"

namespace text {
class FieldCodeSource;
}

namespace fileio {

struct ClipboardTextItem {
  double x = 0;
  double y = 0;
  std::string text;  // as displayed: line breaks single CRs
};

// The row tolerance of a drawing whose largest y extent is `max_y`.
double ClipboardTextTolerance(double max_y);

// Sorts the items into reading order with tolerance `epsilon` and joins
// them: every CR inside a text becomes CR LF, a CR ending a text is
// dropped, LFs are dropped; between two texts CR LF when their y differ by
// epsilon or more (and differ at all), else a tab. Empty when there are no items.
std::string JoinClipboardTexts(std::vector<ClipboardTextItem> items, double epsilon);

// The texts and numeric texts of a run of copied records (the first
// `count`, up to an end marker) as displayed; `source` (may be null)
// describes the drawing for field codes.
std::vector<ClipboardTextItem> CollectClipboardTexts(const geometry::PrimitiveRecord* run,
                                                     int count,
                                                     const text::FieldCodeSource* source);

}  // namespace fileio
