// Fetching ahead of a walk over a large record array.
//
// A walk that reads only each primitive's first record learns where the
// next one starts only once that record has come from memory: without
// reading every record in turn the processor sees no stream to fetch ahead
// of, and each primitive of several records waits for its first one (a
// drawing of millions of polylines and texts spends most of such a walk
// waiting). The records ahead of the walk are fetched in turn instead.
#pragma once

#include <algorithm>

#include "geometry/primitive_record.h"

namespace geometry {

class RecordsAhead {
 public:
  RecordsAhead(const PrimitiveRecord* records, int used) : records_(records), used_(used) {}
  // The walk is at record `index` (a walk may start again further back).
  void At(int index) {
    if (fetched_ < index || fetched_ > index + kAhead) fetched_ = index;
    for (const int until = std::min(index + kAhead, used_); fetched_ < until; ++fetched_)
      __builtin_prefetch(records_ + fetched_);
  }

 private:
  static constexpr int kAhead = 48;
  const PrimitiveRecord* records_;
  int used_, fetched_ = 0;
};

}  // namespace geometry
