// The write side of the DWG/DXF layer: a new drawing holding the objects
// every written file needs, the operations that add table entries, blocks
// and entities to it, and the DXF text of a drawing.
//
// Files are written as ASCII DXF of the version the header's $ACADVER
// names (AC1009 unless changed): header, the VPORT, LTYPE, LAYER, STYLE,
// VIEW, UCS, APPID and DIMSTYLE tables (AC1006 has neither APPID nor
// DIMSTYLE), the ordinary blocks, then the entities of model and paper
// space. From AC1012 on the file also has its classes, owners, subclass
// markers, the block record table and the named object dictionary.
// Strings are CP932 and the file names its code page in $DWGCODEPAGE.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/dwg/toolkit/dwg_drawing.h"

namespace exchange::dwg::toolkit {

inline constexpr char kWrittenVersion[] = "AC1009";

// A drawing with the line types CONTINUOUS, ByBlock and ByLayer, layer "0"
// (white, CONTINUOUS), the text style STANDARD, the application ACAD, the
// dimension style STANDARD, the viewport *ACTIVE and both spaces.
std::unique_ptr<DwgDrawing> NewDxfDrawing();

// One group to add: a code and its value in the form the code carries.
struct GroupValue {
  int code = 0;
  double real = 0;
  std::int64_t integer = 0;
  std::string text;
  static GroupValue Real(int code, double value) { return {code, value, 0, {}}; }
  static GroupValue Integer(int code, std::int64_t value) { return {code, 0, value, {}}; }
  static GroupValue Text(int code, std::string value) { return {code, 0, 0, std::move(value)}; }
};

// Adds an entry to the table of that kind under a fresh handle; the entry
// with that name (compared folded) when it is there already.
TableEntry& AddTableEntry(DwgDrawing* drawing, std::string_view kind, std::string_view name,
                          int flags, const std::vector<GroupValue>& groups);
// Adds a block (BLOCK and ENDBLK entities included) before the two spaces;
// the block of that name when it is there already.
BlockEntry& AddBlock(DwgDrawing* drawing, std::string_view name, int flags, const double base[3]);
// The block of *MODEL_SPACE or *PAPER_SPACE.
BlockEntry& SpaceBlock(DwgDrawing* drawing, bool paper);
// Adds an entity of `type` with the given kind data at the end of the
// block's list (before its ENDBLK); the header's handle is made fresh and
// answered.
Handle AddEntity(DwgDrawing* drawing, BlockEntry* block, EntityHeader header,
               const std::vector<GroupValue>& groups);

// Sets a header variable's values, adding the variable when it is missing.
void SetHeaderVariable(DwgDrawing* drawing, std::string_view name,
                       const std::vector<GroupValue>& values);
// Upper-cases the names of every table entry (the new drawing names some in
// mixed case); double-byte characters stay as they are.
void UppercaseTableNames(DwgDrawing* drawing);

// The drawing as DXF text, or false with a reason when something of it
// cannot be written (a value that is not finite).
bool WriteDxfText(const DwgDrawing& drawing, std::string* out, std::string* error);

}  // namespace exchange::dwg::toolkit
