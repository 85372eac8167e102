// What a running option command keeps besides the drawing: growable runs
// of primitive records (the record buffer, the drag image and the 1,000
// record banks), a list of points of six doubles and a list of strings.
// Every store grows by a whole step or not at all: a growth that fails
// leaves it exactly as it was.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace command::optcmd {

// Records a store adds at least when it must grow for an append.
inline constexpr int kStoreGrowthStep = 1000;

class RecordStore {
 public:
  int count() const { return count_; }
  int capacity() const { return static_cast<int>(records_.size()) - (records_.empty() ? 0 : 1); }
  bool empty() const { return count_ == 0; }
  geometry::PrimitiveRecord* data() { return records_.empty() ? nullptr : records_.data(); }
  const geometry::PrimitiveRecord* data() const { return records_.empty() ? nullptr : records_.data(); }

  // Room for `n` more records: nothing when that many are free, else the
  // capacity grows by `n` (new records zeroed). False (store unchanged) when
  // `n` is negative or the memory cannot be had.
  bool Grow(int n);
  // Appends whole records behind the used ones, growing by at least
  // kStoreGrowthStep; the end marker stays behind the last one. False and
  // unchanged when the store cannot grow.
  bool Append(const geometry::PrimitiveRecord* records, int n);
  // Frees the records.
  void Clear();
  // Removes freed primitives (type 0, over their record count) and stray
  // records above type 64 from the used records, moving the rest down in
  // order; deleted primitives stay. Stops at an end marker. The end marker
  // follows the new count.
  void Compact();
  // Exchanges the contents of two stores (ownership moves, nothing is copied).
  void Swap(RecordStore& other) noexcept;

  // Calls `draw(head, records)` for each primitive of the used records,
  // stepping by its record count (a record of type above 63 or with count 0
  // counts as one, and no step passes the used records).
  template <typename Draw>
  void ForEachPrimitive(Draw&& draw) const {
    for (int i = 0; i < count_;) {
      const geometry::PrimitiveRecord& head = records_[static_cast<std::size_t>(i)];
      int step = head.type() > 63 || head.nrec() == 0 ? 1 : head.nrec();
      if (step > count_ - i) step = count_ - i;
      draw(&head, step);
      i += step;
    }
  }

  // Test hook: the next growth fails as if no memory were left.
  static void FailNextGrowth();

 private:
  void MarkEnd();
  // One record more than the capacity holds the end marker.
  std::vector<geometry::PrimitiveRecord> records_;
  int count_ = 0;
};

inline constexpr int kRecordBankCount = 1000;
using RecordBanks = std::array<RecordStore, kRecordBankCount>;

// A point of the command's point list: x, y, z and three further values.
struct CommandPoint {
  double v[6] = {};
};

class CommandPointList {
 public:
  int count() const { return static_cast<int>(points_.size()); }
  int capacity() const { return static_cast<int>(points_.capacity()); }
  const CommandPoint& at(int i) const { return points_[static_cast<std::size_t>(i)]; }
  CommandPoint& at(int i) { return points_[static_cast<std::size_t>(i)]; }
  // The new point's index, or -1 when the list cannot grow (unchanged).
  int Append(const CommandPoint& point);
  void Clear();

 private:
  std::vector<CommandPoint> points_;
};

// Strings of at most 259 bytes in the program's code page (longer ones are
// cut at a character boundary).
class CommandStringList {
 public:
  static constexpr std::size_t kMaxBytes = 259;
  int count() const { return static_cast<int>(strings_.size()); }
  const std::string& at(int i) const { return strings_[static_cast<std::size_t>(i)]; }
  // The new string's index, or -1 when the list cannot grow (unchanged).
  int Append(std::string_view utf8);
  void Clear();

 private:
  std::vector<std::string> strings_;
};

}  // namespace command::optcmd
