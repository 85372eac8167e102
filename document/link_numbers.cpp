// Pairing records by link numbers (a text and what it annotates) and by
// reference numbers (a generated package and the record it came from).
#include <cstring>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;

// The bitmaps carry one bit for each 16-bit number, so both searches stop here.
constexpr int kLastNumber = 65535;
// RenumberPackageReferences counts upward only as far as this number; past it, it looks for gaps
// instead.
constexpr int kLastReferenceNumber = 65533;

// Byte n / 8 holds the number's bit n % 8: number 19 is bit 3 of byte 2. Nothing checks the range,
// so n must stay within 0 to 65535, as the u16 fields passed here do.
void MarkNumber(std::uint8_t* bitmap, int n) { bitmap[n >> 3] |= static_cast<std::uint8_t>(1 << (n & 7)); }
bool HasNumber(const std::uint8_t* bitmap, int n) { return (bitmap[n >> 3] >> (n & 7)) & 1; }

bool IsText(int type) { return type == OBJ_TEXT || type == OBJ_NUMTEXT; }

// Gate of FindReference and GetReferenceBitmap. Type 48 passes here but has no package kind below,
// so it can be searched but RenumberPackageReferences refuses it.
bool HasReferenceNumber(int type) {
  switch (type) {
    case 6: case 10: case 11: case 18: case 23: case 24: case 25: case 26: case 27:
    case 48: case 49: case 50: case 51:
      return true;
    default:
      return false;
  }
}

int ReferenceOffset(int type) { return type == OBJ_DIM || type == OBJ_LEADER ? 24 : 20; }
int ReferenceOf(const PrimitiveRecord& r) { return r.Get<std::uint16_t>(ReferenceOffset(r.type())); }
void SetReference(PrimitiveRecord& r, int n) {
  r.Set<std::uint16_t>(ReferenceOffset(r.type()), static_cast<std::uint16_t>(n));
}

// Package kind that pairs with a record type, or -1.
int PackageKindOf(int type) {
  switch (type) {
    case 6: case 10: case 11: case 18: case 23: case 24: case 25: case 49: case 50:
      return 1;
    case 51:
      return 2;
    case 26:
      return 3;
    case 27:
      return 4;
    default:
      return -1;
  }
}

constexpr int kPackageKind = 16;

// The step of the link-number lookups: into live packages, over the rest.
int LinkWalkStep(const PrimitiveRecord& r) {
  // A step of 1 from a package head lands on its first member, so members are visited as if they
  // stood at top level.
  if (r.type() == OBJ_PACKAGE && IsLive(r)) return 1;
  return RecordStep(r);
}

// The step of the reference lookups: into plain packages (kind 0), over
// generated ones.
int ReferenceWalkStep(const PrimitiveRecord& r) {
  // Liveness is not tested here, unlike in LinkWalkStep: a deleted plain package is entered too.
  if (r.type() == OBJ_PACKAGE && r.bytes[kPackageKind] == 0) return 1;
  return RecordStep(r);
}

int FirstNumberAtOrAbove(int start) { return start < 1 ? 1 : start; }

}  // namespace

// The first match from `start` on wins when several live texts share the number. `start` must be
// the index of a head, since every step is counted from it.
int COrvaneDoc::FindTextByLink(int link, int start) const {
  const PrimitiveRecord* rec = records();
  const int used = used_count();
  if (link == 0 || rec == nullptr || start < 0 || start >= used) return -1;
  for (int i = start; i < used;) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (IsText(r.type()) && IsLive(r) && r.linkno() == link) return i;
    i += LinkWalkStep(r);
  }
  return -1;
}

int COrvaneDoc::FindRecordByLink(int link, int start) const {
  const PrimitiveRecord* rec = records();
  const int used = used_count();
  if (link == 0 || rec == nullptr || start < 0 || start >= used) return -1;
  for (int i = start; i < used;) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    const int type = r.type();
    if (type >= 1 && type < kFirstSystemType && type != OBJ_PACKAGE && !IsText(type) &&
        IsLive(r)) {
      if (r.linkno() == link) return i;
      if (type == OBJ_POLYLINE) {
        // LinkWalkStep passes over a polyline as a whole, so its segments have to be searched
        // here. The index returned is then that of a member, not of a head.
        for (PrimitiveSpan m : WalkMembers(rec, i, used)) {
          const int t = rec[m.index].type();
          if ((t == OBJ_LINE || t == OBJ_ARC) && rec[m.index].linkno() == link) return m.index;
        }
      }
    }
    i += LinkWalkStep(r);
  }
  return -1;
}

// Bits are only added, so the caller hands in a zeroed bitmap. Liveness is not tested: a deleted
// record that still has its type keeps its number taken, though the lookups above would not find
// it. Unlinked records mark bit 0, which the number searches never read.
void COrvaneDoc::GetLinkNumberBitmap(std::uint8_t* bitmap) const {
  const PrimitiveRecord* rec = records();
  if (bitmap == nullptr || rec == nullptr) return;
  const int used = used_count();
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = rec[i];
    const int type = r.type();
    if (type == EMARK) break;
    if (type == OBJ_FREE || type == OBJ_PACKAGE || type >= kFirstSystemType) {
      ++i;
      continue;
    }
    MarkNumber(bitmap, r.linkno());
    // Segments of polylines carry links of their own (FindRecordByLink finds
    // them), so their numbers are in use too.
    if (type == OBJ_POLYLINE) {
      for (PrimitiveSpan m : WalkMembers(rec, i, used)) {
        const int t = rec[m.index].type();
        if (t >= 1 && t < kFirstSystemType) MarkNumber(bitmap, rec[m.index].linkno());
      }
    }
    i += RecordStep(r);
  }
}

// Each call walks the whole array to build a new bitmap, which is costly inside a loop over
// records.
int COrvaneDoc::GetFreeLinkNumber(int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetLinkNumberBitmap(bitmap.data());
  return GetFreeRefNoFromBitmap(bitmap.data(), start);
}

int COrvaneDoc::GetNextLinkNumber(int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetLinkNumberBitmap(bitmap.data());
  return GetNextRefNoFromBitmap(bitmap.data(), start);
}

// Gives one above the highest number in use at or above `start`: with 3 and 9 in use, start 1
// gives 10, but start 20 gives 1, not 20. With 65535 in use it gives 65536, which no u16 field can
// hold, so a caller must check the result before storing it.
int COrvaneDoc::GetNextRefNoFromBitmap(const std::uint8_t* bitmap, int start) {
  for (int n = kLastNumber; n >= FirstNumberAtOrAbove(start); --n)
    if (HasNumber(bitmap, n)) return n + 1;
  return 1;
}

// Gives the lowest gap: with 1, 2 and 9 in use, start 1 gives 3. The result is -1 when every
// number from `start` up is taken.
int COrvaneDoc::GetFreeRefNoFromBitmap(const std::uint8_t* bitmap, int start) {
  for (int n = FirstNumberAtOrAbove(start); n <= kLastNumber; ++n)
    if (!HasNumber(bitmap, n)) return n;
  return -1;
}

int COrvaneDoc::RenumberDimensionLinks(int start) {
  PrimitiveRecord* rec = records();
  if (rec == nullptr) return 0;
  int pairs = 0;
  for (int i = start < 0 ? 0 : start; i < used_count();) {
    PrimitiveRecord& r = rec[i];
    const int type = r.type();
    if (type == EMARK) break;
    if (type == OBJ_PACKAGE) {
      ++i;
      continue;
    }
    if (type == OBJ_DIM) {
      // The bitmap is built anew for each record, so numbers written earlier in this loop already
      // count as taken.
      const int c = GetFreeLinkNumber(1);
      PrimitiveRecord* text = nullptr;
      const int end = i + PrimitiveSpanAt(i);
      // The dimension is tied to the first text among its own records; without one it still gets a
      // number.
      for (int j = i + 1; j < end; ++j)
        if (IsText(rec[j].type())) {
          text = &rec[j];
          break;
        }
      const int number = c > 0 ? c : 0;
      r.set_linkno(static_cast<std::uint16_t>(number));
      if (text != nullptr) text->set_linkno(static_cast<std::uint16_t>(number));
      if (c > 0) ++pairs;
    } else if (type >= 1 && type < kFirstSystemType && r.linkno() != 0) {
      const int c = GetFreeLinkNumber(1);
      // The partner is sought from `start` on only, so records appended there do not pair with
      // originals before it that carry the same number. A text looks for a non-text and the other
      // way round.
      const int partner = IsText(type) ? FindRecordByLink(r.linkno(), start)
                                       : FindTextByLink(r.linkno(), start);
      if (partner < 0 || partner == i) {
        r.set_linkno(0);
      } else {
        // When no number is free, both sides get 0 and the pair is dissolved rather than sharing a
        // number with others.
        const int number = c > 0 ? c : 0;
        r.set_linkno(static_cast<std::uint16_t>(number));
        rec[partner].set_linkno(static_cast<std::uint16_t>(number));
        if (c > 0) ++pairs;
      }
    }
    i += RecordStep(r);
  }
  return pairs;
}

// Matches are returned whether live or not. Records inside generated packages are not seen,
// because ReferenceWalkStep passes over those whole.
int COrvaneDoc::FindReference(int type, int refno, int start) const {
  const PrimitiveRecord* rec = records();
  if (!HasReferenceNumber(type) || refno == 0 || rec == nullptr || start < 0) return -1;
  for (int i = start; i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (r.type() == type && ReferenceOf(r) == refno) return i;
    i += ReferenceWalkStep(r);
  }
  return -1;
}

int COrvaneDoc::GetReferenceBitmap(int type, std::uint8_t* bitmap) const {
  if (!HasReferenceNumber(type)) return -1;
  const PrimitiveRecord* rec = records();
  if (rec == nullptr || bitmap == nullptr) return 0;
  for (int i = 0; i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (r.type() == type) MarkNumber(bitmap, ReferenceOf(r));
    i += ReferenceWalkStep(r);
  }
  return 0;
}

// Gives each generated package and its owner a common new number above all those in use. With 7
// the highest, the first pair gets 8 and the next 9. The result is the number of pairs, or -1 for
// a type without a package kind.
int COrvaneDoc::RenumberPackageReferences(int type, int start) {
  const int kind = PackageKindOf(type);
  if (kind < 0) return -1;
  PrimitiveRecord* rec = records();
  if (rec == nullptr) return 0;
  std::vector<std::uint8_t> in_use(kNumberBitmapSize);
  GetReferenceBitmap(type, in_use.data());
  int next = GetNextRefNoFromBitmap(in_use.data(), 1);
  // With 65533 already in use, `next` starts at 65534 and the pass fills gaps from the first pair
  // on.
  bool exhausted = next > kLastReferenceNumber;
  int pairs = 0;
  for (int i = start < 0 ? 0 : start; i < used_count();) {
    PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (r.type() == OBJ_PACKAGE && r.bytes[kPackageKind] == kind && ReferenceOf(r) != 0) {
      // Suppose two copied pairs both carry 5. The first package takes the first owner and both
      // become 8; the second package's search for 5 then passes that owner and finds the other
      // one. This works because old numbers stay marked in `in_use` and are never given again in
      // this pass.
      const int owner = FindReference(type, ReferenceOf(r), start);
      if (exhausted) next = GetFreeRefNoFromBitmap(in_use.data(), 1);
      // A package without an owner, or a pair for which no number is left, is set to unpaired.
      if (owner < 0 || next <= 0) {
        SetReference(r, 0);
        if (owner >= 0) SetReference(rec[owner], 0);
      } else {
        SetReference(r, next);
        SetReference(rec[owner], next);
        MarkNumber(in_use.data(), next);  // given in this pass
        ++next;
        ++pairs;
        if (next > kLastReferenceNumber) exhausted = true;
      }
    }
    i += ReferenceWalkStep(r);
  }
  return pairs;
}

}  // namespace document
