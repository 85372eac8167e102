// The operations the exchange calls on its DWG/DXF layer, grouped by role:
// start-up and errors, loading, the header, the block table and entity
// lists, and the symbol tables. Table entries and entities are read one at
// a time through rewind, count and next-entry cursors into records the
// caller holds, as the reader and writer walk them.
//
// Files are recognised by their content, never by their name: ASCII and
// binary DXF are read by the DXF reader, DWG by the DWG layer
// (exchange/dwg/binary/dwg_file.h), which reads AC1002 to AC1009.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/dwg/toolkit/dwg_drawing.h"

namespace exchange::dwg::toolkit {

// Error numbers of the layer.
enum ToolkitError : int {
  kErrorNone = 0,
  kErrorNotStarted = 1,
  kErrorOpen = 2,
  kErrorEmptyFile = 3,
  kErrorDwgContent = 4,
  kErrorNotDxf = 5,
  kErrorStructure = 6,
  kErrorOutOfMemory = 7,
  kErrorDwgBroken = 8,   // a DWG file's sections or records are damaged
  kErrorDwgVersion = 9,  // a DWG version the layer does not read or write
  kErrorLast = kErrorDwgVersion,
};

// The layer's own version list: AC1002, AC1003, AC1004, AC1006, AC1009,
// AC1012, AC1014, AC1015 (0 to 7); -1 for any other text.
int VersionIndex(std::string_view version);

// A drawing's layer, as a layer table entry reads.
struct LayerRecord {
  Handle handle{};
  std::string name;
  int flags = 0;      // bit 0 frozen, bit 2 locked
  int color = 7;      // negative when the layer is off
  Handle linetype{};  // its line type entry
  bool not_in_use = false;
};

struct LinetypeRecord {
  Handle handle{};
  std::string name;
  int flags = 0;
  int alignment = 'A';  // 72
  int dash_count = 0;   // 73
  double pattern_length = 0;  // 40
  std::vector<double> dashes;  // 49, negative for gaps
  bool not_in_use = false;
};

struct StyleRecord {
  Handle handle{};
  std::string name;
  int flags = 0;             // 70; bit 2 vertical
  int generation_flags = 0;  // 71
  double height = 0;         // 40
  double width_factor = 1;   // 41
  double oblique = 0;        // 50, degrees as the file gives them
  std::string font_file;     // 3
  std::string bigfont_file;  // 4
  bool not_in_use = false;
};

// A dimension style as the dimension and leader readers use it, each value
// under the DXF group code that the DIMSTYLE entry and the entity overrides
// give it. Arrow blocks are the handles of their blocks.
struct DimStyleRecord {
  Handle handle{};
  std::string name;
  double dimscale = 0, dimasz = 0, dimexo = 0, dimexe = 0, dimrnd = 0, dimtxt = 0, dimtsz = 0,
         dimlfac = 0, dimtvp = 0, dimgap = 0;
  int dimtih = 0, dimtoh = 0, dimse1 = 0, dimse2 = 0, dimtad = 0, dimzin = 0, dimsah = 0,
      dimjust = 0, dimsd1 = 0, dimsd2 = 0, dimfit = 0;
  int dimclrd = 0, dimclre = 0, dimclrt = 0, dimadec = 0, dimdec = 0, dimtmove = 0;
  std::string dimpost;
  Handle dimtxsty{}, dimldrblk{}, dimblk{}, dimblk1{}, dimblk2{};
};

// The kind of value a style group code carries; kNone for codes the record
// does not keep. 5, 6 and 7 are the names of the arrow blocks.
enum class DimValueKind { kNone, kReal, kInteger, kHandle, kBlockName, kText };
DimValueKind DimStyleValueKind(int code);
// Stores a value of the code's kind; false (nothing stored) for any other.
bool SetDimStyleReal(DimStyleRecord* record, int code, double value);
bool SetDimStyleInteger(DimStyleRecord* record, int code, std::int64_t value);
bool SetDimStyleHandle(DimStyleRecord* record, int code, const Handle& value);
bool SetDimStyleText(DimStyleRecord* record, int code, std::string_view value);
// The block an arrow name gives: the block of that name (case ignored), or
// else of the name with an underscore in front. False when neither exists.
bool FindArrowBlock(const DwgDrawing& drawing, std::string_view name, Handle* handle);

struct BlockRecord {
  Handle handle{};
  std::string name;
  int flags = 0;  // bit 0 anonymous
  bool not_in_use = false;
  double base[3] = {0, 0, 0};
  const EntityList* entities = nullptr;
};

// A cursor over an entity list.
struct EntityWalk {
  const EntityList* list = nullptr;
  std::size_t next = 0;
};

// Where an entity is read into: its header and a view of its kind data.
struct EntityRecord {
  EntityHeader header;
  const DwgDrawing* drawing = nullptr;
  const Entity* entity = nullptr;
  EntityData data() const { return EntityData(*drawing, *entity); }
};

class DwgToolkit {
 public:
  DwgToolkit();
  ~DwgToolkit();
  DwgToolkit(const DwgToolkit&) = delete;
  DwgToolkit& operator=(const DwgToolkit&) = delete;

  // --- Start-up, files and errors.
  // True when the layer is ready; otherwise *error names the failure.
  virtual bool ToolkitStart(int* error);
  void ToolkitShutdown();
  bool started() const { return started_; }
  // Loads a file into a new drawing; null with the last error set on
  // failure.
  std::unique_ptr<DwgDrawing> ToolkitLoadFile(const std::filesystem::path& path);
  // The same for a file's bytes in memory.
  std::unique_ptr<DwgDrawing> ToolkitLoadBytes(std::string_view bytes);
  int ToolkitGetLastError() const { return last_error_; }
  // The text of an error number; the last error's text names the line
  // where a file broke off. "Error number out of range" beyond the list.
  std::string ToolkitGetErrorText(int error) const;

  // --- Header and entity type numbers.
  static const HeaderVariables& ToolkitGetHeader(const DwgDrawing& drawing) {
    return drawing.header;
  }
  static int ToolkitGetVersionIndex(std::string_view version) { return VersionIndex(version); }
  static int ToolkitGetLwPolylineType(DwgDrawing& drawing) {
    return drawing.ClassType("LWPOLYLINE");
  }
  static int ToolkitGetHatchType(DwgDrawing& drawing) { return drawing.ClassType("HATCH"); }

  // --- Block table and entities.
  void ToolkitRewindBlocks(const DwgDrawing& drawing) { block_cursor_ = 0; (void)drawing; }
  static int ToolkitCountBlocks(const DwgDrawing& drawing) {
    return static_cast<int>(drawing.blocks.size());
  }
  int ToolkitNextBlock(const DwgDrawing& drawing, BlockRecord* record);
  static int ToolkitFindBlock(const DwgDrawing& drawing, std::string_view name, Handle* handle);
  static int ToolkitGetBlockByHandle(const DwgDrawing& drawing, const Handle& handle,
                                     BlockRecord* record);
  static const EntityList* ToolkitGetBlockEntityList(const DwgDrawing& drawing,
                                                     const Handle& handle);
  static int ToolkitStartEntityWalk(const EntityList* list, EntityWalk* walk);
  static int ToolkitNextEntity(const DwgDrawing& drawing, EntityWalk* walk, EntityRecord* record);

  // --- Layers, line types and text styles.
  void ToolkitRewindLayers() { layer_cursor_ = 0; }
  static int ToolkitCountLayers(const DwgDrawing& drawing);
  int ToolkitNextLayer(const DwgDrawing& drawing, LayerRecord* record);
  static int ToolkitGetLayerByHandle(const DwgDrawing& drawing, const Handle& handle,
                                     LayerRecord* record);
  void ToolkitRewindLinetypes() { linetype_cursor_ = 0; }
  static int ToolkitCountLinetypes(const DwgDrawing& drawing);
  int ToolkitNextLinetype(const DwgDrawing& drawing, LinetypeRecord* record);
  static int ToolkitGetLinetypeByHandle(const DwgDrawing& drawing, const Handle& handle,
                                        LinetypeRecord* record);
  void ToolkitRewindStyles() { style_cursor_ = 0; }
  static int ToolkitCountStyles(const DwgDrawing& drawing);
  int ToolkitNextStyle(const DwgDrawing& drawing, StyleRecord* record);
  static int ToolkitGetStyleByHandle(const DwgDrawing& drawing, const Handle& handle,
                                     StyleRecord* record);

  // --- Dimension styles.
  static int ToolkitGetDimStyleByHandle(const DwgDrawing& drawing, const Handle& handle,
                                        DimStyleRecord* record);
  static int ToolkitGetDimStyleByName(const DwgDrawing& drawing, std::string_view name,
                                      DimStyleRecord* record);
  // The header's $DIM variables as a style (no text style).
  static void ToolkitGetHeaderDimStyle(const DwgDrawing& drawing, DimStyleRecord* record);

  // --- Handles.
  // Significant bytes of a handle (leading zero bytes dropped).
  static int ToolkitHandleLength(const Handle& handle);

 protected:
  void SetError(int error, std::string detail = {});

 private:
  bool started_ = false;
  int last_error_ = kErrorNone;
  std::string last_detail_;
  std::size_t block_cursor_ = 0;
  std::size_t layer_cursor_ = 0;
  std::size_t linetype_cursor_ = 0;
  std::size_t style_cursor_ = 0;
};

}  // namespace exchange::dwg::toolkit
