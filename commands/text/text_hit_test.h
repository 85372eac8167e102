// The character hit test of the text edit command: a text record is laid
// out the way it is drawn (vector or outline font, lines or box) and the
// boundary between two characters nearest to a clicked point is found.
// Everything comes from the record, the drawing's paper scale and
// half-width ratio, the view's scale and a text measurer, so the test runs
// without any window.
#pragma once

#include <string_view>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace text {
class FieldCodeSource;
class TextMeasurer;
}  // namespace text

namespace commands::text {

struct HitTestContext {
  double paper_scale = 1.0;       // paper length per drawing length
  double half_width_ratio = 0.5;  // single-byte width per character width
  double view_scale = 100.0;      // pixels per drawing unit, for outline fonts
  const ::text::TextMeasurer* measurer = nullptr;  // null: the one in force
  const ::text::FieldCodeSource* fields = nullptr; // what field codes show
};

struct CharHit {
  // Byte index into the displayed string that splits it, or -1.
  int position = -1;
  // First byte of the character whose cell was hit, or -1.
  int hit_char = -1;
  // The boundary's point on the baseline, in drawing units.
  command::Point2d point;
};

// The hit at `p` in the text whose head is `text` (`available` records
// readable). Cells are tested in reading order; the left half of a cell
// gives the boundary before its character, the right half the one after it
// (after both bytes of a double-byte character).
CharHit CharIndexAtPoint(const geometry::PrimitiveRecord* text, int available,
                         command::Point2d p, const HitTestContext& context);

// The width of a displayed string in columns: 2 for a double-byte
// character, 1 for a printable single-byte one (katakana included), 0 for
// other bytes.
int TextColumns(std::string_view displayed);

}  // namespace commands::text
