// The option dialog of SPLINE: quadratic or cubic, the division count of
// each span and whether the spline is closed.
#pragma once

#include "commands/draw/curve_dialog.h"

namespace commands::draw {

class CSplineDlg : public CCurveDlg {
 public:
  static constexpr int kTemplateId = 173;
  static constexpr int kQuadratic = 1019, kCubic = 1020, kDivide = 1018, kDivideSpin = 1021,
                       kClosed = 1024, kPassPoints = 1025;
  static const ui::DialogTemplate& Template();

  CSplineDlg();

  int type = -1, pass_points = 0;

 protected:
  void InitMore() override;
  void ExchangeMore(bool save) override;
};

}  // namespace commands::draw
