// The option dialog of BEZIER: the division count of each span and whether
// the curve is closed.
#pragma once

#include "commands/draw/curve_dialog.h"

namespace commands::draw {

class CBezierDlg : public CCurveDlg {
 public:
  static constexpr int kTemplateId = 175;
  static constexpr int kDivide = 1022, kDivideSpin = 1023, kClosed = 1024;
  static const ui::DialogTemplate& Template();

  CBezierDlg();
};

}  // namespace commands::draw
