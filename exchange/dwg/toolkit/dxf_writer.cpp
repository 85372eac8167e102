/*
 * Builds a DwgDrawing from nothing and writes a drawing as ASCII DXF text. NewDxfDrawing lays down
 * the header variables, the tables and the two space blocks; the Add functions then fill it,
 * taking handles from the drawing and putting the groups of entities into one array they share.
 * WriteDxfText writes the sections after the header first and the header last, because the handle
 * seed must lie above the handles given out on the way. A value that is not finite makes it return
 * false and leave the caller's output string untouched.
 */
#include "exchange/dwg/toolkit/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "exchange/dwg/toolkit/dxf_text.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace exchange::dwg::toolkit {
namespace {

// The tables in the order the file lists them.
constexpr const char* kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE",
                                       "VIEW",  "UCS",   "APPID", "DIMSTYLE"};

GroupList::Item ItemOf(const GroupValue& value) {
  GroupList::Item item;
  item.code = value.code;
  item.real = value.real;
  item.integer = value.integer;
  item.text = value.text;
  return item;
}

// Appends without looking for a variable of the same name; SetHeaderVariable is the one that
// replaces.
void AddHeaderVariable(DwgDrawing* drawing, std::string name, std::vector<GroupValue> values) {
  HeaderVariables::Variable variable;
  variable.name = std::move(name);
  for (const GroupValue& value : values) variable.values.items.push_back(ItemOf(value));
  drawing->header.variables.push_back(std::move(variable));
}

// The coordinates of a point lie ten codes apart: code 10 gives the groups 10, 20 and 30.
std::vector<GroupValue> Point(int code, double x, double y, double z) {
  return {GroupValue::Real(code, x), GroupValue::Real(code + 10, y), GroupValue::Real(code + 20, z)};
}

std::vector<GroupValue> Point2(int code, double x, double y) {
  return {GroupValue::Real(code, x), GroupValue::Real(code + 10, y)};
}

// Writes groups as the file's pairs of lines, noting the first value that
// is not finite.
class DxfOut {
 public:
  explicit DxfOut(std::string* out) : out_(out) {}
  void Text(int code, std::string_view text) {
    Code(code);
    // A line end inside a value would split the pair.
    for (char c : text) out_->push_back(c == '\r' || c == '\n' ? ' ' : c);
    out_->push_back('\n');
  }
  void Integer(int code, std::int64_t value) {
    Code(code);
    out_->append(std::to_string(value));
    out_->push_back('\n');
  }
  void Real(int code, double value) {
    Code(code);
    if (!std::isfinite(value)) {
      if (error_.empty()) error_ = platform::FormatC("value of group %d is not finite", code);
      // The zero keeps the pair complete while writing goes on; the noted error makes WriteDxfText
      // fail at the end, so this zero never reaches the caller.
      value = 0;
    }
    // Fifteen significant digits, and a decimal point where the format leaves none: 7 becomes
    // "7.0", while 148.5 and 1e+20 stay as formatted.
    std::string text = platform::FormatC("%.15g", value);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    out_->append(text);
    out_->push_back('\n');
  }
  // Handles are written in upper-case hexadecimal without a prefix, so number 31 becomes "1F".
  void Handle(int code, const toolkit::Handle& handle) {
    Text(code, platform::FormatC("%llX", static_cast<unsigned long long>(HandleNumber(handle))));
  }
  void Item(const GroupList::Item& item) {
    // The group code alone decides which field is written; a value kept in another field of the
    // item is passed over.
    switch (FormOfGroupCode(item.code)) {
      case GroupForm::kReal: Real(item.code, item.real); break;
      case GroupForm::kInteger: Integer(item.code, item.integer); break;
      default: Text(item.code, item.text); break;
    }
  }
  const std::string& error() const { return error_; }

 private:
  void Code(int code) {
    // Codes are right-aligned to three places, so 0 is written with two blanks before it; 1000 and
    // above simply take four.
    out_->append(platform::FormatC("%3d\n", code));
  }
  std::string* out_;
  std::string error_;
};

bool IsSpaceName(std::string_view name) {
  return platform::EqualsCp932NoCase(name, "*MODEL_SPACE") || platform::EqualsCp932NoCase(name, "*PAPER_SPACE");
}

// Codes an entry's own header carries and its group list repeats. A
// dimension style has its handle in 105; its 5 names an arrow block.
bool IsEntryHeaderCode(std::string_view kind, int code) {
  if (code == 5) return kind != "DIMSTYLE";
  if (code == 105) return kind == "DIMSTYLE";
  // The entry head writes flags, markers and owner itself. The owner in particular cannot come
  // from the list, since the tables get new handles at each write and a stored 330 would name
  // something else.
  return code == 0 || code == 2 || code == 70 || code == 100 || code == 330 || code == 360;
}

// The subclass of a table's entries from AC1012 on.
std::string_view EntrySubclass(std::string_view kind) {
  static constexpr std::pair<std::string_view, std::string_view> kSubclasses[] = {
      {"VPORT", "AcDbViewportTableRecord"}, {"LTYPE", "AcDbLinetypeTableRecord"},
      {"LAYER", "AcDbLayerTableRecord"},    {"STYLE", "AcDbTextStyleTableRecord"},
      {"VIEW", "AcDbViewTableRecord"},      {"UCS", "AcDbUCSTableRecord"},
      {"APPID", "AcDbRegAppTableRecord"},   {"DIMSTYLE", "AcDbDimStyleTableRecord"},
      {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
  for (const auto& [table, subclass] : kSubclasses)
    if (table == kind) return subclass;
  return {};
}

// What an entity's data is led by from AC1012 on: the subclass marker
// before its data, then markers each written before the first group of
// its code (code -1: right after the first; kAfterTheData, or a code that
// never comes: after the data, before its extended data).
constexpr int kAfterTheData = -2;
struct EntityLayout {
  // Empty for a type LayoutOf does not know; its groups are then written with no marker after
  // "AcDbEntity".
  std::string_view first;
  std::vector<std::pair<int, std::string_view>> more;
};

EntityLayout LayoutOf(const EntityData& data) {
  switch (data.header().type) {
    case kLine: return {"AcDbLine", {}};
    case kPoint: return {"AcDbPoint", {}};
    case kCircle: return {"AcDbCircle", {}};
    // Centre and radius belong to the circle, the angles to the arc, so the second marker waits
    // for the first 50.
    case kArc: return {"AcDbCircle", {{50, "AcDbArc"}}};
    // The same marker stands twice in a TEXT: before its data, and again before group 73, or after
    // the data when there is no 73.
    case kText: return {"AcDbText", {{73, "AcDbText"}}};
    case kInsert: return {"AcDbBlockReference", {}};
    case kEllipse: return {"AcDbEllipse", {}};
    case kMText: return {"AcDbMText", {}};
    case kLeader: return {"AcDbLeader", {}};
    case k3DFace: return {"AcDbFace", {}};
    case kSolid: return {"AcDbTrace", {}};
    case kBlock: return {"AcDbBlockBegin", {}};
    case kEndBlk: return {"AcDbBlockEnd", {}};
    case kPolyline:
      return {(data.Integer(70) & 8) ? "AcDb3dPolyline" : "AcDb2dPolyline", {}};
    case kVertex:
      return {"AcDbVertex", {{-1, (data.Integer(70) & 32) ? "AcDb3dPolylineVertex" : "AcDb2dVertex"}}};
    case kDimension:
      // The low three bits are the kind of dimension and the higher ones are flags: a value of 33
      // (32 + 1) is an aligned dimension.
      switch (data.Integer(70) & 7) {
        // The rotation (50) and the oblique angle (52) are the aligned
        // subclass's: a reader that keeps to the subclasses finds no
        // rotation after the rotated one's marker.
        case 0: return {"AcDbDimension", {{13, "AcDbAlignedDimension"}, {kAfterTheData, "AcDbRotatedDimension"}}};
        case 1: return {"AcDbDimension", {{13, "AcDbAlignedDimension"}}};
        case 3: return {"AcDbDimension", {{15, "AcDbDiametricDimension"}}};
        case 4: return {"AcDbDimension", {{15, "AcDbRadialDimension"}}};
        case 5: return {"AcDbDimension", {{13, "AcDb3PointAngularDimension"}}};
        default: return {"AcDbDimension", {}};
      }
    default: return {};
  }
}

struct WriteContext {
  const DwgDrawing* drawing;
  bool modern = false;  // AC1012 and later: owners and subclass markers
  std::uint64_t top = 0;
};

// Writes one entity in a fixed order: type, handle, owner, the common properties, then the
// subclass data with its markers slipped in between. The properties come from the header and not
// from the group list. A marker applies to the groups after it, so moving a line here can put a
// group under another subclass.
void WriteEntity(const WriteContext& context, const Entity& entity, const Handle& owner,
                 bool paper, DxfOut* out) {
  const DwgDrawing& drawing = *context.drawing;
  const EntityHeader& h = entity.header;
  const EntityData data(drawing, entity);
  const EntityLayout layout = context.modern ? LayoutOf(data) : EntityLayout{};
  out->Text(0, drawing.TypeName(h.type));
  out->Handle(5, h.handle);
  if (context.modern) {
    out->Handle(330, owner);
    out->Text(100, "AcDbEntity");
  }
  // Either source is enough: the caller's flag for the space being written, or the mark in the
  // entity's own header.
  if (paper || h.paper_space) out->Integer(67, 1);
  const TableEntry* layer = drawing.FindEntryByHandle("LAYER", h.layer);
  // A layer handle that finds no entry, a null one included, falls back to layer "0", so the group
  // is there for each entity.
  out->Text(8, layer ? std::string_view(layer->name) : std::string_view("0"));
  const TableEntry* linetype = drawing.FindEntryByHandle("LTYPE", h.linetype);
  if (linetype && !platform::EqualsCp932NoCase(linetype->name, "BYLAYER")) out->Text(6, linetype->name);
  // 256 means by layer, which is also what a DXF reader assumes without group 62, so it is left
  // out like the BYLAYER linetype above.
  if (h.color != 256) out->Integer(62, h.color);
  if (!layout.first.empty()) out->Text(100, layout.first);
  // One flag for each further marker, so that it is written once even if its code repeats or
  // flush_markers runs twice.
  std::vector<bool> marked(layout.more.size(), false);
  const auto mark = [&](int code) {
    for (std::size_t m = 0; m < layout.more.size(); ++m)
      if (!marked[m] && layout.more[m].first == code) {
        // Markers go in their order: the ones before it first.
        for (std::size_t k = 0; k <= m; ++k)
          if (!marked[k]) out->Text(100, layout.more[k].second), marked[k] = true;
      }
  };
  // Only a vertex has a marker under -1. It must come before the thickness and the groups, which
  // start right below.
  mark(-1);
  if (h.thickness != 0) out->Real(39, h.thickness);
  // Markers whose code never comes go before the extended data.
  const auto flush_markers = [&] {
    for (std::size_t m = 0; m < layout.more.size(); ++m)
      if (!marked[m]) out->Text(100, layout.more[m].second), marked[m] = true;
  };
  for (int i = 0; i < data.size(); ++i) {
    const Group& g = data.at(i);
    if (g.code >= 1000) flush_markers();
    mark(g.code);
    switch (FormOfGroupCode(g.code)) {
      case GroupForm::kReal: out->Real(g.code, g.real); break;
      case GroupForm::kInteger: out->Integer(g.code, g.integer); break;
      default:
        // Only texts a user reads are encoded; block and style names go out unchanged, as an added
        // blank would make them miss the entry they refer to.
        if (HoldsCaretNotation(h.type, g.code)) out->Text(g.code, CaretEncoded(data.TextOf(g)));
        else out->Text(g.code, data.TextOf(g));
        break;
    }
  }
  // Covers entities without extended data; where the loop has already flushed, this writes
  // nothing.
  flush_markers();
  if (h.extrusion[0] != 0 || h.extrusion[1] != 0 || h.extrusion[2] != 1) {
    out->Real(210, h.extrusion[0]);
    out->Real(220, h.extrusion[1]);
    out->Real(230, h.extrusion[2]);
  }
}

// Writes the entities of a list; vertices and the sequence end belong to
// the polyline before them.
void WriteEntities(const WriteContext& context, const std::vector<Entity>& entities,
                   const Handle& owner, bool paper, bool skip_block_ends, DxfOut* out) {
  // Handle of the polyline still open, null when there is none. It relies on the order of the
  // list: the polyline, its vertices, then the sequence end.
  Handle polyline{};
  for (const Entity& entity : entities) {
    const int type = entity.header.type;
    if (skip_block_ends && (type == kBlock || type == kEndBlk)) continue;
    // From AC1012 on, members name the polyline as their owner in group 330. A vertex with no open
    // polyline is given the block instead.
    const bool member = (type == kVertex || type == kSeqEnd) && !IsNullHandle(polyline);
    WriteEntity(context, entity, member ? polyline : owner, paper, out);
    if (type == kPolyline) polyline = entity.header.handle;
    else if (type == kSeqEnd) polyline = Handle{};
  }
}

}  // namespace

// Makes the least a drawing needs here: header variables, the eight tables with their standard
// entries, and both space blocks. AddBlock and SpaceBlock count on these two blocks.
std::unique_ptr<DwgDrawing> NewDxfDrawing() {
  auto drawing = std::make_unique<DwgDrawing>();
  drawing->header.version = kWrittenVersion;
  AddHeaderVariable(drawing.get(), "$ACADVER", {GroupValue::Text(1, kWrittenVersion)});
  AddHeaderVariable(drawing.get(), "$DWGCODEPAGE", {GroupValue::Text(3, "dos932")});
  AddHeaderVariable(drawing.get(), "$INSBASE", Point(10, 0, 0, 0));
  AddHeaderVariable(drawing.get(), "$EXTMIN", Point(10, 0, 0, 0));
  AddHeaderVariable(drawing.get(), "$EXTMAX", Point(10, 0, 0, 0));
  AddHeaderVariable(drawing.get(), "$LIMMIN", Point2(10, 0, 0));
  AddHeaderVariable(drawing.get(), "$LIMMAX", Point2(10, 420, 297));
  // All tables are made up front, even those that stay empty, which fixes their order in the file.
  // AddTableEntry appends a table it does not find, so a new kind would come after these.
  for (const char* kind : kTableOrder) {
    SymbolTable table;
    table.kind = kind;
    drawing->tables.push_back(std::move(table));
  }
  // The view matches the limits set above: its centre 210, 148.5 is half of 420 by 297, its height
  // is 297 and its ratio 1.414 is 420 / 297.
  std::vector<GroupValue> vport = Point2(10, 0, 0);
  for (const auto& more : {Point2(11, 1, 1), Point2(12, 210, 148.5), Point2(13, 0, 0),
                           Point2(14, 10, 10), Point2(15, 10, 10)})
    vport.insert(vport.end(), more.begin(), more.end());
  for (const auto& more : {Point(16, 0, 0, 1), Point(17, 0, 0, 0)})
    vport.insert(vport.end(), more.begin(), more.end());
  for (const GroupValue& v : {GroupValue::Real(40, 297), GroupValue::Real(41, 1.414),
                              GroupValue::Real(42, 50), GroupValue::Real(43, 0),
                              GroupValue::Real(44, 0), GroupValue::Real(50, 0),
                              GroupValue::Real(51, 0), GroupValue::Integer(71, 0),
                              GroupValue::Integer(72, 100), GroupValue::Integer(73, 1),
                              GroupValue::Integer(74, 3), GroupValue::Integer(75, 0),
                              GroupValue::Integer(76, 0), GroupValue::Integer(77, 0),
                              GroupValue::Integer(78, 0)})
    vport.push_back(v);
  AddTableEntry(drawing.get(), "VPORT", "*ACTIVE", 0, vport);
  const std::vector<GroupValue> solid = {GroupValue::Text(3, ""), GroupValue::Integer(72, 65),
                                         GroupValue::Integer(73, 0), GroupValue::Real(40, 0)};
  AddTableEntry(drawing.get(), "LTYPE", "ByBlock", 0, solid);
  AddTableEntry(drawing.get(), "LTYPE", "ByLayer", 0, solid);
  std::vector<GroupValue> continuous = solid;
  // Index 0 is the group 3 text of the list above; reordering that list would put the description
  // into another group.
  continuous[0].text = "Solid line";
  AddTableEntry(drawing.get(), "LTYPE", "CONTINUOUS", 0, continuous);
  AddTableEntry(drawing.get(), "LAYER", "0", 0,
                {GroupValue::Integer(62, 7), GroupValue::Text(6, "CONTINUOUS")});
  AddTableEntry(drawing.get(), "STYLE", "STANDARD", 0,
                {GroupValue::Real(40, 0), GroupValue::Real(41, 1), GroupValue::Real(50, 0),
                 GroupValue::Integer(71, 0), GroupValue::Real(42, 2.5), GroupValue::Text(3, "txt"),
                 GroupValue::Text(4, "")});
  AddTableEntry(drawing.get(), "APPID", "ACAD", 0, {});
  AddTableEntry(drawing.get(), "DIMSTYLE", "STANDARD", 0,
                {GroupValue::Real(40, 1), GroupValue::Real(41, 2.5), GroupValue::Real(140, 2.5),
                 GroupValue::Integer(77, 0), GroupValue::Integer(78, 0)});
  const double origin[3] = {0, 0, 0};
  for (const char* space : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    BlockEntry block;
    block.handle = drawing->NewHandle();
    block.name = space;
    drawing->blocks.push_back(std::move(block));
    // The local block has been moved from, so the entities must go into the stored entry.
    BlockEntry& added = drawing->blocks.back();
    EntityHeader header;
    header.type = kBlock;
    // The second character tells the two names apart: 'P' for paper, 'M' for model.
    header.paper_space = space[1] == 'P';
    AddEntity(drawing.get(), &added, header,
              {GroupValue::Text(2, space), GroupValue::Integer(70, 0), GroupValue::Real(10, origin[0]),
               GroupValue::Real(20, origin[1]), GroupValue::Real(30, origin[2]),
               GroupValue::Text(3, space)});
    // The header can be used again because AddEntity takes a copy and gives it a handle of its
    // own.
    header.type = kEndBlk;
    AddEntity(drawing.get(), &added, header, {});
  }
  return drawing;
}

// Finds or adds. When the table already holds the name in any case, that entry comes back
// unchanged and the flags and groups passed in are ignored; a caller who wants them applied has to
// set them on the result.
TableEntry& AddTableEntry(DwgDrawing* drawing, std::string_view kind, std::string_view name,
                          int flags, const std::vector<GroupValue>& groups) {
  SymbolTable* table = drawing->FindTable(kind);
  if (!table) {
    drawing->tables.push_back(SymbolTable{std::string(kind), {}});
    table = &drawing->tables.back();
  }
  for (TableEntry& entry : table->entries)
    if (platform::EqualsCp932NoCase(entry.name, name)) return entry;
  TableEntry entry;
  entry.handle = drawing->NewHandle();
  entry.name = std::string(name);
  entry.flags = flags;
  for (const GroupValue& value : groups) entry.groups.items.push_back(ItemOf(value));
  table->entries.push_back(std::move(entry));
  return table->entries.back();
}

// Finds or adds by name, like AddTableEntry: a block that exists is returned with its own flags
// and base, not the ones passed. A new one gets its BLOCK and ENDBLK entities at once, so that
// AddEntity can place contents between them.
BlockEntry& AddBlock(DwgDrawing* drawing, std::string_view name, int flags, const double base[3]) {
  if (BlockEntry* found = drawing->FindBlockByName(name)) return *found;
  const auto spaces = std::find_if(drawing->blocks.begin(), drawing->blocks.end(),
                                   [](const BlockEntry& b) { return IsSpaceName(b.name); });
  BlockEntry block;
  block.handle = drawing->NewHandle();
  block.name = std::string(name);
  block.flags = flags;
  // The base is kept twice, here and in groups 10, 20 and 30 of the BLOCK entity below.
  // WriteDxfText writes the entity's groups, so changing only this field does not alter the file;
  // the same holds for the flags.
  std::copy(base, base + 3, block.base);
  // New blocks go in front of the first space, which keeps the spaces last; without a space they
  // go to the end.
  BlockEntry& added = *drawing->blocks.insert(spaces, std::move(block));
  EntityHeader header;
  header.type = kBlock;
  // Without a layer "0" the handle stays null, and WriteEntity still writes the name "0".
  header.layer = drawing->FindEntryByName("LAYER", "0") ? drawing->FindEntryByName("LAYER", "0")->handle
                                                        : Handle{};
  AddEntity(drawing, &added, header,
            {GroupValue::Text(2, std::string(name)), GroupValue::Integer(70, flags),
             GroupValue::Real(10, base[0]), GroupValue::Real(20, base[1]),
             GroupValue::Real(30, base[2]), GroupValue::Text(3, std::string(name))});
  header.type = kEndBlk;
  AddEntity(drawing, &added, header, {});
  return added;
}

// Creates nothing, so the drawing must already hold the block of the space asked for.
BlockEntry& SpaceBlock(DwgDrawing* drawing, bool paper) {
  BlockEntry* block = drawing->FindBlockByName(paper ? "*PAPER_SPACE" : "*MODEL_SPACE");
  return *block;  // every drawing of NewDxfDrawing has both
}

// Stores the groups at the end of the drawing's shared array and the entity in the block, and
// returns the new handle. A handle already in the header passed in is overwritten. Members of a
// polyline must be added in file order, since WriteEntities finds their owner by position.
Handle AddEntity(DwgDrawing* drawing, BlockEntry* block, EntityHeader header,
               const std::vector<GroupValue>& groups) {
  Entity entity;
  header.handle = drawing->NewHandle();
  entity.header = header;
  // The entity refers to its groups by range: five groups added to an array of twelve give first
  // 12 and count 5. Removing or inserting groups earlier in the array would shift the ranges
  // behind them.
  entity.first_group = static_cast<std::uint32_t>(drawing->groups.size());
  entity.group_count = static_cast<std::uint32_t>(groups.size());
  for (const GroupValue& value : groups) {
    Group group;
    group.code = value.code;
    // Only the field that fits the code is kept, the same choice the writer makes when it reads
    // the group back.
    switch (FormOfGroupCode(value.code)) {
      case GroupForm::kReal: group.real = value.real; break;
      case GroupForm::kInteger: group.integer = value.integer; break;
      default: group.text = drawing->AddText(value.text); break;
    }
    drawing->groups.push_back(group);
  }
  std::vector<Entity>& list = block->entities.entities;
  // Keeps ENDBLK last: adding a LINE to BLOCK, ENDBLK gives BLOCK, LINE, ENDBLK. While the block
  // is being set up there is no ENDBLK yet and the entity is simply appended.
  const bool closed = !list.empty() && list.back().header.type == kEndBlk;
  list.insert(closed ? list.end() - 1 : list.end(), entity);
  return header.handle;
}

// Replaces the values in place, so the variable keeps its position in the header; names are
// compared exactly, "$" and case included. A value set for $HANDLING or $HANDSEED does not reach
// the file, because WriteDxfText leaves out the stored ones.
void SetHeaderVariable(DwgDrawing* drawing, std::string_view name,
                       const std::vector<GroupValue>& values) {
  for (HeaderVariables::Variable& variable : drawing->header.variables)
    if (variable.name == name) {
      variable.values.items.clear();
      for (const GroupValue& value : values) variable.values.items.push_back(ItemOf(value));
      return;
    }
  AddHeaderVariable(drawing, std::string(name), values);
}

// Changes the names of table entries only; the names of blocks stay as they are.
void UppercaseTableNames(DwgDrawing* drawing) {
  for (SymbolTable& table : drawing->tables)
    for (TableEntry& entry : table.entries) entry.name = FoldedName(entry.name);
  // Has to follow the last rename, so that a later search by name does not work from the old
  // names.
  drawing->InvalidateLookups();
}

bool WriteDxfText(const DwgDrawing& drawing, std::string* out, std::string* error) {
  std::string version = drawing.header.version;
  // $ACADVER wins over the version field when both are there, so the version the header states is
  // also the one that shapes the file.
  if (const GroupList* v = drawing.header.Find("$ACADVER")) version = v->Text(1, version);
  WriteContext context{&drawing};
  // The names have the same length, so text order is version order. AC1009 itself is neither
  // modern nor oldest: it gets no markers, but it does get APPID and DIMSTYLE.
  context.modern = version >= "AC1012";
  const bool oldest = version < "AC1009";
  // Handles above every handle of the drawing for the objects the file
  // adds from AC1012 on: the tables, the block record table, dictionaries.
  std::uint64_t top = 0;
  // Table entries, blocks and entities must all be counted; a handle missed here could be given
  // out a second time by fresh().
  for (const SymbolTable& table : drawing.tables)
    for (const TableEntry& entry : table.entries) top = std::max(top, HandleNumber(entry.handle));
  for (const BlockEntry& block : drawing.blocks) {
    top = std::max(top, HandleNumber(block.handle));
    for (const Entity& entity : block.entities.entities)
      top = std::max(top, HandleNumber(entity.header.handle));
  }
  const auto fresh = [&top] { return HandleFromNumber(++top); };

  std::string body;
  // Collected apart from the header, which is put in front once the last handle is known.
  DxfOut w(&body);
  if (context.modern) {
    w.Text(0, "SECTION");
    w.Text(2, "CLASSES");
    w.Text(0, "ENDSEC");
  }
  // Tables; before AC1009 there is neither APPID nor DIMSTYLE.
  w.Text(0, "SECTION");
  w.Text(2, "TABLES");
  const auto write_table_head = [&](std::string_view kind, std::size_t count, const Handle& handle) {
    w.Text(0, "TABLE");
    w.Text(2, kind);
    if (context.modern) {
      w.Handle(5, handle);
      // A table has no owner, which the null handle says; its entries name the table in turn.
      w.Handle(330, Handle{});
      w.Text(100, "AcDbSymbolTable");
    }
    w.Integer(70, static_cast<std::int64_t>(count));
  };
  const auto write_entry_head = [&](std::string_view kind, const Handle& handle, const Handle& table,
                                    std::string_view name, int flags) {
    w.Text(0, kind);
    w.Handle(kind == "DIMSTYLE" ? 105 : 5, handle);
    if (context.modern) {
      w.Handle(330, table);
      w.Text(100, "AcDbSymbolTableRecord");
      w.Text(100, EntrySubclass(kind));
    }
    w.Text(2, name);
    // The flags come from the entry's own field; a 70 in its group list is skipped, or the group
    // would stand twice.
    w.Integer(70, flags);
  };
  for (const SymbolTable& table : drawing.tables) {
    if (table.kind == "BLOCK_RECORD") continue;  // written from the blocks below
    if (oldest && (table.kind == "APPID" || table.kind == "DIMSTYLE")) continue;
    // Before AC1012 no handle is used up, and write_table_head does not write the null one.
    const Handle table_handle = context.modern ? fresh() : Handle{};
    write_table_head(table.kind, table.entries.size(), table_handle);
    for (const TableEntry& entry : table.entries) {
      write_entry_head(table.kind, entry.handle, table_handle, entry.name, entry.flags);
      for (const GroupList::Item& item : entry.groups.items) {
        if (IsEntryHeaderCode(table.kind, item.code)) continue;
        w.Item(item);
        // From AC1012 on every dash says it is a plain one.
        if (context.modern && table.kind == "LTYPE" && item.code == 49) w.Integer(74, 0);
      }
    }
    w.Text(0, "ENDTAB");
  }
  if (context.modern) {
    // Each record carries the handle of its block, the same one that the block's entities are
    // written with as owner. This is what ties the contents to the record.
    const Handle table_handle = fresh();
    write_table_head("BLOCK_RECORD", drawing.blocks.size(), table_handle);
    for (const BlockEntry& block : drawing.blocks)
      write_entry_head("BLOCK_RECORD", block.handle, table_handle, block.name, 0);
    w.Text(0, "ENDTAB");
  }
  w.Text(0, "ENDSEC");
  // Blocks: every definition; the spaces' contents go to the entities.
  w.Text(0, "SECTION");
  w.Text(2, "BLOCKS");
  for (const BlockEntry& block : drawing.blocks) {
    const bool space = IsSpaceName(block.name);
    if (space) {
      // Of a space only BLOCK and ENDBLK are written here. ENTITIES leaves these two out, so each
      // entity appears once. Group 67 comes from the entity's header here, as the paper flag is
      // false.
      for (const Entity& entity : block.entities.entities)
        if (entity.header.type == kBlock || entity.header.type == kEndBlk)
          WriteEntity(context, entity, block.handle, false, &w);
    } else {
      WriteEntities(context, block.entities.entities, block.handle, false, false, &w);
    }
  }
  w.Text(0, "ENDSEC");
  w.Text(0, "SECTION");
  w.Text(2, "ENTITIES");
  for (const char* name : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    const BlockEntry* block = drawing.FindBlockByName(name);
    if (block) WriteEntities(context, block->entities.entities, block->handle, name[1] == 'P', true, &w);
  }
  w.Text(0, "ENDSEC");
  if (context.modern) {
    // The named object dictionary with its (empty) group dictionary.
    const Handle root = fresh(), groups = fresh();
    w.Text(0, "SECTION");
    w.Text(2, "OBJECTS");
    w.Text(0, "DICTIONARY");
    // The links run both ways: the root names the group dictionary in 350, and that one names the
    // root as owner in 330. The root's own owner is null.
    w.Handle(5, root);
    w.Handle(330, Handle{});
    w.Text(100, "AcDbDictionary");
    w.Text(3, "ACAD_GROUP");
    w.Handle(350, groups);
    w.Text(0, "DICTIONARY");
    w.Handle(5, groups);
    w.Handle(330, root);
    w.Text(100, "AcDbDictionary");
    w.Text(0, "ENDSEC");
  }
  w.Text(0, "EOF");
  // Checked once for all sections, since DxfOut carries on after a bad value; only the first one
  // is reported.
  if (!w.error().empty()) {
    if (error) *error = w.error();
    return false;
  }
  // The header last known: the handle seed lies above every handle.
  std::string head;
  DxfOut h(&head);
  h.Text(0, "SECTION");
  h.Text(2, "HEADER");
  for (const HeaderVariables::Variable& variable : drawing.header.variables) {
    // Stored values describe the drawing as it was before; the ones that fit this file are written
    // after the loop.
    if (variable.name == "$HANDLING" || variable.name == "$HANDSEED") continue;
    h.Text(9, variable.name);
    for (const GroupList::Item& item : variable.values.items) h.Item(item);
  }
  if (!context.modern) {
    h.Text(9, "$HANDLING");
    h.Integer(70, 1);
  }
  h.Text(9, "$HANDSEED");
  // Must stay after the last fresh() call. If the highest handle given out is 35 (hexadecimal),
  // the seed is 36.
  h.Handle(5, HandleFromNumber(top + 1));
  h.Text(0, "ENDSEC");
  if (!h.error().empty()) {
    if (error) *error = h.error();
    return false;
  }
  *out = head + body;
  return true;
}

}  // namespace exchange::dwg::toolkit
