/*
 * Draws points, lines or curves that divide a distance, an angle, the stretch between two points
 * or a single figure into equal parts. Start loads the settings and opens the dialog or goes
 * straight to BeginStep, which posts the input for the current method and step_. OnPoint hands the
 * answer to the handler of the method, which gathers figures or points, computes the new figures
 * and passes them to AddAndGoOn. Done then returns to step 0 with the same settings. Between two
 * clicks first_ names the held figure and held_ its drawing.
 */
#include "commands/edit/divide_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/line_to_arc.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

// Compounds the picks look into: 3D polylines by their segments, block
// references, packages and 3D hole records by their members.
constexpr std::uint32_t kCompounds = view::pick::kPick3DPoly | view::pick::kPickBlock |
                                     view::pick::kPickPackage | view::pick::kPick3DHole;

using command::Point2d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;
namespace point = geometry::fields::point;

constexpr char kSection[] = "Divide";

bool IsCurve(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}

bool IsStraight(int type) { return type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE; }

// A line, or a 3D line by its x and y.
Segment SegmentOf(const PrimitiveRecord* r) {
  namespace line3d = geometry::fields::line3d;
  // The heights are dropped, as the division is computed in the plan.
  if (r->type() == geometry::OBJ_3DLINE)
    return {{Get(r, line3d::x1), Get(r, line3d::y1)}, {Get(r, line3d::x2), Get(r, line3d::y2)}};
  return {{Get(r, line::x1), Get(r, line::y1)}, {Get(r, line::x2), Get(r, line::y2)}};
}

// A 3D line with equal x and equal y at both ends: nothing to divide in
// the plan.
bool StandsUpright(const PrimitiveRecord* r) {
  if (r->type() != geometry::OBJ_3DLINE) return false;
  const Segment s = SegmentOf(r);
  return s.a.x == s.b.x && s.a.y == s.b.y;
}

// Two curve records that are the same curve (centre and radius, or radii
// and rotation, within 1e-6).
bool SameCurve(const PrimitiveRecord* a, const PrimitiveRecord* b) {
  // Start and end angles are not compared, so two arcs of one circle count as the same curve. The
  // centre is read through the circle fields for ellipses too, and the caller makes sure that both
  // types are equal.
  auto near = [](double x, double y) { return std::fabs(x - y) < 1e-6; };
  if (!near(Get(a, circle::x), Get(b, circle::x)) || !near(Get(a, circle::y), Get(b, circle::y)))
    return false;
  if (a->type() == geometry::OBJ_CIRCLE || a->type() == geometry::OBJ_ARC)
    return near(Get(a, circle::r), Get(b, circle::r));
  return near(Get(a, ellipse::xr), Get(b, ellipse::xr)) &&
         near(Get(a, ellipse::yr), Get(b, ellipse::yr)) &&
         near(Get(a, ellipse::rotate), Get(b, ellipse::rotate));
}

}  // namespace

// The bindings point at the members of this object, so it has to outlive them, and loading through
// them changes it directly.
std::vector<draw::SettingBinding> DivideSettings::Bindings() {
  return {{"Type", &Type, 0},         {"DivideNum", &DivideNum, 2}, {"Line", &Line, 0},
          {"Length", &Length, 1000},  {"Side", &Side, 0},           {"Increment", &Increment, 1},
          {"IncrementL", &IncrementL, 1}};
}

// An unknown method becomes 0, the distance. Only the method and the count are corrected; the
// other settings stay as loaded.
void DivideSettings::Clamp() {
  if (Type < 0 || Type > 3) Type = 0;
  DivideNum = std::clamp(DivideNum, kMinDivisions, kMaxDivisions);
}

// ----- Dialog 131

const ui::DialogTemplate& CDivideDlg::Template(int id) {
  auto build = [](int template_id) {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = template_id;
    t.caption = template_id == kTemplate3DId ? "等分割(3D)" : "等分割";
    t.controls = {
        {ControlKind::GroupBegin, -1, "分割方法"},
        {ControlKind::Radio, kMethods[0], "距離(&D)"},
        {ControlKind::Radio, kMethods[1], "角度(&A)", "", kRow},
        {ControlKind::Radio, kMethods[2], template_id == kTemplate3DId ? "２点間(&B)" : "２点間(&S)",
         "", kRow},
        {ControlKind::Radio, kMethods[3], "プリミティブ(&P)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "分割数(&N)"},
        {ControlKind::SpinEdit, kCount, "", "number of parts", kRow},
        {ControlKind::Button, kCountEval, "A", "", kRow},
        {ControlKind::Button, kTwo, "2", "", kRow},
        {ControlKind::CheckBox, kLine, "線分長(&L)"},
        {ControlKind::Button, kZero, "0", "", kRow | kOwner},
        {ControlKind::SpinEdit, kLength, "", "mark length", kRow},
        {ControlKind::Button, kLengthEval, "A", "", kRow},
        {ControlKind::Button, kPick, "図面", "measure the length in the drawing", kRow | kOwner},
        {ControlKind::CheckBox, kSide, "偏心(&H)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  };
  // Both pages are built once and then shared by all dialogs. Any id other than the 3D one gets
  // the 2D page.
  static const ui::DialogTemplate k2D = build(kTemplateId);
  static const ui::DialogTemplate k3D = build(kTemplate3DId);
  return id == kTemplate3DId ? k3D : k2D;
}

CDivideDlg::CDivideDlg(int template_id) : ui::CCommandDialog(Template(template_id)) {}

// The position in kMethods is the method number stored in Type. With no radio checked the result
// is -1, which callers treat as no change.
int CDivideDlg::Method() const {
  for (int m = 0; m < 4; ++m)
    if (Checked(kMethods[m])) return m;
  return -1;
}

void CDivideDlg::EnableByMethod() {
  const int method = Method();
  if (method < 0) return;
  // Only the two-point and primitive methods draw marks, so the mark length, its buttons and the
  // offset box are of use only to them.
  const bool on = method >= 2;
  for (int id : {kLine, kLength, kLengthEval, kPick, kSide}) SetEnabled(id, on);
  // The 3D page leaves its "0" button usable whatever the method.
  SetEnabled(kZero, on || dialog_template().id == kTemplate3DId);
}

void CDivideDlg::OnInitDialog() {
  pick = false;
  ui::SpinEditState& count = Spin(kCount);
  count.SetValueType(ui::kSpinInteger);
  count.int_step = values.Increment;
  count.template_kind = draw::kCountTemplates;
  draw::SetUpRealFields(*this, std::vector<draw::RealField>{
                                   {kLength, values.IncrementL, draw::kLengthTemplates}});
  // The fields are set up before they are filled, and the radios are filled before EnableByMethod
  // reads them.
  UpdateData(false);
  EnableByMethod();
}

bool CDivideDlg::ExchangeData(bool save) {
  DivideSettings& v = values;
  ExchangeCheck(save, kLine, &v.Line);
  ExchangeCheck(save, kSide, &v.Side);
  if (!save) {
    for (int m = 0; m < 4; ++m) SetChecked(kMethods[m], m == v.Type);
    ExchangeInt(false, kCount, &v.DivideNum);
    ExchangeDouble(false, kLength, &v.Length);
    return true;
  }
  if (Method() >= 0) v.Type = Method();
  // A count that cannot be read leaves the earlier value, and one out of range is clamped. This
  // matters when the dialog closes for a measurement, since OnOK then checks nothing.
  long count = 0;
  if (platform::ParseLongExact(Text(kCount), &count))
    v.DivideNum = static_cast<int>(std::clamp<long>(count, kMinDivisions, kMaxDivisions));
  double length = 0;
  if (platform::ParseDoubleExact(Text(kLength), &length) && std::isfinite(length)) v.Length = length;
  return true;
}

void CDivideDlg::OnCommand(int id) {
  switch (id) {
    case kTwo:
      UserSetText(kCount, "2");
      RequestFocus(kCount);
      break;
    case kZero: UserSetText(kLength, "0"); break;
    case kCountEval: draw::EvaluateField(*this, kCount, true); break;
    case kLengthEval: draw::EvaluateField(*this, kLength); break;
    case kPick:
      // Set before OnOK, which reads it to decide whether to check the fields.
      pick = true;
      OnOK();  // closes without checks
      break;
    default:
      for (int m : kMethods)
        if (id == m) EnableByMethod();
      break;
  }
}

void CDivideDlg::OnControlChanged(int id) {
  for (int m : kMethods) {
    if (id != m || !Checked(id)) continue;
    // One method at a time.
    for (int other : kMethods)
      if (other != id) SetChecked(other, false);
    EnableByMethod();
  }
  if (!draw::EditCheckOn()) return;
  // Editing the length or turning on the offset also checks the line box, because neither has an
  // effect while it is off.
  if (id == kLength || (id == kSide && Checked(kSide))) SetChecked(kLine, true);
}

void CDivideDlg::OnOK() {
  if (!pick) {
    long count = 0;
    if (!platform::ParseLongExact(Text(kCount), &count) || count < kMinDivisions) {
      SetText(kCount, "2");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageCount, platform::kMbOk);
      RequestFocus(kCount);
      return;
    }
    if (count > kMaxDivisions) {
      SetText(kCount, "64000");
      platform::ErrorBeep();
      RequestFocus(kCount);
      return;
    }
    const std::string text = Text(kLength);
    double length = 0;
    // The length is checked only where it will be used: methods 2 and 3 with the line box on.
    // Writing the test as !(length >= 0) refuses a NaN as well as negative numbers.
    if (Method() >= 2 && Checked(kLine) && !text.empty() &&
        (!platform::ParseDoubleExact(text, &length) || !(length >= 0) ||
         length > kLargestRadius)) {
      SetText(kLength, "0");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageLength, platform::kMbOk);
      RequestFocus(kLength);
      return;
    }
  }
  // The step widths may have been changed in the spin fields, so they are read back along with the
  // values.
  values.Increment = Spin(kCount).int_step;
  values.IncrementL = Spin(kLength).real_step;
  ui::CCommandDialog::OnOK();
}

// ----- The command

CDivide::CDivide(int template_id) : dialog_(std::make_unique<CDivideDlg>(template_id)) {}
CDivide::~CDivide() = default;

int CDivide::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  // A "図面" close skips the dialog's checks, so the stored count may be
  // anything.
  s_.Clamp();
  step_ = 0;
  cycler_.Reset();
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CDivide::End() {
  // The highlight has to go while first_ still names the held figure and before the base class
  // ends the command.
  if (step_ > 0) Highlight(false);
  step_ = 0;
  dialog_->pick = false;
  return command::CCommand::End();
}

int CDivide::ShowOptionDialog() {
  // The dialog works on a copy, so s_ changes only when OptionDialogClosed takes the values over.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CDivide::OptionDialogClosed(int result) {
  if (!draw::TakeDialogValues(*this, result, dialog_->values, &s_, kSection)) return 0;
  s_.Clamp();
  cycler_.Reset();
  // The pick flag stays set during the measurement, so that OnInputDone can tell the measured
  // length from other input.
  if (dialog_->pick) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  step_ = 0;
  BeginStep();
  return 1;
}

void CDivide::OnInputDone(int result, command::CommandView* view) {
  if (dialog_->pick) {
    dialog_->pick = false;
    draw::TakeMeasuredValue(*this, result, draw::Measure::kDistance, view, &s_.Length);
    return;
  }
  RequestOptionDialog();
}

// The first figure is held from the second step on (not by the two-point
// method, which holds none).
int CDivide::OnUndo(int) {
  // An Undo that would take away the held figure is refused, because first_ would then refer to a
  // record that is gone. OnRedo makes the same test in the other direction.
  return RefuseUndoWhileHeld(s_.Type != 2 && step_ > 0 &&
                             UndoTakesAway(held_.document(), first_.index, false));
}

int CDivide::OnRedo(int) {
  return RefuseUndoWhileHeld(s_.Type != 2 && step_ > 0 &&
                             UndoTakesAway(held_.document(), first_.index, true));
}

void CDivide::Highlight(bool on) {
  document::COrvaneDoc* doc = held_.document();
  // The index is checked against the current record count, since the drawing may have changed
  // since the pick.
  if (!doc || s_.Type == 2 || first_.index < 0 || first_.index >= doc->used_count()) return;
  doc->HighlightPrimitive(first_.index, on ? 1 : 0, document::kR2CopyPen);
  // Drawing the figure once more restores its normal look after the highlight.
  if (!on) doc->DrawPrimitive(first_.index, 1);
}

void CDivide::BeginStep() {
  draw::StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  const bool line_on = s_.Line != 0;
  switch (s_.Type) {
    case 0:
    case 1:
      if (step_ == 0) {
        row.prompt = s_.Type == 0 ? kPromptPointOrLine : kPromptLineOrCurve;
      } else {
        row.prompt = first_.type == geometry::OBJ_POINT ? kPromptPoint : kPromptLine;
        row.shape = command::kShapeLine2D;
        row.anchor = first_.nearest;
        row.only_this_document = true;
      }
      break;
    case 2:
      row.snap = 1;
      row.input_kind = command::kKindPoint2D;
      if (step_ == 0) {
        row.prompt = kPromptFirst;
      } else if (step_ == 1) {
        row.prompt = kPromptSecond;
        row.shape = command::kShapeLine2D;
        row.anchor = {p1_.x, p1_.y};
      } else {
        row.prompt = kPromptBase;
        row.shape = command::kShapeTwoLines2D;
        row.anchor = {p1_.x, p1_.y};
        row.second_anchor = {p2_.x, p2_.y};
        // With marks of a set length the third click only chooses a side, so it needs no snap.
        // Without them it is the base point the marks run to, and snapping stays on.
        if (line_on) {
          row.snap = 0;
          row.input_kind = command::kKindSelect;
        }
      }
      if (step_ > 0) row.only_this_document = true;
      break;
    default:
      if (step_ == 0) {
        row.prompt = kPromptLineOrCurve;
      } else {
        row.prompt = kPromptBase;
        row.shape = command::kShapeLine2D;
        row.anchor = first_.nearest;
        row.only_this_document = true;
        // The reverse of the two-point case: the row starts without snap, and a base point turns
        // it on.
        if (!line_on) {
          row.snap = 1;
          row.input_kind = command::kKindPoint2D;
        }
      }
      break;
  }
  if (step_ > 0 && s_.Type != 2 && segment_count_ > 0) {
    // The count includes the end marker that HoldFirst puts after the segment.
    row.preview = segment_;
    row.preview_count = segment_count_ + 1;
  }
  draw::PostStep(*this, &request_, row, document());
}

bool CDivide::PickFigure(command::CommandView* view, Point2d p, std::uint32_t mask, bool cycle,
                         Picked* out) {
  PickCycler once;
  int member = 0;
  // Only the first pick of a division uses cycler_, so repeated clicks can step through
  // overlapping figures. The others use a fresh cycler that remembers nothing.
  int index = PickFigureWithCycling(view, p, mask, cycle ? cycler_ : once, &member, 3);
  if (index < 0) return false;
  document::COrvaneDoc* doc = view->Document();
  // Compounds stand for the member under the point.
  for (int depth = 0; depth < kMaxCompoundDepth; ++depth) {
    // -1 means the hit is not a compound and the search is done; a lower value refuses the pick.
    // Otherwise the search goes on from the returned start, and the depth limit stops endless
    // nesting.
    const int start = CompoundPickStart(*doc, index, true);
    if (start == -1) break;
    if (start < 0) return false;
    index = PickFigureWithCycling(view, p, mask, once, &member, 3, start);
    if (index < 0) return false;
  }
  const PrimitiveRecord* head = doc->RecordAt(index);
  const PrimitiveRecord* r = head;
  if (head->type() == geometry::OBJ_POLYLINE) {
    // Polylines of other kinds than 0 and 1 are refused. For the accepted ones the record used is
    // the segment that was hit, not the head.
    const int kind = Get(head, geometry::fields::polyline::polyid);
    if (kind != 0 && kind != 1) return false;
    r = head + member;
  } else if (head->type() == geometry::OBJ_3DPOLY) {
    r = head + member;
  } else {
    member = 0;
  }
  switch (r->type()) {
    case geometry::OBJ_POINT:
      out->nearest = {Get(r, point::x), Get(r, point::y)};
      out->foot = {out->nearest.x, out->nearest.y, Get(r, point::h)};
      break;
    case geometry::OBJ_LINE:
      // A line is refused only if both differences are below 1e-6. One from (0, 0) to (0, 5)
      // passes, although its x difference is 0.
      if (std::fabs(Get(r, line::x2) - Get(r, line::x1)) < 1e-6 &&
          std::fabs(Get(r, line::y2) - Get(r, line::y1)) < 1e-6)
        return false;
      break;
    case geometry::OBJ_3DLINE: {
      namespace line3d = geometry::fields::line3d;
      if (std::fabs(Get(r, line3d::x2) - Get(r, line3d::x1)) < 1e-6 &&
          std::fabs(Get(r, line3d::y2) - Get(r, line3d::y1)) < 1e-6 &&
          std::fabs(Get(r, line3d::z2) - Get(r, line3d::z1)) < 1e-6)
        return false;
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      // Written as a negated comparison so that a NaN radius is refused too.
      if (!(Get(r, circle::r) >= 1e-6)) return false;
      break;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (!(Get(r, ellipse::xr) >= 1e-6) || !(Get(r, ellipse::yr) >= 1e-6)) return false;
      break;
    default:
      return false;
  }
  out->index = index;
  out->member = member;
  out->type = r->type();
  // This points into the drawing's own records and holds only until they change. FirstStillThere
  // renews it before a later step reads it.
  out->record = r;
  out->pick = p;
  if (r->type() != geometry::OBJ_POINT) {
    command::Point3d foot;
    command::CommandPicks* picks = view->Picks();
    // The number of records from the head to the end of the drawing, so that the search for the
    // nearest point has a limit.
    const int available = view->Document()->used_count() - index;
    if (picks && picks->NearestPointOnEntity(head, available, member, p, &foot)) {
      out->nearest = {foot.x, foot.y};
      out->foot = foot;
    } else {
      out->nearest = p;
      out->foot = {p.x, p.y, 0};
    }
  }
  return true;
}

// The length is entered in dialog units, and the ratio converts it to drawing units.
double CDivide::MarkLength() const { return s_.Length * draw::UnitRatio(document()); }

MarkOptions CDivide::Marks(bool left_or_inside, Point2d base, bool to_base) const {
  MarkOptions o;
  o.length = MarkLength();
  o.left_or_inside = left_or_inside;
  o.base = base;
  // The order decides: a base point wins over everything, then the offset, then a positive length.
  // With the offset off and a length of 0, plain points are placed.
  if (to_base)
    o.mark = DivisionMark::kToBase;
  else if (s_.Side != 0)
    o.mark = DivisionMark::kOneSided;
  else if (o.length > 0)
    o.mark = DivisionMark::kCentred;
  else
    o.mark = DivisionMark::kPoints;
  return o;
}

std::vector<NewFigure> CDivide::MarkPicked(const Picked& figure, const MarkOptions& options) const {
  if (IsStraight(figure.type)) {
    const Segment s = SegmentOf(figure.record);
    return MarkSegment(s.a, s.b, s_.DivideNum, options);
  }
  return MarkCurve(figure.record, s_.DivideNum, options);
}

bool CDivide::AddFigures(const std::vector<NewFigure>& figures) {
  document::COrvaneDoc* doc = document();
  bool opened = false;
  for (const NewFigure& f : figures) {
    // The undo step opens with the first figure, so an empty list leaves no empty step, and all
    // the figures of one division go back together.
    if (!opened) {
      doc->BeginUndoStep();
      opened = true;
    }
    int index = -1;
    switch (f.type) {
      case geometry::OBJ_POINT: index = doc->AddPoint(f.p1.x, f.p1.y, 0, 0); break;
      case geometry::OBJ_LINE: index = doc->AddLine(f.p1.x, f.p1.y, f.p2.x, f.p2.y, 0, 0); break;
      case geometry::OBJ_CIRCLE: index = doc->AddCircle(f.cx, f.cy, f.a, 0, 0); break;
      case geometry::OBJ_ARC: index = doc->AddArc(f.cx, f.cy, f.a, f.start, f.end, 0, 0); break;
      case geometry::OBJ_ELLIPSE:
        index = doc->AddEllipse(f.cx, f.cy, f.a, f.b, f.rotation, 0, 0);
        break;
      case geometry::OBJ_EARC:
        index = doc->AddEllipticArc(f.cx, f.cy, f.a, f.b, f.rotation, f.start, f.end, 0, 0);
        break;
      default: continue;
    }
    // Figures added before the failure stay in the drawing. The command has ended by the time
    // false is returned, so the caller must not post another step.
    if (index < 0) {
      Highlight(false);
      step_ = 0;
      EndWithMessage(kMessageFull);
      return false;
    }
    doc->MarkPrimitiveCreated(index, 1);
    doc->DrawPrimitive(index, 1);
    doc->SetModifiedFlag(true);
  }
  return true;
}

void CDivide::HoldFirst(command::CommandView* view) {
  view->SetLastPoint({first_.nearest.x, first_.nearest.y, 0});
  step_ = 1;
  segment_count_ = 0;
  // A member above 0 is one segment of a polyline, and highlighting the head would light up the
  // whole figure.
  if (first_.member > 0) {
    // The segment alone is shown, as the rubber-band record.
    const int n = first_.type == geometry::OBJ_ARC ? 2 : 1;
    // An arc takes two records. At index 10 and member 3, records 13 and 14 are read, so at least
    // 15 must be in use.
    if (first_.index + first_.member + n <= document()->used_count()) {
      for (int k = 0; k < n; ++k) segment_[k] = first_.record[k];
      // The copied record may carry another record count, so it is set to the number actually
      // copied before the end marker is added.
      segment_[0].set_nrec(static_cast<std::uint16_t>(n));
      segment_[n] = geometry::EndMarkerRecord();
      segment_count_ = n;
    }
  }
  // Without a separate segment, the whole figure is highlighted in the drawing instead.
  if (segment_count_ == 0) Highlight(true);
  BeginStep();
}

// Between two clicks the drawing may have changed. The figure must still be live and the held
// record of the same type; then the pointer is renewed, otherwise the division starts again at
// step 0.
bool CDivide::FirstStillThere() {
  document::COrvaneDoc* doc = document();
  const int at = first_.index + first_.member;
  if (at < doc->used_count() && geometry::IsLive(*doc->RecordAt(first_.index)) &&
      doc->RecordAt(at)->type() == first_.type) {
    first_.record = doc->RecordAt(at);
    return true;
  }
  step_ = 0;
  platform::ErrorBeep();
  BeginStep();
  return false;
}

void CDivide::AddAndGoOn(const std::vector<NewFigure>& figures) {
  if (AddFigures(figures)) Done();
}

void CDivide::Done() {
  step_ = 0;
  segment_count_ = 0;
  cycler_.Reset();
  BeginStep();
}

void CDivide::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // A held first figure is its drawing's: an answer from another drawing's
  // window binds the command back there and divides nothing. The two-point
  // method holds no figure.
  const bool from_held = step_ == 0 || s_.Type == 2 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    Highlight(false);
    // The two-point method goes back from the base point to the second point; all other steps
    // return to the first.
    step_ = s_.Type == 2 && step_ == 2 ? 1 : 0;
    BeginStep();
    return;
  }
  // This test comes after the step back, so a right click works in any window, while a left click
  // outside the held drawing only repeats the request.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  if (s_.Type == 2) return OnPointsPoint(view);
  if (s_.Type == 3) return OnPrimitivePoint(view);
  OnTwoFigurePoint(view);
}

void CDivide::OnTwoFigurePoint(command::CommandView* view) {
  using namespace view::pick;
  const command::InputRequest& r = request_;
  const Point2d p{r.world.x, r.world.y};
  const std::uint32_t curves = kPickCircle | kPickArc | kPickEllipse | kPickEllipticArc;
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (doc) {
      SetView(view);
      SetDocument(doc);
      held_.Hold(*this);
    }
    std::uint32_t mask = kPickLine | kPick3DLine | curves | kPickPolyline | kCompounds;
    // Points can be divided only by distance, as an angle needs a line or a curve.
    if (s_.Type == 0) mask |= kPickPoint;
    if (!doc || !PickFigure(view, p, mask, true, &first_)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // A single curve already defines its angle, so no second figure is asked for.
    if (s_.Type == 1 && IsCurve(first_.type))
      AddAndGoOn(DivideCurveRadially(first_.record, s_.DivideNum));
    else
      HoldFirst(view);
    return;
  }
  if (!FirstStillThere()) return;
  // By default the second figure must be straight. For distances the mask narrows to the first
  // figure's type, and arcs also allow polylines, whose segments may be arcs.
  std::uint32_t mask = kPickLine | kPick3DLine | kPickPolyline | kPick3DPoly | kPick3DHole;
  if (s_.Type == 0) {
    switch (first_.type) {
      case geometry::OBJ_POINT: mask = kPickPoint; break;
      case geometry::OBJ_CIRCLE: mask = kPickCircle; break;
      case geometry::OBJ_ARC: mask = kPickArc | kPickPolyline; break;
      case geometry::OBJ_ELLIPSE: mask = kPickEllipse; break;
      case geometry::OBJ_EARC: mask = kPickEllipticArc | kPickPolyline; break;
      default: break;
    }
  }
  mask |= kPickBlock | kPickPackage;
  // Refused are a missed pick, the same record twice, a curve paired with another type or with an
  // equal curve, and a line paired with something not straight. The first figure stays held, so
  // only the second is asked for again.
  if (!PickFigure(view, p, mask, false, &second_) || second_.record == first_.record ||
      (IsCurve(first_.type) &&
       (second_.type != first_.type || SameCurve(first_.record, second_.record))) ||
      (IsStraight(first_.type) && !IsStraight(second_.type))) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  Highlight(false);
  std::vector<NewFigure> figures;
  if (first_.type == geometry::OBJ_POINT) {
    figures = DividePoints(first_.nearest, second_.nearest, s_.DivideNum);
  } else if (IsCurve(first_.type)) {
    figures = DivideBetweenCurves(first_.record, second_.record, s_.DivideNum);
  } else {
    // The segments are copies, so whatever PairLines does to them leaves the lines in the drawing
    // as they are.
    Segment a = SegmentOf(first_.record), b = SegmentOf(second_.record);
    PairLines(&a, first_.nearest, &b, second_.nearest);
    figures = s_.Type == 0 ? DivideBetweenLines(a, b, s_.DivideNum)
                           : DivideBetweenLinesByAngle(a, b, s_.DivideNum, draw::CtrlHeld(r));
  }
  AddAndGoOn(figures);
}

void CDivide::OnPointsPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const Point2d p1{p1_.x, p1_.y}, p2{p2_.x, p2_.y};
  if (step_ == 0) {
    if (view && view->Document()) {
      SetView(view);
      SetDocument(view->Document());
    }
    p1_ = r.world;
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    // Only an exact match in x and y is refused, since the two points would give no direction to
    // divide along.
    if (r.world.x == p1_.x && r.world.y == p1_.y) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    p2_ = r.world;
    // Centred marks need neither a side nor a base point, so the second click already completes
    // the division.
    if (s_.Line != 0 && s_.Side == 0 && MarkLength() >= 0) {
      AddAndGoOn(MarkSegment({p1_.x, p1_.y}, {p2_.x, p2_.y}, s_.DivideNum, Marks(false, {}, false)));
      return;
    }
    step_ = 2;
    BeginStep();
    return;
  }
  // The third click means one of two things: with the line box on it picks the side of the marks,
  // otherwise it is the base point.
  MarkOptions options;
  if (s_.Line != 0)
    options = Marks(IsLeftOfLineInView(view, p1_, p2_, r.view_point) != 0, {}, false);
  else
    options = Marks(false, {r.world.x, r.world.y}, true);
  AddAndGoOn(MarkSegment(p1, p2, s_.DivideNum, options));
}

void CDivide::OnPrimitivePoint(command::CommandView* view) {
  using namespace view::pick;
  const command::InputRequest& r = request_;
  const Point2d p{r.world.x, r.world.y};
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (doc) {
      SetView(view);
      SetDocument(doc);
      held_.Hold(*this);
    }
    const std::uint32_t mask = kPickLine | kPick3DLine | kPickCircle | kPickArc | kPickEllipse |
                               kPickEllipticArc | kPickPolyline | kCompounds;
    // The upright test reads first_.record, so it must come after a successful pick.
    if (!doc || !PickFigure(view, p, mask, true, &first_) || StandsUpright(first_.record)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // Centred marks are complete after the pick alone; a side or a base point needs the figure
    // held for one more click.
    if (s_.Line != 0 && s_.Side == 0)
      AddAndGoOn(MarkPicked(first_, Marks(false, {}, false)));
    else
      HoldFirst(view);
    return;
  }
  if (!FirstStillThere()) return;
  Highlight(false);
  MarkOptions options;
  if (s_.Line != 0) {
    bool side = false;
    // For a straight figure the side is left or right of the line as seen in the view; for a curve
    // it is inside or outside.
    if (IsStraight(first_.type)) {
      const Segment s = SegmentOf(first_.record);
      side = IsLeftOfLineInView(view, {s.a.x, s.a.y, 0}, {s.b.x, s.b.y, 0}, r.view_point) != 0;
    } else {
      side = IsInsideCurve(first_.record, p) != 0;
    }
    options = Marks(side, {}, false);
  } else {
    options = Marks(false, p, true);
  }
  AddAndGoOn(MarkPicked(first_, options));
}

}  // namespace commands::edit
