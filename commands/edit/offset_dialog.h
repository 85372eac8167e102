// Dialog 186 "内外法線": the options of OFFSET (the distance, picking or a
// freely drawn path, the automatic search of connected lines with its
// tolerance and the attributes the lines must share, polylines, current
// attributes, keeping the base figures). It can shrink to a standard view
// that hides the detail settings; the view is kept as "Offset"/"bSpecial".
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The settings of OFFSET: section "Offset" and the connected-line search of
// section "Atr" (other commands read the same section).
struct OffsetSettings {
  double Offset = 1000.0;  // entered units, as typed points and other option lengths
  int FreeModeChk = 0, AutomaticChk = 0, PolyLineChk = 0, ActiveChk = 0, BaseChk = 1;
  double OffsetInc = 1.0;
  int Layer = 1, Color = 1, LType = 1, Width = 1, Group = 0, Height = 1, Thickness = 1;
  double Err = 1.0;  // entered units
  std::vector<draw::SettingBinding> OffsetBindings();
  std::vector<draw::SettingBinding> AtrBindings();
  // Stored values out of range: a distance or tolerance that is no finite
  // number, a spin step that is not positive, switches other than 0 and 1.
  void Clamp();
};

class COffsetDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 186;
  static constexpr int kDistance = 1060, kDistanceEval = 1344, kMeasure = 1062,
                       kPickPrimitives = 1645, kActive = 1126, kPolyline = 1059,
                       kSeparator = 1631, kKeepBase = 1306, kAutomatic = 1127, kErr = 1622,
                       kErrZero = 1623, kErrEval = 1619, kDefaults = 1093, kLayer = 1612,
                       kColor = 1616, kLType = 1613, kWidth = 1617, kGroup = 1615,
                       kHeight = 1614, kThickness = 1618, kDetail = 1007;
  static constexpr int kDetailClosed = 52150, kDetailOpen = 52151;
  static const ui::DialogTemplate& Template();

  COffsetDlg();
  // Filled by the command before showing, read back after OK.
  OffsetSettings values;
  // Set by "図面": the distance is to be measured in the drawing.
  int measure = 0;
  // 1 the standard view (detail settings hidden), 0 the detailed view.
  int standard_view = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ApplyView();
  void EnablePickSwitches();
  // The check boxes alone, so a click can be taken in while a number field
  // holds text that is no number yet.
  void ExchangeSwitches(bool save);
  // An edit of the tolerance means the search of connected lines is wanted.
  void SearchWanted();
  bool exchanging_ = false;
};

}  // namespace commands::edit
