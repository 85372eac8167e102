// The page data of dimensions and leaders: the dimension-line and leader
// blocks (what the head and the sub-records hold) and the blocks of their
// texts, which carry the fields of a plain text and, for dimension values,
// the number's decimals, unit, value and format switches.
//
// Part of page_data.h (included there); the same rules hold: a block is
// zeroed before it is loaded, states start kFieldSame, operators
// kOperatorSet.
#pragma once

#include <cstdint>

namespace commands::edit::property {

struct DimensionPageData {
  // The fields in the order of the states; the doubles (kX1 .. kUpwardRotation)
  // have operators, indexed by field.
  enum Field {
    kKind,
    kX1, kY1, kX2, kY2,            // definition points (the dimension-line record)
    kCentreX, kCentreY,            // centre of an angular or arc-length dimension
    kExt1X, kExt1Y, kExt2X, kExt2Y,  // points of the extension lines
    kLineExtStart, kLineExtEnd,    // dimension line beyond its ends
    kOffset1, kOffset2,            // gaps of the extension lines
    kExtension1, kExtension2,      // extension lines beyond the dimension line
    kArrow1Size1, kArrow1Size2, kArrow2Size1, kArrow2Size2,
    kTextGap, kUpwardRotation,
    kFlag0, kFlag1, kFlag2, kFlag3, kFlag4, kFlag5,  // bits 0-5 of the flags byte
    kArrowStyle1, kArrowStyle2, kArrowDirection1, kArrowDirection2, kTextPosition,
    kFlag6,
    kFields
  };
  static constexpr int kFirstNumber = kX1, kLastNumber = kUpwardRotation;
  static constexpr int kFlagBits = 7;
  std::int32_t count;
  std::int32_t kind;  // 1-7, shown only
  double number[kLastNumber - kFirstNumber + 1];  // by field - kFirstNumber
  std::int32_t flag[kFlagBits];                   // by bit: 0 or 1
  std::int32_t arrow_style1, arrow_style2, arrow_direction1, arrow_direction2;
  std::int32_t text_position;  // 16 x row + column
  std::int32_t state[kFields];
  std::int32_t op[kFields];  // by field; only the doubles use theirs
  // The loader's note of the sub-records that gave values already (a
  // dimension without extension lines gives none of theirs).
  std::int32_t loaded_parts;

  double& at(int field) { return number[field - kFirstNumber]; }
  double at(int field) const { return number[field - kFirstNumber]; }
  // The state field of a flag bit.
  static int FlagField(int bit) { return bit < 6 ? kFlag0 + bit : kFlag6; }
};

// Texts of dimensions and leaders: the text fields as on the text page.
// The strings live beside the blocks (PropertyPages::dimension_text_string,
// leader_text_string).
struct DimensionTextPageData {
  enum Field {
    kDecimals, kUnit, kValue, kGrouping, kRoundTo05, kStripZeros, kColor, kLineWidth, kFields
  };
  std::int32_t count;
  TextPageData text;  // its own count is not used
  std::int32_t decimals;  // byte 197
  std::int32_t unit;      // byte 130: 19 mm, 18 cm, 17 m, 16 km
  double value;           // at 200, set as entered (no operator)
  std::int32_t grouping, round_to_05, strip_zeros;  // bits 2, 1, 0 of byte 134
  std::int32_t color;       // 1-252, the text's own
  std::int32_t line_width;  // 1-16
  std::int32_t state[kFields];
  // The loader's note: texts and numeric texts loaded so far.
  std::int32_t loaded_texts, loaded_numbers;
};

struct LeaderPageData {
  enum Field { kKind, kSize1, kSize2, kLineCount, kFlag0, kFlag1, kFlag2, kArrowStyle, kFields };
  std::int32_t count;
  std::int32_t kind;  // 1-3, shown only
  double size1, size2;
  std::int32_t line_count;  // shown only
  std::int32_t flag[3];     // bits 0-2 of the flags byte
  std::int32_t arrow_style;
  std::int32_t state[kFields];
  std::int32_t op[kFields];  // by field; the two sizes use theirs
};

struct LeaderTextPageData {
  enum Field { kColor, kLineWidth, kFields };
  std::int32_t count;
  TextPageData text;  // its own count is not used
  std::int32_t color, line_width;
  std::int32_t state[kFields];
  std::int32_t loaded_texts;  // the loader's note
};

struct PropertyPages;
// True when a field of the dimension, dimension-text, leader or leader-text
// block is kFieldChanged (the read-only kinds and line count aside).
bool DimensionPagesChanged(const PropertyPages& pages);

}  // namespace commands::edit::property
