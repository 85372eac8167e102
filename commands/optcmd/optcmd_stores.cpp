/*
 * Keeps records, points and strings in vectors that grow on demand. The record store holds one
 * slot more than its capacity, where an end marker follows the last used record. New memory is
 * obtained before the old contents are given up, and running out of it is reported as false or -1.
 * The three stores share one test flag that makes a single growth fail.
 */
#include "commands/optcmd/optcmd_stores.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "geometry/settings_values.h"

namespace command::optcmd {

namespace {
bool g_fail_next_growth = false;

// Consumes the test's injected failure.
bool GrowthRefused() {
  // Reading the flag resets it, so one request fails one growth, in whichever store asks first.
  const bool refused = g_fail_next_growth;
  g_fail_next_growth = false;
  return refused;
}
}  // namespace

void RecordStore::FailNextGrowth() { g_fail_next_growth = true; }

bool RecordStore::Grow(int n) {
  if (n < 0) return false;
  if (n < capacity() - count_) return true;
  if (GrowthRefused()) return false;
  // The extra 1 is the end marker's slot: capacity 1000 and n = 1000 want 2001 records, which
  // gives capacity 2000.
  const std::size_t wanted = static_cast<std::size_t>(capacity()) + static_cast<std::size_t>(n) + 1;
  try {
    if (wanted <= records_.capacity()) {
      // Memory set aside by an earlier growth: no copy.
      records_.resize(wanted, geometry::PrimitiveRecord{});
    } else {
      // A new vector first: the old records stay as they are until it
      // exists. It sets aside twice the old memory, so that appends of
      // fixed steps stay linear however long the store grows.
      std::vector<geometry::PrimitiveRecord> grown;
      // With 1001 records held and 2001 wanted, 2002 are reserved; the next step to 3001 reserves
      // 4004, so the step to 4001 needs no copy.
      grown.reserve(std::max(wanted, 2 * records_.capacity()));
      grown.resize(wanted, geometry::PrimitiveRecord{});
      if (!records_.empty()) std::memcpy(grown.data(), records_.data(), records_.size() * sizeof records_[0]);
      records_.swap(grown);
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  MarkEnd();
  return true;
}

bool RecordStore::Append(const geometry::PrimitiveRecord* records, int n) {
  if (n < 0 || (n > 0 && !records)) return false;
  if (n > capacity() - count_ && !Grow(n > kStoreGrowthStep ? n : kStoreGrowthStep)) return false;
  if (n > 0) std::memcpy(records_.data() + count_, records, static_cast<std::size_t>(n) * sizeof records_[0]);
  count_ += n;
  MarkEnd();
  return true;
}

void RecordStore::Clear() {
  // Swapping with an empty temporary gives the memory back; clear() would keep it reserved.
  std::vector<geometry::PrimitiveRecord>().swap(records_);
  count_ = 0;
}

void RecordStore::Compact() {
  if (count_ <= 0) return;
  int to = 0;
  for (int i = 0; i < count_;) {
    const geometry::PrimitiveRecord& r = records_[static_cast<std::size_t>(i)];
    const int type = r.type();
    if (type == geometry::EMARK) break;
    const int n = r.nrec();
    // A head of type 5 with count 3 steps by 3, with count 0 by 1; type 64 steps by 1 whatever its
    // count.
    int step = (type >= 1 && type <= 63 && n > 0) || (type == 0 && n > 0) ? n : 1;
    if (step > count_ - i) step = count_ - i;
    if (type >= 1 && type <= 64) {
      if (to != i)
        std::memmove(&records_[static_cast<std::size_t>(to)], &records_[static_cast<std::size_t>(i)],
                     static_cast<std::size_t>(step) * sizeof records_[0]);
      to += step;
    }
    i += step;
  }
  count_ = to;
  MarkEnd();
}

void RecordStore::Swap(RecordStore& other) noexcept {
  records_.swap(other.records_);
  std::swap(count_, other.count_);
}

void RecordStore::MarkEnd() {
  if (records_.empty()) return;
  // The index is valid because count_ stays within the capacity, which is one less than the
  // vector's size.
  geometry::PrimitiveRecord& end = records_[static_cast<std::size_t>(count_)];
  end = geometry::PrimitiveRecord{};
  end.set_type(255);
}

int CommandPointList::Append(const CommandPoint& point) {
  try {
    if (points_.size() == points_.capacity()) {
      if (GrowthRefused()) return -1;
      // Reserving the whole step here keeps push_back below from reallocating.
      points_.reserve(points_.capacity() + kStoreGrowthStep);
    }
    points_.push_back(point);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return count() - 1;
}

void CommandPointList::Clear() { std::vector<CommandPoint>().swap(points_); }

int CommandStringList::Append(std::string_view utf8) {
  try {
    if (strings_.size() == strings_.capacity() && GrowthRefused()) return -1;
    strings_.push_back(settings_values::CutCp932Field(utf8, kMaxBytes));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return count() - 1;
}

void CommandStringList::Clear() { std::vector<std::string>().swap(strings_); }

}  // namespace command::optcmd
