// A uniform grid over the plan bounding boxes of a drawing's primitives,
// so that the search under the cursor looks at the cells near it instead
// of at every record. The grid only proposes candidates: every answer is
// still judged by the same distance rules, and the search widens ring by
// ring until no primitive outside the rings can come nearer than the
// tenth hit found (or everything was seen).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/primitive_record.h"

namespace view::pick {

// What the grid was built from besides the records themselves.
struct PickIndexKey {
  const void* records = nullptr;
  int used = 0;
  double drawing_scale = 0;
  bool operator==(const PickIndexKey&) const = default;
};

// The plan bounds of what the distance rules of a primitive measure to:
// 1 box written, 0 nothing that can ever be hit, -1 no bounds known (the
// primitive is tested on every search).
int PlanBounds(const geometry::PrimitiveRecord* r, int count, double drawing_scale,
               double box[4], int depth);

// Whether a rectangle test of the primitive can only pass where its plan
// bounds meet the rectangle: false for compounds whose members the
// rectangle rules may skip (an all-skipped compound counts as inside any
// window) or whose members the bounds do not cover.
bool SelectionBoundsHold(const geometry::PrimitiveRecord* r, int count, int depth);

class PlanPickIndex {
 public:
  // Brings the grid up to date with the records. `stamp` is the drawing's
  // change stamp: while it stays the same the records are taken as they
  // were (unless `compare_anyway`). Otherwise they are compared with the
  // copy the grid keeps: records that differ only in flags, attributes or
  // undo marks change nothing; a primitive whose shape changed, and one
  // added at the end, is tested on every search from then on; a changed
  // structure (record counts, types of heads, a moved array) or many such
  // primitives build the grid anew.
  void Refresh(const geometry::PrimitiveRecord* records, const PickIndexKey& key,
               std::uint64_t stamp, bool compare_anyway);
  // Walks the primitives as the linear scan does (from record 0 to the
  // end marker).
  void Build(const geometry::PrimitiveRecord* records, int used, const PickIndexKey& key);
  // True when a primitive starts at `index`.
  bool IsHead(int index) const;
  // Full builds so far (for tests of the cheap paths).
  int builds() const { return builds_; }

  // Every primitive whose bounds may contain (x, y), and every one without
  // bounds; each once.
  void VisitContaining(double x, double y, const std::function<void(int index)>& visit);
  // Every primitive, nearest cells first: the unbounded ones, the cell of
  // the cursor, then ring after ring. Before ring r (r >= 1) `more` gets a
  // distance that nothing not yet visited comes nearer than and stops the
  // search by answering false.
  void VisitOutward(double x, double y, const std::function<bool(double lower_bound)>& more,
                    const std::function<void(int index)>& visit);
  // Every primitive whose bounds may meet the box (finite corners, x1 <= x2,
  // y1 <= y2), every one without bounds and, for a rectangle selection,
  // every one whose bounds do not bound its rectangle test; each once.
  void VisitBox(double x1, double y1, double x2, double y2, bool selection,
                const std::function<void(int index)>& visit);

 private:
  void Stamp();
  bool Fresh(int slot);
  // The cheap update of Refresh; false when the grid must be built anew.
  bool Update(const geometry::PrimitiveRecord* records, const PickIndexKey& key);
  void MakeAlways(int slot);

  bool built_ = false;
  int builds_ = 0;
  PickIndexKey key_;
  std::uint64_t stamp_of_records_ = 0;
  int walk_end_ = 0;                // where the walk of the build stopped
  std::vector<geometry::PrimitiveRecord> copy_;  // the records as the grid knows them
  std::vector<int> heads_;          // record index of each slot, ascending
  std::vector<int> always_;         // slots tested on every search
  std::vector<char> is_always_;     // per slot
  int changed_ = 0;                 // slots made always-tested since the build
  std::vector<int> selection_extra_;  // slots every rectangle selection tests
  std::vector<int> cell_start_;     // CSR offsets, nx * ny + 1
  std::vector<int> cell_items_;     // slots per cell
  std::vector<std::uint32_t> seen_; // visit stamps per slot
  std::uint32_t stamp_ = 0;
  double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
  int nx_ = 0, ny_ = 0;
};

}  // namespace view::pick
