/*
 * Collects clicks in points_ and shows the spline through them until it is closed or finished.
 * Start and the confirmed dialog both reset the curve and lead to BeginStep, which posts the
 * request for the next point. Shape() describes the curve for the preview and for the final
 * records alike, so both come from the same values. closed_ is the lasting setting, while
 * closed_now_ and closing_line_ belong to the curve in hand.
 */
#include "commands/draw/spline_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/bezier_curve.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/spline_dialog.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::draw {

CSpline::CSpline()
    : CCurveCommand({kMenuText, kMessageFull, kMessageNoReference}),
      dialog_(std::make_unique<CSplineDlg>()),
      divide_(DefaultCurveDivision()) {}
CSpline::~CSpline() = default;

std::vector<SettingBinding> CSpline::Settings() {
  return {{"SplineType", &type_, 0},
          {"SplineDivide", &divide_, static_cast<double>(DefaultCurveDivision())},
          {"SplineIncrement", &divide_step_, 1},
          {"SplineClose", &closed_, 0},
          {"bRefPoint", &ref_point_, 0}};
}

int CSpline::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // Values out of range read as their defaults; the pass-point switch is
  // never used.
  if (type_ != 0 && type_ != 1) type_ = 0;
  if (divide_ <= 0 || divide_ > kMaxCurveDivision) divide_ = DefaultCurveDivision();
  if (divide_step_ <= 0) divide_step_ = 1;
  closed_ = closed_ != 0;
  ref_point_ = 0;
  view_ = view;
  doc_ = document;
  Reset();
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CSpline::ShowOptionDialog() {
  Reset();
  CSplineDlg& d = *dialog_;
  d.type = type_;
  d.divide = divide_;
  d.closed = closed_;
  d.pass_points = 0;
  d.divide_step = divide_step_;
  ShowCommandDialog(*this, d);
  return 0;
}

int CSpline::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  const CSplineDlg& d = *dialog_;
  // Any other value, such as the -1 a new dialog holds, leaves the former type in place.
  if (d.type == 0 || d.type == 1) type_ = d.type;
  divide_ = d.divide;
  closed_ = d.closed != 0;
  divide_step_ = d.divide_step;
  ref_point_ = 0;
  // Reset copies closed_ into closed_now_, so it has to come after the dialog's values are taken
  // over.
  Reset();
  BeginStep();
  SaveSettings(kSection, Settings());
  return 0;
}

void CSpline::Reset() {
  step_ = 0;
  points_.clear();
  closed_now_ = closed_ != 0;
  closing_line_ = true;
  preview_.Clear();
}

SplineShape CSpline::Shape() const {
  SplineShape shape;
  shape.cubic = type_ == 1;
  shape.closed = closed_now_;
  shape.closing_line = closing_line_;
  shape.ndivide = divide_;
  return shape;
}

void CSpline::PreviewAt(Point2d cursor) {
  ShowCurve(SplineCurveRecords(doc_, points_, Shape(), cursor));
}

void CSpline::BeginStep() {
  StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptStart;
  } else {
    row.prompt = kPromptNext;
    const Point2d last = points_.back();
    row.anchor = last;
    row.only_this_document = true;
    // With a single point the first and the last are the same, so the second band starts with two
    // points.
    if (closed_now_ && closing_line_ && points_.size() > 1) {
      row.shape = command::kShapeTwoLines2D;
      row.second_anchor = points_.front();
    } else {
      row.shape = command::kShapeLine2D;
    }
    // The last point stands in for the cursor, so a preview exists before the pointer moves.
    PreviewAt(last);
    AttachPreview(&row);
    if (view_) view_->SetLastPoint({last.x, last.y, 0.0});
  }
  PostStep(*this, &request_, row, doc_);
}

void CSpline::TakeClick(command::CommandView* view, Point2d point) {
  // The first click decides the drawing; later clicks leave view_ and doc_ alone.
  if (step_ == 0) {
    view_ = view;
    doc_ = view->Document();
    step_ = 1;
  }
  points_.push_back(point);
}

void CSpline::Close() {
  if (points_.size() < 2) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!closed_now_) {
    closed_now_ = true;
    // A spline ending on its first point needs no closing line.
    const Point2d first = points_.front(), last = points_.back();
    // The comparison is exact: points (0,0), (10,0), (10,5), (0,0) need no closing line, while a
    // last point of (0,5) does. A curve closed by the setting skips this and keeps the closing
    // line from Reset.
    closing_line_ = first.x != last.x || first.y != last.y;
  }
  Finish(false);
}

void CSpline::BackOne() {
  if (!points_.empty()) points_.pop_back();
  // BeginStep reads points_.back() at any step but 0, so an emptied list has to return to step 0.
  if (points_.empty()) step_ = 0;
}

std::vector<geometry::PrimitiveRecord> CSpline::CurveRecords(bool) const {
  // Two points get through Close but yield nothing here. The parameter is ignored because Shape()
  // already tells whether the curve is closed.
  if (points_.size() < 3) return {};
  return SplineCurveRecords(doc_, points_, Shape());
}

}  // namespace commands::draw
