// A run of copies (series, array, rotation) of the copy commands, 2D and 3D:
// every copy is made from the one before in one block of records, which
// joins the drawing at once; the numbers the copies carry (curve pairs,
// dimension links, block references, dimensions, leaders, embedded items)
// are renewed once for the whole block instead of once per copy, which
// would walk the whole drawing each time.
#pragma once

#include <functional>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// Places one copy: its records, their count and the copy's number (0 first).
using PlaceCopy = std::function<void(geometry::PrimitiveRecord*, int, int)>;

// Appends `count` copies of the records of `doc` from `source` to its end,
// the first made from them, each further one from the copy before, each
// placed by `place`. The copies are live, marked as made in the open undo
// step and drawn; only the last one stays selected. When the drawing cannot
// take the whole block the copies go in one by one and those that fit stay.
// Returns how many went in (0 when not even the block could be allocated);
// `*first` is the index of the first copy when any went in.
int AppendCopyRun(document::COrvaneDoc& doc, int source, int count, const PlaceCopy& place,
                  int* first);

// An array of copies, each made from the one before: `along` copies along
// X in each row, then a step to the start of the next of `rows` further
// rows, the rows of a layer followed by a step to the start of the next of
// `layers` further layers. The steps are told by the copy's number, so
// that counts too large for the drawing cost nothing before they are
// refused.
struct CopyGrid {
  enum Step { kAlongX, kNextRow, kNextLayer };
  int along = 0, rows = 0, layers = 0;
  // How many copies the grid holds (the figures themselves not counted);
  // at most the largest long long.
  long long Count() const;
  // The step that takes copy `k` (0 first) from the one before.
  Step StepOf(long long k) const;
};

}  // namespace commands::edit
