/*
 * Draws the pictures of the four figures, lays out the dialog and carries its values between the
 * controls and the public members. The caller's members become control state in OnInitDialog, the
 * command and change handlers keep the controls consistent while the dialog is open, and OnOK
 * reads them back. The chosen figure is not part of ExchangeData: PushFigure stores it at once,
 * and EnableForFigure must follow it so that the enabled rows match.
 */
#include "commands/draw/break_line_dialog.h"

#include "commands/draw/option_dialog.h"
#include "ui/spin.h"

namespace commands::draw {

// The strokes of figures 0 to 2 run from (2, 12) to (29, 12), so both ends lie at middle height.
// Figure 3 joins its arcs at x = 16, since 9 + 7 = 23 - 7. A number outside 1 to 3 gets the
// picture of figure 0.
ui::Picture BreakLinePicture(int figure) {
  ui::Picture p(32, 24, ui::kSilver);
  const ui::Rgb ink = ui::kBlack;
  switch (figure) {
    case 1:
      p.Line(2, 12, 16, 3, ink);
      p.Line(16, 3, 16, 20, ink);
      p.Line(16, 20, 29, 12, ink);
      break;
    case 2:
      p.Line(2, 12, 9, 3, ink);
      p.Line(9, 3, 22, 20, ink);
      p.Line(22, 20, 29, 12, ink);
      break;
    case 3:
      p.Arc(9, 12, 7, 180, 360, ink);
      p.Arc(23, 12, 7, 0, 180, ink);
      p.Arc(23, 12, 7, 180, 360, ink);
      break;
    default:
      p.Line(2, 12, 2, 3, ink);
      p.Line(2, 3, 29, 20, ink);
      p.Line(29, 20, 29, 12, ink);
      break;
  }
  return p;
}

namespace {

void RegisterBreakLinePictures() {
  // The lambda copies the figure number, so it stays valid when the picture is drawn after the
  // loop has ended.
  for (int figure = 0; figure < CHadanDlg::kFigures; ++figure)
    ui::RegisterPicture(kBreakLineBitmaps[figure], [figure] { return BreakLinePicture(figure); });
}

// The rows the figure switches: the length and width rows and the
// primitive check (figures 0-2) against the arc ratio (figure 3).
constexpr int kStrokeControls[] = {
    CHadanDlg::kLengthCheck, CHadanDlg::kLength,    CHadanDlg::kLengthEval,
    CHadanDlg::kLengthPick,  CHadanDlg::kLengthCopy, CHadanDlg::kWidthCheck,
    CHadanDlg::kWidthSign,   CHadanDlg::kWidthCopy,  CHadanDlg::kWidth,
    CHadanDlg::kWidthEval,   CHadanDlg::kWidthPick,  CHadanDlg::kPrimitive};

}  // namespace

const ui::DialogTemplate& CHadanDlg::Template() {
  // Built on the first call and shared by every later dialog, so nothing specific to one instance
  // may go in here.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "破断線";
    static const char* const kNames[kFigures] = {"端で折れる", "中央で折れる", "1/4で折れる",
                                                 "円弧"};
    t.controls.push_back({ControlKind::GroupBegin, kFigureFrame, "破断線種別(&T)"});
    // The first picture starts a row and the other three join it.
    for (int i = 0; i < kFigures; ++i)
      t.controls.push_back({ControlKind::Picture, kButtons[i], "", kNames[i], i ? kRow : 0u});
    const ui::ControlDecl rest[] = {
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kLengthCheck, "長さ(&L)"},
        {ControlKind::Button, kLengthCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kLength, "", "length", kRow},
        {ControlKind::Button, kLengthEval, "A", "", kRow},
        {ControlKind::Button, kLengthPick, "図面", "measure the length in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kWidthCheck, "幅(&W)"},
        {ControlKind::Button, kWidthSign, "+-", "", kRow | kOwner},
        {ControlKind::Button, kWidthCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kWidth, "", "width", kRow},
        {ControlKind::Button, kWidthEval, "A", "", kRow},
        {ControlKind::Button, kWidthPick, "図面", "measure the width in the drawing",
         kRow | kOwner},
        {ControlKind::Label, -1, "半径(&D)"},
        {ControlKind::Edit, kRatio, "", "arc ratio", kRow},
        {ControlKind::Button, kRatioEval, "A", "", kRow},
        {ControlKind::CheckBox, kPrimitive, "プリミティブ指示(&P)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CHadanDlg::CHadanDlg() : ui::CCommandDialog(Template()) {
  place_at_cursor = 0;
  // Registration comes first because LoadPicture asks for the same bitmap ids.
  RegisterBreakLinePictures();
  for (int i = 0; i < kFigures; ++i) pictures_[i].LoadPicture(kBreakLineBitmaps[i]);
}

void CHadanDlg::OnInitDialog() {
  const RealField fields[] = {{kLength, length_step, kLengthTemplates},
                              {kWidth, width_step, kLengthTemplates}};
  SetUpRealFields(*this, fields);
  // A figure out of range falls back to 0 before it is used. All corrections to the members must
  // precede UpdateData(false), which writes them to the controls.
  if (figure < 0 || figure >= kFigures) figure = 0;
  PushFigure(figure);
  // The check is the inverse of input_mode: mode 0 ticks it, mode 1 clears it. OnOK converts it
  // back.
  primitive_ = input_mode == 0 ? 1 : 0;
  if (figure == 3) primitive_ = 0;
  if (length_on) width_on = 1;
  UpdateData(false);
  EnableForFigure();
}

// Stops at the first number that does not read. The checks and the numbers before it have then
// already been stored, so a failed save can leave the members partly updated.
bool CHadanDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kLengthCheck, &length_on);
  ExchangeCheck(save, kWidthCheck, &width_on);
  ExchangeCheck(save, kPrimitive, &primitive_);
  if (!ExchangeDouble(save, kLength, &length)) return false;
  if (!ExchangeDouble(save, kRatio, &ratio)) return false;
  return ExchangeDouble(save, kWidth, &width);
}

void CHadanDlg::PushFigure(int f) {
  figure = f;
  for (int i = 0; i < kFigures; ++i) {
    // The picture's pressed state and the control's check are separate, so both are set, leaving
    // exactly one button down.
    pictures_[i].m_bDown = i == f ? 1 : 0;
    SetChecked(kButtons[i], i == f);
  }
}

void CHadanDlg::EnableForFigure() {
  const bool strokes = figure < 3;
  for (int id : kStrokeControls) SetEnabled(id, strokes);
  SetEnabled(kRatio, !strokes);
  SetEnabled(kRatioEval, !strokes);
}

void CHadanDlg::OnControlChanged(int id) {
  // A length needs a width: ticking the length ticks the width too, and clearing the width while
  // the length is ticked puts it back.
  if ((id == kLengthCheck || id == kWidthCheck) && Checked(kLengthCheck))
    SetChecked(kWidthCheck, true);
  if (id == kLength && EditCheckOn()) SetChecked(kLengthCheck, true);
  if (id == kWidth && EditCheckOn()) SetChecked(kWidthCheck, true);
}

void CHadanDlg::OnCommand(int id) {
  for (int i = 0; i < kFigures; ++i) {
    if (id != kButtons[i]) continue;
    PushFigure(i);
    // Figure 3 has no primitive mode. Choosing another figure afterwards enables the check again
    // but leaves it clear.
    if (i == 3) SetChecked(kPrimitive, false);
    EnableForFigure();
    return;
  }
  // Each row ties a field to its buttons, with 0 for a button it lacks. The length copies from the
  // width and the width from the length; the ratio has only its evaluate button.
  static constexpr FieldButtons kRows[] = {{kLength, kLengthCopy, kWidth, 0, 0, kLengthEval},
                                           {kWidth, kWidthCopy, kLength, 0, kWidthSign, kWidthEval},
                                           {kRatio, 0, 0, 0, 0, kRatioEval}};
  if (PressFieldButton(*this, id, kRows)) return;
  if (id == kLengthPick) CloseToMeasure(*this, &pick, BreakLinePick::kLength);
  if (id == kWidthPick) CloseToMeasure(*this, &pick, BreakLinePick::kWidth);
}

void CHadanDlg::OnOK() {
  // A measurement closes the dialog even when a field does not read.
  if (!UpdateData(true) && pick == BreakLinePick::kNone) return;
  // The steps belong to the spin controls and are not covered by ExchangeData, so they are read
  // here, before the base class finishes the dialog.
  length_step = Spin(kLength).real_step;
  width_step = Spin(kWidth).real_step;
  if (figure == 3) primitive_ = 0;
  input_mode = primitive_ ? 0 : 1;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
