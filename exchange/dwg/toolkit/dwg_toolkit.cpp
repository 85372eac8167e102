#include "exchange/dwg/toolkit/dwg_toolkit.h"

#include <fstream>
#include <iterator>
#include <new>

#include "exchange/dwg/toolkit/dxf_reader.h"
#include "platform/cp932.h"

namespace exchange::dwg::toolkit {
namespace {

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
  r->color = static_cast<int>(e.groups.Integer(62, 7));
  r->not_in_use = e.not_in_use;
  const TableEntry* ltype = drawing.FindEntryByName("LTYPE", e.groups.Text(6, "CONTINUOUS"));
  r->linetype = ltype ? ltype->handle : Handle{};
}

void FillLinetype(const TableEntry& e, LinetypeRecord* r) {
  r->handle = e.handle;
  r->name = e.name;
  r->flags = e.flags;
  r->alignment = static_cast<int>(e.groups.Integer(72, 'A'));
  r->dash_count = static_cast<int>(e.groups.Integer(73, 0));
  r->pattern_length = e.groups.Real(40, 0);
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
  r->entities = &b.entities;
}

}  // namespace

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

void DwgToolkit::ToolkitShutdown() { started_ = false; }

void DwgToolkit::SetError(int error, std::string detail) {
  last_error_ = error;
  last_detail_ = std::move(detail);
}

std::unique_ptr<DwgDrawing> DwgToolkit::ToolkitLoadFile(const std::filesystem::path& path) {
  if (!started_) {
    SetError(kErrorNotStarted);
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(kErrorOpen);
    return nullptr;
  }
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    SetError(kErrorOutOfMemory);
    return nullptr;
  }
  if (in.bad()) {
    SetError(kErrorOpen);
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
  DxfReadError error;
  if (!ReadDxf(bytes, drawing.get(), &error)) {
    SetError(error.error, error.text);
    return nullptr;
  }
  SetError(kErrorNone);
  return drawing;
}

std::string DwgToolkit::ToolkitGetErrorText(int error) const {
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
    default: return "Error number out of range";
  }
}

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

int DwgToolkit::ToolkitStartEntityWalk(const EntityList* list, EntityWalk* walk) {
  walk->list = list;
  walk->next = 0;
  return list ? 1 : 0;
}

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

int DwgToolkit::ToolkitHandleLength(const Handle& handle) {
  int skip = 0;
  while (skip < 8 && handle[skip] == 0) ++skip;
  return 8 - skip;
}

}  // namespace exchange::dwg::toolkit
