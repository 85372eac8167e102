// Order of cut positions along a chain of lines and arcs.
//
// A cut position is an element of the chain (its record index) and a cutter
// (a line, an arc or circle, or a polyline taken at its first or last
// member); the cut lies where the cutter meets the element. Positions along
// a line are distances from (x1, y1); along an arc, sweeps from its chain
// start (counter-clockwise from sdeg, or clockwise from edeg when it carries
// kFlagReversed). Every comparison answers 1 when the first cut lies after
// the second, 0 when it does not (before, or at the same place), -1 when a
// cutter misses its element or an element or cutter is of another kind.
// Different element indices decide alone, without looking at the geometry.
#pragma once

#include "geometry/primitive_record.h"

namespace geometry {

// Cutters taken at their first element (a polyline head is stepped over);
// dispatches by the kind of cutter 1.
int CompareJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                         const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2);
// Cutters taken at their last element: record count - 1, or count - 2 when
// that is an arc followed by its continuation record.
int CompareJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2,
                                int cutter_count);

// Line cutters: of two crossings with an arc element the one nearer the
// cutter's (x1, y1) counts ((x2, y2) for the reverse variant).
int CompareLineJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                             PrimitiveRecord cutter1, PrimitiveRecord cutter2);
int CompareLineJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                    PrimitiveRecord cutter1, PrimitiveRecord cutter2);
// Arc or circle cutters (two records each): of two crossings the one nearer
// the cutter's chain start counts (its chain end for the reverse variant).
int CompareArcJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                            const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2);
int CompareArcJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                   const PrimitiveRecord* cutter1,
                                   const PrimitiveRecord* cutter2);

}  // namespace geometry
