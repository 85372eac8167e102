// The two option dialogs of CIRCLE: the type chooser (a column of four type
// buttons and Cancel) and the fixed-radius dialog with the radius, the
// reference point of the circle, two offsets and the check boxes that turn
// it into the two-points type or the tangent-to-two-figures type.
#pragma once

#include "commands/draw/mode_chooser.h"
#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"
#include "ui/controls.h"

namespace commands::draw {

// The circle type chooser (types 0-3).
class CCircleTypeDlg : public CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 105;
  static constexpr int kFixed = 121, kByPoint = 122, kThreePoints = 123, kThreeLines = 2016;
  static const ui::DialogTemplate& Template();
  CCircleTypeDlg();
};

// Origin codes (column + 3 x row) and the origin control's cell codes
// (column + 4 x row).
int OriginCellOfCode(int origin_code);
int OriginCodeOfCell(int cell_code);

class CCircleDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30766;
  static constexpr int kRadius = 119, kRadiusEval = 1264, kRadiusPick = 1307;
  static constexpr int kOrigin = 1487;
  static constexpr int kXCheck = 1305, kXOffset = 120, kXCopy = 1258, kXZero = 1254,
                       kXSign = 1256, kXEval = 1262, kXPick = 1308;
  static constexpr int kYCheck = 1306, kYOffset = 121, kYCopy = 1259, kYZero = 1255,
                       kYSign = 1257, kYEval = 1263, kYPick = 1309;
  static constexpr OffsetRowIds kXRow{kXCheck, kXCopy, kXZero, kXSign, kXOffset, kXEval, kXPick},
      kYRow{kYCheck, kYCopy, kYZero, kYSign, kYOffset, kYEval, kYPick};
  static constexpr int kThroughTwoPoints = 1671, kTangentTwoFigures = 1672;
  static constexpr int kMessageRadius = 43048;

  static const ui::DialogTemplate& Template();

  CCircleDlg();

  // Exchanged with the command; lengths in entered units.
  double radius = 0;
  int x_on = 0, y_on = 0;
  double x_offset = 0, y_offset = 0;
  int tangent_two_figures = 0;
  int through_two_points = 0;
  int origin_code = 4;
  int type = 0;  // 0, 4 or 5
  int measure_radius = 0, measure_x = 0, measure_y = 0;
  double radius_step = 1.0, x_step = 1.0, y_step = 1.0;

  // The origin control (the 3 x 3 reference-point picker; cell codes).
  FigureOrigin& origin() { return origin_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void EnableOffsetControls(bool enable);
  FigureOrigin origin_{*this, kOrigin};
};

}  // namespace commands::draw
