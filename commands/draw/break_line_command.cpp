/*
 * Runs the command as a cycle of dialog, clicks and commits. Start reads the settings and goes to
 * the dialog or the first step; OptionDialogClosed checks and saves the options, then either
 * requests a measurement, whose result OnInputDone brings back to the dialog, or calls BeginStep.
 * BeginStep posts the request for the current step and OnPoint answers it, in two-point mode
 * through OnTwoPoints, otherwise through OnPrimitive. The held points and the buffer serve both
 * preview and commit, so UpdateRubberBand and the clicks work on the same state.
 */
#include "commands/draw/break_line_command.h"

#include <cmath>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;

constexpr int kTwoPoints = 1;

bool Finite(Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

CHadan::CHadan() : dialog_(std::make_unique<CHadanDlg>()) {}
CHadan::~CHadan() = default;

// The same list is used at the start and for saving, so key, member and default of an option stand
// in one place. A new option also has to be copied in ShowOptionDialog and OptionDialogClosed.
std::vector<SettingBinding> CHadan::Settings() {
  return {{"LengthChk", &length_on_, 0}, {"WidthChk", &width_on_, 0},
          {"Line", &input_mode_, 0},     {"Figure", &figure_, 0},
          {"Length", &length_, 1000.0},  {"Width", &width_, 1000.0},
          {"Radius", &ratio_, 0.8},      {"LengthInc", &length_step_, 1.0},
          {"WidthInc", &width_step_, 1.0}};
}

int CHadan::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // Stored values may be out of range: an unknown figure becomes 0, and an input mode other than
  // two points becomes primitive mode.
  if (figure_ < 0 || figure_ > 3) figure_ = 0;
  if (input_mode_ != kTwoPoints) input_mode_ = 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  p1_ = p2_ = direction_ = middle_ = {};
  pick_ = BreakLinePick::kNone;
  ClearBuffer();
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

// ----- Dialog

int CHadan::ShowOptionDialog() {
  CHadanDlg& d = *dialog_;
  d.length_on = length_on_;
  d.width_on = width_on_;
  d.length = length_;
  d.width = width_;
  d.ratio = ratio_;
  d.input_mode = input_mode_;
  d.figure = figure_;
  d.length_step = length_step_;
  d.width_step = width_step_;
  // Cleared so that a measuring button from an earlier showing is not taken for a new request.
  d.pick = BreakLinePick::kNone;
  ShowCommandDialog(*this, d);
  return 0;
}

// Figure 3 depends on the ratio alone, so its length and width are not checked. For the strokes a
// negative width passes, as it merely mirrors the symbol.
int CHadan::CheckValues() const {
  if (figure_ == 3) return ratio_ >= 0.5 && ratio_ < 1.0 ? 0 : kMessageRatio;
  if (length_on_ && !(length_ > 0)) return kMessagePositive;
  if (width_on_ && (width_ == 0 || !std::isfinite(width_))) return kMessageNonZero;
  // An infinite length passes the test for a positive one, and a length that is switched off is
  // not tested there at all; both cases are caught here.
  if (!std::isfinite(length_)) return kMessagePositive;
  return 0;
}

int CHadan::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  const CHadanDlg& d = *dialog_;
  length_on_ = d.length_on;
  width_on_ = d.width_on;
  length_ = d.length;
  width_ = d.width;
  ratio_ = d.ratio;
  input_mode_ = d.input_mode;
  figure_ = d.figure;
  length_step_ = d.length_step;
  width_step_ = d.width_step;
  pick_ = d.pick;
  dialog_->pick = BreakLinePick::kNone;
  // A measuring button closes the dialog before the values need to be complete, so the check waits
  // until the dialog is confirmed without one.
  if (pick_ == BreakLinePick::kNone) {
    if (const int message = CheckValues()) {
      platform::ShowMessage(message, platform::kMbOk);
      // The refused values stay in the members but are not saved, since SaveSettings comes later.
      RequestOptionDialog();
      return 0;
    }
  }
  SaveSettings(kSection, Settings());
  step_ = 0;
  if (pick_ != BreakLinePick::kNone) {
    RequestMeasure(*this, Measure::kDistance);
    return 0;
  }
  BeginStep();
  return 0;
}

void CHadan::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  if (pick_ != BreakLinePick::kNone && TakeMeasurement(result, Measure::kDistance, doc_, &value)) {
    if (pick_ == BreakLinePick::kLength) {
      PutMeasuredValue(value, &length_, &length_on_);
    } else {
      PutMeasuredValue(value, &width_, &width_on_);
    }
  }
  // The dialog comes back whether or not the measurement succeeded; a failed one leaves the values
  // as they were.
  pick_ = BreakLinePick::kNone;
  RequestOptionDialog();
}

// ----- Building

BreakLineShape CHadan::Shape() const {
  BreakLineShape s;
  s.figure = figure_;
  s.length_on = length_on_;
  s.width_on = width_on_;
  s.length = length_;
  s.width = width_;
  s.arc_ratio = ratio_;
  s.unit_ratio = UnitRatio(doc_);
  s.primitive_mode = input_mode_ != kTwoPoints;
  // p2_ doubles as the foot in primitive mode, so OnPrimitive must set it before calling this. In
  // two-point mode BuildFigure ignores it.
  s.foot = p2_;
  s.direction = direction_;
  return s;
}

PrimitiveRecord CHadan::Pen() const {
  PrimitiveRecord pen{};
  if (doc_) doc_->GetCurrentAttributes(&pen);
  return pen;
}

void CHadan::ClearBuffer() {
  for (PrimitiveRecord& r : buffer_) r = geometry::EndMarkerRecord();
}

int CHadan::Build() {
  ClearBuffer();
  BreakLineShape shape = Shape();
  const int result = BuildFigure(&shape, Pen(), buffer_, p1_, p2_);
  // The length option switches the width on, as the command keeps it.
  width_on_ = shape.width_on;
  return result;
}

// ----- Steps

void CHadan::BeginStep() {
  StepRow row;
  if (input_mode_ != kTwoPoints) {
    step_ = 0;
    row.prompt = kPromptSelect;
    row.input_kind = command::kKindSelect;
  } else if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else {
    // Removes the symbol of the previous step, so that the preview starts empty.
    ClearBuffer();
    row.prompt = step_ == 1 ? kPromptSecond : kPromptDirection;
    row.snap = step_ == 1 ? 1 : 0;
    row.input_kind = step_ == 1 ? command::kKindPoint2D : command::kKindSelect;
    row.shape = command::kShapeLine2D;
    row.anchor = step_ == 1 ? p1_ : middle_;
    row.preview = buffer_;
    const bool both = length_on_ && length_ > 0 && width_on_ && width_ != 0;
    row.preview_count = figure_ == 3 || step_ == 2 ? 6 : both ? 7 : 5;
    row.only_this_document = true;
  }
  PostStep(*this, &request_, row, doc_);
}

void CHadan::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    // Going back from the third click also returns to the first point, not to the second.
    if (input_mode_ == kTwoPoints && step_ > 0) {
      step_ = 0;
      BeginStep();
      return;
    }
    step_ = 0;
    BackFromFirstStep(*this, true);
    return;
  }
  if (!Finite({request_.world.x, request_.world.y})) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (input_mode_ == kTwoPoints) {
    OnTwoPoints(view);
  } else {
    OnPrimitive(view);
  }
}

void CHadan::OnTwoPoints(command::CommandView* view) {
  const Point2d p{request_.world.x, request_.world.y};
  if (step_ == 0) {
    p1_ = p;
    step_ = 1;
    // The drawing is fixed by the first click; later clicks in another one just post the step
    // again.
    if (view) {
      view_ = view;
      if (view->Document()) doc_ = view->Document();
    }
    if (doc_) doc_->Compact();
    BeginStep();
    return;
  }
  if (view && view->Document() && view->Document() != doc_) {
    BeginStep();
    return;
  }
  if (step_ == 1) {
    // Coinciding points give the symbol no direction, so the step is repeated with the first point
    // kept.
    if (p.x == p1_.x && p.y == p1_.y) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    p2_ = p;
    direction_ = p;
    // Figure 3 needs a third click for its side and loop; the other figures are built at once.
    if (figure_ == 3) {
      step_ = 2;
      middle_ = {(p1_.x + p2_.x) / 2, (p1_.y + p2_.y) / 2};
      BeginStep();
      return;
    }
  } else {
    direction_ = p;
  }
  const int count = Build();
  step_ = 0;
  // A count of 0 means that only the end marker was written: nothing is committed and no beep
  // sounds. Otherwise the commit takes one record more than the count, to include the marker.
  if (count < 0) {
    platform::ErrorBeep();
  } else if (count > 0) {
    CommitRunWhole(doc_, buffer_, count + 1, 0, false);
  }
  BeginStep();
}

int CHadan::FindPickedSegment(command::CommandView* view, int polyline, double x, double y) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc || polyline < 0 || polyline >= doc->used_count()) return -1;
  const PrimitiveRecord* head = doc->RecordAt(polyline);
  // A curve polyline's segments are those of its generated polyline; its
  // own records are control points, which a symbol must not replace.
  if (Get(head, geometry::fields::polyline::polyid) > 1) return -1;
  double distance = 0;
  int offset = 0;
  // The offset counts from the head, so a member has 1 to nrec - 1; 0 would be the head itself.
  if (!picks->PickPolylineSegment(head, x, y, &distance, &offset) || offset <= 0 ||
      offset >= head->nrec() || polyline + offset >= doc->used_count()) {
    return -1;
  }
  return polyline + offset;
}

void CHadan::OnPrimitive(command::CommandView* view) {
  step_ = 0;
  p1_ = {request_.world.x, request_.world.y};
  // The click itself decides the side and loop of figure 3 here, without a further click.
  direction_ = p1_;
  if (view) {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  }
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!doc_ || !picks) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Compacting comes before the pick, so that the picked index refers to the compacted records.
  doc_->Compact();
  const int picked =
      picks->FindNearestEntity(command::kPickLines | command::kPickPolylines, p1_, 3, 1);
  auto refuse = [this] {
    platform::ErrorBeep();
    BeginStep();
  };
  if (picked < 0 || picked >= doc_->used_count()) return refuse();
  const PrimitiveRecord head = *doc_->RecordAt(picked);
  const int segment = head.type() == geometry::OBJ_POLYLINE
                          ? FindPickedSegment(view, picked, p1_.x, p1_.y)
                          : picked;
  // A polyline can hold members other than lines, and the symbol replaces a straight one only.
  if (segment < 0 || doc_->RecordAt(segment)->type() != geometry::OBJ_LINE) return refuse();
  const PrimitiveRecord line = *doc_->RecordAt(segment);
  namespace f = geometry::fields::line;
  const Point2d a{Get(&line, f::x1), Get(&line, f::y1)}, b{Get(&line, f::x2), Get(&line, f::y2)};
  if (a.x == b.x && a.y == b.y) return refuse();
  geometry::CalcPerpendicularFoot(p1_.x, p1_.y, a.x, a.y, b.x, b.y, &p2_.x, &p2_.y);
  BreakLineShape shape = Shape();
  std::vector<PrimitiveRecord> run;
  if (head.type() == geometry::OBJ_POLYLINE) {
    const int count = head.nrec();
    // SplitPolyline reads the head and its members, count records in a row, so they must lie
    // within the used ones. It wants the member's place in the polyline: head 40 and segment 43
    // give k = 3.
    if (picked + count > doc_->used_count()) return refuse();
    run = SplitPolyline(&shape, Pen(), doc_->RecordAt(picked), count, segment - picked);
  } else {
    run.assign(kBreakLineRecords, geometry::EndMarkerRecord());
    // Clearing the run makes a failure look the same as in SplitPolyline, so one test for an empty
    // run covers both.
    if (BuildOnLineRecord(&shape, Pen(), line, run.data()) < 0) run.clear();
  }
  width_on_ = shape.width_on;
  if (run.empty()) return refuse();
  int count = 0;
  while (count < static_cast<int>(run.size()) && run[count].type() != geometry::EMARK) ++count;
  // The line or polyline goes and the symbol comes in one undo step, or
  // nothing changes.
  CommitRunWhole(doc_, run.data(), count + 1, 0, false, picked);
  BeginStep();
}

void CHadan::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  const Point2d p{request_.world.x, request_.world.y};
  // At the second point the pointer moves the end itself; at the third the end is fixed and the
  // pointer moves just the direction. Until then figure 3 previews with the direction equal to p2,
  // which puts its loop on the p1 half.
  if (step_ != 2) p2_ = p;
  direction_ = p;
  // When no symbol can be built, as with the pointer still on the first point, the preview is
  // emptied.
  if (Build() < 0) {
    buffer_[0] = geometry::EndMarkerRecord();
    request_.rubber_count = 0;
  }
}

}  // namespace commands::draw
