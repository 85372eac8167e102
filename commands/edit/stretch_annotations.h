// How the stretch keeps dimensions and leaders consistent: which of a
// dimension's points lie in the window and what that makes of it (moved
// whole, deformed, its text alone moved, or left), the moves of its points
// along the dimension line or its extension lines with the value and the
// text following, and the lines, frame and text of a leader.
#pragma once

#include <cstdint>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

class StretchWindow;

// Bit of a dimension or leader whose text alone lies in the window.
inline constexpr std::uint8_t kStretchText = 32;

// The sub-records of a dimension of `count` records: -1 where absent (E1
// is the first extension line, E2 the second; the search ends at the text).
struct DimensionParts {
  int line = -1, arc = -1, ext1 = -1, ext2 = -1, text = -1;
};
DimensionParts FindDimensionParts(const geometry::PrimitiveRecord* dim, int count);

// Places the value text of a straight dimension by its placement code on
// the dimension line p1-p2: position, angle and alignment.
void PlaceDimensionText(const geometry::PrimitiveRecord* dim, geometry::PrimitiveRecord* text,
                        int textpos, command::Point2d p1, command::Point2d p2);

// Which of the middle (0), start (1) and end (2) of the line a-b lies
// nearest the point; ties go to the middle, then to the start.
int NearestDimensionPoint(command::Point2d p, command::Point2d a, command::Point2d b);

// The window test of a dimension: P1, P2, E1, E2 give bits 1, 2, 4, 8,
// then the rules by kind make it whole (16), deformed (its bits), its text
// alone (32) or untouched (0). A dimension without a dimension line is
// never touched. With `text_follows_line` ("DimNT") the text of a linear
// dimension does not make it touched by itself.
std::uint8_t ClassifyDimension(const StretchWindow& window, const geometry::PrimitiveRecord* dim,
                               int count, bool text_follows_line);

// Deforms a dimension by its bits (not 16, not 0): the points inside move
// along the dimension line or their extension lines, whichever takes the
// displacement further; `ctrl` keeps a kind-1 dimension with equal
// extension lines measuring the same. The value text follows: revalued,
// placed again from the new dimension line, or moved along.
void StretchDimension(document::COrvaneDoc& doc, geometry::PrimitiveRecord* dim, int count,
                      std::uint8_t bits, double dx, double dy, bool ctrl,
                      bool text_follows_line);

// The window test of a leader: flags[i] of each line gives bit 1 for its
// start and 2 for its end inside; the head gets 1 when any start lies
// inside, 2 when any end does, 16 when every line lies inside, else 32 when
// its text does (unless the leader has none). A line count that runs past
// the records leaves the leader untouched.
std::uint8_t ClassifyLeader(const StretchWindow& window, const geometry::PrimitiveRecord* leader,
                            int count, std::uint8_t* flags);
// Moves the line ends inside; the frame and the text follow the last
// line's end, or the text alone when it lay inside.
void StretchLeader(geometry::PrimitiveRecord* leader, int count, const std::uint8_t* flags,
                   double dx, double dy);

// A fitted text whose length changed takes the character sizes that fill
// it, by its own style at the drawing's scale (a box text keeps its sizes).
void RefitFittedText(const document::COrvaneDoc& doc, geometry::PrimitiveRecord* text,
                     int count);

}  // namespace commands::edit
