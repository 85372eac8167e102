// The option dialogs of the 3D column (390 "柱(3D)") and the floor slab
// (391 "床(3D)"): a fixed height (the slab's thickness) or one taken from
// a further point, the column's inset of its four sides, and the group the
// solid gets. OK and Cancel both keep the spin steps of the fields.
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::arch {

// Which value a "図面" button asked to take from the drawing.
enum class SolidPick { kNone, kHeight, kInset, kGroup };

// The values of both dialogs; the height and inset in entered units.
struct SolidSettings {
  double Height = 1000.0, Inter = 1000.0;
  int bHeightCheck = 1, bInterCheck = 0;
  int Group = 1, bGroupChange = 0, bGroupCont = 0;
  double HeightInc = 1.0, InterInc = 1.0;
  int GroupInc = 1;

  // The keys written on OK, and the spin steps written whenever the dialog
  // closes; `with_inset` for the column.
  std::vector<draw::SettingBinding> Bindings(bool with_inset);
  std::vector<draw::SettingBinding> StepBindings(bool with_inset);
};

class CSolidDlg : public ui::CCommandDialog {
 public:
  static constexpr int kHeightCheck = 1545, kHeight = 1587, kHeightZero = 1542,
                       kHeightSign = 1543, kHeightEval = 1544, kHeightPick = 1546;
  static constexpr int kInsetCheck = 1589, kInset = 1592, kInsetZero = 1590, kInsetSign = 1591,
                       kInsetEval = 1594, kInsetPick = 1595;
  static constexpr int kGroupCheck = 1596, kGroup = 1042, kGroupFree = 190, kGroupPick = 1005,
                       kGroupCont = 188;
  static constexpr draw::GroupRowIds kGroupRow{kGroupCheck, kGroup, kGroupFree, kGroupPick,
                                               kGroupCont};

  SolidSettings values;
  SolidPick pick = SolidPick::kNone;
  // The drawing whose free group numbers "*" looks up; may be null.
  document::COrvaneDoc* doc = nullptr;

  // Takes the spin steps of the fields into `values`; the command calls it
  // whenever the dialog closes, OK or Cancel.
  void KeepSteps();

 protected:
  CSolidDlg(const ui::DialogTemplate& dialog_template, bool with_inset);
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  bool with_inset_;
};

class CColumn3DDlg : public CSolidDlg {
 public:
  static constexpr int kTemplateId = 390;
  static const ui::DialogTemplate& Template();
  CColumn3DDlg();
};

class CFloorDlg : public CSolidDlg {
 public:
  static constexpr int kTemplateId = 391;
  static const ui::DialogTemplate& Template();
  CFloorDlg();
};

}  // namespace commands::arch
