/*
 * Lets the user choose the kind of arc and type or measure its radius and opening angle. The radio
 * buttons and the picture button are two ways to set the same kind, and EnableByKind brings the
 * radios and the fields into line with it. OnOK checks the field the kind needs before closing.
 * The measure buttons also close through OnOK, with a flag set that tells the caller to measure in
 * the drawing and show the dialog again.
 */
#include "commands/draw/arc_dialog.h"

#include <cmath>
#include <string>

#include "commands/draw/option_dialog.h"

#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

// The index is the kind, so the order must match the kind numbers used in the drawing code and by
// the arc command.
constexpr int kRadios[CArcKindButton::kKinds] = {
    CArcDlg::kRadioFixed, CArcDlg::kRadioCentre, CArcDlg::kRadioThree, CArcDlg::kRadioTwoRadius,
    CArcDlg::kRadioTwoAngle};

// A text read as a number the way the dialog reads its fields: what does
// not evaluate counts as 0.
double ReadNumber(const std::string& text) {
  // Infinity and NaN count as 0 too, which OnOK then refuses as a radius or an angle where the
  // kind needs one.
  double value = 0;
  if (!platform::ParseDoubleExact(text, &value) || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

// ----- Picture button

int CArcKindButton::PictureOfKind(int kind) {
  // Indexed by kind; the picture numbers do not follow the order of the kinds, so they cannot be
  // computed from it.
  static constexpr int kPictures[kKinds] = {525, 527, 526, 523, 524};
  return kind >= 0 && kind < kKinds ? kPictures[kind] : 0;
}

void CArcKindButton::SetKind(int kind) {
  // A kind out of range becomes 0, so the button has a picture whatever it is given.
  kind_ = kind >= 0 && kind < kKinds ? kind : 0;
  picture_ = PictureOfKind(kind_);
}

int CArcKindButton::Cycle(bool backwards) {
  previous_ = kind_;
  // Adding kKinds - 1 steps back without a negative remainder: from 0 it gives 4 % 5 = 4, and
  // forwards 4 goes to 5 % 5 = 0.
  SetKind(backwards ? (kind_ + kKinds - 1) % kKinds : (kind_ + 1) % kKinds);
  return kind_;
}

// The kinds share one arc from 20 to 160 degrees; the switch adds only the marks for what the user
// gives.
void DrawArcKindPicture(ui::Canvas& canvas, int kind, int w, int h) {
  canvas.Fill({0, 0, w, h}, ui::kWhite);
  // The centre sits below the middle, because the arc fills only the space above it. For 80 by 80
  // this gives the centre (40, 50) and a radius of 26.
  const int cx = w / 2, cy = h / 2 + h / 8;
  const int r = std::max(4, std::min(w, h) / 3);
  const ui::Rgb pen = ui::kBlack, mark = 0x0000C0;
  // The arc runs counter-clockwise from `from` to `to` degrees.
  auto arc = [&](double ox, double oy, double radius, double from, double to) {
    // The arc is drawn as 24 straight pieces. Sines are subtracted because y grows downwards on
    // the canvas.
    const int steps = 24;
    double px = ox + radius * std::cos(from * M_PI / 180), py = oy - radius * std::sin(from * M_PI / 180);
    for (int i = 1; i <= steps; ++i) {
      const double a = (from + (to - from) * i / steps) * M_PI / 180;
      const double x = ox + radius * std::cos(a), y = oy - radius * std::sin(a);
      canvas.Line(static_cast<int>(px), static_cast<int>(py), static_cast<int>(x),
                  static_cast<int>(y), pen);
      px = x;
      py = y;
    }
  };
  auto dot = [&](double x, double y) {
    canvas.Fill({static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x) + 2,
                 static_cast<int>(y) + 2},
                mark);
  };
  auto at = [&](double angle, double radius, double* x, double* y) {
    *x = cx + radius * std::cos(angle * M_PI / 180);
    *y = cy - radius * std::sin(angle * M_PI / 180);
  };
  double x1, y1, x2, y2;
  at(20, r, &x1, &y1);
  at(160, r, &x2, &y2);
  arc(cx, cy, r, 20, 160);
  switch (kind) {
    case 0:  // fixed radius: the centre and the radius drawn
    case 1:  // centre and start point
      dot(cx, cy);
      canvas.Line(cx, cy, static_cast<int>(x1), static_cast<int>(y1), kind == 0 ? mark : pen);
      dot(x1, y1);
      if (kind == 1) dot(x2, y2);
      break;
    case 2: {  // three points
      double xm, ym;
      at(90, r, &xm, &ym);
      dot(x1, y1);
      dot(x2, y2);
      dot(xm, ym);
      break;
    }
    case 3:  // two points and the radius
      dot(x1, y1);
      dot(x2, y2);
      canvas.Line(cx, cy, static_cast<int>(cx), static_cast<int>(cy - r), mark);
      break;
    // A kind out of range is drawn like the last one.
    default:  // two points and the opening angle
      dot(x1, y1);
      dot(x2, y2);
      canvas.Line(cx, cy, static_cast<int>(x1), static_cast<int>(y1), mark);
      canvas.Line(cx, cy, static_cast<int>(x2), static_cast<int>(y2), mark);
      break;
  }
  // Drawn last so that the edge lies over the background and the marks.
  ui::DrawEdge(canvas, {0, 0, w, h}, ui::kGrey, ui::kWhite, ui::kBlack, ui::kSilver);
}

// ----- Dialog

const ui::DialogTemplate& CArcDlg::Template() {
  // Built on the first call and shared by later dialogs, so nothing that belongs to a single
  // dialog may be put in it.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "円弧";
    t.controls = {
        {ControlKind::GroupBegin, -1, "円弧の種類"},
        {ControlKind::Radio, kRadioFixed, "半径固定(&F)"},
        {ControlKind::Radio, kRadioCentre, "半径指定(&R)"},
        {ControlKind::Radio, kRadioThree, "３点指定(&3)"},
        {ControlKind::Radio, kRadioTwoRadius, "２点と半径指定(&2)"},
        {ControlKind::Radio, kRadioTwoAngle, "２点と開き角指定(&O)"},
        {ControlKind::GroupEnd},
        {ControlKind::Picture, kPicture, "", "the kind of arc; click to change it",
         ui::kControlOwnerDrawn | ui::kControlSameRow, 10, 4},
        {ControlKind::Label, -1, "半径(&D)："},
        {ControlKind::SpinEdit, kRadius, "", "radius"},
        {ControlKind::Button, kRadiusEval, "A", "", ui::kControlSameRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius in the drawing",
         ui::kControlSameRow | ui::kControlOwnerDrawn},
        {ControlKind::Label, -1, "開き角（&A）："},
        {ControlKind::SpinEdit, kAngle, "", "opening angle in degrees"},
        {ControlKind::Button, kAngleEval, "A", "", ui::kControlSameRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the opening angle in the drawing",
         ui::kControlSameRow | ui::kControlOwnerDrawn},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

int CArcDlg::RadioOfKind(int kind) {
  return kind >= 0 && kind < CArcKindButton::kKinds ? kRadios[kind] : kRadioFixed;
}

CArcDlg::CArcDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CArcDlg::OnInitDialog() {
  ui::SpinEditState& r = Spin(kRadius);
  // Type, step and templates are set before UpdateData puts the values into the fields.
  r.SetValueType(ui::kSpinReal);
  r.real_step = radius_step;
  r.template_kind = kLengthTemplates;
  ui::SpinEditState& a = Spin(kAngle);
  a.SetValueType(ui::kSpinReal);
  a.real_step = angle_step;
  a.template_kind = kAngleTemplates;
  picture_.SetKind(kind);
  // The picture has already replaced a bad kind with 0; taking it back keeps the radios and the
  // picture in agreement.
  if (kind < 0 || kind >= CArcKindButton::kKinds) kind = picture_.kind();
  UpdateData(false);
  EnableByKind();
}

// Saving always succeeds: a text that is no number is stored as 0 and not reported here, because
// OnOK has already checked the field that matters for the kind.
bool CArcDlg::ExchangeData(bool save) {
  if (!save) {
    for (int k = 0; k < CArcKindButton::kKinds; ++k) SetChecked(kRadios[k], k == kind);
    ExchangeDouble(false, kRadius, &radius);
    ExchangeDouble(false, kAngle, &angle);
    return true;
  }
  for (int k = 0; k < CArcKindButton::kKinds; ++k) {
    // If no radio is checked, kind keeps its value.
    if (Checked(kRadios[k])) kind = k;
  }
  radius = ReadNumber(Text(kRadius));
  angle = ReadNumber(Text(kAngle));
  return true;
}

// Expects an index of kRadios; only the picture corrects a kind out of range, not the member.
void CArcDlg::SetKind(int new_kind) {
  kind = new_kind;
  picture_.SetKind(new_kind);
  EnableByKind();
}

void CArcDlg::PictureClicked(bool right_button) {
  if (!is_open()) return;
  // The right button goes through the kinds backwards. The radios follow in EnableByKind.
  kind = picture_.Cycle(right_button);
  EnableByKind();
  SetEnabled(kPicture, true);  // repaint
}

void CArcDlg::EnableByKind() {
  for (int k = 0; k < CArcKindButton::kKinds; ++k) SetChecked(kRadios[k], k == kind);
  // Kinds 0 and 3 need a typed radius and kind 4 an angle. Kinds 1 and 2 take everything from the
  // points, so both groups are off.
  const bool radius_on = kind == 0 || kind == 3;
  const bool angle_on = kind == 4;
  for (int id : {kRadius, kRadiusEval, kRadiusPick}) SetEnabled(id, radius_on);
  for (int id : {kAngle, kAngleEval, kAnglePick}) SetEnabled(id, angle_on);
}

void CArcDlg::OnControlChanged(int id) {
  for (int k = 0; k < CArcKindButton::kKinds; ++k) {
    // Only the radio that became checked sets the kind; the one that lost its check is ignored.
    if (id == kRadios[k] && Checked(id)) SetKind(k);
  }
}

void CArcDlg::OnCommand(int id) {
  switch (id) {
    case kRadiusPick:
      // The flag must be set before OnOK, which reads it to skip the range checks; the arc command
      // reads it after the dialog has closed.
      measure_radius = 1;
      OnOK();
      break;
    case kAnglePick:
      measure_angle = 1;
      OnOK();
      break;
    case kRadiusEval: EvaluateField(*this, kRadius); break;
    case kAngleEval: EvaluateField(*this, kAngle); break;
    default:
      for (int k = 0; k < CArcKindButton::kKinds; ++k) {
        if (id == kRadios[k]) SetKind(k);
      }
      break;
  }
}

void CArcDlg::OnOK() {
  // The steps are taken before the checks, so a step changed in a spin field is kept even when OK
  // is refused.
  radius_step = Spin(kRadius).real_step;
  angle_step = Spin(kAngle).real_step;
  const bool measuring = measure_radius || measure_angle;
  const double typed_radius = ReadNumber(Text(kRadius));
  // Skipped while measuring, because the value in the field may be about to be replaced. Otherwise
  // 0, a negative number or an unreadable text keeps the dialog open with the focus on the radius.
  if (!measuring && (Checked(kRadioFixed) || Checked(kRadioTwoRadius)) && typed_radius <= 0) {
    platform::ShowMessage(kMessageRadius, platform::kMbOk);
    RequestFocus(kRadius);
    return;
  }
  if (!measuring && Checked(kRadioTwoAngle)) {
    const std::string text = Text(kAngle);
    const double typed_angle = ReadNumber(text);
    // Both bounds are excluded: 359.5 passes, while 0 and 360 are refused. Unlike the radius, the
    // refused text is replaced, with 180.
    if (text.empty() || !(typed_angle > 0 && typed_angle < 360)) {
      SetText(kAngle, "180");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageAngle, platform::kMbOk);
      RequestFocus(kAngle);
      return;
    }
  }
  // Reached only when no check has refused the input.
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
