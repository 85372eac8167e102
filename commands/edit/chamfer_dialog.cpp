/*
 * Holds the settings of the chamfer command and the dialog that edits them. On opening, the values
 * are pushed into the controls, and the figure and mode then decide whether the second distance
 * can be used. Clicks on figures and modes go straight into the values, while the numbers and
 * check boxes are collected through ExchangeData when data is saved. The measure buttons close the
 * dialog by way of OK with a flag set, which relaxes the number checks along that path. The figure
 * and mode numbers double as indexes into the control tables, so their order matters.
 */
#include "commands/edit/chamfer_dialog.h"

#include <cmath>

#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

// Indexed by figure number, so the order must follow ChamferFigure.
constexpr int kFigureIds[4] = {CChamferDlg::kFigureLine, CChamferDlg::kFigureFillet,
                               CChamferDlg::kFigureConcave, CChamferDlg::kFigureStep};
// The index is the value stored in Continue.
constexpr int kModeIds[3] = {CChamferDlg::kTwoPoints, CChamferDlg::kChain, CChamferDlg::kRange};
constexpr int kDistanceTwoRow[] = {CChamferDlg::kDistanceChk, CChamferDlg::kDistance2,
                                   CChamferDlg::kCopy2, CChamferDlg::kEval2,
                                   CChamferDlg::kMeasure2};
// Shown and hidden together with the detail part; the separator is handled separately in
// ApplyLayout.
constexpr int kDetailControls[] = {
    CChamferDlg::kErrZero, CChamferDlg::kErr,    CChamferDlg::kErrEval, CChamferDlg::kDefaults,
    CChamferDlg::kLayer,   CChamferDlg::kLType,  CChamferDlg::kHeight,  CChamferDlg::kGroup,
    CChamferDlg::kColor,   CChamferDlg::kWidth,  CChamferDlg::kThickness};
constexpr int kMatchBoxes[] = {CChamferDlg::kLayer, CChamferDlg::kColor,  CChamferDlg::kLType,
                               CChamferDlg::kWidth, CChamferDlg::kGroup,  CChamferDlg::kHeight,
                               CChamferDlg::kThickness};

// Each row ties a field to its helper buttons, with 0 where there is none: the distances copy from
// each other, the tolerance can be set to zero. The measure buttons are not here because OnCommand
// handles them itself.
constexpr draw::FieldButtons kFieldButtons[] = {
    {CChamferDlg::kDistance1, CChamferDlg::kCopy1, CChamferDlg::kDistance2, 0, 0,
     CChamferDlg::kEval1},
    {CChamferDlg::kDistance2, CChamferDlg::kCopy2, CChamferDlg::kDistance1, 0, 0,
     CChamferDlg::kEval2},
    {CChamferDlg::kErr, 0, 0, CChamferDlg::kErrZero, 0, CChamferDlg::kErrEval},
};

int ZeroOrOne(int v) { return v != 0 ? 1 : 0; }

}  // namespace

// The bindings point into this object, so they must not be used after it is gone.
std::vector<draw::SettingBinding> ChamferSettings::ChamferBindings() {
  return {{"Figure", &Figure, 0},           {"Continue", &Continue, 0},
          {"ActiveChk", &ActiveChk, 0},     {"DistanceChk", &DistanceChk, 0},
          {"Distance1", &Distance1, 1000.0}, {"Distance2", &Distance2, 1000.0},
          {"Distance1Inc", &Distance1Inc, 1.0}, {"Distance2Inc", &Distance2Inc, 1.0}};
}

std::vector<draw::SettingBinding> ChamferSettings::AtrBindings() {
  // These defaults match what the kDefaults button sets; change both together.
  return {{"Color", &Color, 1},         {"Group", &Group, 0}, {"Height", &Height, 1},
          {"Layer", &Layer, 1},         {"LType", &LType, 1}, {"Thickness", &Thickness, 1},
          {"Width", &Width, 1},         {"Err", &Err, 1.0}};
}

// Repairs values that would break the dialog or index outside its tables. Distances are tested
// only for being finite, so zero and negative ones pass here and are refused when the corner is
// built. A tolerance of 0 is kept, but a spin step must be above 0.
void ChamferSettings::Clamp() {
  if (Figure < 0 || Figure > 3) Figure = 0;
  if (Continue < 0 || Continue > 2) Continue = 0;
  if (!std::isfinite(Distance1)) Distance1 = 1000.0;
  if (!std::isfinite(Distance2)) Distance2 = 1000.0;
  if (!std::isfinite(Err) || Err < 0) Err = 1.0;
  if (!std::isfinite(Distance1Inc) || Distance1Inc <= 0) Distance1Inc = 1.0;
  if (!std::isfinite(Distance2Inc) || Distance2Inc <= 0) Distance2Inc = 1.0;
  // Any nonzero switch becomes 1, so 5 and -1 both count as on.
  for (int* v : {&ActiveChk, &DistanceChk, &Layer, &Color, &LType, &Width, &Group, &Height,
                 &Thickness})
    *v = ZeroOrOne(*v);
}

ui::Picture ChamferFigurePicture(int figure) {
  // A 32 x 24 face: the corner's two lines meet at the lower right; the
  // figure replaces the corner.
  ui::Picture p(32, 24, ui::kSilver);
  const ui::Rgb ink = ui::kBlack;
  constexpr int kLeft = 5, kRight = 26, kTop = 4, kBottom = 19, kCut = 8;
  switch (figure) {
    case 1:  // fillet: tangent arc
      p.Line(kLeft, kBottom, kRight - kCut, kBottom, ink);
      p.Line(kRight, kTop, kRight, kBottom - kCut, ink);
      // Centre (18,11) and radius 8 put the arc's ends at (18,19) and (26,11), exactly where the
      // two lines stop.
      p.Arc(kRight - kCut, kBottom - kCut, kCut, 270, 360, ink);
      break;
    case 2:  // concave arc around the corner
      p.Line(kLeft, kBottom, kRight - kCut, kBottom, ink);
      p.Line(kRight, kTop, kRight, kBottom - kCut, ink);
      // The same two end points, but centred on the corner (26,19), so the arc bulges the other
      // way.
      p.Arc(kRight, kBottom, kCut, 90, 180, ink);
      break;
    case 3:  // step
      p.Line(kLeft, kBottom, kRight - kCut, kBottom, ink);
      p.Line(kRight - kCut, kBottom, kRight - kCut, kBottom - kCut, ink);
      p.Line(kRight - kCut, kBottom - kCut, kRight, kBottom - kCut, ink);
      p.Line(kRight, kTop, kRight, kBottom - kCut, ink);
      break;
    // Also drawn for a number outside 0 to 3.
    default:  // chamfer line
      p.Line(kLeft, kBottom, kRight - kCut, kBottom, ink);
      p.Line(kRight - kCut, kBottom, kRight, kBottom - kCut, ink);
      p.Line(kRight, kTop, kRight, kBottom - kCut, ink);
      break;
  }
  return p;
}

const ui::DialogTemplate& CChamferDlg::Template() {
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    // Places a control on the row of the one before it, which makes the order of the list below
    // the layout itself.
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "面取り";
    t.controls = {
        {ControlKind::GroupBegin, -1, "面取り種別"},
        {ControlKind::Picture, kFigureLine, "", "chamfer line"},
        {ControlKind::Picture, kFigureFillet, "", "fillet", kRow},
        {ControlKind::Picture, kFigureConcave, "", "concave arc", kRow},
        {ControlKind::Picture, kFigureStep, "", "step", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::GroupBegin, -1, "指示方法"},
        {ControlKind::Radio, kTwoPoints, "2点指定(&2)"},
        {ControlKind::Radio, kChain, "連続線指示(&R)", "", kRow},
        {ControlKind::Radio, kRange, "範囲指示(&S)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "距離又は半径(&X)"},
        {ControlKind::SpinEdit, kDistance1, "", "distance or radius", kRow},
        {ControlKind::Button, kCopy1, "=", "copy distance 2", kRow},
        {ControlKind::Button, kEval1, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kMeasure1, "図面", "measure in the drawing", kRow | kOwner},
        {ControlKind::CheckBox, kDistanceChk, "距離2(&Y)"},
        {ControlKind::SpinEdit, kDistance2, "", "distance along the second line", kRow},
        {ControlKind::Button, kCopy2, "=", "copy distance 1", kRow},
        {ControlKind::Button, kEval2, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kMeasure2, "図面", "measure in the drawing", kRow | kOwner},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&Z)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>", "", kRow},
        {ControlKind::Label, kSeparator, ""},
        {ControlKind::Label, -1, "誤差(&Q)"},
        {ControlKind::Button, kErrZero, "0", "set the tolerance to 0", kRow},
        {ControlKind::SpinEdit, kErr, "", "connection tolerance", kRow},
        {ControlKind::Button, kErrEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kDefaults, "既定値に戻す(&D)"},
        {ControlKind::CheckBox, kLayer, "レイヤ(&L)"},
        {ControlKind::CheckBox, kColor, "カラー(&C)", "", kRow},
        {ControlKind::CheckBox, kLType, "線種(&T)", "", kRow},
        {ControlKind::CheckBox, kWidth, "線幅(&W)", "", kRow},
        {ControlKind::CheckBox, kGroup, "グループ(&G)"},
        {ControlKind::CheckBox, kHeight, "高さ(&H)", "", kRow},
        {ControlKind::CheckBox, kThickness, "厚み(&A)", "", kRow},
    };
    return t;
  }();
  return kTemplate;
}

CChamferDlg::CChamferDlg() : ui::CCommandDialog(Template()) {
  place_at_cursor = 0;
  for (int figure = 0; figure < kFigures; ++figure) {
    const int bitmap = kChamferFigureBitmaps[figure];
    // A picture already registered under this number is kept. Registration has to come before
    // LoadPicture, and the figure is captured by value because the loop variable is gone if the
    // function is called later.
    if (!ui::HasPicture(bitmap))
      ui::RegisterPicture(bitmap, [figure] { return ChamferFigurePicture(figure); });
    pictures_[figure].LoadPicture(bitmap);
  }
}

// The figure must be 0 to 3; it is not checked here.
int CChamferDlg::figure_button(int figure) const { return kFigureIds[figure]; }

void CChamferDlg::OnInitDialog() {
  // The spin steps come from the saved increments, and OnOK writes them back.
  draw::SetUpRealFields(*this, std::initializer_list<draw::RealField>{
                                   {kDistance1, values.Distance1Inc, draw::kLengthTemplates},
                                   {kDistance2, values.Distance2Inc, draw::kLengthTemplates}});
  ui::SpinEditState& err = Spin(kErr);
  err.SetValueType(ui::kSpinReal);
  err.int_step = 1;
  // Cleared at each opening, so a flag from an earlier measurement cannot relax the checks this
  // time.
  measure1 = measure2 = 0;
  // The current state serves as the default when nothing is stored.
  if (command::CommandApp* app = command::TheCommandApp())
    special = app->CommandProfile().GetInt("Chamfer", "bSpecial", special) != 0 ? 1 : 0;
  UpdateData(false);
  // Has to precede EnableDistanceTwo, since it may reset an out-of-range figure to 0 and the
  // enabling depends on the figure.
  PushFigure(values.Figure);
  ApplyLayout();
  EnableDistanceTwo();
}

void CChamferDlg::PushFigure(int figure) {
  if (figure < 0 || figure >= kFigures) figure = 0;
  values.Figure = figure;
  for (int i = 0; i < kFigures; ++i) {
    pictures_[i].m_bDown = i == figure ? 1 : 0;
    SetChecked(kFigureIds[i], i == figure);
  }
}

int CChamferDlg::ModeFromRadios() const {
  for (int mode = 0; mode < 3; ++mode)
    if (Checked(kModeIds[mode])) return mode;
  // With no radio checked, the two-point mode applies.
  return 0;
}

void CChamferDlg::EnableDistanceTwo() {
  // Depends on both figure and mode, so it is run again after a change of either.
  const bool on = DistanceTwoApplies(values.Figure, values.Continue);
  for (int id : kDistanceTwoRow) SetEnabled(id, on);
}

void CChamferDlg::ApplyLayout() {
  SetText(kDetail, platform::MessageText(special ? kDetailOpen : kDetailClosed));
  for (int id : kDetailControls) draw::ShowDlgItem(*this, id, special != 0);
  draw::ShowDlgItem(*this, kSeparator, special != 0);
}

bool CChamferDlg::ExchangeData(bool save) {
  ChamferSettings& v = values;
  // Measuring takes the switches only; the fields need not hold numbers.
  const bool numbers = !(save && (measure1 || measure2));
  // Stops at the first field that fails, before any switch is exchanged; numbers read before it
  // have already been stored in the values.
  if (numbers && !(ExchangeDouble(save, kDistance1, &v.Distance1) &&
                   ExchangeDouble(save, kDistance2, &v.Distance2) &&
                   ExchangeDouble(save, kErr, &v.Err)))
    return false;
  ExchangeCheck(save, kDistanceChk, &v.DistanceChk);
  ExchangeCheck(save, kActive, &v.ActiveChk);
  ExchangeCheck(save, kLayer, &v.Layer);
  ExchangeCheck(save, kColor, &v.Color);
  ExchangeCheck(save, kLType, &v.LType);
  ExchangeCheck(save, kWidth, &v.Width);
  ExchangeCheck(save, kGroup, &v.Group);
  ExchangeCheck(save, kHeight, &v.Height);
  ExchangeCheck(save, kThickness, &v.Thickness);
  if (save) {
    // The figure is not exchanged here, as PushFigure already keeps it up to date in the values.
    v.Continue = ModeFromRadios();
  } else {
    for (int mode = 0; mode < 3; ++mode) SetChecked(kModeIds[mode], v.Continue == mode);
  }
  return true;
}

void CChamferDlg::OnCommand(int id) {
  for (int figure = 0; figure < kFigures; ++figure) {
    if (id == kFigureIds[figure]) {
      PushFigure(figure);
      EnableDistanceTwo();
      return;
    }
  }
  for (int mode = 0; mode < 3; ++mode) {
    if (id == kModeIds[mode]) {
      values.Continue = mode;
      // Checks the chosen radio and clears the other two explicitly.
      for (int other = 0; other < 3; ++other) SetChecked(kModeIds[other], other == mode);
      EnableDistanceTwo();
      return;
    }
  }
  if (draw::PressFieldButton(*this, id, kFieldButtons)) return;
  switch (id) {
    case kMeasure1:
    case kMeasure2:
      (id == kMeasure1 ? measure1 : measure2) = 1;
      // The flag must be set before OK is pressed, because OnOK and ExchangeData look at it.
      PressButton(1);
      // If the dialog is still there, OK was refused and the flags are dropped. Otherwise they
      // stay set and tell which distance is to be measured.
      if (modal() ? is_open() : window_exists()) measure1 = measure2 = 0;
      return;
    case kDetail:
      // The result is ignored, so the detail part can be opened or closed even while a field holds
      // no valid number.
      UpdateData(true);
      special = special ? 0 : 1;
      ApplyLayout();
      return;
    case kDefaults:
      // Resets the tolerance and the attribute switches in both the values and the controls;
      // distances, figure and mode stay as they are.
      values.Err = 1.0;
      values.Color = values.Height = values.Layer = values.LType = values.Thickness =
          values.Width = 1;
      values.Group = 0;
      for (int box : kMatchBoxes) SetChecked(box, box != kGroup);
      // Written the same in every locale.
      SetText(kErr, platform::FormatC("%lf", 1.0));
      return;
    default:
      return;
  }
}

void CChamferDlg::OnControlChanged(int id) {
  // Typing a second distance can tick its check box, but only while EditCheckOn allows it.
  if (id == kDistance2 && draw::EditCheckOn()) SetChecked(kDistanceChk, true);
  for (int mode = 0; mode < 3; ++mode) {
    // Only the radio that is now checked counts, so a notice from one being cleared does not
    // change the mode.
    if (id == kModeIds[mode] && Checked(id)) {
      values.Continue = mode;
      EnableDistanceTwo();
    }
  }
}

void CChamferDlg::OnOK() {
  // An unreadable number keeps the dialog open unless a distance is being measured.
  if (!UpdateData(true) && !(measure1 || measure2)) return;
  if (values.Err < 0) {
    // The tolerance field is hidden while the detail part is closed, so that part is opened before
    // the focus goes there.
    if (!special) {
      special = 1;
      ApplyLayout();
    }
    RequestFocus(kErr);
    platform::ErrorBeep();
    return;
  }
  // The steps can be changed in the spin controls and are not part of ExchangeData, so they are
  // fetched separately.
  values.Distance1Inc = Spin(kDistance1).real_step;
  values.Distance2Inc = Spin(kDistance2).real_step;
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt("Chamfer", "bSpecial", special);
  // Comes last, so every refusal above returns with the dialog still open.
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::edit
