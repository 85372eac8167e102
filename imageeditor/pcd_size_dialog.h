// "ﾌｫﾄCD のｻｲｽﾞ" (template "PCDSIZE"): which of the five picture sizes of a
// Photo CD file to open, asked when "Format"/"PCD_LoadSize" says to ask.
#pragma once

#include "ui/dialog_model.h"
#include "ui/dialog_template.h"

namespace imageeditor {

class CPcdSizeDlg : public ui::DialogModel {
 public:
  enum : int { kBase16 = 100, kBase4 = 101, kBase = 102, kBaseTimes4 = 103, kBaseTimes16 = 104 };
  static const ui::DialogTemplate& Template();
  CPcdSizeDlg();

  // The size, 1 (Base / 16) to 5 (Base * 16); shown ticked, set by OK.
  int size = 3;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// Runs the dialog through the modal runner: the chosen size, or 0 when the
// user cancels.
int AskPhotoCdSize();

}  // namespace imageeditor
