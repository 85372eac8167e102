// The option dialog of PAINT: the fill colour, whether each fill is
// confirmed, and which attributes (layer, colour, line type, width, group,
// material) the fill takes, with the attribute change's ways of filling
// them in (from a figure, the current attributes, the attribute list).
#pragma once

#include "commands/layer/attribute_dialogs.h"

namespace commands::draw {

class CPaintDlg : public commands::layer::CAtrChgDlg {
 public:
  static constexpr int kTemplateId = 30943;
  static constexpr int kConfirm = 1514;
  static constexpr const char* kSection = "Paint";
  static const ui::DialogTemplate& Template();

  CPaintDlg();

  // Ask for a confirmation after each fill.
  bool confirm = false;

 protected:
  void OnInitDialog() override;
  bool TakeChecks() override;
};

}  // namespace commands::draw
