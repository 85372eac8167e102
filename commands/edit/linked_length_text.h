// Old-style length texts: a numeric text tied by link number to the line,
// circle or arc (also a polyline segment) whose length it shows. When an
// edit changes the figure, the text is replaced by one showing the new
// length, at its old place or moved along with the part of the figure it
// sat beside.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The first live text or numeric text with the link number that belongs to
// no package; -1 when none (or for link 0).
int FindLinkedLengthText(const document::COrvaneDoc& doc, int link);

// A figure with a linked text: its link number and its records before and
// after the edit (a line's one record, or an arc's or circle's two).
struct LinkedLength {
  int link = 0;
  std::vector<geometry::PrimitiveRecord> before, after;
};

// A figure with a linked length text inside a primitive: where it lies
// (0 the primitive itself, else the segment's offset in its polyline).
struct LinkedFigure {
  int offset = 0;
  LinkedLength length;  // `after` left empty
};
// The linked figures of a line, circle, arc or plain polyline (its line
// segments, and its arc segments too with `arc_segments`) with link
// numbers, as they are now.
std::vector<LinkedFigure> LinkedFigures(const geometry::PrimitiveRecord* primitive, int count,
                                        bool arc_segments);

// Replaces the text linked to `length.link` by a numeric text of the new
// length made like it, at the current undo level: with `dim` 1 at the same
// place, with 2 moved by as much as whichever of the old middle, start and
// end lay nearest the text's centre (ties: the middle, then the start). The
// new text is selected when the old one was. `view` (may be null) lays out
// the text's outline. True when there was nothing to replace; false only
// when the drawing could not take the new text (nothing changed then).
bool ReplaceLinkedLengthText(document::COrvaneDoc& doc, command::CommandView* view,
                             const LinkedLength& length, int dim);

}  // namespace commands::edit
