// Dialog 30756 "階段コマンドウィザード": the stair's options on three
// pages (body, finish, handrail) with Back, Next ("完了" on the last page)
// and Cancel. The values live in `values`; the pages' checks and the
// navigation are those of stair_wizard.h. Finish and the pick buttons run
// the checks of all three pages, as OK does.
#pragma once

#include <array>
#include <string>

#include "commands/arch/stair_wizard.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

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
  // The attribute-list button of the page shown (one control serves all
  // three pages).
  static constexpr int kList = 1256;
  // Page 1: check boxes and edits of rise, going, steps, recess, slab.
  static constexpr int kChkRise = 1188, kRise = 1182, kChkGoing = 1189, kGoing = 1183,
                       kChkSteps = 1190, kSteps = 1184, kChkRecess = 1191, kRecess = 1161,
                       kChkSlab = 1179, kSlab = 1166;
  // Page 2: the finish and the base point.
  static constexpr int kChkFinish = 1175, kFinish = 1162, kBaseBody = 1275, kBaseFinish = 1276;
  // Page 3: height, thickness, balusters.
  static constexpr int kChkHeight = 1176, kHeight = 1163, kChkThickness = 1177,
                       kThickness = 1164, kChkBalusters = 1178, kBalusters = 1165;
  // The small buttons beside the value edits: "=" copies the going into the
  // rise or the rise into the going, "0" clears its edit, "A" evaluates it.
  // The three pages share one template, so the buttons of pages 2 and 3 are
  // numbered apart from page 1's.
  static constexpr int kRiseCopy = 1297, kRiseEval = 1300, kGoingCopy = 1298,
                       kGoingEval = 1301, kStepsEval = 1302, kRecessZero = 1299,
                       kRecessEval = 1303, kSlabZero = 1277, kSlabEval = 1304;
  static constexpr int kFinishZero = 2303, kFinishEval = 2304;
  static constexpr int kHeightZero = 3304, kHeightEval = 3306, kThicknessZero = 3276,
                       kThicknessEval = 3277, kBalustersZero = 3305, kBalustersEval = 3307;
  // An empty control whose window follows the Tab map (FocusFor).
  static constexpr int kTabRouter = 1999;
  // Layer combo, colour combo and free layer "*" of each page.
  static constexpr int kLayer[3] = {1206, 1210, 1214}, kColor[3] = {1207, 1211, 1215},
                       kFreeLayer[3] = {1254, 1257, 1255};
  static const ui::DialogTemplate& Template();

  CStairWizDlg();

  // Filled by the command before showing, read back after OK.
  StairSettings values;
  StairPick pick = StairPick::kNone;
  // The part whose layer and colour come from the attribute list.
  StairPick list = StairPick::kNone;
  StairWizardFlow flow;
  // The drawing, for the free-layer search (may be null).
  document::COrvaneDoc* Document = nullptr;
  // The rise and its flag page 2 received when it was last shown.
  double received_rise = 0.0;
  int received_rise_flag = 0;

  int page() const { return flow.page; }
  // Where Tab sends the focus from `control` (-1: the usual order).
  int FocusFor(int control) const;
  void SetPage(int page) { flow.page = page; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void ApplyEnabling();
  // "%d:%s": the layer's number and its name in the drawing.
  std::string LayerItem(int layer) const;
  std::array<std::string, 256> layer_names_;
  void TakeFreeLayer(int page);
  // Runs a page's check, showing its message; true when it passed.
  bool ValidatePage(int page);
  void ShowPage();
};

}  // namespace commands::arch
