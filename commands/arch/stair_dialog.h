// Dialog 30756 "階段コマンドウィザード": the stair's options on three
// pages (body, finish, handrail) with Back, Next ("完了" on the last page)
// and Cancel. The values live in `values`; the pages' checks and the
// navigation are those of stair_wizard.h. Finish and the pick buttons run
// the checks of all three pages, as OK does.
#pragma once

#include "commands/arch/stair_wizard.h"
#include "ui/command_dialog.h"

namespace commands::arch {

// Why the wizard closed besides plain OK: a part's layer and colour are
// taken from a primitive of the drawing.
enum class StairPick { kNone, kBody, kFinish, kHandrail };

class CStairWizDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = kStairWizardTemplate;
  static constexpr int kBack = 1263, kNext = 1264;
  // "図面" of each page.
  static constexpr int kPickBody = 1219, kPickFinish = 1220, kPickHandrail = 1218;
  static const ui::DialogTemplate& Template();

  CStairWizDlg();

  // Filled by the command before showing, read back after OK.
  StairSettings values;
  StairPick pick = StairPick::kNone;
  StairWizardFlow flow;
  // The rise and its flag page 2 received when it was last shown.
  double received_rise = 0.0;
  int received_rise_flag = 0;

  int page() const { return flow.page; }
  void SetPage(int page) { flow.page = page; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  // Runs a page's check, showing its message; true when it passed.
  bool ValidatePage(int page);
  void ShowPage();
};

}  // namespace commands::arch
