/*
 * Runs the type choice from one table: kRows supplies the check boxes of the template, the control
 * numbers and the exchange between boxes and switches_. The buttons first fetch the boxes, then
 * let the rules of the list code change switches_, then show the result. Callers read switches()
 * after the dialog has ended with 1.
 */
#include "fileio/browser/file_type_dialog.h"

#include "fileio/browser/browser_list.h"

namespace fileio::browser {
namespace {

struct TypeRow {
  int type;
  int control;
  const char* label;
};

// In the order the dialog shows them.
constexpr TypeRow kRows[] = {
    {kMpz, 1671, "VELMORﾌｧｲﾙ(*.mpz)"},     {kMpx, 1672, "VELMORFlatﾌｧｲﾙ(*.mpx)"},
    {kMpw, 1673, "MPWﾌｧｲﾙ(*.mpw)"},        {kMpp, 1674, "VELMOR2ﾌｧｲﾙ(*.mpp)"},
    {kMdl, 1675, "ﾓﾃﾞﾙﾌｧｲﾙ(*.mdl)"},        {kDwg, 1676, "AutoCADﾌｧｲﾙ(*.dwg)"},
    {kDxf, 1677, "DXFﾌｧｲﾙ(*.dxf)"},        {kJwc, 1678, "JWCﾌｧｲﾙ(*.jwc)"},
    {kSfc, 1679, "SFCﾌｧｲﾙ(*.sfc)"},        {kP21, 1680, "AP202ﾌｧｲﾙ(*.p21)"},
};

}  // namespace

int FileTypeControl(int type) {
  for (const TypeRow& row : kRows)
    if (row.type == type) return row.control;
  return -1;
}

const ui::DialogTemplate& FileTypeTemplate() {
  // Built on the first call and kept for the program's life, so the reference handed to the
  // dialog's base class stays valid.
  static const ui::DialogTemplate kTemplate = [] {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kFileTypeDialog;
    t.caption = "ファイル種別の選択";
    for (const TypeRow& row : kRows) t.controls.push_back({K::CheckBox, row.control, row.label});
    t.controls.push_back({K::Button, kTypeStandardButton, "標準設定(&D)"});
    t.controls.push_back({K::Button, kTypeCheckAllButton, "全てチェック(&A)", "", ui::kControlSameRow});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
    return t;
  }();
  return kTemplate;
}

CFileTypeDialog::CFileTypeDialog(const BrowserTypeSwitches& switches)
    : ui::CCommandDialog(FileTypeTemplate()), switches_(switches) {}

bool CFileTypeDialog::ExchangeData(bool save) {
  for (const TypeRow& row : kRows) {
    // Works in both directions through a local value. Any non-zero switch becomes 1 on the way in,
    // the value ListFolder looks for.
    int on = switches_.on[row.type] ? 1 : 0;
    ExchangeCheck(save, row.control, &on);
    switches_.on[row.type] = on;
  }
  return true;
}

void CFileTypeDialog::OnCommand(int id) {
  if (id != kTypeStandardButton && id != kTypeCheckAllButton) return;
  // The boxes must be read first: CheckAllTypes decides by what is ticked now, not by what
  // switches_ held when the dialog opened.
  UpdateData(true);
  switches_ = id == kTypeStandardButton ? StandardTypes() : CheckAllTypes(switches_);
  UpdateData(false);
}

void CFileTypeDialog::OnOK() {
  if (!UpdateData(true)) return;
  // An empty choice is completed here and written back to the boxes, so boxes and switches_ agree
  // when the dialog ends.
  switches_ = AcceptTypes(switches_);
  UpdateData(false);
  EndDialog(1);
}

}  // namespace fileio::browser
