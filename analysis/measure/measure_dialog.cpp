/*
 * Lets the user choose what to measure and how, and shows the gathered result lines. The members
 * kind, detail, reference, primitive and list mirror the controls, and ExchangeData carries them
 * in both directions. The kind also decides which number style is described and edited, so
 * handlers bring the members up to date before they ask for that style. Writing the list leaves
 * through the same button as OK; exit_button and text_to_write tell the caller the difference.
 */
#include "analysis/measure/measure_dialog.h"

#include <algorithm>

#include "app/text_style.h"
#include "command/command_app.h"
#include "platform/messages.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/style_record.h"
#include "text/units.h"

namespace analysis::measure {

namespace {

constexpr const char* kSection = "Measure";
constexpr int kKindCount = 6;
constexpr int kInformationMessage = 44114;

}  // namespace

const ui::DialogTemplate& CMeasureDlg::Template() {
  using K = ui::ControlKind;
  // Built on the first call and kept, so the reference handed to the base constructor stays valid.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "測定";
    // Radio ids encode the kind as an offset from kKindFirst, while the rows follow screen order;
    // reordering rows is harmless, renumbering ids is not.
    t.controls = {
        {K::GroupBegin, -1, "測定値", ""},
        {K::Radio, kKindFirst + 0, "座標(&C)", "coordinates of points"},
        {K::Radio, kKindFirst + 3, "面積(&A)", "areas", ui::kControlSameRow},
        {K::Radio, kKindFirst + 1, "距離(&L)", "distances and lengths"},
        {K::Radio, kVolume, "容積(V)", "volumes", ui::kControlSameRow | ui::kControlDisabled},
        {K::Radio, kKindFirst + 2, "角度(&K)", "angles"},
        {K::Radio, kKindFirst + 5, "すべて(&W)", "every value of one primitive", ui::kControlSameRow},
        {K::GroupEnd, -1, "", ""},
        {K::CheckBox, kPrimitive, "プリミティブ指示(&P)", "measure selected primitives"},
        {K::CheckBox, kReference, "基準図形(&S)", "distances along a reference figure",
         ui::kControlDisabled},
        {K::CheckBox, kDetail, "詳細(&D)", "lines carry their details"},
        {K::Label, kInformation, "Information", "unit and decimals of the number style"},
        {K::Button, kNumberSettings, "設定(&N)...", "number style"},
        {K::MultiEdit, kList, "", "the results", 0, 60, 8},
        {K::Button, kClear, "クリア(&R)", "clear the list"},
        {K::Button, kWrite, "記入(&T)...", "write the list into the drawing",
         ui::kControlSameRow},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return t;
  }();
  return t;
}

CMeasureDlg::CMeasureDlg() : ui::CCommandDialog(Template()) {
  // Without an application object the built-in default stays in place.
  for (document::TextStyle& s : styles) {
    s = MakeDefaultTextStyle();
    if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&s);
  }
}

// Counts line breaks plus one, so empty text gives 1 and "a\n" gives 2.
int EditLineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Areas and volumes have their own style; every other kind, including -1 for no choice, shares the
// first. The reference lets callers overwrite the stored style.
document::TextStyle& CMeasureDlg::CurrentNumberStyle() {
  if (kind == 3) return styles[1];
  if (kind == 4) return styles[2];
  return styles[0];
}

std::string CMeasureDlg::InformationText() {
  const document::TextStyle& s = CurrentNumberStyle();
  std::string suffix;
  text::GetUnitSuffix(s.bytes[text::style_field::kUnit], &suffix);
  std::string decimals(platform::MessageText(kInformationMessage));
  const auto at = decimals.find("%d");
  // The number is put in by hand, so a message without %d is shown unchanged.
  if (at != std::string::npos)
    decimals.replace(at, 2, std::to_string(s.bytes[text::style_field::kDecimalCount]));
  return suffix + " " + decimals;
}

// Sets member and radios together, so code that follows can read kind without another exchange.
void CMeasureDlg::CheckKind(int k) {
  for (int i = 0; i < kKindCount; ++i) SetChecked(kKindFirst + i, i == k);
  kind = k;
}

bool CMeasureDlg::ExchangeData(bool save) {
  if (save) {
    // Stays -1 when no radio is checked.
    kind = -1;
    for (int i = 0; i < kKindCount; ++i)
      if (Checked(kKindFirst + i)) kind = i;
  } else {
    for (int i = 0; i < kKindCount; ++i) SetChecked(kKindFirst + i, i == kind);
  }
  ExchangeCheck(save, kDetail, &detail);
  ExchangeCheck(save, kReference, &reference);
  ExchangeCheck(save, kPrimitive, &primitive);
  ExchangeText(save, kList, &list);
  return true;
}

// Which kinds the primitive option offers: coordinates only for points,
// all only for primitives; volume never (it stays hidden).
void CMeasureDlg::EnableByPrimitive(bool from_init) {
  if (primitive) {
    if (kind == 0) CheckKind(1);
    SetEnabled(kKindFirst, false);
    for (int i = 1; i < kKindCount; ++i) SetEnabled(kKindFirst + i, true);
    SetEnabled(kReference, false);
  } else {
    // Opening replaces only kind 4, by 0. Clearing the primitive box moves 0, 4 and 5 to distance:
    // kind 5 becomes 1.
    if (from_init ? kind == 4 : (kind == 0 || kind == 4 || kind == 5)) CheckKind(from_init ? 0 : 1);
    for (int i = 0; i < 4; ++i) SetEnabled(kKindFirst + i, true);
    SetEnabled(kVolume, false);
    SetEnabled(kKindFirst + 5, false);
    // Must follow the possible CheckKind above, because it tests the new kind.
    SetEnabled(kReference, kind == 1);
  }
  SetVisible(kVolume, false);
}

void CMeasureDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  EnableByPrimitive(true);
  SetText(kInformation, InformationText());
  const int lines = EditLineCount(Text(kList));
  // Scrolls to the end of a long list: 20 lines with room for 8 would start at 12.
  first_visible_line = !Text(kList).empty() && lines > kVisibleLines ? lines - kVisibleLines : 0;
  // A new window opens without a selection in its list.
  SetEditSelection(kList, 0, 0);
  // Clears the mark of an earlier write, so that closing with OK is not taken for one.
  exit_button = 0;
}

void CMeasureDlg::OnControlChanged(int id) {
  if (id >= kKindFirst && id < kKindFirst + kKindCount) {
    // A radio that has just lost its check needs no work; the newly checked one does it all.
    if (!Checked(id)) return;
    for (int i = 0; i < kKindCount; ++i)
      if (kKindFirst + i != id) SetChecked(kKindFirst + i, false);
    // Reads the new kind into the member before the reference box and the unit text are derived
    // from it.
    UpdateData(true);
    SetEnabled(kReference, kind == 1 && !primitive);
    SetText(kInformation, InformationText());
    return;
  }
  if (id == kPrimitive) {
    UpdateData(true);
    EnableByPrimitive(false);
    SetText(kInformation, InformationText());
  }
}

void CMeasureDlg::OnCommand(int id) {
  if (id == kNumberSettings) {
    // The number style of the chosen kind, edited in the numeric-text
    // dialog; Cancel keeps it.
    UpdateData(true);
    text::CNumTextDlg settings;
    settings.Style = CurrentNumberStyle();
    if (settings.DoModal() == 1) {
      CurrentNumberStyle() = settings.Style;
      SetText(kInformation, InformationText());
    }
    return;
  }
  if (id == kClear) {
    // Empties member and control alike, so neither brings the old lines back at the next exchange.
    list.clear();
    SetText(kList, "");
    return;
  }
  if (id == kWrite) {
    exit_button = kWrite;
    int start = 0, end = 0;
    EditSelectionBytes(kList, &start, &end);
    const std::string all = Text(kList);
    // An empty selection means the whole list; bytes 4 to 10 selected give the 6 bytes from offset
    // 4.
    text_to_write = start >= 0 && end > start ? all.substr(start, end - start) : all;
    // Comes last, since the exit mark and the text must be set before the dialog closes.
    PressButton(1);
  }
}

}  // namespace analysis::measure
