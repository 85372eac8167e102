/*
 * Asks the user what to do when style names clash, and for a new name. The two Ask functions fill
 * a dialog's public fields, run it modally and take the answer from those fields only when
 * DoModal() returns 1. Names are CP932 in the fields and UTF-8 in the controls, and are converted
 * at that border.
 */
#include "text/dialogs/style_clash_dialogs.h"

#include "platform/cp932.h"
#include "platform/user_services.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/text_services.h"

namespace text {

CStyleLoadOptionDlg::CStyleLoadOptionDlg()
    : ui::CCommandDialog(TextDialogTemplate(kStyleLoadOptionDialog)) {}

bool CStyleLoadOptionDlg::ExchangeData(bool save) {
  // The position in this array is the value of Choice. With Choice -1 no button is checked, and if
  // none is checked on saving, Choice keeps its value.
  constexpr int kRadios[] = {kLoAsk, kLoUnique, kLoSameName};
  if (!save) {
    for (int i = 0; i < 3; ++i) SetChecked(kRadios[i], Choice == i);
    SetChecked(kLoShowAgain, ShowAgain != 0);
    SetText(kLoName, platform::Cp932ToUtf8(ClashingName));
    return true;
  }
  for (int i = 0; i < 3; ++i)
    if (Checked(kRadios[i])) Choice = i;
  ShowAgain = Checked(kLoShowAgain) ? 1 : 0;
  return true;
}

// Keeps a reference: `styles` must outlive the dialog.
CStyleRenameDlg::CStyleRenameDlg(const TextSizeDialogHost& styles)
    : ui::CCommandDialog(TextDialogTemplate(kStyleRenameDialog)), styles_(styles) {}

void CStyleRenameDlg::OnInitDialog() {
  SetText(kRnOldName, platform::Cp932ToUtf8(OldName));
  SetText(kRnNewName, platform::Cp932ToUtf8(OldName));
}

// Returning without the base call keeps the dialog open for another try, with the typed text still
// there.
void CStyleRenameDlg::OnOK() {
  const std::string entered = StyleNameFromInput(platform::Utf8ToCp932(Text(kRnNewName)));
  if (entered.empty() || entered == document::IndividualStyleName()) {
    platform::ErrorBeep();
    return;
  }
  // A registered name is taken only when the user agrees to use it.
  if (styles_.FindTextStyle(entered) >= 0 &&
      platform::ShowMessage(kOverwriteStyleQuestion, platform::kMbYesNo | platform::kMbIconQuestion) !=
          platform::kIdYes) {
    return;
  }
  NewName = entered;
  ui::CCommandDialog::OnOK();
}

void CStyleRenameDlg::OnCancel() {
  NewName.clear();
  ui::CCommandDialog::OnCancel();
}

// On cancel both arguments keep their values.
bool AskStyleLoadOptions(std::string_view name, int* convert_type, bool* ask) {
  CStyleLoadOptionDlg dialog;
  dialog.Choice = *convert_type;
  dialog.ShowAgain = *ask ? 1 : 0;
  dialog.ClashingName = std::string(name);
  if (dialog.DoModal() != 1) return false;
  *convert_type = dialog.Choice;
  *ask = dialog.ShowAgain != 0;
  return true;
}

std::string AskStyleRename(const TextSizeDialogHost& styles, std::string_view name) {
  CStyleRenameDlg dialog(styles);
  dialog.OldName = std::string(name);
  if (dialog.DoModal() != 1) return {};
  return dialog.NewName;
}

}  // namespace text
