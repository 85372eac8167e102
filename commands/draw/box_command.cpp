/*
 * Draws rectangles with an optional inner figure, either of a set size at one clicked place (mode
 * 1) or between two clicked corners (mode 2). OnPoint passes a click to the handler of the mode;
 * BuildAt turns the options into a BoxShape, fills buffer_ and adds the drawing's attributes.
 * Preview and commit share BuildAt and buffer_, so a build replaces the one before it and
 * record_count_ belongs to the latest. The dialogs work on copies of the option members; a value
 * to be measured is awaited in OnInputDone, which then asks for the dialog again.
 */
#include "commands/draw/box_command.h"

#include <cmath>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::draw {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;

constexpr double kDegree = 0.017453292519943295;

void ClearBuffer(PrimitiveRecord* out) {
  // Covers the whole buffer, so a figure of nine records leaves nothing behind when one of four
  // follows.
  for (int i = 0; i < kBoxBufferRecords; ++i) out[i] = geometry::EndMarkerRecord();
}

bool HasCircle(int figure) { return figure == 4 || figure == 5; }

}  // namespace

int WriteBoxRecords(const BoxShape& shape, Point2d a, Point2d c, bool two_point,
                    PrimitiveRecord* out) {
  ClearBuffer(out);
  // The corners run a, b, c, d round the box. Its sides lie along the axes here; any rotation is
  // applied by the callers afterwards.
  const Point2d b{c.x, a.y}, d{a.x, c.y};
  int n = 0;
  std::uint8_t side_flag = 0;
  if (shape.polyline) {
    namespace f = geometry::fields::polyline;
    out[0].Clear();
    out[0].set_type(geometry::OBJ_POLYLINE);
    // Counts the head and the four sides only. The records of the inner figure follow with flag 0
    // and are not members of the polyline.
    out[0].set_nrec(5);
    Set(&out[0], f::polyflag, f::kClosed);
    side_flag = 8;
    n = 1;
  }
  const Point2d corners[5] = {a, b, c, d, a};
  for (int i = 0; i < 4; ++i) out[n++] = LineRecord(corners[i], corners[i + 1], side_flag);
  const int figure = shape.figure >= 0 && shape.figure <= 7 ? shape.figure : 0;
  // Figures 2 and 3 have one diagonal each and trade it with the kind of box: figure 2 is a-c in a
  // size box and b-d in a two-point box.
  const bool ac = figure == 1 || figure == 5 || (figure == 2 && !two_point) ||
                  (figure == 3 && two_point);
  const bool bd = figure == 1 || figure == 5 || (figure == 3 && !two_point) ||
                  (figure == 2 && two_point);
  if (ac) out[n++] = LineRecord(a, c, 0);
  if (bd) out[n++] = LineRecord(b, d, 0);
  // Two lines from the middle of side a-d: with a at (0, 0) and c at (4, 2) they run from (0, 1)
  // to (4, 0) and (4, 2). Figure 7 mirrors this from side b-c.
  if (figure == 6) {
    const Point2d m{(a.x + d.x) / 2, (a.y + d.y) / 2};
    out[n++] = LineRecord(m, b, 0);
    out[n++] = LineRecord(m, c, 0);
  }
  if (figure == 7) {
    const Point2d m{(b.x + c.x) / 2, (b.y + c.y) / 2};
    out[n++] = LineRecord(m, a, 0);
    out[n++] = LineRecord(m, d, 0);
  }
  if (figure == 4 || figure == 5) {
    // Half the diagonal, so the circle passes through all four corners: a box of 30 by 40 gives a
    // radius of 25.
    const double r = std::hypot(c.x - a.x, c.y - a.y) / 2;
    namespace f = geometry::fields::circle;
    out[n].Clear();
    out[n].set_type(geometry::OBJ_CIRCLE);
    out[n].set_nrec(2);
    out[n + 1].Clear();
    out[n + 1].set_type(geometry::CMARK);
    Set(&out[n], f::x, (a.x + c.x) / 2);
    Set(&out[n], f::y, (a.y + c.y) / 2);
    Set(&out[n], f::r, r);
    Set(&out[n], f::sdeg, 0.0);
    Set(&out[n], f::edeg, 360.0);
    n += 2;
  }
  // The marker is not counted in the result. The largest case, a polyline with figure 5, takes 1 +
  // 4 + 2 + 2 = 9 records, so the buffer needs room for ten.
  out[n] = geometry::EndMarkerRecord();
  return n;
}

namespace {

// Turns the records by `angle` degrees about (cx, cy): the record form takes
// the angle in degrees (it also adds it to arc angles) with its cosine and
// sine.
void Turn(PrimitiveRecord* out, int count, double cx, double cy, double angle) {
  if (angle == 0) return;
  geometry::RotatePrimitives(out, count, cx, cy, 0.0, angle, std::cos(angle * kDegree),
                             std::sin(angle * kDegree));
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

int SanitizeBoxOrigin(int origin) {
  // An origin is row * 4 + column, both 0 to 2. The values 3 and 7 would mean a fourth column, so
  // they read as 0 like those out of range.
  return origin < 0 || origin > 10 || origin == 3 || origin == 7 ? 0 : origin;
}

int CBox::FigurePreviewRecords(int figure) {
  // Must match what WriteBoxRecords adds to the sides for each figure, since BeginStep sizes the
  // preview by it; figure 5 is two diagonals, the circle and its CMARK record.
  static constexpr int kRecords[8] = {0, 2, 1, 1, 2, 4, 2, 2};
  return figure >= 0 && figure <= 7 ? kRecords[figure] : 0;
}

int CBox::BuildSizeBox(const BoxShape& shape, double x, double y, double angle,
                       PrimitiveRecord* out) {
  ClearBuffer(out);
  const double w = shape.width, h = shape.height;
  if (!Finite(w) || !Finite(h) || std::hypot(w, h) == 0) return 0;
  const int origin = SanitizeBoxOrigin(shape.origin);
  // Origin 6 is column 2, row 1: without offsets, corner a lies w less in x and h / 2 less in y
  // than the given point, which so falls on the middle of side b-c.
  const int column = origin % 4, row = origin / 4;
  const Point2d a{x + shape.offset_x - column * w / 2, y + shape.offset_y - row * h / 2};
  if (!Finite(a.x) || !Finite(a.y)) return 0;
  const int n = WriteBoxRecords(shape, a, {a.x + w, a.y + h}, false, out);
  if (n == 0) return 0;
  double turn = angle;
  geometry::NormalizeAngleDeg(&turn);
  // The turn is about the given point, not about a corner, so the offsets swing round with the
  // box.
  Turn(out, n, x, y, turn);
  return n;
}

int CBox::BuildTwoPointBox(const BoxShape& shape, double x2, double y2, double x1, double y1,
                           double frame_angle, PrimitiveRecord* out) {
  ClearBuffer(out);
  if (std::hypot(x2 - x1, y2 - y1) == 0) return 0;
  if (frame_angle != 0) {
    // Built parallel to the frame: both corners into it, the box back out.
    const double c = std::cos(frame_angle * kDegree), s = std::sin(frame_angle * kDegree);
    // With the frame at 90 degrees, corners (0, 0) and (2, 3) become (0, 0) and (3, -2), and the
    // Turn at the end takes (3, -2) back to (2, 3). Both rotations must use the same centre, here
    // (0, 0), to cancel out.
    const double ax = x1 * c + y1 * s, ay = -x1 * s + y1 * c;
    const double bx = x2 * c + y2 * s, by = -x2 * s + y2 * c;
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
  }
  double w = x2 - x1, h = y2 - y1;
  if (shape.inset != 0) {
    // The inset moves both corners inwards whichever way the box was drawn: 0 to 100 with an inset
    // of 10 becomes 10 to 90, and 100 to 0 becomes 90 to 10.
    const double d = shape.inset;
    if (w >= 0) x1 += d, w -= 2 * d;
    else x1 -= d, w += 2 * d;
    if (h >= 0) y1 += d, h -= 2 * d;
    else y1 -= d, h += 2 * d;
  }
  if (!Finite(x1) || !Finite(y1) || !Finite(w) || !Finite(h)) return 0;
  // A circle of no size is no figure.
  if (HasCircle(shape.figure) && !(std::hypot(w, h) / 2 > 0)) return 0;
  const int n = WriteBoxRecords(shape, {x1, y1}, {x1 + w, y1 + h}, true, out);
  if (n == 0) return 0;
  Turn(out, n, 0, 0, frame_angle);
  return n;
}

// ----- The command

CBox::CBox()
    : two_point_dialog_(std::make_unique<CBoxTwoPointDlg>()),
      figure_dialog_(std::make_unique<CBoxFigureDlg>()) {
  ClearBuffer(buffer_);
}
CBox::~CBox() = default;

std::vector<SettingBinding> CBox::Settings() {
  return {{"nMode", &stored_mode_, 0},
          {"PolyLineChk", &polyline_, 0},
          {"Figure", &figure_, 0},
          {"InterChk", &inset_on_, 0},
          {"InterSize", &inset_, 0},
          {"RotateChk", &rotate_on_, 0},
          {"OffsetXChk", &offset_x_on_, 0},
          {"OffsetYChk", &offset_y_on_, 0},
          {"Rotate", &rotate_, 0},
          {"OffsetX", &offset_x_, 0},
          {"OffsetY", &offset_y_, 0},
          {"SizeX", &size_x_, 1000.0},
          {"SizeY", &size_y_, 1000.0},
          {"Origin", &origin_, 0},
          {"InterInc", &inset_step_, 1.0},
          {"RotateInc", &rotate_step_, 5.0},
          {"OffsetXInc", &offset_x_step_, 1.0},
          {"OffsetYInc", &offset_y_step_, 1.0},
          {"SizeXInc", &size_x_step_, 1.0},
          {"SizeYInc", &size_y_step_, 1.0},
          {"GroupChk", &group_on_, 0},
          {"GroupNo", &group_no_, 1},
          {"GroupCont", &group_cont_, 0},
          {"IncrementGroup", &group_step_, 1}};
}

int CBox::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  origin_ = SanitizeBoxOrigin(origin_);
  if (figure_ < 0 || figure_ > 7) figure_ = 0;
  if (group_no_ < 0 || group_no_ > kMaxGroup) group_no_ = 1;
  view_ = view;
  doc_ = document;
  state_ = 0;
  reference_ = {};
  record_count_ = 0;
  start_mode_ = mode;
  // Modes 1 and 2 are taken as given; any other falls back on the stored mode, where all values
  // but 2 mean 1.
  mode_ = mode == 1 || mode == 2 ? mode : stored_mode_ == 2 ? 2 : 1;
  pick_ = BoxPick::kNone;
  extra_rotation_ = 0;
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

// ----- Dialogs

int CBox::ShowOptionDialog() {
  BoxValues v;
  v.figure = figure_;
  v.polyline = polyline_;
  v.inset_on = inset_on_;
  v.inset = inset_;
  v.inset_step = inset_step_;
  v.rotate_on = rotate_on_;
  v.offset_x_on = offset_x_on_;
  v.offset_y_on = offset_y_on_;
  v.rotate = rotate_;
  v.offset_x = offset_x_;
  v.offset_y = offset_y_;
  v.size_x = size_x_;
  v.size_y = size_y_;
  v.origin = origin_;
  v.rotate_step = rotate_step_;
  v.offset_x_step = offset_x_step_;
  v.offset_y_step = offset_y_step_;
  v.size_x_step = size_x_step_;
  v.size_y_step = size_y_step_;
  v.group_on = group_on_;
  v.group_no = group_no_;
  v.group_cont = group_cont_;
  v.group_step = group_step_;
  // Both dialogs are filled, whichever opens, because the user can switch between them and
  // OptionDialogClosed reads from both.
  for (CBoxDialogBase* d : {static_cast<CBoxDialogBase*>(two_point_dialog_.get()),
                            static_cast<CBoxDialogBase*>(figure_dialog_.get())}) {
    d->values = v;
    d->pick = BoxPick::kNone;
    d->doc = doc_;
    d->on_switch = [this] { SwitchDialogMode(); };
  }
  if (mode_ == 2) {
    ShowCommandDialog(*this, *two_point_dialog_);
  } else {
    ShowCommandDialog(*this, *figure_dialog_);
  }
  return 0;
}

ui::CCommandDialog* CBox::SwitchDialogMode() {
  // Both references are bound before mode_ flips below, because the old mode decides which dialog
  // is which.
  CBoxDialogBase& from = mode_ == 2 ? static_cast<CBoxDialogBase&>(*two_point_dialog_)
                                    : static_cast<CBoxDialogBase&>(*figure_dialog_);
  CBoxDialogBase& to = mode_ == 2 ? static_cast<CBoxDialogBase&>(*figure_dialog_)
                                  : static_cast<CBoxDialogBase&>(*two_point_dialog_);
  // The values typed so far go over (each dialog edits its own fields and
  // the common ones, so the whole set is current); a field that does not
  // read keeps the dialog where it is.
  if (!from.UpdateData(true)) return nullptr;
  to.values = from.values;
  figure_ = from.pushed_figure();
  to.values.figure = figure_;
  mode_ = mode_ == 2 ? 1 : 2;
  // Only hidden here: the button that asked for the switch lives in it. The
  // window goes when the options close.
  from.ShowWindow(false);
  ShowCommandDialog(*this, to);
  to.PushFigure(figure_);
  return &from;
}

int CBox::OptionDialogClosed(int result) {
  // A dialog left by a switch still has its hidden window.
  two_point_dialog_->DestroyWindow();
  figure_dialog_->DestroyWindow();
  if (!DialogConfirmed(*this, result)) return 0;
  CBoxDialogBase& current = mode_ == 2 ? static_cast<CBoxDialogBase&>(*two_point_dialog_)
                                       : static_cast<CBoxDialogBase&>(*figure_dialog_);
  const BoxValues& v = current.values;
  const BoxValues& two = two_point_dialog_->values;
  const BoxValues& size = figure_dialog_->values;
  polyline_ = v.polyline;
  figure_ = v.figure;
  group_on_ = v.group_on;
  group_no_ = v.group_no;
  group_cont_ = v.group_cont;
  group_step_ = v.group_step;
  // The inset is read from the two-point dialog in either mode. The size, offset and rotation
  // fields are taken over only in mode 1; in mode 2 those members keep their former values.
  inset_on_ = two.inset_on;
  inset_ = two.inset;
  inset_step_ = two.inset_step;
  if (mode_ == 1) {
    offset_x_on_ = size.offset_x_on;
    offset_y_on_ = size.offset_y_on;
    rotate_on_ = size.rotate_on;
    offset_x_ = size.offset_x;
    offset_y_ = size.offset_y;
    size_x_ = size.size_x;
    size_y_ = size.size_y;
    origin_ = SanitizeBoxOrigin(size.origin);
    rotate_ = size.rotate;
    size_x_step_ = size.size_x_step;
    size_y_step_ = size.size_y_step;
    offset_x_step_ = size.offset_x_step;
    offset_y_step_ = size.offset_y_step;
    rotate_step_ = size.rotate_step;
  }
  pick_ = current.pick;
  current.pick = BoxPick::kNone;
  // The sizes are checked unless a value is going to be measured; the group
  // pick of the two-point dialog measures none of the sizes' dialog.
  const bool measuring = pick_ != BoxPick::kNone && !(pick_ == BoxPick::kGroup && mode_ == 2);
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes. The members
  // already hold the refused values, so the dialog is filled with them again, but nothing has been
  // saved.
  if (!measuring && (!(size_x_ > 0) || !(size_y_ > 0))) {
    pick_ = BoxPick::kNone;
    platform::ShowMessage(kMessagePositive, platform::kMbOk);
    RequestOptionDialog();
    return 0;
  }
  stored_mode_ = mode_;
  SaveSettings(kSection, Settings());
  extra_rotation_ = 0;
  switch (pick_) {
    case BoxPick::kNone: break;
    case BoxPick::kRotate: RequestMeasure(*this, Measure::kDirectionAngle); return 0;
    case BoxPick::kGroup: RequestMeasure(*this, Measure::kFigure); return 0;
    default: RequestMeasure(*this, Measure::kDistance); return 0;
  }
  state_ = 0;
  BeginStep();
  return 0;
}

void CBox::OnInputDone(int result, command::CommandView* view) {
  if (pick_ == BoxPick::kGroup && result == 1) {
    int group = 0;
    if (!PickedGroupNumber(view, &group)) {
      // Nothing in reach: the pick is asked again.
      platform::ErrorBeep();
      // pick_ stays at kGroup here, so the next answer comes back to this branch.
      RequestMeasure(*this, Measure::kFigure);
      return;
    }
    group_no_ = group;
    if (EditCheckOn()) group_on_ = 1;
  }
  const Measure what = pick_ == BoxPick::kRotate ? Measure::kDirectionAngle : Measure::kDistance;
  double value = 0;
  if (pick_ != BoxPick::kNone && pick_ != BoxPick::kGroup &&
      TakeMeasurement(result, what, doc_, &value)) {
    switch (pick_) {
      case BoxPick::kSizeX: size_x_ = value; break;
      case BoxPick::kSizeY: size_y_ = value; break;
      case BoxPick::kOffsetX: PutMeasuredValue(value, &offset_x_, &offset_x_on_); break;
      case BoxPick::kOffsetY: PutMeasuredValue(value, &offset_y_, &offset_y_on_); break;
      case BoxPick::kInset: PutMeasuredValue(value, &inset_, &inset_on_); break;
      case BoxPick::kRotate:
        if (value == 360) value = 0;
        PutMeasuredValue(value, &rotate_, &rotate_on_);
        break;
      case BoxPick::kGroup:
      case BoxPick::kNone: break;
    }
  }
  pick_ = BoxPick::kNone;
  RequestOptionDialog();
}

// ----- Building

BoxShape CBox::Shape(bool two_point) const {
  // Lengths are scaled on each build while the members keep the values as entered: with a ratio of
  // 0.5 a width of 1000 is built as 500.
  const double s = UnitRatio(doc_);
  BoxShape shape;
  shape.figure = figure_;
  shape.polyline = polyline_ != 0;
  if (two_point) {
    shape.inset = inset_on_ ? inset_ * s : 0;
  } else {
    shape.width = size_x_ * s;
    shape.height = size_y_ * s;
    shape.offset_x = offset_x_on_ ? offset_x_ * s : 0;
    shape.offset_y = offset_y_on_ ? offset_y_ * s : 0;
    shape.origin = origin_;
  }
  return shape;
}

double CBox::ViewFrameAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

bool CBox::BuildAt(Point2d p) {
  if (mode_ == 1) {
    // The three angles add up: 30 set, a frame at 15 and an extra rotation of 90 give 135. The
    // two-point box below follows the frame only.
    const double angle = (rotate_on_ ? rotate_ : 0) + ViewFrameAngle() + extra_rotation_;
    record_count_ = BuildSizeBox(Shape(false), p.x, p.y, angle, buffer_);
  } else {
    record_count_ =
        BuildTwoPointBox(Shape(true), p.x, p.y, reference_.x, reference_.y, ViewFrameAngle(), buffer_);
  }
  if (record_count_ == 0) return false;
  if (doc_) {
    for (int i = 0; i < record_count_; ++i) {
      if (buffer_[i].type() == geometry::CMARK) continue;
      // Kept across the call so that the sides retain the member flag 8 that WriteBoxRecords gave
      // them.
      const std::uint8_t flag = buffer_[i].flag();
      doc_->GetCurrentAttributes(&buffer_[i]);
      buffer_[i].set_flag(flag);
    }
    if (polyline_) {
      namespace f = geometry::fields::polyline;
      const auto& current = doc_->current_attributes();
      Set(&buffer_[0], f::fillcolor, current.fillcolor);
      if (current.fillcolor == 253) Set(&buffer_[0], f::fillrgb, current.fillrgb);
    }
  }
  return true;
}

// ----- Steps

void CBox::BeginStep() {
  StepRow row;
  row.preview = buffer_;
  // Worked out without building: a polyline with figure 5 has 4 + 1 + 4 = 9 records. The count
  // holds for the whole step, so a failed build fills the buffer with end markers instead of
  // lowering it.
  row.preview_count = 4 + (polyline_ ? 1 : 0) + FigurePreviewRecords(figure_);
  if (mode_ == 1) {
    if (!BuildAt(reference_)) ClearBuffer(buffer_);
    row.prompt = kPromptPosition;
    row.ctrl_accepts_unsnapped = true;
  } else if (state_ == 0) {
    row.prompt = kPromptFirst;
    row.preview = nullptr;
    row.preview_count = 0;
  } else {
    // No second corner is known yet; clearing keeps the previous box out of the preview until
    // UpdateRubberBand builds a new one.
    ClearBuffer(buffer_);
    row.prompt = kPromptSecond;
    row.only_this_document = true;
  }
  PostStep(*this, &request_, row, doc_);
}

void CBox::UpdateRubberBand() {
  if (!request_.rubber_records || request_.rubber_count <= 0) return;
  if (!BuildAt({request_.world.x, request_.world.y})) ClearBuffer(buffer_);
}

Point2d CBox::CursorPoint(command::CommandView* view) const {
  if (view && view->IsPlan()) return command::DrawingPointAtPixel(*view, request_.cursor.x, request_.cursor.y);
  return {request_.world.x, request_.world.y};
}

void CBox::AddBox(int full_message) {
  // Opened before BuildAt, which copies the drawing's current attributes into the records, and
  // held until the commit is over.
  GroupScope group(doc_, group_on_ != 0, &group_no_, group_cont_ != 0);
  if (!BuildAt({request_.world.x, request_.world.y})) {
    platform::ErrorBeep();
    return;
  }
  CommitRunWhole(doc_, buffer_, record_count_, full_message);
}

void CBox::OnPoint(command::CommandView* view) {
  if (mode_ == 1) {
    OnSizePoint(view);
  } else {
    OnTwoPointPoint(view);
  }
}

void CBox::OnSizePoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    // With Ctrl the box is turned and the step goes on; button 1 with Ctrl below passes the
    // opposite flag. reference_ is set first because BeginStep builds the preview there.
    if (CtrlHeld(request_)) {
      reference_ = CursorPoint(view);
      extra_rotation_ = TurnByCtrl(extra_rotation_, true);
      BeginStep();
      return;
    }
    BackFromFirstStep(*this, true);
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  reference_ = {request_.world.x, request_.world.y};
  if (CtrlHeld(request_)) {
    if (view->IsPlan()) reference_ = CursorPoint(view);
    extra_rotation_ = TurnByCtrl(extra_rotation_, false);
    BeginStep();
    return;
  }
  view_ = view;
  // Set before AddBox, since Shape takes the unit ratio from doc_ and the commit goes to it.
  if (view->Document()) doc_ = view->Document();
  AddBox(kMessageFullSize);
  BeginStep();
}

void CBox::OnTwoPointPoint(command::CommandView* view) {
  // False means the answer has been dealt with there, through the pointers to state_ and the other
  // members; past this point the click is the second corner.
  if (!TakeTwoClickAnswer(*this, request_, view, {&state_, &reference_, &view_, &doc_},
                          [this] { BeginStep(); }))
    return;
  const Point2d p{request_.world.x, request_.world.y};
  // reference_ belongs to doc_, so a click in another drawing is passed over without a beep. The
  // refusals here leave state_ alone, and the second corner is asked for again.
  if (view->Document() && view->Document() != doc_) {
    BeginStep();
    return;
  }
  if (p.x == reference_.x && p.y == reference_.y) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  {
    // The block ends the group scope before BeginStep posts the next step.
    GroupScope group(doc_, group_on_ != 0, &group_no_, group_cont_ != 0);
    if (!BuildAt(p)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    CommitRunWhole(doc_, buffer_, record_count_, kMessageFullTwoPoint);
  }
  state_ = 0;
  BeginStep();
}

}  // namespace commands::draw
