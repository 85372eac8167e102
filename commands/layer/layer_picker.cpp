/*
 * Maps the picker's grid cells to layer and header codes and turns mouse presses into changes of
 * the 255 marks. CellRect alone holds the geometry: HitTest searches its rectangles, and both
 * GridPress and GridMove go through HitTest, so a layout change in CellRect moves the hit areas
 * with it. A press changes only the marks, and a mouse move changes only the status line.
 */
#include "commands/layer/layer_picker.h"

#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace commands::layer {

using Grid = LayerPickGrid;

const ui::DialogTemplate& LayerPickTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLayerPickTemplate,
      "表示レイヤの個別指定",
      {
          ControlDecl{ControlKind::Picture, kLayerPickGrid, "",
                      "click a cell to switch its layer; a header switches its column, its row or all layers "
                      "(right button: hide, Ctrl: invert)"},
          ControlDecl{ControlKind::Label, kLayerPickStatus, "", "the layer under the mouse", 0, 24},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

ui::Rect Grid::CellRect(int code) {
  // The tens give the row and the units the column: layer 37 sits in column 7, row 3, at left 142
  // and top 78. There is no layer 0, so the first cell of row 0 stays blank.
  if (code >= 1 && code <= 255) {
    const int left = kHeader + (code % kColumns) * kCell, top = kHeader + (code / kColumns) * kCell;
    return {left, top, left + kCell, top + kCell};
  }
  if (code >= kPickColumnHeader && code < kPickColumnHeader + kColumns) {
    const int left = kHeader + (code - kPickColumnHeader) * kCell;
    return {left, 0, left + kCell, kHeader};
  }
  if (code >= kPickRowHeader && code < kPickRowHeader + kRows) {
    const int top = kHeader + (code - kPickRowHeader) * kCell;
    return {0, top, kHeader, top + kCell};
  }
  if (code == kPickCorner) return {0, 0, kHeader, kHeader};
  return {};
}

int Grid::HitTest(int x, int y) {
  for (int layer = 1; layer <= 255; ++layer)
    if (CellRect(layer).Contains(x, y)) return layer;
  for (int c = 0; c < kColumns; ++c)
    if (CellRect(kPickColumnHeader + c).Contains(x, y)) return kPickColumnHeader + c;
  for (int r = 0; r < kRows; ++r)
    if (CellRect(kPickRowHeader + r).Contains(x, y)) return kPickRowHeader + r;
  // Blank cells, such as those after 255 in the last row, give 0, and GridPress then changes
  // nothing.
  return CellRect(kPickCorner).Contains(x, y) ? kPickCorner : 0;
}

CLayerPickDlg::CLayerPickDlg() : ui::CCommandDialog(LayerPickTemplate()) {}

int CLayerPickDlg::GridPress(int x, int y, bool right, bool ctrl) {
  const int code = Grid::HitTest(x, y);
  // Ctrl wins over the button. The range check lets the header loops start at 0 and run up to 259
  // without touching marks outside 1-255.
  const auto set = [&](int layer) {
    if (layer < 1 || layer > 255) return;
    marks[layer] = ctrl ? !marks[layer] : right ? 0 : 1;
  };
  if (code >= 1 && code <= 255) {
    // A single cell flips whatever the button and Ctrl.
    marks[code] = !marks[code];
  } else if (code >= kPickRowHeader && code != kPickCorner) {
    const int row = code - kPickRowHeader;
    for (int layer = row * Grid::kColumns; layer < (row + 1) * Grid::kColumns; ++layer) set(layer);
  } else if (code >= kPickColumnHeader && code < kPickRowHeader) {
    for (int layer = code - kPickColumnHeader; layer <= 255; layer += Grid::kColumns) set(layer);
  } else if (code == kPickCorner) {
    for (int layer = 1; layer <= 255; ++layer) set(layer);
  }
  return code;
}

std::string CLayerPickDlg::StatusText(int layer) const {
  std::string text = platform::FormatC("%d : ", layer);
  // Without a drawing, a layer table or a convertible name the text stays at the number. The index
  // is not checked here, so callers pass 1-255.
  if (document && document->layer_table()) {
    std::string name;
    if (platform::TryCp932ToUtf8(document->layer_table()[layer].name(), &name)) text += name;
  }
  return text;
}

void CLayerPickDlg::GridMove(int x, int y) {
  const int code = Grid::HitTest(x, y);
  SetText(kLayerPickStatus, code >= 1 && code <= 255 ? StatusText(code) : std::string());
}

}  // namespace commands::layer
