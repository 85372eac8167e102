// The layer picker (544 "表示レイヤの個別指定"): layers 1-255 as a grid of
// small cells, ten to a row, each marked shown or hidden, with header cells
// that switch a column, a row or every layer. The owner fills the marks,
// runs the dialog modally and reads them back after OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum LayerPickControl : int {
  kLayerPickTemplate = 544,
  kLayerPickGrid = 3029,
  kLayerPickStatus = 119,
};
const ui::DialogTemplate& LayerPickTemplate();

// What a point of the grid is: a layer 1-255, a column header (10000 + c),
// a row header (20000 + r), the corner, or nothing (0).
inline constexpr int kPickColumnHeader = 10000, kPickRowHeader = 20000, kPickCorner = 30000;

struct LayerPickGrid {
  static constexpr int kCell = 16, kHeader = 30, kColumns = 10, kRows = 26, kMarkInset = 3;
  static constexpr int kWidth = kColumns * kCell + kHeader + 1;  // 191
  static constexpr int kHeight = kRows * kCell + kHeader + 1;    // 447

  // The rectangle of a layer, header or corner code.
  static ui::Rect CellRect(int code);
  static int HitTest(int x, int y);
};

class CLayerPickDlg : public ui::CCommandDialog {
 public:
  CLayerPickDlg();

  // Byte n for layer n: 1 shown, 0 hidden (1-255 count).
  std::array<std::uint8_t, 1024> marks{};
  // The drawing whose layer names the status line shows (may be null).
  const document::COrvaneDoc* document = nullptr;

  // A press in the grid with the left or right button; Ctrl inverts the
  // marks a header switches. Returns the code pressed.
  int GridPress(int x, int y, bool right, bool ctrl);
  // The mouse over the grid: the status line names the layer under it.
  void GridMove(int x, int y);
  // "%d : " and the layer's name.
  std::string StatusText(int layer) const;
};

}  // namespace commands::layer
