// The two option dialogs of ELLIPSE: the type chooser (fixed radius, centre
// and two points, three points) and the fixed-radius dialog with both radii,
// the rotation, the base point and two offsets.
#pragma once

#include "commands/draw/mode_chooser.h"
#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"
#include "ui/controls.h"

namespace commands::draw {

class CEllipseTypeDlg : public CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 30923;
  static constexpr int kFixed = 121, kCentre = 122, kThreePoints = 123;
  static const ui::DialogTemplate& Template();
  CEllipseTypeDlg();
};

// Which value a "図面" button of the fixed-radius dialog asked to measure.
enum class EllipsePick { kNone, kXRadius, kYRadius, kXOffset, kYOffset, kRotate };

class CEllipseFixedDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30924;
  static constexpr int kXCopyRadius = 1260, kXRadius = 1948, kXRadiusPick = 1953,
                       kXRadiusEval = 1952;
  static constexpr int kYCopyRadius = 1261, kYRadius = 1949, kYRadiusPick = 1310,
                       kYRadiusEval = 1265;
  static constexpr int kOrigin = 1954;
  static constexpr int kRotateZero = 1279, kRotateSign = 1280, kRotate = 109, kRotatePick = 1307,
                       kRotateEval = 1264;
  static constexpr int kXCheck = 1305, kXCopy = 1258, kXZero = 1254, kXSign = 1256,
                       kXOffset = 120, kXEval = 1262, kXPick = 1308;
  static constexpr int kYCheck = 1306, kYCopy = 1259, kYZero = 1255, kYSign = 1257,
                       kYOffset = 121, kYEval = 1263, kYPick = 1309;
  static constexpr OffsetRowIds kXRow{kXCheck, kXCopy, kXZero, kXSign, kXOffset, kXEval, kXPick},
      kYRow{kYCheck, kYCopy, kYZero, kYSign, kYOffset, kYEval, kYPick};
  static constexpr int kMessageRadius = 43477;
  static const ui::DialogTemplate& Template();

  CEllipseFixedDlg();

  double x_radius = 0, y_radius = 0, rotate = 0;
  int x_on = 0, y_on = 0;
  double x_offset = 0, y_offset = 0;
  int origin_code = 4;  // column + 3 x row
  EllipsePick pick = EllipsePick::kNone;
  double x_radius_step = 1.0, y_radius_step = 1.0, rotate_step = 1.0, x_step = 1.0,
         y_step = 1.0;

  FigureOrigin& origin() { return origin_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  FigureOrigin origin_{*this, kOrigin};
};

}  // namespace commands::draw
