// Generated packages: what the view draws for block references, dimensions
// and leaders, linked to their owners by reference numbers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "document/doc_hooks.h"
#include "document/orvane_doc.h"
#include "document/placed_text_sizes.h"
#include "geometry/curve_polyline.h"
#include "geometry/matrix.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace document {

using geometry::RecordBuffer;
using geometry::RecordStep;
using namespace geometry;  // type codes

namespace {

using Kind = COrvaneDoc::GeneratedKind;

constexpr int kLastPackageNumber = 65533;
constexpr int kPackageKindByte = 16;
constexpr int kPackageRefNo = 20;

struct KindRules {
  std::uint8_t owner_type;
  std::uint8_t package_kind;
  int owner_refno;        // offset of the owner's number
  bool enters_block_packages;  // nested owners are also looked for in block packages
};

KindRules Rules(Kind kind) {
  switch (kind) {
    case Kind::kBlock:
      return {OBJ_BLOCK, 1, 20, false};
    case Kind::kDimension:
      return {OBJ_DIM, 3, 24, true};
    case Kind::kLeader:
    default:
      return {OBJ_LEADER, 4, 24, true};
  }
}

bool IsPackage(const PrimitiveRecord& r) { return r.type() == OBJ_PACKAGE; }
int PackageKindOf(const PrimitiveRecord& r) { return r.bytes[kPackageKindByte]; }
int PackageNumber(const PrimitiveRecord& r) { return r.Get<std::uint16_t>(kPackageRefNo); }
void SetPackageNumber(PrimitiveRecord& r, int n) {
  r.Set<std::uint16_t>(kPackageRefNo, static_cast<std::uint16_t>(n));
}
int OwnerNumber(const KindRules& k, const PrimitiveRecord& r) {
  return r.Get<std::uint16_t>(k.owner_refno);
}
void SetOwnerNumber(const KindRules& k, PrimitiveRecord& r, int n) {
  r.Set<std::uint16_t>(k.owner_refno, static_cast<std::uint16_t>(n));
}
bool IsOwner(const KindRules& k, const PrimitiveRecord& r) { return r.type() == k.owner_type; }
bool IsGenerated(const KindRules& k, const PrimitiveRecord& r) {
  return IsPackage(r) && PackageKindOf(r) == k.package_kind;
}
// A package whose members the kind's owners may sit in.
bool IsEntered(const KindRules& k, const PrimitiveRecord& r) {
  if (!IsPackage(r)) return false;
  const int kind = PackageKindOf(r);
  return kind == 0 || (k.enters_block_packages && kind == 1);
}
// The step of the lookups and bitmaps: blocks step into plain packages
// only, dimensions and leaders into every package.
int LookupStep(const KindRules& k, const PrimitiveRecord& r) {
  if (IsPackage(r) && (k.enters_block_packages || PackageKindOf(r) == 0)) return 1;
  return RecordStep(r);
}

// Whether any record in [first, end), read at every index whatever the
// walks' steps, is an owner of the kind or one of its generated packages.
bool HoldsOwnerOrPackage(const KindRules& k, const PrimitiveRecord* rec, int first, int end) {
  if (rec == nullptr) return false;
  for (int i = first; i < end; ++i)
    if (IsOwner(k, rec[i]) || IsGenerated(k, rec[i])) return true;
  return false;
}

// A package count that overruns its parent (or the array) is refused:
// such a package is not entered.
bool Fits(const PrimitiveRecord* rec, int head, int bound) {
  return head + static_cast<int>(rec[head].nrec()) <= bound;
}

void Link(const KindRules& k, PrimitiveRecord& owner, PrimitiveRecord& package, int number) {
  SetOwnerNumber(k, owner, number);
  SetPackageNumber(package, number);
  package.bytes[12] = owner.bytes[12];
  package.bytes[13] = owner.bytes[13];
  package.set_flag(owner.flag());
}

void AddToCount(PrimitiveRecord& package, int delta) {
  package.set_nrec(static_cast<std::uint16_t>(std::clamp(package.nrec() + delta, 0, 0xFFFF)));
}

// Placement of a block reference.
struct Placement {
  double x, y, z, sx, sy, rotate, rx, ry, sz;
  bool three_d;
};

Placement ReadPlacement(const PrimitiveRecord* owner, int available) {
  Placement p{0, 0, 0, 1, 1, 0, 0, 0, 1, false};
  if (available < 2) return p;
  p.x = owner[1].Get<double>(16);
  p.y = owner[1].Get<double>(24);
  p.z = owner[1].Get<double>(32);
  p.sx = owner[1].Get<double>(40);
  p.sy = owner[1].Get<double>(48);
  p.rotate = owner[1].Get<double>(56);
  if (owner->nrec() == 3 && available >= 3) {
    p.three_d = true;
    p.rx = owner[2].Get<double>(16);
    p.ry = owner[2].Get<double>(24);
    p.sz = owner[2].Get<double>(32);
  }
  return p;
}

}  // namespace

void COrvaneDoc::SetPackageMaker(GeneratedKind kind, PackageMaker maker) {
  if (kind == GeneratedKind::kDimension) dimension_maker_ = maker;
  if (kind == GeneratedKind::kLeader) leader_maker_ = maker;
}

namespace {

// Makes the package of block `index` of the table placed by the reference
// `owner` (at least two records readable) in `out`, whose records so far
// are dropped and whose room is reused; false when it cannot be made.
bool PlaceBlockPackage(const COrvaneDoc& doc, const BlockTable& table, int index,
                       const PrimitiveRecord* owner, int available, RecordBuffer* buffer) {
  RecordBuffer& out = *buffer;
  out.set_count(0);
  const BlockDefinition& entry = *table.entry(index);
  const RecordBuffer& block = *table.records(index);
  // Records are read up to the count or the end marker, never beyond the
  // block's memory.
  const int count = std::clamp(BlockRecordCount(entry), 0, block.capacity());
  const Placement p = ReadPlacement(owner, available);
  const std::uint8_t colour = owner->color(), ltype = owner->ltype();

  PrimitiveRecord head{};
  head.set_type(OBJ_PACKAGE);
  head.set_attr(owner->attr());
  head.set_color(owner->color());
  head.set_ltype(owner->ltype());
  head.set_width(owner->width());
  head.set_material(owner->material());
  head.set_group(owner->group());
  head.bytes[kPackageKindByte] = 1;
  // Room for the head, the block's records and the end marker up front:
  // the buffer's own growth step would clear a thousand records for every
  // reference. Curves that add segments grow it further as they need.
  if ((out.capacity() < count + 2 && !out.Reallocate(count + 2)) || !out.Append(head))
    return false;

  Matrix3x3 m2;
  Matrix4x4 m3;
  SetIdentity3x3(&m2);
  SetIdentity4x4(&m3);
  if (p.three_d)
    COrvaneDoc::BuildPlacementMatrix(&m3, p.x, p.y, p.z, p.sx, p.sy, p.rotate, p.rx, p.ry, p.sz);
  else
    COrvaneDoc::TransformRecordMatrix3x3(&m2, p.x, p.y, p.z, p.sx, p.sy, p.rotate);
  geometry::Placement2D placement2d = COrvaneDoc::MakePlacement2D(m2, p.sx, p.sy, p.rotate);
  placement2d.lift = true;
  placement2d.dz = p.z;

  // With "bTextBlockScale" on, texts sized on paper follow the reference's
  // scales as well.
  const bool scale_every_text =
      platform::AppProfile().GetInt("General", "bTextBlockScale", 0) != 0;
  // Places a copy of a whole primitive (its records in `work`).
  auto place = [&](PrimitiveRecord* work) {
    // The package's own setting decides for its texts, not the symbols'.
    const PlacedTextSizes sizes = PlacedTextSizes::Of(work);
    if (p.three_d) {
      doc.TransformRecord(work, m3, p.sx, p.sy, p.rotate, p.rx, p.ry, p.sz);
    } else {
      COrvaneDoc::PlaceRecord2D(work, placement2d);
    }
    sizes.PlaceInto(work, p.sx, p.sy, scale_every_text);
  };
  auto recolour = [&](PrimitiveRecord& r) {
    if (r.color() == 255) r.set_color(colour);
    if (r.ltype() == 255) r.set_ltype(ltype);
  };
  struct OpenPackage {
    int output_head;
    int block_end;
  };
  std::vector<OpenPackage> open;
  auto close_until = [&](int i) {
    while (!open.empty() && i >= open.back().block_end) {
      out[open.back().output_head].set_nrec(
          static_cast<std::uint16_t>(out.count() - open.back().output_head));
      open.pop_back();
    }
  };
  std::vector<PrimitiveRecord> work;
  int curve_number = 0;  // looked up at the first curve: it walks the whole array
  const PrimitiveRecord* rec = block.data();
  bool ok = true;
  int i = 0;
  while (ok && i < count && rec[i].type() != EMARK) {
    close_until(i);
    if (!p.three_d && open.empty()) {
      // A block is mostly lines of one record each, outside any polyline
      // or package: a run of them is placed straight into the package's
      // room (a 2D placement of a line is PlacePrimitive2D's), keeping the
      // room for the end marker behind them as Append keeps it.
      int placed = out.count();
      PrimitiveRecord* room = out.data();
      while (i < count && placed + 1 < out.capacity() && rec[i].type() == OBJ_LINE &&
             RecordStep(rec[i]) == 1) {
        PrimitiveRecord& one = room[placed++];
        one = rec[i++];
        one.set_nrec(1);
        geometry::PlacePrimitive2D(&one, placement2d);
        recolour(one);
      }
      out.set_count(placed);
      if (!(i < count && rec[i].type() != EMARK)) break;
    }
    const PrimitiveRecord& r = rec[i];
    const int n = std::min(RecordStep(r), count - i);
    const int type = r.type();
    switch (type) {
      case OBJ_POINT:
      case OBJ_LINE:
      case OBJ_CIRCLE:
      case OBJ_ARC:
      case OBJ_ELLIPSE:
      case OBJ_EARC:
      case OBJ_TEXT:
      case OBJ_NUMTEXT:
      case OBJ_3DLINE:
      case OBJ_DIM:
      case OBJ_LEADER:
      case OBJ_CAMERA:
      case OBJ_LIGHT:
        if (n == 1 && out.count() + 1 < out.capacity()) {
          // Most are one record (lines): placed where they go, with room
          // for the end marker behind them kept as Append keeps it.
          PrimitiveRecord& one = out[out.count()];
          one = r;
          one.set_nrec(1);
          place(&one);
          recolour(one);
          out.set_count(out.count() + 1);
        } else if (n == 1) {
          PrimitiveRecord one = r;
          one.set_nrec(1);
          place(&one);
          recolour(one);
          ok = out.Append(one);
        } else {
          work.assign(rec + i, rec + i + n);
          work[0].set_nrec(static_cast<std::uint16_t>(n));
          place(work.data());
          recolour(work[0]);
          ok = out.Append(work.data(), n);
        }
        i += n;
        break;
      case OBJ_POLYLINE: {
        const int kind = r.bytes[16];
        if (kind == kPolyPlain) {
          PrimitiveRecord h = r;
          h.Set<double>(48, h.Get<double>(48) + p.z);
          if (h.bytes[18] == 255) h.bytes[18] = colour;
          recolour(h);
          ok = out.Append(h);
          if (ok) open.push_back({out.count() - 1, i + n});
          i += 1;
        } else if (IsCurvePolyline(r)) {
          RecordBuffer generated;
          const int g = geometry::MakeCurveRecords(rec + i, n, &generated);
          if (curve_number == 0) curve_number = doc.GetNextCurveRefNo(1);
          if (g > 0 && curve_number > 0 && curve_number <= 0xFFFF) {
            auto put_polyline = [&](const PrimitiveRecord* run, int records) {
              PrimitiveRecord h = run[0];
              h.Set<double>(48, h.Get<double>(48) + p.z);
              if (h.bytes[18] == 255) h.bytes[18] = colour;
              h.Set<std::uint16_t>(20, static_cast<std::uint16_t>(curve_number));
              h.set_nrec(static_cast<std::uint16_t>(records));
              recolour(h);
              if (!out.Append(h)) return false;
              for (int k = 1; k < records; ++k) {
                PrimitiveRecord segment = run[k];
                segment.set_nrec(1);
                if (segment.type() == OBJ_LINE) place(&segment);
                recolour(segment);
                if (!out.Append(segment)) return false;
              }
              return true;
            };
            ok = put_polyline(rec + i, n) && put_polyline(generated.data(), g);
            ++curve_number;
          }
          i += n;
        } else {
          i += n;
        }
        break;
      }
      case OBJ_3DPOLY:
      case OBJ_3DHOLE:
      case OBJ_PACKAGE:
        ok = out.Append(r);
        if (ok) {
          recolour(out[out.count() - 1]);
          open.push_back({out.count() - 1, i + n});
        }
        i += 1;
        break;
      case OBJ_BLOCK:
      case OBJ_SYMBOL:
      case OBJ_RECTITEM:
        i += n;
        break;
      default:
        i += 1;
        break;
    }
  }
  close_until(0x7FFFFFFF);
  if (!ok || out.count() > 0xFFFF || !out.AppendEndMarker()) return false;
  out[0].set_nrec(static_cast<std::uint16_t>(out.count()));
  return true;
}

RecordBuffer PlacedBlockPackage(const COrvaneDoc& doc, const BlockTable& table, int index,
                                const PrimitiveRecord* owner, int available) {
  RecordBuffer out;
  if (!PlaceBlockPackage(doc, table, index, owner, available, &out)) return RecordBuffer();
  return out;
}

}  // namespace

RecordBuffer COrvaneDoc::MakeBlockPackage(const BlockTable& table, const PrimitiveRecord* owner,
                                          int available) const {
  if (owner == nullptr || available < 2 || owner->type() != OBJ_BLOCK) return RecordBuffer();
  const int index = table.Find(GetText(owner, RecordText{0, 32, kBlockNameSize}));
  if (index < 0) return RecordBuffer();
  return PlacedBlockPackage(*this, table, index, owner, available);
}

RecordBuffer COrvaneDoc::MakePackage(GeneratedKind kind, const PrimitiveRecord* owner,
                                     int available) const {
  switch (kind) {
    case GeneratedKind::kBlock:
      return MakeBlockPackage(blocks_, owner, available);
    case GeneratedKind::kDimension:
      return dimension_maker_ ? dimension_maker_(*this, owner, available) : RecordBuffer();
    case GeneratedKind::kLeader:
    default:
      return leader_maker_ ? leader_maker_(*this, owner, available) : RecordBuffer();
  }
}

int COrvaneDoc::BuildPackage(GeneratedKind kind, int owner) {
  const KindRules k = Rules(kind);
  if (owner < 0 || owner >= used_count() || !IsOwner(k, records()[owner]))
    return kind == GeneratedKind::kBlock ? -1 : -2;
  const int available = used_count() - owner;
  if (kind == GeneratedKind::kBlock) {
    // The definition is looked up once, for the check and the package.
    const int index = blocks_.Find(GetText(records() + owner, RecordText{0, 32, kBlockNameSize}));
    if (index < 0 || BlockRecordCount(*blocks_.entry(index)) <= 0 || available < 2) return -1;
    // Regenerating a drawing's references builds thousands of packages one
    // after another: each is made in the same work buffer, which keeps its
    // room unless a large block left it large.
    constexpr int kKeptWorkRecords = 4096;
    thread_local RecordBuffer work;
    int added = -1;
    if (PlaceBlockPackage(*this, blocks_, index, records() + owner, available, &work) &&
        !work.empty()) {
      work[0].bytes[17] = records()[owner].nrec() == 3 ? 1 : 0;
      added = AddPrimitive(work[0].nrec(), work.data());
    }
    if (work.capacity() > kKeptWorkRecords) work.Release();
    return added;
  }
  RecordBuffer package = MakePackage(kind, records() + owner, available);
  if (package.empty()) return -4;
  return AddPrimitive(package[0].nrec(), package.data());
}

int COrvaneDoc::ExpandOwner(GeneratedKind kind, int owner) {
  const KindRules k = Rules(kind);
  if (owner < 0 || owner >= used_count() || !IsOwner(k, records()[owner]))
    return kind == GeneratedKind::kBlock ? -1 : -2;
  // The array is not compacted here: that would move the owner away from
  // the index the caller holds.
  const int number = GetFreeRefNo(kind, 1);
  if (number < 0) return kind == GeneratedKind::kBlock ? -1 : -3;
  const int package = BuildPackage(kind, owner);
  if (package < 0) {
    SetOwnerNumber(k, records()[owner], 0);
    return package;
  }
  Link(k, records()[owner], records()[package], number);
  if (kind == GeneratedKind::kBlock) {
    RegenerateDimensions(package);
    RegenerateLeaders(package);
  }
  return package;
}

int COrvaneDoc::InsertPackage(GeneratedKind kind, int package, int owner, int number) {
  const KindRules k = Rules(kind);
  if (package < 0 || owner <= package || owner >= used_count()) return -1;
  const int available = used_count() - owner;
  RecordBuffer made = MakePackage(kind, records() + owner, available);
  if (made.empty()) return -1;
  const int n = made[0].nrec();
  if (n < 1 || n > made.count()) return -1;
  if (number == 0) number = GetFreeRefNo(kind, 1);
  if (number <= 0) return -1;
  if (records()[package].nrec() + n > 0xFFFF) return -1;
  const int used = used_count();
  if (capacity() < used + n + 100) {
    const long long grown = std::max<long long>(used + n + 5000, capacity() + capacity() / 2LL);
    if (grown > 0x7FFFFFFF || !ResizePrimitiveArray(static_cast<int>(grown))) return -1;
  }
  const int at = owner + std::min(RecordStep(records()[owner]), available);
  if (!MoveRecords(at, used, at + n)) return -1;
  std::memcpy(records() + at, made.data(), static_cast<std::size_t>(n) * kRecordSize);
  set_used_count(used + n);
  set_live_count(live_count() + n);
  AddToCount(records()[package], n);
  Link(k, records()[owner], records()[at], number);
  return at;
}

int COrvaneDoc::RegeneratePackagesIn(GeneratedKind kind, int package, int* value) {
  const KindRules k = Rules(kind);
  int added = 0;
  for (int i = package + 1;
       i < used_count() && i < package + records()[package].nrec();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsEntered(k, r) && Fits(records(), i, package + records()[package].nrec())) {
      const int inner = RegeneratePackagesIn(kind, i, value);
      AddToCount(records()[package], inner);
      added += inner;
    } else if (IsOwner(k, r)) {
      const int inserted = InsertPackage(kind, package, i, *value);
      if (inserted >= 0) {
        ++*value;
        added += records()[inserted].nrec();
      } else {
        SetOwnerNumber(k, records()[i], 0);
      }
    }
    i += RecordStep(records()[i]);
  }
  return added;
}

int COrvaneDoc::RegeneratePackages(GeneratedKind kind, int start) {
  const KindRules k = Rules(kind);
  // Only owners and generated packages are ever changed: with none of
  // either the walks below would change nothing (most drawings have no
  // leaders, many no dimensions).
  if (!HoldsOwnerOrPackage(k, records(), std::max(start, 0), used_count())) return 1;
  RemoveGeneratedPackages(kind, start);
  int value = GetNextRefNo(kind, 1);
  for (int i = std::max(start, 0); i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsEntered(k, r) && Fits(records(), i, used_count())) {
      RegeneratePackagesIn(kind, i, &value);
    } else if (IsOwner(k, r)) {
      if (value > 0xFFFF) value = GetFreeRefNo(kind, 1);
      const int package = value > 0 ? BuildPackage(kind, i) : -1;
      if (package < 0) {
        SetOwnerNumber(k, records()[i], 0);
      } else {
        Link(k, records()[i], records()[package], value);
        ++value;
      }
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

int COrvaneDoc::CutPackagesFromPackage(GeneratedKind kind, int package) {
  const KindRules k = Rules(kind);
  int removed = 0;
  for (int i = package + 1;
       i < used_count() && i < package + records()[package].nrec();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsGenerated(k, r)) {
      const int n = std::min(RecordStep(r), package + records()[package].nrec() - i);
      const int used = used_count();
      if (!MoveRecords(i + n, used, i)) break;
      AddToCount(records()[package], -n);
      set_used_count(used - n);
      set_live_count(std::max(0, live_count() - n));
      removed += n;
      continue;
    }
    if (IsOwner(k, r)) SetOwnerNumber(k, r, 0);
    if (IsEntered(k, r) && Fits(records(), i, package + records()[package].nrec())) {
      const int inner = CutPackagesFromPackage(kind, i);
      AddToCount(records()[package], -inner);
      removed += inner;
    }
    i += RecordStep(records()[i]);
  }
  return removed;
}

int COrvaneDoc::RemoveGeneratedPackages(GeneratedKind kind, int start) {
  const KindRules k = Rules(kind);
  if (records() == nullptr) return 1;
  for (int i = std::max(start, 0); i < used_count();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsOwner(k, r)) {
      SetOwnerNumber(k, r, 0);
    } else if (IsGenerated(k, r)) {
      r.set_type(OBJ_FREE);  // its count stays, so walks and compaction step over it
    } else if (IsEntered(k, r) && Fits(records(), i, used_count())) {
      CutPackagesFromPackage(kind, i);
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

int COrvaneDoc::UnlinkPackage(GeneratedKind kind, int owner) {
  const KindRules k = Rules(kind);
  if (owner < 0 || owner >= used_count() || !IsOwner(k, records()[owner])) return 0;
  const int number = OwnerNumber(k, records()[owner]);
  if (number == 0) return 0;
  const int package = FindPackage(kind, number, 0);
  if (package < 0) return 0;
  records()[package].set_type(OBJ_FREE);
  SetOwnerNumber(k, records()[owner], 0);
  return 1;
}

int COrvaneDoc::FindPackage(GeneratedKind kind, int number, int start) const {
  const KindRules k = Rules(kind);
  if (number == 0 || start < 0 || start >= used_count() || records() == nullptr) return -1;
  for (int i = start; i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsGenerated(k, r) && PackageNumber(r) == number) return i;
    i += LookupStep(k, r);
  }
  return -1;
}

int COrvaneDoc::FindOwner(GeneratedKind kind, int number, int start) const {
  const KindRules k = Rules(kind);
  if (number == 0 || start < 0 || start >= used_count() || records() == nullptr) return -1;
  for (int i = start; i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsOwner(k, r) && OwnerNumber(k, r) == number) return i;
    i += LookupStep(k, r);
  }
  return -1;
}

void COrvaneDoc::GetRefNoBitmap(GeneratedKind kind, std::uint8_t* bitmap) const {
  const KindRules k = Rules(kind);
  std::memset(bitmap, 0, kNumberBitmapSize);
  if (records() == nullptr) return;
  for (int i = 0; i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsOwner(k, r)) {
      const int n = OwnerNumber(k, r);
      bitmap[n >> 3] = static_cast<std::uint8_t>(bitmap[n >> 3] | (1 << (n & 7)));
    }
    i += LookupStep(k, r);
  }
}

int COrvaneDoc::GetFreeRefNo(GeneratedKind kind, int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetRefNoBitmap(kind, bitmap.data());
  return GetFreeRefNoFromBitmap(bitmap.data(), start);
}

int COrvaneDoc::GetNextRefNo(GeneratedKind kind, int start) const {
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  GetRefNoBitmap(kind, bitmap.data());
  return GetNextRefNoFromBitmap(bitmap.data(), start);
}

int COrvaneDoc::RenumberPackages(GeneratedKind kind, int start) {
  const KindRules k = Rules(kind);
  if (records() == nullptr) return 0;
  // The next free number comes from a walk over the whole drawing, taken
  // only at the first numbered package: nothing changes before it, so the
  // number is the one a walk at the start would give, and a run of copies
  // without packages (most copies) reads only its own records.
  int next = 0;
  bool numbered = false, exhausted = false;
  int pairs = 0;
  for (int i = std::max(start, 0); i < used_count();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsGenerated(k, r) && PackageNumber(r) != 0) {
      if (!numbered) {
        next = GetNextRefNo(kind, 1);
        exhausted = next > kLastPackageNumber;
        numbered = true;
      }
      const int owner = FindOwner(kind, PackageNumber(r), start);
      if (exhausted) next = GetFreeRefNo(kind, 1);
      if (owner < 0 || next <= 0) {
        SetPackageNumber(r, 0);
        if (owner >= 0) SetOwnerNumber(k, records()[owner], 0);
      } else {
        SetPackageNumber(r, next);
        SetOwnerNumber(k, records()[owner], next);
        ++next;
        ++pairs;
        if (next > kLastPackageNumber) exhausted = true;
      }
    }
    i += LookupStep(k, r);
  }
  return pairs;
}

namespace {

bool NamesBlock(const PrimitiveRecord& r, const std::string& wanted) {
  return r.type() == OBJ_BLOCK &&
         SameBlockName(GetText(&r, RecordText{0, 32, kBlockNameSize}), wanted);
}

}  // namespace

int COrvaneDoc::RemovePackagesOfBlockInPackage(int package, std::string_view name, int erase) {
  const KindRules k = Rules(GeneratedKind::kBlock);
  const std::string wanted = StoredBlockName(name);
  int removed = 0;
  for (int i = package + 1;
       i < used_count() && i < package + records()[package].nrec();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (NamesBlock(r, wanted) && OwnerNumber(k, r) != 0) {
      const int p = FindPackage(GeneratedKind::kBlock, OwnerNumber(k, r), 0);
      const int end = package + records()[package].nrec();
      if (p > package && p < end) {
        if (erase) DrawPrimitive(p, 0);
        const int n = std::min(RecordStep(records()[p]), end - p);
        const int used = used_count();
        if (MoveRecords(p + n, used, p)) {
          AddToCount(records()[package], -n);
          set_used_count(used - n);
          set_live_count(std::max(0, live_count() - n));
          removed += n;
        }
      }
      SetOwnerNumber(k, records()[i], 0);
    } else if (IsPackage(r) && PackageKindOf(r) == 0 &&
               Fits(records(), i, package + records()[package].nrec())) {
      const int inner = RemovePackagesOfBlockInPackage(i, name, erase);
      AddToCount(records()[package], -inner);
      removed += inner;
    }
    i += RecordStep(records()[i]);
  }
  return removed;
}

int COrvaneDoc::RemovePackagesOfBlock(std::string_view name, int erase) {
  const KindRules k = Rules(GeneratedKind::kBlock);
  const std::string wanted = StoredBlockName(name);
  for (int i = 0; i < used_count();) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsLive(r) && NamesBlock(r, wanted)) {
      const int p = FindPackage(GeneratedKind::kBlock, OwnerNumber(k, r), 0);
      if (p >= 0) {
        if (erase) DrawPrimitive(p, 0);
        SetPackageNumber(records()[p], 0);
        records()[p].set_type(OBJ_FREE);
      }
      SetOwnerNumber(k, records()[i], 0);
    } else if (IsLive(r) && IsPackage(r) && PackageKindOf(r) == 0 &&
               Fits(records(), i, used_count())) {
      RemovePackagesOfBlockInPackage(i, name, erase);
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

int COrvaneDoc::ExpandReferencesToBlockInPackage(int package, std::string_view name, int draw) {
  const KindRules k = Rules(GeneratedKind::kBlock);
  const std::string wanted = StoredBlockName(name);
  int added = 0;
  for (int i = package + 1;
       i < used_count() && i < package + records()[package].nrec();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (NamesBlock(r, wanted) && OwnerNumber(k, r) == 0) {
      const int p = InsertPackage(GeneratedKind::kBlock, package, i, 0);
      if (p >= 0) {
        added += records()[p].nrec();
        if (draw) DrawPrimitive(p, 1);
      }
    } else if (IsPackage(r) && PackageKindOf(r) == 0 &&
               Fits(records(), i, package + records()[package].nrec())) {
      const int inner = ExpandReferencesToBlockInPackage(i, name, draw);
      AddToCount(records()[package], inner);
      added += inner;
    }
    i += RecordStep(records()[i]);
  }
  return added;
}

int COrvaneDoc::ExpandReferencesToBlock(std::string_view name, int draw) {
  const KindRules k = Rules(GeneratedKind::kBlock);
  const std::string wanted = StoredBlockName(name);
  for (int i = 0; i < used_count();) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    if (IsLive(r) && NamesBlock(r, wanted) && OwnerNumber(k, r) == 0) {
      const int p = ExpandBlockReference(i);
      if (p >= 0 && draw) DrawPrimitive(p, 1);
    } else if (IsLive(r) && IsPackage(r) && PackageKindOf(r) == 0 &&
               Fits(records(), i, used_count())) {
      ExpandReferencesToBlockInPackage(i, name, draw);
    }
    i += RecordStep(records()[i]);
  }
  return 1;
}

namespace {

class DocumentRenumbering : public RecordRenumbering {
 public:
  void RenumberCurves(COrvaneDoc& doc, int start) override { doc.RenumberCurves(start); }
  void RenumberBlockReferences(COrvaneDoc& doc, int start) override {
    doc.RenumberBlockReferences(start);
  }
  void RenumberDimensions(COrvaneDoc& doc, int start) override { doc.RenumberDimensions(start); }
  void RenumberLeaders(COrvaneDoc& doc, int start) override { doc.RenumberLeaders(start); }
};

}  // namespace

RecordRenumbering* DerivedRecordRenumbering() {
  static DocumentRenumbering renumbering;
  return &renumbering;
}

int COrvaneDoc::RebuildDerivedRecordsAfterOpen(bool purge_unused_blocks, bool curves_held) {
  RegenerateBlockReferences(0);
  // The packages freed here are closed by the compaction that regenerating
  // the curves makes after removing the generated ones: its walks step over
  // a freed package whole, as the compaction does.
  // A drawing without curves (most large ones) skips the walks that would
  // number and generate none, and the compaction that would find nothing.
  bool curves = false;
  if (curves_held) RemoveGeneratedCurves(0, &curves);
  Compact();
  if (curves) {
    GenerateCurves(0);
    Compact();
  }
  // Dimensions and leaders, and the compaction behind each, only when the
  // drawing holds any: a compaction right after one with nothing changed
  // between them finds nothing to close. Both are looked for in one pass.
  const KindRules dimensions = Rules(GeneratedKind::kDimension);
  const KindRules leaders = Rules(GeneratedKind::kLeader);
  bool has_dimensions = false, has_leaders = false;
  const PrimitiveRecord* rec = std::as_const(*this).records();
  for (int i = 0; i < used_count() && !(has_dimensions && has_leaders); ++i) {
    const PrimitiveRecord& r = rec[i];
    // Only these types can be an owner or a package of either kind.
    const int type = r.type();
    if (type != OBJ_DIM && type != OBJ_LEADER && type != OBJ_PACKAGE) continue;
    has_dimensions = has_dimensions || IsOwner(dimensions, r) || IsGenerated(dimensions, r);
    has_leaders = has_leaders || IsOwner(leaders, r) || IsGenerated(leaders, r);
  }
  if (has_dimensions) {
    RegenerateDimensions(0);
    Compact();
    has_leaders = HoldsOwnerOrPackage(leaders, records(), 0, used_count());
  }
  if (has_leaders) {
    RegenerateLeaders(0);
    Compact();
  }
  if (purge_unused_blocks) PurgeUnusedBlocks();
  return 1;
}

int COrvaneDoc::RemoveDerivedRecordsBeforeSave() {
  RemoveGeneratedBlockPackages(0);
  RemoveGeneratedCurves(0);
  Compact();
  return 1;
}

}  // namespace document
