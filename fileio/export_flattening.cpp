/*
 * Rewrites a document's record array in passes until one changes nothing or the pass limit is
 * reached. A replacement at the top level is added with AddPrimitive; one inside a package is
 * inserted behind the object it replaces, and the counts of all enclosing packages grow with it.
 * Replaced objects are only marked OBJ_FREE, so indices hold while a pass walks the array, and
 * Compact runs between passes. What a pass adds is left for the next one, which is how symbols
 * within symbols are reached. A result of 0 passes up through all levels and ends the work.
 */
#include "fileio/export_flattening.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "document/block_table.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/curve_points.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
using geometry::RecordBuffer;

// The three offsets count bytes within a record: the first in a package header, the second in a
// symbol or overlay reference.
constexpr int kPackageKind = 16;
constexpr int kLayerMode = 18;
constexpr int kOwnerNumber = 24;  // of a dimension or a leader
// Together with the first pass this allows 21. A symbol drawing that refers to itself brings a new
// reference with each pass, so without a limit the loop would not end.
constexpr int kMaxFurtherPasses = 20;

ReferenceDrawingSource* g_source = nullptr;
EllipsePolylineMaker g_ellipse_maker = &DefaultEllipsePolyline;

int StepAt(const COrvaneDoc& doc, int index) {
  return geometry::RecordStep(doc.records()[index]);
}

// Records readable from `index` up to the used count.
int Available(const COrvaneDoc& doc, int index) { return std::max(doc.used_count() - index, 0); }

// Inserts records at `at`, moving the records behind (and the end marker)
// up. False when the array cannot grow (nothing changes).
bool InsertRecords(COrvaneDoc* doc, int at, const PrimitiveRecord* records, int count) {
  // `records` must lie outside the document's own array, since growing may move that array and the
  // tail is shifted before they are copied in. The sums are long long so that they cannot overflow
  // before the check against the int range.
  const long long used = doc->used_count();
  if (used + count + 1 > doc->capacity()) {
    // The 1 is for the end marker. With 1000 used and 200 to insert into a capacity of 1100, 1201
    // do not fit and the array grows to 6201; above 10000 used records the spare room is half the
    // used count.
    const long long grown = used + count + 1 + std::max<long long>(used / 2, 5000);
    if (grown > 0x7FFFFFFF || !doc->ResizePrimitiveArray(static_cast<int>(grown))) return false;
  }
  // The tail moves first, or the new records would overwrite it. With 10 used, 3 inserted at 4
  // push records 4 to 10, the marker included, to 7 to 13, and the used count becomes 13.
  doc->SetRecords(at + count, static_cast<int>(used) + 1 - at, doc->records() + at);
  doc->SetRecords(at, count, records);
  doc->set_used_count(static_cast<int>(used) + count);
  doc->set_live_count(doc->live_count() + count);
  return true;
}

// A package's count covers the records of packages nested in it, so each level grows by the same
// delta. The headers lie ahead of the insertion point and keep their indices. The count has 16
// bits: ask PackagesTake first.
void GrowPackages(COrvaneDoc* doc, const std::vector<int>& packages, int delta) {
  for (int p : packages) {
    PrimitiveRecord* head = doc->RecordAt(p);
    head->set_nrec(static_cast<std::uint16_t>(head->nrec() + delta));
  }
}

// Whether every enclosing package can take `delta` more records.
bool PackagesTake(const COrvaneDoc& doc, const std::vector<int>& packages, int delta) {
  for (int p : packages) {
    // The new count must stay below 65534: a package of 65000 takes 533 more records but not 534.
    if (doc.records()[p].nrec() + static_cast<long long>(delta) >= kPackageCountLimit) return false;
  }
  return true;
}

// Symbol references always carry the switch; overlay references share their
// layout and are placed the same way when asked for.
bool IsReferenceToExpand(const FlattenSwitches& what, std::uint8_t type) {
  return (what.symbols && type == geometry::OBJ_SYMBOL) || (what.overlays && type == geometry::OBJ_OVERLAY);
}

// kLeft keeps the reference in the drawing and the walk goes on; kNoMemory ends the whole
// flattening.
enum class Outcome { kLeft, kReplaced, kNoMemory };

// The package that replaces the symbol reference at `ref`: its header and
// the symbol drawing's shown primitives placed by the reference. Records
// that do not fit the header's count follow it as primitives of their own.
Outcome BuildSymbolPackage(COrvaneDoc* doc, int ref, ReferenceDrawingSource* source,
                           RecordBuffer* out, std::unique_ptr<HiddenDrawing>* opened) {
  if (!source) return Outcome::kLeft;
  const int span = std::min(StepAt(*doc, ref), Available(*doc, ref));
  std::vector<PrimitiveRecord> reference(doc->records() + ref, doc->records() + ref + span);
  std::string absolute, relative;
  geometry::MakeLinkedFilePaths(reference.data(), span, &absolute, &relative);
  if (absolute.empty()) return Outcome::kLeft;
  std::unique_ptr<HiddenDrawing> hidden = source->OpenHidden(absolute);
  if (!hidden) return Outcome::kLeft;
  COrvaneDoc& symbol = hidden->doc();
  const int used = symbol.used_count();
  // The copy takes the end marker along, and placing works on the copy, not on the symbol drawing.
  // An empty symbol drawing is no failure: its reference is replaced by a bare package header.
  RecordBuffer placed = RecordBuffer::CopyOf(symbol.records(), used + 1);
  if (used > 0 && placed.empty()) return Outcome::kNoMemory;
  if (used > 0) document::PlaceReferenceRecords(used, placed.data(), reference.data());

  const PrimitiveRecord& r = reference[0];
  PrimitiveRecord header{};
  header.set_type(geometry::OBJ_PACKAGE);
  header.set_attr(r.attr());
  header.set_color(r.color());
  header.set_ltype(r.ltype());
  header.set_width(r.width());
  header.set_material(r.material());
  header.set_group(r.group());
  header.set_linkno(r.linkno());
  header.set_nrec(1);
  // Kind 0 is one that IsExpandablePackage accepts, so a later pass enters this package and
  // expands the references inside it.
  header.bytes[kPackageKind] = 0;
  out->set_count(0);
  if (!out->Append(header)) return Outcome::kNoMemory;
  const int mode = r.bytes[kLayerMode];
  int members = 1;
  bool inside = true;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(placed.data(), used)) {
    PrimitiveRecord* head = &placed[p.index];
    const int layer = head->layer();
    // Mode 1 leaves out layers hidden in the symbol drawing, mode 2 those the reference itself
    // does not show; other modes take all. This must precede set_attr below, which replaces the
    // primitive's own layer with the reference's.
    if (mode == 1 && symbol.IsLayerHidden(layer)) continue;
    if (mode == 2 && !geometry::IsOverlayLayerShown(reference.data(), span, layer)) continue;
    head->set_attr(static_cast<std::uint16_t>((head->attr() & geometry::kSValueMask) | r.layer()));
    head->set_group(r.group());
    if (!out->Append(head, p.count)) return Outcome::kNoMemory;
    // The package must be one unbroken run, so after the first primitive that does not fit,
    // smaller ones behind it stay outside too. At 65000 members a primitive of 600 records closes
    // the package.
    if (inside && members + p.count < kPackageCountLimit) {
      members += p.count;
    } else {
      inside = false;
    }
  }
  (*out)[0].set_nrec(static_cast<std::uint16_t>(members));
  *opened = std::move(hidden);
  return Outcome::kReplaced;
}

// What follows a symbol's replacement: the reference freed, the symbol
// drawing's missing blocks copied, links renumbered from the package on.
bool FinishSymbol(COrvaneDoc* doc, int ref, int package, const HiddenDrawing& hidden) {
  doc->RecordAt(ref)->set_type(geometry::OBJ_FREE);
  // Fails only when the block table cannot grow, which the callers report as memory running out.
  if (MergeBlockDefinitions(doc, const_cast<HiddenDrawing&>(hidden).doc()) < 0) return false;
  doc->RenumberCurves(package);
  doc->RenumberDimensionLinks(package);
  doc->RenumberBlockReferences(package);
  doc->RenumberDimensions(package);
  doc->RenumberLeaders(package);
  return true;
}

// A dimension's or leader's generated package loses its header, so that its
// members stand on their own, and the owner is freed.
bool ReplaceOwner(COrvaneDoc* doc, int owner) {
  const PrimitiveRecord& r = doc->records()[owner];
  const int number = r.Get<std::uint16_t>(kOwnerNumber);
  const int package = r.type() == geometry::OBJ_DIM ? doc->FindDimensionPackage(number, 0)
                                                    : doc->FindLeaderPackage(number, 0);
  // Without a generated package the owner stays as it is and does not count as a change, so it
  // causes no further pass.
  if (package < 0) return false;
  PrimitiveRecord* head = doc->RecordAt(package);
  head->set_type(geometry::OBJ_FREE);
  // With its old count the header would still span its members. A header counting 8 becomes one
  // free record followed by 7 records that are walked on their own.
  head->set_nrec(1);
  doc->RecordAt(owner)->set_type(geometry::OBJ_FREE);
  return true;
}

bool IsEllipse(std::uint8_t type) { return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC; }

// Packages of other kinds are stepped over whole, with their members untouched.
bool IsExpandablePackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && r.bytes[kPackageKind] <= 1;
}

int ExpandInside(COrvaneDoc* doc, std::vector<int>* chain, int* changed, int* inserted,
                 const FlattenSwitches& what, ReferenceDrawingSource* source) {
  const int package = chain->back();
  *inserted = 0;
  // Both bounds are read anew each turn because insertions raise the package's count and the used
  // count.
  for (int k = package + 1; k < package + doc->records()[package].nrec() && k < doc->used_count();) {
    // `r` points into the array, which an insertion may move. Type and step are therefore taken
    // now, and `r` must not be used after InsertRecords or AddPrimitive.
    const PrimitiveRecord& r = doc->records()[k];
    const std::uint8_t type = r.type();
    const int step = StepAt(*doc, k);
    int skip = 0;  // records inserted right behind, not walked in this pass
    if (type == geometry::EMARK) break;
    if (what.ellipses && IsEllipse(type) && geometry::IsLive(r)) {
      RecordBuffer poly = g_ellipse_maker(&r, Available(*doc, k));
      if (!poly.empty()) {
        const int n = poly.count();
        // When one enclosing package would become too large, the polyline leaves the package and
        // is added to the drawing as a primitive of its own.
        if (PackagesTake(*doc, *chain, n)) {
          if (!InsertRecords(doc, k + step, poly.data(), n)) return 0;
          GrowPackages(doc, *chain, n);
          *inserted += n;
          skip = n;
        } else if (doc->AddPrimitive(n, poly.data()) < 0) {
          return 0;
        }
        doc->RecordAt(k)->set_type(geometry::OBJ_FREE);
        ++*changed;
      }
    } else if (IsReferenceToExpand(what, type) && geometry::IsLive(r)) {
      RecordBuffer records;
      std::unique_ptr<HiddenDrawing> hidden;
      const Outcome outcome = BuildSymbolPackage(doc, k, source, &records, &hidden);
      if (outcome == Outcome::kNoMemory) return 0;
      if (outcome == Outcome::kReplaced) {
        const int n = records.count();
        int at;
        // Counts the symbol drawing's full length plus the header, which covers the case that no
        // layer is left out.
        if (PackagesTake(*doc, *chain, hidden->doc().used_count() + 1)) {
          at = k + step;
          if (!InsertRecords(doc, at, records.data(), n)) return 0;
          GrowPackages(doc, *chain, n);
          *inserted += n;
          skip = n;
        } else {
          at = doc->AddPrimitive(n, records.data());
          if (at < 0) return 0;
        }
        if (!FinishSymbol(doc, k, at, *hidden)) return 0;
        ++*changed;
      }
    } else if (((what.dimensions && type == geometry::OBJ_DIM) ||
                (what.leaders && type == geometry::OBJ_LEADER)) &&
               geometry::IsLive(r)) {
      if (ReplaceOwner(doc, k)) ++*changed;
    } else if (IsExpandablePackage(r)) {
      // While the nested package is on the chain, each insertion grows it and the packages around
      // it at once. On return only the total is added up; growing the outer counts again would
      // count the records twice.
      chain->push_back(k);
      int nested = 0;
      const int ok = ExpandInside(doc, chain, changed, &nested, what, source);
      chain->pop_back();
      if (!ok) return 0;
      *inserted += nested;
      k += StepAt(*doc, k);  // the nested package with what went into it
      continue;
    }
    // An ellipse of 2 records at 12 that gained a 40-record polyline at 14 moves the walk to 54.
    k += step + skip;
  }
  return 1;
}

}  // namespace

void SetReferenceDrawingSource(ReferenceDrawingSource* source) { g_source = source; }
ReferenceDrawingSource* GetReferenceDrawingSource() { return g_source; }

void SetEllipsePolylineMaker(EllipsePolylineMaker maker) {
  // Null brings the default back, so the walks can call the pointer without a test.
  g_ellipse_maker = maker ? maker : &DefaultEllipsePolyline;
}

RecordBuffer DefaultEllipsePolyline(const PrimitiveRecord* e, int available) {
  // The document's own division rule: the full turn in the setting's
  // number of divisions, the arc's ends at its parametric angles.
  if (available < 2 || !IsEllipse(e->type())) return RecordBuffer();
  namespace f = geometry::fields::ellipse;
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones. The caller leaves the ellipse in place on an empty buffer.
  if (!(Get(e, f::xr) > 0) || !(Get(e, f::yr) > 0)) return RecordBuffer();
  return e->type() == geometry::OBJ_ELLIPSE ? document::MakeEllipsePolyline(e, 0)
                                            : document::MakeEllipticArcPolyline(e, 0);
}

int MergeBlockDefinitions(COrvaneDoc* doc, const COrvaneDoc& other) {
  document::BlockTable& table = doc->block_table();
  const document::BlockTable& from = const_cast<COrvaneDoc&>(other).block_table();
  // Reserves room as if no name were shared, so the loop cannot run out of entries. With 90 of 100
  // entries used, 10 incoming ones already trigger the resize, to 150.
  if (from.count() >= table.capacity() - table.count() &&
      !doc->ResizeBlockTable(table.count() + from.count() + 50))
    return -1;
  for (int i = 0; i < from.count(); ++i) {
    const document::BlockDefinition* entry = from.entry(i);
    // On a shared name this drawing's definition wins and the other one is not copied.
    if (table.Find(document::BlockName(*entry)) >= 0) continue;
    const int index = table.count();
    *table.entry(index) = *entry;
    RecordBuffer* records = table.records(index);
    const RecordBuffer* source = from.records(i);
    const int count = document::BlockRecordCount(*entry);
    // One record beyond the count is copied for the end marker, cut to what the source buffer
    // holds; a missing source gives 0. For 8 records up to 9 are copied into room for 10.
    const int readable = source ? std::min(count + 1, source->capacity()) : 0;
    if (count >= 0 && records->Reallocate(count + 2)) {
      if (readable > 0) std::memcpy(records->data(), source->data(), static_cast<std::size_t>(readable) * 64);
      records->set_count(std::min(count, records->capacity()));
    } else {
      // A negative count or failed allocation leaves the definition in the table under its name
      // with no records, and the merge goes on.
      document::SetBlockRecordCount(table.entry(index), 0);
    }
    table.set_count(index + 1);
  }
  return 0;
}

int ExpandNestedReference(COrvaneDoc* doc, int package, int* changed, int* inserted,
                          const FlattenSwitches& what, ReferenceDrawingSource* source) {
  // The chain starts at this package alone, so it must stand at the top level; a package around it
  // would not have its count raised.
  std::vector<int> chain{package};
  return ExpandInside(doc, &chain, changed, inserted, what, source);
}

int ExpandReferencesOnce(COrvaneDoc* doc, int* changed, const FlattenSwitches& what,
                         ReferenceDrawingSource* source) {
  // Taken once, so that objects added behind the old end wait for the next pass.
  int end = doc->used_count();
  for (int i = 0; i < end && i < doc->used_count();) {
    const PrimitiveRecord& r = doc->records()[i];
    const std::uint8_t type = r.type();
    if (type == geometry::EMARK) break;
    const int step = StepAt(*doc, i);
    if (what.ellipses && IsEllipse(type) && geometry::IsLive(r)) {
      RecordBuffer poly = g_ellipse_maker(&r, Available(*doc, i));
      if (!poly.empty()) {
        if (doc->AddPrimitive(poly.count(), poly.data()) < 0) return 0;
        doc->RecordAt(i)->set_type(geometry::OBJ_FREE);
        ++*changed;
      }
    } else if (IsReferenceToExpand(what, type) && geometry::IsLive(r)) {
      RecordBuffer records;
      std::unique_ptr<HiddenDrawing> hidden;
      const Outcome outcome = BuildSymbolPackage(doc, i, source, &records, &hidden);
      if (outcome == Outcome::kNoMemory) return 0;
      if (outcome == Outcome::kReplaced) {
        const int at = doc->AddPrimitive(records.count(), records.data());
        if (at < 0) return 0;
        if (!FinishSymbol(doc, i, at, *hidden)) return 0;
        ++*changed;
      }
    } else if (((what.dimensions && type == geometry::OBJ_DIM) ||
                (what.leaders && type == geometry::OBJ_LEADER)) &&
               geometry::IsLive(r)) {
      if (ReplaceOwner(doc, i)) ++*changed;
    } else if (IsExpandablePackage(r)) {
      int inserted = 0;
      if (!ExpandNestedReference(doc, i, changed, &inserted, what, source)) return 0;
      // Insertions push the rest of the old range up. With an end of 100, a package that gains 30
      // records moves it to 130, and the last old objects are still reached.
      end += inserted;
      i += StepAt(*doc, i);  // the package with what was inserted into it
      continue;
    }
    i += step;
  }
  return 1;
}

int FlattenForExport(COrvaneDoc* doc, int mode, ReferenceDrawingSource* source) {
  FlattenSwitches what;
  // Only the JWC mode differs; the others all use the default switches, with overlay references
  // kept.
  what.ellipses = mode != kFlattenJwc;
  return ExpandReferencesForExport(doc, what, source);
}

int ExpandReferencesForExport(COrvaneDoc* doc, const FlattenSwitches& what, ReferenceDrawingSource* source) {
  try {
    doc->Compact();
    doc->ValidateRecords(~0);
    int changed = 0;
    int ok = ExpandReferencesOnce(doc, &changed, what, source);
    // A symbol nested three deep takes three passes to open, and a fourth that changes nothing
    // ends the loop. Reaching the limit is no failure: the result is still 1, with the remaining
    // references in the drawing.
    for (int pass = 0; ok && changed > 0 && pass < kMaxFurtherPasses; ++pass) {
      doc->Compact();
      doc->ValidateRecords(~0);
      changed = 0;
      ok = ExpandReferencesOnce(doc, &changed, what, source);
    }
    // Also runs after a pass that returned 0, but not after a bad_alloc, which goes straight to
    // the handler.
    doc->Compact();
    doc->ValidateRecords(~0);
    return ok;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace fileio
