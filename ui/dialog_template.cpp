/*
 * Declares five dialogs as constant tables and finds them, or one of their controls, by id. The
 * tables are reached through UiDialogTemplates, which FindUiDialogTemplate searches;
 * DialogTemplate::Find then searches the rows of one table. StripMnemonic works on caption text
 * alone and needs no table.
 */
#include "ui/dialog_template.h"

namespace ui {
namespace {

using K = ControlKind;

const DialogTemplate kSpinStep{
    kSpinStepDialog,
    "ｽﾋﾟﾝﾎﾞﾀﾝの設定",
    {
        {K::Label, -1, "増減の間隔(&V)", "", 0, 0, 0},
        {K::Edit, 105, "", "矢印を押すたびに増減する値", 0, 12, 0},
        {K::Button, 1, "OK", "", kControlDefault, 0, 0},
        {K::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};

const DialogTemplate kSpinTemplate{
    kSpinTemplateDialog,
    "ﾃﾝﾌﾟﾚｰﾄの追加",
    {
        {K::Label, -1, "数値(&N)", "", 0, 0, 0},
        {K::Edit, 1565, "", "テンプレートの先頭に加える値", 0, 16, 0},
        {K::Button, 1, "OK", "", kControlDefault, 0, 0},
        {K::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};

const DialogTemplate kProgress{
    kProgressDialog,
    "ﾀﾞｲｱﾛｸﾞ",
    {
        {K::Progress, 1036, "", "", 0, 40, 0},
    }};

// Control ids are unique only within one template: 1470 is the name edit here but the read-only
// number in kColorTable, and 1531 also occurs in both. Look a control up through its own template.
const DialogTemplate kColorList{
    kColorListDialog,
    "ｶﾗｰﾘｽﾄ",
    {
        {K::ListBox, 1528, "", "登録した色", kControlOwnerDrawn, 30, 12},
        {K::Label, -1, "色(R,G,B)", "", 0, 0, 0},
        {K::Edit, 1471, "", "選んだ色の R,G,B", 0, 14, 0},
        {K::Label, -1, "名前", "", 0, 0, 0},
        {K::Edit, 1470, "", "選んだ色の名前", 0, 20, 0, 30},
        {K::Button, 3, "書込(&W)...", "リストをテキストファイルに書き込む", 0, 0, 0},
        {K::Button, 4, "読込(&R)...", "リストをテキストファイルから読み込む", kControlSameRow, 0, 0},
        {K::GroupBegin, -1, "現在の色", "", 0, 0, 0},
        {K::Picture, 134, "", "現在の色", kControlOwnerDrawn, 6, 2},
        {K::Label, 1531, "", "現在の色の R,G,B", kControlSameRow, 12, 0},
        {K::GroupEnd, -1, "", "", 0, 0, 0},
        {K::Button, 1529, "追加(&A)", "現在の色をリストに加える", 0, 0, 0},
        {K::Button, 1532, "削除(&D)", "選んだ色を削除する", kControlSameRow, 0, 0},
        {K::Button, 1530, "取得(&G)", "選んだ色を取得して閉じる", kControlSameRow, 0, 0},
        {K::Button, 2, "閉じる(&X)", "", kControlDefault, 0, 0},
    }};

const DialogTemplate kColorTable{
    kColorTableDialog,
    "カラーの設定",
    {
        {K::GroupBegin, -1, "カスタムカラー(1～32)", "", 0, 0, 0},
        {K::Picture, 141, "", "カスタムカラー", 0, 48, 6},
        {K::GroupEnd, -1, "", "", 0, 0, 0},
        {K::GroupBegin, -1, "カラーパレット(33～248)", "", 0, 0, 0},
        {K::Picture, 142, "", "カラーパレット", 0, 48, 10},
        {K::GroupEnd, -1, "", "", 0, 0, 0},
        {K::GroupBegin, -1, "グレー(249～252)", "", 0, 0, 0},
        {K::Picture, 1037, "", "グレー", 0, 16, 1},
        {K::GroupEnd, -1, "", "", 0, 0, 0},
        {K::Picture, 2009, "", "背景色・選択色・用紙枠", 0, 40, 1},
        {K::CheckBox, 1514, "図面定義の用紙枠色(&Z)", "", 0, 0, 0},
        {K::Label, -1, "名前(&N)", "", 0, 0, 0},
        {K::Edit, 215, "", "色の名前", 0, 24, 0, 30},
        {K::Label, -1, "番号(&C)", "", 0, 0, 0},
        {K::Edit, 1470, "", "色の番号", kControlReadOnly, 6, 0},
        {K::Picture, 2028, "", "選んだ色", 0, 8, 3},
        {K::Label, 1531, "", "選んだ色の R,G,B", kControlSameRow, 10, 3},
        {K::Button, 1, "OK", "", kControlDefault, 0, 0},
        {K::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};

}  // namespace

// Rows that nobody addresses share the id -1, so asking for -1 gives null instead of the first
// such label or group. The result points into controls and holds only while that vector is
// unchanged.
const ControlDecl* DialogTemplate::Find(int control_id) const {
  for (const ControlDecl& control : controls) {
    if (control.id == control_id && control_id != -1) return &control;
  }
  return nullptr;
}

const std::vector<const DialogTemplate*>& UiDialogTemplates() {
  // The list holds addresses, so each lookup hands out the constant itself and not a copy. A
  // template left out of this list is not found by FindUiDialogTemplate.
  static const std::vector<const DialogTemplate*> templates = {
      &kColorTable, &kSpinStep, &kProgress, &kColorList, &kSpinTemplate};
  return templates;
}

const DialogTemplate* FindUiDialogTemplate(int template_id) {
  for (const DialogTemplate* t : UiDialogTemplates()) {
    if (t->id == template_id) return t;
  }
  return nullptr;
}

std::string StripMnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops a whole "(&X)" group of four bytes, wherever it stands: "書込(&W)..." becomes "書込...".
    // Comparing bytes is enough in UTF-8, because no byte of a Japanese character equals an ASCII
    // one.
    if (text[i] == '(' && i + 3 < text.size() + 0 && text[i + 1] == '&' && text[i + 3] == ')') {
      i += 3;
      continue;
    }
    if (text[i] == '&') {
      // Outside such a group a lone "&" vanishes and its letter stays, so "&Open" gives "Open". Of
      // a pair the second is skipped here, or it would be read as a new mnemonic mark.
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace ui
