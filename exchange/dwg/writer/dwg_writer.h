// The writer of a document into the session's new layer drawing: the
// document's layers, line types and text styles as tables, its block
// definitions as blocks and its primitives as entities of model space.
//
// Layers are named as "DWGWrite"/"nLayerName" says (see LayerOutputName),
// made unique without regard to case by a counter and upper-cased; layer
// 255 is the file's layer "0". Texts become one TEXT per line in the style
// of their face ("VELMOR" and "VEZUDARAZA" for the built-in vector font);
// polylines become POLYLINE/VERTEX/SEQEND with bulges; ellipses ELLIPSE
// (a polyline through their points before AC1012); 3D polygons 3DFACE or
// 3D polylines; faces with holes triangles; dimensions DIMENSION entities
// in the dimension styles the drawing's dimensions cluster into (see
// dwg_dim_styles.h), drawn in an anonymous block with arrow blocks
// inserted; a line and its linked text, with "bDimLineToDim", one
// DIMENSION; leaders LEADER and MTEXT (their drawn geometry before AC1012). Primitives with a value that
// is not finite, a radius that is not positive or an empty text are left
// out and the file stays valid. Kinds without a converter give nothing.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "exchange/dwg/writer/dwg_dim_styles.h"
#include "exchange/dwg/writer/dwg_out_tables.h"
#include "fileio/dwg_exchange.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace platform {
class Profile;
}

namespace exchange::dwg {

// Message numbers of the writer's questions.
inline constexpr int kMsgLayerNameUnusable = 40044;
inline constexpr int kMsgBlockNameUnusable = 40045;
inline constexpr int kMsgLinetypeNameUnusable = 40046;
inline constexpr int kMsgStyleNameUnusable = 40047;
inline constexpr int kMsgDimensionsNeedRelease14 = 40048;
inline constexpr int kMsgConvertingDrawing = 40056;

// The conversion options of section "DWGWrite".
struct DwgWriteSettings {
  int version = 3;  // "DwgVersion": 0 AC1006, 1 AC1009, 2 AC1012, 3 AC1014
  int layer_name = 0;  // "nLayerName"
  int layer_out = 1;   // "nLayerOut"
  int ltype_def_acad = 1;
  int text_fit = 1;
  int block_explode = 0;
  int big_font = 2;    // "nBigFont": 0 none, 1 "bigfont", 2 "extfont"
  int block_name = 0;  // "nBlockName": 0 the number, 1 the name
  int use_by_layer_color = 0;
  int use_by_layer_ltype = 0;
  int remove_space = 0;
  int div_hole_tri = 1;
  int div_poly_tri = 0;
  int div_concaved_tri = 0;
  int dim_line_to_dim = 1;
  int dim_move_text_width_line = 0;
  int dim_text_vertical = 0;
  double italic_oblique = 15.0;  // "angleItalicObliq", degrees
};

// The settings as stored, versions forced into 0..3 and the italic angle
// into -45..45 (15 otherwise).
DwgWriteSettings LoadDwgWriteSettings(const platform::Profile& profile);
// Writes every setting back except "bRemoveSpace".
void SaveDwgWriteSettings(platform::Profile* profile, const DwgWriteSettings& settings);
// The $ACADVER of a version index 0..3.
const char* DxfVersionName(int version);

// The file colour of a drawing colour by the default map (DefaultFileColor);
// 255 is BYBLOCK (0), other colours above 252 are 7.
int FileColorOfDrawingColor(int color);
// A layer's name in the file before it is made unique: mode 0 the number,
// 1 the layer's name, 2 number "_" name; the number when the name is empty.
std::string LayerOutputName(int layer, const std::string& name, int mode);
// The file name of a drawing line type number: the standard names of 1-5,
// "VELMOR%02d" for the others (the name of a line type of the drawing's
// own, which the writer takes when it has one, goes before this).
std::string FileLinetypeName(int linetype);
// Non-zero when a table name holds a character the version cannot take:
// double-byte characters and single-byte kana before AC1012, a space or
// punctuation other than "-", "$" and "_" in any version.
int CheckName(std::string_view cp932, int version);
// The name without its single-byte spaces; true when one was removed.
bool RemoveSpacesFromName(std::string* cp932);

// The bulge of an arc from `sdeg` to `edeg` (degrees, counter-clockwise),
// negated for one traversed clockwise.
double ArcBulge(double sdeg, double edeg, bool reversed);

// A text as displayed (CP932, lines ended by carriage returns) as the
// contents of an MTEXT that shows it so: line breaks become "\P", and the
// single-byte backslash and braces, which would start a formatting code or
// a group there, are escaped. Double-byte characters go as they are, their
// second byte being no backslash or brace of the contents.
std::string MTextContents(std::string_view cp932);

class CDwgWriter : public fileio::CDwgWriter {
 public:
  // The width correction of fitted texts holding double-byte characters.
  static constexpr double kWidthCorrection = 0.837;

  // 1 done; 0 when the session holds no drawing to write into or the
  // export option sheet was cancelled (nothing is to be saved then).
  int Run() override;

  // The entities of one primitive (of `count` records readable) added to
  // `block`; the number of primitives written.
  int ConvertPrimitive(const geometry::PrimitiveRecord* head, int count,
                       toolkit::BlockEntry* block);
  int written() const { return written_; }
  int skipped() const { return skipped_; }
  const DwgWriteSettings& settings() const { return settings_; }
  const DwgOutTables& tables() const { return tables_; }
  // Dimensions and texts linked to a line, as Run counted them.
  int dimension_count() const { return dimensions_; }
  int linked_text_count() const { return linked_texts_; }
  // The dimension styles of the last run; entry 0 is the file's first.
  const std::vector<DwgDimStyleEntry>& dim_styles() const { return dim_styles_; }
  // Settings used instead of the stored ones (tests and the sheet).
  void UseSettings(const DwgWriteSettings& settings) {
    settings_ = settings;
    own_settings_ = true;
  }

 private:
  // One entity to add: its type and kind data.
  struct Pending {
    int type;
    std::vector<toolkit::GroupValue> groups;
  };

  toolkit::DwgDrawing& Drawing() const;
  // `name` made unique in the drawing's `table` without regard to case (a
  // counter after the stem), in the folded form the table keeps.
  std::string UniqueEntryName(std::string_view table, std::string name) const;
  // `name`, or it with the first counter from 1 that `taken` does not
  // answer for, cut to what the version takes.
  std::string FittedUniqueName(const std::string& name, const std::function<bool(const std::string&)>& taken) const;
  toolkit::Handle LayerHandle(int layer);
  toolkit::Handle LinetypeHandle(int linetype);
  toolkit::EntityHeader HeaderOf(const geometry::PrimitiveRecord* r);
  // The export option sheet until its names and version are accepted; 0
  // when it was cancelled.
  int RunSheet();
  void CountDimensions(const geometry::PrimitiveRecord* records, int used);
  void WriteLayers();
  void WriteHeader();
  void WriteTextStyles();
  void WriteBlocks();
  // Adds every entity of `run` under `header`, or none when a value of
  // them is not finite; 1 when added.
  int AddAll(toolkit::BlockEntry* block, toolkit::EntityHeader header,
             const std::vector<Pending>& run);

  int WritePolyline(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                    const toolkit::EntityHeader& header);
  int WriteCurvePolyline(const geometry::PrimitiveRecord* r, int count,
                         toolkit::BlockEntry* block, const toolkit::EntityHeader& header);
  int WriteEllipse(const geometry::PrimitiveRecord* r, toolkit::BlockEntry* block,
                   const toolkit::EntityHeader& header);
  int Write3DPolygon(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                     const toolkit::EntityHeader& header);
  int Write3DFace(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                  const toolkit::EntityHeader& header);
  int Write3DPolyline(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                      const toolkit::EntityHeader& header);
  int WriteFaceWithHoles(const geometry::PrimitiveRecord* r, int count,
                         toolkit::BlockEntry* block);
  int WriteTriangles(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block);
  int WritePackage(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block);
  // The dimension styles: collected from the dimensions, line-text pairs
  // and leaders before the sheet, written after the text styles.
  void CollectDimStyles();
  void CollectDimStylesIn(const geometry::PrimitiveRecord* records, int used, bool leaders);
  void AddDimStyle(const DimStyleValues& values);
  DimStyleValues DefaultDimStyle() const;
  // The style (from 1) within a difference of 5, the nearest; 0 for none.
  int FindDimStyle(const DimStyleValues& values) const;
  // The first style with the leader's arrow style and width; 0 for none.
  int FindLeaderStyle(const geometry::PrimitiveRecord* leader) const;
  void WriteDimStyles();
  std::string DimStyleNameOf(int index) const;
  // The arrow block of a style, defined on first use in this export;
  // false when the style has none.
  bool GetArrowBlock(int style, double width, double length, std::string* name);
  int DefineArrowBlock(const std::string& name, int slot);
  double DrawingScale() const;
  // The file colour of a drawing colour on a layer (BYLAYER by the setting).
  int MapColor(int color, int layer) const;
  // A point of a text's outline: kind 0 the middle of its base line, 1 its
  // centre, 2 the middle of its top line.
  void TextAnchorPoint(const geometry::PrimitiveRecord* text, int count, int kind, double* x,
                       double* y) const;
  bool IsDocumentRecord(const geometry::PrimitiveRecord* r) const;
  // The dimension run of a line and its linked text (as long as the text
  // needs); empty when the text is none.
  geometry::RecordBuffer BuildLineTextDimension(const geometry::PrimitiveRecord* line,
                                                const geometry::PrimitiveRecord* text,
                                                int text_count) const;
  // A line or text of the document with its linked partner as one
  // DIMENSION: 1 written (the partner is then not written again), 0 failed
  // (nothing written), -1 when there is no partner to pair with.
  // WriteLinkedPair for a document primitive with a link number when
  // "bDimLineToDim" is on; 0 for a partner already written; -1 otherwise.
  int PairedWrite(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                  const toolkit::EntityHeader& header);
  int WriteLinkedPair(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                      const toolkit::EntityHeader& header);
  // A DIMENSION whose anonymous block "*D%d" holds its extension and
  // dimension lines, its arrowheads and its text; ordinate dimensions as
  // drawn.
  int WriteDimension(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                     const toolkit::EntityHeader& header);
  // A LEADER through its segments' points with its text as an MTEXT it
  // names; before AC1012 the leader as drawn.
  int WriteLeader(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                  const toolkit::EntityHeader& header);
  // A dimension or leader as the lines, arcs, marks and texts it is drawn
  // with (its generated package, made afresh).
  int WriteExploded(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block);

  int WriteText(const geometry::PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                const toolkit::EntityHeader& header);
  int FindTextStyleIndex(const geometry::PrimitiveRecord* r) const;

  static constexpr int kLayerZeroNumber = 255;
  std::vector<DwgDimStyleEntry> dim_styles_;
  std::vector<toolkit::Handle> dim_style_handles_;
  std::array<bool, kArrowBlockCount> arrow_blocks_{};
  // Partners of line-text pairs already written.
  std::set<const geometry::PrimitiveRecord*> consumed_;
  std::unordered_map<int, toolkit::Handle> layers_;
  std::unordered_map<int, toolkit::Handle> linetypes_;
  // The names and colours written (unique, not yet upper-cased).
  DwgOutTables tables_;
  int dimensions_ = 0;
  int dimension_blocks_ = 0;
  int linked_texts_ = 0;
  DwgWriteSettings settings_;
  bool own_settings_ = false;
  int written_ = 0;
  int skipped_ = 0;
};

}  // namespace exchange::dwg
