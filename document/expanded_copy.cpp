// Building the expanded copy and putting it in the document's place.
#include "document/expanded_copy.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "document/doc_services.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/linked_file_paths.h"
#include "geometry/matrix.h"
#include "geometry/record_walk.h"

namespace document {

using namespace geometry;

// Replaces symbol and overlay references by the placed contents of the drawings they refer to, so
// that a reader of the records meets plain primitives. CopyBuilder first assigns material numbers
// and light slots to the referenced drawings, when tables are carried, then appends the records
// recursively into a new buffer. BeginReferenceExpansion puts that buffer in the document's place
// and keeps the original records until EndReferenceExpansion. MakeExpandedDrawing gives the copy
// to a separate drawing instead, and ExpansionSuspension brings the original records back for a
// scope.
std::uint32_t RenderTables::LightKind(int number) const {
  // Besides the slot range, the table's real size is checked, so a shorter table gives 0 instead
  // of a read past its end.
  if (number < 0 || number >= kLightSlots ||
      static_cast<std::size_t>(number + 1) * kLightRecordSize > lights.size())
    return 0;
  // The kind is the 32-bit value at byte 36 of the light's record; 0 marks a free slot, which is
  // what CollectLights searches for.
  return le::Load<std::uint32_t>(light(number) + 36);
}

bool RenderTables::LightDefined(int number) const { return LightKind(number) != 0; }

RenderTables::RenderTables() { Reset(); }

// Light slot 0 stays all zero and therefore undefined, as the loop starts at 1. Material 0 gets
// the base material, the others the ordinary default.
void RenderTables::Reset() {
  std::fill(lights.begin(), lights.end(), 0);
  render::LightRecord light;
  render::InitLight(&light);
  for (int i = 1; i < kLightSlots; ++i) render::RecordToBytes(light, this->light(i));
  render::MaterialRecord material;
  render::InitBaseMaterial(&material);
  render::RecordToBytes(material, this->material(0));
  render::InitMaterial(&material);
  for (int i = 1; i < kMaterialSlots; ++i) render::RecordToBytes(material, this->material(i));
  render::FogRecord fog_record;
  render::InitFog(&fog_record);
  render::RecordToBytes(fog_record, fog.data());
  render::BackgroundRecord background_record;
  render::InitBackground(&background_record);
  render::RecordToBytes(background_record, background.data());
}

// Doubles up to 999,999 records and adds 200,000 beyond that, but never gives less than the need
// plus 1000. Capacity 500 with 10 appended gives 1510, 5000 gives 10,000, and 2,000,000 gives
// 2,200,000. The sums are made in 64 bits and cut at the end, so they cannot overflow an int.
int NextExpandedCapacity(int capacity, int appended) {
  const long long at_least = static_cast<long long>(capacity) + appended + 1000;
  const long long grown =
      capacity > 999999 ? static_cast<long long>(capacity) + 200000 : 2LL * capacity;
  return static_cast<int>(std::min<long long>(std::max(grown, at_least), 0x7FFFFFF0));
}

namespace {

// Nested references deeper than this are left out: a drawing that refers
// to itself would otherwise never end.
constexpr int kMaxReferenceDepth = 16;

// Maps the material numbers of one referenced drawing, found by its path, to numbers in the
// expanded copy; 0 means no mapping. `copied` keeps the definitions from being copied again for a
// second reference to the same drawing.
struct MaterialRemap {
  std::string path;
  std::uint16_t table[256] = {};
  bool copied = false;
};

// The same for light numbers: each entry is the slot of the carried tables that received the
// light, or 0 for none.
struct LightRemap {
  std::string path;
  std::uint8_t table[256] = {};
};

// An overlay is shown when bit 0 of its flag is clear, printed when bit 1 is.
bool OverlayShown(const PrimitiveRecord& r, bool for_printing) {
  return !(r.bytes[17] & (for_printing ? 0x02 : 0x01));
}

// Builds one copy and is then done, as TakeCopy moves the buffer out. The document, the state and
// the callback are held by reference and must outlive the builder.
class CopyBuilder {
 public:
  using Referenced = std::function<const COrvaneDoc*(const PrimitiveRecord*)>;

  CopyBuilder(const COrvaneDoc& doc, ReferenceExpansion& state, const Referenced& referenced,
              bool carry, bool for_printing, bool hidden_layers)
      : doc_(doc),
        state_(state),
        referenced_(referenced),
        carry_(carry),
        printing_(for_printing),
        hidden_(hidden_layers) {}

  // With carried tables there are two passes over the records. The first must finish before
  // anything is appended, because Put rewrites material and light numbers through the tables it
  // fills, and the extended material table is sized by the last number given out.
  bool Build(int start) {
    const int used = doc_.used_count();
    const PrimitiveRecord* records = doc_.records();
    if (carry_) {
      state_.next_material = kFirstReferenceMaterial;
      for (int i = std::max(start, 0); i < used && records[i].type() != EMARK;) {
        const PrimitiveRecord& r = records[i];
        // A record count that reaches past the used records is cut, so a damaged last primitive is
        // not read beyond the end.
        const int n = std::min(RecordStep(r), used - i);
        // Steps over the header alone, so that references among the package's members are met by
        // this loop too.
        if (r.type() == OBJ_PACKAGE && r.bytes[16] == 0) {
          i += 1;
          continue;
        }
        if (IsLive(r) && ((r.type() == OBJ_SYMBOL && Visible(doc_, r)) ||
                          (r.type() == OBJ_OVERLAY && OverlayShown(r, printing_)))) {
          CollectMaterials(records + i, n, 0);
          CollectLights(records + i, n, 0);
        }
        i += n;
      }
      if (!AllocExtendedMaterials()) return false;
    }
    // One record more than the drawing uses, which leaves a place for the end marker.
    if (!copy_.Reallocate(std::max(used, 1) + 1)) return false;
    for (int i = std::max(start, 0); i < used && records[i].type() != EMARK;) {
      const PrimitiveRecord& r = records[i];
      const int n = std::min(RecordStep(r), used - i);
      const bool take = IsLive(r) && (r.type() == OBJ_OVERLAY ? OverlayShown(r, printing_)
                                                               : Visible(doc_, r));
      // Running out of memory fails the whole build: a partial copy would
      // let renders and prints silently miss primitives.
      if (take && !Append(records + i, n, nullptr, nullptr, 0)) return false;
      i += n;
    }
    // Room for the end marker only: a copy that expanded nothing fits in
    // the records reserved above, and a step of growth here would take a
    // copy's worth of fresh pages (or 200,000 records) for nothing.
    return Reserve(0) && copy_.AppendEndMarker();
  }

  RecordBuffer TakeCopy() { return std::move(copy_); }

 private:
  // Overlays at the top level do not come through here when records are taken: they go by their
  // own flag, not by their layer.
  bool Visible(const COrvaneDoc& doc, const PrimitiveRecord& r) const {
    return hidden_ || !doc.IsLayerHidden(r.layer());
  }

  bool Reserve(int extra) {
    // The comparison is strict so that one record stays free for the end marker. With 100 records
    // in a capacity of 101, Reserve(0) passes, while Reserve(1) grows the buffer to 1102.
    if (copy_.count() + extra < copy_.capacity()) return true;
    const int capacity = NextExpandedCapacity(copy_.capacity(), extra);
    const int limit = state_.capacity_limit_for_testing;
    // A positive limit makes growth beyond it fail just as a lack of memory would.
    if (limit > 0 && capacity > limit) return false;
    return copy_.Reallocate(capacity);
  }

  // The last step for records that go into the copy, apart from the headers of kept packages.
  // Numbers are rewritten in the copy only, never in the source records.
  bool Put(const PrimitiveRecord* r, int n, const std::uint16_t* materials,
           const std::uint8_t* lights) {
    if (n <= 0) return true;
    if (!Reserve(n)) return false;
    const int from = copy_.count();
    copy_.Append(r, n);
    if (!carry_) return true;
    for (int i = from; i < copy_.count(); ++i) {
      PrimitiveRecord& c = copy_[i];
      if (c.type() == 0 || c.type() >= kFirstSystemType) continue;
      const int own = c.material();
      // Material 0 is never remapped, and a number without a mapping stays as it is. Records of
      // the document itself come with a null table and keep their numbers.
      const int mapped = materials && own != 0 && materials[own] != 0 ? materials[own] : own;
      c.Set<std::uint16_t>(10, static_cast<std::uint16_t>(mapped));
      // The mask keeps the index inside the 256 entries. A light that found no slot gets number 0.
      if (c.type() == OBJ_LIGHT && lights != nullptr)
        c.Set<std::uint16_t>(20, lights[c.Get<std::uint16_t>(20) & 0xFF]);
    }
    return true;
  }

  // Returns false only when the copy cannot grow; a primitive that is left out on purpose returns
  // true, so the build goes on. `depth` counts the references entered so far, not the packages.
  bool Append(const PrimitiveRecord* r, int n, const std::uint16_t* materials,
              const std::uint8_t* lights, int depth) {
    switch (r->type()) {
      case OBJ_POINT:
      case OBJ_LINE:
      case OBJ_CIRCLE:
      case OBJ_ARC:
      case OBJ_ELLIPSE:
      case OBJ_EARC:
      case OBJ_POLYLINE: {
        // The shadow pass takes 2D primitives unchanged. Otherwise they are converted to 3D or,
        // without convert_2d, left out.
        if (state_.shadow_pass) return Put(r, n, materials, lights);
        if (!state_.convert_2d) return true;
        RecordBuffer solid = ConvertTo3D(r, n, 0);
        if (solid.empty()) return true;
        return Put(solid.data(), std::min<int>(solid[0].nrec(), solid.count()), materials, lights);
      }
      case OBJ_3DPOLY:
      case OBJ_3DLINE:
      case OBJ_3DHOLE:
      case OBJ_CAMERA:
      case OBJ_LIGHT:
        return Put(r, n, materials, lights);
      case OBJ_SYMBOL:
      case OBJ_OVERLAY:
        return AppendContents(r, n, depth);
      case OBJ_PACKAGE: {
        if (state_.keep_packages) return AppendPackage(r, n, materials, lights, depth);
        for (PrimitiveSpan s : WalkMembers(r, 0, n)) {
          // The member is copied first because its layer and group are about to change, and the
          // source records must stay as they are. Dissolving the package gives each member the
          // package's layer and group.
          std::vector<PrimitiveRecord> member(r + s.index, r + s.index + s.count);
          PrimitiveRecord& m = member[0];
          m.set_attr(static_cast<std::uint16_t>((m.attr() & ~kLayerMask) | r->layer()));
          m.set_group(r->group());
          if (!Append(member.data(), s.count, materials, lights, depth)) return false;
        }
        return true;
      }
      default:
        return true;
    }
  }

  // The package as it is: its header, then its members with their own
  // layers, the header's count made to cover what the members became. A
  // package grown beyond a record count is dissolved (its header freed).
  bool AppendPackage(const PrimitiveRecord* r, int n, const std::uint16_t* materials,
                     const std::uint8_t* lights, int depth) {
    if (!Reserve(1)) return false;
    // Kept as an index, not a pointer: appending the members may reallocate the buffer and move
    // the header.
    const int header = copy_.count();
    copy_.Append(r, 1);
    for (PrimitiveSpan s : WalkMembers(r, 0, n))
      if (!Append(r + s.index, s.count, materials, lights, depth)) return false;
    // The span counts the header too: a header followed by members that became 5 records gives 6.
    // It can be smaller than the original when members were left out.
    const int span = copy_.count() - header;
    if (span <= 0xFFFF) {
      copy_[header].set_nrec(static_cast<std::uint16_t>(span));
    } else {
      copy_[header].set_type(OBJ_FREE);
      copy_[header].set_nrec(1);
    }
    return true;
  }

  // The path is the key of the remap tables, so collecting and appending must both get it from
  // here to find the same entry.
  std::string PathOf(const PrimitiveRecord* reference, int n) const {
    if (state_.reference_path) return state_.reference_path(reference, n);
    std::string absolute, relative;
    MakeLinkedFilePaths(reference, n, &absolute, &relative);
    return absolute;
  }

  bool AppendContents(const PrimitiveRecord* ref, int n, int depth) {
    const COrvaneDoc* source = referenced_ ? referenced_(ref) : nullptr;
    // An unavailable drawing, too deep a nesting or a reference without its two placement records
    // adds nothing and is not a failure. The test for 3 records guards the reads of ref[1] and
    // ref[2] below.
    if (source == nullptr || depth >= kMaxReferenceDepth || n < 3) return true;
    const std::uint16_t* materials = nullptr;
    const std::uint8_t* lights = nullptr;
    if (carry_) {
      const std::string path = PathOf(ref, n);
      // These pointers stay valid through the recursion, because entries are inserted into the two
      // lists only while collecting, before the first record is appended.
      if (MaterialRemap* m = FindMaterials(path)) materials = m->table;
      if (LightRemap* l = FindLights(path)) lights = l->table;
    }
    const PrimitiveRecord& place = ref[1];
    const double x = place.Get<double>(16), y = place.Get<double>(24), z = place.Get<double>(32);
    const double xs = place.Get<double>(40), ys = place.Get<double>(48), zs = place.Get<double>(56);
    const double xr = ref[2].Get<double>(16), yr = ref[2].Get<double>(24);
    const double zr = ref[2].Get<double>(32);
    Matrix4x4 m;
    SetIdentity4x4(&m);
    // The arguments are all doubles, so a swapped pair would compile: zr stands before xr and yr,
    // and zs comes last, here and in TransformRecord.
    COrvaneDoc::BuildPlacementMatrix(&m, x, y, z, xs, ys, zr, xr, yr, zs);
    const int mode = ref->bytes[18];
    const bool symbol = ref->type() == OBJ_SYMBOL;
    const PrimitiveRecord* records = source->records();
    const int used = source->used_count();
    for (int i = 0; i < used && records[i].type() != EMARK;) {
      const PrimitiveRecord& r = records[i];
      const int count = std::min(RecordStep(r), used - i);
      // Advanced before the tests, so each `continue` below still moves on to the next primitive.
      i += count;
      if (r.type() < 1 || r.type() >= kFirstSystemType) continue;
      // The layers hidden in the referenced drawing count for a symbol in mode 1 and for an
      // overlay in mode 0. Mode 2 asks the reference's own list of layers instead, and other
      // combinations take every layer.
      if (((symbol && mode == 1) || (!symbol && mode == 0)) && source->IsLayerHidden(r.layer()))
        continue;
      if (mode == 2 && !IsOverlayLayerShown(ref, n, r.layer())) continue;
      // A copy is placed: the cached drawing stays as it is.
      std::vector<PrimitiveRecord> copy(&r, &r + count);
      PrimitiveRecord& head = copy[0];
      // The contents take the layer and group of the reference; the attribute bits outside the
      // layer mask are kept.
      head.set_attr(static_cast<std::uint16_t>((head.attr() & ~kLayerMask) | ref->layer()));
      head.set_group(ref->group());
      doc_.TransformRecord(copy.data(), m, xs, ys, zr, xr, yr, zs);
      // A nested reference has been through the transform as well, so its contents are placed by
      // the values it holds after that, and the placements add up level by level.
      if (!Append(copy.data(), count, materials, lights, depth + 1)) return false;
    }
    // Done once the contents are in, and only for a drawing whose numbers were collected
    // beforehand.
    if (carry_) CopyMaterials(ref, n, *source);
    return true;
  }

  MaterialRemap* FindMaterials(const std::string& path) {
    for (MaterialRemap& m : materials_)
      if (!path.empty() && m.path == path) return &m;
    return nullptr;
  }
  LightRemap* FindLights(const std::string& path) {
    for (LightRemap& l : lights_)
      if (!path.empty() && l.path == path) return &l;
    return nullptr;
  }

  // Symbol references at the top of a referenced drawing.
  template <typename Visit>
  static void ForEachSymbol(const COrvaneDoc& source, Visit visit) {
    const PrimitiveRecord* records = source.records();
    const int used = source.used_count();
    for (int i = 0; i < used && records[i].type() != EMARK;) {
      const int count = std::min(RecordStep(records[i]), used - i);
      if (records[i].type() == OBJ_SYMBOL) visit(records + i, count);
      i += count;
    }
  }

  // Gives each material number used in the referenced drawing the next free number, in order of
  // first use. If materials 7, 3 and 7 are met, 7 gets the next number, 3 the one after, and the
  // second 7 changes nothing. A second reference to the same path reuses the entry.
  void CollectMaterials(const PrimitiveRecord* ref, int n, int depth) {
    const COrvaneDoc* source = referenced_ ? referenced_(ref) : nullptr;
    const std::string path = PathOf(ref, n);
    if (source == nullptr || path.empty() || depth >= kMaxReferenceDepth) return;
    if (FindMaterials(path) == nullptr) {
      // The insertion may move the other entries, so `entry` is taken after it and is not used
      // again once the nested symbols below insert their own.
      materials_.insert(materials_.begin(), MaterialRemap{path});
      MaterialRemap& entry = materials_.front();
      const PrimitiveRecord* records = source->records();
      for (int i = 0; i < source->used_count(); ++i) {
        const PrimitiveRecord& r = records[i];
        if (r.type() < 1 || r.type() >= kFirstSystemType || r.material() == 0) continue;
        // Numbers are stored in 16 bits; 0xFFFE is the last one given out, and later materials
        // stay unmapped.
        if (entry.table[r.material()] == 0 && state_.next_material < 0xFFFF)
          entry.table[r.material()] = static_cast<std::uint16_t>(state_.next_material++);
      }
    }
    // Of the nested references, only symbols lying directly in an overlay's drawing are followed.
    if (ref->type() == OBJ_OVERLAY)
      ForEachSymbol(*source, [&](const PrimitiveRecord* s, int count) {
        CollectMaterials(s, count, depth + 1);
      });
  }

  // Copies definitions from the source's tables to the numbers collected for it. A target that
  // does not fit in the extended table is passed over.
  void CopyMaterials(const PrimitiveRecord* ref, int n, const COrvaneDoc& source) {
    MaterialRemap* entry = FindMaterials(PathOf(ref, n));
    if (entry == nullptr || entry->copied) return;
    const RenderTables& from = source.reference_expansion().tables;
    for (int m = 1; m < 200; ++m) {
      const int to = entry->table[m];
      if (to == 0) continue;
      const std::size_t at = static_cast<std::size_t>(to) * kMaterialRecordSize;
      if (at + kMaterialRecordSize <= state_.extended_materials.size())
        std::memcpy(state_.extended_materials.data() + at, from.material(m), kMaterialRecordSize);
    }
    entry->copied = true;
  }

  // Lights go into free slots of the document's own tables, which changes them in place; this is
  // why BeginReferenceExpansion saves the tables first.
  void CollectLights(const PrimitiveRecord* ref, int n, int depth) {
    const COrvaneDoc* source = referenced_ ? referenced_(ref) : nullptr;
    const std::string path = PathOf(ref, n);
    if (source == nullptr || path.empty() || depth >= kMaxReferenceDepth) return;
    if (FindLights(path) == nullptr) {
      lights_.insert(lights_.begin(), LightRemap{path});
      LightRemap& entry = lights_.front();
      const RenderTables& theirs = source->reference_expansion().tables;
      RenderTables& ours = state_.tables;
      const PrimitiveRecord* records = source->records();
      for (int i = 0; i < source->used_count(); ++i) {
        if (records[i].type() != OBJ_LIGHT) continue;
        const int c = records[i].Get<std::uint16_t>(20);
        // Lights that share a number share one slot, so a number already mapped is skipped, as is
        // one the source does not define.
        if (c <= 0 || c >= 256 || entry.table[c] != 0 || c >= kLightSlots ||
            !theirs.LightDefined(c))
          continue;
        for (int slot = 1; slot < 200; ++slot) {
          // The copied record makes its slot defined, so the next search goes past it. If slots 1
          // and 2 are taken, the first light gets 3 and the next one 4.
          if (ours.LightDefined(slot)) continue;
          std::memcpy(ours.light(slot), theirs.light(c), kLightRecordSize);
          entry.table[c] = static_cast<std::uint8_t>(slot);
          break;
        }
      }
    }
    if (ref->type() == OBJ_OVERLAY)
      ForEachSymbol(*source, [&](const PrimitiveRecord* s, int count) {
        CollectLights(s, count, depth + 1);
      });
  }

  bool AllocExtendedMaterials() {
    state_.extended_materials.clear();
    // Room for every number given out plus a full set of the document's own materials, so that the
    // copy below fits.
    const std::size_t size = static_cast<std::size_t>(state_.next_material) * kMaterialRecordSize +
                             kMaterialSlots * kMaterialRecordSize;
    try {
      state_.extended_materials.assign(size, 0);
    } catch (const std::bad_alloc&) {
      materials_.clear();
      lights_.clear();
      return false;
    }
    // The document's own materials come first, so their numbers index the extended table
    // unchanged.
    std::memcpy(state_.extended_materials.data(), state_.tables.materials.data(),
                state_.tables.materials.size());
    return true;
  }

  const COrvaneDoc& doc_;
  ReferenceExpansion& state_;
  const Referenced& referenced_;
  bool carry_, printing_, hidden_;
  RecordBuffer copy_;
  std::vector<MaterialRemap> materials_;
  std::vector<LightRemap> lights_;
};

}  // namespace

ReferenceExpansion& COrvaneDoc::reference_expansion() {
  if (!expansion_) expansion_ = std::make_shared<ReferenceExpansion>();
  return *expansion_;
}

// A const call also creates the state on first use, so callers never have to test for a missing
// one.
const ReferenceExpansion& COrvaneDoc::reference_expansion() const {
  if (!expansion_) expansion_ = std::make_shared<ReferenceExpansion>();
  return *expansion_;
}

// Asks without creating the state, so a drawing that was never expanded stays without one.
bool COrvaneDoc::IsReferenceExpansionActive() const {
  return expansion_ != nullptr && expansion_->active;
}

namespace {

// The expanded copy of `doc` by the rules of `state`, which takes the
// carried tables; without capacity when it cannot be made.
RecordBuffer BuildExpandedCopy(const COrvaneDoc& doc, ReferenceExpansion& state,
                               const CopyBuilder::Referenced& referenced, int start,
                               int carry_tables, int for_printing, int hidden_layers) {
  // Holds for this build only. Running out of memory is caught below, so the flag is cleared on
  // that path too.
  state.shadow_pass = DocumentApplication().CurrentCommandKeyword() == kShadowCommand ? 1 : 0;
  RecordBuffer copy;
  {
    CopyBuilder builder(doc, state, referenced, carry_tables != 0, for_printing != 0,
                        hidden_layers != 0);
    try {
      if (builder.Build(start)) copy = builder.TakeCopy();
    } catch (const std::bad_alloc&) {
      copy = RecordBuffer();  // out of memory: no copy
    }
  }
  state.shadow_pass = 0;
  return copy;
}

}  // namespace

// Returns 1 when the copy is in place and 0 when it could not be made or one is already active. A
// caller that gets 0 must not call EndReferenceExpansion, or it would end an expansion begun by
// someone else.
int COrvaneDoc::BeginReferenceExpansion(int start, int carry_tables, int for_printing,
                                        int hidden_layers) {
  ReferenceExpansion& state = reference_expansion();
  if (state.active) return 0;
  if (carry_tables) {
    // At most four saved sets are kept; a fifth pushes out the oldest.
    if (state.saved_tables.size() >= 4) state.saved_tables.erase(state.saved_tables.begin());
    state.saved_tables.push_back(state.tables);
  }
  RecordBuffer copy = BuildExpandedCopy(*this, state, referenced_document_, start, carry_tables,
                                        for_printing, hidden_layers);
  if (copy.capacity() == 0) {
    // Collecting may already have put lights into the tables, so the set just saved is taken back
    // and the document is as before.
    if (carry_tables) {
      state.tables = std::move(state.saved_tables.back());
      state.saved_tables.pop_back();
      state.extended_materials.clear();
    }
    return 0;
  }
  NoteRecordsChanged();
  // The original records are moved, not copied, and wait in the state together with their live
  // count.
  state.kept = std::move(records_);
  state.kept_live = live_count_;
  records_ = std::move(copy);
  live_count_ = records_.count();
  state.active = true;
  return 1;
}

// Uses the document's own conversion settings but carries no tables. The result is null if the
// document is already expanded or memory runs out.
std::unique_ptr<COrvaneDoc> MakeWorkingExpandedCopy(const COrvaneDoc& doc) {
  const ReferenceExpansion& rules = doc.reference_expansion();
  return doc.MakeExpandedDrawing(0, rules.convert_2d, rules.keep_packages);
}

// Leaves the records and tables of this document alone: the new drawing gets its own copy of the
// tables, and lights collected from references go into that copy.
std::unique_ptr<COrvaneDoc> COrvaneDoc::MakeExpandedDrawing(int carry_tables, int convert_2d,
                                                            int keep_packages) const {
  if (IsReferenceExpansionActive()) return nullptr;
  std::unique_ptr<COrvaneDoc> drawing;
  try {
    drawing = std::make_unique<COrvaneDoc>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const ReferenceExpansion& own = reference_expansion();
  ReferenceExpansion& state = drawing->reference_expansion();
  state.tables = own.tables;
  state.reference_path = own.reference_path;
  state.capacity_limit_for_testing = own.capacity_limit_for_testing;
  state.convert_2d = convert_2d;
  state.keep_packages = keep_packages;
  // Starts at the first record, with the screen's overlay flag, and leaves out records on hidden
  // layers.
  RecordBuffer copy =
      BuildExpandedCopy(*this, state, referenced_document_, 0, carry_tables, 0, 0);
  if (copy.capacity() == 0) return nullptr;
  drawing->records_ = std::move(copy);
  drawing->live_count_ = drawing->records_.count();
  // Its records are the copy, with nothing kept behind them: whatever
  // expands a drawing before reading it takes them as they are.
  state.active = true;
  // The attribute tables are copied by value, so later changes in either drawing do not show in
  // the other.
  for (auto [from, to] : {std::pair{layers_.get(), drawing->layers_.get()},
                          std::pair{colors_.get(), drawing->colors_.get()},
                          std::pair{ltypes_.get(), drawing->ltypes_.get()},
                          std::pair{widths_.get(), drawing->widths_.get()}})
    std::copy_n(from, kAttributeTableSize, to);
  std::copy_n(extents_, 6, drawing->extents_);
  drawing->material_by_layer_ = material_by_layer_;
  drawing->exact_text_extents_ = exact_text_extents_;
  drawing->background_color_ = background_color_;
  return drawing;
}

// Drops the expanded copy, with any change made to it, and puts the original records back.
// `restore_tables` has to match `carry_tables` of the beginning call: without a set saved there,
// an older one would be taken from the list.
int COrvaneDoc::EndReferenceExpansion(int restore_tables) {
  if (!IsReferenceExpansionActive()) return 0;
  ReferenceExpansion& state = *expansion_;
  state.active = false;
  NoteRecordsChanged();
  records_ = std::move(state.kept);
  live_count_ = state.kept_live;
  // Leaves the moved-from buffer in a definite empty state.
  state.kept = RecordBuffer();
  if (restore_tables) {
    state.extended_materials.clear();
    state.extended_materials.shrink_to_fit();
    if (!state.saved_tables.empty()) {
      state.tables = std::move(state.saved_tables.back());
      state.saved_tables.pop_back();
    }
  }
  return 1;
}

// Does nothing when no expansion is active. During a suspension the state still counts as active,
// so BeginReferenceExpansion goes on returning 0.
ExpansionSuspension::ExpansionSuspension(COrvaneDoc& doc) : doc_(doc) {
  if (!doc_.IsReferenceExpansionActive()) return;
  doc_.SwapExpandedRecords();
  suspended_ = true;
}

// Swaps back only if the constructor swapped, so the expansion must not be ended in between.
ExpansionSuspension::~ExpansionSuspension() {
  if (suspended_) doc_.SwapExpandedRecords();
}

// Its own inverse: a second call restores the first state. The live count moves with the records
// it belongs to.
void COrvaneDoc::SwapExpandedRecords() {
  ReferenceExpansion& state = reference_expansion();
  NoteRecordsChanged();
  std::swap(records_, state.kept);
  std::swap(live_count_, state.kept_live);
}

}  // namespace document
