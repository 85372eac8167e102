/*
 * Builds the two-checkbox option dialog from a static template and copies its flags between the
 * public members and the check boxes, in the direction the save argument gives.
 */
#include "commands/text/text_to_lines_dialog.h"

namespace commands::text {

using ui::ControlKind;

const ui::DialogTemplate& CText2LineDlg::Template() {
  // Built on the first call and kept until the program ends, so returned references stay valid.
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字線分化",
      {
          {ControlKind::CheckBox, kUseTextAttributes, "選択文字の属性にする(&A)",
           "the lines take the layer, colour, line type, width and group of their text"},
          {ControlKind::CheckBox, kDeleteTexts, "指定文字を削除(&D)",
           "converted texts are deleted"},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CText2LineDlg::CText2LineDlg() : ui::CCommandDialog(Template()) {}

void CText2LineDlg::OnInitDialog() { UpdateData(false); }

bool CText2LineDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kUseTextAttributes, &UseTextAttributes);
  ExchangeCheck(save, kDeleteTexts, &DeleteTexts);
  return true;
}

}  // namespace commands::text
