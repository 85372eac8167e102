/*
 * Lays out the chooser and option dialogs of the polygonal commands, fills them from
 * PolygonalValues and checks the typed fields on OK. CPolygonalOptionDlg does the common work; the
 * arc and circle dialogs give it a template, a set of rules with message numbers and limits, and
 * their own CheckFields, and the circle dialog adds its detail part through further hooks.
 * OnInitDialog sets up the spin fields first and then lets ExchangeData write the values into
 * them. OnOK refuses with one message at a time and moves the focus to the field concerned. A
 * measuring button sets `pick`, and OnOK then skips the checks, since the dialog will open again.
 */
#include "commands/draw/polygonal_dialogs.h"

#include <cmath>
#include <limits>
#include <string>

#include "commands/draw/box_dialogs.h"
#include "commands/draw/draw_kit.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

// Both tables are indexed by the plan number, 0 angle, 1 length and 2 count, so their order must
// match each other and the stored plan.
constexpr int kPlanRadios[3] = {CPolygonalOptionDlg::kByAngle, CPolygonalOptionDlg::kByLength,
                                CPolygonalOptionDlg::kByCount};
constexpr int kPlanFields[3] = {CPolygonalOptionDlg::kAngle, CPolygonalOptionDlg::kLength,
                                CPolygonalOptionDlg::kCount};

// A field's number; not a number when the text does not read.
double ReadNumber(const ui::DialogModel& dialog, int id) {
  double v = 0;
  // Infinity is treated like unreadable text, so callers need to test for NaN alone.
  if (!platform::ParseDoubleExact(dialog.Text(id), &v) || !std::isfinite(v))
    return std::numeric_limits<double>::quiet_NaN();
  return v;
}

// A field's integer; 0 when the text does not read, and one more than the
// most sides for any larger count.
int ReadCount(const ui::DialogModel& dialog, int id) {
  long n = 0;
  if (!platform::ParseLongExact(dialog.Text(id), &n)) return 0;
  // The limit is applied before the cast, so a long too large for an int cannot wrap into a valid
  // count.
  if (n > kMaxPolygonalSides) return kMaxPolygonalSides + 1;
  // A negative count becomes -1 and so stays apart from 0, which stands for unreadable text.
  return n < 0 ? -1 : static_cast<int>(n);
}

// Takes a readable number into `value`; an unreadable text keeps it.
void TakeNumber(const ui::DialogModel& dialog, int id, double* value) {
  const double v = ReadNumber(dialog, id);
  if (!std::isnan(v)) *value = v;
}

ui::DialogTemplate ChooserTemplate(int template_id, const char* caption, int width) {
  // The buttons stand in the order of the types 0, 1 and 2, because the command takes the choice
  // as the type without converting it.
  ui::DialogTemplate t = MakeModeChooserTemplate(
      template_id, caption,
      {{121, "半径固定(&F)"}, {122, "半径指定(&R)"}, {123, "３点指定(&3)"}});
  for (ui::ControlDecl& c : t.controls) c.width = width;
  return t;
}

}  // namespace

// ----- Choosers

const ui::DialogTemplate& CPArcDlg::Template(bool three_d) {
  // Both templates are built once and live on as statics, so the returned reference stays valid
  // for the dialog that is constructed from it.
  static const ui::DialogTemplate kPlain =
      ChooserTemplate(kTemplateId, "線分円弧", kButtonWidth);
  static const ui::DialogTemplate kThreeD =
      ChooserTemplate(kTemplateId, "線分円弧", static_cast<int>(kButtonWidth * 1.2));
  return three_d ? kThreeD : kPlain;
}

CPArcDlg::CPArcDlg(bool three_d) : CModeChooserDlg(Template(three_d)), three_d_(three_d) {}

void CPArcDlg::OnInitDialog() {
  CModeChooserDlg::OnInitDialog();
  // The prefix goes onto the template's caption, so a dialog opened twice does not collect it
  // twice.
  if (three_d_) SetCaption("3D" + Template(true).caption);
}

const ui::DialogTemplate& CPCircleDlg::Template() {
  static const ui::DialogTemplate kTemplate =
      ChooserTemplate(kTemplateId, "線分円", CPArcDlg::kButtonWidth);
  return kTemplate;
}

CPCircleDlg::CPCircleDlg(bool three_d) : CModeChooserDlg(Template()), three_d_(three_d) {}

void CPCircleDlg::OnInitDialog() {
  CModeChooserDlg::OnInitDialog();
  if (three_d_) SetCaption("3D" + Template().caption);
}

// ----- Values

PolygonalPlan PolygonalValues::Plan(double unit_ratio) const {
  // Only the side length carries a unit: 1000 with a unit ratio of 0.5 becomes 500, while angle
  // and count pass unchanged. A plan outside 0..2 is read as the plan by angle.
  PolygonalPlan p;
  p.plan = plan >= 0 && plan <= 2 ? plan : PolygonalPlan::kByAngle;
  p.circumscribe = circumscribe != 0;
  p.angle = angle;
  p.side_length = length * unit_ratio;
  p.side_count = side_count;
  return p;
}

// The other types get the radius from the clicked points, so the whole row, label and buttons
// included, goes away.
void ShowRadiusRow(ui::DialogModel& dialog, int type) {
  for (int id : {CPolygonalOptionDlg::kRadiusLabel, CPolygonalOptionDlg::kRadius,
                 CPolygonalOptionDlg::kRadiusEval, CPolygonalOptionDlg::kRadiusPick})
    ShowDlgItem(dialog, id, type == 0);
}

// ----- The common option dialog

CPolygonalOptionDlg::CPolygonalOptionDlg(const ui::DialogTemplate& dialog_template, Rules rules)
    : ui::CCommandDialog(dialog_template), rules_(rules) {
  place_at_cursor = 0;
}

void CPolygonalOptionDlg::AddRadiusAndPlanRows(std::vector<ui::ControlDecl>* controls,
                                               bool circumscribe_in_plans, bool polyline_box) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  constexpr unsigned kOwner = ui::kControlOwnerDrawn;
  const ui::ControlDecl rows[] = {
      {ControlKind::Label, kRadiusLabel, "半径(&D)"},
      {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
      {ControlKind::Button, kRadiusEval, "A", "", kRow},
      {ControlKind::Button, kRadiusPick, "図面", "measure the radius", kRow | kOwner},
      {ControlKind::GroupBegin, kMethodBox, "作図方法"},
      {ControlKind::Radio, kByAngle, "角度(&A)"},
      {ControlKind::SpinEdit, kAngle, "", "central angle of a side", kRow},
      {ControlKind::Button, kAngleEval, "A", "", kRow},
      {ControlKind::Button, kAnglePick, "図面", "measure the angle", kRow | kOwner},
      {ControlKind::Radio, kByLength, "長さ(&L)"},
      {ControlKind::SpinEdit, kLength, "", "side length", kRow},
      {ControlKind::Button, kLengthEval, "A", "", kRow},
      {ControlKind::Button, kLengthPick, "図面", "measure the side length", kRow | kOwner},
      {ControlKind::Radio, kByCount, "辺数(&N)"},
      {ControlKind::SpinEdit, kCount, "", "number of sides", kRow},
      {ControlKind::Button, kCountEval, "A", "", kRow},
  };
  controls->insert(controls->end(), std::begin(rows), std::end(rows));
  // The circle dialog passes false and places the same control in its detail part. Either way
  // kCircumscribe exists once, and ExchangeData handles it without asking.
  if (circumscribe_in_plans)
    controls->push_back({ControlKind::CheckBox, kCircumscribe, "円に外接する(&T)"});
  controls->push_back({ControlKind::GroupEnd, -1, ""});
  AddGroupRow(controls, kGroupRow);
  if (polyline_box)
    controls->push_back({ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"});
}

void CPolygonalOptionDlg::OnInitDialog() {
  const RealField fields[] = {{kRadius, values.radius_step, kLengthTemplates},
                              {kAngle, values.angle_step, kAngleTemplates},
                              {kLength, values.length_step, kLengthTemplates}};
  SetUpRealFields(*this, fields);
  Spin(kRadius).minimum = 0;
  Spin(kLength).minimum = 0;
  // The limit comes from the rules: 360 degrees for an arc, 180 for a circle.
  Spin(kAngle).SetRange(0, rules_.largest_angle);
  ui::SpinEditState& count = Spin(kCount);
  count.SetValueType(ui::kSpinInteger);
  count.int_step = values.side_step;
  count.template_kind = kCountTemplates;
  count.SetRange(rules_.fewest_sides, kMaxPolygonalSides);
  ui::SpinEditState& group = Spin(kGroupNo);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = values.group_step;
  group.minimum = 0;
  // Looking for a free group number needs a document to search.
  SetEnabled(kGroupFree, doc != nullptr);
  // The hook runs before UpdateData, so that the fields of a derived dialog are set up when their
  // values are written.
  SetUpMoreFields();
  UpdateData(false);
  const int type = values.type >= 0 && values.type <= 2 ? values.type : 0;
  // The dialog is kept across openings: the suffix goes onto the template's
  // caption, not onto the one the last opening left.
  SetCaption(dialog_template().caption + std::string(platform::MessageText(kTypeSuffix + type)));
  ShowRadiusRow(*this, type);
  // With the radius row hidden, the field of the chosen plan is the first one worth typing in.
  if (type != 0 && values.plan >= 0 && values.plan <= 2) RequestFocus(kPlanFields[values.plan]);
}

// Saving is lenient: a field that does not read or is out of range keeps its former value. That
// matters when a measuring button closes the dialog half filled, as no check has run then. The
// result is true in both directions; refusing is left to OnOK.
bool CPolygonalOptionDlg::ExchangeData(bool save) {
  PolygonalValues& v = values;
  if (!save) {
    for (int p = 0; p < 3; ++p) SetChecked(kPlanRadios[p], p == v.plan);
    ExchangeDouble(false, kRadius, &v.radius);
    ExchangeDouble(false, kAngle, &v.angle);
    ExchangeDouble(false, kLength, &v.length);
    SetText(kCount, platform::FormatC("%d", v.side_count));
    SetText(kGroupNo, platform::FormatC("%d", v.group_no));
  } else {
    for (int p = 0; p < 3; ++p)
      if (Checked(kPlanRadios[p])) v.plan = p;
    // The values are checked by OK itself; here what reads is taken.
    TakeNumber(*this, kRadius, &v.radius);
    TakeNumber(*this, kAngle, &v.angle);
    TakeNumber(*this, kLength, &v.length);
    const int n = ReadCount(*this, kCount);
    // With fewest_sides 3, a typed 2 is dropped here and the earlier count stays.
    if (n >= rules_.fewest_sides && n <= kMaxPolygonalSides) v.side_count = n;
    long g = 0;
    if (platform::ParseLongExact(Text(kGroupNo), &g) && g >= 0 && g <= kMaxGroup)
      v.group_no = static_cast<int>(g);
  }
  ExchangeCheck(save, kCircumscribe, &v.circumscribe);
  ExchangeCheck(save, kGroupCheck, &v.group_on);
  ExchangeCheck(save, kGroupCont, &v.group_cont);
  // A template can be built without the polyline box, and the stored choice then stays as it is.
  if (HasControl(kPolyline)) ExchangeCheck(save, kPolyline, &v.polyline);
  ExchangeMore(save);
  return true;
}

void CPolygonalOptionDlg::OnControlChanged(int id) {
  TickGroupOnEdit(*this, kGroupRow, id);
}

void CPolygonalOptionDlg::OnCommand(int id) {
  switch (id) {
    case kRadiusEval: EvaluateField(*this, kRadius); break;
    case kAngleEval: EvaluateField(*this, kAngle); break;
    case kLengthEval: EvaluateField(*this, kLength); break;
    case kCountEval: EvaluateField(*this, kCount, true); break;
    case kRadiusPick: CloseToMeasure(*this, &pick, PolygonalPick::kRadius); break;
    case kAnglePick: CloseToMeasure(*this, &pick, PolygonalPick::kAngle); break;
    case kLengthPick: CloseToMeasure(*this, &pick, PolygonalPick::kLength); break;
    case kGroupPick: CloseToMeasure(*this, &pick, PolygonalPick::kGroup); break;
    case kGroupFree: TakeFreeGroup(*this, doc, kGroupRow, false); break;
    default: break;
  }
}

// Maps a refused message to the field to correct. An empty text leaves what was typed and only
// moves the focus; field 0 means there is nothing to correct.
CPolygonalOptionDlg::Correction CPolygonalOptionDlg::CorrectionOf(int message) const {
  if (message == rules_.angle) return {kAngle, "0"};
  if (message == rules_.length) return {kLength, "0"};
  if (message == rules_.radius) return {kRadius, "0"};
  if (message == rules_.radius_length) return {kLength, ""};
  if (message == rules_.group) return {kGroupNo, ""};
  if (message == rules_.too_few) return {kCount, rules_.fewest_sides == 2 ? "2" : "3"};
  if (message == rules_.too_many) {
    // Too many sides can come from any plan. The count itself is replaced, but under the other
    // plans the angle or length that produced the sides gets the focus and keeps its text.
    if (Checked(kByCount)) return {kCount, "10000"};
    return {Checked(kByAngle) ? kAngle : kLength, ""};
  }
  return {};
}

void CPolygonalOptionDlg::OnOK() {
  if (pick == PolygonalPick::kNone) {
    int plan = -1;
    for (int p = 0; p < 3; ++p)
      if (Checked(kPlanRadios[p])) plan = p;
    // Without a chosen plan there is nothing to check, and the dialog stays open.
    if (plan < 0) return;
    PolygonalPlan fields;
    fields.plan = plan;
    fields.angle = ReadNumber(*this, kAngle);
    fields.side_length = ReadNumber(*this, kLength);
    fields.side_count = ReadCount(*this, kCount);
    // Unreadable numbers arrive here as NaN and an unreadable count as 0, so the check sees them
    // instead of the older values still held in `values`. Radius and length are both in the units
    // of the fields; no unit ratio is applied.
    int message = CheckFields(values.type, ReadNumber(*this, kRadius), fields);
    // Later checks run only after the earlier ones pass, so one press of OK shows one message.
    if (message == 0) message = CheckMoreFields();
    long g = 0;
    // The group number is checked only when the group box is ticked.
    if (message == 0 && Checked(kGroupCheck) && platform::ParseLongExact(Text(kGroupNo), &g) &&
        (g < 0 || g > kMaxGroup))
      message = rules_.group;
    if (message != 0) {
      RefuseWithMessage(message);
      const Correction c = CorrectionOf(message);
      if (c.field != 0) {
        if (*c.text) SetText(c.field, c.text);
        RequestFocus(c.field);
      }
      // Returning before the base OnOK keeps the dialog open for the correction.
      return;
    }
  }
  // The steps are kept in the spin fields and not by ExchangeData, so they are read back here,
  // after the checks and before the dialog closes.
  values.radius_step = Spin(kRadius).real_step;
  values.angle_step = Spin(kAngle).real_step;
  values.length_step = Spin(kLength).real_step;
  values.side_step = Spin(kCount).int_step;
  values.group_step = Spin(kGroupNo).int_step;
  ReadMoreSteps();
  ui::CCommandDialog::OnOK();
}

// ----- Dialog 151

const ui::DialogTemplate& CPArcOptionDlg::Template() {
  // The template is built on first use, which also makes it available to the constructor that
  // passes it to the base.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "線分円弧";
    AddRadiusAndPlanRows(&t.controls, true);
    t.controls.push_back({ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

CPArcOptionDlg::CPArcOptionDlg() : CPArcOptionDlg(Template()) {}

// The last two rules allow an arc two sides and a side angle up to 360 degrees; the numbers before
// them are messages.
CPArcOptionDlg::CPArcOptionDlg(const ui::DialogTemplate& dialog_template)
    : CPolygonalOptionDlg(dialog_template,
                          {43108, 43109, 43110, 43113, 43111, 43112, 43114, 2, 360}) {}

int CPArcOptionDlg::CheckFields(int type, double radius, const PolygonalPlan& plan) const {
  return CheckPolygonalArcValues(type, radius, plan);
}

// ----- Dialog 150

const ui::DialogTemplate& CPCircleOptionDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "線分円";
    AddRadiusAndPlanRows(&t.controls, false);
    const ui::ControlDecl detail[] = {
        {ControlKind::Picture, kSeparator, "", "the top of the detail part"},
        {ControlKind::CheckBox, kSqueeze, "縦倍率(&B)"},
        {ControlKind::SpinEdit, kRatio, "", "vertical ratio", kRow},
        {ControlKind::Button, kRatioEval, "A", "", kRow},
        {ControlKind::Button, kRatioPick, "図面", "measure the ratio", kRow | kOwner},
        {ControlKind::CheckBox, kRotate, "回転角(&K)"},
        {ControlKind::Button, kRotateZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kRotateSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRotation, "", "rotation", kRow},
        {ControlKind::Button, kRotationEval, "A", "", kRow},
        {ControlKind::Button, kRotationPick, "図面", "measure the rotation", kRow | kOwner},
        {ControlKind::CheckBox, kCircumscribe, "円に外接する(&T)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>"},
    };
    t.controls.insert(t.controls.end(), std::begin(detail), std::end(detail));
    return t;
  }();
  return kTemplate;
}

CPCircleOptionDlg::CPCircleOptionDlg() : CPCircleOptionDlg(Template()) {}

// A closed figure needs at least three sides, and a side may span up to 180 degrees.
CPCircleOptionDlg::CPCircleOptionDlg(const ui::DialogTemplate& dialog_template)
    : CPolygonalOptionDlg(dialog_template,
                          {43089, 43090, 43091, 43095, 43092, 43093, 43096, 3, 180}) {}

// Squeezing is passed as off, because the ratio has its own turn in CheckMoreFields once these
// fields are sound.
int CPCircleOptionDlg::CheckFields(int type, double radius, const PolygonalPlan& plan) const {
  return CheckPolygonalCircleValues(type, radius, plan, false, 1.0);
}

int CPCircleOptionDlg::CheckMoreFields() const {
  if (!Checked(kSqueeze)) return 0;
  // Only the ratio is in question here. Type 1, radius 0 and a default plan take the place of the
  // fields that CheckFields has already passed.
  return CheckPolygonalCircleValues(1, 0, PolygonalPlan{}, true, ReadNumber(*this, kRatio));
}

CPolygonalOptionDlg::Correction CPCircleOptionDlg::CorrectionOf(int message) const {
  // The angle and the ratio keep their text.
  if (message == 43089) return {kAngle, ""};
  if (message == 43094) return {kRatio, ""};
  return CPolygonalOptionDlg::CorrectionOf(message);
}

void CPCircleOptionDlg::SetUpMoreFields() {
  const RealField fields[] = {{kRatio, values.ratio_step, kRateTemplates},
                              {kRotation, values.rotation_step, kAngleTemplates}};
  SetUpRealFields(*this, fields);
  // The rotation gets no such minimum, as it can be negative.
  Spin(kRatio).minimum = 0;
}

void CPCircleOptionDlg::ExchangeMore(bool save) {
  if (!save) {
    ExchangeDouble(false, kRatio, &values.ratio);
    ExchangeDouble(false, kRotation, &values.rotation);
    // The dialog receives fresh values at each opening, so the detail part is shown or hidden anew
    // to match them.
    ApplyDetail();
  } else {
    TakeNumber(*this, kRatio, &values.ratio);
    TakeNumber(*this, kRotation, &values.rotation);
  }
  ExchangeCheck(save, kSqueeze, &values.squeeze);
  ExchangeCheck(save, kRotate, &values.rotate);
}

void CPCircleOptionDlg::ReadMoreSteps() {
  values.ratio_step = Spin(kRatio).real_step;
  values.rotation_step = Spin(kRotation).real_step;
}

// Hiding the detail part does not switch it off: ExchangeMore reads the hidden boxes and fields
// too, so a ticked squeeze still counts. The button's text names the opposite of the present
// state.
void CPCircleOptionDlg::ApplyDetail() {
  const bool shown = values.detail != 0;
  SetText(kDetail, platform::MessageText(shown ? kHideDetail : kShowDetail));
  for (int id : {kSeparator, kSqueeze, kRatio, kRatioEval, kRatioPick, kRotate, kRotateZero,
                 kRotateSign, kRotation, kRotationEval, kRotationPick, kCircumscribe})
    ShowDlgItem(*this, id, shown);
}

void CPCircleOptionDlg::OnControlChanged(int id) {
  CPolygonalOptionDlg::OnControlChanged(id);
  // With this setting off, typing a value leaves the boxes alone and the user has to tick them.
  if (!EditCheckOn()) return;
  if (id == kRatio) SetChecked(kSqueeze, true);
  if (id == kRotation) SetChecked(kRotate, true);
}

void CPCircleOptionDlg::OnCommand(int id) {
  static constexpr FieldButtons kRows[] = {{kRatio, 0, 0, 0, 0, kRatioEval},
                                           {kRotation, 0, 0, kRotateZero, kRotateSign,
                                            kRotationEval}};
  // The shared handler gets the id first; the switch sees what it did not take.
  if (PressFieldButton(*this, id, kRows)) return;
  switch (id) {
    case kDetail:
      // The flag changes in `values` at once, not through ExchangeMore. After a cancel it is lost,
      // because the next opening copies the command's values over it.
      values.detail = !values.detail;
      ApplyDetail();
      return;
    case kRatioPick: CloseToMeasure(*this, &pick, PolygonalPick::kRatio); return;
    case kRotationPick: CloseToMeasure(*this, &pick, PolygonalPick::kRotation); return;
    default: CPolygonalOptionDlg::OnCommand(id); return;
  }
}

}  // namespace commands::draw
