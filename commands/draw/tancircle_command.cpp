/*
 * Draws a circle that touches picked lines, circles or arcs. Start leads to the option dialog or,
 * in mode 1, straight to picking; OnPoint takes one figure per step and, after the last, has
 * Construct compute the candidates. ChosenCircle then selects one by the pointer position, for the
 * preview and for the circle that AddCircle stores. Entries of picked_, points_, lines_ and
 * circles_ below step_ are the ones in use. Measuring the radius closes the dialog, and
 * OnInputDone asks for it again.
 */
#include "commands/draw/tancircle_command.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "command/command_app.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

// The index is the kind, so this order has to match CTanCircl's constants 0, 1 and 2.
constexpr int kKindRadios[3] = {CTanCirclDlg::kThreeLines, CTanCirclDlg::kTwoCircles,
                                CTanCirclDlg::kTwoLines};

}  // namespace

// ----- Dialog

const ui::DialogTemplate& CTanCirclDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "接円";
    t.controls = {
        {ControlKind::GroupBegin, -1, "接円の種類"},
        {ControlKind::Radio, kThreeLines, "3接線指示(&3)"},
        {ControlKind::Radio, kTwoCircles, "2接円半径指示(&C)"},
        {ControlKind::Radio, kTwoLines, "2接線半径指示(&L)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "半径(&D)："},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, kRadiusEval, "A", "", kRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius in the drawing",
         kRow | ui::kControlOwnerDrawn},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CTanCirclDlg::CTanCirclDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CTanCirclDlg::OnInitDialog() {
  ui::SpinEditState& s = Spin(kRadius);
  s.SetValueType(ui::kSpinReal);
  s.int_step = radius_step;
  s.template_kind = kAngleTemplates;
  UpdateData(false);
  // Looks at the radios, so they have to be filled from kind first.
  EnableRadius();
}

bool CTanCirclDlg::ExchangeData(bool save) {
  // Saving takes the kind alone; OnOK parses the radius text itself and stores it.
  if (save) {
    kind = CheckedKind();
    return true;
  }
  for (int k = 0; k < 3; ++k) SetChecked(kKindRadios[k], k == kind);
  ExchangeDouble(false, kRadius, &radius);
  return true;
}

int CTanCirclDlg::CheckedKind() const {
  for (int k = 0; k < 3; ++k)
    if (Checked(kKindRadios[k])) return k;
  return -1;
}

void CTanCirclDlg::EnableRadius() {
  const bool on = CheckedKind() == 1 || CheckedKind() == 2;
  for (int id : {kRadius, kRadiusEval, kRadiusPick}) SetEnabled(id, on);
}

void CTanCirclDlg::OnControlChanged(int id) {
  for (int radio : kKindRadios) {
    // Clearing a radio may report a change too; the Checked test ignores it, so just the newly
    // checked one clears the others.
    if (id != radio || !Checked(id)) continue;
    for (int other : kKindRadios)
      if (other != id) SetChecked(other, false);
    EnableRadius();
  }
}

void CTanCirclDlg::OnCommand(int id) {
  if (id == kRadiusEval) EvaluateField(*this, kRadius);
  if (id == kRadiusPick) CloseToMeasure(*this, &pick, TanCirclePick::kRadius);
}

void CTanCirclDlg::OnOK() {
  radius_step = Spin(kRadius).int_step;
  // The text reads as the C library reads a number: what does not read
  // counts as 0.
  const double v = platform::ParseDouble(Text(kRadius));
  const int checked = CheckedKind();
  // Three lines need no radius, so for that kind a text such as "abc" passes and stores 0. The
  // other two kinds need a finite value above 0; the negated test also turns away NaN.
  if (checked < 0 || ((checked == 1 || checked == 2) && !(std::isfinite(v) && v > 0))) {
    platform::ErrorBeep();
    RequestFocus(kRadius);
    return;
  }
  UpdateData(true);
  // A value that is not finite gets this far just for three lines, and then the former radius
  // stays.
  if (std::isfinite(v)) radius = v;
  ui::CCommandDialog::OnOK();
}

// ----- Command

CTanCircl::CTanCircl() : dialog_(std::make_unique<CTanCirclDlg>()) {}
CTanCircl::~CTanCircl() = default;

std::vector<SettingBinding> CTanCircl::Settings() {
  return {{"Type", &kind_, 0}, {"Radius", &radius_, 0}, {"Increment", &radius_step_, 1}};
}

int CTanCircl::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // The spin step defaults to the arc command's (its integer part).
  if (command::CommandApp* app = command::TheCommandApp()) {
    const double arc_step = app->GetProfileDouble("Arc", "Increment", radius_step_);
    // The bound keeps the cast to int within range; a step of 2.7 becomes 2.
    if (std::isfinite(arc_step) && std::fabs(arc_step) < 1e9)
      radius_step_ = static_cast<int>(arc_step);
  }
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  if (kind_ < 0 || kind_ > 2) kind_ = 0;
  if (!std::isfinite(radius_)) radius_ = 0;
  view_ = view;
  doc_ = document;
  start_mode_ = mode;
  step_ = 0;
  pick_ = TanCirclePick::kNone;
  // Mode 1 picks three lines without a dialog, while modes 2 and 3 merely preset the kind the
  // dialog opens with.
  if (mode == 1) {
    kind_ = kThreeLines;
    BeginStep();
    return 0;
  }
  if (mode == 2) kind_ = kTwoCircles;
  if (mode == 3) kind_ = kTwoLines;
  RequestOptionDialog();
  return 0;
}

int CTanCircl::ShowOptionDialog() {
  CTanCirclDlg& d = *dialog_;
  d.kind = kind_;
  d.radius = radius_;
  d.radius_step = radius_step_;
  d.pick = TanCirclePick::kNone;
  ShowCommandDialog(*this, d);
  return 0;
}

int CTanCircl::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  const CTanCirclDlg& d = *dialog_;
  kind_ = d.kind >= 0 && d.kind <= 2 ? d.kind : 0;
  radius_ = d.radius;
  radius_step_ = d.radius_step;
  // Also runs when the dialog closed to measure. The measured radius arrives later and is saved
  // when the dialog is confirmed again.
  SaveSettings(kSection, Settings());
  pick_ = d.pick;
  // Cleared so that a later plain OK is not taken for another request to measure.
  dialog_->pick = TanCirclePick::kNone;
  step_ = 0;
  if (pick_ == TanCirclePick::kRadius) {
    RequestMeasure(*this, Measure::kDistance);
    return 0;
  }
  BeginStep();
  return 0;
}

void CTanCircl::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  // If no measurement is taken the former radius stays, and the dialog is asked for in both cases.
  if (pick_ == TanCirclePick::kRadius && TakeMeasurement(result, Measure::kDistance, doc_, &value))
    radius_ = value;
  pick_ = TanCirclePick::kNone;
  RequestOptionDialog();
}

// ----- Steps

void CTanCircl::BeginStep() {
  StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  row.only_this_document = step_ >= 1;
  if (step_ == LastStep()) {
    row.prompt = kPromptDirection;
    if (kind_ != kThreeLines) {
      // The bands run from the two circle centres or from the two picked points on the lines.
      // Three lines show the preview circle without bands.
      row.shape = command::kShapeTwoLines2D;
      row.anchor = kind_ == kTwoCircles ? circles_[0].centre : points_[0];
      row.second_anchor = kind_ == kTwoCircles ? circles_[1].centre : points_[1];
    }
    // Builds the preview for the pointer's last known position, so a circle shows before the next
    // move.
    const Circle2d shown = ChosenCircle({request_.world.x, request_.world.y});
    MakeCurvePreview(doc_, preview_, geometry::OBJ_CIRCLE, shown.centre.x, shown.centre.y,
                     shown.radius, 0, 360);
    row.preview = preview_;
    row.preview_count = 2;
  } else {
    // The two-line kind reaches just the first two prompts, since its last step is 2.
    static constexpr int kLinePrompts[3] = {kPromptLine1, kPromptLine2, kPromptLine3};
    row.prompt = kind_ == kTwoCircles ? (step_ == 0 ? kPromptFigure1 : kPromptFigure2)
                                      : kLinePrompts[step_];
    BandFromPicks(&row, step_, points_);
  }
  PostStep(*this, &request_, row, doc_);
}

int CTanCircl::PickFigure(command::CommandView* view) {
  const Point2d p{request_.world.x, request_.world.y};
  if (kind_ == kTwoCircles)
    return PickFigureAt(view, p, command::kPickCircles | command::kPickArcs);
  // A polyline stands for its picked segment, which must be a line.
  const int index = PickFigureAt(view, p, command::kPickLines | command::kPickPolylines);
  // A picked polyline segment that is not a line counts as a miss.
  if (index < 0 || !doc_ || doc_->RecordAt(index)->type() != geometry::OBJ_LINE) return -1;
  return index;
}

void CTanCircl::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    if (step_ == 0) {
      // False for three lines started by mode 1, where no dialog came before the first step.
      BackFromFirstStep(*this, !(kind_ == kThreeLines && start_mode_ == 1));
      return;
    }
    // Stepping back drops all picks: from step 2 the first figure is asked for again, not the
    // second.
    step_ = 0;
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // From the second step on the answers keep to the drawing of the first
  // line or circle: the figures of another drawing's window are not the
  // ones picked so far, whose record indexes they do not share.
  if (step_ >= 1 && view && view->Document() && view->Document() != doc_) {
    BeginStep();
    return;
  }
  // Has to come before the picking below: at the last step, 3 or 2, step_ would index past the end
  // of picked_ or circles_.
  if (step_ == LastStep()) {
    // The circle at the click itself, not at the last move.
    AddCircle(ChosenCircle(p));
    return;
  }
  if (view) {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  }
  const int index = PickFigure(view);
  bool repeated = false;
  // Picking the same record twice repeats the step. Two segments of one polyline are different
  // records and may both be picked.
  for (int k = 0; k < step_; ++k) repeated = repeated || picked_[k] == index;
  if (index < 0 || repeated) {
    BeginStep();
    return;
  }
  picked_[step_] = index;
  points_[step_] = p;
  const geometry::PrimitiveRecord* head = doc_->RecordAt(index);
  // The first two points serve as band anchors in later steps, so they are moved from the click
  // onto the figure. The third anchors nothing.
  if (step_ < 2) ProjectPointOntoFigure(head, &points_[step_]);
  if (kind_ == kTwoCircles) {
    circles_[step_] = CircleOfRecord(head);
  } else {
    lines_[step_] = LineOfRecord(head);
  }
  // Three lines advance from steps 0 and 1 and construct at step 2; the other kinds advance from 0
  // and construct at 1.
  if (step_ + 1 < LastStep()) {
    ++step_;
    BeginStep();
    return;
  }
  switch (Construct()) {
    case Construction::kOffered: step_ = LastStep(); break;
    // Construct has left step_ at the step to ask again.
    case Construction::kRefused: break;
    // The dialog has been asked for, so no point request is posted; picking resumes once it is
    // confirmed.
    case Construction::kDialog: return;
  }
  BeginStep();
}

CTanCircl::Construction CTanCircl::Construct() {
  auto refuse = [this](int message, int next_step) {
    platform::ShowMessage(message, platform::kMbOk);
    step_ = next_step;
    return Construction::kRefused;
  };
  switch (kind_) {
    case kThreeLines:
      three_lines_ = CirclesTangentToThreeLines(lines_[0], lines_[1], lines_[2]);
      switch (three_lines_.status) {
        case ThreeLineStatus::kOk: return Construction::kOffered;
        // Back to step 1: the first line is kept and the second is asked for again. Without a
        // tangent circle all three are picked anew.
        case ThreeLineStatus::kAllParallel: return refuse(kMessageAllParallel, 1);
        case ThreeLineStatus::kNoTangent: return refuse(kMessageNoTangent, 0);
        case ThreeLineStatus::kConcurrent:
          // Three lines through one point touch no circle: the third line
          // again.
          platform::ErrorBeep();
          return Construction::kRefused;
      }
      return Construction::kRefused;
    case kTwoCircles:
      // radius_ is in entered units and the picked figures in drawing units: a radius of 5 with a
      // ratio of 1000 works as 5000. The product is kept because ChosenCircle needs the radius the
      // centres were computed with.
      working_radius_ = radius_ * UnitRatio(doc_);
      two_circles_ = TangentCirclesOfTwoCircles(circles_[0], circles_[1], working_radius_);
      if (two_circles_.status == TwoFigureStatus::kOk) return Construction::kOffered;
      platform::ShowMessage(two_circles_.status == TwoFigureStatus::kRadiusTooSmall
                                ? kMessageTooSmall
                                : kMessageTooLarge,
                            platform::kMbOk);
      // The dialog again, to change the radius.
      step_ = 0;
      RequestOptionDialog();
      return Construction::kDialog;
    default: {
      working_radius_ = radius_ * UnitRatio(doc_);
      TangentFigure a, b;
      a.is_line = b.is_line = true;
      a.line = lines_[0];
      b.line = lines_[1];
      two_lines_ = CirclesTangentToTwoFigures(a, b, working_radius_);
      // A status of kOk with no candidates is refused as well, so the last step has a circle to
      // offer.
      if (two_lines_.status == TwoFigureStatus::kOk && two_lines_.count() > 0)
        return Construction::kOffered;
      return refuse(two_lines_.status == TwoFigureStatus::kParallel ? kMessageParallel
                                                                    : kMessageNoTangent,
                    0);
    }
  }
}

Circle2d CTanCircl::ChosenCircle(Point2d cursor) const {
  switch (kind_) {
    case kThreeLines: return ChooseThreeLineCircle(three_lines_, cursor);
    case kTwoCircles: return {ChooseTwoCircleCentre(two_circles_, cursor), working_radius_};
    default: {
      const std::optional<Point2d> c = ChooseTwoFigureCentre(two_lines_, cursor);
      // Without a centre the radius is 0, which AddCircle turns away.
      return {c.value_or(Point2d{}), c ? working_radius_ : 0};
    }
  }
}

void CTanCircl::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  const Circle2d c = ChosenCircle({request_.world.x, request_.world.y});
  namespace f = geometry::fields::circle;
  // Just the centre and radius follow the pointer; the rest of the records stays as BeginStep made
  // it.
  Set(preview_, f::x, c.centre.x);
  Set(preview_, f::y, c.centre.y);
  Set(preview_, f::r, c.radius);
}

void CTanCircl::AddCircle(const Circle2d& circle) {
  const bool usable = std::isfinite(circle.centre.x) && std::isfinite(circle.centre.y) &&
                      std::isfinite(circle.radius) && circle.radius > 0;
  // step_ is left at the last step, so the candidates remain and another click can choose.
  if (!usable) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const int index =
      doc_ ? doc_->AddCircle(circle.centre.x, circle.centre.y, circle.radius, 0, 0) : -1;
  // Back to the first figure, with kind and radius kept. CommitOrEnd gets -1 when there is no
  // drawing, and its result decides whether picking goes on.
  step_ = 0;
  if (CommitOrEnd(*this, doc_, index)) BeginStep();
}

}  // namespace commands::draw
