// Dialog 172 "面取り": the options of CHAMFER (corner figure as four
// picture buttons, designation mode, distances, current attributes) and,
// in its detail part, the tolerance and the attributes a connected figure
// must share to join a chain. The detail part is kept as
// "Chamfer"/"bSpecial" (1 shown).
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace commands::edit {

// The settings of CHAMFER: section "Chamfer" and the chain search of
// section "Atr" (shared with other commands).
struct ChamferSettings {
  int Figure = 0, Continue = 0, ActiveChk = 0, DistanceChk = 0;
  double Distance1 = 1000.0, Distance2 = 1000.0, Distance1Inc = 1.0, Distance2Inc = 1.0;
  int Layer = 1, Color = 1, LType = 1, Width = 1, Group = 0, Height = 1, Thickness = 1;
  double Err = 1.0;  // entered length
  std::vector<draw::SettingBinding> ChamferBindings();
  std::vector<draw::SettingBinding> AtrBindings();
  // Stored values out of range: figures and modes outside their lists,
  // lengths that are no finite numbers, spin steps that are not positive.
  void Clamp();
};

// Bitmap ids of the four corner figures and their pictures (0 chamfer line,
// 1 fillet, 2 concave arc, 3 step).
inline constexpr int kChamferFigureBitmaps[4] = {453, 454, 455, 456};
ui::Picture ChamferFigurePicture(int figure);

class CChamferDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 172;
  static constexpr int kFigures = 4;
  static constexpr int kFigureLine = 1067, kFigureFillet = 1068, kFigureConcave = 1061,
                       kFigureStep = 1062;
  static constexpr int kTwoPoints = 1056, kChain = 1055, kRange = 1057;
  static constexpr int kDistance1 = 1050, kCopy1 = 1349, kEval1 = 1351, kMeasure1 = 114;
  static constexpr int kDistanceChk = 1051, kDistance2 = 1052, kCopy2 = 1352, kEval2 = 1354,
                       kMeasure2 = 1066;
  static constexpr int kActive = 1054, kSeparator = 1612, kErrZero = 46106, kErr = 46107,
                       kErrEval = 46109, kDefaults = 46110, kLayer = 46111, kLType = 46112,
                       kHeight = 46113, kGroup = 46114, kColor = 46116, kWidth = 46117,
                       kThickness = 46118, kDetail = 46119;
  static constexpr int kDetailClosed = 52150, kDetailOpen = 52151;
  static const ui::DialogTemplate& Template();

  CChamferDlg();
  ChamferSettings values;
  // Set by the "図面" buttons: measure distance 1 or 2 in the drawing.
  int measure1 = 0, measure2 = 0;
  // 1 the detail part is shown.
  int special = 1;

  int figure_button(int figure) const;
  const ui::CPictureButton& figure_picture(int figure) const { return pictures_[figure]; }
  // Whether the distance-2 row can be used with these values.
  static bool DistanceTwoApplies(int figure, int mode) {
    return (figure == 0 || figure == 3) && mode != 2;
  }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void PushFigure(int figure);
  void EnableDistanceTwo();
  void ApplyLayout();
  int ModeFromRadios() const;
  ui::CPictureButton pictures_[4];
};

}  // namespace commands::edit
