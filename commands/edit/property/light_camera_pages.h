// The light page (slot 15, template 30911, tab "ライト") and the camera page
// (slot 16, template 30912, tab "カメラ") of the property sheet.
//
// The light page chooses the light a light entity places, from the list
// "number:name" of lights 1-199 or by typing a number up to 200, and shows
// that light's kind at once; any other entry leaves the numbers alone. Both
// pages edit their coordinates (and the camera its focus and bank) by the
// field protocol of every page.
#pragma once

#include <string>

#include "commands/edit/property/property_sheet.h"

namespace commands::edit::property {

enum LightCameraPageControl : int {
  kLightNumber = 1737,
  kLightKind = 105,
  kPositionX = 1455,
  kPositionY = 1456,
  kPositionZ = 1459,
  kTargetX = 1457,
  kTargetY = 1458,
  kTargetZ = 1460,
  kCameraName = 1123,
  kCameraFocus = 1735,
  kCameraBank = 1027,
};

// The text of a light kind: "平行光源", "点光源", "スポット光源" or "使用しない".
std::string LightKindText(int kind);

class CPropLightPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30911;
  // The list holds lights 1 to 199; 200 may still be typed.
  static constexpr int kListedLights = 199;
  static const ui::DialogTemplate& Template();
  CPropLightPage();

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  bool ExchangeData(bool save) override;

 private:
  // Shows light `number` (0: none) in the list and its kind.
  void ShowNumber(int number);
  void TakeTypedNumber();
  int shown_item_ = -1;  // the list's item on show
  bool number_pending_ = false;
};

class CPropCameraPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30912;
  static const ui::DialogTemplate& Template();
  CPropCameraPage();

 protected:
  void BindFields() override;
};

}  // namespace commands::edit::property
