// The one way to walk primitive records: over a drawing's array, a work run
// or the members of a compound primitive.
//
// A walk visits primitives from a start index while the index stays below
// its bound, stops at the end marker, and steps by each record's own step:
// its record count, or 1 for a count of 0 or a system or continuation record.
// Counts come from files and may be wrong, so a primitive whose count runs
// past the bound is handed over cut at the bound: a visitor never sees a
// record outside [start, bound).
//
//   for (PrimitiveSpan p : WalkLivePrimitives(records, used_count)) {
//     const PrimitiveRecord* head = records + p.index;  // p.count records
//   }
#pragma once

#include <algorithm>
#include <iterator>

#include "geometry/primitive_record.h"

namespace geometry {

// Live test: a primitive type (1-63), not deleted at a current undo level
// (deleted-at <= 0) and not created by an undone step (created-at >= 0).
inline bool IsLive(const PrimitiveRecord& r) {
  const std::uint8_t type = r.type();
  return type >= 1 && type < kFirstSystemType && r.delundo() <= 0 && r.creundo() >= 0;
}

// The walking step of a record.
inline int RecordStep(const PrimitiveRecord& r) {
  const int count = r.nrec();
  return (r.type() >= kFirstSystemType || count == 0) ? 1 : count;
}

// The index of the record after the primitive at `index`: index plus its
// step. Most primitives are one record, and stepping by one is a branch the
// processor predicts and runs ahead of; an index computed from the count
// just loaded would make every record of a long walk wait for the one
// before it to arrive.
inline int NextRecordIndex(int index, const PrimitiveRecord& r) {
  const int count = r.nrec();
  if (count <= 1 || r.type() >= kFirstSystemType) [[likely]]
    return index + 1;
  return index + count;
}

// The step of the walks that enter packages: a package head is stepped over
// by one record so that its members are visited one by one too.
inline int StepIntoPackages(const PrimitiveRecord& r) {
  return r.type() == OBJ_PACKAGE ? 1 : RecordStep(r);
}

// A primitive met by a walk: its head index and its record count, cut at
// the walk's bound.
struct PrimitiveSpan {
  int index;
  int count;
};

class PrimitiveWalk {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PrimitiveSpan;
    using difference_type = std::ptrdiff_t;
    using pointer = const PrimitiveSpan*;
    using reference = PrimitiveSpan;

    iterator() = default;
    iterator(const PrimitiveWalk* walk, int index) : walk_(walk), index_(index) { Settle(); }
    PrimitiveSpan operator*() const {
      return {index_, std::min(RecordStep(walk_->records_[index_]), walk_->end_ - index_)};
    }
    iterator& operator++() {
      index_ = NextRecordIndex(index_, walk_->records_[index_]);
      Settle();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

   private:
    // Moves to the next visited record, or to the end.
    void Settle() {
      const PrimitiveRecord* records = walk_->records_;
      const int end = walk_->end_;
      while (index_ < end) {
        const PrimitiveRecord& r = records[index_];
        if (r.type() == EMARK) break;
        if (!walk_->live_only_ || IsLive(r)) return;
        index_ = NextRecordIndex(index_, r);
      }
      index_ = end;
    }

    const PrimitiveWalk* walk_ = nullptr;
    int index_ = 0;
  };

  // Walks [begin, end) of `records`; with live_only only live primitives are
  // visited (the others are still stepped over whole).
  PrimitiveWalk(const PrimitiveRecord* records, int begin, int end, bool live_only)
      : records_(records), begin_(std::max(begin, 0)), end_(std::max(end, 0)),
        live_only_(live_only) {
    if (records_ == nullptr) begin_ = end_ = 0;
    if (begin_ > end_) begin_ = end_;
  }

  iterator begin() const { return iterator(this, begin_); }
  iterator end() const { return iterator(this, end_); }

 private:
  const PrimitiveRecord* records_;
  int begin_;
  int end_;
  bool live_only_;
};

// Every primitive (live or not, freed ones included) of a run of used_count
// records, from `start`.
inline PrimitiveWalk WalkPrimitives(const PrimitiveRecord* records, int used_count,
                                    int start = 0) {
  return PrimitiveWalk(records, start, used_count, false);
}

// The live primitives of a run.
inline PrimitiveWalk WalkLivePrimitives(const PrimitiveRecord* records, int used_count,
                                        int start = 0) {
  return PrimitiveWalk(records, start, used_count, true);
}

// The members of the compound whose head is records[head]: from head + 1 up
// to head + its record count, and never at or beyond `bound` (the used count,
// or the end of an enclosing compound). Members that are compound themselves
// are walked again with WalkMembers(records, member.index, member.index +
// member.count).
inline PrimitiveWalk WalkMembers(const PrimitiveRecord* records, int head, int bound) {
  if (records == nullptr || head < 0 || head >= bound) return PrimitiveWalk(nullptr, 0, 0, false);
  const int end = std::min(bound, head + static_cast<int>(records[head].nrec()));
  return PrimitiveWalk(records, head + 1, end, false);
}

}  // namespace geometry
