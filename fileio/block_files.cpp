// Loading drawings as blocks and writing a block as a drawing.
#include "fileio/block_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>

#include "document/orvane_doc.h"
#include "fileio/file_hooks.h"
#include "geometry/curve_polyline.h"
#include "geometry/packages.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using namespace geometry;
using document::COrvaneDoc;

constexpr int kNotWhileEditedMessage = 40125;
constexpr int kReplaceQuestion = 40123;
constexpr int kNoHeaderMemoryMessage = 40121;
constexpr int kFileFilterMessage = 40000;
constexpr int kPackageKindByte = 16;
constexpr int kPackageRefNo = 20;
// The header's extents and origin, and the entry's extents.
constexpr int kHeaderExtents = 208, kEntryExtents = 112, kExtentsBytes = 48;
constexpr int kHeaderOrigin = 320, kOriginBytes = 16;


std::string ExtensionOf(std::string_view path) {
  const std::string name = std::filesystem::path(std::string(path)).extension().string();
  return name.empty() ? name : name.substr(1);
}

bool SamePath(std::string_view a, std::string_view b) {
  return platform::EqualsCp932NoCase(a, b);
}

}  // namespace

void MoveAndPlainRecords(COrvaneDoc& doc, int first, double bx, double by) {
  PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  const bool move = bx != 0 || by != 0;
  for (int i = std::max(first, 0); i < used && records[i].type() != EMARK;) {
    PrimitiveRecord& r = records[i];
    const int step = std::min(RecordStep(r), used - i);
    if (r.type() == OBJ_PACKAGE) {
      if (r.bytes[kPackageKindByte] == 1) {
        r.bytes[kPackageKindByte] = 0;
        r.Set<std::uint16_t>(kPackageRefNo, 0);
      }
      i += 1;  // its members are visited and moved one by one
      continue;
    }
    if (r.type() == OBJ_BLOCK) {
      r.set_type(OBJ_FREE);
      doc.set_live_count(std::max(doc.live_count() - r.nrec(), 0));
    } else if (move && r.type() >= 1 && r.type() < kFirstSystemType && RecordStep(r) <= used - i) {
      // A primitive whose record count runs past the records (a damaged
      // file) stays where it is: its members would be read beyond the
      // array, and the validation that follows frees it.
      MovePrimitive(&r, -bx, -by, 0);
    }
    i += step;
  }
}

namespace {

// Whether the records of a native drawing with these kinds as read are, once
// its open has finished them, all but done: the open checked every record
// and changed none after that but to deselect or compact. Left out are the
// kinds whose checks or finishing steps change records of their own (curves,
// packages, blocks, embedded items, file references), and undo levels and
// selections, which the open clears only on primitives' heads.
bool CheckedByTheOpen(const HeldKinds& as_read) {
  return !as_read.undo_levels && !as_read.selected && !as_read.polylines && !as_read.blocks &&
         !as_read.rect_items && !as_read.annotations && !as_read.linked_files;
}

// What a second check would still change in such checked records, in one
// walk with their move by minus (bx, by): a line the move brought down to
// one point is freed, and so is an arc whose angles met only once the first
// check brought them into range (that check tests them before it does so).
void RecheckCheckedRecords(COrvaneDoc& doc, double bx, double by) {
  namespace l = fields::line;
  namespace c = fields::circle;
  PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  const bool move = bx != 0 || by != 0;
  for (int i = 0; i < used && records[i].type() != EMARK;) {
    PrimitiveRecord& r = records[i];
    const int step = RecordStep(r);
    if (r.type() >= 1 && r.type() < kFirstSystemType && step <= used - i) {
      if (move) MovePrimitive(&r, -bx, -by, 0);
      if (move && r.type() == OBJ_LINE && Get(&r, l::x1) == Get(&r, l::x2) &&
          Get(&r, l::y1) == Get(&r, l::y2))
        r.set_type(OBJ_FREE);
      else if (r.type() == OBJ_ARC && r.nrec() >= 2 && Get(&r, c::sdeg) == Get(&r, c::edeg))
        r.set_type(OBJ_FREE);
    }
    i += std::min(step, used - i);
  }
}

}  // namespace

void PrepareFileRecords(COrvaneDoc& doc, double bx, double by) {
  PrepareFileRecordsUnmeasured(doc, bx, by);
  doc.CalcExtents(0);
}

HeldKinds PrepareFileRecordsUnmeasured(COrvaneDoc& doc, double bx, double by,
                                       const HeldKinds* as_read) {
  if (as_read != nullptr && CheckedByTheOpen(*as_read)) {
    // Nothing to clear, remove or make plain, and checked already: what is
    // left is the move, what it or the arcs' angles still free, and the
    // compaction.
    doc.StartEmptyUndoBuffer();
    doc.ResetUndoCounts();
    doc.set_selected_count(0);
    if (bx != 0 || by != 0 || as_read->arcs) RecheckCheckedRecords(doc, bx, by);
    if (!doc.rect_items().empty()) doc.SyncRectItems();
    doc.Compact();
    return *as_read;
  }
  const HeldKinds held = KindsHeld(doc);
  // The records freed here go in the one compaction at the end: no step
  // below reads a freed record other than to step over it.
  // A drawing read from a file seldom has undo levels or a selection left
  // in its records; its undo buffer starts afresh all the same.
  if (held.undo_levels)
    doc.ClearUndoLeavingGaps();
  else
    doc.StartEmptyUndoBuffer();
  doc.ResetUndoCounts();
  if (held.selected) SetFlagsInRecords(doc.records(), doc.used_count(), kFlagSelected, 0);
  doc.set_selected_count(0);
  // The steps below change only the kinds they are named for: a drawing
  // without any (most hold no curves, blocks or embedded items) is spared
  // their walks. None of the steps makes a record of such a kind.
  if (held.polylines) doc.RemoveGeneratedCurves(0);
  if (held.blocks || bx != 0 || by != 0) MoveAndPlainRecords(doc, 0, bx, by);
  doc.ValidateRecords(0);
  if (held.rect_items || !doc.rect_items().empty()) doc.SyncRectItems();
  doc.Compact();
  return held;
}

namespace {
// The byte of a circle's or ellipse's second record that holds its fill
// colour, and the byte of a polyline's head that holds its fill.
constexpr int kRoundFillByte = 48, kPolylineFillByte = 18, kPolylineKindByte = 16;
}  // namespace

void KindsTally::Add(const PrimitiveRecord* records, int count) {
  if (count <= 0) return;
  if (!any_) opens_with_fill_colour_ = records[0].bytes[kRoundFillByte] != 0;
  any_ = true;
  // In locals: a store into the type bytes might be a store into any
  // member, which would then be written and read again for every record.
  unsigned undo = undo_, flags = flags_, block_packages = block_packages_, curves = curves_;
  unsigned round_head = ends_in_round_head_, fills = fills_;
  for (int i = 0; i < count; ++i) {
    const PrimitiveRecord& r = records[i];
    const unsigned type = r.type();
    types_[type] = 1;
    undo |= r.bytes[12] | r.bytes[13];  // deleted at, created at
    flags |= r.flag();
    block_packages |= static_cast<unsigned>(type == OBJ_PACKAGE) & (r.bytes[kPackageKindByte] == 1);
    curves |= static_cast<unsigned>(type == OBJ_POLYLINE) &
              (static_cast<unsigned>(r.bytes[kPolylineKindByte] - geometry::kPolyGenerated) <=
               static_cast<unsigned>(geometry::kPolyBezier - geometry::kPolyGenerated));
    fills |= (round_head & r.bytes[kRoundFillByte]) |
             (-static_cast<unsigned>(type == OBJ_POLYLINE || type == OBJ_3DPOLY) &
              r.bytes[kPolylineFillByte]);
    // All ones after a circle's or ellipse's head, so that its second
    // record's fill byte counts whatever its value.
    round_head = -static_cast<unsigned>(type == OBJ_CIRCLE || type == OBJ_ELLIPSE);
  }
  undo_ = undo;
  flags_ = flags;
  block_packages_ = block_packages;
  curves_ = curves;
  ends_in_round_head_ = round_head;
  fills_ = fills;
}

void KindsTally::Add(const KindsTally& other) {
  for (int type = 0; type < 256; ++type) types_[type] |= other.types_[type];
  undo_ |= other.undo_;
  flags_ |= other.flags_;
  block_packages_ |= other.block_packages_;
  curves_ |= other.curves_;
  if (!other.any_) return;
  fills_ |= other.fills_ | (ends_in_round_head_ & other.opens_with_fill_colour_);
  if (!any_) opens_with_fill_colour_ = other.opens_with_fill_colour_;
  ends_in_round_head_ = other.ends_in_round_head_;
  any_ = true;
}

HeldKinds KindsTally::Held() const {
  const auto met = [this](int type) { return types_[type] != 0; };
  HeldKinds held;
  held.polylines = met(OBJ_POLYLINE);
  held.curves = curves_ != 0;
  held.blocks = met(OBJ_BLOCK) || block_packages_ != 0;
  held.rect_items = met(OBJ_RECTITEM);
  held.annotations = met(OBJ_DIM) || met(OBJ_LEADER) || met(OBJ_PACKAGE);
  held.linked_files = met(OBJ_SYMBOL) || met(OBJ_OVERLAY) || met(OBJ_IMAGE);
  held.free_records = met(OBJ_FREE);
  held.undo_levels = undo_ != 0;
  held.selected = (flags_ & kFlagSelected) != 0;
  held.texts = met(OBJ_TEXT) || met(OBJ_NUMTEXT);
  held.arcs = met(OBJ_ARC);
  held.fills = fills_ != 0;
  return held;
}

HeldKinds KindsHeld(const COrvaneDoc& doc) {
  KindsTally tally;
  if (doc.records() != nullptr) tally.Add(doc.records(), doc.used_count());
  return tally.Held();
}

std::vector<std::string> SplitChosenFileNames(std::string_view buffer) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < buffer.size()) {
    const std::size_t end = std::min(buffer.find('\0', at), buffer.size());
    if (end == at) break;
    parts.emplace_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  if (parts.size() <= 1) return parts;
  std::string folder = parts[0];
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  return paths;
}

namespace {
BlockFileServices* g_installed_services = nullptr;
}  // namespace

BlockFileServices* InstalledBlockFileServices() { return g_installed_services; }
void InstallBlockFileServices(BlockFileServices* services) { g_installed_services = services; }

bool IsOpenDrawing(BlockFileServices& services, std::string_view path) {
  const std::vector<std::string> open = services.OpenDrawingPaths();
  return std::any_of(open.begin(), open.end(),
                     [&](const std::string& p) { return SamePath(p, path); });
}

int BlockFilterIndexOf(std::string_view path) {
  const std::string extension = ExtensionOf(path);
  for (int i = 0; i < 7; ++i)
    if (platform::EqualsCp932NoCase(extension, kBlockFileExtensions[i])) return i + 1;
  return 0;
}

bool ChooseBlockFiles(BlockFileServices& services, std::vector<std::string>* paths) {
  platform::Profile& profile = platform::AppProfile();
  int index = profile.GetInt(kBlockIOSection, kBlockFilterIndexKey, 1);
  if (index < 1 || index > 7) index = 1;
  BlockOpenRequest request;
  request.filter = std::string(platform::MessageText(kFileFilterMessage));
  request.filter_index = index;
  request.default_pattern = std::string("*.") + kBlockFileExtensions[index - 1];
  request.show_comment = profile.GetInt("General", "bDispCommentOnOpen", 0) != 0;
  std::string names;
  bool show_comment = request.show_comment;
  if (!services.ChooseFiles(request, &names, &show_comment)) return false;
  profile.WriteInt("General", "bDispCommentOnOpen", show_comment ? 1 : 0);
  *paths = SplitChosenFileNames(names);
  const int chosen = paths->empty() ? 0 : BlockFilterIndexOf(paths->back());
  profile.WriteInt(kBlockIOSection, kBlockFilterIndexKey, chosen > 0 ? chosen : index);
  return true;
}

int ReadBlockFile(BlockFileServices& services, const std::string& path, FileBlock* block) {
  WindowlessDrawing hidden;
  {
    QuietOpen quiet;
    hidden = services.OpenHidden(path);
  }
  if (!hidden.doc) return 0;
  COrvaneDoc& doc = *hidden.doc;
  double bx = doc.page_settings().origin_x, by = doc.page_settings().origin_y;
  const std::string extension = ExtensionOf(path);
  std::string upper = extension;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    return static_cast<char>(std::toupper(c));
  });
  if ((upper.find("MPP") != std::string::npos || upper.find("MPW") != std::string::npos) &&
      hidden.has_reader_origin) {
    bx = hidden.reader_origin_x;
    by = hidden.reader_origin_y;
  }
  PrepareFileRecords(doc, bx, by);

  *block = FileBlock();
  const int count = doc.used_count();
  if (!block->records.Reallocate(count + 5)) return 0;
  block->records.Append(doc.records(), count);
  block->records.AppendEndMarker();
  document::SetBlockRecordCount(&block->entry, count);
  document::SetBlockExtents(&block->entry, doc.extents());
  return 1;
}

int LoadBlockFiles(COrvaneDoc& doc, BlockFileServices& services, std::string* name, int* index,
                   int* replaced) {
  std::vector<std::string> paths;
  if (!ChooseBlockFiles(services, &paths)) return 1;
  bool all = false;
  for (const std::string& path : paths) {
    if (IsOpenDrawing(services, path)) {
      platform::ShowMessage(kNotWhileEditedMessage, platform::kMbOk | platform::kMbIconExclamation);
      continue;
    }
    FileBlock block;
    if (!ReadBlockFile(services, path, &block)) continue;
    std::string block_name =
        platform::Utf8ToCp932(std::filesystem::path(path).stem().string());
    bool take = false, quit = false;
    for (;;) {
      if (!all) {
        const BlockLoadAnswer answer = services.AskBlockLoad(&block_name, path, doc, block);
        if (answer == BlockLoadAnswer::kQuit) {
          quit = true;
          break;
        }
        if (answer == BlockLoadAnswer::kSkip) break;
        if (answer == BlockLoadAnswer::kLoadAll) all = true;
      }
      if (doc.block_table().Find(block_name) >= 0 && !all) {
        std::string text(platform::MessageText(kReplaceQuestion));
        text.replace(text.find("%1"), 2, platform::Cp932ToUtf8(block_name));
        const int answer = platform::UserServices().MessageBox(
            text, "", platform::kMbYesNo | platform::kMbIconQuestion);
        if (answer != platform::kIdYes) continue;  // the dialog again
      }
      take = true;
      break;
    }
    if (quit) break;
    if (!take) continue;

    document::SetBlockName(&block.entry, block_name);
    const std::string stored = document::BlockName(block.entry);
    document::BlockTable& table = doc.block_table();
    const int existing = table.Find(stored);
    if (existing >= 0) {
      *table.entry(existing) = block.entry;
      *table.records(existing) = std::move(block.records);
      doc.RemovePackagesOfBlock(stored, 1);
      doc.ExpandReferencesToBlock(stored, 1);
      *name = stored;
      *index = existing;
      *replaced = 1;
    } else {
      if (table.capacity() < table.count() + 1 && !table.Resize(table.count() + 50)) continue;
      const int at = table.count();
      *table.entry(at) = block.entry;
      *table.records(at) = std::move(block.records);
      table.set_count(at + 1);
      *name = stored;
      *index = at;
      *replaced = 0;
    }
    doc.SetModifiedFlag();
  }
  return 1;
}

int SaveBlockAsFile(COrvaneDoc& doc, BlockFileServices& services, std::string_view name) {
  const int found = doc.FindBlockIndex(name);
  if (found < 0) return 0;
  const document::BlockDefinition entry = *doc.block_table().entry(found);
  std::string path;
  if (!services.PromptSaveFileName(document::BlockName(entry), &path)) return 1;
  services.BuildFileHeader(doc);
  std::vector<std::uint8_t> header;
  try {
    header.assign(document::kHeaderBlockSize, 0);
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(kNoHeaderMemoryMessage, platform::kMbOk | platform::kMbIconExclamation);
    return 0;
  }
  if (doc.header_block() != nullptr)
    std::memcpy(header.data(), doc.header_block(), document::kHeaderBlockSize);
  std::memcpy(header.data() + kHeaderExtents, entry.bytes + kEntryExtents, kExtentsBytes);
  std::memset(header.data() + kHeaderOrigin, 0, kOriginBytes);
  return WriteBlockFile(services, path, entry, *doc.block_table().records(found), header);
}

int WriteBlockFile(BlockFileServices& services, const std::string& path,
                   const document::BlockDefinition& entry, const RecordBuffer& records,
                   const std::vector<std::uint8_t>& header) {
  QuietOpen quiet;
  std::unique_ptr<COrvaneDoc> doc = services.NewHidden();
  if (!doc) return 0;
  const int count = std::clamp(document::BlockRecordCount(entry), 0, records.count());
  if (count >= doc->capacity() && !doc->ResizePrimitiveArray(count + 1000)) return 0;
  doc->SetRecords(0, count, records.data());
  const PrimitiveRecord end = EndMarkerRecord();
  doc->SetRecords(count, 1, &end);
  if (doc->header_block() != nullptr && header.size() >= document::kHeaderBlockSize)
    std::memcpy(doc->header_block(), header.data(), document::kHeaderBlockSize);
  doc->set_used_count(count);
  doc->set_live_count(count);
  doc->Compact();
  return services.SaveCopyAs(*doc, path) ? 1 : 0;
}

}  // namespace fileio
