// Dimensions (OBJ_DIM): making a dimension's run, placing and aligning its
// value text, the package of lines, arcs, points, arrow marks and text copy
// the view draws for it, the twelve arrow-mark shapes (shared with
// leaders), and changing the attributes of the texts inside a dimension.
//
// Records are built in growing buffers, so a long value text (from an
// imported file) never overruns a fixed work area.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

class COrvaneDoc;

// Layout of the dimension head and its sub-records.
namespace dim {
using namespace geometry::fields;
inline constexpr u8 dimid{0, 16}, dimflag{0, 17}, dimflag2{0, 18}, arrowstyle1{0, 19},
    arrowdir1{0, 20}, arrowstyle2{0, 21}, arrowdir2{0, 22}, textpos{0, 23};
inline constexpr u16 refno{0, 24};
inline constexpr f64 textgap{0, 40}, rotate{0, 48}, oblique{0, 56};
// dimflag bits.
enum : std::uint8_t {
  kNoDimensionLine = 0x02,
  kNoText = 0x04,
  kPointOnly1 = 0x08,
  kPointOnly2 = 0x10,
  kKeepText = 0x20,
  kWideUpright = 0x40,
};
// Fields of the sub-records, by their offsets within their own record.
inline constexpr int kX1 = 16, kY1 = 24, kX2 = 32, kY2 = 40, kExt1 = 48, kExt2 = 56;  // DIML
inline constexpr int kCX = 16, kCY = 24, kR = 32, kS = 40, kE = 48;                   // DIMA
inline constexpr int kEX = 16, kEY = 24, kOffset = 32, kExt = 40;                     // EXTL
inline constexpr int kW1 = 16, kL1 = 24, kW2 = 32, kL2 = 40;                          // ARRP
}  // namespace dim

// Everything a dimension is made of.
struct DimensionValues {
  std::uint8_t dimid = 1, dimflag = 0, dimflag2 = 0;
  std::uint8_t arrowstyle1 = 0, arrowdir1 = 0, arrowstyle2 = 0, arrowdir2 = 0;
  std::uint8_t textpos = 0x33;
  int link = 0;                     // below 1: a free link number
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // P1, P2
  double ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;  // measured points E1, E2
  double cx = 0, cy = 0;                      // centre of an arc dimension
  double ext1 = 0, ext2 = 0;                  // dimension line beyond P1, P2
  double offset1 = 0, offset2 = 0;            // gaps at E1, E2
  double extlen1 = 0, extlen2 = 0;            // extension lines beyond the dimension line
  double s1arr1 = 0, s2arr1 = 0, s1arr2 = 0, s2arr2 = 0;  // widths and lengths of the marks
  double textgap = 0, rotate = 0, oblique = 0;
  double text_x = 0, text_y = 0, text_angle = 0;  // kept with kKeepText
  int alignment = 0;                              // kept with kKeepText
  double value = 0;
  bool has_text = false;  // the text below is shown instead of the formatted value
  std::string text;       // CP932
};

// Appends the dimension's run (head, sub-records, value text) to `out`;
// the records written (also the head's record count), or 0 when memory runs
// out. Sets the current text angle and alignment to the text's.
int MakeDimension(const COrvaneDoc& doc, const DimensionValues& values,
                  geometry::RecordBuffer* out);

// Alignment code of the value text for a text position code.
int GetTextAlignFlags(int textpos);
// Position and angle of the value text of a straight dimension P1-P2 and of
// an arc dimension about C. The text point is left as it came for a
// position code along the line outside 1-5. Return 1.
int CalcDimensionLineGeometry(int textpos, int dimflag, double x1, double y1, double x2,
                              double y2, double gap, double rotate, double* tx, double* ty,
                              double* angle);
int CalcAngularDimensionGeometry(int textpos, int dimflag, double cx, double cy, double r,
                                 double start, double end, double gap, double rotate, double* tx,
                                 double* ty, double* angle);

// The generated package (kind 3) of the OBJ_DIM run at `run` (min(N,
// available) records readable): head first, its record count = the count;
// empty when the run is malformed (a missing or wrong sub-record) or memory
// runs out. Every record takes the dimension's attributes.
geometry::RecordBuffer MakeDimensionPackage(const COrvaneDoc& doc, const geometry::PrimitiveRecord* run,
                                            int available);

// Appends the arrow mark `shape` (1-12) of width w and length l with its tip
// at (x, y) pointing along (dx, dy) (reversed for code 2; nothing for code
// 0), in the current attributes; the records appended, 0 when none.
int MakeArrowRecords(const COrvaneDoc& doc, geometry::RecordBuffer* out, double x, double y,
                     double dx, double dy, double w, double l, int shape, int code);

// A dimension measured along an arc (kinds 3 and 6) turned over by a
// mirror: its arc runs counter-clockwise from P1 to P2, so P1 and P2 trade
// places, and its two extension lines with them, or the arc would cover the
// rest of the circle. Nothing happens to a run without an arc. The run is
// min(N, available) records from the head.
void TurnOverArcDimension(geometry::PrimitiveRecord* run, int available);

// Attribute numbers of the text setters: 0 attribute word, 1 colour,
// 2 line type, 3 width, 4 group.
int SetTextRecordAttribute(geometry::PrimitiveRecord* text, int number, int value);
int SetTextRecordAttributeAt(COrvaneDoc& doc, int index, int number, int value);
// Every text head among the dimension's records; the last result, 0 when
// the record is no dimension or holds no text.
int SetDimensionTextAttribute(geometry::PrimitiveRecord* run, int available, int number,
                              int value);

}  // namespace document
