// The frame of the commands that replace each selected primitive by what a
// piece of geometry makes of it (the 3D cut, hole drilling): one undo step,
// the live selection below the count taken at the start, the results added
// as new primitives, the originals deleted unless they are to remain.
#pragma once

#include <functional>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// What a visit makes of the selected primitive at `head` (`count` records):
// its replacement appended to `out` as whole primitives. 0 done (an empty
// `out` keeps nothing), negative a failure that ends the run.
using ReplaceVisit =
    std::function<int(const geometry::PrimitiveRecord* head, int count,
                      std::vector<geometry::PrimitiveRecord>* out)>;

// Runs `visit` over the selection in one undo step. Results are marked
// created; with `remain` the originals stay beside them, otherwise they
// are deleted. The attributes are pushed and popped around the walk, the
// selection redrawn and the drawing marked modified. False when a visit
// failed or the drawing could not take a result: what was done before
// stays in the open undo step (the message is the caller's).
bool ReplaceSelection(document::COrvaneDoc* doc, bool remain, bool highlight,
                      const ReplaceVisit& visit);

}  // namespace commands::model3d
