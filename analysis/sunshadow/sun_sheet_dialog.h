// 545 "方位角・倍率一覧シート": how the sheet writes its values (decimals,
// rounding, azimuth format), its times (pitch, start and end hour), and the
// layers and colours of its texts and lines.
#pragma once

#include <string>
#include <vector>

#include "analysis/sunshadow/sun_settings.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

enum SheetControl : int {
  kSheetDigits = 3037, kSheetRounding = 3042, kSheetUnit = 2008, kSheetPitch = 1103,
  kSheetStart = 1069, kSheetEnd = 1070,
  kSheetTextLayerOn = 3033, kSheetTextLayer = 3032, kSheetTextLayerSpin = 3034,
  kSheetTextLayerFree = 3035, kSheetTextLayerPick = 3036, kSheetTextColourOn = 1671,
  kSheetTextColour = 3043, kSheetTextColourSpin = 3044,
  kSheetLineLayerOn = 2016, kSheetLineLayer = 2033, kSheetLineLayerSpin = 2034,
  kSheetLineLayerFree = 2027, kSheetLineLayerPick = 2036, kSheetLineColourOn = 1672,
  kSheetLineColour = 3045, kSheetLineColourSpin = 3046,
};

class CSunSheetDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 545;
  static const ui::DialogTemplate& Template();
  explicit CSunSheetDlg(SunSettings& settings);

  document::COrvaneDoc* document = nullptr;
  // The current colour of the drawing: choosing another ticks the colour box.
  int current_colour = 1;
  // Set by OK: a layer pick asked for.
  enum Request { kNone = 0, kPickTextLayer, kPickLineLayer };
  int request = kNone;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void Press(int kind);
  void StepColour(int box, int code);
  bool Refuse(int id, const std::string& text);

  SunSettings& settings_;
  std::vector<std::string> layer_texts_;
  int pending_ = kNone;
  int pitch_ = 60;
  bool filling_ = false;
};

}  // namespace analysis::sunshadow
