// Curve polylines and the polylines generated from them.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "document/doc_hooks.h"
#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_walk.h"

namespace document {

using geometry::IsCurvePolyline;
using geometry::IsGeneratedPolyline;
using geometry::RecordBuffer;
using geometry::RecordStep;

namespace {

constexpr int kRefnoOffset = 20;
constexpr int kLastCurveNumber = 65533;

int RefNo(const PrimitiveRecord& r) { return r.Get<std::uint16_t>(kRefnoOffset); }
void SetRefNo(PrimitiveRecord& r, int refno) {
  r.Set<std::uint16_t>(kRefnoOffset, static_cast<std::uint16_t>(refno));
}

// A package count that overruns its parent (or the array) is refused:
// such a package is not entered.
bool Fits(const PrimitiveRecord* rec, int head, int bound) {
  return head + static_cast<int>(rec[head].nrec()) <= bound;
}

// The first index from `i` below `bound` whose record a walk for curves
// must look at (a polyline, a package or the end marker), stepping over the
// others as the walk does. Block packages hold mostly lines: stepping over
// them here reads each record once and touches none.
int NextCurveCandidate(const PrimitiveRecord* rec, int i, int bound) {
  static constexpr auto kStops = [] {
    std::array<bool, 256> stops{};
    stops[geometry::OBJ_POLYLINE] = stops[geometry::OBJ_PACKAGE] = stops[geometry::EMARK] = true;
    return stops;
  }();
  while (i < bound && !kStops[rec[i].type()]) i += RecordStep(rec[i]);
  return i;
}

}  // namespace

RecordBuffer COrvaneDoc::MakeCurveRecords(const PrimitiveRecord* curve, int available) const {
  RecordBuffer out;
  if (geometry::MakeCurveRecords(curve, available, &out) < 0) out.Release();
  return out;
}

int COrvaneDoc::GenerateCurveRecord(const PrimitiveRecord* curve, int available) {
  RecordBuffer generated;
  if (geometry::MakeCurveRecords(curve, available, &generated, true) < 0) return -1;
  // One append of the whole polyline: it either lands whole or not at all.
  return AddPrimitive(generated);
}

int COrvaneDoc::GenerateCurve(int index) {
  if (index < 0 || index >= used_count()) return -1;
  const PrimitiveRecord& head = records()[index];
  if (!IsCurvePolyline(head)) return -1;
  const int count = std::min(RecordStep(head), used_count() - index);
  // The array may move while the polyline is appended: work on a copy.
  RecordBuffer copy = CopyRecords(index, count);
  if (copy.empty() && count > 0) return -1;
  return GenerateCurveRecord(copy.data(), count);
}

void COrvaneDoc::GetCurveRefNoBitmap(std::uint8_t* bitmap) const {
  std::memset(bitmap, 0, kNumberBitmapSize);
  const PrimitiveRecord* rec = records();
  if (rec == nullptr) return;
  for (int i = 0; i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == geometry::EMARK) break;
    if (IsCurvePolyline(r)) {
      const int n = RefNo(r);
      bitmap[n >> 3] = static_cast<std::uint8_t>(bitmap[n >> 3] | (1 << (n & 7)));
    }
    i += geometry::StepIntoPackages(r);
  }
}

int COrvaneDoc::GetFreeCurveRefNo(int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetCurveRefNoBitmap(bitmap.data());
  return GetFreeRefNoFromBitmap(bitmap.data(), start);
}

int COrvaneDoc::GetNextCurveRefNo(int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetCurveRefNoBitmap(bitmap.data());
  return GetNextRefNoFromBitmap(bitmap.data(), start);
}

int COrvaneDoc::FindGeneratedPolyline(int refno, int start) const {
  const PrimitiveRecord* rec = records();
  if (refno == 0 || start < 0 || rec == nullptr) return -1;
  for (int i = start; i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == geometry::EMARK) break;
    if (IsGeneratedPolyline(r) && RefNo(r) == refno) return i;
    i += geometry::StepIntoPackages(r);
  }
  return -1;
}

int COrvaneDoc::FindCurvePolyline(int refno, int start) const {
  const PrimitiveRecord* rec = records();
  if (refno == 0 || start < 0 || rec == nullptr) return -1;
  for (int i = start; i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == geometry::EMARK) break;
    if (r.type() == geometry::OBJ_POLYLINE && !IsGeneratedPolyline(r) && RefNo(r) == refno)
      return i;
    i += geometry::StepIntoPackages(r);
  }
  return -1;
}

int COrvaneDoc::RemoveGeneratedCurvesInPackage(int package, bool* curves_met) {
  int removed = 0;
  for (int i = package + 1; i < used_count() && i < package + records()[package].nrec();) {
    const PrimitiveRecord* rec = std::as_const(*this).records();
    i = NextCurveCandidate(rec, i, std::min(used_count(), package + rec[package].nrec()));
    if (i >= used_count() || i >= package + rec[package].nrec()) break;
    PrimitiveRecord& r = records()[i];
    if (r.type() == geometry::EMARK) break;
    if (IsGeneratedPolyline(r)) {
      if (curves_met != nullptr) *curves_met = true;
      const int n = std::min(RecordStep(r), package + records()[package].nrec() - i);
      const int used = used_count();
      // Everything behind it, the end marker included, moves down.
      if (!MoveRecords(i + n, used, i)) break;
      records()[package].set_nrec(static_cast<std::uint16_t>(records()[package].nrec() - n));
      set_used_count(used - n);
      set_live_count(std::max(0, live_count() - n));
      removed += n;
      continue;
    }
    if (IsCurvePolyline(r)) {
      if (curves_met != nullptr) *curves_met = true;
      SetRefNo(r, 0);
    }
    if (r.type() == geometry::OBJ_PACKAGE &&
        Fits(records(), i, package + records()[package].nrec())) {
      const int inner = RemoveGeneratedCurvesInPackage(i, curves_met);
      records()[package].set_nrec(static_cast<std::uint16_t>(records()[package].nrec() - inner));
      removed += inner;
    }
    i += RecordStep(records()[i]);
  }
  return removed;
}

int COrvaneDoc::RemoveGeneratedCurves(int start, bool* curves_met) {
  if (records() == nullptr) return 1;
  for (int i = std::max(start, 0); i < used_count();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == geometry::EMARK) break;
    if (IsGeneratedPolyline(r)) {
      if (curves_met != nullptr) *curves_met = true;
      r.set_type(geometry::OBJ_FREE);
    } else if (IsCurvePolyline(r)) {
      if (curves_met != nullptr) *curves_met = true;
      SetRefNo(r, 0);
    } else if (r.type() == geometry::OBJ_PACKAGE && Fits(records(), i, used_count())) {
      RemoveGeneratedCurvesInPackage(i, curves_met);
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

int COrvaneDoc::InsertGeneratedCurve(int curve, int value) {
  if (curve < 0 || curve >= used_count()) return -1;
  const int available = used_count() - curve;
  RecordBuffer generated = MakeCurveRecords(records() + curve, available);
  if (generated.empty()) return -1;
  if (value == 0) value = GetFreeCurveRefNo(1);
  if (value <= 0) return -1;
  const int n = generated.count();
  const int used = used_count();
  if (capacity() < used + n + 100) {
    const long long grown = std::max<long long>(used + n + 5000, capacity() * 3LL / 2);
    if (grown > 0x7FFFFFFF || !ResizePrimitiveArray(static_cast<int>(grown))) return -1;
  }
  const int behind = curve + std::min(RecordStep(records()[curve]), available);
  if (!MoveRecords(behind, used, behind + n)) return -1;
  SetRefNo(generated[0], value);
  SetRefNo(records()[curve], value);
  std::memcpy(records() + behind, generated.data(), static_cast<std::size_t>(n) * 64);
  set_used_count(used + n);
  set_live_count(live_count() + n);
  return n;
}

int COrvaneDoc::GenerateCurvesInPackage(int package, int* value) {
  int added = 0;
  for (int i = package + 1; i < used_count() && i < package + records()[package].nrec();) {
    const PrimitiveRecord* rec = std::as_const(*this).records();
    i = NextCurveCandidate(rec, i, std::min(used_count(), package + rec[package].nrec()));
    if (i >= used_count() || i >= package + rec[package].nrec()) break;
    const PrimitiveRecord& r = records()[i];
    if (r.type() == geometry::EMARK) break;
    if (IsCurvePolyline(r)) {
      const int n = InsertGeneratedCurve(i, *value);
      if (n > 0) {
        PrimitiveRecord& head = records()[package];
        if (head.nrec() + n > 0xFFFF) {
          // The package could not count the polyline: take it out again.
          const int behind = i + RecordStep(records()[i]);
          const int used = used_count();
          MoveRecords(behind + n, used, behind);
          set_used_count(used - n);
          set_live_count(std::max(0, live_count() - n));
          SetRefNo(records()[i], 0);
          i = behind;
          continue;
        } else {
          head.set_nrec(static_cast<std::uint16_t>(head.nrec() + n));
          added += n;
          if (*value != 0) ++*value;
        }
      }
      i += RecordStep(records()[i]) + std::max(n, 0);
      continue;
    }
    if (r.type() == geometry::OBJ_PACKAGE &&
        Fits(records(), i, package + records()[package].nrec())) {
      const int inner = GenerateCurvesInPackage(i, value);
      PrimitiveRecord& head = records()[package];
      head.set_nrec(static_cast<std::uint16_t>(head.nrec() + inner));
      added += inner;
    }
    i += RecordStep(records()[i]);
  }
  return added;
}

int COrvaneDoc::RegenerateCurves(int start) {
  RemoveGeneratedCurves(start);
  Compact();
  return GenerateCurves(start);
}

int COrvaneDoc::GenerateCurves(int start) {
  int value = GetNextCurveRefNo(1);
  // Polylines appended here are generated ones, which the walk passes over.
  for (int i = std::max(start, 0); i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == geometry::EMARK) break;
    if (IsCurvePolyline(r)) {
      const int generated = GenerateCurve(i);
      if (generated >= 0) {
        SetRefNo(records()[i], value);
        SetRefNo(records()[generated], value);
        ++value;
      }
    } else if (r.type() == geometry::OBJ_PACKAGE && Fits(records(), i, used_count())) {
      GenerateCurvesInPackage(i, &value);
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

int COrvaneDoc::RenumberCurves(int start) {
  if (records() == nullptr) return 0;
  start = std::max(start, 0);
  // The next free number and the partners are gathered at the first
  // numbered generated polyline: nothing changes before it, so both are
  // what gathering them at the start would give, and a run of copies
  // without curves (most copies) skips the walk over the whole drawing.
  int next = 0;
  bool exhausted = false;
  // The polylines a generated one may pair with, by number in drawing
  // order, gathered in one walk: each pairs with the first of its number
  // not yet taken, as a search from `start` would find it, without a
  // search per pair (a large paste holds thousands of pairs).
  std::vector<int> partners, first_of, next_of;
  const auto gather = [&] {
    next = GetNextCurveRefNo(1);
    exhausted = next > kLastCurveNumber;
    for (int i = start; i < used_count();) {
      const PrimitiveRecord& r = records()[i];
      if (r.type() == geometry::EMARK) break;
      if (r.type() == geometry::OBJ_POLYLINE && !IsGeneratedPolyline(r) && RefNo(r) != 0)
        partners.push_back(i);
      i += geometry::StepIntoPackages(r);
    }
    first_of.assign(0x10000, -1);
    next_of.assign(partners.size(), -1);
    for (std::size_t k = partners.size(); k-- > 0;) {
      const int n = RefNo(records()[partners[k]]);
      next_of[k] = first_of[n];
      first_of[n] = static_cast<int>(k);
    }
  };
  auto take_partner = [&](int refno) {
    const int k = first_of[refno];
    if (k < 0) return -1;
    first_of[refno] = next_of[k];
    return partners[k];
  };
  bool gathered = false;
  int pairs = 0;
  for (int i = start; i < used_count();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == geometry::EMARK) break;
    if (IsGeneratedPolyline(r) && RefNo(r) != 0) {
      if (!gathered) {
        gather();
        gathered = true;
      }
      const int partner = take_partner(RefNo(r));
      if (exhausted) next = GetFreeCurveRefNo(1);
      if (partner < 0 || next <= 0) {
        SetRefNo(r, 0);
        if (partner >= 0) SetRefNo(records()[partner], 0);
      } else {
        SetRefNo(r, next);
        SetRefNo(records()[partner], next);
        ++next;
        ++pairs;
        if (next > kLastCurveNumber) exhausted = true;
      }
    }
    i += geometry::StepIntoPackages(r);
  }
  return pairs;
}

}  // namespace document
