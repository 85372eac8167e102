#include "commands/arch/stair_dialog.h"

#include <string>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace commands::arch {

const ui::DialogTemplate& CStairWizDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "階段コマンドウィザード";
    t.controls = {
        {ControlKind::Button, kPickBody, "図面", "body layer and colour from the drawing"},
        {ControlKind::Button, kPickFinish, "図面", "finish layer and colour from the drawing"},
        {ControlKind::Button, kPickHandrail, "図面", "handrail layer and colour from the drawing"},
        {ControlKind::Button, kBack, "< 戻る(&B)"},
        {ControlKind::Button, kNext, "次へ(&N) >", "", ui::kControlDefault | ui::kControlSameRow},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow},
    };
    return t;
  }();
  return kTemplate;
}

CStairWizDlg::CStairWizDlg() : ui::CCommandDialog(Template()) {}

void CStairWizDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  flow.closed = StairWizardFlow::Close::kNone;
  ShowPage();
}

void CStairWizDlg::ShowPage() {
  const std::string caption(platform::MessageText(kStairWizardCaption));
  SetCaption(platform::FormatC(caption.c_str(), flow.page, 3));
  SetEnabled(kBack, flow.BackEnabled());
  if (flow.page > 1) SetText(kNext, std::string(platform::MessageText(flow.NextText())));
  // Each page's attribute pick belongs to its own part.
  SetVisible(kPickBody, flow.page == 1);
  SetVisible(kPickFinish, flow.page == 2);
  SetVisible(kPickHandrail, flow.page == 3);
  SetEnabled(kPickFinish, StairFinishControlsEnabled(values.ChkShiageatsu, values.Shiageatsu));
  SetEnabled(kPickHandrail, StairHandrailBoxesEnabled(values.ChkTesurikou, values.Tesurikou));
  if (flow.page == 2) {
    // Page 2 checks the finish against the rise it receives from page 1.
    received_rise = values.Keage;
    received_rise_flag = values.ChkKeage;
  }
}

bool CStairWizDlg::ValidatePage(int page) {
  int message = 0;
  if (page == 1) message = ValidateStairPage1(values);
  if (page == 2) message = ValidateStairPage2(values, received_rise, received_rise_flag);
  if (page == 3) message = ValidateStairPage3(values);
  return message == 0 || Refuse(kNext, message);
}

void CStairWizDlg::OnOK() {
  flow.Ok([this](int p) { return ValidatePage(p); });
  if (flow.closed == StairWizardFlow::Close::kOk) ui::CCommandDialog::OnOK();
}

void CStairWizDlg::OnCommand(int id) {
  auto validate = [this](int p) { return ValidatePage(p); };
  switch (id) {
    case kNext:
      if (flow.page == 3) {
        OnOK();
        return;
      }
      flow.Next(validate);
      ShowPage();
      return;
    case kBack:
      flow.Back(validate);
      ShowPage();
      return;
    case kPickBody:
    case kPickFinish:
    case kPickHandrail:
      pick = id == kPickBody ? StairPick::kBody
                             : id == kPickFinish ? StairPick::kFinish : StairPick::kHandrail;
      OnOK();
      return;
    default:
      return;
  }
}

}  // namespace commands::arch
