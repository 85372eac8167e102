// Block definitions in the document's table, block references and the
// placement of a block's records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/extents_hooks.h"
#include "document/orvane_doc.h"
#include "document/placed_text_sizes.h"
#include "geometry/angles.h"
#include "geometry/curve_polyline.h"
#include "geometry/matrix.h"
#include "geometry/record_transform.h"
#include "platform/settings_store.h"
#include "geometry/record_walk.h"

namespace document {

using geometry::IsLive;
using geometry::RecordBuffer;
using geometry::RecordStep;
using namespace geometry;  // type codes

namespace {

constexpr int kBlockNameOffset = 32;  // in the OBJ_BLOCK head

// Texts sized on paper keep their size in a placed block or symbol unless
// the user asks for every text to follow the placement's scale; the
// setting is read only for a text.
bool ScalesEveryPlacedText(const PlacedTextSizes& sizes) {
  return sizes.text && platform::AppProfile().GetInt("General", "bTextSymbolScale", 0) != 0;
}

std::string ReferenceName(const PrimitiveRecord& head) {
  return GetText(&head, RecordText{0, kBlockNameOffset, kBlockNameSize});
}

// Makes one stored coordinate relative to the base point: x = 120 with a base of 100 becomes 20.
void SubtractBase(PrimitiveRecord& r, int offset, double base) {
  r.Set<double>(offset, r.Get<double>(offset) - base);
}

// The records of the primitive at `i`, cut at `end`.
int StepWithin(const PrimitiveRecord* rec, int i, int end) {
  // Keeps a record count that runs past the array from being followed: a step of 5 at index 98 of
  // 100 gives 2.
  return std::min(RecordStep(rec[i]), end - i);
}

}  // namespace

// Reports 1 at the first live curve polyline from start on, looking inside packages as well.
// DefineBlock passes the answer on as the dissolve argument, so a single such polyline drops the
// package heads from the whole block.
int COrvaneDoc::HasCurvePolylines(int start) const {
  const PrimitiveRecord* rec = records();
  if (rec == nullptr) return 0;
  for (int i = std::max(start, 0); i < used_count();) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (IsLive(r) && IsCurvePolyline(r)) return 1;
    i += geometry::StepIntoPackages(r);
  }
  return 0;
}

// Fills output with the live primitives from start to the end marker, moved so that the base point
// becomes the origin, and closes it with an end marker. The source is left unchanged. Package
// contents are visited one by one, so records can be dropped from inside a package, and the
// package's length is worked out again from what was written. Without a record array it returns 0
// and leaves output empty.
int COrvaneDoc::CopyRecordsForBlock(int start, RecordBuffer* output, double bx, double by,
                                    double bz, int dissolve) const {
  output->set_count(0);
  const PrimitiveRecord* rec = records();
  if (rec == nullptr) return 0;
  const int used = used_count();
  // A package whose head is written but whose contents are still being copied. The head is kept as
  // an index into the output, which stays right if the buffer moves as it grows; array_end is a
  // source index.
  struct OpenPackage {
    int output_head;
    int array_end;
  };
  std::vector<OpenPackage> open;
  // Closes each package that ends at or before source index i, innermost first. The length is
  // counted in the output: a head at 4 with the output now at 9 records gets 5, even if the source
  // package had 6 and one was left out.
  auto close_until = [&](int i) {
    while (!open.empty() && i >= open.back().array_end) {
      PrimitiveRecord& head = (*output)[open.back().output_head];
      head.set_nrec(static_cast<std::uint16_t>(output->count() - open.back().output_head));
      open.pop_back();
    }
  };
  // Copies n records and clears the selection flag and the undo fields of the first, since these
  // belong to the drawing and not to a definition. The pointer is good only until the next append,
  // and is null when the copy fails.
  auto append = [&](int i, int n) -> PrimitiveRecord* {
    const int at = output->count();
    if (!output->Append(rec + i, n)) return nullptr;
    PrimitiveRecord* head = output->data() + at;
    head->set_flag(static_cast<std::uint8_t>(head->flag() & ~kFlagSelected));
    head->set_delundo(0);
    head->set_creundo(0);
    return head;
  };
  int i = std::max(start, 0);
  while (i < used && rec[i].type() != EMARK) {
    // Runs before record i is looked at, so that a primitive following a package is not counted
    // into it.
    close_until(i);
    const PrimitiveRecord& r = rec[i];
    const int n = StepWithin(rec, i, used);
    // The step for a package spans its contents, so a package that is not live is passed over
    // together with everything in it.
    if (!IsLive(r)) {
      i += n;
      continue;
    }
    // Used only for polylines and packages; in points, lines and several other types the same byte
    // is part of a coordinate.
    const int kind = r.bytes[16];
    PrimitiveRecord* out = nullptr;
    switch (r.type()) {
      case OBJ_POINT:
        if ((out = append(i, 1)) != nullptr) {
          SubtractBase(*out, 16, bx), SubtractBase(*out, 24, by), SubtractBase(*out, 48, bz);
        }
        i += n;
        break;
      // Both ends share the single z at 48, so it is reduced once.
      case OBJ_LINE:
        if ((out = append(i, 1)) != nullptr) {
          SubtractBase(*out, 16, bx), SubtractBase(*out, 32, bx);
          SubtractBase(*out, 24, by), SubtractBase(*out, 40, by);
          SubtractBase(*out, 48, bz);
        }
        i += n;
        break;
      // Only the point at 16 and 24 and the z at 48 depend on the base; sizes and angles stay as
      // they are.
      case OBJ_CIRCLE:
      case OBJ_ARC:
      case OBJ_ELLIPSE:
      case OBJ_EARC:
        if ((out = append(i, n)) != nullptr) {
          SubtractBase(*out, 16, bx), SubtractBase(*out, 24, by), SubtractBase(*out, 48, bz);
        }
        i += n;
        break;
      // Texts hold their z at 32, not at 48 as the flat shapes above do.
      case OBJ_TEXT:
      case OBJ_NUMTEXT:
        if ((out = append(i, n)) != nullptr) {
          SubtractBase(*out, 16, bx), SubtractBase(*out, 24, by), SubtractBase(*out, 32, bz);
        }
        i += n;
        break;
      // These are left out, so a definition never contains a reference to another block and
      // expanding one cannot recurse.
      case OBJ_BLOCK:
      case OBJ_SYMBOL:
      case OBJ_OVERLAY:
      case OBJ_IMAGE:
      case OBJ_RECTITEM:
        i += n;
        break;
      // A generated polyline is skipped with all its records. Otherwise only the head is copied
      // here and the walk advances by one, so the primitives behind it pass through this switch
      // and subtract the base themselves. The head has just its z to correct.
      case OBJ_POLYLINE:
        if (kind == kPolyGenerated) {
          i += n;
          break;
        }
        if ((out = append(i, 1)) != nullptr) {
          out->Set<std::uint16_t>(20, 0);
          SubtractBase(*out, 48, bz);
        }
        i += 1;
        break;
      // Treated like the flat polyline, but no coordinate in the head is adjusted; the members
      // behind it are moved on their own.
      case OBJ_3DPOLY:
        if (kind == kPolyGenerated) {
          i += n;
          break;
        }
        append(i, 1);
        i += 1;
        break;
      case OBJ_3DHOLE:
        append(i, 1);
        i += 1;
        break;
      // Each end has its own z here: x, y, z at 16, 24, 32 and at 40, 48, 56.
      case OBJ_3DLINE:
        if ((out = append(i, 1)) != nullptr) {
          SubtractBase(*out, 16, bx), SubtractBase(*out, 40, bx);
          SubtractBase(*out, 24, by), SubtractBase(*out, 48, by);
          SubtractBase(*out, 32, bz), SubtractBase(*out, 56, bz);
        }
        i += n;
        break;
      // Kinds 3 and 4 are dropped with their contents. For other kinds the contents are always
      // walked, and dissolve decides only whether the head is written. The head's output index has
      // to be taken before the append, as the count moves on with it.
      case OBJ_PACKAGE:
        if (kind == 3 || kind == 4) {
          i += n;
          break;
        }
        if (!dissolve) {
          const int at = output->count();
          if ((out = append(i, 1)) != nullptr) {
            out->bytes[16] = 0;
            out->Set<std::uint16_t>(20, 0);
            open.push_back({at, i + n});
          }
        }
        i += 1;
        break;
      default:
        // Dimensions, leaders, cameras, lights and anything else come whole,
        // moved by the base point.
        if ((out = append(i, n)) != nullptr) geometry::MovePrimitive(out, -bx, -by, -bz);
        i += n;
        break;
    }
  }
  // The largest int lies beyond any array end, so packages reaching to the last record are closed
  // too. This has to come before the end marker, which would otherwise be counted into their
  // length.
  close_until(0x7FFFFFFF);
  output->AppendEndMarker();
  return output->count();
}

// The pointer leads into the table itself; adding or deleting a block can move entries, so it
// should not be kept across either.
BlockDefinition* COrvaneDoc::FindBlock(std::string_view name) {
  const int index = blocks_.Find(name);
  return index < 0 ? nullptr : blocks_.entry(index);
}
const BlockDefinition* COrvaneDoc::FindBlock(std::string_view name) const {
  const int index = blocks_.Find(name);
  return index < 0 ? nullptr : blocks_.entry(index);
}
int COrvaneDoc::FindBlockIndex(std::string_view name) const { return blocks_.Find(name); }
int COrvaneDoc::HasBlock(std::string_view name) const { return blocks_.Find(name) >= 0 ? 1 : 0; }

// Creates the block, or replaces the one already stored under that name, from the records at start
// and beyond. It returns 1 on success and 0 when the name is empty, memory runs out or nothing
// could be copied. The entry is filled in place, with a saved copy to fall back on, and the old
// record block is replaced only after the new one is complete.
int COrvaneDoc::DefineBlock(int start, std::string_view name, double bx, double by, double bz,
                            int is_3d) {
  // The name is cut before it is looked up, so that a long name finds the
  // block it would be stored as.
  const std::string stored = StoredBlockName(name);
  if (stored.empty()) return 0;
  int index = blocks_.Find(stored);
  const bool redefinition = index >= 0;
  if (!redefinition) {
    // Keeps at least ten free slots: with 41 blocks and a capacity of 50, 50 is below 51 and the
    // table grows to 91. It has to happen before the entry pointer is taken, because resizing
    // replaces the arrays.
    if (blocks_.capacity() < blocks_.count() + 10 && !blocks_.Resize(blocks_.count() + 50))
      return 0;
    index = blocks_.count();
  }
  const int used = used_count();
  RecordBuffer block;
  // The copy never writes more records than it reads, so the source length is enough, with two to
  // spare for the end.
  if (!block.Reallocate(std::max(used - start, 0) + 2)) return 0;
  BlockDefinition* entry = blocks_.entry(index);
  const BlockDefinition saved = *entry;
  SetBlockName(entry, stored);
  double box[6];
  // The extents come from the selection while the records come from start onward, so both must
  // describe the same primitives. RegisterBlockFromSelection sees to this by moving the selection
  // to the end first.
  GetSelectionExtents(box[0], box[1], box[2], box[3], box[4], box[5], 0);
  const double base[3] = {bx, by, bz};
  // The remainder pairs each bound with its axis: box[4], the maximum y, loses base[1].
  for (int k = 0; k < 6; ++k) box[k] -= base[k % 3];
  SetBlockExtents(entry, box);
  const int count = CopyRecordsForBlock(start, &block, bx, by, bz, HasCurvePolylines(start));
  SetBlockRecordCount(entry, count);
  // Only bit 0 is changed, so the other flags of a redefined block survive.
  SetBlockFlags(entry, is_3d ? (BlockFlags(*entry) | 1) : (BlockFlags(*entry) & ~1));
  if (count <= 0) {
    *entry = saved;
    return 0;
  }
  *blocks_.records(index) = std::move(block);
  // References already in the drawing were expanded from the old definition. Their packages are
  // removed and built again, which must wait until the new records are in the table.
  if (redefinition) {
    RemovePackagesOfBlock(stored, 1);
    ExpandReferencesToBlock(stored, 1);
  } else {
    // Raised last, so a failure before this point leaves the new slot outside the count and Find
    // does not see it.
    blocks_.set_count(blocks_.count() + 1);
  }
  return 1;
}

// The selected primitives are gathered at the end of the record array, so the definition can be
// taken as everything from first onward.
int COrvaneDoc::RegisterBlockFromSelection(std::string_view name, double bx, double by,
                                           double bz, int is_3d) {
  int first = 0, count = 0;
  if (!MoveSelectionToEnd(&first, &count)) return 0;
  return DefineBlock(first, name, bx, by, bz, is_3d);
}

// Copies one definition with its records into another document's table. A block of the same name
// there is overwritten, and the target's existing references are not expanded again here.
int COrvaneDoc::ExportBlockDefinition(COrvaneDoc* target, std::string_view name) const {
  if (target == nullptr) return 0;
  const int index = blocks_.Find(name);
  if (index < 0) return 0;
  const BlockDefinition& entry = *blocks_.entry(index);
  const RecordBuffer& source = *blocks_.records(index);
  // The count in the entry is stored data and may disagree with the buffer, so it is limited to
  // the records really held before the copy below relies on it.
  const int count = std::clamp(BlockRecordCount(entry), 0, source.count());
  // The new record block is made first: a failure leaves the target as it was.
  RecordBuffer copy;
  if (!copy.Reallocate(count + 2)) return 0;
  if (count > 0) std::memcpy(copy.data(), source.data(), static_cast<std::size_t>(count) * 64);
  copy.set_count(count);
  copy.AppendEndMarker();
  BlockTable& table = target->blocks_;
  int slot = table.Find(BlockName(entry));
  const bool added = slot < 0;
  if (added) {
    if (table.capacity() < table.count() + 10 && !table.Resize(table.count() + 50)) return 0;
    slot = table.count();
  }
  *table.entry(slot) = entry;
  // Copying the entry brought the unlimited count along, so the limited one is written over it.
  SetBlockRecordCount(table.entry(slot), count);
  *table.records(slot) = std::move(copy);
  if (added) table.set_count(table.count() + 1);
  return 1;
}

// Adds a reference of three records, the form other code here recognises as 3D by its record
// count. An empty or undefined name gives -1, and nothing is added.
int COrvaneDoc::AddBlockReferenceEx(std::string_view name, double x, double y, double z,
                                    double xscale, double yscale, double rotate, double xrotate,
                                    double yrotate, double zscale) {
  if (StoredBlockName(name).empty() || !HasBlock(name)) return -1;
  PrimitiveRecord r[3] = {};
  GetCurrentAttributes(&r[0]);
  r[0].set_type(OBJ_BLOCK);
  r[0].set_nrec(3);
  r[0].bytes[17] = 1;
  SetText(r, RecordText{0, kBlockNameOffset, kBlockNameSize}, StoredBlockName(name));
  r[1].set_type(CMARK);
  r[2].set_type(CMARK);
  const double one[6] = {x, y, z, xscale, yscale, rotate};
  // x, y, z, xscale, yscale and rotate follow one another from byte 16, so xscale (k = 3) is at 40
  // and rotate at 56. BlockReferenceExtents and BlockFrameEdges read the same places.
  for (int k = 0; k < 6; ++k) r[1].Set<double>(16 + 8 * k, one[k]);
  r[2].Set<double>(16, xrotate);
  r[2].Set<double>(24, yrotate);
  r[2].Set<double>(32, zscale);
  return AddPrimitive(3, r);
}

// The form with two records: the second has the same layout as in the 3D form, and there is no
// third for the tilts and the z scale.
int COrvaneDoc::AddBlockReference(std::string_view name, double x, double y, double z,
                                  double xscale, double yscale, double rotate) {
  if (StoredBlockName(name).empty() || !HasBlock(name)) return -1;
  PrimitiveRecord r[2] = {};
  GetCurrentAttributes(&r[0]);
  r[0].set_type(OBJ_BLOCK);
  r[0].set_nrec(2);
  SetText(r, RecordText{0, kBlockNameOffset, kBlockNameSize}, StoredBlockName(name));
  r[1].set_type(CMARK);
  const double one[6] = {x, y, z, xscale, yscale, rotate};
  for (int k = 0; k < 6; ++k) r[1].Set<double>(16 + 8 * k, one[k]);
  return AddPrimitive(2, r);
}

namespace {

// References are compared by the table index their name leads to, so a different spelling in case
// still counts as a use. The walk enters packages, and a head with a record count of zero is
// ignored.
bool RunNamesBlock(const PrimitiveRecord* rec, int used, const BlockTable& table, int index) {
  if (rec == nullptr) return false;
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (r.type() == OBJ_BLOCK && r.nrec() != 0 && table.Find(ReferenceName(r)) == index)
      return true;
    i += geometry::StepIntoPackages(r);
  }
  return false;
}

}  // namespace

// An undefined name also gives 0, so the result alone does not show that the block exists;
// DeleteBlockIfUnused looks that up itself.
int COrvaneDoc::IsBlockUsed(std::string_view name) const {
  const int index = blocks_.Find(name);
  if (StoredBlockName(name).empty() || index < 0) return 0;
  // References deleted or undone are still uses: undo can bring them back.
  return RunNamesBlock(records(), used_count(), blocks_, index) ||
                 RunNamesBlock(undo_records(), undo_used(), blocks_, index)
             ? 1
             : 0;
}

int COrvaneDoc::DeleteBlockIfUnused(std::string_view name) {
  if (StoredBlockName(name).empty() || IsBlockUsed(name)) return 0;
  const int index = blocks_.Find(name);
  if (index < 0) return 0;
  return blocks_.Erase(index) ? 1 : 0;
}

int COrvaneDoc::PurgeUnusedBlocks() {
  int deleted = 0;
  // Goes from the end because erasing moves later entries down: with four blocks of which 3 and 1
  // are unused, removing 1 shifts only entry 2, which has already been tested. BlockName returns a
  // copy, so the name outlives the entry it came from.
  for (int i = blocks_.count() - 1; i >= 0; --i) {
    if (i >= blocks_.count()) continue;
    deleted += DeleteBlockIfUnused(BlockName(*blocks_.entry(i)));
  }
  return deleted;
}

// Appends scale, rotation and move to m in that order, so m is expected to start as identity. With
// scales 2 and 1, a rotation of 180 degrees and a position of (10, 0), the point (4, 2) becomes
// (8, 2), then (-8, -2), then (2, -2).
void COrvaneDoc::TransformRecordMatrix3x3(Matrix3x3* m, double x, double y, double /*z*/,
                                          double xscale, double yscale, double rotate) {
  Matrix3x3 step, product;
  SetScale3x3(&step, xscale, yscale);
  MultiplyMatrix3x3(*m, step, &product);
  *m = product;
  if (rotate != 0) {
    SetRotate3x3(&step, std::sin(rotate * kDegToRad), std::cos(rotate * kDegToRad));
    MultiplyMatrix3x3(*m, step, &product);
    *m = product;
  }
  SetTranslate3x3(&step, x, y);
  MultiplyMatrix3x3(*m, step, &product);
  *m = product;
}

// The 3D counterpart: scale, then the rotations about x, y and z, then the move. Rotations about
// different axes do not commute, so this order has to stay the same as in TransformRecord, or the
// extents would no longer match the placed records.
void COrvaneDoc::BuildPlacementMatrix(Matrix4x4* m, double x, double y, double z, double xscale,
                                      double yscale, double rotate, double xrotate,
                                      double yrotate, double zscale) {
  Matrix4x4 step, product;
  auto times = [&]() {
    MultiplyMatrix4x4(*m, step, &product);
    *m = product;
  };
  SetScale4x4(&step, xscale, yscale, zscale);
  times();
  if (xrotate != 0) {
    SetRotateX4x4(&step, std::sin(xrotate * kDegToRad), std::cos(xrotate * kDegToRad));
    times();
  }
  if (yrotate != 0) {
    SetRotateY4x4(&step, std::sin(yrotate * kDegToRad), std::cos(yrotate * kDegToRad));
    times();
  }
  if (rotate != 0) {
    SetRotateZ4x4(&step, std::sin(rotate * kDegToRad), std::cos(rotate * kDegToRad));
    times();
  }
  SetTranslate4x4(&step, x, y, z);
  times();
}

// The placement is applied as its factors (scale about the base point, the
// rotations, then the move the matrix ends with), so that every type keeps
// its own rules for sizes and angles: mirrored arcs keep their part of the
// circle, and ellipses under mirrors or unequal scales take the exact image
// of the curve.
void COrvaneDoc::TransformRecord2D(PrimitiveRecord* record, const Matrix3x3& m, double xscale,
                                   double yscale, double rotate) const {
  // The text sizes have to be noted before the placement, which scales them; PlaceInto then
  // settles the final size.
  const PlacedTextSizes sizes = PlacedTextSizes::Of(record);
  PlaceRecord2D(record, MakePlacement2D(m, xscale, yscale, rotate));
  sizes.PlaceInto(record, xscale, yscale, ScalesEveryPlacedText(sizes));
}

geometry::Placement2D COrvaneDoc::MakePlacement2D(const Matrix3x3& m, double xscale,
                                                  double yscale, double rotate) {
  geometry::Placement2D p{xscale, yscale, rotate, 1, 0, 0, 0, false, 0};
  if (rotate != 0) {
    p.cos = std::cos(rotate * kDegToRad);
    p.sin = std::sin(rotate * kDegToRad);
  }
  // dx and dy are still zero here, so sending them through m yields its move alone: a matrix built
  // for the position (10, 5) gives (10, 5) whatever its scale and rotation.
  TransformPoint3x3(m, &p.dx, &p.dy);
  return p;
}

void COrvaneDoc::PlaceRecord2D(PrimitiveRecord* record, const geometry::Placement2D& p) {
  if (record == nullptr) return;
  const int type = record->type();
  // These types are neither scaled, rotated nor moved in the plane; they only follow a change of
  // height when the placement asks for one.
  if (type < 1 || type > 50 || type == OBJ_OVERLAY || type == OBJ_RECTITEM ||
      type == OBJ_POLYGON) {
    if (p.lift) geometry::MovePrimitive(record, 0, 0, p.dz);
    return;
  }
  geometry::PlacePrimitive2D(record, p);
}

// Places a record in 3D from the separate factors and takes only the move from m, so the factors
// must be those m was built with. The types excluded below are left entirely untouched.
void COrvaneDoc::TransformRecord(PrimitiveRecord* record, const Matrix4x4& m, double xscale,
                                 double yscale, double rotate, double xrotate, double yrotate,
                                 double zscale) const {
  if (record == nullptr) return;
  const int type = record->type();
  if (type < 1 || type > 50 || type == OBJ_OVERLAY || type == OBJ_RECTITEM ||
      type == OBJ_POLYGON)
    return;
  const PlacedTextSizes sizes = PlacedTextSizes::Of(record);
  geometry::ScalePrimitive(record, 0, 0, 0, xscale, yscale, zscale, 0);
  // Text sizes are settled directly after the scale and before the rotations.
  sizes.PlaceInto(record, xscale, yscale, ScalesEveryPlacedText(sizes));
  if (xrotate != 0)
    geometry::RotatePrimitiveX(record, 0, 0, 0, xrotate, std::cos(xrotate * kDegToRad),
                     std::sin(xrotate * kDegToRad));
  if (yrotate != 0)
    geometry::RotatePrimitiveY(record, 0, 0, 0, yrotate, std::cos(yrotate * kDegToRad),
                     std::sin(yrotate * kDegToRad));
  if (rotate != 0)
    geometry::RotatePrimitive(record, 0, 0, 0, rotate, std::cos(rotate * kDegToRad),
                    std::sin(rotate * kDegToRad));
  // The scale and the rotations above work about the origin, so the move has to come last.
  double tx = 0, ty = 0, tz = 0;
  TransformPoint4x4(m, &tx, &ty, &tz);
  geometry::MovePrimitive(record, tx, ty, tz);
}

namespace {

// Widens box to take in a placed reference, and leaves it as it was when the records are
// incomplete or the block is not defined. It places the corners of the stored box, not the block's
// contents, so a rotated block can get a larger box than it fills: a unit square turned by 45
// degrees counts as about 1.41 wide.
void BlockReferenceExtents(const COrvaneDoc& doc, const PrimitiveRecord* record, int available,
                           int /*arc_centre*/, int insertion_point, double box[6]) {
  if (record == nullptr || available < 2 || record->nrec() < 2) return;
  const BlockDefinition* entry = doc.FindBlock(ReferenceName(*record));
  if (entry == nullptr) return;
  const PrimitiveRecord& place = record[1];
  const double x = place.Get<double>(16), y = place.Get<double>(24), z = place.Get<double>(32);
  const double sx = place.Get<double>(40), sy = place.Get<double>(48),
               rotate = place.Get<double>(56);
  // A third record is read only when it is both declared and available; otherwise the reference is
  // measured as a flat one.
  const bool three_d = record->nrec() >= 3 && available >= 3;
  Matrix4x4 m3;
  Matrix3x3 m2;
  SetIdentity4x4(&m3);
  SetIdentity3x3(&m2);
  if (three_d)
    COrvaneDoc::BuildPlacementMatrix(&m3, x, y, z, sx, sy, rotate, record[2].Get<double>(16),
                                     record[2].Get<double>(24), record[2].Get<double>(32));
  else
    COrvaneDoc::TransformRecordMatrix3x3(&m2, x, y, z, sx, sy, rotate);
  double stored[6];
  GetBlockExtents(*entry, stored);
  // Minimum and maximum are tested separately, so the first point added to an inverted starting
  // box sets both.
  auto add = [&](double px, double py, double pz) {
    if (px < box[0]) box[0] = px;
    if (py < box[1]) box[1] = py;
    if (pz < box[2]) box[2] = pz;
    if (px > box[3]) box[3] = px;
    if (py > box[4]) box[4] = py;
    if (pz > box[5]) box[5] = pz;
  };
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks the minimum or maximum of one axis: 5 is binary 101 and takes the
    // maximum x, the minimum y and the maximum z.
    double px = stored[(corner & 1) ? 3 : 0], py = stored[(corner & 2) ? 4 : 1],
           pz = stored[(corner & 4) ? 5 : 2];
    if (three_d) {
      TransformPoint4x4(m3, &px, &py, &pz);
    } else {
      TransformPoint3x3(m2, &px, &py);
      // The flat matrix holds no height, so the reference's z is added by hand.
      pz += z;
    }
    add(px, py, pz);
  }
  if (insertion_point) add(x, y, z);
}

}  // namespace

// Gives -1 for an undefined block, which keeps it apart from a definition whose count is 0.
int BlockRecordCountOfReference(const COrvaneDoc& doc, const PrimitiveRecord& block) {
  const BlockDefinition* entry = doc.FindBlock(ReferenceName(block));
  return entry == nullptr ? -1 : BlockRecordCount(*entry);
}

// The extents function is local to this source, so the general extents code reaches it only
// through this registration.
void InstallBlockExtentsHook() { SetRecordExtentsHook(OBJ_BLOCK, BlockReferenceExtents); }

}  // namespace document
