// The option dialog "破断線" of BREAKL: the figure by four picture buttons,
// the optional length and width, the arc ratio of figure 3 and whether the
// symbol goes into a picked line.
#pragma once

#include "ui/command_dialog.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace commands::draw {

// Which value a "図面" button asked to measure.
enum class BreakLinePick { kNone, kLength, kWidth };

// Bitmap ids of the four figures, and their pictures (figure 0-2 strokes,
// 3 arcs).
inline constexpr int kBreakLineBitmaps[4] = {457, 458, 459, 460};
ui::Picture BreakLinePicture(int figure);

class CHadanDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 171;
  static constexpr int kFigures = 4;
  static constexpr int kLengthCheck = 1037, kLengthCopy = 1325, kLength = 1038,
                       kLengthEval = 1328, kLengthPick = 1059;
  static constexpr int kWidthCheck = 1039, kWidthSign = 1518, kWidthCopy = 1326, kWidth = 1040,
                       kWidthEval = 1331, kWidthPick = 1060;
  static constexpr int kRatio = 1043, kRatioEval = 1320, kPrimitive = 1645;
  static constexpr int kFigureFrame = 1069;
  static const ui::DialogTemplate& Template();
  CHadanDlg();

  int length_on = 0, width_on = 0;
  double length = 1000.0, width = 1000.0, ratio = 0.8;
  int figure = 0;
  int input_mode = 0;  // 0 primitive mode, 1 two points
  double length_step = 1.0, width_step = 1.0;
  BreakLinePick pick = BreakLinePick::kNone;

  int figure_button(int figure) const { return kButtons[figure]; }
  const ui::CPictureButton& figure_picture(int figure) const { return pictures_[figure]; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  static constexpr int kButtons[kFigures] = {1070, 1071, 1072, 1073};
  void PushFigure(int figure);
  // Figure 3 uses only the arc ratio; the others the length and width rows.
  void EnableForFigure();
  ui::CPictureButton pictures_[kFigures];
  int primitive_ = 1;
};

}  // namespace commands::draw
