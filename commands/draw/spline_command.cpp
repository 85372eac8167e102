#include "commands/draw/spline_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/bezier_curve.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/spline_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

CSpline::CSpline() : dialog_(std::make_unique<CSplineDlg>()), divide_(DefaultCurveDivision()) {}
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

int CSpline::End() {
  if (!ending_) {
    ending_ = true;
    if (!points_.empty() && doc_) Finish();
    ending_ = false;
  }
  Reset();
  preview_.Free();
  return CCommand::End();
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
  if (d.type == 0 || d.type == 1) type_ = d.type;
  divide_ = d.divide;
  closed_ = d.closed != 0;
  divide_step_ = d.divide_step;
  ref_point_ = 0;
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

void CSpline::RebuildPreview(Point2d cursor) {
  preview_.Clear();
  const std::vector<geometry::PrimitiveRecord> curve =
      SplineCurveRecords(doc_, points_, Shape(), cursor);
  preview_.Fill(curve);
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
    if (closed_now_ && closing_line_ && points_.size() > 1) {
      row.shape = command::kShapeTwoLines2D;
      row.second_anchor = points_.front();
    } else {
      row.shape = command::kShapeLine2D;
    }
    RebuildPreview(last);
    if (preview_.used() > 0) {
      row.preview = preview_.data();
      row.preview_count = preview_.used();
    }
    if (view_) view_->SetLastPoint({last.x, last.y, 0.0});
  }
  PostStep(*this, &request_, row, doc_);
}

void CSpline::UpdateRubberBand() {
  if (!request_.rubber_records || points_.empty()) return;
  RebuildPreview({request_.world.x, request_.world.y});
  request_.rubber_records = preview_.data();
  request_.rubber_count = preview_.used();
}

void CSpline::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  const Point2d point{request_.world.x, request_.world.y};
  if (view && request_.button == 1) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    if (step_ == 0) {
      view_ = view;
      doc_ = view->Document();
      step_ = 1;
    }
    points_.push_back(point);
    BeginStep();
    return;
  }
  if (view && request_.button == 2) {
    if (step_ == 0) {
      if (no_dialog()) {
        End();
      } else {
        RequestOptionDialog();
      }
      return;
    }
    const ListMenu menu(platform::MessageText(kMenuText));
    menu.Show(*this, view->ClientToScreen(request_.cursor));
    BeginStep();
    return;
  }
  BeginStep();
}

void CSpline::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuBack:
      BackOne();
      return;
    case kMenuStartOver:
      Reset();
      break;
    case kMenuClose:
      if (points_.size() < 2) {
        platform::ErrorBeep();
        break;
      }
      if (!closed_now_) {
        closed_now_ = true;
        // A spline ending on its first point needs no closing line.
        const Point2d first = points_.front(), last = points_.back();
        closing_line_ = first.x != last.x || first.y != last.y;
      }
      Finish();
      return;
    case kMenuFinish:
      Finish();
      return;
    default:
      break;
  }
  BeginStep();
}

void CSpline::BackOne() {
  if (!points_.empty()) points_.pop_back();
  if (points_.empty()) step_ = 0;
  BeginStep();
}

bool CSpline::Finish() {
  const std::vector<geometry::PrimitiveRecord> curve =
      points_.size() >= 3 ? SplineCurveRecords(doc_, points_, Shape())
                          : std::vector<geometry::PrimitiveRecord>{};
  Reset();
  if (!curve.empty() && doc_ &&
      !CommitCurvePolyline(*this, doc_, curve.data(), static_cast<int>(curve.size()),
                           kMessageFull, kMessageNoReference))
    return false;
  if (!ending_) BeginStep();
  return true;
}

int CSpline::OnUndo(int) {
  if (step_ == 0) return 0;
  BackOne();
  return 1;
}

int CSpline::OnRedo(int) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
