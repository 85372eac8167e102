#include "fileio/file_hooks.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/block_files.h"
#include "fileio/document_file.h"
#include "fileio/export_flattening.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

DrawingFileHooks g_default_hooks;
DrawingFileHooks* g_hooks = &g_default_hooks;

bool ReadFlag(const std::filesystem::path& file) {
  std::ifstream in(file);
  int value = 0;
  return in >> value && value == 1;
}

// Which kinds of file reference get their stored paths made current.
struct LinkedKinds {
  bool symbols = false, overlays = false, images = false;
};

// Each reference of those kinds whose file is found (by its stored relative
// path from the drawing's folder, at its absolute path, or in the drawing's
// folder) stores where it was found, and its path relative to the drawing.
void UpdateLinkedFilePaths(document::COrvaneDoc& doc, const std::filesystem::path& path, LinkedKinds kinds) {
  if (path.empty()) return;
  document::DocumentReferences references(doc, nullptr, nullptr);
  const std::string base = platform::Utf8ToCp932(path.string());
  if (kinds.symbols) references.UpdateSymbolPaths(base, 0);
  if (kinds.overlays) references.UpdateOverlayPaths(base, 0);
  if (kinds.images) references.UpdateImagePaths(base, 0);
}

}  // namespace

void FinishReadDrawing(document::COrvaneDoc& doc, FileFormat format, const std::filesystem::path& path,
                       int reference_mode, const HeldKinds* known, const ChecksAhead* ahead) {
  const bool own_reader = format == FileFormat::Mpx || format == FileFormat::Mpz ||
                          format == FileFormat::Sfc || format == FileFormat::P21 ||
                          format == FileFormat::Jwc;
  // One look at every record tells which steps have anything to do: most
  // drawings hold no undo marks, selection, curves, blocks or annotations,
  // and a large one is spared their walks.
  const HeldKinds held = known != nullptr ? *known : KindsHeld(doc);
  // The compaction below closes the gaps of what the cleared marks free.
  if (own_reader && held.undo_levels) doc.ClearUndoLeavingGaps();
  const int freed = ahead != nullptr ? doc.ValidateRecords(0, ahead->to) + ahead->freed
                                     : doc.ValidateRecords(0);
  if (held.selected) doc.DeselectFrom(0, 0, 1);
  if (freed > 0 || held.free_records || (own_reader && held.undo_levels)) doc.Compact();
  const bool rebuilt = own_reader || format == FileFormat::Mdl || format == FileFormat::Sym ||
                       format == FileFormat::Dwg || format == FileFormat::Dxf;
  if (!rebuilt) return;
  // A native or JWC drawing keeps its unused block definitions: a drawing
  // may well hold blocks it does not place yet.
  const bool purge = format != FileFormat::Mpx && format != FileFormat::Mpz && format != FileFormat::Jwc;
  if (held.curves || held.blocks || held.annotations) {
    doc.RebuildDerivedRecordsAfterOpen(purge, held.curves || held.blocks);
  } else {
    // Nothing to rebuild: no curve, block reference or annotation, nor any
    // package, is held anywhere, so the rebuild's looks for them (each a
    // pass over every record) would find none. Its compaction of plain
    // polylines stays.
    if (held.polylines) doc.Compact();
    if (purge) doc.PurgeUnusedBlocks();
  }
  // File references are made current against the file's folder: symbols
  // (but not in a cached symbol drawing) for native and SXF drawings,
  // overlays (only in a user's drawing) and images for native ones.
  if (!held.linked_files) return;
  const bool native = format == FileFormat::Mpx || format == FileFormat::Mpz;
  LinkedKinds kinds;
  kinds.symbols = (native || format == FileFormat::Sfc || format == FileFormat::P21) && reference_mode != 1;
  kinds.overlays = native && reference_mode == 0;
  kinds.images = native;
  UpdateLinkedFilePaths(doc, path, kinds);
}

void PrepareDrawingForNativeSave(document::COrvaneDoc& doc) {
  const HeldKinds held = KindsHeld(doc);
  if (held.selected) doc.DeselectFrom(0, 0, 1);
  if (held.blocks || held.polylines) doc.RemoveDerivedRecordsBeforeSave();
  doc.ValidateRecords(0);
  if (held.rect_items || !doc.rect_items().empty()) doc.SyncRectItems();
  CompactForWriting(doc);
}

void CompactForWriting(document::COrvaneDoc& doc) {
  // Writers take the records up to the live count, and an edit frees the
  // records it deletes or replaces where they stood (DEL, MOVE, ROTATE,
  // Undo...) and appends what it makes: a gap left there would be written
  // in a live figure's place and cut the last figures off behind the count.
  doc.Compact();
  if (doc.live_count() >= doc.used_count()) return;
  // Records that are not live have no place in a file; the save puts the
  // drawing's own records back afterwards.
  geometry::PrimitiveRecord* rec = doc.records();
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(rec, doc.used_count()))
    if (rec[p.index].creundo() < 0 || rec[p.index].delundo() > 0) rec[p.index].set_type(geometry::OBJ_FREE);
  doc.Compact();
}

void DrawingFileHooks::FinishRead(document::COrvaneDoc& doc, DrawingFileState& state, FileFormat format,
                                  const std::filesystem::path& path) {
  FinishReadDrawing(doc, format, path, state.reference_mode,
                    state.kinds_read ? &*state.kinds_read : nullptr,
                    state.checks_ahead ? &*state.checks_ahead : nullptr);
}

void DrawingFileHooks::UpdateReferencePaths(document::COrvaneDoc& doc, const std::filesystem::path& path) {
  if (KindsHeld(doc).linked_files) UpdateLinkedFilePaths(doc, path, {true, true, true});
}

void DrawingFileHooks::PrepareNativeSave(document::COrvaneDoc& doc, DrawingFileState&) {
  PrepareDrawingForNativeSave(doc);
}

void DrawingFileHooks::CollectTextStylesForSave(document::COrvaneDoc& doc) {
  doc.CollectTextStylesForSave();
}

void DrawingFileHooks::RemapTextStylesAfterSave(document::COrvaneDoc& doc) {
  doc.MergeTextStyles(1);
}

void DrawingFileHooks::MergeTextStylesAfterRead(document::COrvaneDoc& doc, bool merge, bool texts_held) {
  doc.MergeTextStyles(merge ? 0 : 1, texts_held);
}

bool DrawingFileHooks::Flatten(document::COrvaneDoc& doc, int mode) {
  return FlattenForExport(&doc, mode) != 0;
}

bool DrawingFileHooks::IsRemovable(const std::filesystem::path& path) {
  return IsOnRemovableDevice(path);
}

void DrawingFileHooks::ReportShareViolation(const std::filesystem::path& path) {
  ShowShareViolation(path);
}

int ShowShareViolation(const std::filesystem::path& path) {
  platform::UserServiceSink& user = platform::UserServices();
  if (!SessionFlags().drawing_opened) {
    std::string text = kShareViolationAtStartup;
    text.replace(text.find("%1"), 2, path.string());
    return user.MessageBox(text, "", platform::kMbOk | platform::kMbIconStop);
  }
  const std::string text = std::string(kShareViolationQuestion) + "\n" + kShareViolationNote +
                           "\n\n" + path.string();
  const int answer = user.MessageBox(text, kShareViolationCaption,
                                     platform::kMbOkCancel | platform::kMbIconExclamation);
  if (answer == platform::kIdOk) FileHooks().OpenReadOnlyCopy(path);
  return answer;
}

DrawingFileHooks& FileHooks() { return *g_hooks; }
void SetFileHooks(DrawingFileHooks* hooks) { g_hooks = hooks ? hooks : &g_default_hooks; }

FileSessionFlags& SessionFlags() {
  static FileSessionFlags flags;
  return flags;
}

bool IsOnRemovableDevice(const std::filesystem::path& path) {
  // The nearest existing folder decides the device.
  std::filesystem::path probe = path;
  struct stat info{};
  while (!probe.empty() && ::stat(probe.c_str(), &info) != 0) {
    if (probe == probe.parent_path()) return false;
    probe = probe.parent_path();
  }
  if (probe.empty()) return false;
  const std::filesystem::path device = std::filesystem::path("/sys/dev/block") /
                                       (std::to_string(major(info.st_dev)) + ":" +
                                        std::to_string(minor(info.st_dev)));
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(device, error);
  if (error) return false;
  // A partition's own folder has no "removable"; its disk's has.
  return ReadFlag(real / "removable") || ReadFlag(real.parent_path() / "removable");
}

}  // namespace fileio
