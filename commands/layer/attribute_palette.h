// The attribute palette (362 "現在の属性"): a floating window that shows
// one drawing's current layer, colour, line type, width, group and fill
// colour and writes every choice straight into that drawing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "commands/layer/attribute_boxes.h"
#include "ui/dialog_model.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum AttributePaletteControl : int {
  kPaletteTemplate = 362,
  kPalLayerBox = 1068, kPalLayerFree = 1453,
  kPalColorBox = 134, kPalColorFree = 1455,
  kPalLineTypeBox = 1070,
  kPalWidthBox = 188,
  kPalGroupEdit = 1042, kPalGroupFree = 1454,
  kPalFillBox = 1074, kPalFillSystem = 1516, kPalFillList = 1517,
};
const ui::DialogTemplate& AttributePaletteTemplate();

class CAttribPalette : public ui::DialogModel {
 public:
  CAttribPalette();

  AttributeBoxes boxes;
  // Called after every change the palette makes in the drawing (the frame
  // repaints its attribute panes).
  std::function<void()> on_attributes_changed;
  int x_org = 0, y_org = 0;

  document::COrvaneDoc* document() const { return doc_; }
  // Binds the palette to a drawing (or none) and refreshes it.
  int SetDocument(document::COrvaneDoc* doc);
  // The drawing is closing: the palette lets go of it (keeping its boxes)
  // and never touches it again.
  void DocumentClosing(const document::COrvaneDoc* doc);
  // Shows the drawing's values that differ from the shown ones.
  int Refresh();
  void RebuildLists();

  // "AtrPalette"/"xOrg", "yOrg".
  void LoadPosition();
  void SavePosition() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void Show(int kind, int value);
  void Changed();

  document::COrvaneDoc* doc_ = nullptr;
  document::COrvaneDoc* previous_ = nullptr;
  std::array<int, kAttributeBoxCount> shown_{-1, -1, -1, -1, -1, -1, -1};
  std::array<int, kAttributeBoxCount> seen_selection_{-1, -1, -1, -1, -1, -1, -1};
  bool filling_ = false;
};

}  // namespace commands::layer
