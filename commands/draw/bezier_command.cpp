#include "commands/draw/bezier_command.h"

#include <cmath>
#include <new>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/bezier_dialog.h"
#include "commands/draw/curve_drawing.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

CBezier::CBezier() : dialog_(std::make_unique<CBezierDlg>()), divide_(DefaultCurveDivision()) {}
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

int CBezier::End() {
  // A curve that is open when the command ends (another command starting)
  // is finished, not lost.
  if (!ending_) {
    ending_ = true;
    if (points_.entry_count() > 2 && doc_) Finish(false);
    ending_ = false;
  }
  Reset();
  preview_.Free();
  return CCommand::End();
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
  preview_.Clear();
  if (points_.entry_count() < 2) return;
  std::vector<Point2d> entries = points_.entries();
  entries.insert(entries.end(), pending.begin(), pending.end());
  const std::vector<geometry::PrimitiveRecord> curve =
      BezierCurveRecords(doc_, entries, points_.first_handle(), closed_ != 0, divide_);
  preview_.Fill(curve);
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
    if (points_.entry_count() > 0) RebuildPreview(PendingBezierEntries(point_, point_));
    if (view_) view_->SetLastPoint({point_.x, point_.y, 0.0});
  }
  if (preview_.used() > 0 && points_.entry_count() > 0) {
    row.preview = preview_.data();
    row.preview_count = preview_.used();
  }
  PostStep(*this, &request_, row, doc_);
}

void CBezier::UpdateRubberBand() {
  if (!request_.rubber_records || points_.entry_count() == 0) return;
  const Point2d cursor{request_.world.x, request_.world.y};
  RebuildPreview(step_ == 0 ? PendingBezierEntries(cursor) : PendingBezierEntries(point_, cursor));
  request_.rubber_records = preview_.data();
  request_.rubber_count = preview_.used();
}

void CBezier::OnPoint(command::CommandView* view) {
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
      if (points_.entry_count() == 0) {
        view_ = view;
        doc_ = view->Document();
      }
      point_ = point;
      step_ = 1;
      BeginStep();
      return;
    }
    if (!points_.AddPoint(point_, point)) platform::ErrorBeep();
    step_ = 0;
    BeginStep();
    return;
  }
  if (view && request_.button == 2) {
    if (step_ == 0 && points_.entry_count() == 0) {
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

void CBezier::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuBack:
      BackOne();
      return;
    case kMenuStartOver:
      Reset();
      break;
    case kMenuClose:
      if (points_.entry_count() <= 4) {
        platform::ErrorBeep();
        break;
      }
      Finish(true);
      return;
    case kMenuFinish:
      Finish(false);
      return;
    default:
      break;
  }
  BeginStep();
}

void CBezier::BackOne() {
  if (step_ == 1) {
    step_ = 0;  // the pending point is abandoned
  } else {
    points_.RemoveLastPoint();
  }
  BeginStep();
}

bool CBezier::Finish(bool close) {
  const int entries = points_.entry_count();
  const std::vector<geometry::PrimitiveRecord> curve =
      entries > 2 ? BezierCurveRecords(doc_, points_.entries(), points_.first_handle(),
                                       close || closed_ != 0, divide_)
                  : std::vector<geometry::PrimitiveRecord>{};
  Reset();
  if (!curve.empty() && doc_ &&
      !CommitCurvePolyline(*this, doc_, curve.data(), static_cast<int>(curve.size()),
                           kMessageFull, kMessageNoReference))
    return false;
  if (!ending_) BeginStep();
  return true;
}

int CBezier::OnUndo(int) {
  if (points_.entry_count() == 0 && step_ == 0) return 0;
  BackOne();
  return 1;
}

int CBezier::OnRedo(int) {
  if (step_ == 0 && points_.entry_count() == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
