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

class PlanPickIndex {
 public:
  // True when the grid was built from these very records. Records are
  // written in place all over the program and the drawing announces no
  // change, so the grid keeps a copy of what it was built from and
  // compares it whole: a compare of memory, far cheaper than the rules.
  bool Matches(const geometry::PrimitiveRecord* records, const PickIndexKey& key) const;
  // Walks the primitives as the linear scan does (from record 0 to the
  // end marker).
  void Build(const geometry::PrimitiveRecord* records, int used, const PickIndexKey& key);
  // True when a primitive starts at `index`.
  bool IsHead(int index) const;

  // Every primitive whose bounds may contain (x, y), and every one without
  // bounds; each once.
  void VisitContaining(double x, double y, const std::function<void(int index)>& visit);
  // Every primitive, nearest cells first: the unbounded ones, the cell of
  // the cursor, then ring after ring. Before ring r (r >= 1) `more` gets a
  // distance that nothing not yet visited comes nearer than and stops the
  // search by answering false.
  void VisitOutward(double x, double y, const std::function<bool(double lower_bound)>& more,
                    const std::function<void(int index)>& visit);

 private:
  void Stamp();
  bool Fresh(int slot);

  bool built_ = false;
  PickIndexKey key_;
  std::vector<geometry::PrimitiveRecord> copy_;  // the records built from
  std::vector<int> heads_;          // record index of each slot, ascending
  std::vector<int> always_;         // slots tested on every search
  std::vector<int> cell_start_;     // CSR offsets, nx * ny + 1
  std::vector<int> cell_items_;     // slots per cell
  std::vector<std::uint32_t> seen_; // visit stamps per slot
  std::uint32_t stamp_ = 0;
  double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
  int nx_ = 0, ny_ = 0;
};

}  // namespace view::pick
