// The small value types of a grid table: a cell address, a header or
// row-label cell, and a range of selected cells.
#pragma once

#include <string>

#include "ui/canvas.h"

namespace grid {

// A cell of a table by column (from 1; 0 the record-number column) and
// row (from 1).
struct GridCell {
  int column = 0, row = 0;
  bool operator==(const GridCell&) const = default;
};

// One header cell or row-label cell. At the anchor of a span the spans are
// the number of columns and rows covered; at a covered cell they are the
// offsets back to the anchor (0 or negative).
class CGridLabelCell {
 public:
  explicit CGridLabelCell(ui::Rgb button_face = 0xC0C0C0) : color(button_face) {}
  virtual ~CGridLabelCell() = default;
  CGridLabelCell(const CGridLabelCell&) = default;
  CGridLabelCell& operator=(const CGridLabelCell&) = default;

  bool IsAnchor() const { return column_span > 0 && row_span > 0; }

  std::string text = "No Name";
  int column_span = 1;
  int row_span = 1;
  ui::Rgb color;
};

// The kinds of a range of cells.
enum GridRangeKind : int {
  kRangeNone = 0,
  kRangeCells = 4,
  kRangeColumns = 8,
  kRangeRows = 16,
  kRangeAll = 32,
};

// A range of cells: left/top is the corner where it began, right/bottom the
// moving corner; the two are not ordered.
class CGridRange {
 public:
  CGridRange() = default;
  CGridRange(int kind_in, int left, int top, int right, int bottom)
      : kind(kind_in), rect{left, top, right, bottom} {}
  virtual ~CGridRange() = default;
  CGridRange(const CGridRange&) = default;
  CGridRange& operator=(const CGridRange&) = default;

  int kind = kRangeNone;
  ui::Rect rect;  // cell numbers, not pixels; right and bottom included
};

}  // namespace grid
