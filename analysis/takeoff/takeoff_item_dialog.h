// Dialog 30938 "数量集計アイテム": one master item's ID, name, count kind,
// unit, attribute filters (each with its check box), classify attribute
// and drawing command. "図形から(&D)" and "属性ﾘｽﾄ(&Z)..." end the dialog
// with a request (attributes from a picked figure or from the attribute
// list) that ADMASTER carries out before showing the dialog again.
#pragma once

#include <string>
#include <vector>

#include "commands/layer/attribute_boxes.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::takeoff {

// The units offered for a count kind (1-3): texts (CP932) and unit codes.
struct UnitChoice {
  std::string text;
  int code;
};
std::vector<UnitChoice> UnitChoices(int kind);

// The drawing commands offered, with their ids.
struct DrawCommandChoice {
  int id;
  const char* text;  // UTF-8
};
const std::vector<DrawCommandChoice>& DrawCommandChoices();

class CTakeOffItemDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30938;
  static constexpr int kId = 123, kName = 1123, kKind = 105, kUnit = 2008;
  static constexpr int kLayer = 172, kColor = 173, kLineType = 174, kWidth = 175, kGroup = 176,
                       kFill = 195, kMaterial = 1646;
  static constexpr int kLayerCheck = 178, kColorCheck = 179, kLineTypeCheck = 180,
                       kWidthCheck = 181, kGroupCheck = 182, kFillCheck = 196,
                       kMaterialCheck = 183;
  static constexpr int kClassify = 106, kDrawCheck = 1110, kDrawCommand = 1529;
  static constexpr int kFromFigure = 184, kFromAttributeList = 1118, kCurrentAttributes = 187;
  // "*" (next free number) and the fill colour's "C" (system) and "L" (list).
  static constexpr int kLayerFree = 186, kGroupFree = 190, kMaterialFree = 191,
                       kFillSystem = 1516, kFillList = 1517;
  static const ui::DialogTemplate& Template();

  CTakeOffItemDlg();

  // Set before each showing and read after OK. Strings are CP932.
  std::string id, name, unit;
  int kind_index = -1;  // count kind - 1
  int unit_code = 0, draw_command = 0, classify = 0;
  int layer = 1, color = 1, line_type = 1, width = 1, group = 1, fill_color = 0, material = 0;
  int fill_rgb = 0;
  // Layer, colour, line type, width, group, fill colour, material.
  int checks[7] = {};
  int from_figure = 0, from_attribute_list = 0;
  document::COrvaneDoc* drawing = nullptr;

  // The boxes behind the "*", "C" and "L" buttons; the window side installs
  // their colour choosers.
  commands::layer::AttributeBoxes& boxes() { return boxes_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void FillUnits();
  std::string LayerText(int layer) const;
  std::string WidthText(int width) const;
  std::string MaterialText(int material) const;
  void Show();

  commands::layer::AttributeBoxes boxes_;
};

}  // namespace analysis::takeoff
