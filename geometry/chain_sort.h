// Sorting loose lines, arcs and open polylines into chains, ordering a
// collected run end to end, and turning chains into polylines.
//
// Neighbours are found by linear scans: an element connects when one of its
// ends lies within the tolerance (a distance equal to it counts) of a search
// point; of equally near candidates the one earlier in the array wins, and a
// distance of exactly 0 ends the scan. Elements already placed carry the
// taken mark (kFlagTaken) while an operation runs; the arrays handed back
// hold validated copies without it. Arrays need room for one record more
// than their count: an end record follows the result.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {

// Restricts the neighbour searches that ask for filtering: a candidate
// passes when every enabled attribute equals its value (layer: the low 12
// bits of the attribute word; elevation h and height t compared exactly).
// One filter serves the whole program; it keeps its values until the next
// call. Not for use from more than one thread.
struct ChainAttributeFilter {
  bool use_layer = false, use_color = false, use_ltype = false, use_width = false,
       use_group = false, use_elevation = false, use_height = false;
  std::uint16_t layer = 0;
  std::uint8_t color = 0, ltype = 0, width = 0;
  std::uint16_t group = 0;
  double elevation = 0, height = 0;
};
void SetChainAttributeFilter(const ChainAttributeFilter& filter);

// Which attributes a filter compares.
struct ChainFilterSwitches {
  bool layer = false, color = false, ltype = false, width = false, group = false,
       elevation = false, height = false;
};
// The filter that admits what agrees with `head` in the switched attributes.
ChainAttributeFilter ChainFilterOf(const PrimitiveRecord& head, const ChainFilterSwitches& on);
bool PassesChainAttributeFilter(const PrimitiveRecord& head);

// A line of non-zero length, an arc with a radius above 0 and different
// angles, or a plain open polyline, not taken: what may join a chain.
bool IsChainCandidate(const PrimitiveRecord* head, int available);

// The element of the first `count` records, other than `excluded`, with an
// end nearest to B or P within the tolerance. On success *p, *q become its
// start and end, exchanged when it lies nearer P than B; *q is B otherwise.
// The element's index, or -1.
int FindConnectedInArray(PrimitiveRecord* array, int count, int excluded, double bx, double by,
                         double* px, double* py, double* qx, double* qy, bool filter,
                         double tolerance);

// Start and end of one chain of a sorted array.
struct ChainEnds {
  double sx, sy, ex, ey;
};

// Sorts the first *count records into chains, each grown from its first
// element, oriented by OrientChain. chain_counts gets the record count of
// every chain in order. Returns the number of chains, or -1 when an element's
// end points cannot be found or memory runs out. Degenerate elements are
// dropped (*count shrinks).
int OrderChainFrom(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                   bool filter, double tolerance);

// Sorts into chains grown from a seed in both directions, each group ordered
// from one of its ends. A branching group may form several chains; each gets
// its own entry. `ends` (optional) gets the start and end of every chain.
int SortIntoChains(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                   bool filter, double tolerance);
int SortIntoChainsWithEnds(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                           std::vector<ChainEnds>* ends, bool filter, double tolerance);
// As SortIntoChainsWithEnds, ordering each group from the element added to
// it last.
int SortIntoChainsFromLastAdded(PrimitiveRecord* array, int* count,
                                std::vector<int>* chain_counts, std::vector<ChainEnds>* ends,
                                bool filter, double tolerance);

// Keeps only the chain grown from the first element (the rest is dropped),
// oriented. *chain_records and the result are its record count; -1 on
// failure.
int OrderSingleChain(PrimitiveRecord* array, int* count, int* chain_records, bool filter,
                     double tolerance);

// Orders a run end to end from (sx, sy): each step takes the element whose
// nearer end lies closest to the current point, turned to start there.
// *seed_position gets the new position of the run's first element (of its
// first member when it is a polyline). 1, or 0 when memory runs out.
int OrderCollectedChain(PrimitiveRecord* run, int count, double sx, double sy,
                        int* seed_position);

// The same into `output` (room for `count` records), stopping where the
// nearest end lies farther than the tolerance; elements placed stay marked
// taken in `run`. *closed becomes 1 for a closed chain. The number of records
// placed, or -1.
int CollectChainWithinTolerance(PrimitiveRecord* run, int count, double sx, double sy,
                                double tolerance, int* closed, PrimitiveRecord* output);

// Turns the chains of the array (as the sorting operations leave them) into
// plain polylines: a head with the attributes of the chain's first element,
// the fill byte (and with fill 253 the RGB value), and with set_closed the
// closed bit of a closed chain. Polylines inside a chain give up their heads.
// The array's count becomes the records written; its capacity grows by
// whole steps of 1024 records when needed. 1, or 0 (the array is left as it
// was) when an element's end points cannot be found, a chain would need more
// records than a polyline can count, or memory runs out.
int JoinRecordsIntoPolylines(RecordBuffer* array, double tolerance, std::uint8_t fill,
                             std::uint32_t fill_rgb, bool set_closed);

}  // namespace geometry
