// Dialog 30905 "引き違い戸": the options of DOORSL on the door's tabbed
// dialog, page 30902 "ｻｲｽﾞ" (kind by six picture buttons, reference,
// opening width, pitch, offset, group, centre lines, envelope, sills) and
// page 30903 "属性" (the door's attribute page, first group "戸(&A)").
#pragma once

#include <memory>

#include "commands/arch/door_dialog.h"
#include "commands/arch/slide_door_geometry.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace commands::arch {

// The message of the first value the command cannot use, or 0.
int ValidateSlideDoorSettings(const SlideDoorSettings& s);

// Bitmap ids of the six kinds, and their pictures.
inline constexpr int kSlideDoorBitmaps[6] = {421, 426, 427, 428, 436, 415};
ui::Picture SlideDoorPicture(int kind);

class CSlideDoorSizePage : public WallOpeningSizePage {
 public:
  static constexpr int kTemplateId = 30902;
  static constexpr int kFigures = 6;
  static constexpr int kDoorStop = kOtherReference;
  static constexpr int kDoor = 1220, kDoorEval = 1254, kDoorPick = 1221;
  static constexpr int kPitchLabel = 1026, kPitch = 1219, kPitchZero = 1262, kPitchSign = 1265,
                       kPitchEval = 1267, kPitchPick = 1217;
  static constexpr int kOffsetEval = 1268, kCentreEval = 1269;
  // Texts of the pitch label: kind 0, the others.
  static constexpr int kWallGapText = 43409, kPanelGapText = 43410;
  static const ui::DialogTemplate& Template();

  CSlideDoorSizePage();
  // The whole settings copy, of which the page shows its part.
  SlideDoorSettings values;
  bool SaveValues() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  // Greys out and labels the pitch for the kind.
  void KindChosen() override;
};

class CSlideDoorDlg : public CWallOpeningDlg {
 public:
  static constexpr int kTemplateId = 30905;
  static const ui::DialogTemplate& Template();

  CSlideDoorDlg();

  // Filled by the command before showing, read back after OK.
  SlideDoorSettings values;

 protected:
  WallOpeningSettings& common() override { return values; }
  const WallOpeningSettings& common() const override { return values; }
  std::unique_ptr<annotation::OptionPage> MakeSizePage() override;
  void CopyToSizePage(annotation::OptionPage& page) override;
  void CopyFromSizePage(const annotation::OptionPage& page) override;
  int ValidateSizes() const override { return ValidateSlideDoorSettings(values); }
};

}  // namespace commands::arch
