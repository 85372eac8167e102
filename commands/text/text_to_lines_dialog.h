// The option dialog of T2LINE (30842, "文字線分化"): whether the lines take
// the attributes of the text they come from, and whether converted texts
// are deleted.
#pragma once

#include "ui/command_dialog.h"

namespace commands::text {

class CText2LineDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30842;
  static constexpr int kUseTextAttributes = 1649, kDeleteTexts = 3;
  static const ui::DialogTemplate& Template();

  CText2LineDlg();

  int UseTextAttributes = 0;
  int DeleteTexts = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

}  // namespace commands::text
