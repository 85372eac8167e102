// The option dialog of ARROW: the head figure on ten picture buttons, the
// head length and angle (typed, or measured in the drawing through the two
// "図面" buttons, which close the dialog like OK), and five options.
#pragma once

#include <array>

#include "ui/command_dialog.h"
#include "ui/picture_button.h"

namespace commands::annotation {

// The figure pictures (16 x 16, drawn from the head shapes).
void RegisterArrowPictures();

class CArrowDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 403;
  static constexpr int kLength = 1028, kLengthSpin = 1052, kLengthEval = 1324, kLengthPick = 1056;
  static constexpr int kAngle = 1029, kAngleSpin = 115, kAngleEval = 1317, kAnglePick = 114,
                       kAngleSign = 1319;
  static constexpr int kAnEnd = 1605, kPrimitive = 1645, kActive = 1031, kOutSize = 1518,
                       kPolyLine = 1519;
  static constexpr std::array<int, 10> kFigureButtons = {1059, 1060, 214, 215, 216,
                                                         222,  223,  224, 225, 226};
  static constexpr std::array<int, 10> kFigureBitmaps = {399, 401, 408, 425, 439,
                                                         440, 441, 442, 443, 444};
  static const ui::DialogTemplate& Template();

  CArrowDlg();

  // Handed in by the command before the window is made, read back at OK.
  int ActiveChk = 0;
  double Angle = 0.0;
  double Length = 0.0;
  int OutSizeChk = 0;
  int PolyLineChk = 0;
  int m_bPrimitiveChk = 0;  // checked: arrows on picked data ("Opl" 0)
  int m_bAnEndChk = 0;
  std::array<ui::CPictureButton, 10> m_FigureButtons;
  int m_nPressedButton = 1;  // figure + 1
  int m_nPreviousButton = 0;
  int Figure = 0;
  int Opl = 0;
  int AnEnd = 0;
  double LengthInc = 1.0;
  double AngleInc = 5.0;
  int PickLength = 0;
  int PickAngle = 0;
  int m_bSpecial = 0;

  // A figure button clicked (k 0-9).
  void OnFigureButton(int k);
  // Holds button n (1-10) down and releases the one held before.
  void SelectFigureButton(int n);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

}  // namespace commands::annotation
