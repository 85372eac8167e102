// The reader of a loaded DWG/DXF layer drawing into a fresh document: the
// "DWGRead" settings, the file's layer, colour, line type and text style
// tables and how they map onto the drawing's numbered attributes, the block
// definitions with nested references expanded, and the entity dispatcher
// that turns each entity into primitive records.
//
// Paper space is converted before model space. Kinds that have no converter
// yet give nothing and the rest of the file converts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "fileio/dwg_exchange.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "text/text_style.h"

namespace exchange::dwg {

using toolkit::Handle;

// The settings of the section "DWGRead" (and "DWGReadWrite"/"bDispProgress").
struct ReaderSettings {
  int nDivEllipse = 36;
  int m_nMTextText = 0;
  int nBlockExplode = 0;
  int nDimExplode = 2;
  int nTextWidth = 1;
  int bLayerNum = 1;
  int bPlinePline = 0;
  int b3DLine2D = 0;
  int bRavoDODSpline = 0;
  int bUsePolylineWidth = 0;
  int bReadModelSpace = 1;
  int bReadPaperSpace = 1;
  int nDimArrowUser = 3;
  int bUseDimTextPos = 0;
  int bDispProgress = 1;
};

// A file layer. The name is kept whole for lookups; the drawing receives it
// cut to 31 bytes.
struct ReaderLayer {
  int color = 7;
  int flags = 0;
  std::string name;
  Handle linetype{};
  std::string number_name;
  int layer_number = 0;
  int linetype_number = 1;
};

struct ReaderLinetype {
  std::string name;
  int alignment = 'A';
  int dash_count = 0;
  double pattern_length = 0;
  std::vector<double> dashes;  // at most 19
  int kind = 0;
  std::vector<double> segments;  // at most 13
  int linetype_number = 1;
};

struct ReaderTextStyle {
  int generation_flags = 0;
  int flags = 0;
  std::string name;
  std::string font_file;
  double height = 0;
  double width_factor = 1;
  double oblique = 0;
  int vector_font = 1;
  std::string face;
  // Of the system font's description: its character set and pitch and
  // family.
  int charset = 0;
  int pitch_and_family = 0;
  // Chosen on the import sheet for an outline font.
  int bold = 0;
  int italic = 0;
};

// A copy of a block table entry; `name` is the name the drawing's block
// definition carries (anonymous blocks with their handle, cut and unique).
struct BlockHeaderCopy {
  int flags = 0;
  std::string name;
  std::string file_name;  // the name as the file gives it
  bool not_in_use = false;
  Handle handle{};
  const toolkit::EntityList* entities = nullptr;
};

// Coordinate-system modes of an entity's extrusion.
enum CoordinateMode : int { kOcsNone = 0, kOcsMirrored = 1, kOcsArbitrary = 2 };

// Nested expansion adds at most this many records to one definition; the
// references that would exceed it stay references.
inline constexpr int kMaxExpandedRecords = 1 << 16;
inline constexpr int kMaxExpandedTotal = 1 << 20;
inline constexpr int kMaxNestingPasses = 20;
// An INSERT array of more references than this gives its first reference
// only.
inline constexpr int kMaxArrayedReferences = 10000;

// Shown as the scale on the import sheet: 1/plot scale, or "自動" (message
// 40132) for an automatic scale.
std::string PlotScaleText(double plot_scale);
// The plot scale a scale text gives: 1/v for a positive number v, else 0
// (automatic).
double PlotScaleFromText(std::string_view text);

// The arc of the polyline segment from a to b with the given bulge (the
// tangent of a quarter of the included angle, negative clockwise): centre,
// radius and the angles in degrees, always counter-clockwise from *sdeg to
// *edeg. 1; 0 for a zero bulge or coincident ends (nothing written).
int CalcBulgeArc(double ax, double ay, double bx, double by, double bulge, double* cx, double* cy,
                 double* r, double* sdeg, double* edeg);

// Text codes of the file into the drawing's characters: "%%" codes always,
// and with `mtext` the format codes of multi-line texts (line breaks become
// CR LF, font, height, colour and other settings are dropped, braces
// ungroup, "\\", "\{" and "\}" stay as literal characters).
std::string ConvertTextCodes(std::string_view source, bool mtext);

// The first font code of a multi-line text: "\F" gives the font file,
// "\f" the face and its "|b", "|i", "|c" and "|p" parts.
struct MTextFont {
  std::string face;
  std::string font_file;
  bool bold = false;
  bool italic = false;
  int charset = 128;
  int pitch_and_family = 0;
};
// True when a font code ending in ';' was read.
bool ParseMTextFontCode(std::string_view source, MTextFont* font);

// One vertex of a polyline as the converters use it.
struct PolylineVertex {
  double x = 0, y = 0, z = 0;
  double bulge = 0;
  double start_width = 0, end_width = 0;
  bool own_start_width = false, own_end_width = false;
  int flags = 0;
  int numbers[4] = {0, 0, 0, 0};  // polyface vertex numbers (71..74)
};

// A mesh or polyface makes at most this many face records in all; the
// faces beyond it are left out.
inline constexpr int kMaxMeshRecords = 1 << 20;

// A hatch whose pattern would make more lines than this (per pattern line,
// counted across the boundary's height) shows nothing.
inline constexpr int kMaxHatchLines = 100000;

// The arc of a two-line angular dimension: the vertex v, the arc point 16
// and the lines 13-14 and 10-15. The rays of both lines are sorted by angle
// and the first sector holding the arc point's angle gives the arc's ends
// p1 and p2 at the arc point's distance. 1, or 0 when no sector holds it.
struct Point2 {
  double x = 0, y = 0;
};
int CalcTwoLineAngularArc(Point2 v, Point2 p16, Point2 p14, Point2 p13, Point2 p15, Point2 p10,
                          Point2* p1, Point2* p2);
// The arc of a three-point angular dimension about v through the arc point
// p10, from the ray towards *p3 to the ray towards *p4 counter-clockwise;
// the two are swapped when the arc point lies outside that arc. 1, or 0
// when an extension line origin lies on the vertex.
int CalcThreePointAngularArc(Point2 v, Point2 p10, Point2* p3, Point2* p4, Point2* p1,
                             Point2* p2);

// An arrow of a dimension or leader: the arrow style (0-12) and the factors
// of the arrow size that give its width and length.
struct ArrowShape {
  int style = 7;
  double width_ratio = 1.0 / 3;
  double length_factor = 1;
};

class CDwgReader : public fileio::CDwgReader {
 public:
  CDwgReader();
  ~CDwgReader() override;

  // The whole conversion; 1 done, 0 cancelled or nothing to read.
  int Run() override;
  int ConvertEntity(const toolkit::EntityRecord& entity);
  // The entities of model and paper space of kinds the drawing has no
  // figure for (RAY, XLINE, 3DSOLID, IMAGE, MULTILEADER, tables ...), by
  // kind name, counted by the last run.
  const std::map<std::string, int>& left_out() const { return left_out_; }
  int LoadSettings();
  int SaveSettings();
  int FreeTables();

  // --- Tables and blocks.
  int ReadTables();
  int MapTables();
  int SetLayerNames();
  int SetVerticalFonts();
  int IsLayerNumberFree(int layer) const;
  int NextFreeLayer() const;
  int FindStandardLinetype(const ReaderLinetype& linetype) const;
  int AddUserLinetype(ReaderLinetype* linetype);
  int NextFreeLinetype() const;
  void BuildWidthTable();
  int FindWidth(double width) const;
  int ReadBlocks();
  int AddBlockEntity(int definition, const toolkit::EntityRecord& entity);
  int ResolveNestedBlocks();
  int ExpandNestedBlocks(int definition);
  int HasNestedBlock(int definition) const;
  int FindBlockHeaderByHandle(const Handle& handle, BlockHeaderCopy* entry) const;
  int FindBlockHeaderByName(std::string_view name, BlockHeaderCopy* entry) const;
  static std::string MakeBlockName(std::string_view name, const Handle& handle);
  void FreeBlockHeaders();
  void TransformPoint(double x, double y, double z, double* ox, double* oy, double* oz) const;
  // The inverse of TransformPoint: a world point in the entity's own plane.
  void ToObjectPoint(double x, double y, double z, double* ox, double* oy, double* oz) const;
  // A block's base point, a world point, in the plane of the current entity:
  // an entity whose coordinates lie in that plane is taken relative to the
  // base there, before its plane is turned into the world.
  void BaseInEntityPlane(double* bx, double* by, double* bz) const;
  int Transform3DLines(geometry::PrimitiveRecord* records, int count) const;

  // --- Entities.
  // The records of one entity (empty for nothing); base point subtracted.
  geometry::RecordBuffer DispatchEntity(const toolkit::EntityRecord& entity, double bx, double by,
                                        double bz);
  int ResolveEntityAttributes(geometry::PrimitiveRecord* record,
                              const toolkit::EntityHeader& header);
  int FindLayerEntry(std::string_view name) const;
  int FindLinetypeEntry(std::string_view name) const;
  int FindTextStyleEntry(std::string_view name) const;

  // --- Polylines, ellipses and splines. Each writes its records at the
  // buffer's count, growing it, and answers the records written (0 for
  // nothing) or -1 when memory runs out. `attrs` takes the line width.
  int ReadLwPolyline(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                     geometry::PrimitiveRecord* attrs, geometry::RecordBuffer* out);
  // The collected POLYLINE and its vertices, at the SEQEND.
  int ReadPolyline(double bx, double by, double bz, geometry::PrimitiveRecord* attrs,
                   geometry::RecordBuffer* out);
  int ReadPolyline2D(const std::vector<PolylineVertex>& vertices, bool closed, double h, double t,
                     geometry::RecordBuffer* out);
  int ReadPolyline3D(const std::vector<PolylineVertex>& vertices, bool closed,
                     geometry::RecordBuffer* out);
  int ReadSplineFitPolyline(const std::vector<PolylineVertex>& vertices, int flags,
                            int surface_type, double h, double t, geometry::RecordBuffer* out);
  int ReadPolygonMesh(const std::vector<PolylineVertex>& vertices, int flags, int m, int n,
                      geometry::RecordBuffer* out);
  int ReadPolyfaceMesh(const std::vector<PolylineVertex>& vertices, geometry::RecordBuffer* out);
  int ReadEllipse(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                  geometry::RecordBuffer* out);
  int ReadSpline(const toolkit::EntityRecord& entity, double bx, double by,
                 geometry::RecordBuffer* out);
  int spline_division() const { return spline_division_; }
  // TEXT, ATTDEF (by its tag) and ATTRIB (by its value); invisible
  // attributes give nothing.
  int ReadText(const toolkit::EntityRecord& entity, double bx, double by, double bz,
               geometry::RecordBuffer* out);
  int ReadMText(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                geometry::RecordBuffer* out);
  // The records of the definition a reference (OBJ_BLOCK) names, placed by
  // it, with BYBLOCK colours and line types taken from it; with_package
  // puts them in one package. Nested references stay out. The records
  // written, 0 for none.
  // HATCH: the pattern lines clipped to the boundary in one package, or
  // the closed boundary paths of a solid fill as polylines.
  int ReadHatch(const toolkit::EntityRecord& entity, double bx, double by,
                geometry::RecordBuffer* out);
  int ExplodeBlockReference(const geometry::PrimitiveRecord* reference, int with_package,
                            geometry::RecordBuffer* out);
  // Dimensions and leaders. `attrs` holds the entity's resolved attributes
  // and takes the colour of the style's dimension lines. The records
  // written (the run of the dimension or leader), 0 when the entity is
  // dropped, -1 when memory runs out.
  int ReadDimension(const toolkit::EntityRecord& entity, double bx, double by,
                    geometry::PrimitiveRecord* attrs, geometry::RecordBuffer* out);
  int ReadLeader(const toolkit::EntityRecord& entity, double bx, double by,
                 geometry::PrimitiveRecord* attrs, geometry::RecordBuffer* out);
  // The effective style of a dimension or leader: the header's values, the
  // style it names when there is one, then its own overrides. False when
  // the named style does not exist (the header's values stay).
  bool DimStyleOfEntity(const toolkit::EntityData& d, toolkit::DimStyleRecord* style) const;
  // The overrides in the entity's extended data ("DSTYLE" lists): pairs of
  // a 1070 group code and its value. Always 1.
  int ApplyDimStyleOverrides(const toolkit::EntityData& d, toolkit::DimStyleRecord* style) const;
  // The arrow of a block name, "nDimArrowUser" for a name of its own.
  ArrowShape ArrowStyleFromBlockName(std::string_view name) const;
  // The arrow of a block handle, or of the fallback handle when the first
  // names no block; the plain closed filled arrow when neither does.
  ArrowShape ArrowOfBlock(const Handle& handle, const Handle& fallback) const;

  // --- State the tests and later converters read.
  ReaderSettings& settings() { return settings_; }
  const std::vector<ReaderLayer>& layers() const { return layers_; }
  const std::vector<ReaderLinetype>& linetypes() const { return linetypes_; }
  const std::vector<ReaderTextStyle>& text_styles() const { return text_styles_; }
  const std::vector<int>& colors() const { return colors_; }
  const std::vector<BlockHeaderCopy>& block_headers() const { return block_headers_; }
  int coordinate_mode() const { return coordinate_mode_; }
  const double* x_axis() const { return x_axis_; }
  const double* y_axis() const { return y_axis_; }
  int group_counter() const { return group_counter_; }
  void set_converting_blocks(int on) { converting_blocks_ = on; }
  fileio::DwgResultWords& paper() { return results_; }
  // Runs the import sheet (see import_sheet.h) on the reader's options and
  // tables and takes them back on OK; false when it was cancelled.
  bool RunImportSheet();

 private:

  CDwgSession* Session() const;
  toolkit::DwgDrawing& Drawing() const;
  void SetLayerAttributes(ReaderLayer* layer);
  // A face from the settings: the vector font by its name, a listed system
  // font, or nothing for a face that is not installed.
  static void TakeFace(ReaderTextStyle* style, std::string_view face);
  void MarkDocumentLayer(const ReaderLayer& layer);
  int LinetypeNumberOfName(std::string_view name) const;
  int ConvertSpace(const char* name, int total, int* done, ui::ProgressWindow* progress);
  int CountSpace(const char* name) const;
  // The entity list of *MODEL_SPACE or *PAPER_SPACE, or null.
  const toolkit::EntityList* SpaceEntities(const char* name) const;
  std::string UniqueBlockName(const std::string& name);
  void ApplyAttributes(geometry::PrimitiveRecord* records, int count,
                       const geometry::PrimitiveRecord& resolved) const;
  void ApplyCoordinateSystem(int type, geometry::RecordBuffer* records);
  // Polylines drawn in a plane of their own (extrusion other than +z): an
  // LWPOLYLINE or HATCH seen from below is mirrored in x; a POLYLINE of
  // vertices (`from_vertices`), and any other plane, is carried into world
  // coordinates as its 3D form.
  void ApplyPolylineCoordinateSystem(bool from_vertices, geometry::RecordBuffer* records);
  // Every primitive of the records as its 3D form in world coordinates,
  // curve polylines divided first when asked; false when none has one.
  bool ConvertToWorld(geometry::RecordBuffer* records, bool divide_curves = false);
  // Numbers the dimension or leader in `records` and adds its generated
  // package, or puts the package or its elements in its place by
  // "nDimExplode"; false (the entity gives nothing) without a free number
  // or a package.
  bool AddGeneratedPackage(bool dimension, geometry::RecordBuffer* records);
  void CompactDefinition(int definition);
  // The default text style with the font of the entity's style (7); 2 when
  // that style writes vertically, 1 found, 0 not found (*entry null).
  int TextStyleOfEntity(const toolkit::EntityData& d, document::TextStyle* style,
                        const ReaderTextStyle** entry) const;
  int TextStyleOfName(std::string_view name, document::TextStyle* style,
                      const ReaderTextStyle** entry) const;
  // The colour a file colour number maps to (1 for a number outside the
  // table).
  int MappedColor(int file_color) const;
  // One text through the document's maker with the application's text
  // setting set for it and restored after.
  // Runs `make` with the application's text setting set to the style,
  // angle and alignment and, given `attrs`, the document's current
  // attributes set to those; both are restored afterwards.
  int WithTextSetting(const document::TextStyle& style, double angle, int alignment,
                      const geometry::PrimitiveRecord* attrs, const std::function<int()>& make);
  // With `box` a box text from (x, y) to the box's corner.
  struct BoxCorner {
    double x = 0, y = 0;
  };
  int MakeTextRecords(const std::string& text, const document::TextStyle& style, double angle,
                      int alignment, double x, double y, double h, geometry::RecordBuffer* out,
                      const BoxCorner* box = nullptr);

  ReaderSettings settings_;
  std::vector<ReaderLayer> layers_;
  std::vector<int> colors_;
  std::vector<ReaderLinetype> linetypes_;
  std::vector<ReaderTextStyle> text_styles_;
  std::vector<BlockHeaderCopy> block_headers_;
  double block_base_[3] = {0, 0, 0};
  int converting_blocks_ = 0;
  int byblock_color_ = 255;
  int byblock_linetype_ = 255;
  int group_counter_ = 1;
  int last_layer_ = 1, last_color_ = 1, last_linetype_ = 1, last_width_ = 1, last_group_ = 1;
  int color_above_32_ = 1;
  int coordinate_mode_ = kOcsNone;
  double x_axis_[3] = {1, 0, 0};
  double y_axis_[3] = {0, 1, 0};
  double normal_[3] = {0, 0, 1};
  std::array<int, 17> width_numbers_{};
  std::array<double, 17> width_values_{};
  int spline_division_ = 10;
  int lwpolyline_type_ = 0;
  int hatch_type_ = 0;
  int file_version_index_ = -1;
  std::map<std::string, int> left_out_;
  int converted_ = 0;  // entities of the spaces read that gave records
  bool IsLeftOutKind(int type) const;
  // The layouts other than the one whose paper space is read, each with the
  // count of its entities (viewports aside), by the layout's name.
  std::vector<std::pair<std::string, int>> LayoutsLeftOut() const;
  void ReportLeftOut() const;
  // Lookups by folded name and handle, and the numbers taken.
  std::unordered_map<std::string, int> layer_index_, linetype_index_, style_index_;
  std::unordered_map<std::uint64_t, int> block_header_index_;
  // The drawing's block definitions by folded name.
  std::unordered_map<std::string, int> definition_index_;
  std::array<bool, 256> layer_taken_{};
  std::array<bool, 33> linetype_taken_{};
  // Nested expansion: the definitions still holding references, and the
  // records expansion added to each and to all.
  std::vector<char> nested_marks_;
  std::vector<int> expanded_records_;
  long long expanded_total_ = 0;
  // The POLYLINE whose VERTEX entities are being collected.
  struct VertexList {
    bool open = false;
    bool failed = false;
    toolkit::EntityHeader header;
    toolkit::EntityRecord polyline;
    std::vector<toolkit::EntityRecord> vertices;
  } vertex_list_;
};

}  // namespace exchange::dwg
