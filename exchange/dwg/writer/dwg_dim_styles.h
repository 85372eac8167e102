// The dimension styles a written file gets and the arrow blocks its
// dimensions insert.
//
// The drawing has no named dimension styles: each dimension carries its
// own arrows, offsets and text. The writer clusters them: a dimension whose
// difference score from an existing style is 5 or less shares it, any
// other founds a style of its own (DIMSTYLE001, DIMSTYLE002, ...), and what
// a dimension has differently from its style goes into its "DSTYLE" data.
//
// Arrowheads are insertions of unit-size blocks named like the usual arrow
// blocks ("_CLOSED", "_OPEN90", ...): tip at the origin, body along the
// negative x axis, scaled by the arrow's length or width.
#pragma once

#include <string>

#include "geometry/primitive_record.h"

namespace exchange::dwg {

// What a dimension shares with its style: the head's flags, arrows,
// alignment and gap, the first dimension line's extensions, the first two
// extension lines, the arrow sizes and the first text's style.
struct DimStyleValues {
  int flags = 0;
  int arrow_style[2] = {4, 4};
  int arrow_place[2] = {1, 1};
  int alignment = 0x33;
  double gap = 0;
  double line_ext[2] = {0, 0};
  double ext_offset[2] = {0, 0}, ext_beyond[2] = {0, 0};
  double arrow_width[2] = {0, 0}, arrow_length[2] = {0, 0};
  // The text's style as its records carry it.
  double text_height = 0;
  bool text_paper_units = false;
  int font_kind = 0;
  std::string face;  // CP932
  int numeric_flags = 0;
  int decimals = 0;
  // The parts the dimension has (a style has them all).
  bool has_line = true, has_arrows = true, has_text = true;
  int extension_lines = 2;
};

// One style of the table; entry 0 stands for the file's own first style.
struct DwgDimStyleEntry {
  std::string name;
  int index = 0;
  DimStyleValues values;
};

// "DIMSTYLE" and the last three digits of the index, zero-padded:
// DIMSTYLE001 for 1, DIMSTYLE000 for 1000.
std::string DimStyleName(int index);

// The values of the dimension run at `run` (`count` records readable).
DimStyleValues DimStyleValuesOf(const geometry::PrimitiveRecord* run, int count);
// The text style values of a text's first records into `values`.
void TakeTextStyleValues(const geometry::PrimitiveRecord* text, DimStyleValues* values);

// How far a dimension is from a style: flags, arrow placements, alignment,
// gap, line extensions, extension line values and arrow lengths 1 point
// each; arrow styles 5 each; arrow widths, a differing face (when either
// font is not the vector font) and the text height 3 each. Parts the
// dimension lacks are not compared; values compare exactly.
int DimStyleDifference(const DimStyleValues& dimension, const DimStyleValues& style);

// The arrow block of an arrow style (its width and length choose between
// "_OPEN" and "_OPEN90"); false for closed filled (7) and unknown styles,
// which have none.
bool GetArrowBlockName(int style, double width, double length, std::string* name);

// The places of the arrow block names in the writer's table of defined
// arrow blocks, -1 for a name that is not one.
inline constexpr int kArrowBlockCount = 20;
int ArrowBlockSlot(const std::string& name);

}  // namespace exchange::dwg
