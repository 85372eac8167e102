// The option dialog of BEZIER: the division count of each span and whether
// the curve is closed.
#pragma once

#include "ui/command_dialog.h"

namespace commands::draw {

class CBezierDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 175;
  static constexpr int kDivide = 1022, kDivideSpin = 1023, kClosed = 1024;
  static const ui::DialogTemplate& Template();

  CBezierDlg();

  int divide = 0, closed = 0, divide_step = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
};

}  // namespace commands::draw
