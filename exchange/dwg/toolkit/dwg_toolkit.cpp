/*
 * Loads DWG or DXF content into a DwgDrawing and hands out its blocks, entities, layers, line
 * types, text styles and dimension styles as flat records. Loading works only between ToolkitStart
 * and ToolkitShutdown and leaves its outcome in the last error; the record calls report success as
 * 1 and nothing found as 0. The Next calls for blocks and tables step through cursors kept in the
 * toolkit, while an entity walk keeps its position in the caller's EntityWalk. Dimension styles
 * are built in layers: record defaults, then header variables, then the style's own groups.
 */
#include "exchange/dwg/toolkit/dwg_toolkit.h"

#include <new>

#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/toolkit/dxf_reader.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace exchange::dwg::toolkit {
namespace {

// Returns the entry under the cursor and moves on. At the end, or without such a table, it returns
// null and leaves the cursor alone, so further calls keep answering null. The cursor is a bare
// position, not tied to the drawing passed in.
const TableEntry* EntryAt(const DwgDrawing& drawing, const char* kind, std::size_t* cursor) {
  const SymbolTable* table = drawing.FindTable(kind);
  if (!table || *cursor >= table->entries.size()) return nullptr;
  return &table->entries[(*cursor)++];
}

int CountOf(const DwgDrawing& drawing, const char* kind) {
  const SymbolTable* table = drawing.FindTable(kind);
  return table ? static_cast<int>(table->entries.size()) : 0;
}

void FillLayer(const DwgDrawing& drawing, const TableEntry& e, LayerRecord* r) {
  r->handle = e.handle;
  r->name = e.name;
  r->flags = e.flags;
  // Without group 62 the colour is 7. The value is passed on with its sign, as a negative colour
  // marks a layer that is off.
  r->color = static_cast<int>(e.groups.Integer(62, 7));
  r->not_in_use = e.not_in_use;
  // The layer names its line type in group 6, while the record wants a handle. A name the LTYPE
  // table does not hold gives the null handle.
  const TableEntry* ltype = drawing.FindEntryByName("LTYPE", e.groups.Text(6, "CONTINUOUS"));
  r->linetype = ltype ? ltype->handle : Handle{};
}

void FillLinetype(const TableEntry& e, LinetypeRecord* r) {
  r->handle = e.handle;
  r->name = e.name;
  r->flags = e.flags;
  // The default is the character code of 'A', 65, since the alignment is stored as a number.
  r->alignment = static_cast<int>(e.groups.Integer(72, 'A'));
  // This is the count the entry states; dashes is filled from the group 49 items actually there,
  // so the two can differ. Loop over dashes by its own size.
  r->dash_count = static_cast<int>(e.groups.Integer(73, 0));
  r->pattern_length = e.groups.Real(40, 0);
  // The caller may pass the same record for every line type; without this, dashes of the previous
  // one would stay in front.
  r->dashes.clear();
  for (const GroupList::Item& item : e.groups.items)
    if (item.code == 49) r->dashes.push_back(item.real);
  r->not_in_use = e.not_in_use;
}

void FillStyle(const TableEntry& e, StyleRecord* r) {
  r->handle = e.handle;
  r->name = e.name;
  r->flags = e.flags;
  r->generation_flags = static_cast<int>(e.groups.Integer(71, 0));
  r->height = e.groups.Real(40, 0);
  r->width_factor = e.groups.Real(41, 1);
  r->oblique = e.groups.Real(50, 0);
  r->font_file = e.groups.Text(3);
  r->bigfont_file = e.groups.Text(4);
  r->not_in_use = e.not_in_use;
}

void FillBlock(const BlockEntry& b, BlockRecord* r) {
  r->handle = b.handle;
  r->name = b.name;
  r->flags = b.flags;
  r->not_in_use = b.not_in_use;
  for (int k = 0; k < 3; ++k) r->base[k] = b.base[k];
  // Points into the drawing rather than copying, so the record must not outlive the drawing or a
  // change to its block list.
  r->entities = &b.entities;
}

}  // namespace

// The names stand in ascending order, so indexes can be compared as older and newer: "AC1009" is 4
// and "AC1015" is 7. An unlisted version gives -1, which has to be tested before comparing.
int VersionIndex(std::string_view version) {
  static constexpr const char* kVersions[] = {"AC1002", "AC1003", "AC1004", "AC1006",
                                              "AC1009", "AC1012", "AC1014", "AC1015"};
  for (int i = 0; i < 8; ++i)
    if (version == kVersions[i]) return i;
  return -1;
}

DwgToolkit::DwgToolkit() = default;
DwgToolkit::~DwgToolkit() = default;

bool DwgToolkit::ToolkitStart(int* error) {
  started_ = true;
  if (error) *error = kErrorNone;
  return true;
}

// Only further loads are refused; drawings already returned belong to their callers and stay
// usable.
void DwgToolkit::ToolkitShutdown() { started_ = false; }

// Sets number and detail together, so a detail from an earlier failure is never paired with a new
// number.
void DwgToolkit::SetError(int error, std::string detail) {
  last_error_ = error;
  last_detail_ = std::move(detail);
}

std::unique_ptr<DwgDrawing> DwgToolkit::ToolkitLoadFile(const std::filesystem::path& path) {
  // Checked before the file is touched, and again in ToolkitLoadBytes because that can be called
  // directly.
  if (!started_) {
    SetError(kErrorNotStarted);
    return nullptr;
  }
  std::string bytes;
  try {
    if (!platform::ReadWholeFile(path, &bytes)) {
      SetError(kErrorOpen);
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    // Reading the whole file needs memory for its full size, so this failure is reported as an
    // error number instead of an exception. The try covers the reading alone.
    SetError(kErrorOutOfMemory);
    return nullptr;
  }
  return ToolkitLoadBytes(bytes);
}

std::unique_ptr<DwgDrawing> DwgToolkit::ToolkitLoadBytes(std::string_view bytes) {
  if (!started_) {
    SetError(kErrorNotStarted);
    return nullptr;
  }
  auto drawing = std::make_unique<DwgDrawing>();
  // The content decides, not the file name. Whatever is not recognised as DWG goes to the DXF
  // reader, which then supplies the error for foreign content.
  if (RecogniseContent(bytes) == ContentKind::kDwg) {
    // A DWG that cannot be read leaves nothing behind: the half-read
    // drawing goes with this function.
    binary::DwgError dwg_error;
    if (!binary::ReadDwg(bytes, drawing.get(), &dwg_error)) {
      SetError(dwg_error.error, dwg_error.text);
      return nullptr;
    }
    SetError(kErrorNone);
    return drawing;
  }
  DxfReadError error;
  if (!ReadDxf(bytes, drawing.get(), &error)) {
    SetError(error.error, error.text);
    return nullptr;
  }
  SetError(kErrorNone);
  return drawing;
}

std::string DwgToolkit::ToolkitGetErrorText(int error) const {
  // The detail belongs to the latest error only; for another number, or when there is no detail,
  // the fixed text below is used.
  if (error == last_error_ && !last_detail_.empty()) return last_detail_;
  switch (error) {
    case kErrorNone: return "No error";
    case kErrorNotStarted: return "The DXF reader is not started";
    case kErrorOpen: return "The file cannot be opened for reading";
    case kErrorEmptyFile: return "The file is empty";
    case kErrorDwgContent: return "DWG content is not read; save the drawing as DXF";
    case kErrorNotDxf: return "The file is no DXF file";
    case kErrorStructure: return "The DXF structure is broken";
    case kErrorOutOfMemory: return "Out of memory";
    case kErrorDwgBroken: return "The DWG file is broken";
    case kErrorDwgVersion: return "The DWG version is not read or written";
    default: return "Error number out of range";
  }
}

// Copies the next block and returns 1; past the last one it returns 0 and leaves the record as it
// was, so a loop must test the result before using the record.
int DwgToolkit::ToolkitNextBlock(const DwgDrawing& drawing, BlockRecord* record) {
  if (block_cursor_ >= drawing.blocks.size()) return 0;
  FillBlock(drawing.blocks[block_cursor_++], record);
  return 1;
}

int DwgToolkit::ToolkitFindBlock(const DwgDrawing& drawing, std::string_view name, Handle* handle) {
  const BlockEntry* block = drawing.FindBlockByName(name);
  if (!block) return 0;
  *handle = block->handle;
  return 1;
}

int DwgToolkit::ToolkitGetBlockByHandle(const DwgDrawing& drawing, const Handle& handle,
                                        BlockRecord* record) {
  const BlockEntry* block = drawing.FindBlockByHandle(handle);
  if (!block) return 0;
  FillBlock(*block, record);
  return 1;
}

const EntityList* DwgToolkit::ToolkitGetBlockEntityList(const DwgDrawing& drawing,
                                                        const Handle& handle) {
  const BlockEntry* block = drawing.FindBlockByHandle(handle);
  return block ? &block->entities : nullptr;
}

// Sets the walk up even for a null list, so ToolkitNextEntity then simply returns 0. As the
// position lives in the walk, several can run at once, for example one into a block while another
// passes over the entity that inserts it.
int DwgToolkit::ToolkitStartEntityWalk(const EntityList* list, EntityWalk* walk) {
  walk->list = list;
  walk->next = 0;
  return list ? 1 : 0;
}

// The drawing must be the one the list came from: the entity refers to its groups by position in
// that drawing. The header is copied, but record->entity points into the list and fails once the
// list grows.
int DwgToolkit::ToolkitNextEntity(const DwgDrawing& drawing, EntityWalk* walk,
                                  EntityRecord* record) {
  if (!walk->list || walk->next >= walk->list->entities.size()) return 0;
  const Entity& entity = walk->list->entities[walk->next++];
  record->header = entity.header;
  record->drawing = &drawing;
  record->entity = &entity;
  return 1;
}

int DwgToolkit::ToolkitCountLayers(const DwgDrawing& drawing) { return CountOf(drawing, "LAYER"); }

int DwgToolkit::ToolkitNextLayer(const DwgDrawing& drawing, LayerRecord* record) {
  const TableEntry* e = EntryAt(drawing, "LAYER", &layer_cursor_);
  if (!e) return 0;
  FillLayer(drawing, *e, record);
  return 1;
}

// Goes through the handle index and does not move the cursor of ToolkitNextLayer, so it can be
// called in the middle of a walk.
int DwgToolkit::ToolkitGetLayerByHandle(const DwgDrawing& drawing, const Handle& handle,
                                        LayerRecord* record) {
  const TableEntry* e = drawing.FindEntryByHandle("LAYER", handle);
  if (!e) return 0;
  FillLayer(drawing, *e, record);
  return 1;
}

int DwgToolkit::ToolkitCountLinetypes(const DwgDrawing& drawing) {
  return CountOf(drawing, "LTYPE");
}

int DwgToolkit::ToolkitNextLinetype(const DwgDrawing& drawing, LinetypeRecord* record) {
  const TableEntry* e = EntryAt(drawing, "LTYPE", &linetype_cursor_);
  if (!e) return 0;
  FillLinetype(*e, record);
  return 1;
}

int DwgToolkit::ToolkitGetLinetypeByHandle(const DwgDrawing& drawing, const Handle& handle,
                                           LinetypeRecord* record) {
  const TableEntry* e = drawing.FindEntryByHandle("LTYPE", handle);
  if (!e) return 0;
  FillLinetype(*e, record);
  return 1;
}

int DwgToolkit::ToolkitCountStyles(const DwgDrawing& drawing) { return CountOf(drawing, "STYLE"); }

int DwgToolkit::ToolkitNextStyle(const DwgDrawing& drawing, StyleRecord* record) {
  const TableEntry* e = EntryAt(drawing, "STYLE", &style_cursor_);
  if (!e) return 0;
  FillStyle(*e, record);
  return 1;
}

int DwgToolkit::ToolkitGetStyleByHandle(const DwgDrawing& drawing, const Handle& handle,
                                        StyleRecord* record) {
  const TableEntry* e = drawing.FindEntryByHandle("STYLE", handle);
  if (!e) return 0;
  FillStyle(*e, record);
  return 1;
}

// Counts the bytes left after the leading zeros: handle 12F has six zero bytes and gives 2, the
// null handle gives 0.
int DwgToolkit::ToolkitHandleLength(const Handle& handle) {
  int skip = 0;
  while (skip < 8 && handle[skip] == 0) ++skip;
  return 8 - skip;
}

// --- Dimension styles.

namespace {

using DimReal = double DimStyleRecord::*;
using DimInteger = int DimStyleRecord::*;
using DimHandle = Handle DimStyleRecord::*;

// Ties each group code to the record field it fills. The table a code stands in also decides its
// value kind, so a new real value needs one row here, and a code must stand in only one of the
// three tables.
constexpr struct {
  int code;
  DimReal member;
} kDimReals[] = {
    {40, &DimStyleRecord::dimscale}, {41, &DimStyleRecord::dimasz},
    {42, &DimStyleRecord::dimexo},   {44, &DimStyleRecord::dimexe},
    {45, &DimStyleRecord::dimrnd},   {140, &DimStyleRecord::dimtxt},
    {142, &DimStyleRecord::dimtsz},  {144, &DimStyleRecord::dimlfac},
    {145, &DimStyleRecord::dimtvp},  {147, &DimStyleRecord::dimgap},
};
constexpr struct {
  int code;
  DimInteger member;
} kDimIntegers[] = {
    {73, &DimStyleRecord::dimtih},    {74, &DimStyleRecord::dimtoh},
    {75, &DimStyleRecord::dimse1},    {76, &DimStyleRecord::dimse2},
    {77, &DimStyleRecord::dimtad},    {78, &DimStyleRecord::dimzin},
    {173, &DimStyleRecord::dimsah},   {280, &DimStyleRecord::dimjust},
    {281, &DimStyleRecord::dimsd1},   {282, &DimStyleRecord::dimsd2},
    {287, &DimStyleRecord::dimfit},   {176, &DimStyleRecord::dimclrd},
    {177, &DimStyleRecord::dimclre},  {178, &DimStyleRecord::dimclrt},
    {179, &DimStyleRecord::dimadec},  {271, &DimStyleRecord::dimdec},
    {279, &DimStyleRecord::dimtmove},
};
constexpr struct {
  int code;
  DimHandle member;
} kDimHandles[] = {
    {340, &DimStyleRecord::dimtxsty}, {341, &DimStyleRecord::dimldrblk},
    {342, &DimStyleRecord::dimblk},   {343, &DimStyleRecord::dimblk1},
    {344, &DimStyleRecord::dimblk2},
};

// The header variables that give a style's defaults, with their codes.
constexpr struct {
  const char* name;
  // The code the value has in a DIMSTYLE entry. It selects the target field, whatever code the
  // header stored the value under.
  int code;
} kDimHeaderVariables[] = {
    {"$DIMSCALE", 40}, {"$DIMASZ", 41},  {"$DIMEXO", 42},   {"$DIMEXE", 44},  {"$DIMRND", 45},
    {"$DIMTXT", 140},  {"$DIMTSZ", 142}, {"$DIMLFAC", 144}, {"$DIMTVP", 145}, {"$DIMGAP", 147},
    {"$DIMTIH", 73},   {"$DIMTOH", 74},  {"$DIMSE1", 75},   {"$DIMSE2", 76},  {"$DIMTAD", 77},
    {"$DIMZIN", 78},   {"$DIMSAH", 173}, {"$DIMJUST", 280}, {"$DIMSD1", 281}, {"$DIMSD2", 282},
    {"$DIMFIT", 287},  {"$DIMCLRD", 176}, {"$DIMCLRE", 177}, {"$DIMCLRT", 178},
    {"$DIMADEC", 179}, {"$DIMDEC", 271}, {"$DIMTMOVE", 279}, {"$DIMPOST", 3},
    {"$DIMBLK", 5},    {"$DIMBLK1", 6},  {"$DIMBLK2", 7},
};

// One stored group into the record, by the kind its code carries.
void SetDimStyleItem(const DwgDrawing& drawing, const GroupList::Item& item, int code,
                     DimStyleRecord* record) {
  // The value kind picks which member of the item is read. Codes of no kind, such as name (2) and
  // flags (70), are passed over here.
  switch (DimStyleValueKind(code)) {
    case DimValueKind::kReal:
      SetDimStyleReal(record, code, item.real);
      break;
    case DimValueKind::kInteger:
      SetDimStyleInteger(record, code, item.integer);
      break;
    case DimValueKind::kHandle:
      SetDimStyleHandle(record, code, HandleFromText(item.text));
      break;
    case DimValueKind::kBlockName: {
      Handle block{};
      // An arrow name without a matching block leaves the field at what it held before, normally
      // the header's value.
      if (FindArrowBlock(drawing, item.text, &block)) SetDimStyleHandle(record, code, block);
      break;
    }
    case DimValueKind::kText:
      SetDimStyleText(record, code, item.text);
      break;
    case DimValueKind::kNone:
      break;
  }
}

void FillDimStyle(const DwgDrawing& drawing, const TableEntry& e, DimStyleRecord* r) {
  // A DXF style entry leaves out the values at their defaults (a drawing's
  // "Standard" often carries none): those are the drawing's dimension
  // variables, never zero heights and sizes.
  DwgToolkit::ToolkitGetHeaderDimStyle(drawing, r);
  r->handle = e.handle;
  r->name = e.name;
  // Items are applied in stored order and the last one wins. That matters for arrows, as codes 5
  // and 342 both set dimblk.
  for (const GroupList::Item& item : e.groups.items) SetDimStyleItem(drawing, item, item.code, r);
}

}  // namespace

DimValueKind DimStyleValueKind(int code) {
  for (const auto& v : kDimReals)
    if (v.code == code) return DimValueKind::kReal;
  for (const auto& v : kDimIntegers)
    if (v.code == code) return DimValueKind::kInteger;
  for (const auto& v : kDimHandles)
    if (v.code == code) return DimValueKind::kHandle;
  if (code == 5 || code == 6 || code == 7) return DimValueKind::kBlockName;
  if (code == 3) return DimValueKind::kText;
  return DimValueKind::kNone;
}

// The comma expression stores the value and then returns true; false means the code is no real
// value and the record is unchanged.
bool SetDimStyleReal(DimStyleRecord* record, int code, double value) {
  for (const auto& v : kDimReals)
    if (v.code == code) return record->*v.member = value, true;
  return false;
}

bool SetDimStyleInteger(DimStyleRecord* record, int code, std::int64_t value) {
  for (const auto& v : kDimIntegers)
    if (v.code == code) {
      // Flags and switches are bytes, colours and counts 16-bit values.
      const bool byte = code < 176 || code >= 280;
      // Codes 176 to 279 keep a signed 16-bit value, so colour 256 under 176 stays 256. The others
      // keep only the low byte: 256 under 77 becomes 0, and -1 becomes 255.
      record->*v.member = byte ? static_cast<std::uint8_t>(value) : static_cast<std::int16_t>(value);
      return true;
    }
  return false;
}

bool SetDimStyleHandle(DimStyleRecord* record, int code, const Handle& value) {
  for (const auto& v : kDimHandles)
    if (v.code == code) return record->*v.member = value, true;
  // The arrow names stand for the handles of their blocks.
  if (code >= 5 && code <= 7) {
    Handle DimStyleRecord::*const names[] = {&DimStyleRecord::dimblk, &DimStyleRecord::dimblk1,
                                             &DimStyleRecord::dimblk2};
    // code - 5 picks the field: 5 sets dimblk, 6 dimblk1 and 7 dimblk2, the same fields that 342,
    // 343 and 344 set by handle.
    record->*names[code - 5] = value;
    return true;
  }
  return false;
}

bool SetDimStyleText(DimStyleRecord* record, int code, std::string_view value) {
  if (code != 3) return false;
  record->dimpost = std::string(value);
  return true;
}

bool FindArrowBlock(const DwgDrawing& drawing, std::string_view name, Handle* handle) {
  if (name.empty()) return false;
  const BlockEntry* block = drawing.FindBlockByName(name);
  // Arrow blocks may be stored with a leading underscore, so "DOT" also finds "_DOT". The plain
  // name is tried first, so a block of exactly that name takes precedence.
  if (!block) block = drawing.FindBlockByName("_" + std::string(name));
  if (!block) return false;
  *handle = block->handle;
  return true;
}

int DwgToolkit::ToolkitGetDimStyleByHandle(const DwgDrawing& drawing, const Handle& handle,
                                           DimStyleRecord* record) {
  const TableEntry* e = IsNullHandle(handle) ? nullptr : drawing.FindEntryByHandle("DIMSTYLE", handle);
  if (!e) return 0;
  FillDimStyle(drawing, *e, record);
  return 1;
}

int DwgToolkit::ToolkitGetDimStyleByName(const DwgDrawing& drawing, std::string_view name,
                                         DimStyleRecord* record) {
  // An empty name is turned away here because the name index would otherwise match an entry that
  // has no name.
  const TableEntry* e = name.empty() ? nullptr : drawing.FindEntryByName("DIMSTYLE", name);
  if (!e) return 0;
  FillDimStyle(drawing, *e, record);
  return 1;
}

// Starts from the record's own defaults and lays over them each variable the header holds. No
// variable in the list carries 340 or 341, so text style and leader arrow can come only from a
// style's own groups.
void DwgToolkit::ToolkitGetHeaderDimStyle(const DwgDrawing& drawing, DimStyleRecord* record) {
  *record = DimStyleRecord{};
  for (const auto& v : kDimHeaderVariables) {
    const GroupList* values = drawing.header.Find(v.name);
    // A variable holds a single value here, so the first item is enough. Block names in $DIMBLK
    // and its two companions are resolved to handles on the way, which requires the blocks to be
    // loaded already.
    if (values && !values->items.empty()) SetDimStyleItem(drawing, values->items.front(), v.code, record);
  }
}

}  // namespace exchange::dwg::toolkit
