// Which kinds a drawing's records hold anywhere, read at every index
// whatever the walks' steps (members of packages included): the steps after
// reading and before saving skip the walks that have nothing to do.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"

namespace fileio {

// The last three may also answer yes for bytes of a record that is no
// primitive's head.
struct HeldKinds {
  bool polylines = false;
  // A polyline record of a curve's kind or a generated polyline's.
  bool curves = false;
  bool blocks = false;  // references or block packages
  bool rect_items = false;
  bool annotations = false;  // dimensions, leaders or packages of any kind
  bool linked_files = false;  // symbol, overlay or image references
  bool free_records = false;
  bool undo_levels = false;
  bool selected = false;
  bool texts = false;  // texts or numeric texts
  bool arcs = false;  // arcs (circles not), polylines' segments among them
  // A circle or ellipse with a fill colour, or a polyline with its fill
  // byte set: what makes a paint pass fill and paint layer by layer. No
  // means that no record at any index, live or not, is such a head.
  bool fills = false;
  bool operator==(const HeldKinds&) const = default;
};

// How far the reading of a native file ran the record checks of the open
// (ValidateRecords) while the records were still in the cache: the heads
// before `to` are checked, `freed` of them freed. The open's checks take
// up there.
struct ChecksAhead {
  int to = 0;
  int freed = 0;
};

// The kinds of runs of records taken one after another, in the order they
// lie in the array: the whole array's answer once every run is added. A
// circle's fill lies in its second record, which may open the next run.
class KindsTally {
 public:
  void Add(const geometry::PrimitiveRecord* records, int count);
  // What `other` tallied, taken as if its runs were added here: its runs
  // follow this tally's in the array.
  void Add(const KindsTally& other);
  HeldKinds Held() const;

 private:
  // One byte per record type met (set, never read and changed: each
  // record's store waits on no earlier one), and the undo and flag bytes of
  // every record ORed together: a walk without a branch on what it finds.
  std::uint8_t types_[256] = {};
  unsigned undo_ = 0, flags_ = 0, block_packages_ = 0, curves_ = 0;
  // Fills met; whether (all ones) the last record added is a circle's or ellipse's
  // head, whose fill the next run's first record holds; whether the first
  // record added holds a fill colour, for the run before; and whether any
  // record was added at all.
  unsigned fills_ = 0, ends_in_round_head_ = 0, opens_with_fill_colour_ = 0;
  bool any_ = false;
};

}  // namespace fileio
