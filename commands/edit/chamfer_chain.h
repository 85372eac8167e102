// CHAMFER over more than one corner: every line-line corner of a chain of
// records (lines, arcs of two records, polyline heads with their members)
// that runs head to tail, and the span of one open polyline between two of
// its members.
#pragma once

#include <vector>

#include "commands/edit/chamfer_corner.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

// Makes the corners between consecutive lines whose first line lies at a
// record index in [from, to); records outside pass unchanged, arcs and
// other records always. With `closing` the corner between the last and the
// first line of a closed chain is made as well (a polyline with its closed
// bit, or ends within options.tolerance). Each corner uses the midpoints of
// its two lines as picks. Polyline heads in the output get their record
// counts anew. 1 when at least one corner was made (the output holds the
// result, no end marker), 0 when none was or one was refused.
int ChamferChain(std::vector<geometry::PrimitiveRecord> chain, int from, int to, bool closing,
                 ChamferCornerOptions options, std::vector<geometry::PrimitiveRecord>* out);

// The corners of an open polyline (`polyline`: head and members) from the
// member at record offset i to the member at offset j, either order; the
// polyline keeps its direction. 1, or 0 (i equal to j, or no corner).
int ChamferPolylineSpan(const std::vector<geometry::PrimitiveRecord>& polyline, int i, int j,
                        const ChamferCornerOptions& options,
                        std::vector<geometry::PrimitiveRecord>* out);

// The same for a closed polyline, whose two picked members divide it into
// two portions: side 0 the one between them in member order, side 1 the one
// that passes from the last member to the first.
int ChamferClosedPolylineSpan(const std::vector<geometry::PrimitiveRecord>& polyline, int side,
                              int i, int j, const ChamferCornerOptions& options,
                              std::vector<geometry::PrimitiveRecord>* out);

}  // namespace commands::edit
