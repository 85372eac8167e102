/*
 * Builds, resolves and refreshes the records by which a drawing names outside files: symbols,
 * overlays and images. Such a reference is a few fixed records with the placement, followed by a
 * chain holding an absolute and a relative path. The path is looked up on disk first; drawings
 * then come from the shared caches and pictures from this object's own list. A registry leads from
 * a document to its current DocumentReferences, which lets plain hook functions reach it. Path
 * changes can alter a reference's length and move later records, so record pointers must be
 * fetched again after them.
 */
#include "document/references.h"

#include "document/expanded_copy.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <cmath>
#include <map>

#include "document/expanded_copy.h"
#include "document/extents_hooks.h"
#include "document/orvane_doc.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace document {

using geometry::PrimitiveRecord;

namespace {

// Head, position with scale, rotation, and the OBJ2_EXTLAYER record. The path chain starts at this
// offset from the head.
constexpr int kSymbolFixedRecords = 4;
constexpr int kPackageKind = 16;  // 0 plain, 1 block package
// Images have no layer record, so their chain starts one record earlier than that of symbols and
// overlays.
constexpr int kImageFixedRecords = 3;
constexpr double kMillimetresPerPixelAt72Dpi = 0.35277777777777775;
constexpr double kPixelsPerMetreAt72Dpi = 2834.645669291339;

// Folds ASCII letters byte by byte without regard to double-byte characters, so the result serves
// for matching an extension and not as a path.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SamePath(std::string_view a, std::string_view b) { return platform::EqualsCp932NoCase(a, b); }

std::string FileNameOf(std::string_view path) {
  const geometry::StoredPathPieces p = geometry::SplitStoredPath(path);
  return p.name + p.extension;
}

// Records of the primitive at index that lie in the used part of the array.
int SpanAt(const COrvaneDoc& doc, int index) {
  // The record is read before anything is checked, so the index must already lie inside the array.
  const PrimitiveRecord& r = doc.records()[index];
  // A record count running past the used part is cut: a step of 10 at index 95 with 100 records in
  // use gives 5.
  return std::min(geometry::RecordStep(r), doc.used_count() - index);
}

void PutDouble(PrimitiveRecord* r, int offset, double v) { r->Set<double>(offset, v); }

// The static inside the function is built at the first call, so it is ready whatever the order of
// static initialisation. The map does not own the objects and takes no lock: creating, destroying
// and looking them up must not overlap on different threads.
std::map<const COrvaneDoc*, DocumentReferences*>& Registry() {
  static std::map<const COrvaneDoc*, DocumentReferences*> registry;
  return registry;
}

}  // namespace

// Stored paths are CP932 text in the drawing's own form. They are converted to UTF-8 and then
// mapped to a local path; a failure at either step gives the same empty answer as a missing file.
std::optional<std::filesystem::path> FindStoredFile(std::string_view stored_path) {
  if (stored_path.empty()) return std::nullopt;
  std::string utf8;
  if (!platform::TryCp932ToUtf8(stored_path, &utf8)) return std::nullopt;
  std::optional<std::filesystem::path> local = platform::DefaultPathMapper().ToLocal(utf8);
  if (!local) return std::nullopt;
  // With an error code, a file system error makes the test fail quietly instead of throwing.
  std::error_code ec;
  // Devices, FIFOs and folders never count as referenced files.
  if (!std::filesystem::is_regular_file(*local, ec)) return std::nullopt;
  return local;
}

// Looks for the letters anywhere in the extension, so both "tif" and "TIFF" give Tiff. An
// extension that matches nothing gives no format, and LoadImageFile then does not try to load.
std::optional<ImageFormat> ImageFormatOf(std::string_view stored_path) {
  const std::string extension = Upper(geometry::SplitStoredPath(stored_path).extension);
  if (extension.find("BMP") != std::string::npos) return ImageFormat::Bmp;
  if (extension.find("JPG") != std::string::npos || extension.find("JPEG") != std::string::npos)
    return ImageFormat::Jpeg;
  if (extension.find("TIF") != std::string::npos) return ImageFormat::Tiff;
  return std::nullopt;
}

// The offsets must stay in step with MakeSymbolOrOverlay, which writes them. Three records must be
// readable from `h`; nothing is checked here.
SymbolPlacement ReadSymbolPlacement(const PrimitiveRecord* h) {
  SymbolPlacement p;
  p.id = h[0].bytes[16];
  p.flag = h[0].bytes[17];
  p.layer_mode = h[0].bytes[18];
  p.x = h[1].Get<double>(16), p.y = h[1].Get<double>(24), p.z = h[1].Get<double>(32);
  p.xscale = h[1].Get<double>(40), p.yscale = h[1].Get<double>(48), p.zscale = h[1].Get<double>(56);
  p.xrotate = h[2].Get<double>(16), p.yrotate = h[2].Get<double>(24);
  p.zrotate = h[2].Get<double>(32);
  return p;
}

// Changes `records` in place. The turns and scales are handed to TransformRecord beside the matrix
// that already contains them, so both must come from the same placement.
int PlaceReferenceRecords(int count, PrimitiveRecord* records, const PrimitiveRecord* reference) {
  const SymbolPlacement p = ReadSymbolPlacement(reference);
  // The same placement as the package of a block reference: the matrix of
  // scale, the turns about x, y and z and the move, applied to each
  // primitive by the document model's record transform (which needs no
  // drawing of its own).
  geometry::Matrix4x4 m;
  geometry::SetIdentity4x4(&m);
  COrvaneDoc::BuildPlacementMatrix(&m, p.x, p.y, p.z, p.xscale, p.yscale, p.zrotate, p.xrotate,
                                   p.yrotate, p.zscale);
  // Created at the first call and kept until the process ends, so that placing many references
  // does not build a document each time.
  static const COrvaneDoc* const placer = new COrvaneDoc;
  for (int i = 0; i < count;) {
    PrimitiveRecord* r = records + i;
    const int type = r->type();
    // The end mark stops the walk even when `count` reaches further.
    if (type == geometry::EMARK) break;
    // Records with other types are left unchanged but still stepped over below.
    if (type >= 1 && type < geometry::kFirstSystemType)
      placer->TransformRecord(r, m, p.xscale, p.yscale, p.zrotate, p.xrotate, p.yrotate, p.zscale);
    i += geometry::RecordStep(*r);
  }
  return 1;
}

int CopyDisplayTablesFrom(COrvaneDoc& doc, const COrvaneDoc& other) {
  // `last` is the highest index and not a count, hence the + 1 in the copy: 252 copies 253
  // entries. A table missing on either side is skipped and keeps its old contents.
  struct Table {
    AttributeEntry* to;
    const AttributeEntry* from;
    int last;
  };
  const Table tables[] = {{doc.color_table(), other.color_table(), 252},
                          {doc.ltype_table(), other.ltype_table(), 32},
                          {doc.width_table(), other.width_table(), 16}};
  for (const Table& t : tables) {
    if (t.to && t.from) std::memcpy(t.to, t.from, static_cast<std::size_t>(t.last + 1) * sizeof(AttributeEntry));
  }
  // The first 200 light records: the whole table the drawing keeps.
  doc.reference_expansion().tables.lights = other.reference_expansion().tables.lights;
  return 1;
}

// The width and height at bytes 16 and 24 of the third record are left out, because they are
// derived from the picture and not part of the placement.
ImagePlacement ReadImagePlacement(const PrimitiveRecord* h) {
  ImagePlacement p;
  p.id = h[0].bytes[16];
  p.flag = h[0].bytes[17];
  p.tp = h[0].bytes[22];
  p.maskrgb = h[0].Get<std::uint32_t>(24);
  p.x = h[1].Get<double>(16), p.y = h[1].Get<double>(24), p.z = h[1].Get<double>(32);
  p.xscale = h[1].Get<double>(40), p.yscale = h[1].Get<double>(48);
  p.zrotate = h[2].Get<double>(32);
  return p;
}

DocumentReferences::DocumentReferences(COrvaneDoc& doc, LinkedFileCaches* caches,
                                       ImageLoader* loader)
    : doc_(doc), caches_(caches), loader_(loader) {
  // Once a drawing can reach the files its symbols, overlays and pictures
  // name, they have boxes: without them a selection of nothing else has no
  // region and cannot be copied.
  InstallExtentsHooks();
  // The subscript creates a null entry for a document seen for the first time, so previous_ is
  // null for its first object. A later object for the same document takes over the entry and
  // remembers the one it hides.
  DocumentReferences*& registered = Registry()[&doc_];
  previous_ = registered;
  registered = this;
}

DocumentReferences::~DocumentReferences() {
  // The document may outlive this object: its hooks must not call into it.
  if (hooks_installed_) {
    doc_.validation_hooks().update_image_size = nullptr;
    doc_.SetReferencedDocumentHook(nullptr);
  }
  auto it = Registry().find(&doc_);
  // An object that is not the registered one leaves the entry alone. Objects for one document must
  // therefore go in the reverse order of their creation, since a newer one puts its previous_ back
  // here.
  if (it == Registry().end() || it->second != this) return;
  if (previous_ != nullptr)
    it->second = previous_;
  else
    Registry().erase(it);
}

DocumentReferences* DocumentReferences::For(const COrvaneDoc& doc) {
  auto it = Registry().find(&doc);
  return it == Registry().end() ? nullptr : it->second;
}

// Turns the rectangle about its insertion point and gives the corners in the order (0, 0), (0,
// height), (width, height), (width, 0). An image of 20 by 10 at (5, 5) turned by 90 degrees gives
// (5, 5), (-5, 5), (-5, 25) and (5, 25).
void GetImageRecordCorners(const PrimitiveRecord* h, double width, double height, double xs[4],
                           double ys[4]) {
  const double x = h[1].Get<double>(16), y = h[1].Get<double>(24);
  const double rotate = h[2].Get<double>(32);
  const double dx[4] = {0, 0, width, width}, dy[4] = {0, height, height, 0};
  const double c = std::cos(rotate * M_PI / 180), s = std::sin(rotate * M_PI / 180);
  for (int i = 0; i < 4; ++i) {
    xs[i] = rotate != 0 ? x + dx[i] * c - dy[i] * s : x + dx[i];
    ys[i] = rotate != 0 ? y + dx[i] * s + dy[i] * c : y + dy[i];
  }
}

// Prefers the size of the picture as it is now and falls back on the size stored in the record
// when the picture cannot be had. It therefore returns 1 in both cases, and the index must be
// valid.
int DocumentReferences::GetImageCorners(int index, double xs[4], double ys[4]) {
  const PrimitiveRecord* h = doc_.records() + index;
  double width, height;
  if (!GetImageRecordSize(index, &width, &height)) {
    width = h[2].Get<double>(16);
    height = h[2].Get<double>(24);
  }
  GetImageRecordCorners(h, width, height, xs, ys);
  return 1;
}

namespace {

// The index of a record of the document's array, or -1 for a record held
// elsewhere (a block definition, a work buffer).
int IndexIn(const COrvaneDoc& doc, const PrimitiveRecord* record) {
  // Addresses are compared as integers because the record may belong to another array, where the
  // order of pointers is not defined by the language.
  const auto at = reinterpret_cast<std::uintptr_t>(record);
  const auto first = reinterpret_cast<std::uintptr_t>(doc.records());
  if (doc.records() == nullptr || at < first) return -1;
  const std::uintptr_t index = (at - first) / sizeof(PrimitiveRecord);
  // A record beyond the used count also gives -1, even though it lies in the array's memory.
  return index < static_cast<std::uintptr_t>(doc.used_count()) ? static_cast<int>(index) : -1;
}

// Widens the box by the referenced drawing's box as the reference places
// it: scaled, turned about x, y and z, then moved.
void AddPlacedExtents(const SymbolPlacement& p, const COrvaneDoc& referenced, double box[6]) {
  geometry::Matrix4x4 m, step, product;
  geometry::SetIdentity4x4(&m);
  auto apply = [&](const geometry::Matrix4x4& factor) {
    // The product goes to a matrix of its own because `m` is still being read as a factor; it is
    // copied back afterwards.
    geometry::MultiplyMatrix4x4(m, factor, &product);
    m = product;
  };
  geometry::SetScale4x4(&step, p.xscale, p.yscale, p.zscale);
  apply(step);
  const double rad = M_PI / 180;
  // The comma keeps apply inside the condition, so a zero angle adds no factor. The order x, y, z
  // matters, as turns about different axes do not commute.
  if (p.xrotate != 0) geometry::SetRotateX4x4(&step, std::sin(p.xrotate * rad), std::cos(p.xrotate * rad)), apply(step);
  if (p.yrotate != 0) geometry::SetRotateY4x4(&step, std::sin(p.yrotate * rad), std::cos(p.yrotate * rad)), apply(step);
  if (p.zrotate != 0) geometry::SetRotateZ4x4(&step, std::sin(p.zrotate * rad), std::cos(p.zrotate * rad)), apply(step);
  geometry::SetTranslate4x4(&step, p.x, p.y, p.z);
  apply(step);
  const double* e = referenced.extents();
  // All eight corners are needed because a turn can make any of them the outermost. The bits pick
  // the side: corner 5 is binary 101 and takes the maximum x, minimum y and maximum z.
  for (int corner = 0; corner < 8; ++corner) {
    double x = e[corner & 1 ? 3 : 0], y = e[corner & 2 ? 4 : 1], z = e[corner & 4 ? 5 : 2];
    geometry::TransformPoint4x4(m, &x, &y, &z);
    geometry::AddPointToBounds(x, y, z, box[0], box[1], box[2], box[3], box[4], box[5]);
  }
}

bool IsSymbolOrOverlay(const PrimitiveRecord& head) {
  return head.type() == geometry::OBJ_SYMBOL || head.type() == geometry::OBJ_OVERLAY;
}

// Hook for symbols and overlays. The insertion point of a symbol is added before the file is
// looked for, so with that option a missing file still leaves a point in the box. A record outside
// the document's array gets nothing beyond that.
void ReferenceExtents(const COrvaneDoc& doc, const PrimitiveRecord* record, int available,
                      int /*arc_centre*/, int insertion_point, double box[6]) {
  DocumentReferences* refs = DocumentReferences::For(doc);
  const int index = IndexIn(doc, record);
  if (available < kSymbolFixedRecords) return;
  const SymbolPlacement p = ReadSymbolPlacement(record);
  if (insertion_point && record->type() == geometry::OBJ_SYMBOL)
    geometry::AddPointToBounds(p.x, p.y, p.z, box[0], box[1], box[2], box[3], box[4], box[5]);
  if (refs == nullptr || index < 0) return;
  COrvaneDoc* referenced = record->type() == geometry::OBJ_SYMBOL
                               ? refs->GetSymbolDocument(index)
                               : refs->GetOverlayDocument(index);
  if (referenced == nullptr) return;
  AddPlacedExtents(p, *referenced, box);
}

void ImageExtents(const COrvaneDoc& doc, const PrimitiveRecord* record, int available, int, int,
                  double box[6]) {
  if (available < kImageFixedRecords) return;
  double xs[4], ys[4];
  DocumentReferences* refs = DocumentReferences::For(doc);
  const int index = IndexIn(doc, record);
  // A picture can be looked up by index for records in the document's array; a record held
  // elsewhere uses its stored size.
  if (refs != nullptr && index >= 0)
    refs->GetImageCorners(index, xs, ys);
  else
    GetImageRecordCorners(record, record[2].Get<double>(16), record[2].Get<double>(24), xs, ys);
  for (int i = 0; i < 4; ++i)
    geometry::AddPointToBounds(xs[i], ys[i], 0, box[0], box[1], box[2], box[3], box[4], box[5]);
}

}  // namespace

// The hooks are plain functions chosen by type and carry no object, so they find theirs through
// For. Setting them again from a further constructor installs the same functions.
void DocumentReferences::InstallExtentsHooks() {
  SetRecordExtentsHook(geometry::OBJ_SYMBOL, &ReferenceExtents);
  SetRecordExtentsHook(geometry::OBJ_OVERLAY, &ReferenceExtents);
  SetRecordExtentsHook(geometry::OBJ_IMAGE, &ImageExtents);
}

// ----- Building and adding.

std::vector<PrimitiveRecord> DocumentReferences::MakeSymbolOrOverlay(
    std::uint8_t type, const std::string* base, std::string_view path,
    const SymbolPlacement& p) const {
  // The empty result is the sign of failure, which the Add functions turn into -1.
  if (path.empty()) return {};
  std::string relative;
  // A path without a relative form is not an error: the chain then holds the absolute path alone.
  if (!MakeReferenceRelativePath(base, path, &relative)) relative.clear();
  // The buffer is sized to the chain, so no path length can overrun it.
  const int chain = geometry::LinkedFileRecordCountFor(path, relative);
  std::vector<PrimitiveRecord> r(static_cast<std::size_t>(kSymbolFixedRecords + chain));
  // The current attributes are put into the head first, and the type, record count and placement
  // bytes are then written over it.
  doc_.GetCurrentAttributes(&r[0]);
  r[0].set_type(type);
  // The count is stored in 16 bits, so the fixed records and the chain together must stay below
  // 65536.
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  r[0].bytes[16] = p.id;
  r[0].bytes[17] = p.flag;
  r[0].bytes[18] = p.layer_mode;
  r[1].set_type(geometry::CMARK);
  PutDouble(&r[1], 16, p.x), PutDouble(&r[1], 24, p.y), PutDouble(&r[1], 32, p.z);
  PutDouble(&r[1], 40, p.xscale), PutDouble(&r[1], 48, p.yscale), PutDouble(&r[1], 56, p.zscale);
  r[2].set_type(geometry::CMARK);
  PutDouble(&r[2], 16, p.xrotate), PutDouble(&r[2], 24, p.yrotate), PutDouble(&r[2], 32, p.zrotate);
  // The layer record starts with no layers set. UpdateReferencePath copies the old one over it so
  // that a rebuilt reference keeps its layer set.
  r[3].set_type(geometry::OBJ2_EXTLAYER);
  geometry::MakeLinkedFileRecord(r.data() + kSymbolFixedRecords, chain, path, relative);
  return r;
}

std::vector<PrimitiveRecord> DocumentReferences::MakeSymbolReference(
    const std::string* base, std::string_view path, const SymbolPlacement& p) const {
  return MakeSymbolOrOverlay(geometry::OBJ_SYMBOL, base, path, p);
}

std::vector<PrimitiveRecord> DocumentReferences::MakeOverlayReference(
    const std::string* base, std::string_view path, const SymbolPlacement& p) const {
  return MakeSymbolOrOverlay(geometry::OBJ_OVERLAY, base, path, p);
}

std::vector<PrimitiveRecord> DocumentReferences::MakeImageReference(const std::string* base,
                                                                    std::string_view path,
                                                                    const ImagePlacement& p) {
  if (path.empty()) return {};
  std::string relative;
  if (!MakeReferenceRelativePath(base, path, &relative)) relative.clear();
  const int chain = geometry::LinkedFileRecordCountFor(path, relative);
  std::vector<PrimitiveRecord> r(static_cast<std::size_t>(kImageFixedRecords + chain));
  doc_.GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_IMAGE);
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  r[0].bytes[16] = p.id;
  r[0].bytes[17] = p.flag;
  r[0].bytes[22] = p.tp;
  r[0].Set<std::uint32_t>(24, p.maskrgb);
  r[1].set_type(geometry::CMARK);
  PutDouble(&r[1], 16, p.x), PutDouble(&r[1], 24, p.y), PutDouble(&r[1], 32, p.z);
  // The 1.0 stands where a symbol keeps its z scale. ReadImagePlacement does not read it back.
  PutDouble(&r[1], 40, p.xscale), PutDouble(&r[1], 48, p.yscale), PutDouble(&r[1], 56, 1.0);
  r[2].set_type(geometry::CMARK);
  PutDouble(&r[2], 32, p.zrotate);
  geometry::MakeLinkedFileRecord(r.data() + kImageFixedRecords, chain, path, relative);
  // Both stay 0 when the picture cannot be loaded. UpdateReferencePath relies on that pair of
  // zeros to tell that no size was found.
  double width = 0, height = 0;
  // The picture is decoded just for its size and released at once; it does not enter the image
  // list.
  if (std::unique_ptr<RasterImage> image = LoadImageFile(path))
    ImageSize(*image, p.xscale, p.yscale, 0, &width, &height);
  PutDouble(&r[2], 16, width), PutDouble(&r[2], 24, height);
  return r;
}

void DocumentReferences::ImageSize(const RasterImage& image, double xscale, double yscale,
                                   double default_ppm, double* width, double* height) const {
  // The size is divided by the drawing scale, which must therefore not be 0.
  const double scale = doc_.page_settings().drawing_scale;
  auto size = [&](int pixels, double factor, double ppm) {
    // Written as a negation so that a NaN resolution also takes the default. Width and height are
    // treated apart, each with its own resolution.
    if (!(ppm > 0)) ppm = default_ppm;
    // Metres become millimetres: 600 pixels with factor 2, drawing scale 1 and 3000 pixels per
    // metre give 600 * 2 / 1 / 3000 * 1000 = 400.
    if (ppm > 0) return pixels * factor / scale / ppm * 1000;
    return pixels * factor / scale * kMillimetresPerPixelAt72Dpi;
  };
  *width = size(image.pixel_width(), xscale, image.x_pixels_per_metre());
  *height = size(image.pixel_height(), yscale, image.y_pixels_per_metre());
}

// Returns what AddPrimitive gives, or -1 when the path is empty. The file does not have to exist.
int DocumentReferences::AddSymbolReference(const std::string* base, std::string_view path,
                                           const SymbolPlacement& p) {
  const auto r = MakeSymbolReference(base, path, p);
  return r.empty() ? -1 : doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
}

int DocumentReferences::AddOverlayReference(const std::string* base, std::string_view path,
                                            const SymbolPlacement& p) {
  const auto r = MakeOverlayReference(base, path, p);
  return r.empty() ? -1 : doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
}

int DocumentReferences::AddImageReference(const std::string* base, std::string_view path,
                                          const ImagePlacement& p) {
  const auto r = MakeImageReference(base, path, p);
  return r.empty() ? -1 : doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
}

// ----- Finding files.

int DocumentReferences::MakeReferenceRelativePath(const std::string* base, std::string_view path,
                                                  std::string* out) const {
  const std::string& b = BaseOr(base);
  if (b.empty() || !geometry::MakeRelativePath(b, path, out)) {
    // Cleared so that a caller ignoring the result finds an empty path and not a half-made one.
    out->clear();
    return 0;
  }
  return 1;
}

int DocumentReferences::ResolveReferencePath(const std::string* base, std::string_view relative,
                                             std::string* out) const {
  const std::string& b = BaseOr(base);
  if (b.empty() || !geometry::ResolveRelativePath(b, relative, out)) {
    out->clear();
    return 0;
  }
  return 1;
}

// The relative path goes first, so a drawing moved together with its files finds the moved ones
// even if the old absolute path still exists. The result tells which try succeeded: 1 relative, 2
// absolute, 3 the same file name beside the base. On 0, `out` is not touched.
int DocumentReferences::FindReferenceFile(const std::string* base, std::string_view absolute,
                                          std::string_view relative, std::string* out) const {
  std::string resolved;
  if (!relative.empty() && ResolveReferencePath(base, relative, &resolved) &&
      FindStoredFile(resolved)) {
    *out = resolved;
    return 1;
  }
  if (FindStoredFile(absolute)) {
    *out = std::string(absolute);
    return 2;
  }
  // The third try needs a base passed by the caller; unlike the relative try it does not go
  // through BaseOr.
  if (base != nullptr && !base->empty()) {
    const geometry::StoredPathPieces b = geometry::SplitStoredPath(*base);
    const std::string candidate =
        geometry::ComposeStoredPath(b.drive, b.directory, FileNameOf(absolute), {});
    if (!FileNameOf(absolute).empty() && FindStoredFile(candidate)) {
      *out = candidate;
      return 3;
    }
  }
  return 0;
}

// A file that merely lies beside the base (result 3) is not accepted for a symbol; the default
// symbol folder from the settings is tried in its place. `out` may already be written when 0 is
// returned, so check the result before using it.
int DocumentReferences::FindSymbolFile(const std::string* base, std::string_view absolute,
                                       std::string_view relative, std::string* out) const {
  const int found = FindReferenceFile(base, absolute, relative, out);
  if (found == 1 || found == 2) return 1;
  const std::string folder = platform::AppProfile().GetString("Symbol", "DefSymbolPath");
  const std::string name = FileNameOf(absolute);
  if (folder.empty() || name.empty()) return 0;
  std::string cp932;
  // The setting is UTF-8 while stored paths are CP932. A folder name that CP932 cannot express
  // ends the search.
  if (!platform::TryUtf8ToCp932(folder, &cp932)) return 0;
  const std::string candidate = geometry::ComposeStoredPath({}, cp932, name, {});
  if (!FindStoredFile(candidate)) return 0;
  *out = candidate;
  return 1;
}

// Overlays accept all three places, including a file of the same name beside the base.
int DocumentReferences::FindOverlayFile(const std::string* base, std::string_view absolute,
                                        std::string_view relative, std::string* out) const {
  return FindReferenceFile(base, absolute, relative, out) != 0 ? 1 : 0;
}

// Images accept the relative and the absolute path but not the file beside the base. The local
// string keeps `out` unchanged when that third result is turned down.
int DocumentReferences::FindImageFile(const std::string* base, std::string_view absolute,
                                      std::string_view relative, std::string* out) const {
  std::string found;
  const int result = FindReferenceFile(base, absolute, relative, &found);
  if (result != 1 && result != 2) return 0;
  *out = found;
  return 1;
}

// ----- Referenced drawings and pictures.

COrvaneDoc* DocumentReferences::FetchDocument(int index, bool symbol) {
  if (index < 0 || index >= doc_.used_count()) return nullptr;
  return FetchDocument(doc_.records() + index, SpanAt(doc_, index), symbol);
}

// Takes the head itself, so it also serves records outside the document's array; `count` is the
// number of records readable from it. Null means no cache, no path, no file or a failed load.
COrvaneDoc* DocumentReferences::FetchDocument(const PrimitiveRecord* head, int count,
                                              bool symbol) {
  if (caches_ == nullptr) return nullptr;
  std::string absolute, relative, found;
  if (!geometry::MakeLinkedFilePaths(head, count, &absolute, &relative)) return nullptr;
  const int ok = symbol ? FindSymbolFile(nullptr, absolute, relative, &found)
                        : FindOverlayFile(nullptr, absolute, relative, &found);
  if (!ok) return nullptr;
  LinkedFileCacheEntry* entry = symbol ? caches_->LoadSymbol(found) : caches_->LoadOverlay(found);
  if (entry == nullptr || entry->document == nullptr) return nullptr;
  // Put back the records as read: expansion and painting change them.
  COrvaneDoc* cached = entry->document;
  const int n = static_cast<int>(entry->saved_records.size());
  if (n < 1 || cached->capacity() < n) return nullptr;
  cached->SetRecords(0, n, entry->saved_records.data());
  // The saved copy holds one record more than are in use: 101 saved records give a used count of
  // 100.
  cached->set_used_count(n - 1);
  return cached;
}

COrvaneDoc* DocumentReferences::GetSymbolDocument(int index) { return FetchDocument(index, true); }
COrvaneDoc* DocumentReferences::GetOverlayDocument(int index) {
  return FetchDocument(index, false);
}
// For a reference not placed in this document, such as a member of a package being inserted. The
// type of the head decides whether the symbol or the overlay search and cache are used.
COrvaneDoc* DocumentReferences::GetOutsideReferenceDocument(const PrimitiveRecord* head,
                                                            int count) {
  if (head == nullptr || !IsSymbolOrOverlay(*head)) return nullptr;
  return FetchDocument(head, count, head->type() == geometry::OBJ_SYMBOL);
}

// Decodes afresh each time and remembers nothing. Null stands alike for no loader, an unknown
// extension, a missing file or a failed load.
std::unique_ptr<RasterImage> DocumentReferences::LoadImageFile(std::string_view path) const {
  if (loader_ == nullptr) return nullptr;
  const std::optional<ImageFormat> format = ImageFormatOf(path);
  if (!format) return nullptr;
  const std::optional<std::filesystem::path> file = FindStoredFile(path);
  if (!file) return nullptr;
  return loader_->Load(*format, *file);
}

ImageListEntry* DocumentReferences::FindImageEntry(std::string_view path) {
  for (auto& e : images_)
    if (SamePath(e->path, path)) return e.get();
  return nullptr;
}

// The entries are held by pointer, so inserting another one does not move them. A returned entry
// stays valid until it is purged or the list is freed.
ImageListEntry* DocumentReferences::GetImageEntry(std::string_view path) {
  if (ImageListEntry* e = FindImageEntry(path)) {
    e->last_use = std::chrono::system_clock::now();
    return e;
  }
  const std::optional<std::filesystem::path> file = FindStoredFile(path);
  if (!file) return nullptr;
  auto entry = std::make_unique<ImageListEntry>();
  entry->path = std::string(path);
  entry->title = FileNameOf(path);
  std::error_code ec;
  // The time is taken before the picture is decoded. If the file is saved in between, its time is
  // newer than the one kept, and ReloadImageEntry picks it up.
  entry->file_time = std::filesystem::last_write_time(*file, ec);
  if (ec) entry->file_time = {};
  entry->last_use = std::chrono::system_clock::now();
  entry->image = LoadImageFile(path);
  // A failure leaves no entry, so the next request looks at the disk again.
  if (!entry->image) return nullptr;
  images_.insert(images_.begin(), std::move(entry));
  return images_.front().get();
}

RasterImage* DocumentReferences::GetImage(int index) {
  if (index < 0 || index >= doc_.used_count()) return nullptr;
  return GetImage(doc_.records() + index, SpanAt(doc_, index));
}

// The image list keeps ownership. The pointer ends when the entry is purged, the list is freed or
// a changed file is reloaded.
RasterImage* DocumentReferences::GetImage(const PrimitiveRecord* head, int count) {
  std::string absolute, relative, found;
  if (!geometry::MakeLinkedFilePaths(head, count, &absolute, &relative)) return nullptr;
  if (!FindImageFile(nullptr, absolute, relative, &found)) return nullptr;
  ImageListEntry* entry = GetImageEntry(found);
  return entry ? entry->image.get() : nullptr;
}

int DocumentReferences::GetImageRecordSize(int index, double* width, double* height) {
  if (index < 0 || index >= doc_.used_count()) return 0;
  return GetImageRecordSize(doc_.records() + index, SpanAt(doc_, index), width, height);
}

int DocumentReferences::GetImageRecordSize(const PrimitiveRecord* head, int count, double* width,
                                           double* height) {
  if (count < kImageFixedRecords) return 0;
  RasterImage* image = GetImage(head, count);
  if (image == nullptr) return 0;
  const ImagePlacement p = ReadImagePlacement(head);
  // A picture without a resolution of its own is measured with the 72 dpi default here.
  ImageSize(*image, p.xscale, p.yscale, kPixelsPerMetreAt72Dpi, width, height);
  return 1;
}

int DocumentReferences::UpdateImageRecordSize(int index) {
  double width, height;
  // SpanAt reads the record before GetImageRecordSize checks the index, so the index must be valid
  // on entry.
  if (SpanAt(doc_, index) < kImageFixedRecords || !GetImageRecordSize(index, &width, &height))
    return 0;
  PrimitiveRecord* r = doc_.records() + index;
  // These two values are what GetImageCorners falls back on when the picture is not available
  // later.
  PutDouble(&r[2], 16, width);
  PutDouble(&r[2], 24, height);
  return 1;
}

// Returns 1 when reloaded, 0 when the file is not newer, -1 when it or its time cannot be read,
// and -2 when loading failed.
int DocumentReferences::ReloadImageEntry(ImageListEntry* entry) {
  const std::optional<std::filesystem::path> file = FindStoredFile(entry->path);
  std::error_code ec;
  if (!file) return -1;
  const auto time = std::filesystem::last_write_time(*file, ec);
  if (ec) return -1;
  if (time <= entry->file_time) return 0;
  std::unique_ptr<RasterImage> image = LoadImageFile(entry->path);
  if (!image) return -2;
  // Time and picture are replaced together after a successful load. On -2 the old picture stays
  // usable, and since the old time stays too, the next call tries again.
  entry->file_time = time;
  entry->image = std::move(image);
  return 1;
}

int DocumentReferences::ReloadChangedImages() {
  int reloaded = 0;
  for (auto& e : images_)
    if (ReloadImageEntry(e.get()) == 1) ++reloaded;
  return reloaded;
}

bool DocumentReferences::IsImageReferenced(const ImageListEntry& entry) const {
  // Every image record counts, whatever its undo state, and those inside
  // packages too, so their pictures are not freed and decoded again.
  const PrimitiveRecord* rec = doc_.records();
  const int used = doc_.used_count();
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == geometry::OBJ_IMAGE) {
      std::string absolute, relative;
      const int n = SpanAt(doc_, i);
      if (geometry::MakeLinkedFilePaths(rec + i, n, &absolute, &relative) &&
          SamePath(absolute, entry.path))
        return true;
      // The step is at least 1, so the loop moves on even for a span of 0.
      i += std::max(n, 1);
    } else if (r.type() == geometry::OBJ_PACKAGE) {
      ++i;  // step into the package
    } else {
      i += geometry::RecordStep(r);
    }
  }
  return false;
}

// Marks first and erases afterwards, as each check walks the records of the drawing. Returns the
// number of pictures dropped.
int DocumentReferences::PurgeUnusedImages() {
  for (auto& e : images_) e->in_use = IsImageReferenced(*e) ? 1 : 0;
  const auto before = images_.size();
  std::erase_if(images_, [](const auto& e) { return e->in_use == 0; });
  return static_cast<int>(before - images_.size());
}

void DocumentReferences::FreeImageList() { images_.clear(); }

// ----- Keeping paths current.

int DocumentReferences::ReplacePrimitive(int index, const std::vector<PrimitiveRecord>& records) {
  // The length is taken from the record still in place, so this must run before anything writes to
  // the head.
  const int old_count = SpanAt(doc_, index);
  const int new_count = static_cast<int>(records.size());
  // Going from 6 to 8 records at index 10 with 100 in use gives a difference of 2: the records
  // from 16 on move to 18, and the used count becomes 102.
  const int diff = new_count - old_count;
  if (diff != 0) {
    const int used = doc_.used_count();
    // Asks for one place beyond the new used count. Growing adds 1024 spare records so that a run
    // of path updates does not resize each time; it can move the array, which makes earlier record
    // pointers stale.
    if (used + diff + 1 > doc_.capacity() &&
        !doc_.ResizePrimitiveArray(doc_.capacity() + std::max(diff, 0) + 1024))
      return 0;
    // The tail has to move before the new records are written, or a longer reference would
    // overwrite the primitives behind it.
    if (!doc_.MoveRecords(index + old_count, used, index + new_count)) return 0;
    doc_.set_used_count(used + diff);
    doc_.set_live_count(doc_.live_count() + diff);
  }
  doc_.SetRecords(index, new_count, records.data());
  return 1;
}

// Returns the change in record count and not a success flag: 0 can mean nothing to do, a file not
// found, or new paths that fit in as many records as before.
int DocumentReferences::UpdateReferencePath(const std::string& base, int index) {
  if (index < 0 || index >= doc_.used_count()) return 0;
  const PrimitiveRecord* old = doc_.records() + index;
  const std::uint8_t type = old->type();
  const int old_count = SpanAt(doc_, index);
  const int fixed = type == geometry::OBJ_IMAGE ? kImageFixedRecords : kSymbolFixedRecords;
  // Nothing follows the fixed records, so there is no path to update.
  if (old_count <= fixed) return 0;
  std::string absolute, relative, found, new_relative;
  if (!geometry::MakeLinkedFilePaths(old, old_count, &absolute, &relative)) return 0;
  int ok = 0;
  if (type == geometry::OBJ_SYMBOL)
    ok = FindSymbolFile(&base, absolute, relative, &found);
  else if (type == geometry::OBJ_OVERLAY)
    ok = FindOverlayFile(&base, absolute, relative, &found);
  else if (type == geometry::OBJ_IMAGE)
    ok = FindImageFile(&base, absolute, relative, &found);
  if (!ok || !MakeReferenceRelativePath(&base, found, &new_relative)) return 0;
  // Leaves the record alone when both paths already match; a difference in letter case alone does
  // not count as a change.
  if (SamePath(found, absolute) && SamePath(new_relative, relative)) return 0;
  std::vector<PrimitiveRecord> rebuilt;
  if (type == geometry::OBJ_IMAGE) {
    rebuilt = MakeImageReference(&base, found, ReadImagePlacement(old));
    // A picture that cannot be measured here (no picture loader, as in a
    // file read without windows) keeps the size it was placed with: only
    // its paths change.
    if (rebuilt.size() > 2 && rebuilt[2].Get<double>(16) == 0 && rebuilt[2].Get<double>(24) == 0) {
      std::memcpy(rebuilt[2].bytes + 16, old[2].bytes + 16, 16);
    }
  } else {
    rebuilt = MakeSymbolOrOverlay(type, &base, found, ReadSymbolPlacement(old));
    // The layer set and the reference number stay with the reference.
    if (rebuilt.size() > 3 && old[3].type() == geometry::OBJ2_EXTLAYER) rebuilt[3] = old[3];
    rebuilt[0].Set<std::uint16_t>(20, old->Get<std::uint16_t>(20));
  }
  if (rebuilt.empty()) return 0;
  if (type == geometry::OBJ_IMAGE) rebuilt[0].Set<std::uint16_t>(20, old->Get<std::uint16_t>(20));
  // Carries the reference's own head bytes over the current attributes that the rebuild put there.
  // Bytes 0, 8 and 9 are left out, so what the rebuild wrote in them stays.
  std::memcpy(rebuilt[0].bytes + 1, old->bytes + 1, 7);
  std::memcpy(rebuilt[0].bytes + 10, old->bytes + 10, 6);
  // From here on `old` must not be used: the array may have moved, and the records under it have
  // been replaced.
  if (!ReplacePrimitive(index, rebuilt)) return 0;
  return static_cast<int>(rebuilt.size()) - old_count;
}

// Returns the total change in record count so that the caller can correct its own range. `end`
// moves along with each change; otherwise the last primitives of the range would be missed, or
// ones behind it visited.
int DocumentReferences::UpdatePathsIn(const std::string& base, int from, int end,
                                      std::uint8_t type, bool into_packages) {
  int total = 0;
  for (int i = from; i < end && i < doc_.used_count();) {
    PrimitiveRecord& r = doc_.records()[i];
    if (r.type() == type) {
      const int diff = UpdateReferencePath(base, i);
      total += diff;
      end += diff;
      // The span is read after the update, so the step follows the new length.
      i += SpanAt(doc_, i);
    } else if (into_packages && r.type() == geometry::OBJ_PACKAGE && r.nrec() > 0) {
      const int n = r.nrec();
      // The recursion covers the members only, from the record after the head to the end of the
      // package, and corrects the heads of nested packages itself.
      const int diff = UpdatePathsIn(base, i + 1, i + n, type, true);
      // The head is fetched again because an update inside may have moved the array and left `r`
      // dangling.
      PrimitiveRecord& head = doc_.records()[i];
      // A package's count includes its members: one of 10 records whose symbol grew by 2 must say
      // 12, or the next step would land inside it.
      head.set_nrec(static_cast<std::uint16_t>(head.nrec() + diff));
      total += diff;
      end += diff;
      i += head.nrec();
    } else {
      i += geometry::RecordStep(r);
    }
  }
  return total;
}

int DocumentReferences::UpdateSymbolPaths(const std::string& base, int from) {
  // The range may grow during the walk, which UpdatePathsIn tracks itself. The total is dropped,
  // and 0 is returned whatever changed.
  UpdatePathsIn(base, from, doc_.used_count(), geometry::OBJ_SYMBOL, true);
  return 0;
}
int DocumentReferences::UpdateOverlayPaths(const std::string& base, int from) {
  // Overlays are looked for at the top level only; packages are stepped over whole.
  UpdatePathsIn(base, from, doc_.used_count(), geometry::OBJ_OVERLAY, false);
  return 0;
}
int DocumentReferences::UpdateImagePaths(const std::string& base, int from) {
  UpdatePathsIn(base, from, doc_.used_count(), geometry::OBJ_IMAGE, true);
  return 0;
}

// Fills the symbol cache ahead of use. The result counts references and not files: two references
// to one symbol count 2.
int DocumentReferences::LoadReferencedSymbols(const std::string& base, int from) {
  if (caches_ == nullptr) return 0;
  int loaded = 0;
  for (int i = from; i < doc_.used_count();) {
    const PrimitiveRecord& r = doc_.records()[i];
    if (r.type() == geometry::OBJ_SYMBOL) {
      std::string absolute, relative, found;
      if (geometry::MakeLinkedFilePaths(&r, SpanAt(doc_, i), &absolute, &relative) &&
          FindSymbolFile(&base, absolute, relative, &found) && caches_->LoadSymbol(found))
        ++loaded;
      i += SpanAt(doc_, i);
    } else {
      // Goes into packages, so symbols held by a block package are loaded as well.
      i += geometry::StepIntoPackages(r);
    }
  }
  return loaded;
}

int DocumentReferences::LoadReferencedOverlays(const std::string& base, int from) {
  if (caches_ == nullptr) return 0;
  int loaded = 0;
  // Steps over packages whole, as UpdateOverlayPaths does.
  for (int i = from; i < doc_.used_count(); i += geometry::RecordStep(doc_.records()[i])) {
    const PrimitiveRecord& r = doc_.records()[i];
    if (r.type() != geometry::OBJ_OVERLAY) continue;
    std::string absolute, relative, found;
    if (geometry::MakeLinkedFilePaths(&r, SpanAt(doc_, i), &absolute, &relative) &&
        FindOverlayFile(&base, absolute, relative, &found) && caches_->LoadOverlay(found))
      ++loaded;
  }
  return loaded;
}

// Writes the paths as given, without looking for the file. Returns the length of the new chain in
// records, or -1 when the index is out of range, there is no path record or the array cannot grow.
int DocumentReferences::SetReferencePath(int index, std::string_view absolute,
                                         std::string_view relative) {
  if (index < 0 || index >= doc_.used_count()) return -1;
  const int old_count = SpanAt(doc_, index);
  const int chain_at = geometry::FindLinkedPathRecord(doc_.records() + index, old_count);
  if (chain_at < 0) return -1;
  const int chain = geometry::LinkedFileRecordCountFor(absolute, relative);
  // Copies the records before the chain, so placement and layers stay as they are. What followed
  // the start of the old chain is replaced by the new one.
  std::vector<PrimitiveRecord> records(doc_.records() + index, doc_.records() + index + chain_at);
  records.resize(static_cast<std::size_t>(chain_at + chain));
  geometry::MakeLinkedFileRecord(records.data() + chain_at, chain, absolute, relative);
  records[0].set_nrec(static_cast<std::uint16_t>(records.size()));
  if (!ReplacePrimitive(index, records)) return -1;
  return chain;
}

// Takes out of a drawing what should not show when another drawing refers to it. Records are
// retyped in place and keep their counts, so nothing moves and the walk can still step over what
// it has freed.
void DocumentReferences::PrepareAsReference() {
  PrimitiveRecord* rec = doc_.records();
  for (int i = 0; i < doc_.used_count();) {
    PrimitiveRecord& r = rec[i];
    const std::uint8_t type = r.type();
    const std::uint16_t refno = r.Get<std::uint16_t>(20);  // polylines and packages alike
    if (type == geometry::OBJ_BLOCK || type == geometry::OBJ_OVERLAY ||
        type == geometry::OBJ_RECTITEM || (type == geometry::OBJ_SYMBOL && symbol_drawing_)) {
      r.set_type(geometry::OBJ_FREE);
    } else if (type == geometry::OBJ_POLYLINE) {
      const std::uint8_t polyid = Get(&r, geometry::fields::polyline::polyid);
      // Applies to polylines with a reference number: kinds 2 to 4 are freed and kind 1 becomes a
      // plain 0. A polyline whose number is 0 stays as it is.
      if (refno != 0 && polyid >= 2 && polyid <= 4)
        r.set_type(geometry::OBJ_FREE);
      else if (refno != 0 && polyid == 1)
        Set(&r, geometry::fields::polyline::polyid, 0);
    } else if (type == geometry::OBJ_PACKAGE) {
      // A block package becomes a plain one, so its members remain as ordinary contents.
      if (refno != 0 && r.bytes[kPackageKind] == 1) r.bytes[kPackageKind] = 0;
      ++i;  // step into the package
      continue;
    }
    i += geometry::RecordStep(r);
  }
}

void DocumentReferences::InstallDocumentHooks() {
  // Tells the destructor to clear the hooks. The lambdas below hold this object's address, so it
  // must stay where it is while they are installed.
  hooks_installed_ = true;
  doc_.validation_hooks().update_image_size = [this](COrvaneDoc&, int index) {
    UpdateImageRecordSize(index);
  };
  doc_.SetReferencedDocumentHook(
      [this](const PrimitiveRecord* reference) { return ReferencedDocument(reference); });
}

// Fills `box` and returns true only when a reference was measured. On false the box is untouched,
// and the caller can use the ordinary extents.
bool GetOutsideReferenceExtents(const COrvaneDoc& doc, const PrimitiveRecord* head, int count,
                                double box[6]) {
  DocumentReferences* refs = DocumentReferences::For(doc);
  if (refs == nullptr || head == nullptr) return false;
  if (head->type() == geometry::OBJ_PACKAGE) {
    // Its members as the drawing's rule boxes them, but the references
    // among them (at any depth) by the drawings they name.
    bool holds_reference = false;
    double x0, y0, z0, x1, y1, z1;
    geometry::InitBounds(x0, y0, z0, x1, y1, z1);
    // Stays within what the caller says is readable: a package that claims 12 records with 8
    // available is walked for 8.
    const int readable = std::min(count, std::max<int>(head->nrec(), 1));
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, readable)) {
      const PrimitiveRecord* member = head + m.index;
      if (member->type() == geometry::OBJ_FREE || member->type() >= geometry::kFirstSystemType) continue;
      double one[6];
      // The recursion handles references and nested packages. A false answer, which includes a
      // reference whose file is not found, sends the member to the ordinary rule.
      if (GetOutsideReferenceExtents(doc, member, m.count, one))
        holds_reference = true;
      else
        doc.GetRecordExtentsIn(member, readable - m.index, one, 0, 0);
      // A box with its minimum above its maximum holds nothing. Adding its corners would stretch
      // the result by its starting values.
      if (one[0] > one[3] || one[1] > one[4] || one[2] > one[5]) continue;
      // Two opposite corners are enough, because the member's box is already aligned with the
      // axes.
      geometry::AddPointToBounds(one[0], one[1], one[2], x0, y0, z0, x1, y1, z1);
      geometry::AddPointToBounds(one[3], one[4], one[5], x0, y0, z0, x1, y1, z1);
    }
    // Without a measured reference inside, the package is left to the ordinary rule.
    if (!holds_reference) return false;
    box[0] = x0, box[1] = y0, box[2] = z0, box[3] = x1, box[4] = y1, box[5] = z1;
    return true;
  }
  if (head->type() == geometry::OBJ_IMAGE) {
    // At the size its picture gives at this drawing's scale, which the
    // check of the records gives it once it is placed.
    double width, height, xs[4], ys[4];
    if (!refs->GetImageRecordSize(head, count, &width, &height)) return false;
    GetImageRecordCorners(head, width, height, xs, ys);
    geometry::InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    for (int i = 0; i < 4; ++i)
      geometry::AddPointToBounds(xs[i], ys[i], 0, box[0], box[1], box[2], box[3], box[4], box[5]);
    return true;
  }
  if (count < kSymbolFixedRecords || !IsSymbolOrOverlay(*head)) return false;
  const COrvaneDoc* referenced = refs->GetOutsideReferenceDocument(head, count);
  if (referenced == nullptr) return false;
  geometry::InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
  AddPlacedExtents(ReadSymbolPlacement(head), *referenced, box);
  return true;
}

// Serves the document's hook. It answers only for records in the document's own array, since the
// lookups go by index; GetOutsideReferenceDocument covers the others.
const COrvaneDoc* DocumentReferences::ReferencedDocument(const PrimitiveRecord* reference) {
  const int index = IndexIn(doc_, reference);
  if (index < 0) return nullptr;
  if (reference->type() == geometry::OBJ_SYMBOL) return GetSymbolDocument(index);
  if (reference->type() == geometry::OBJ_OVERLAY) return GetOverlayDocument(index);
  return nullptr;
}

}  // namespace document
