/*
 * Describes the two option dialogs and moves their values between public members and controls. A
 * command fills the members before showing a dialog and reads them after it closes; ExchangeData
 * does the transfer in both directions, with save meaning from controls to members. The change
 * handlers keep dependent options consistent while the dialog is open.
 */
#include "commands/text/text_tally_dialogs.h"

#include <algorithm>
#include <iterator>

#include "text/dialogs/num_text_dialog.h"

namespace commands::text {

using ui::ControlKind;

const ui::DialogTemplate& CTextCountDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字の集計",
      {
          {ControlKind::Label, -1, "検索文字列(&F)", ""},
          {ControlKind::Edit, kSearchText, "", "the string counted", 0, 24},
          {ControlKind::Button, kFromDrawing, "図面から(&Z)", "take the string from a text",
           ui::kControlSameRow},
          {ControlKind::CheckBox, kWholeMatch, "全体一致(&A)", "only texts equal to the string"},
          {ControlKind::CheckBox, kEnumerate, "使用文字パターンの集計（列挙）(&E)",
           "every distinct text with its count"},
          {ControlKind::CheckBox, kBlockNames, "ﾌﾟﾛｯｸ名の集計(&B)", "names of block references"},
          {ControlKind::CheckBox, kAlsoInPackages, "ﾌﾞﾛｯｸ／ﾊﾟｯｹｰｼﾞ内も対象(&P)",
           "texts inside selected blocks and packages too"},
          {ControlKind::CheckBox, kFileNames, "ｼﾝﾎﾞﾙ・ｲﾒｰｼﾞﾌｧｲﾙ名の集計（列挙）(&S)",
           "file names of symbol and image references"},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CTextCountDlg::CTextCountDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CTextCountDlg::OnInitDialog() {
  // The controls must hold the members' values before EnableOptions reads the check boxes.
  // Clearing PickRequest here keeps a pick from an earlier showing from being reported again.
  UpdateData(false);
  PickRequest = 0;
  EnableOptions();
}

bool CTextCountDlg::ExchangeData(bool save) {
  ExchangeText(save, kSearchText, &SearchText);
  ExchangeCheck(save, kWholeMatch, &WholeMatch);
  ExchangeCheck(save, kEnumerate, &Enumerate);
  ExchangeCheck(save, kBlockNames, &BlockNames);
  ExchangeCheck(save, kAlsoInPackages, &AlsoInPackages);
  ExchangeCheck(save, kFileNames, &FileNames);
  return true;
}

// Works from the check boxes and not from the members, which may lag behind while the dialog is
// open. A disabled control keeps its content, so the search string is still there when enumerating
// is switched off.
void CTextCountDlg::EnableOptions() {
  const bool search = !Checked(kEnumerate);
  SetEnabled(kSearchText, search);
  SetEnabled(kFromDrawing, search);
  SetEnabled(kWholeMatch, search);
  SetEnabled(kAlsoInPackages, !Checked(kBlockNames));
  SetEnabled(kBlockNames, !Checked(kAlsoInPackages));
}

void CTextCountDlg::OnControlChanged(int id) {
  // These three boxes are the ones EnableOptions reads; other controls change nothing in it.
  if (id == kEnumerate || id == kBlockNames || id == kAlsoInPackages) EnableOptions();
}

void CTextCountDlg::OnCommand(int id) {
  if (id != kFromDrawing) return;
  // Set before OnOK so that the request is in place when the dialog closes. If the dialog is still
  // open afterwards the closing did not happen, and the request is withdrawn so that a later OK is
  // not taken for a pick.
  PickRequest = 1;
  OnOK();
  if (is_open()) PickRequest = 0;
}

const ui::DialogTemplate& CTextSumDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字の合計・平均",
      {
          {ControlKind::GroupBegin, -1, "計算種別", ""},
          {ControlKind::Radio, kSumTypes[0], "合計値(&S)", "the sum of the numbers"},
          {ControlKind::Radio, kSumTypes[1], "平均値(&A)", "their average"},
          {ControlKind::Radio, kSumTypes[2], "単純計算(&C)", "one text read as an expression"},
          {ControlKind::GroupEnd, -1, "", ""},
          {ControlKind::CheckBox, kAlsoInPackages, "ﾌﾞﾛｯｸ／ﾊﾟｯｹｰｼﾞ内も対象(&P)",
           "texts inside selected blocks and packages too"},
          {ControlKind::Button, kNumberFormat, "数値表現(&N)", "the number format of the result"},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CTextSumDlg::CTextSumDlg() : ui::CCommandDialog(Template()) {}

bool CTextSumDlg::ExchangeData(bool save) {
  if (save) {
    // Stays -1 when no radio button is checked, a type for which the sum command computes nothing.
    // Otherwise the index in kSumTypes is the type: a check on 1079 gives 1, the average.
    SumType = -1;
    for (int type = 0; type < 3; ++type)
      if (Checked(kSumTypes[type])) SumType = type;
  } else {
    for (int type = 0; type < 3; ++type) SetChecked(kSumTypes[type], type == SumType);
  }
  ExchangeCheck(save, kAlsoInPackages, &AlsoInPackages);
  return true;
}

void CTextSumDlg::OnControlChanged(int id) {
  const int* radio = std::find(std::begin(kSumTypes), std::end(kSumTypes), id);
  // Controls outside the group and a button that was just unchecked are ignored; otherwise
  // unchecking one button would also clear the others.
  if (radio == std::end(kSumTypes) || !Checked(id)) return;
  for (int other : kSumTypes)
    if (other != id) SetChecked(other, false);
}

void CTextSumDlg::OnCommand(int id) {
  if (id != kNumberFormat) return;
  ::text::CNumTextDlg numeric;
  // The format dialog works on a copy, taken back on OK. Even then the command's own style changes
  // only when this dialog is itself closed with OK.
  numeric.Style = Style;
  if (numeric.DoModal() == 1) Style = numeric.Style;
}

}  // namespace commands::text
