// What a grid table asks of its owner: every cell text, every write, the
// drawing of cell and label contents and the parts of multi-part cells.
// The table keeps no cell texts itself. The bodies here are the neutral
// answers an owner gives for what it does not override.
#pragma once

#include <string>

#include "ui/canvas.h"

namespace grid {

// The part of a multi-part cell: (part, sub-part), both from 1.
struct CellPart {
  int part = 1, sub_part = 1;
  bool operator==(const CellPart&) const = default;
};

class GridOwner {
 public:
  virtual ~GridOwner() = default;

  // The text of a cell (part 0 the whole cell); choices, "\n"-separated,
  // make the cell a drop-down cell.
  virtual std::string GetCellText(int column, int row, int part, int sub_part,
                                  std::string* choices) {
    return {};
  }
  // The one way a change reaches the owner (flags of the window's actions).
  virtual bool SetCellText(int flags, int column, int row, int column2, int row2,
                           std::string text, int choice, int further) {
    return true;
  }
  virtual bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
    return true;
  }
  virtual bool DrawColumnLabel(ui::Canvas& canvas, int column, int header_row,
                               const std::string& text, const ui::Rect& cell,
                               const ui::Rect& clip) {
    return true;
  }
  virtual bool DrawCornerCell(ui::Canvas& canvas, const ui::Rect& rect) { return true; }
  // label_column 0 is the record-number column; `index` the record or the
  // sub-row.
  virtual bool DrawRowLabel(ui::Canvas& canvas, int label_column, int index,
                            const std::string& text, const ui::Rect& cell,
                            const ui::Rect& clip) {
    return true;
  }
  virtual CellPart HitTestCellPart(int column, int row, int x, int y, const ui::Rect& cell) {
    return {1, 1};
  }
  // Narrows a cell rectangle to one part.
  virtual void GetCellPartRect(int column, int row, int part, int sub_part, ui::Rect* rect) {}
  virtual int GetCellPartCount(int column, int row, int a, int b) { return 1; }
  virtual bool OnDrawCurrentCell(ui::Canvas& canvas, int column, int row, const ui::Rect& cell,
                                 const ui::Rect& part) {
    return true;
  }
  virtual bool CanInvertCell(int column, int row) { return true; }
};

}  // namespace grid
