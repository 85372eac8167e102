/*
 * Finds, edits and classifies packages in a flat run of records. A package is a head record whose
 * nrec counts the head and the members after it, so packages nest by position alone and each
 * enclosing count must stay in step with its contents. Walks move from head to head with
 * RecordStep or, where nested heads must be seen, one record at a time. Replacing a member builds
 * a new buffer and leaves the source run unchanged.
 */
#include "geometry/packages.h"

#include <algorithm>

#include "geometry/record_walk.h"

namespace geometry {
namespace {

// The head is part of its own package: a head at 4 with nrec 3 covers 4, 5 and 6.
bool PackageContains(const PrimitiveRecord& head, int head_index, int target) {
  return head.type() == OBJ_PACKAGE && head_index <= target &&
         target < head_index + static_cast<int>(head.nrec());
}

}  // namespace

int FindPackageContaining(const PrimitiveRecord* run, int target, int first, int last) {
  if (run == nullptr || target < 0 || first < 0 || last < first || target < first ||
      target > last)
    return -1;
  const int stop = std::min(target, last);
  // Walking up from first, the earliest head that covers target wins, so an enclosing package is
  // reported before one nested in it.
  for (int i = first; i <= stop && run[i].type() != EMARK; i += RecordStep(run[i]))
    if (PackageContains(run[i], i, target)) return i;
  return -1;
}

int FindPackageContainingBackward(const PrimitiveRecord* run, int target) {
  if (run == nullptr) return -1;
  // Walking down from target, the nearest covering head wins, so this gives the innermost package,
  // or target itself if it is a package head. A negative target gives −1.
  for (int i = target; i >= 0; --i)
    if (PackageContains(run[i], i, target)) return i;
  return -1;
}

int ReplaceRecordInPackage(const PrimitiveRecord* run, int run_count, int index,
                           const PrimitiveRecord* replacement, RecordBuffer* output) {
  if (run == nullptr || replacement == nullptr || output == nullptr || index < 0 ||
      index >= run_count)
    return kReplaceNoPackage;
  if (run[index].type() >= kFirstSystemType) return kReplaceNotAHead;

  int package = -1;
  // Going up from 0 by single records finds the outermost package around index. i stays below
  // index, so a package is not taken as its own container.
  for (int i = 0; i < index && run[i].type() != EMARK; ++i) {
    if (run[i].type() == OBJ_PACKAGE && index < i + static_cast<int>(run[i].nrec())) {
      package = i;
      break;
    }
  }
  if (package < 0) return kReplaceNoPackage;

  const int package_end = std::min(package + static_cast<int>(run[package].nrec()), run_count);
  const int member_end = std::min(index + RecordStep(run[index]), package_end);
  const int new_count = RecordStep(*replacement);
  const int delta = new_count - (member_end - index);
  // nrec is written back as 16 bits, so a larger count would wrap.
  if (static_cast<int>(run[package].nrec()) + delta > 0xFFFF) return kReplaceNoPackage;

  RecordBuffer copy;
  if (!copy.Append(run + package, index - package) || !copy.Append(replacement, new_count) ||
      !copy.Append(run + member_end, package_end - member_end))
    return kReplaceNoPackage;
  // Every package on the way to the member grows or shrinks with it.
  for (int j = 0; j < index - package; ++j) {
    PrimitiveRecord& head = copy[j];
    // copy[j] was run[package + j], so the test uses the old positions and the old count.
    // Replacing 2 records at index 4 by 3, in a package at 2 with nrec 6, gives delta 1 and nrec
    // 7.
    if (head.type() == OBJ_PACKAGE && index < package + j + static_cast<int>(head.nrec()))
      head.set_nrec(static_cast<std::uint16_t>(head.nrec() + delta));
  }
  *output = std::move(copy);
  return (*output)[0].nrec();
}

int GetCompoundDimensions(const PrimitiveRecord* compound, int available) {
  if (compound == nullptr) return 0;
  const int end = std::min(static_cast<int>(compound->nrec()), available);
  int bits = 0;
  for (int i = 1; i < end && bits != (kCompound2D | kCompound3D);) {
    const PrimitiveRecord& r = compound[i];
    switch (r.type()) {
      case EMARK:
        return bits;
      case OBJ_PACKAGE:  // nested: its members are examined in turn
        ++i;
        continue;
      case OBJ_POINT:
      case OBJ_LINE:
      case OBJ_CIRCLE:
      case OBJ_ARC:
      case OBJ_TEXT:
      case OBJ_NUMTEXT:
      case OBJ_POLYLINE:
      case OBJ_RECTITEM:
        bits |= kCompound2D;
        break;
      case OBJ_3DLINE:
      case OBJ_3DPOLY:
      case OBJ_3DHOLE:
      case OBJ_CAMERA:
      case OBJ_LIGHT:
        bits |= kCompound3D;
        break;
      case OBJ_BLOCK:  // a 2-record reference is placed in 2D, a 3-record one in 3D
        if (r.nrec() == 2) bits |= kCompound2D;
        if (r.nrec() == 3) bits |= kCompound3D;
        break;
      default:
        break;
    }
    i += RecordStep(r);
  }
  return bits;
}

int IsCompound2D(const PrimitiveRecord* compound, int available) {
  // Equality, not a bit test: a compound holding both kinds, or neither, is not 2D.
  return GetCompoundDimensions(compound, available) == kCompound2D ? 1 : 0;
}

int IsCompound3D(const PrimitiveRecord* compound, int available) {
  return GetCompoundDimensions(compound, available) == kCompound3D ? 1 : 0;
}

int SetFlagsInRecords(PrimitiveRecord* run, int count, std::uint8_t bits, int set) {
  if (run == nullptr) return 0;
  for (int i = 0; i < count && run[i].type() != EMARK; i += RecordStep(run[i])) {
    const std::uint8_t flag = run[i].flag();
    // With bits 0x04, a flag of 0x05 becomes 0x01 when cleared; the other bits are kept.
    run[i].set_flag(static_cast<std::uint8_t>(set ? flag | bits : flag & ~bits));
  }
  return 0;
}

int TestRecordFlag(const PrimitiveRecord& record, std::uint8_t bits) {
  // One matching bit is enough when bits holds several.
  return (record.flag() & bits) != 0 ? 1 : 0;
}

}  // namespace geometry
