// Closing the gaps that freed primitives leave in the array and in the undo
// buffer.
//
// Both compactions make one pass: kept records are copied down to a write
// position in runs, so the cost does not grow with the number of gaps. The
// result is that of moving the tail down at each gap: the kept records in
// their order, the end marker right behind them.
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/records_ahead.h"

namespace document {
namespace {

using namespace geometry;

struct CompactResult {
  int used = 0;          // records kept
  int not_live = 0;      // records of kept primitives that are not live
  int selected = 0;      // kept live primitives with the selected flag
};

// Compacts records [0, used) in place, stopping at an end marker. A record
// of type 1-64 is kept with its primitive's records; freed primitives (type
// 0, stepped over whole) and stray system or continuation records go.
CompactResult CompactRun(PrimitiveRecord* rec, int used) {
  CompactResult result;
  int write = 0;
  int run_start = 0;  // start of the kept run not yet copied down
  int i = 0;
  RecordsAhead ahead(rec, used);
  auto flush = [&](int run_end) {
    const int n = run_end - run_start;
    if (n > 0 && write != run_start)
      std::memmove(rec + write, rec + run_start, static_cast<std::size_t>(n) * kRecordSize);
    write += n;
  };
  while (i < used) {
    ahead.At(i);
    const PrimitiveRecord& r = rec[i];
    const int type = r.type();
    if (type == EMARK) break;
    if (type >= 1 && type <= kFirstSystemType) {
      int step = (type == kFirstSystemType || r.nrec() == 0) ? 1 : r.nrec();
      if (step > used - i) step = used - i;
      if (type < kFirstSystemType) {
        if (r.creundo() < 0 || r.delundo() > 0)
          result.not_live += step;
        else if (r.flag() & kFlagSelected)
          ++result.selected;
      }
      i += step;
    } else {
      flush(i);
      const int step = (type == 0 && r.nrec() != 0) ? r.nrec() : 1;
      i += step;
      run_start = i < used ? i : used;
    }
  }
  flush(i < used ? i : used);
  result.used = write;
  return result;
}

}  // namespace

int COrvaneDoc::Compact() {
  // Every ordinary command start compacts: an array without gaps keeps its
  // records as they are and so its stamp, or whatever is kept of the
  // drawing (the hidden-line tree, the text layouts, the picking grid)
  // would be built again after each command.
  PrimitiveRecord* array = records_.data();
  if (array != nullptr) {
    const PrimitiveRecord end_marker = array[used_count()];
    const CompactResult r = CompactRun(array, used_count());
    if (r.used != used_count()) {
      set_used_count(r.used);
      array[r.used] = end_marker;
    }
    set_live_count(r.used - r.not_live);
    set_selected_count(r.selected);
  } else {
    set_selected_count(0);
  }
  CompactUndoBuffer();
  return 1;
}

void COrvaneDoc::CompactUndoBuffer() {
  PrimitiveRecord* buffer = undo_.data();
  if (buffer == nullptr) return;
  const PrimitiveRecord end_marker = buffer[undo_.count()];
  const CompactResult r = CompactRun(buffer, undo_.count());
  undo_.set_count(r.used);
  buffer[r.used] = end_marker;
}

int COrvaneDoc::MoveUndoRecords(int first, int last, int target) {
  if (first < 0 || last < first || target < 0) return 0;
  const long long n = static_cast<long long>(last) - first + 1;
  if (target + n - 1 > undo_.capacity() - 1 || last >= undo_.capacity()) return 0;
  std::memmove(undo_.data() + target, undo_.data() + first,
               static_cast<std::size_t>(n) * kRecordSize);
  return 1;
}

}  // namespace document
