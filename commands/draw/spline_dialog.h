// The option dialog of SPLINE: quadratic or cubic, the division count of
// each span and whether the spline is closed.
#pragma once

#include "ui/command_dialog.h"

namespace commands::draw {

class CSplineDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 173;
  static constexpr int kQuadratic = 1019, kCubic = 1020, kDivide = 1018, kDivideSpin = 1021,
                       kClosed = 1024, kPassPoints = 1025;
  static const ui::DialogTemplate& Template();

  CSplineDlg();

  int type = -1, divide = 0, closed = 0, pass_points = 0, divide_step = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
};

}  // namespace commands::draw
