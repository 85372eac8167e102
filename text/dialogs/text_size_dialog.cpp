/*
 * Connects the on-screen controls of the text size dialog with the core that holds its rules.
 * Input follows one path: ReadCore copies the controls into the core, a core method applies the
 * change to the style and to its own control state, and ShowCore writes that state back. The flag
 * showing_ keeps the changes ShowCore makes from being taken for user input. Text on screen is
 * UTF-8 while the core and the style use CP932, so font and style names are converted at this
 * border.
 */
#include "text/dialogs/text_size_dialog.h"

#include <cmath>
#include <utility>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_style_lists.h"
#include "text/font_list.h"
#include "text/text_services.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace text {
namespace {

using C = TextSizeDialogCore::Controls;

// Ties the controls of one number together: the id of its edit, its index in the core's values
// array, and the ids of its pick and "0" buttons. Loops over the table replace separate code for
// each number.
struct ValueRow {
  int edit;
  int value;
  int pick;
  int zero;
};
constexpr ValueRow kValueRows[] = {
    {kTsHeight, C::kHeight, kPickHeight, kTsZeroHeight},
    {kTsWidth, C::kWidth, kPickWidth, kTsZeroWidth},
    {kTsSpacing, C::kSpacing, kPickSpacing, kTsZeroSpacing},
    {kTsSlant, C::kSlant, kPickSlant, kTsZeroSlant},
    {kTsLineSpacing, C::kLineSpacing, kPickLineSpacing, kTsZeroLineSpacing},
};

// The "=" buttons: target edit, source edit.
constexpr std::pair<int, std::pair<int, int>> kCopyButtons[] = {
    {kTsCopyWidthToHeight, {kTsHeight, kTsWidth}},
    {kTsCopyHeightToWidth, {kTsWidth, kTsHeight}},
    {kTsCopyWidthToSpacing, {kTsSpacing, kTsWidth}},
    {kTsCopyHeightToLineSpacing, {kTsLineSpacing, kTsHeight}},
};

// The value-template kinds of the spin edits (lengths, angles).
constexpr int kLengthTemplates = 1, kAngleTemplates = 2;

// A leading '@' marks the face of a font for vertical writing, as is usual on Windows.
bool IsVerticalFace(const std::string& face) { return !face.empty() && face[0] == '@'; }

// The step of an edit in the set of the unit shown.
double& StepOf(TextSizeSteps& steps, bool points, int edit) {
  // Lengths have one set of steps for points and one for millimetres. The slant is an angle and
  // has a single step whichever unit is shown, hence the default case.
  double* sizes = points ? steps.points : steps.millimetres;
  switch (edit) {
    case kTsHeight: return sizes[TextSizeSteps::kHeight];
    case kTsWidth: return sizes[TextSizeSteps::kWidth];
    case kTsSpacing: return sizes[TextSizeSteps::kSpacing];
    case kTsLineSpacing: return sizes[TextSizeSteps::kLineSpacing];
    default: return steps.slant;
  }
}

}  // namespace

CTextSizeDlg::CTextSizeDlg(TextSizeDialogHost& host)
    : CTextSizeDlg(host, TextDialogTemplate(kTextSizeDialog)) {}

// The host is kept as a reference, so it has to outlive the dialog. Style starts as the host's
// default and may be replaced by the caller before the dialog is shown.
CTextSizeDlg::CTextSizeDlg(TextSizeDialogHost& host, const ui::DialogTemplate& form)
    : ui::CCommandDialog(form), host_(host) {
  place_at_cursor = 4;
  host_.GetDefaultTextStyle(&Style);
}

void CTextSizeDlg::FillStyleList() {
  ui::ControlState styles;
  // Also refills style_indices_, which runs parallel to the items: entry n is the style index of
  // item n, and -1 stands for the individual style at the top.
  document::FillTextStyleCombo(&styles, &style_indices_, Style.name(), host_,
                               host_.TextStyleCount());
  SetItems(kTsStyleList, styles.items);
  SetSelection(kTsStyleList, styles.selection);
}

void CTextSizeDlg::OnInitDialog() {
  // Both base classes have a method of this name and this override hides them, so the core's has
  // to be named in full. It runs first, because the steps below show what it has set up.
  TextSizeDialogCore::OnInitDialog(host_, platform::AppProfile());
  FillStyleList();
  for (const ValueRow& row : kValueRows) {
    ui::SpinEditState& spin = Spin(row.edit);
    spin.SetValueType(ui::kSpinReal);
    spin.template_kind = row.edit == kTsSlant ? kAngleTemplates : kLengthTemplates;
  }
  ShowCore();
}

void CTextSizeDlg::ShowCore() {
  // Set for the whole refill; otherwise OnControlChanged would read half-filled controls back into
  // the core.
  showing_ = true;
  const C& c = controls();
  for (const ValueRow& row : kValueRows) {
    SetText(row.edit, c.values[row.value]);
    // A lock on the values disables each row. Beyond that the slant, width and spacing rows have a
    // switch of their own, while height and line spacing depend on the lock alone.
    const bool enabled = !c.values_locked && (row.edit != kTsSlant || c.slant_enabled) &&
                         (row.edit != kTsWidth || c.width_group_enabled) &&
                         (row.edit != kTsSpacing || c.spacing_group_enabled);
    for (int id : {row.edit, row.pick, row.zero}) SetEnabled(id, enabled);
    SetVisible(row.pick, c.picks_visible);
    Spin(row.edit).real_step = StepOf(steps(), c.point_unit, row.edit);
  }
  // A copy button follows the edit it writes to, not the one it reads, so this has to come after
  // the loop that enables the edits. With only the width row off, "height into width" is disabled
  // and "width into height" still works.
  for (const auto& [button, edits] : kCopyButtons) SetEnabled(button, Enabled(edits.first));
  SetEnabled(kTsSpacingSign, Enabled(kTsSpacing));
  // The font list of the orientation shown, the vector font first.
  std::vector<std::string> faces{std::string(kVectorFontFace)};
  // Only faces of the current orientation are offered: with vertical writing on, those starting
  // with '@', otherwise the rest.
  for (const FontListEntry& font : FontList())
    if (IsVerticalFace(font.face) == c.vertical) faces.push_back(platform::Cp932ToUtf8(font.face));
  const std::string face = platform::Cp932ToUtf8(c.face);
  int selected = -1;
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (faces[i] == face) selected = static_cast<int>(i);
  SetItems(kTsFont, std::move(faces));
  SetSelection(kTsFont, selected);
  // Set after the selection, so that a face missing from the list (selected is -1) still appears
  // in the field.
  SetText(kTsFont, face);
  SetEnabled(kTsFont, !c.values_locked);
  const std::pair<int, bool> boxes[] = {
      {kTsBold, c.bold},           {kTsItalic, c.italic},         {kTsUnderline, c.underline},
      {kTsStrikeout, c.strikeout}, {kTsOutputSize, c.output_size}, {kTsPointUnit, c.point_unit},
      {kTsDrawingRange, c.drawing_range}, {kTsVertical, c.vertical},
      {kTsFitWidth, c.fit_width},  {kTsFitSpacing, c.fit_spacing}};
  for (const auto& [id, checked] : boxes) SetChecked(id, checked);
  for (int id : {kTsBold, kTsItalic, kTsUnderline, kTsStrikeout})
    SetEnabled(id, c.decorations_enabled && !c.values_locked);
  for (int id : {kTsOutputSize, kTsPointUnit, kTsDrawingRange, kTsVertical, kTsFitWidth,
                 kTsFitSpacing})
    SetEnabled(id, !c.values_locked);
  SetEnabled(kTsStyleList, c.style_list_enabled);
  SetEnabled(kTsRegister, c.register_enabled && !c.values_locked);
  SetVisible(kTsNumericText, c.numeric_text_visible);
  SetVisible(kTsFromDrawing, c.picks_visible);
  SetEnabled(kTsFromDrawing, c.from_drawing_enabled);
  // The sample shows a copy of the style; a new position tells the picture
  // to paint again.
  sample_ = Style;
  SetPosition(kTsSample, Control(kTsSample).position + 1);
  showing_ = false;
}

// The point unit and output size boxes are left out on purpose: OnControlChanged passes their new
// state to the core's own handlers. Until then point_unit still names the unit of the numbers on
// screen, and the steps at the end go into that unit's set.
void CTextSizeDlg::ReadCore() {
  C& c = controls();
  for (const ValueRow& row : kValueRows) c.values[row.value] = Text(row.edit);
  c.face = platform::Utf8ToCp932(Text(kTsFont));
  c.bold = Checked(kTsBold);
  c.italic = Checked(kTsItalic);
  c.underline = Checked(kTsUnderline);
  c.strikeout = Checked(kTsStrikeout);
  c.drawing_range = Checked(kTsDrawingRange);
  c.vertical = Checked(kTsVertical);
  c.fit_width = Checked(kTsFitWidth);
  c.fit_spacing = Checked(kTsFitSpacing);
  const int selection = Selection(kTsStyleList);
  c.style_chosen = selection >= 0 && selection < static_cast<int>(style_indices_.size());
  if (c.style_chosen) {
    c.style_index = style_indices_[selection];
    c.style_name = platform::Utf8ToCp932(Control(kTsStyleList).items[selection]);
  }
  // The steps the user set in the edits belong to the unit shown.
  for (const ValueRow& row : kValueRows)
    StepOf(steps(), c.point_unit, row.edit) = Spin(row.edit).real_step;
}

void CTextSizeDlg::OnControlChanged(int id) {
  if (showing_) return;
  // Has to come before the handlers, since they work on the core's values and not on the controls.
  ReadCore();
  switch (id) {
    case kTsPointUnit: OnPointUnit(Checked(id)); break;
    case kTsOutputSize: OnOutputSize(host_, Checked(id)); break;
    case kTsFitWidth: OnFitWidth(Checked(id)); break;
    case kTsFitSpacing: OnFitSpacing(Checked(id)); break;
    case kTsDrawingRange: OnDrawingRange(Checked(id)); break;
    case kTsVertical: OnVertical(Checked(id)); break;
    case kTsBold: case kTsItalic: case kTsUnderline: case kTsStrikeout:
      GetStyleFromControls();
      break;
    case kTsStyleList: {
      const int selection = Selection(id);
      if (selection < 0 || selection >= static_cast<int>(style_indices_.size())) return;
      OnStyleChosen(host_, style_indices_[selection]);
      break;
    }
    case kTsFont: {
      // A face chosen from the list; typing waits for the field to be left.
      const ui::ControlState& font = Control(id);
      if (font.selection < 0 || font.selection >= static_cast<int>(font.items.size())) return;
      OnFontChosen(platform::Utf8ToCp932(font.items[font.selection]));
      break;
    }
    default: return;
  }
  ShowCore();
}

// Runs when the font field loses the focus. A known face takes the same path as one chosen from
// the list, and ShowCore then refreshes the field in either case.
void CTextSizeDlg::OnLeaveControl(int id) {
  if (id != kTsFont) return;
  // A face the list does not know goes back to the style's face.
  const std::string typed = platform::Utf8ToCp932(Text(kTsFont));
  if (LookupFont(typed, nullptr) || typed == kVectorFontFace) {
    OnFontChosen(typed);
  } else {
    controls().face = StyleFaceName(Style);
  }
  ShowCore();
}

// An id that matches no button changes nothing. Texts are copied as they stand, so a width of
// "3.50" becomes a height of "3.50".
void CTextSizeDlg::ApplyValueButton(int id) {
  for (const ValueRow& row : kValueRows) {
    if (id == row.zero) UserSetText(row.edit, "0");
  }
  for (const auto& [button, edits] : kCopyButtons) {
    if (id == button) UserSetText(edits.first, Text(edits.second));
  }
  if (id == kTsSpacingSign) UserSetText(kTsSpacing, ui::ToggleSign(Text(kTsSpacing)));
}

void CTextSizeDlg::Register() {
  // The style has to hold what is on screen before it is registered. This update of Style remains
  // even if the name dialog is cancelled.
  ReadCore();
  GetStyleFromControls();
  CStyleRegisterDlg ask;
  if (ask.DoModal() != 1) return;
  const std::string name = StyleNameFromInput(ask.EnteredName);
  // An empty name and the name reserved for the individual style are refused with a beep.
  if (name.empty() || name == document::IndividualStyleName()) return platform::ErrorBeep();
  if (OnRegister(host_, name) == 1) {
    FillStyleList();
    const int selection = Selection(kTsStyleList);
    controls().style_chosen = selection >= 0;
  }
}

void CTextSizeDlg::EditNumericText() {
  ReadCore();
  GetStyleFromControls();
  CNumTextDlg numeric;
  // The numeric dialog works on a copy, so cancelling it leaves Style with the values read just
  // before.
  numeric.Style = Style;
  if (numeric.DoModal() == 1) Style = numeric.Style;
}

void CTextSizeDlg::OnCommand(int id) {
  if (id == kTsRegister) return Register();
  if (id == kTsNumericText) return EditNumericText();
  int request = kPickNone;
  if (id == kTsFromDrawing) request = kPickWholeStyle;
  for (const ValueRow& row : kValueRows)
    if (id == row.pick) request = row.pick;
  if (request == kPickNone) return ApplyValueButton(id);
  ReadCore();
  // Has to be set before OnOK, which skips the number checks when a pick is requested. The caller
  // reads it after closing to learn which value to take from the drawing.
  PickRequest = request;
  // A pick closes through OK without the checks.
  OnOK();
}

void CTextSizeDlg::OnOK() {
  ReadCore();
  // The fields read as the number they start with, but one beyond the
  // numbers (inf, nan, 1e999) would size or slant every text written with
  // the style by it: refused as a field that holds no number. A pick closes
  // without the checks, as it does without the size checks.
  if (PickRequest == kPickNone)
    for (const ValueRow& row : kValueRows)
      if (!std::isfinite(platform::ParseDouble(Text(row.edit)))) {
        Refuse(row.edit, ui::kMsgEnterNumber);
        return;
      }
  // The core may refuse to close, and the dialog then stays open. The base class method comes last
  // because it ends the dialog.
  if (!TextSizeDialogCore::OnOK(host_, platform::AppProfile())) return;
  ui::CCommandDialog::OnOK();
}

}  // namespace text
