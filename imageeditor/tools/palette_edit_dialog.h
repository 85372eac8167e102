// "ﾊﾟﾚｯﾄの編集": the colour table of a palette image (1, 4 or 8 bits) as a
// grid of cells of 18 x 18 in rows of 16. A double-click changes a cell's
// entry in the image at once (the views redraw); Reset and Cancel put the
// table back as it was when the dialog opened. The cells show palette
// order, or the entries by lightness or by hue.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "imageeditor/dib.h"
#include "ui/dialog_model.h"

namespace imageeditor {

class CQRXDoc;

class CPaletteEditDlg : public ui::DialogModel {
 public:
  enum : int {
    kTemplate = 206,
    kSortOrder = 1157,
    kGrid = 1154,
    kIndex = 1155,
    kColour = 1032,
    kReset = 3,
  };
  explicit CPaletteEditDlg(CQRXDoc& doc);

  // Set before Run: the palette index to start on; the command's flag that
  // makes OK without a change count as cancelled.
  int start_index = 0;
  bool report_unchanged_as_cancel = false;
  // The colour dialog a double-click opens (none: cancelled).
  std::function<std::optional<RgbColour>(RgbColour initial)> choose_colour;

  // Backs up the table, sorts, runs the dialog and settles the table: 1 for
  // OK, 2 for Cancel (and for an unchanged OK with the flag above).
  int Run();

  int sort_order() const { return sort_order_; }
  bool changed() const { return changed_; }
  int current_cell() const { return current_cell_; }
  // The palette index a cell shows.
  int EntryOfCell(int cell) const { return order_[static_cast<std::size_t>(cell) & 255]; }
  // The colour of the current cell's entry (read after OK).
  RgbColour current_colour() const { return current_colour_; }

  // The grid: columns and rows of the image's depth (2 x 1, 16 x 1, 16 x 16).
  int grid_columns() const;
  int grid_rows() const;
  // The cell under a point of the grid control (its top-left is 0, 0), or -1.
  int CellFromPoint(int x, int y) const;
  // The entry colour of a cell, for drawing.
  RgbColour CellColour(int cell) const;

  // What the grid's window hands on: a button release selects a cell, a
  // double-click selects it and asks for its new colour.
  void ClickCell(int cell);
  void DoubleClickCell(int cell);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  int TableLength() const;
  void SortPaletteOrder();
  void ShowEntryInfo();
  void RestoreTable();

  CQRXDoc& doc_;
  int sort_order_ = 0;
  bool changed_ = false;
  std::array<std::uint8_t, 256> order_{};
  std::array<std::uint8_t, 1024> backup_{};
  int current_cell_ = 0;
  RgbColour current_colour_;
  int repaints_ = 0;
};

// The palette editor opened from a swatch of the colour bar on `doc`,
// starting at `index`: the chosen entry's colour after OK (the document
// marked modified when its table changed), none after Cancel.
std::optional<RgbColour> EditPaletteFromColourBar(
    CQRXDoc& doc, int index, std::function<std::optional<RgbColour>(RgbColour)> choose_colour);

}  // namespace imageeditor
