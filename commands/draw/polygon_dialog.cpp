/*
 * Builds and runs the polygon options dialog, whose public members carry the values in and out.
 * OnInitDialog prepares the spin fields and fills them, and OnOK checks the texts and refuses bad
 * ones before the base class accepts. ExchangeData refuses nothing: text it cannot use leaves the
 * member as it was. That matters when a measuring button has set pick, because OnOK then skips its
 * checks.
 */
#include "commands/draw/polygon_dialog.h"

#include <cmath>
#include <string>

#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

// Group numbers from 0 to this value are accepted, in ExchangeData and OnOK alike.
constexpr int kMaxGroupNumber = 65535;
// Half the largest double: a larger radius or side overflows the polygon.
constexpr double kLargestLength = 8.988465674311579e307;
// The index is the value of method, so the order must stay fixed radius, radius by point, fixed
// side.
constexpr int kMethodRadios[3] = {CRPolygonDlg::kFixedRadius, CRPolygonDlg::kRadiusByPoint,
                                  CRPolygonDlg::kFixedSide};

// A length that is typed, finite, greater than 0 and not too large.
bool UsableLength(const std::string& text) {
  double v = 0;
  return platform::ParseDoubleExact(text, &v) && std::isfinite(v) && v > 0 &&
         v <= kLargestLength;
}

}  // namespace

const ui::DialogTemplate& CRPolygonDlg::Template() {
  // Built by the lambda on the first call and shared by later ones.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "多角形";
    t.controls = {
        {ControlKind::Label, -1, "辺数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of sides", kRow},
        {ControlKind::Button, kSidesEval, "A", "", kRow},
        {ControlKind::GroupBegin, -1, "作図方法"},
        {ControlKind::Radio, kFixedRadius, "半径固定(&F)"},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, kRadiusEval, "A", "", kRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius", kRow | kOwner},
        {ControlKind::Radio, kRadiusByPoint, "半径指定(&S)"},
        {ControlKind::Radio, kFixedSide, "辺長固定(&L)"},
        {ControlKind::SpinEdit, kSide, "", "side length", kRow},
        {ControlKind::Button, kSideEval, "A", "", kRow},
        {ControlKind::Button, kSidePick, "図面", "measure the side length", kRow | kOwner},
        {ControlKind::GroupEnd, -1, ""},
    };
    // Added at this point so that the group controls stand in the list after the sizing methods
    // and before the check boxes and buttons.
    AddGroupRow(&t.controls, kGroupRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"},
        {ControlKind::CheckBox, kSideMiddle, "辺の中点方向を指示(&M)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CRPolygonDlg::CRPolygonDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// Clears place_at_cursor like the public constructor, so a derived dialog with its own layout
// begins the same way.
CRPolygonDlg::CRPolygonDlg(const ui::DialogTemplate& layout) : ui::CCommandDialog(layout) {
  place_at_cursor = 0;
}

void CRPolygonDlg::OnInitDialog() {
  ui::SpinEditState& n = Spin(kSides);
  n.SetValueType(ui::kSpinInteger);
  n.int_step = sides_step;
  n.SetRange(3, kMaxSides);
  for (const auto& [id, step] : {std::pair{kRadius, radius_step}, std::pair{kSide, side_step}}) {
    ui::SpinEditState& s = Spin(id);
    s.SetValueType(ui::kSpinReal);
    s.real_step = step;
    s.template_kind = kLengthTemplates;
    // The range includes 0, but UsableLength wants more than 0, so ExchangeData does not take a 0
    // left in the field.
    s.SetRange(0, kLargestLength);
  }
  // No range is set for the group number; its limits are applied when the text is read.
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = group_step;
  SetEnabled(kGroupFree, doc != nullptr);
  // Comes last, once the types, steps and ranges of the fields are in place.
  UpdateData(false);
}

bool CRPolygonDlg::ExchangeData(bool save) {
  if (!save) {
    for (int m = 0; m < 3; ++m) SetChecked(kMethodRadios[m], m == method);
    SetText(kSides, platform::FormatC("%d", sides));
    SetText(kGroupNo, platform::FormatC("%d", group_no));
  } else {
    // If no radio button is checked, method keeps its value.
    for (int m = 0; m < 3; ++m)
      if (Checked(kMethodRadios[m])) method = m;
  }
  ExchangeCheck(save, kSideMiddle, &side_middle);
  ExchangeCheck(save, kGroupCheck, &group_on);
  ExchangeCheck(save, kGroupCont, &group_cont);
  ExchangeCheck(save, kPolyline, &polyline);
  // Loading only; when saving, the lengths go through UsableLength below instead.
  if (!save) {
    ExchangeDouble(false, kRadius, &radius);
    ExchangeDouble(false, kSide, &side);
    return true;
  }
  // The numbers are checked by OK itself; here only what reads is taken.
  long n = 0;
  // A text such as "2" or "abc" leaves sides at its previous value.
  if (platform::ParseLongExact(Text(kSides), &n) && n >= 3 && n <= kMaxSides)
    sides = static_cast<int>(n);
  double v = 0;
  // UsableLength only answers yes or no, so the text is parsed again to get the number.
  if (UsableLength(Text(kRadius)) && platform::ParseDoubleExact(Text(kRadius), &v)) radius = v;
  if (UsableLength(Text(kSide)) && platform::ParseDoubleExact(Text(kSide), &v)) side = v;
  // An empty field does not parse and keeps the old number, which fits OnOK letting an empty group
  // number pass.
  if (platform::ParseLongExact(Text(kGroupNo), &n) && n >= 0 && n <= kMaxGroupNumber)
    group_no = static_cast<int>(n);
  return true;
}

void CRPolygonDlg::OnControlChanged(int id) {
  TickGroupOnEdit(*this, kGroupRow, id);
}

void CRPolygonDlg::OnCommand(int id) {
  switch (id) {
    case kSidesEval: EvaluateField(*this, kSides, true); break;
    case kRadiusEval: EvaluateField(*this, kRadius); break;
    case kSideEval: EvaluateField(*this, kSide); break;
    // CRPolygon reads pick after the dialog has closed, to know which length the measured distance
    // replaces.
    case kRadiusPick: CloseToMeasure(*this, &pick, PolygonPick::kRadius); break;
    case kSidePick: CloseToMeasure(*this, &pick, PolygonPick::kSide); break;
    case kGroupFree: TakeFreeGroup(*this, doc, kGroupRow, false); break;
    default: break;
  }
}

void CRPolygonDlg::OnOK() {
  // With a measurement pending the texts may still be unfinished, so they are not checked; usable
  // ones are taken and the rest keep their old values.
  if (pick == PolygonPick::kNone) {
    long n = 0;
    const bool counted = platform::ParseLongExact(Text(kSides), &n);
    if (!counted || n < 3) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageSides, platform::kMbOk);
      SetText(kSides, "3");
      RequestFocus(kSides);
      return;
    }
    // Too many sides are cut to the limit with a beep and no message: 12000 becomes 10000, and the
    // dialog stays open for another OK.
    if (n > kMaxSides) {
      platform::ErrorBeep();
      SetText(kSides, platform::FormatC("%d", kMaxSides));
      RequestFocus(kSides);
      return;
    }
    // Only the length the chosen method uses is checked. With the radius given by point the id is
    // 0 and neither is, so a bad text there does not block OK.
    const int length_id = Checked(kFixedRadius) ? kRadius : Checked(kFixedSide) ? kSide : 0;
    if (length_id != 0 && !UsableLength(Text(length_id))) {
      platform::ErrorBeep();
      platform::ShowMessage(length_id == kRadius ? kMessageRadius : kMessageSide,
                            platform::kMbOk);
      // The 0 put in fails the same check, so OK is refused until a real length is entered or
      // another method chosen.
      SetText(length_id, "0");
      RequestFocus(length_id);
      return;
    }
    // An unticked group or an empty number is let through unchecked.
    if (Checked(kGroupCheck) && !Text(kGroupNo).empty()) {
      long g = -1;
      if (!platform::ParseLongExact(Text(kGroupNo), &g) || g < 0 || g > kMaxGroupNumber) {
        platform::ErrorBeep();
        platform::ShowMessage(kMessageGroup, platform::kMbOk);
        RequestFocus(kGroupNo);
        return;
      }
    }
  }
  // The increments are read back from the spin controls only after the checks, so a refused OK
  // leaves the members as they were. CRPolygon copies them into its settings afterwards.
  sides_step = Spin(kSides).int_step;
  radius_step = Spin(kRadius).real_step;
  side_step = Spin(kSide).real_step;
  group_step = Spin(kGroupNo).int_step;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
