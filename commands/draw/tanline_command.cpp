/*
 * Runs the interactive tangent command as a small state machine, with kind_ selecting the
 * construction and step_ the question being asked. BeginStep posts a request, OnPoint checks the
 * answer and hands it to the handler of the kind, and the handler stores its results before moving
 * on or adding the line. A rejected pick asks the same step again. While a preview is shown,
 * UpdateRubberBand recomputes the line with the same function that the final click uses in the
 * direction step. After a line is added the command starts over with the same kind.
 */
#include "commands/draw/tanline_command.h"

#include <cmath>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::draw {

// ----- Chooser

const ui::DialogTemplate& CTanLineDlg::Template() {
  // Built once, on the first call. Only two kinds are offered; point to circle is reached through
  // start mode 3.
  static const ui::DialogTemplate kTemplate = MakeModeChooserTemplate(
      kTemplateId, "接線", {{kCircleToCircle, "円から円(&C)"}, {kCircleToPoint, "円から点(&P)"}});
  return kTemplate;
}

CTanLineDlg::CTanLineDlg() : CModeChooserDlg(Template()) {}

// ----- Command

CTanLine::CTanLine() : chooser_(std::make_unique<CTanLineDlg>()) {}
CTanLine::~CTanLine() = default;

// The binding holds the address of kind_, so the list is only good while this command exists.
std::vector<SettingBinding> CTanLine::Settings() { return {{"Type", &kind_, 0}}; }

int CTanLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // kind_ indexes the three rows in BeginStep, so a stored value outside 0 to 2 must not get
  // through.
  if (kind_ < 0 || kind_ > 2) kind_ = 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  // Modes count from 1 and kinds from 0: mode 2 starts circle to point at once. Other modes ask
  // through the dialog.
  if (mode >= 1 && mode <= 3) {
    kind_ = mode - 1;
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int CTanLine::ShowOptionDialog() {
  chooser_->choice = kind_;
  ShowCommandDialog(*this, *chooser_);
  return 0;
}

int CTanLine::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  // Within this class kCircleToPoint is the kind 1, not the dialog's control id 1944. Any other
  // choice becomes circle to circle, including a kind 2 that was passed in.
  kind_ = chooser_->choice == kCircleToPoint ? kCircleToPoint : kCircleToCircle;
  SaveSettings(kSection, Settings());
  step_ = 0;
  BeginStep();
  return 0;
}

// ----- Steps

void CTanLine::BeginStep() {
  // Per kind and step: the prompt, whether the click is snapped, whether it
  // picks (the select cursor), the band from the first point and the line
  // preview.
  struct Row {
    int prompt;
    bool snap, picks, band, preview;
  };
  static constexpr Row kRows[3][3] = {
      {{kPromptFirstCircle, false, true, false, false},
       {kPromptSecondCircle, false, true, true, false},
       {kPromptDirection, false, true, false, true}},
      {{kPromptTouchCircle, true, true, false, false},
       {kPromptPosition, true, false, false, true},
       {kPromptPosition, true, false, false, true}},
      {{kPromptBasePoint, true, false, false, false},
       {kPromptTouchCircle, false, true, true, false},
       {kPromptDirection, false, true, false, true}}};
  // Circle to point never advances to step 2; its last row merely repeats the position step.
  const Row& r = kRows[kind_][step_ >= 0 && step_ <= 2 ? step_ : 0];
  StepRow row;
  row.prompt = r.prompt;
  row.snap = r.snap ? 1 : 0;
  row.input_kind = r.picks ? command::kKindSelect : command::kKindPoint2D;
  // The first answer may come from another drawing and set doc_; later ones are bound to it.
  row.only_this_document = step_ >= 1;
  if (r.band) {
    row.shape = command::kShapeLine2D;
    row.anchor = first_;
  }
  // Steps with a preview read chosen_ here, so it must be set before BeginStep is called. preview_
  // is a member because UpdateRubberBand rewrites it between answers.
  if (r.preview) {
    preview_[0] = CurrentLineRecord(doc_, chosen_.start, chosen_.end, 0);
    preview_[1] = geometry::EndMarkerRecord();
    row.preview = preview_;
    row.preview_count = 2;
  }
  PostStep(*this, &request_, row, doc_);
}

void CTanLine::OnPoint(command::CommandView* view) {
  // Stepping back from any later step returns to the first question, not to the previous one.
  if (StepsBack(request_)) {
    if (step_ == 0) {
      End();
      return;
    }
    step_ = 0;
    BeginStep();
    return;
  }
  // From the second step on the answers keep to the drawing of the first
  // circle or base point: a point typed in another drawing's window would
  // bind the command there, and its next click would pick that drawing's
  // circle to touch from this drawing's point.
  if (step_ >= 1 && view && view->Document() && view->Document() != doc_) {
    BeginStep();
    return;
  }
  if (view) {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  }
  const Point2d p{request_.world.x, request_.world.y};
  // Stops NaN and infinite coordinates before they reach a pick or a construction; step_ is
  // unchanged, so the same question returns.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  switch (kind_) {
    case kCircleToCircle: OnCircleToCircle(view, p); return;
    case kCircleToPoint: OnCircleToPoint(view, p); return;
    default: OnPointToCircle(view, p); return;
  }
}

// On -1 the circle is left unwritten. The index is looked up in doc_, which OnPoint has already
// matched to the view's drawing where the view has one.
int CTanLine::PickCircle(command::CommandView* view, Circle2d* circle) {
  const int index = PickFigureAt(view, {request_.world.x, request_.world.y},
                                 command::kPickCircles | command::kPickArcs);
  if (index < 0 || !doc_) return -1;
  *circle = CircleOfRecord(doc_->RecordAt(index));
  return index;
}

void CTanLine::OnCircleToCircle(command::CommandView* view, Point2d p) {
  if (step_ == 2) {
    // The line the preview showed for the last pointer position is the one
    // at this click.
    AddLine(PointedLine(p));
    return;
  }
  if (step_ == 0) {
    first_index_ = PickCircle(view, &circle1_);
    if (first_index_ >= 0) {
      first_ = p;
      // Moves the pick onto the circle, since the later choice of a tangent measures from first_.
      ProjectPointOntoFigure(doc_->RecordAt(first_index_), &first_);
      step_ = 1;
    }
    BeginStep();
    return;
  }
  const int index = PickCircle(view, &circle2_);
  // A miss or the first circle picked again keeps step 1, so only the second circle is asked for.
  if (index < 0 || index == first_index_) {
    BeginStep();
    return;
  }
  second_ = p;
  tangents_ = CommonTangents(circle1_, circle2_);
  if (!tangents_.exist) {
    // One circle inside the other: circle 2 again, silently.
    BeginStep();
    return;
  }
  if (CtrlHeld(request_)) {
    // Seeds the preview with the tangent for this click, so that a line is there before the
    // pointer moves.
    chosen_ = ChoosePointedTangent(tangents_, p);
    step_ = 2;
    BeginStep();
    return;
  }
  AddLine(ChooseClickedTangent(tangents_, circle1_, circle2_, first_, second_));
}

void CTanLine::OnCircleToPoint(command::CommandView* view, Point2d p) {
  if (step_ == 0) {
    first_index_ = PickCircle(view, &circle1_);
    if (first_index_ >= 0) {
      first_ = p;
      ProjectPointOntoFigure(doc_->RecordAt(first_index_), &first_);
      // The preview starts with no length at the touching point and grows with the first pointer
      // movement.
      chosen_ = {first_, first_};
      step_ = 1;
    }
    BeginStep();
    return;
  }
  // Compares with the projected point, not with the raw position of the first click.
  if (SamePoint(p, first_)) {
    RefuseWithMessage(kMessageSamePoint);
    BeginStep();
    return;
  }
  second_ = p;
  AddLine(TangentFoot(circle1_, first_, second_));
}

void CTanLine::OnPointToCircle(command::CommandView* view, Point2d p) {
  if (step_ == 0) {
    first_ = p;
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 2) {
    AddLine(PointedLine(p));
    return;
  }
  // Picked into a local, so a miss or an unusable circle leaves the stored state alone.
  Circle2d circle;
  if (PickCircle(view, &circle) < 0) {
    BeginStep();
    return;
  }
  const std::optional<std::array<Point2d, 2>> touching = PointCircleTouchingPoints(first_, circle);
  if (!touching) {
    // The base point lies inside the circle or on it.
    BeginStep();
    return;
  }
  circle2_ = circle;
  second_ = p;
  // Has to be stored before PointedLine below, which reads touching_.
  touching_ = *touching;
  if (CtrlHeld(request_)) {
    chosen_ = PointedLine(p);
    step_ = 2;
    BeginStep();
    return;
  }
  // The line runs from the circle to the base point, the same direction PointedLine gives.
  AddLine({NearerOfTwoPoints(second_, touching_[0], touching_[1]), first_});
}

// Uses only state stored by earlier steps, so tangents_, circle1_ with first_, or touching_ must
// already be filled for the current kind.
Segment2d CTanLine::PointedLine(Point2d cursor) const {
  switch (kind_) {
    case kCircleToCircle: return ChoosePointedTangent(tangents_, cursor);
    case kCircleToPoint: return TangentFoot(circle1_, first_, cursor);
    default: return {NearerOfTwoPoints(cursor, touching_[0], touching_[1]), first_};
  }
}

void CTanLine::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  chosen_ = PointedLine({request_.world.x, request_.world.y});
  namespace f = geometry::fields::line;
  // Only the coordinates change; the other properties stay as CurrentLineRecord set them.
  Set(&preview_[0], f::x1, chosen_.start.x);
  Set(&preview_[0], f::y1, chosen_.start.y);
  Set(&preview_[0], f::x2, chosen_.end.x);
  Set(&preview_[0], f::y2, chosen_.end.y);
}

void CTanLine::AddLine(const Segment2d& line) {
  const int index =
      doc_ ? doc_->AddLine(line.start.x, line.start.y, line.end.x, line.end.y, 0, 0) : -1;
  // Reset before committing so that BeginStep posts the first question. Without a drawing the
  // index is -1, and the next question is posted only if CommitOrEnd returns true.
  step_ = 0;
  if (CommitOrEnd(*this, doc_, index)) BeginStep();
}

}  // namespace commands::draw
