/*
 * Runs the two dialogs of text editing: one turns six radio buttons into a mode number, the other
 * edits one string and keeps its window rectangle in the profile. The owner sets the public
 * members before a dialog opens and reads them after OK. Items of the text source menu reach the
 * edit through a small adapter built for each command, which changes the edit's text or closes the
 * dialog with a pick request.
 */
#include "commands/text/text_edit_dialogs.h"

#include <algorithm>
#include <limits>

#include "app/orvane_app.h"
#include "commands/text/command_profile.h"
#include "platform/settings_store.h"

namespace commands::text {

namespace {

// A caret index past any text: the selection clamps it to the end.
constexpr int kTextEnd = std::numeric_limits<int>::max();

using ui::ControlKind;
constexpr char kSection[] = "Text";

}  // namespace

// ----- The edit mode dialog

const ui::DialogTemplate& CTextEditModeDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字編集",
      {
          {ControlKind::GroupBegin, -1, "種類", ""},
          {ControlKind::Radio, 1502, "修正(&E)", "give texts a new string"},
          {ControlKind::Radio, 1503, "分割(&D)", "cut a text in two"},
          {ControlKind::Radio, 1504, "まとめる(&M)", "join one text into another"},
          {ControlKind::Radio, 1506, "行分割(&V)", "one text for each line"},
          {ControlKind::Radio, 1505, "行まとめ(&N)", "the selected texts as one text"},
          {ControlKind::Radio, 1507, "パッケージ内修正(&P)", "a text inside a package"},
          {ControlKind::GroupEnd, -1, "", ""},
          {ControlKind::CheckBox, kConfirm, "確認(&R)", "ask before a split or merge is kept"},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CTextEditModeDlg::CTextEditModeDlg() : ui::CCommandDialog(Template()) {
  // The dialog opens with its top-left corner at the cursor.
  place_at_cursor = 0;
}

// Mode -1 (nothing chosen) disables the box as well.
void CTextEditModeDlg::EnableConfirm(int mode) { SetEnabled(kConfirm, mode == 1 || mode == 2); }

void CTextEditModeDlg::OnInitDialog() {
  UpdateData(false);
  EnableConfirm(Mode);
}

bool CTextEditModeDlg::ExchangeData(bool save) {
  if (save) {
    // Stays -1 when no radio button is checked, so the owner can get -1 after OK too.
    Mode = -1;
    for (int mode = 0; mode < 6; ++mode)
      if (Checked(kModeRadios[mode])) Mode = mode;
  } else {
    for (int mode = 0; mode < 6; ++mode) SetChecked(kModeRadios[mode], mode == Mode);
  }
  // Transferred whatever the mode is: Confirm can come back set with a mode for which the box is
  // disabled.
  ExchangeCheck(save, kConfirm, &Confirm);
  return true;
}

void CTextEditModeDlg::OnControlChanged(int id) {
  const int* radio = std::find(std::begin(kModeRadios), std::end(kModeRadios), id);
  // A radio button that has just lost its check must not clear the others.
  if (radio == std::end(kModeRadios) || !Checked(id)) return;
  // One radio of the group is checked at a time; the check box keeps its
  // state either way.
  for (int other : kModeRadios)
    if (other != id) SetChecked(other, false);
  // The position in kModeRadios is the mode, not the order of the ids: 1506 gives 3, 1505 gives 4.
  EnableConfirm(static_cast<int>(radio - std::begin(kModeRadios)));
}

// ----- The modify dialog

ModifyDialogLayout LayoutModifyDialog(int cx, int cy, int button_height, int unit_y) {
  ModifyDialogLayout layout;
  layout.button_top = cy - button_height - unit_y / 2;
  layout.edit_width = cx;
  // With cy 300, buttons 28 high and unit_y 2, the buttons start at 271 and the edit is 264 high.
  // A very low window gives 0 rather than a negative height.
  layout.edit_height = std::max(0, cy - button_height - 4 * unit_y);
  return layout;
}

ui::Rect KeepRectOnScreen(const ui::Rect& rect, const ui::Rect& work_area) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The right and bottom limits come first so that the left and top ones win. On an area from 0 to
  // 1024, left 900 with width 300 moves to 724; width 1200 gives -176, then 0.
  int left = std::min(rect.left, work_area.right - width);
  int top = std::min(rect.top, work_area.bottom - height);
  left = std::max(left, work_area.left);
  top = std::max(top, work_area.top);
  return {left, top, left + width, top + height};
}

const ui::DialogTemplate& CTextModifyDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字の修正",
      {
          {ControlKind::MultiEdit, kEdit, "", "the text's string", 0, 60, 8},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
          {ControlKind::Button, kSourceButton, "文字列取得(&G) >>",
           "editor, drawing, templates, files, codes"},
      }};
  return kTemplate;
}

// The source menu's items work on the edit's selection.
class CTextModifyDlg::SourceTarget : public TextSourceTarget {
 public:
  explicit SourceTarget(CTextModifyDlg& dialog) : d_(dialog) {}
  // The base class must be named, because the member Text hides its function of the same name.
  std::string WholeText() const override { return d_.CCommandDialog::Text(kEdit); }
  void ReplaceWholeText(const std::string& text) override {
    d_.UserSetText(kEdit, text);
    d_.SetEditSelection(kEdit, kTextEnd, kTextEnd);
  }
  void ReplaceSelection(const std::string& text) override {
    const std::string whole = WholeText();
    int start = 0, end = 0;
    d_.EditSelectionBytes(kEdit, &start, &end);
    const std::string before = whole.substr(0, start) + text;
    d_.UserSetText(kEdit, before + whole.substr(end));
    // The selection was read in bytes but is set in characters. Two kanji before the caret are 6
    // bytes in UTF-8 but 2 characters.
    const int caret = ui::Utf8CharCount(before);
    d_.SetEditSelection(kEdit, caret, caret);
  }
  void CloseForDrawingPick() override {
    // Set before OnOK, which leaves it alone, so the owner finds it once the dialog has closed.
    d_.PickRequest = kSourceFromDrawing;
    d_.OnOK();
  }

 private:
  CTextModifyDlg& d_;
};

CTextModifyDlg::CTextModifyDlg() : ui::CCommandDialog(Template()) { window_rect = &WindowRect; }

ui::Rect CTextModifyDlg::WorkArea() const {
  if (COrvaneApp* app = TheApp()) {
    const ScreenRect area = app->host().WorkArea();
    return {area.left, area.top, area.right, area.bottom};
  }
  return {0, 0, 1024, 768};
}

void CTextModifyDlg::OnInitDialog() {
  PickRequest = 0;
  SetText(kEdit, Text);
  SetEditSelection(kEdit, kTextEnd, kTextEnd);
  platform::Profile& profile = CommandProfile();
  const int at_cursor = profile.GetInt(kSection, "DialogPosChange", 0);
  // The current WindowRect is the default for missing entries; if it is empty too, width and
  // height are 0 and the branch below leaves the place open.
  const int x = profile.GetInt(kSection, "ModifyDialogX", WindowRect.left);
  const int y = profile.GetInt(kSection, "ModifyDialogY", WindowRect.top);
  const int w = profile.GetInt(kSection, "ModifyDialogW", WindowRect.right - WindowRect.left);
  const int h = profile.GetInt(kSection, "ModifyDialogH", WindowRect.bottom - WindowRect.top);
  profile.WriteInt(kSection, "DialogPosChange", at_cursor);
  place_at_cursor = at_cursor ? 0 : -1;
  if (at_cursor || w <= 0 || h <= 0) {
    // At the cursor (or where the window system puts a first window).
    WindowRect = {};
    return;
  }
  WindowRect = KeepRectOnScreen({x, y, x + w, y + h}, WorkArea());
}

void CTextModifyDlg::OnCommand(int id) {
  SourceTarget target(*this);
  if (id == kSourceButton) return ShowTextSourceMenu(target);
  RunTextSourceItem(id, target);
}

void CTextModifyDlg::SaveRect() {
  // An empty rectangle leaves the saved entries as they were.
  if (WindowRect.right <= WindowRect.left || WindowRect.bottom <= WindowRect.top) return;
  platform::Profile& profile = CommandProfile();
  profile.WriteInt(kSection, "ModifyDialogX", WindowRect.left);
  profile.WriteInt(kSection, "ModifyDialogY", WindowRect.top);
  profile.WriteInt(kSection, "ModifyDialogW", WindowRect.right - WindowRect.left);
  profile.WriteInt(kSection, "ModifyDialogH", WindowRect.bottom - WindowRect.top);
}

void CTextModifyDlg::OnOK() {
  Text = CCommandDialog::Text(kEdit);
  int start = 0, end = 0;
  EditSelectionBytes(kEdit, &start, &end);
  // Selected text goes into neither part: "ABCDE" with "CD" selected gives "AB" and "E". Without a
  // selection the two parts add up to Text.
  TextBeforeCaret = Text.substr(0, start);
  TextAfterCaret = Text.substr(end);
  SaveRect();
  ui::CCommandDialog::OnOK();
}

void CTextModifyDlg::OnCancel() {
  // The window's place is kept even on cancel, while Text stays as the owner set it.
  SaveRect();
  ui::CCommandDialog::OnCancel();
}

}  // namespace commands::text
