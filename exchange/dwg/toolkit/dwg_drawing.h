// The in-memory drawing of the DWG/DXF layer: header variables, symbol
// tables, block table with the entity list of every block, model and paper
// space. Every table entry, block and entity carries an 8-byte handle.
//
// Entities keep their common part (type, handle, layer, line type, colour,
// thickness, extrusion) in a header and the rest of their groups, in file
// order, as their kind data; lists such as vertices or dash lengths are runs
// of repeated group codes inside it. Strings are CP932.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace exchange::dwg::toolkit {

// A handle as 8 bytes, most significant first (the DXF hexadecimal text
// "12F" is 00 .. 00 01 2F). All zero means none.
using Handle = std::array<std::uint8_t, 8>;
Handle HandleFromNumber(std::uint64_t number);
std::uint64_t HandleNumber(const Handle& handle);
inline bool IsNullHandle(const Handle& handle) { return HandleNumber(handle) == 0; }
// A handle from its hexadecimal text (spaces round it allowed); none for
// an empty text, one of more than 16 digits or one with other characters.
Handle HandleFromText(std::string_view text);

// Entity type numbers of the kinds every drawing numbers alike.
enum EntityType : int {
  kLine = 1, kPoint = 2, kCircle = 3, kShape = 4, kEllipse = 5, kSpline = 6, kText = 7,
  kArc = 8, kTrace = 9, kRegion = 10, kSolid = 11, kBlock = 12, kEndBlk = 13, kInsert = 14,
  kAttDef = 15, kAttrib = 16, kSeqEnd = 17, kPolyline = 19, kVertex = 20, k3DLine = 21,
  k3DFace = 22, kDimension = 23, kViewport = 24, k3DSolid = 25, kRay = 26, kXLine = 27,
  kMText = 28, kLeader = 29, kTolerance = 30, kMLine = 31, kBody = 35,
};
// Kinds added in later versions are numbered per drawing from here on, in
// the order the drawing first names them.
inline constexpr int kFirstClassType = 500;

// A name as lookups compare it: ASCII letters of single-byte characters
// upper-cased, double-byte characters as they are.
std::string FoldedName(std::string_view cp932);

// The type number of a kind name of the fixed table, or 0.
int FixedEntityType(std::string_view name);

// One group of kind data. Texts live in the drawing's text pool.
struct Group {
  std::int32_t code = 0;
  std::uint32_t text = 0;  // index into the text pool for text groups
  union {
    double real;
    std::int64_t integer;
  };
  Group() : integer(0) {}
};

// Which value form a group code carries.
enum class GroupForm { kText, kReal, kInteger, kBinary };
GroupForm FormOfGroupCode(int code);

// A list of groups with lookups by code, for header variables and table
// entries (small lists kept with their own texts).
struct GroupList {
  struct Item {
    int code = 0;
    double real = 0;
    std::int64_t integer = 0;
    std::string text;
  };
  std::vector<Item> items;
  const Item* Find(int code, int nth = 0) const;
  double Real(int code, double fallback = 0) const;
  std::int64_t Integer(int code, std::int64_t fallback = 0) const;
  std::string Text(int code, std::string_view fallback = {}) const;
  int Count(int code) const;
};

// The header variables by name ("$ACADVER" ...).
struct HeaderVariables {
  struct Variable {
    std::string name;
    GroupList values;
  };
  std::vector<Variable> variables;
  const GroupList* Find(std::string_view name) const;
  // $ACADVER, "" when the file gives none.
  std::string version;
};

// An entry of a symbol table (LAYER, LTYPE, STYLE, DIMSTYLE, VPORT, VIEW,
// UCS, APPID, BLOCK_RECORD): handle, name (2), flags (70) and every group.
struct TableEntry {
  Handle handle{};
  std::string name;
  int flags = 0;
  bool not_in_use = false;
  GroupList groups;
};
struct SymbolTable {
  std::string kind;
  std::vector<TableEntry> entries;
};

// The common part of an entity.
struct EntityHeader {
  int type = 0;
  // Bit 2 (4): invisible (group 60 non-zero).
  std::uint8_t flags = 0;
  bool paper_space = false;  // group 67 = 1
  Handle handle{};
  Handle layer{};     // the LAYER entry (none when the name is unknown)
  Handle linetype{};  // the LTYPE entry (BYLAYER when the file names none)
  int color = 256;    // 0 BYBLOCK, 256 BYLAYER, negative: off
  double thickness = 0;
  double extrusion[3] = {0, 0, 1};
};

struct Entity {
  EntityHeader header;
  std::uint32_t first_group = 0;
  std::uint32_t group_count = 0;
};

struct EntityList {
  std::vector<Entity> entities;
};

// A block: its BLOCK_RECORD handle, name, flags (bit 0 anonymous), base
// point and the entity list (BLOCK first, ENDBLK last).
struct BlockEntry {
  Handle handle{};
  std::string name;
  int flags = 0;
  bool not_in_use = false;
  double base[3] = {0, 0, 0};
  EntityList entities;
};

// An object of a file that could not be decoded and was left out of the
// drawing read from it: its handle and its kind ("LINE", "LAYER"; "object"
// when the kind itself could not be read).
struct LeftOutObject {
  std::uint64_t handle = 0;
  std::string kind;
};

class DwgDrawing {
 public:
  HeaderVariables header;
  std::vector<SymbolTable> tables;
  // Ordinary blocks first, then *MODEL_SPACE and *PAPER_SPACE last.
  std::vector<BlockEntry> blocks;
  std::vector<Group> groups;
  std::vector<std::string> texts;
  // Kind names of the later kinds by their number - kFirstClassType.
  std::vector<std::string> class_names;
  // The file's objects that could not be read, in the order they were
  // met; the drawing holds everything else the file holds.
  std::vector<LeftOutObject> left_out;
  // The names a user gave the layouts, by the handle of their LAYOUT
  // object (what a paper space's BLOCK_RECORD names in its group 340).
  std::unordered_map<std::uint64_t, std::string> layout_names;

  SymbolTable* FindTable(std::string_view kind);
  const SymbolTable* FindTable(std::string_view kind) const;
  const TableEntry* FindEntryByHandle(std::string_view kind, const Handle& handle) const;
  const TableEntry* FindEntryByName(std::string_view kind, std::string_view name) const;
  BlockEntry* FindBlockByName(std::string_view name);
  const BlockEntry* FindBlockByName(std::string_view name) const;
  const BlockEntry* FindBlockByHandle(const Handle& handle) const;
  // The number of a later kind, given a number at its first use.
  int ClassType(std::string_view name);
  std::string TypeName(int type) const;
  // A fresh handle above every handle the drawing holds.
  Handle NewHandle();
  void NoteHandle(const Handle& handle);

  std::uint32_t AddText(std::string text);
  std::string_view TextOf(const Group& group) const;

  // The lookups by name and handle keep an index, rebuilt when a table or
  // the block list changes its size; after renaming entries or changing
  // handles in place, call this.
  void InvalidateLookups() const { lookups_ = {}; }

 private:
  struct Lookups {
    std::vector<std::size_t> sizes;  // entries per table, then the blocks
    std::vector<std::unordered_map<std::string, std::size_t>> names;
    std::vector<std::unordered_map<std::uint64_t, std::size_t>> handles;
    std::unordered_map<std::string, std::size_t> block_names;
    std::unordered_map<std::uint64_t, std::size_t> block_handles;
  };
  const Lookups& CurrentLookups() const;
  int TableIndex(std::string_view kind) const;

  std::uint64_t handle_seed_ = 0;
  mutable Lookups lookups_;
};

// A view of one entity's kind data.
class EntityData {
 public:
  EntityData(const DwgDrawing& drawing, const Entity& entity)
      : drawing_(&drawing), entity_(&entity) {}
  const EntityHeader& header() const { return entity_->header; }
  int size() const { return static_cast<int>(entity_->group_count); }
  const Group& at(int i) const { return drawing_->groups[entity_->first_group + i]; }
  const Group* Find(int code, int nth = 0) const;
  double Real(int code, double fallback = 0) const;
  std::int64_t Integer(int code, std::int64_t fallback = 0) const;
  std::string_view Text(int code) const;
  std::string_view TextOf(const Group& group) const { return drawing_->TextOf(group); }

 private:
  const DwgDrawing* drawing_;
  const Entity* entity_;
};

// What a person is told of the objects left out of a drawing: how many,
// and the kind and handle of each of the first ones ("2 objects could not
// be read and were left out: LINE 37, ARC 39"); empty when none was.
std::string LeftOutText(const std::vector<LeftOutObject>& left_out);

}  // namespace exchange::dwg::toolkit
