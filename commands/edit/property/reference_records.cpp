#include "commands/edit/property/reference_records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <tuple>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/record_fields.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;

namespace {

// Records before the path chain: head, placement, rotations (and the layer
// set of symbols and overlays).
constexpr int kPlacedRecords = 3;

constexpr int kFlagsByte = 17;
constexpr int kLayerModeByte = 18;
constexpr int kTransparencyByte = 22;
constexpr int kMaskColorOffset = 24;

// Byte offsets of the nine doubles, in the blocks' field order.
constexpr int kReferenceDoubles[9] = {80, 88, 96, 104, 112, 120, 144, 152, 160};

// The nine doubles of each block lie one after the other, in that order.
template <typename Block>
constexpr bool DoublesInOrder() {
  return offsetof(Block, z_rotation) == offsetof(Block, x) + 8 * sizeof(double);
}
static_assert(DoublesInOrder<OverlayPageData>() && DoublesInOrder<SymbolPageData>() &&
              DoublesInOrder<ImagePageData>());

double DoubleAt(const PrimitiveRecord* head, int offset) {
  return head[offset / 64].Get<double>(offset % 64);
}
void SetDoubleAt(PrimitiveRecord* head, int offset, double value) {
  head[offset / 64].Set<double>(offset % 64, value);
}

void TakePath(bool first, const std::string& value, char (&slot)[kReferencePathBytes],
              std::int32_t* state) {
  const std::string_view cut = platform::TruncateCp932(value, kReferencePathBytes - 1);
  if (first)
    CopyReferencePath(cut, slot);
  else if (!platform::EqualsCp932NoCase(cut, slot))
    *state = kFieldMixed;
}

// The common part of the three loaders: the nine doubles and the path
// strings. False when the primitive lacks its placement records (every
// value then shows empty).
template <typename Block>
bool TakePlacement(const PrimitiveRecord* head, int count, bool first, Block* b) {
  if (count < kPlacedRecords) {
    for (std::int32_t& s : b->state) s = kFieldMixed;
    return false;
  }
  double* values = &b->x;
  for (int f = 0; f < 9; ++f)
    Take(first, DoubleAt(head, kReferenceDoubles[f]), values + f, &b->state[f]);
  std::string name, folder, second;
  geometry::ReadLinkedFileStrings(head, count, &name, &folder, &second);
  TakePath(first, name, b->file_name, &b->state[Block::kFileName]);
  TakePath(first, folder, b->folder, &b->state[Block::kFolder]);
  TakePath(first, second, b->second_folder, &b->state[Block::kSecondFolder]);
  return true;
}

int Bit(const PrimitiveRecord* head, int bit) { return (head->bytes[kFlagsByte] >> bit) & 1; }

void SetBit(PrimitiveRecord* head, int bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  head->bytes[kFlagsByte] = static_cast<std::uint8_t>(on ? head->bytes[kFlagsByte] | mask
                                                         : head->bytes[kFlagsByte] & ~mask);
}

bool AnyChanged(const std::int32_t* state, int fields) {
  for (int f = 0; f < fields; ++f)
    if (state[f] == kFieldChanged) return true;
  return false;
}

// The references object of the drawing, or one of its own for the writer's
// run (no caches and no picture loader: nothing can then be fetched).
class References {
 public:
  explicit References(document::COrvaneDoc* doc) : refs_(document::DocumentReferences::For(*doc)) {
    if (refs_ == nullptr) refs_ = &own_.emplace(*doc, nullptr, nullptr);
  }
  document::DocumentReferences& operator*() { return *refs_; }
  document::DocumentReferences* operator->() { return refs_; }

 private:
  std::optional<document::DocumentReferences> own_;
  document::DocumentReferences* refs_;
};

// Visits the references of a type that take part, by index; the visit may
// resize the primitive (a new path chain), so its step is read afterwards.
template <typename Visit>
void ForEachReference(document::COrvaneDoc* doc, int type, Visit visit) {
  for (int i = 0; i < doc->used_count();) {
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    if (r.type() == type && TakesPart(*doc, r)) {
      const int count = std::min(geometry::RecordStep(r), doc->used_count() - i);
      visit(i, count);
    }
    i += geometry::RecordStep(doc->records()[i]);
  }
}

// The changed doubles of `fields` (indices into the nine) through their
// operators; angles (fields 6-8 of overlays and symbols, 8 of images) are
// brought into 0..360, and a result that is not finite is not stored.
template <typename Block>
void WriteDoubles(PrimitiveRecord* head, const Block& b, std::initializer_list<int> fields,
                  std::initializer_list<int> angles) {
  const double* values = &b.x;
  for (int f : fields) {
    if (!Changed(b.state, f)) continue;
    double v = DoubleAt(head, kReferenceDoubles[f]);
    ApplyEditOperator(&v, values[f], b.op[f]);
    if (!std::isfinite(v)) continue;
    if (std::find(angles.begin(), angles.end(), f) != angles.end()) geometry::NormalizeAngleDeg(&v);
    SetDoubleAt(head, kReferenceDoubles[f], v);
  }
}

// Points the reference at `index` at the file the page names, when a file
// exists there; the relative path is taken against the drawing's own file.
template <typename Block>
void Relink(document::DocumentReferences& refs, document::COrvaneDoc* doc, int index, int count,
            const Block& b) {
  const bool name_changed = Changed(b.state, Block::kFileName);
  const bool folder_changed = Changed(b.state, Block::kFolder);
  if (!name_changed && !folder_changed) return;
  std::string name, folder, second;
  if (!geometry::ReadLinkedFileStrings(doc->records() + index, count, &name, &folder, &second))
    return;
  const std::string path =
      RelinkedPath(name, folder, name_changed, b.file_name, folder_changed, b.folder);
  if (path.empty() || static_cast<int>(path.size()) > geometry::kMaxLinkedPathBytes ||
      !document::FindStoredFile(path))
    return;  // no file there: the reference keeps its own, without a word
  std::string relative;
  if (!refs.MakeReferenceRelativePath(nullptr, path, &relative)) relative.clear();
  refs.SetReferencePath(index, path, relative);
}

}  // namespace

void CopyReferencePath(std::string_view text, char (&field)[kReferencePathBytes]) {
  const std::string_view cut = platform::TruncateCp932(text, kReferencePathBytes - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, cut.data(), cut.size());
}

std::string RelinkedPath(std::string_view stored_name, std::string_view stored_folder,
                         bool name_changed, std::string_view page_name, bool folder_changed,
                         std::string_view page_folder) {
  if (!name_changed && !folder_changed) return {};
  const std::string_view folder = folder_changed ? page_folder : stored_folder;
  const std::string_view name = name_changed ? page_name : stored_name;
  if (name.empty()) return {};
  return geometry::ComposeStoredPath({}, folder, name, {});
}

// ----- Loaders

void LoadOverlay(const PrimitiveRecord* head, int count, OverlayPageData* b) {
  using O = OverlayPageData;
  const bool first = b->count++ == 0;
  if (!TakePlacement(head, count, first, b)) return;
  Take(first, Bit(head, 0) ? 0 : 1, &b->shown, &b->state[O::kShown]);
  Take(first, Bit(head, 1) ? 0 : 1, &b->printed, &b->state[O::kPrinted]);
  Take(first, Bit(head, 3) ? 0 : 1, &b->snap, &b->state[O::kSnap]);
  Take(first, Bit(head, 2) ? 0 : 1, &b->display_color, &b->state[O::kDisplayColor]);
  Take(first, head->bytes[kLayerModeByte], &b->layer_mode, &b->state[O::kLayerMode]);
}

void LoadSymbol(const PrimitiveRecord* head, int count, SymbolPageData* b) {
  using S = SymbolPageData;
  const bool first = b->count++ == 0;
  if (!TakePlacement(head, count, first, b)) return;
  Take(first, Bit(head, 0), &b->display, &b->state[S::kDisplay]);
  Take(first, Bit(head, 3), &b->snap, &b->state[S::kSnap]);
  Take(first, head->bytes[kLayerModeByte], &b->layer_mode, &b->state[S::kLayerMode]);
}

void LoadImage(const PrimitiveRecord* head, int count, ImagePageData* b) {
  using I = ImagePageData;
  const bool first = b->count++ == 0;
  if (!TakePlacement(head, count, first, b)) return;
  Take(first, Bit(head, 0), &b->display, &b->state[I::kDisplay]);
  Take(first, Bit(head, 1), &b->alpha, &b->state[I::kAlpha]);
  Take(first, Bit(head, 2), &b->mask, &b->state[I::kMask]);
  Take(first, head->Get<std::int32_t>(kMaskColorOffset), &b->mask_color,
          &b->state[I::kMaskColor]);
  Take(first, head->bytes[kTransparencyByte], &b->transparency, &b->state[I::kTransparency]);
}

bool OverlayPageData::HasChanges() const { return AnyChanged(state, kFields); }
bool SymbolPageData::HasChanges() const { return AnyChanged(state, kFields); }
bool ImagePageData::HasChanges() const { return AnyChanged(state, kFields); }

// ----- Writers

namespace {

void StoreOverlaysWith(References& refs, document::COrvaneDoc* doc, const OverlayPageData& b) {
  using O = OverlayPageData;
  if (b.count == 0 || !b.HasChanges()) return;
  ForEachReference(doc, geometry::OBJ_OVERLAY, [&](int i, int count) {
    if (count < kPlacedRecords) return;
    WriteDoubles(doc->records() + i, b, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {6, 7, 8});
    Relink(*refs, doc, i, count, b);
    PrimitiveRecord* head = doc->records() + i;
    // Set when the page's value is not 1 (shown, printed, snap, as drawn).
    for (auto [field, value, bit] : {std::tuple{O::kShown, b.shown, 0},
                                     std::tuple{O::kPrinted, b.printed, 1},
                                     std::tuple{O::kSnap, b.snap, 3},
                                     std::tuple{O::kDisplayColor, b.display_color, 2}})
      if (Changed(b.state, field)) SetBit(head, bit, value != 1);
    if (Changed(b.state, O::kLayerMode))
      head->bytes[kLayerModeByte] = static_cast<std::uint8_t>(b.layer_mode);
    refs->GetOverlayDocument(i);
  });
}

void StoreSymbolsWith(References& refs, document::COrvaneDoc* doc, const SymbolPageData& b) {
  using S = SymbolPageData;
  if (b.count == 0 || !b.HasChanges()) return;
  ForEachReference(doc, geometry::OBJ_SYMBOL, [&](int i, int count) {
    if (count < kPlacedRecords) return;
    WriteDoubles(doc->records() + i, b, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {6, 7, 8});
    Relink(*refs, doc, i, count, b);
    PrimitiveRecord* head = doc->records() + i;
    // Set when the page's value is 1 (bounding rectangle, snap off).
    if (Changed(b.state, S::kDisplay)) SetBit(head, 0, b.display == 1);
    if (Changed(b.state, S::kSnap)) SetBit(head, 3, b.snap == 1);
    if (Changed(b.state, S::kLayerMode))
      head->bytes[kLayerModeByte] = static_cast<std::uint8_t>(b.layer_mode);
    refs->GetSymbolDocument(i);
  });
}

// The paper size of the picture at the reference's scales, when it can be
// had and is a positive finite number.
std::optional<double> PictureSize(document::DocumentReferences& refs, int index, bool x_axis) {
  double width = 0, height = 0;
  if (!refs.GetImageRecordSize(index, &width, &height)) return std::nullopt;
  const double size = x_axis ? width : height;
  if (!std::isfinite(size) || !(size > 0)) return std::nullopt;
  return size;
}

// One axis of an image: a changed scale is applied and the size follows
// from the picture; otherwise a changed size is applied and the scale
// becomes the size over the picture's size at the current scale, times that
// scale. Without a usable picture size the scale stays as it was.
void CoupleImageAxis(document::DocumentReferences& refs, document::COrvaneDoc* doc, int index,
                     const ImagePageData& b, bool x_axis) {
  using I = ImagePageData;
  const int scale_field = x_axis ? I::kXScale : I::kYScale;
  const int size_field = x_axis ? I::kXSize : I::kYSize;
  const int scale_at = kReferenceDoubles[scale_field], size_at = kReferenceDoubles[size_field];
  const double* values = &b.x;
  PrimitiveRecord* head = doc->records() + index;
  if (Changed(b.state, scale_field)) {
    double scale = DoubleAt(head, scale_at);
    ApplyEditOperator(&scale, values[scale_field], b.op[scale_field]);
    if (!std::isfinite(scale)) return;
    SetDoubleAt(head, scale_at, scale);
    if (const std::optional<double> size = PictureSize(refs, index, x_axis))
      SetDoubleAt(doc->records() + index, size_at, *size);
  } else if (Changed(b.state, size_field)) {
    double size = DoubleAt(head, size_at);
    ApplyEditOperator(&size, values[size_field], b.op[size_field]);
    if (!std::isfinite(size) || !(size > 0)) return;
    const std::optional<double> picture = PictureSize(refs, index, x_axis);
    head = doc->records() + index;
    const double scale = DoubleAt(head, scale_at);
    if (picture && std::isfinite(size / *picture * scale))
      SetDoubleAt(head, scale_at, size / *picture * scale);
    SetDoubleAt(head, size_at, size);
  }
}

void StoreImagesWith(References& refs, document::COrvaneDoc* doc, const ImagePageData& b) {
  using I = ImagePageData;
  if (b.count == 0 || !b.HasChanges()) return;
  ForEachReference(doc, geometry::OBJ_IMAGE, [&](int i, int count) {
    if (count < kPlacedRecords) return;
    WriteDoubles(doc->records() + i, b, {I::kX, I::kY, I::kZ, I::kZScale, I::kZRotation},
                 {I::kZRotation});
    CoupleImageAxis(*refs, doc, i, b, true);
    CoupleImageAxis(*refs, doc, i, b, false);
    Relink(*refs, doc, i, count, b);
    PrimitiveRecord* head = doc->records() + i;
    // Bit 0 set for the bounding rectangle, bits 1 and 2 for any nonzero value.
    if (Changed(b.state, I::kDisplay)) SetBit(head, 0, b.display == 1);
    if (Changed(b.state, I::kAlpha)) SetBit(head, 1, b.alpha != 0);
    if (Changed(b.state, I::kMask)) SetBit(head, 2, b.mask != 0);
    if (Changed(b.state, I::kMaskColor)) head->Set<std::int32_t>(kMaskColorOffset, b.mask_color);
    if (Changed(b.state, I::kTransparency))
      head->bytes[kTransparencyByte] = static_cast<std::uint8_t>(std::clamp(b.transparency, 0, 255));
    refs->GetImage(i);
  });
}

}  // namespace

void StoreOverlays(document::COrvaneDoc* doc, const OverlayPageData& b) {
  References refs(doc);
  StoreOverlaysWith(refs, doc, b);
}
void StoreSymbols(document::COrvaneDoc* doc, const SymbolPageData& b) {
  References refs(doc);
  StoreSymbolsWith(refs, doc, b);
}
void StoreImages(document::COrvaneDoc* doc, const ImagePageData& b) {
  References refs(doc);
  StoreImagesWith(refs, doc, b);
}

void StoreFileReferences(document::COrvaneDoc* doc, const PropertyPages& pages) {
  const bool overlays = pages.overlays.count > 0 && pages.overlays.HasChanges();
  const bool symbols = pages.symbols.count > 0 && pages.symbols.HasChanges();
  const bool images = pages.images.count > 0 && pages.images.HasChanges();
  if (!overlays && !symbols && !images) return;
  doc->Compact();
  References refs(doc);
  StoreOverlaysWith(refs, doc, pages.overlays);
  StoreSymbolsWith(refs, doc, pages.symbols);
  StoreImagesWith(refs, doc, pages.images);
}

}  // namespace commands::edit::property
