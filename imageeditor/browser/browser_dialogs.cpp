/*
 * Builds the browser's sort and rename dialogs from templates made in code and moves their choices
 * between the controls and plain members. The primary page supplies a key index. The secondary
 * page reads it on activation, greys out that key and offers the others as a tiebreaker. The
 * primary page must therefore save before the secondary becomes active, and ShowSecondary keeps
 * that order.
 */
#include "imageeditor/browser/browser_dialogs.h"

#include "imageeditor/browser/browser_entries.h"

namespace imageeditor {

namespace {

using K = ui::ControlKind;

ui::ControlDecl Row(K kind, int id, const char* text, unsigned flags = 0, int max_chars = 0) {
  return {kind, id, text, "", flags, 0, 0, max_chars};
}

void AddButtons(ui::DialogTemplate& t) {
  t.controls.push_back(Row(K::Button, 1, "OK", ui::kControlDefault));
  t.controls.push_back(Row(K::Button, 2, "ｷｬﾝｾﾙ"));
}

// Both sort pages use the same ids, 5001 to 5009, in the order of SortKeyButtons, so one index
// means the same key on either page.
void AddKeys(ui::DialogTemplate& t) {
  static const char* const kFile[] = {"名前(&N)", "拡張子(&E)", "日付(&T)", "ｻｲｽﾞ(&Z)"};
  static const char* const kImage[] = {"ﾀｲﾌﾟ(&Y)", "幅(&W)", "高さ(&H)", "解像度(色数) (&B)",
                                       "ｻｲｽﾞ(&S)"};
  t.controls.push_back(Row(K::GroupBegin, -1, "ﾌｧｲﾙ属性"));
  for (int i = 0; i < 4; ++i) t.controls.push_back(Row(K::Radio, 5001 + i, kFile[i]));
  t.controls.push_back(Row(K::GroupEnd, -1, ""));
  t.controls.push_back(Row(K::GroupBegin, -1, "画像属性"));
  for (int i = 0; i < 5; ++i) t.controls.push_back(Row(K::Radio, 5005 + i, kImage[i]));
  t.controls.push_back(Row(K::GroupEnd, -1, ""));
}

ui::DialogTemplate MakePrimary() {
  ui::DialogTemplate t;
  t.id = kPrimarySortTemplate;
  t.caption = "最優先されるｷｰ";
  AddKeys(t);
  t.controls.push_back(Row(K::GroupBegin, -1, "並び順"));
  t.controls.push_back(Row(K::Radio, CPrimarySortPage::kAscending, "昇順(&A)"));
  t.controls.push_back(Row(K::Radio, CPrimarySortPage::kDescending, "降順(&D)"));
  t.controls.push_back(Row(K::GroupEnd, -1, ""));
  return t;
}

ui::DialogTemplate MakeSecondary() {
  ui::DialogTemplate t;
  t.id = kSecondarySortTemplate;
  t.caption = "2番目に優先されるｷｰ";
  AddKeys(t);
  t.controls.push_back(Row(K::GroupBegin, -1, "並び順"));
  t.controls.push_back(Row(K::Radio, CSecondarySortPage::kNoSort, "並べ替えしない(&N)"));
  t.controls.push_back(Row(K::Radio, CSecondarySortPage::kAscending, "昇順(&A)"));
  t.controls.push_back(Row(K::Radio, CSecondarySortPage::kDescending, "降順(&D)"));
  t.controls.push_back(Row(K::GroupEnd, -1, ""));
  return t;
}

ui::DialogTemplate MakeRename() {
  ui::DialogTemplate t;
  t.id = kRenameTemplate;
  t.caption = "名前の変更";
  t.controls.push_back(Row(K::Label, -1, "新しいﾌｧｲﾙ名を入力してください(&E):"));
  t.controls.push_back(Row(K::Edit, CRenameDlg::kName, "", 0, 255));
  AddButtons(t);
  return t;
}

// The two lists number orders differently: ascending is index 0 on the primary page but 1 on the
// secondary, where 0 means no sort.
const RadioIds kPrimaryOrder = {CPrimarySortPage::kAscending, CPrimarySortPage::kDescending};
const RadioIds kSecondaryOrder = {CSecondarySortPage::kNoSort, CSecondarySortPage::kAscending,
                                  CSecondarySortPage::kDescending};

}  // namespace

const RadioIds& SortKeyButtons() {
  static const RadioIds ids = {5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009};
  return ids;
}

// The templates are built on the first call and live until the program ends, so callers may keep
// the reference. Any id not listed in the switch gets the rename template.
const ui::DialogTemplate& BrowserDialogTemplateOf(int template_id) {
  static const ui::DialogTemplate primary = MakePrimary();
  static const ui::DialogTemplate secondary = MakeSecondary();
  static const ui::DialogTemplate rename = MakeRename();
  // Built last because it takes the addresses of both page templates.
  static const ui::DialogTemplate sheet =
      MakeSheetTemplate(kSortSheetTemplate, BrowserString(kSortSheetCaption), {&primary, &secondary});
  switch (template_id) {
    case kSortSheetTemplate: return sheet;
    case kPrimarySortTemplate: return primary;
    case kSecondarySortTemplate: return secondary;
    default: return rename;
  }
}

CPrimarySortPage::CPrimarySortPage() : CPropertyPage(BrowserDialogTemplateOf(kPrimarySortTemplate)) {}

bool CPrimarySortPage::ExchangeData(bool save) {
  ExchangeRadio(*this, save, SortKeyButtons(), &key);
  ExchangeRadio(*this, save, kPrimaryOrder, &order);
  return true;
}

void CPrimarySortPage::OnControlChanged(int id) {
  if (!FollowRadioClick(*this, SortKeyButtons(), id)) FollowRadioClick(*this, kPrimaryOrder, id);
}

// A page that was never opened has no controls to read, so it may be left with its members
// unchanged.
bool CPrimarySortPage::OnKillActive() { return !is_open() || UpdateData(true); }

CSecondarySortPage::CSecondarySortPage()
    : CPropertyPage(BrowserDialogTemplateOf(kSecondarySortTemplate)) {}

bool CSecondarySortPage::ExchangeData(bool save) {
  ExchangeRadio(*this, save, SortKeyButtons(), &key);
  ExchangeRadio(*this, save, kSecondaryOrder, &order);
  return true;
}

// Needs primary_key set beforehand. With primary_key 2, EnableKeys(true) enables every key button
// except 5003.
void CSecondarySortPage::EnableKeys(bool enable) {
  for (std::size_t i = 0; i < SortKeyButtons().size(); ++i)
    SetEnabled(SortKeyButtons()[i], enable && static_cast<int>(i) != primary_key);
}

void CSecondarySortPage::OnSetActive() {
  if (primary_page) primary_key = primary_page->key;
  if (!is_open()) Open();
  // A negative index means no primary key is chosen, so there is nothing to break ties for: the
  // order falls back to no sort and the controls are disabled.
  if (primary_key < 0) {
    order = 0;
    UpdateData(false);
    for (int id = 5001; id <= 5011; ++id) SetEnabled(id, false);
    for (int id = 5014; id <= 5017; ++id) SetEnabled(id, false);
    return;
  }
  // The same key twice would sort nothing further. If both are 0, key becomes 1; if both are 3,
  // key becomes 0. Either way the order returns to no sort.
  if (key == primary_key) {
    key = primary_key == 0 ? 1 : 0;
    order = 0;
  }
  UpdateData(false);
  for (int id : kSecondaryOrder) SetEnabled(id, true);
  EnableKeys(order != 0);
}

bool CSecondarySortPage::OnKillActive() { return !is_open() || UpdateData(true); }

void CSecondarySortPage::OnControlChanged(int id) {
  if (FollowRadioClick(*this, SortKeyButtons(), id)) return;
  // Only the button that ends up checked decides; a notice from one being cleared must not change
  // which keys are enabled.
  if (!FollowRadioClick(*this, kSecondaryOrder, id) || !Checked(id)) return;
  EnableKeys(id != kNoSort);
}

CSortPropertySheet::CSortPropertySheet()
    : CPropertySheet(BrowserDialogTemplateOf(kSortSheetTemplate), {&primary, &secondary}) {
  secondary.primary_page = &primary;
}

// Saving the primary page first gives the secondary a current key. If that fails, the secondary
// page is left untouched.
bool CSortPropertySheet::ShowSecondary() {
  if (!primary.OnKillActive()) return false;
  secondary.OnSetActive();
  return true;
}

CRenameDlg::CRenameDlg() : ui::DialogModel(BrowserDialogTemplateOf(kRenameTemplate)) {}

bool CRenameDlg::ExchangeData(bool save) {
  ExchangeText(save, kName, &name);
  // The limit counts characters, not bytes: 255 kana of three UTF-8 bytes each take 765 bytes and
  // still pass. The check runs after the exchange, on the text already in name.
  if (save && ui::Utf8CharCount(name) > 255) return Refuse(kName, ui::kMsgTextTooLong, "255");
  return true;
}

}  // namespace imageeditor
