/*
 * Takes each curve point in two clicks: step 0 puts the point into point_, step 1 takes its handle
 * and adds both to points_. BeginStep posts the prompt that fits step_ and redraws the preview
 * from the collected entries plus three pending ones. BezierCurveRecords builds both this preview
 * and the records that CurveRecords hands out, so the two are made alike. The options go from the
 * members into the dialog and come back, and are saved, only when it is confirmed.
 */
#include "commands/draw/bezier_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/bezier_dialog.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::draw {

CBezier::CBezier()
    : CCurveCommand({kMenuText, kMessageFull, kMessageNoReference}),
      dialog_(std::make_unique<CBezierDlg>()),
      divide_(DefaultCurveDivision()) {}
CBezier::~CBezier() = default;

std::vector<SettingBinding> CBezier::Settings() {
  return {{"BezierDivide", &divide_, static_cast<double>(DefaultCurveDivision())},
          {"BezierIncrement", &divide_step_, 1},
          {"BezierClose", &closed_, 0}};
}

int CBezier::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // Values out of range read as their defaults.
  if (divide_ <= 0 || divide_ > kMaxCurveDivision) divide_ = DefaultCurveDivision();
  if (divide_step_ <= 0) divide_step_ = 1;
  closed_ = closed_ != 0;
  view_ = view;
  doc_ = document;
  Reset();
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CBezier::ShowOptionDialog() {
  Reset();
  CBezierDlg& d = *dialog_;
  d.divide = divide_;
  d.closed = closed_;
  d.divide_step = divide_step_;
  ShowCommandDialog(*this, d);
  return 0;
}

int CBezier::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  const CBezierDlg& d = *dialog_;
  divide_ = d.divide;
  closed_ = d.closed != 0;
  divide_step_ = d.divide_step;
  BeginStep();
  SaveSettings(kSection, Settings());
  return 0;
}

void CBezier::Reset() {
  step_ = 0;
  points_.Clear();
  preview_.Clear();
}

void CBezier::RebuildPreview(const std::vector<Point2d>& pending) {
  // Without P0 and H0 no span can start; with them, the three pending entries make five, the least
  // that gives a curve.
  if (points_.entry_count() < 2) {
    preview_.Clear();
    return;
  }
  std::vector<Point2d> entries = points_.entries();
  entries.insert(entries.end(), pending.begin(), pending.end());
  ShowCurve(BezierCurveRecords(doc_, entries, points_.first_handle(), closed_ != 0, divide_));
}

void CBezier::BeginStep() {
  StepRow row;
  if (step_ == 0) {
    row.prompt = points_.entry_count() == 0 ? kPromptStart : kPromptNext;
    if (points_.entry_count() > 0) RebuildPreview(PendingBezierEntries(points_.last_handle()));
  } else {
    row.prompt = kPromptHandle;
    row.shape = command::kShapeLine2D;
    row.anchor = point_;
    row.only_this_document = true;
    // No handle is known yet, so the point stands in for it: its mirror is the same point, and the
    // span ends with a handle of no length.
    if (points_.entry_count() > 0) RebuildPreview(PendingBezierEntries(point_, point_));
    if (view_) view_->SetLastPoint({point_.x, point_.y, 0.0});
  }
  if (points_.entry_count() > 0) AttachPreview(&row);
  PostStep(*this, &request_, row, doc_);
}

void CBezier::PreviewAt(Point2d cursor) {
  RebuildPreview(step_ == 0 ? PendingBezierEntries(cursor) : PendingBezierEntries(point_, cursor));
}

void CBezier::TakeClick(command::CommandView* view, Point2d point) {
  if (step_ == 0) {
    // The first point settles the view and the drawing for the rest of the curve.
    if (points_.entry_count() == 0) {
      view_ = view;
      doc_ = view->Document();
    }
    point_ = point;
    step_ = 1;
    return;
  }
  // AddPoint refuses values that are not finite. step_ returns to 0 either way, so after a refusal
  // the point itself is asked for again, not just its handle.
  if (!points_.AddPoint(point_, point)) platform::ErrorBeep();
  step_ = 0;
}

void CBezier::Close() {
  // Two points give five entries, so four or fewer leave no span to close; the command carries on
  // with the same step.
  if (points_.entry_count() <= 4) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  Finish(true);
}

void CBezier::BackOne() {
  if (step_ == 1) {
    step_ = 0;  // the pending point is abandoned
  } else {
    points_.RemoveLastPoint();
  }
}

std::vector<geometry::PrimitiveRecord> CBezier::CurveRecords(bool close) const {
  if (points_.entry_count() <= 2) return {};
  return BezierCurveRecords(doc_, points_.entries(), points_.first_handle(),
                            close || closed_ != 0, divide_);
}

}  // namespace commands::draw
