/*
 * Runs the interactive cutting and extending of figures. In mode 0 the user picks a target, a
 * position on it and a direction, and a work copy previews what will remain. Otherwise options
 * choose between cutting targets at a picked boundary and cutting figures along a line drawn
 * across them. step_ tells where the dialogue stands: BeginStep posts the request for it, and the
 * point and selection handlers store the answer and move step_ on. The apply and pass calls return
 * 0 when the command can no longer go on, and their callers then return without asking for more.
 */
#include "commands/edit/cut_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/cross_line.h"
#include "commands/edit/split_pass.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace polyline = geometry::fields::polyline;
namespace line3d = geometry::fields::line3d;

namespace {

AppSettings* Settings() { return TheAppSettings(); }

// The cross-line selection of the application.
constexpr int kSelectTouching = 4;

// Type tests for records; IsCurve takes in the elliptic kinds, so code that needs their own angle
// fields must also ask IsEllipse.
bool IsLine(int type) { return type == geometry::OBJ_LINE; }
bool IsEllipse(int type) { return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC; }
bool IsCurve(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC || IsEllipse(type);
}

// A flag byte bit of a polyline arc segment: it runs clockwise.
constexpr std::uint8_t kReversedSegment = 0x10;

// The kinds that can be a target. A boundary pick adds blocks and packages to this mask, since a
// boundary is only read and not changed.
constexpr std::uint32_t kCutTypes = view::pick::kPickLine | view::pick::kPickCircle |
                                    view::pick::kPickArc | view::pick::kPickEllipse |
                                    view::pick::kPickEllipticArc | view::pick::kPickPolyline;

}  // namespace

// ----- Dialog 143

namespace {
const ui::DialogTemplate& CutTemplate() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid for each dialog.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CCutDlg::kTemplateId;
    t.caption = "連続延長・カット";
    t.controls = {
        {ControlKind::GroupBegin, -1, "編集の方法"},
        {ControlKind::CheckBox, CCutDlg::kCut, "カット(&C)"},
        {ControlKind::CheckBox, CCutDlg::kExtend, "延長(&E)"},
        {ControlKind::CheckBox, CCutDlg::kAutoTarget, "対象を自動選択（カット専用）(&T)"},
        {ControlKind::CheckBox, CCutDlg::kAutoBoundary, "基準線を自動選択（カット専用）(&B)"},
        {ControlKind::GroupEnd},
        {ControlKind::CheckBox, CCutDlg::kAttribute, "延長・カット部分の属性をアクティブ属性に(&Z)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}
}  // namespace

CCutDlg::CCutDlg() : ui::CCommandDialog(CutTemplate()) { place_at_cursor = 0; }

void CCutDlg::OnInitDialog() {
  UpdateData(false);
  // ExchangeData refuses to save with neither cut nor extend checked, so the dialog must not open
  // in that state.
  if (!Checked(kCut) && !Checked(kExtend)) SetChecked(kCut, true);
  // The rules of the extend and automatic-target boxes, once.
  if (Checked(kExtend)) OnControlChanged(kExtend);
  // Extend has been handled first and has cleared both automatic boxes, so with stored options
  // that contradict each other extend wins and this test finds nothing to do.
  if (Checked(kAutoTarget)) OnControlChanged(kAutoTarget);
}

void CCutDlg::OnControlChanged(int id) {
  // Unchecking a box has no effect on the others; only a newly checked one pushes out what it
  // cannot be combined with.
  if (!Checked(id)) return;
  if (id == kExtend) {
    SetChecked(kAutoTarget, false);
    SetChecked(kAutoBoundary, false);
  } else if (id == kAutoTarget || id == kAutoBoundary) {
    SetChecked(kCut, true);
    SetChecked(kExtend, false);
    // The target and the boundary cannot both be chosen automatically: checking one clears the
    // other.
    SetChecked(id == kAutoTarget ? kAutoBoundary : kAutoTarget, false);
  }
}

bool CCutDlg::ExchangeData(bool save) {
  if (!save) {
    SetChecked(kCut, cut != 0);
    SetChecked(kExtend, extend != 0);
    SetChecked(kAutoTarget, auto_target != 0);
    SetChecked(kAutoBoundary, auto_boundary != 0);
    SetChecked(kAttribute, attribute != 0);
    return true;
  }
  // Cut together with extend is allowed. Without cut, extend must be checked, and then neither
  // automatic choice may be. The members are written only after these tests, so a refused save
  // leaves the earlier options whole.
  if (!Checked(kCut)) {
    if (!Checked(kExtend)) {
      platform::ErrorBeep();
      return false;
    }
    if (Checked(kAutoTarget) || Checked(kAutoBoundary)) {
      platform::ErrorBeep();
      return Refuse(kExtend, CCut::kMessageAutoIsCut);
    }
  }
  cut = Checked(kCut), extend = Checked(kExtend);
  auto_target = Checked(kAutoTarget), auto_boundary = Checked(kAutoBoundary);
  attribute = Checked(kAttribute);
  return true;
}

// ----- Command

namespace {
// Start loads and OptionDialogClosed saves through this one table, so both use the same keys. The
// span refers to the caller's array, which must outlive the call that uses it.
std::span<const draw::SettingBinding> CutSettings(int* cut, int* stretch, int* automatic,
                                                  int* bline, int* attribute,
                                                  draw::SettingBinding (&table)[5]) {
  table[0] = {"Cut", cut, 1};
  table[1] = {"Stretch", stretch, 1};
  table[2] = {"Auto", automatic, 0};
  table[3] = {"Bline", bline, 0};
  table[4] = {"Attribute", attribute, 0};
  return table;
}
}  // namespace

CCut::CCut() : dialog_(std::make_unique<CCutDlg>()) {}
// Frees the preview buffers also when the command object goes away without a call to End.
CCut::~CCut() { FreeWorkCopy(); }

int CCut::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  draw::SettingBinding table[5];
  if (!draw::StartWithSettings(*this, view, document, mode, "Cut",
                               CutSettings(&cut_, &stretch_, &auto_, &bline_, &attribute_, table)))
    return 0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  // The selection settings are put aside before ApplyOptions can switch to cross-line selection;
  // End brings them back.
  SaveSelectionSettings();
  boundary_ = target_ = curve_index_ = -1;
  cycler_.Reset();
  compact_pending_ = 1;
  FreeWorkCopy();
  if (mode == 0) {
    // One figure at a time always cuts and extends and keeps nothing cut.
    cut_ = stretch_ = 1;
    attribute_ = 0;
    auto_ = bline_ = 0;
    edit_kind_ = 2;
    BeginStep();
    return 1;
  }
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  // Must come before the first request: the prompts of the continuous steps are built from
  // edit_kind_, and the cross-line selection must be in force before a selection is asked for.
  ApplyOptions();
  if (bline_)
    RequestSelection();
  else
    BeginStep();
  return 1;
}

int CCut::End() {
  FreeWorkCopy();
  // The figure in hand may be hidden or highlighted. It is drawn normally while step_, doc_ and
  // the indices still tell which one it is, so this must precede the resets below.
  if (step_ > 0 && doc_) {
    if (mode() == 0) {
      DrawFigure(doc_, target_, true);
    } else {
      RedrawBoundary(true);
    }
  }
  if (doc_) {
    if (KeepSelOn())
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    else
      DropSelection(doc_);
  }
  step_ = 0;
  // Only the automatic boundary option changes the selection type, so only then is there one to
  // restore.
  if (bline_) RestoreSelectType();
  RestoreSelectionSettings();
  doc_ = nullptr;
  view_ = nullptr;
  return command::CCommand::End();
}

// Hands the current options to the dialog; nothing is taken back until OptionDialogClosed. Returns
// 0 when the dialog cannot be created.
int CCut::ShowOptionDialog() {
  CCutDlg& d = *dialog_;
  d.cut = cut_, d.extend = stretch_, d.auto_target = auto_, d.auto_boundary = bline_;
  d.attribute = attribute_;
  if (!d.Create(this)) return 0;
  d.ShowWindow(true);
  return 1;
}

int CCut::OptionDialogClosed(int result) {
  // Any result but 1 ends the command and leaves both the members and the stored settings alone.
  if (result != 1) {
    End();
    return 0;
  }
  const CCutDlg& d = *dialog_;
  cut_ = d.cut, stretch_ = d.extend, auto_ = d.auto_target, bline_ = d.auto_boundary;
  attribute_ = d.attribute;
  draw::SettingBinding table[5];
  draw::SaveSettings("Cut", CutSettings(&cut_, &stretch_, &auto_, &bline_, &attribute_, table));
  // Indices from before the dialog may no longer fit the new options, so the steps start with
  // nothing in hand.
  boundary_ = target_ = curve_index_ = -1;
  cycler_.Reset();
  ApplyOptions();
  if (bline_)
    RequestSelection();
  else
    BeginStep();
  return 1;
}

void CCut::ApplyOptions() {
  edit_kind_ = EditKindOf(cut_, stretch_, auto_, bline_, edit_kind_);
  if (bline_) EnterCrossLineSelection();
}

// A snapshot of the options for one pass: later changes to the members do not reach a copy already
// taken.
CutOptions CCut::Options() const {
  CutOptions o;
  o.edit_kind = edit_kind_;
  o.side = side_;
  o.automatic = auto_;
  o.attribute = attribute_;
  o.view = view_;
  return o;
}

CSplitCommand::ApplyRules CCut::Rules() const {
  ApplyRules r;
  r.full_message = kMessageFull;
  r.attribute = attribute_ != 0;
  r.whole_first_piece = true;
  return r;
}

// Returns the head record of the figure in hand, not the picked segment, because the undo marks
// are read from the head. The offset only takes part in the range test, so a figure whose segment
// now lies past the used records gives null.
const PrimitiveRecord* CCut::InHand() const {
  if (!doc_) return nullptr;
  const int index = mode() == 0 ? target_ : boundary_;
  const int offset = mode() == 0 ? offset_ : boundary_offset_;
  if (index < 0 || index + offset >= doc_->used_count()) return nullptr;
  return doc_->records() + index;
}

int CCut::OnUndo(int flag) {
  // Undo is a danger only for a held figure whose creundo is 1, as it would take that figure away
  // while its index is still in use. At step 0 nothing is held. OnRedo does the same with a
  // delundo of -1.
  const PrimitiveRecord* r = step_ > 0 ? InHand() : nullptr;
  return RefuseUndoWhileHeld(r && r->creundo() == 1);
}

int CCut::OnRedo(int flag) {
  const PrimitiveRecord* r = step_ > 0 ? InHand() : nullptr;
  return RefuseUndoWhileHeld(r && r->delundo() == -1);
}

// `on` brings back the normal look and false highlights. A boundary inside a larger figure is
// drawn through its head record, as boundary_ is the index of the head.
void CCut::RedrawBoundary(bool on) {
  if (!doc_ || boundary_ < 0) return;
  if (boundary_offset_ > 0) {
    if (on)
      doc_->DrawPrimitive(boundary_, 1);
    else
      doc_->HighlightPrimitive(boundary_, 1, document::kR2CopyPen);
    return;
  }
  if (on)
    DrawFigure(doc_, boundary_, true);
  else
    doc_->HighlightPrimitive(boundary_, 1, document::kR2CopyPen);
}

// ----- Picking

command::Point3d CCut::GetReferencePoint(int index, int offset, command::Point2d p,
                                         bool nearest) {
  const PrimitiveRecord* r = doc_->records() + index + offset;
  // For a line, this gives a point one full line length from position_ along the line, on the side
  // of p. On (0,0)-(10,0) with the position at x = 4, a p to the right gives x = 14 and one to the
  // left x = -6. The side is judged in the view, the shift is made in record coordinates.
  if (IsLine(r->type()) && !nearest) {
    double sx = Get(r, line::x1), sy = Get(r, line::y1), ex = Get(r, line::x2),
           ey = Get(r, line::y2);
    const double h = Get(r, line::h);
    double z1 = h, z2 = h;
    double fx = position_.x, fy = position_.y, fz = h, gx = p.x, gy = p.y, gz = h;
    SegmentToViewCoords(view_, sx, sy, z1, ex, ey, z2);
    SegmentToViewCoords(view_, fx, fy, fz, gx, gy, gz);
    const double a = geometry::CalcAngleDeg(ex - sx, ey - sy);
    const double t = geometry::CalcAngleDeg(gx - fx, gy - fy);
    const double dx = Get(r, line::x2) - Get(r, line::x1), dy = Get(r, line::y2) - Get(r, line::y1);
    if (geometry::IsAngleOnArc(a - 90, a + 90, t)) return {position_.x + dx, position_.y + dy, h};
    return {position_.x - dx, position_.y - dy, h};
  }
  // In single mode the centre serves as reference for every curve. It is read through the circle
  // fields for ellipses too, which relies on both kinds keeping x, y and h in the same place.
  if (IsCurve(r->type()) && mode() == 0)
    return {Get(r, circle::x), Get(r, circle::y), Get(r, circle::h)};
  command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
  command::Point3d foot;
  if (picks && picks->NearestPointOnEntity(doc_->records() + index, doc_->used_count() - index,
                                           offset, p, &foot))
    return foot;
  // Without a view's picks or a foot on the entity, the point itself is used at height 0.
  return {p.x, p.y, 0};
}

command::Point3d CCut::ProjectOntoTarget(command::Point3d p) const {
  // For a line the result is the perpendicular foot, which may lie beyond the ends, and that is
  // how a line is extended. For a curve it is the centre, not a point on the curve: the angle of
  // the position is then taken from second_.
  const PrimitiveRecord* r = doc_->records() + target_ + offset_;
  if (IsLine(r->type())) {
    const double h = Get(r, line::h);
    command::Point3d foot = p;
    if (!geometry::CalcPerpendicularFoot3D(p.x, p.y, p.z, Get(r, line::x1), Get(r, line::y1), h,
                                           Get(r, line::x2), Get(r, line::y2), h, &foot.x,
                                           &foot.y, &foot.z))
      return p;
    return foot;
  }
  return {Get(r, circle::x), Get(r, circle::y), Get(r, circle::h)};
}

// ----- Work copy and preview

void CCut::MakeWorkCopy(int index, int offset) {
  // The buffers are kept for the new copy when it has their size.
  if (!doc_ || index < 0 || index >= doc_->used_count()) {
    FreeWorkCopy();
    return;
  }
  // The copy holds the whole figure, polyline head and segments included, clipped to the used
  // records. Types from kFirstSystemType on count as a single record.
  const PrimitiveRecord* head = doc_->records() + index;
  int n = head->type() >= geometry::kFirstSystemType ? 1 : geometry::RecordStep(*head);
  n = std::min(n, doc_->used_count() - index);
  // The segment must lie inside the copied records, or every later access through offset_ would
  // miss.
  if (offset >= n) {
    FreeWorkCopy();
    return;
  }
  const bool is_line = IsLine(head[offset].type());
  // One extra slot for the end marker, and for a curve a second one for the radius line. A
  // three-record polyline with its picked line segment needs 4 slots, with a picked arc segment 5.
  const int size = n + (is_line ? 1 : 2);
  if (!AllocRecordBuffer(&work_copy_, size) || !AllocRecordBuffer(&work_backup_, size)) {
    FreeWorkCopy();
    return;
  }
  std::memcpy(work_copy_.data(), head, sizeof(PrimitiveRecord) * n);
  if (!is_line) {
    // A closed curve has to become an arc in the copy to show a partial range. The backup is taken
    // after this, so it holds the arc type too.
    if (work_copy_[0].type() == geometry::OBJ_CIRCLE) work_copy_[0].set_type(geometry::OBJ_ARC);
    if (work_copy_[0].type() == geometry::OBJ_ELLIPSE) work_copy_[0].set_type(geometry::OBJ_EARC);
    // The radius line of the preview.
    PrimitiveRecord& radius = work_copy_[n];
    // position_ is the centre here and second_ the clicked point, so both must be set before the
    // copy is made.
    doc_->GetCurrentAttributes(&radius);
    radius.set_type(geometry::OBJ_3DLINE);
    radius.set_nrec(1);
    Set(&radius, line3d::x1, position_.x);
    Set(&radius, line3d::y1, position_.y);
    Set(&radius, line3d::z1, position_.z);
    Set(&radius, line3d::x2, second_.x);
    Set(&radius, line3d::y2, second_.y);
    Set(&radius, line3d::z2, position_.z);
  }
  if (work_copy_[0].type() == geometry::OBJ_POLYLINE) {
    // The trimmed result no longer follows its source curve, so a curve-generated polyline becomes
    // a plain one without a reference.
    if (Get(work_copy_.data(), polyline::polyid) == 1) {
      Set(work_copy_.data(), polyline::polyid, 0);
      Set(work_copy_.data(), polyline::refno, 0);
    }
    Set(work_copy_.data(), polyline::polyflag, 0);
  }
  std::memcpy(work_backup_.data(), work_copy_.data(), sizeof(PrimitiveRecord) * n);
  // The last record of both buffers is still zero as allocated: its type
  // byte makes it the end marker.
  work_copy_[size - 1].set_type(geometry::EMARK);
  work_backup_[size - 1].set_type(geometry::EMARK);
  // The count leaves out the end marker, so code that hands the buffer on for drawing adds 1.
  work_copy_.set_count(size - 1);
  work_backup_.set_count(size - 1);
}

void CCut::UpdatePreview(double x, double y) {
  // offset_ is tested against the copy because the work runs on the buffers alone, not on the
  // document.
  if (work_copy_.empty() || work_backup_.empty() || offset_ >= work_copy_.count()) return;
  PrimitiveRecord* w = work_copy_.data();
  const PrimitiveRecord* b = work_backup_.data();
  PrimitiveRecord* seg = w + offset_;
  const bool is_polyline = w[0].type() == geometry::OBJ_POLYLINE;
  int code;
  if (IsLine(seg->type())) {
    *seg = b[offset_];
    double sx = Get(seg, line::x1), sy = Get(seg, line::y1), ex = Get(seg, line::x2),
           ey = Get(seg, line::y2);
    double z1 = 0, z2 = 0, fx = position_.x, fy = position_.y, fz = 0, cx = x, cy = y, cz = 0;
    SegmentToViewCoords(view_, sx, sy, z1, ex, ey, z2);
    SegmentToViewCoords(view_, fx, fy, fz, cx, cy, cz);
    const double a = geometry::CalcAngleDeg(ex - sx, ey - sy);
    const double c = geometry::CalcAngleDeg(cx - fx, cy - fy);
    // The part on the cursor's side goes. On (0,0)-(10,0) with the position at x = 4, a cursor at
    // x = 7 gives code 1 and moves the second end, leaving 0 to 4. In a polyline code 1 empties
    // the segments after this one, code 2 those before.
    code = geometry::IsAngleOnArc(a - 90, a + 90, c) ? 1 : 2;
    if (code == 1) {
      Set(seg, line::x2, position_.x);
      Set(seg, line::y2, position_.y);
    } else {
      Set(seg, line::x1, position_.x);
      Set(seg, line::y1, position_.y);
    }
  } else {
    const double ccx = Get(seg, circle::x), ccy = Get(seg, circle::y), h = Get(seg, circle::h);
    double qx = ccx, qy = ccy, qz = h, px = second_.x, py = second_.y, pz = h;
    SegmentToViewCoords(view_, qx, qy, qz, px, py, pz);
    const double q = geometry::CalcAngleDeg(px - qx, py - qy);
    double ux = ccx, uy = ccy, uz = h, vx = x, vy = y, vz = h;
    SegmentToViewCoords(view_, ux, uy, uz, vx, vy, vz);
    double c = geometry::CalcAngleDeg(vx - ux, vy - uy);
    // Lifting the cursor's angle by one turn makes c - q the counter-clockwise way from the
    // position to the cursor, from 0 up to 360.
    if (q > c) c += 360;
    double p = position_angle_;
    geometry::NormalizeAngleDeg(&p);
    double start, end;
    // On an arc 0..180 with the position at 90, a cursor at 120 is 30 ahead and leaves 0..90. A
    // cursor at 60 is 330 ahead, which means behind, and leaves 90..180. The side is judged by
    // view angles, but the stored bound is the record angle p, which differs for ellipses.
    if (c - q > 180) {
      start = p, end = end_angle_, code = 1;
    } else {
      start = start_angle_, end = p, code = 2;
    }
    const bool ellipse_seg = IsEllipse(seg->type());
    Set(seg, ellipse_seg ? ellipse::sdeg : circle::sdeg, start);
    Set(seg, ellipse_seg ? ellipse::edeg : circle::edeg, end);
    if (!is_polyline) {
      // Equal ends mean a whole turn for a figure of its own, so the type goes back to the closed
      // one; the next cursor move sets it to an arc again when the ends differ.
      const bool same = geometry::AnglesEqual(start, end) != 0;
      seg->set_type(ellipse_seg ? (same ? geometry::OBJ_ELLIPSE : geometry::OBJ_EARC)
                                : (same ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC));
    } else {
      // Angles run counter-clockwise but the polyline may pass the segment clockwise. With
      // direction 1, keeping the part from the position to the end (code 1) empties the segments
      // before, so the code becomes 2; on a reversed segment it stays 1 and the ones after go.
      code = code == arc_direction_ ? 2 : 1;
      // A radius of 0 marks the segment as empty. It is read from the backup otherwise, because an
      // earlier cursor position may have set it to 0.
      Set(seg, circle::r,
          geometry::AnglesEqual(start, end) ? 0.0 : Get(b + offset_, circle::r));
    }
    // The radius line follows the cursor.
    const int n = geometry::RecordStep(w[0]);
    if (n < work_copy_.count() && w[n].type() == geometry::OBJ_3DLINE) {
      Set(w + n, line3d::x2, x);
      Set(w + n, line3d::y2, y);
    }
  }
  if (!is_polyline) return;
  const int n = std::min<int>(geometry::RecordStep(w[0]), work_copy_.count());
  for (int i = 1; i < n;) {
    const int step = w[i].type() == geometry::OBJ_ARC ? 2 : 1;
    if (i != offset_) {
      const bool emptied = code == 1 ? i > offset_ : i < offset_;
      // The other segments are restored on each call, since the cursor may have changed sides and
      // those emptied last time must come back.
      for (int k = 0; k < step && i + k < n; ++k) w[i + k] = b[i + k];
      if (emptied) {
        // Emptied segments keep their records, a line shrunk to its first point and an arc to
        // radius 0, so the layout of the copy stays fixed during the preview. ApplyPolylineResult
        // removes them at the end.
        if (w[i].type() == geometry::OBJ_LINE) {
          Set(w + i, line::x2, Get(w + i, line::x1));
          Set(w + i, line::y2, Get(w + i, line::y1));
        } else if (i + 1 < n) {
          Set(w + i, circle::r, 0.0);
        }
      }
    }
    i += step;
  }
}

void CCut::UpdateRubberBand() {
  if (mode() != 0 || step_ != 2 || !request_.rubber_records) return;
  // If the target is no longer the one picked, the copy shows something that is gone; an end
  // marker in its first record makes the preview empty.
  if (TargetChanged()) {
    if (!work_copy_.empty()) work_copy_[0].set_type(geometry::EMARK);
    return;
  }
  UpdatePreview(request_.world.x, request_.world.y);
}

// ----- Apply

int CCut::ApplyLineResult(const PieceSplit& split) {
  return ApplyLinePieces(doc_, split, Rules());
}

int CCut::ApplyCurveResult(const PieceSplit& split) {
  return ApplyCurvePieces(doc_, split, Rules());
}

int CCut::ApplyPolylineResult(command::Point2d direction) {
  if (!doc_ || work_copy_.empty()) return 1;
  // The source curve is erased from the screen only when the settings have it drawn; it is deleted
  // below in either case.
  const bool erase_curve = curve_index_ >= 0 && Settings() && Settings()->bSplineMasterDraw;
  DrawFigure(doc_, target_, false);
  if (erase_curve) DrawFigure(doc_, curve_index_, false);
  // The last cursor move need not match the clicked point, so the copy is brought up to date with
  // the direction before it is stored.
  UpdatePreview(direction.x, direction.y);
  RemoveDegenerateSegments(work_copy_.data());
  int created = -1;
  if (work_copy_[0].type() == geometry::OBJ_POLYLINE) {
    // A polyline whose every segment went adds nothing; the target still
    // goes in the undo step.
    created = doc_->AddPrimitive(geometry::RecordStep(work_copy_[0]), work_copy_.data());
    // When the document is full, the command ends before an undo step is opened or the target is
    // deleted. The 0 tells the caller that the command is over.
    if (created < 0) {
      EndWithMessage(kMessageFull);
      return 0;
    }
    DrawFigure(doc_, created, true);
  }
  doc_->BeginUndoStep();
  undo_pending_ = 0;
  // The source curve goes together with the polyline made from it, in the same undo step. Indices
  // are used rather than record pointers because AddPrimitive may have moved the array.
  for (int index : {target_, curve_index_}) {
    if (index < 0) continue;
    const int count = geometry::RecordStep(doc_->records()[index]);
    doc_->DeletePrimitive(index, 1);
    doc_->set_live_count(std::max(0, doc_->live_count() - count));
    doc_->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  }
  if (created >= 0) doc_->MarkPrimitiveCreated(created, 1);
  doc_->SetModifiedFlag(true);
  return 1;
}

// ----- Single mode

void CCut::BeginSingleStep() {
  // Posts the request for the current step. Steps 1 and 2 are tied to this document, as target_ is
  // an index into its records.
  draw::StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptTarget;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
  } else if (step_ == 1) {
    row.prompt = kPromptPosition;
    row.snap = 1;
    row.input_kind = command::kKindPoint2D;
    row.only_this_document = true;
    if (doc_) doc_->HighlightPrimitive(target_, 1, document::kR2CopyPen);
    const PrimitiveRecord* r = doc_ ? doc_->records() + target_ + offset_ : nullptr;
    if (r && !IsLine(r->type())) {
      row.shape = command::kShapeLine2D;
      row.anchor = {Get(r, circle::x), Get(r, circle::y)};
    }
  } else {
    row.prompt = kPromptDirection;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    row.only_this_document = true;
    if (!work_copy_.empty()) {
      row.preview = work_copy_.data();
      // The end marker after the counted records belongs to the preview.
      row.preview_count = work_copy_.count() + 1;
    }
    const PrimitiveRecord* r = doc_ ? doc_->records() + target_ + offset_ : nullptr;
    if (r && IsLine(r->type())) {
      row.shape = command::kShapeLine2D;
      row.anchor = {position_.x, position_.y};
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
  // UpdateRubberBand does nothing without rubber records in the request, so the work copy is
  // entered after PostStep has set the request up. The pointer refers to the buffer itself, so
  // changes by UpdatePreview show directly.
  if (step_ == 2 && !work_copy_.empty()) {
    request_.rubber_records = work_copy_.data();
    request_.rubber_count = work_copy_.count() + 1;
  }
}

void CCut::OnSinglePoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    StepBackOneFigure();
    return;
  }
  // Any button other than the first asks the same step again and keeps what has been picked.
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{request_.world.x, request_.world.y};
  // Between two clicks the document may have changed. The stored index would then name some other
  // figure, so the steps start over.
  if (step_ > 0 && TargetChanged()) {
    FreeWorkCopy();
    step_ = 0;
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (step_ == 0) {
    // The figure may be picked in another view or document, and everything after it works on that
    // one; so this must come before the pick.
    if (view && view->Document()) {
      view_ = view;
      doc_ = view->Document();
    }
    int offset = 0;
    const int index = PickFigure(view_, p, kCutTypes, 1, &offset, &curve_index_);
    if (index < 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    target_ = index;
    offset_ = offset;
    target_type_ = doc_->records()[index].type();
    // 2 for a segment that runs clockwise, 1 otherwise. UpdatePreview needs it to tell which
    // polyline neighbours lie on the side that goes.
    arc_direction_ = (doc_->records()[index + offset].flag() & kReversedSegment) ? 2 : 1;
    pick_ = p;
    anchor_ = GetReferencePoint(index, offset, p, true);
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    second_ = request_.world;
    position_ = ProjectOntoTarget(second_);
    if (view_) view_->SetLastPoint(position_);
    const PrimitiveRecord* r = doc_->records() + target_ + offset_;
    // For a curve position_ is the centre, so this is the polar angle of the clicked point. The
    // record angle stays equal to it for circles and is converted for ellipses.
    position_polar_ = geometry::CalcAngleDeg(second_.x - position_.x, second_.y - position_.y);
    position_angle_ = position_polar_;
    if (IsCurve(r->type())) {
      const bool closed = r->type() == geometry::OBJ_CIRCLE || r->type() == geometry::OBJ_ELLIPSE;
      const bool el = IsEllipse(r->type());
      start_angle_ = closed ? 0 : Get(r, el ? ellipse::sdeg : circle::sdeg);
      end_angle_ = closed ? 360 : Get(r, el ? ellipse::edeg : circle::edeg);
      if (el)
        position_angle_ = geometry::ConvertEllipseAngleRotated(
            Get(r, ellipse::xr), Get(r, ellipse::yr), Get(r, ellipse::rotate), position_polar_,
            0, 0);
    }
    // Needs position_ and second_ from above for the radius line, and must come before BeginStep,
    // which hands the copy on as the preview of step 2.
    MakeWorkCopy(target_, offset_);
    DrawFigure(doc_, target_, false);
    // With Ctrl held the figure is only split at the position and no direction is asked. A
    // polyline goes on to step 2 as without Ctrl.
    if (draw::CtrlHeld(request_) && target_type_ != geometry::OBJ_POLYLINE) {
      PieceSplit split;
      undo_pending_ = 1;
      int ok;
      if (IsLine(r->type())) {
        SplitLineAtPosition(r, position_.x, position_.y, &split);
        ok = ApplyLineResult(split);
      } else {
        SplitCurveAtPosition(r, position_polar_, pick_.x, pick_.y, &split);
        ok = ApplyCurveResult(split);
      }
      if (!ok) return;
      FreeWorkCopy();
      step_ = 0;
      cycler_.Reset();
      BeginStep();
      return;
    }
    step_ = 2;
    BeginStep();
    return;
  }
  // Step 2: the direction. The position of step 1 stays in second_: the
  // side of an arc is the direction's side of the position, as previewed.
  const PrimitiveRecord* r = doc_->records() + target_ + offset_;
  int ok = 1;
  undo_pending_ = 1;
  if (target_type_ == geometry::OBJ_POLYLINE) {
    ok = ApplyPolylineResult(p);
  } else if (IsLine(r->type())) {
    const command::Point3d far = GetReferencePoint(target_, 0, p, false);
    // The two points coincide when the line has no length to speak of, as they are one line length
    // apart; then there is no direction to cut in.
    if (far.x == position_.x && far.y == position_.y) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    PieceSplit split;
    SplitLineAtPoint(r, position_.x, position_.y, far.x, far.y, attribute_, &split);
    ok = ApplyLineResult(split);
  } else {
    const double direction = geometry::CalcAngleDeg(p.x - Get(r, circle::x), p.y - Get(r, circle::y));
    // A direction exactly at the position's angle belongs to neither side, so it is asked for
    // again.
    if (geometry::AnglesEqual(direction, position_polar_)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    UpdatePreview(p.x, p.y);
    const bool el = IsEllipse(r->type());
    PieceSplit split;
    // The bounds are read from the work copy just updated, so the stored pieces match the preview.
    // The figure is no polyline here, so its record is the first of the copy.
    SplitCurveByPreview(r, start_angle_, end_angle_,
                        Get(work_copy_.data(), el ? ellipse::sdeg : circle::sdeg),
                        Get(work_copy_.data(), el ? ellipse::edeg : circle::edeg), &split);
    ok = ApplyCurveResult(split);
  }
  // After a 0 the command has already ended, so its state must not be set up for another step.
  if (!ok) return;
  FreeWorkCopy();
  step_ = 0;
  cycler_.Reset();
  BeginStep();
}

// ----- Continuous mode

int CCut::GetBoundarySide(int index, double x, double y) const {
  if (!doc_ || doc_->used_count() == 0 || index < 0) return 0;
  const PrimitiveRecord* r = doc_->records() + index;
  if (IsLine(r->type())) {
    const double h = Get(r, line::h);
    return SideOfSegmentInView(view_, Get(r, line::x1), Get(r, line::y1), h, Get(r, line::x2),
                               Get(r, line::y2), h, x, y);
  }
  return SideOfCurve(r, x, y, view_);
}

void CCut::BeginContinuousStep() {
  draw::StepRow row;
  if (step_ == 0) {
    // The prompts for the edit kinds follow each other, so edit_kind_ picks the wording that fits.
    row.prompt = kPromptBoundary + edit_kind_;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  if (step_ == 1) {
    row.prompt = kPromptSide + edit_kind_;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    row.shape = command::kShapeLine2D;
    row.anchor = {anchor_.x, anchor_.y};
    row.only_this_document = true;
    RedrawBoundary(false);
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  // With a selection at hand, or in automatic mode, the cut runs at once without asking for
  // targets. CutTargetsAtBoundary relies on side_ from step 1.
  if (doc_ && (auto_ || doc_->selected_count() > 0)) {
    undo_pending_ = 1;
    if (!CutTargetsAtBoundary()) return;
    if (KeepSelOn()) {
      step_ = 0;
      // The command has ended: nothing more is asked.
      End();
      return;
    }
  }
  // Automatic mode finishes with a boundary in one pass, so the next request is for a new one.
  if (auto_) {
    RedrawBoundary(true);
    step_ = 0;
    BeginStep();
    return;
  }
  if (doc_) DropSelection(doc_);
  RedrawBoundary(false);
  // step_ stays 2 while targets are selected, so the same boundary serves one selection after
  // another until the user steps back.
  RequestSelection();
}

void CCut::OnContinuousPoint(command::CommandView* view) {
  if (HandleContinuousButtons([this] {
        RedrawBoundary(true);
        step_ = 0;
        BeginStep();
      }))
    return;
  const command::Point2d p{request_.world.x, request_.world.y};
  if (step_ == 0) {
    int offset = 0;
    // The boundary may also be a member of a block reference or a package.
    const int index = PickReference(
        view, p, kCutTypes | view::pick::kPickBlock | view::pick::kPickPackage, &offset,
        &curve_index_);
    if (index < 0) {
      BeginStep();
      return;
    }
    // The head index, the segment offset and the type are kept apart: drawing needs the head, the
    // geometry needs the segment, and step 1 uses the type to notice a changed document.
    boundary_ = index;
    boundary_offset_ = offset;
    boundary_type_ = doc_->records()[index].type();
    pick_ = p;
    anchor_ = GetReferencePoint(index, offset, p, true);
    if (view_) view_->SetLastPoint(anchor_);
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    second_ = {p.x, p.y, 0};
    if (!doc_ || boundary_ >= doc_->used_count() ||
        doc_->records()[boundary_].type() != boundary_type_) {
      step_ = 0;
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    side_ = GetBoundarySide(boundary_ + boundary_offset_, p.x, p.y);
    // A point from which no side follows is refused, and step 1 is asked again with the same
    // boundary.
    if (side_ == 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    step_ = 2;
    BeginStep();
  }
}

int CCut::OnSelectionDone(int result, command::CommandView* view) {
  RestoreSelectionSettings();
  // A selection may end empty. It must also come from the document that holds the boundary, or the
  // boundary index would mean nothing there.
  const bool any = doc_ && doc_->selected_count() > 0;
  if (!bline_) {
    if (any && (!view || view->Document() == doc_)) {
      undo_pending_ = 1;
      if (!CutTargetsAtBoundary()) return 1;
      if (KeepSelOn()) {
        step_ = 0;
        End();
        return 1;
      }
      cycler_.Reset();
      BeginStep();
      return 1;
    }
    // Result 2 without targets goes back to choosing a boundary; other results ask for targets
    // again.
    if (result == 2) {
      RedrawBoundary(true);
      step_ = 0;
    }
    BeginStep();
    return 1;
  }
  AppSettings* s = Settings();
  if (view && view->Document()) {
    view_ = view;
    doc_ = view->Document();
  }
  const bool selected = doc_ && doc_->selected_count() > 0;
  if (!selected && result == 2) {
    RestoreSelectType();
    BackToOptionsOrEnd();
    return 1;
  }
  // The cut needs the line drawn by the cross-line selection. If another selection type was set
  // meanwhile, it is put back with a beep and the selection is repeated; an empty selection is
  // simply asked for again.
  if (!selected || (s && s->SelectType != kSelectTouching)) {
    if (s && s->SelectType != kSelectTouching) {
      platform::ErrorBeep();
      s->SelectType = kSelectTouching;
    }
    if (doc_) DropSelection(doc_);
    RequestSelection();
    return 1;
  }
  // The two ends of the selection line become the line that cuts, so they must be fetched before a
  // new selection replaces them.
  if (command::TheCommandApp()) {
    const command::Point2d a = command::TheCommandApp()->last_selection_start();
    const command::Point2d b = command::TheCommandApp()->last_selection_end();
    SetCrossLine(a.x, a.y, b.x, b.y);
  }
  CompactOnce();
  if (!CutAtCrossLine(0, 1)) return 1;
  if (KeepSelOn()) {
    RestoreSelectType();
    step_ = 0;
    End();
    return 1;
  }
  DropSelection(doc_);
  RequestSelection();
  return 1;
}

int CCut::CutTargetsAtBoundary() {
  // Returns 1 also when there is no usable boundary, because the command goes on; 0 is kept for a
  // pass that ended it.
  if (!doc_ || boundary_ < 0 || boundary_ + boundary_offset_ >= doc_->used_count()) return 1;
  // The boundary is read from a copy: pieces added by the pass may move the
  // array.
  PrimitiveRecord bounds[2] = {};
  const int bindex = boundary_ + boundary_offset_;
  bounds[0] = doc_->records()[bindex];
  // A circle, arc or ellipse takes two records. The second is copied when it exists, so a line at
  // the very end of the array causes no read past it.
  if (bindex + 1 < doc_->used_count()) bounds[1] = doc_->records()[bindex + 1];
  int unselected_before = 0;
  if (bounds[0].type() == geometry::OBJ_LINE || IsCurve(bounds[0].type())) {
    // Every figure is a candidate only in automatic mode with nothing selected; a selection
    // narrows the pass even then.
    const bool all = auto_ && doc_->selected_count() <= 0;
    const CutOptions options = Options();
    // Most lines of an automatic pass miss a line boundary: the one
    // intersection turns them away without the full pair routine.
    const bool turn_away_lines = options.automatic && bounds[0].type() == geometry::OBJ_LINE;
    const int ok = SplitPassTargets(
        all,
        [&, boundary = boundary_](int index, const PrimitiveRecord& r, PieceSplit* split) {
          // The boundary must not be cut at itself.
          if (index == boundary) return false;
          if (turn_away_lines && r.type() == geometry::OBJ_LINE && !LinesCrossWithin(&r, bounds))
            return false;
          return SplitTargetAtBoundary(options, bounds, &r, split) != 0;
        },
        Rules(), &unselected_before);
    if (!ok) return 0;
  }
  if (KeepSelOn()) {
    doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    RedrawBoundary(false);
  } else {
    DropSelection(doc_, unselected_before);
  }
  return 1;
}

int CCut::CutAtCrossLine(int start, int all) {
  // The split is given the option the pieces are applied with, so that a
  // line is never both lengthened and given its extension as a piece.
  const int attribute = attribute_;
  return CrossLinePass(cross_, start, all, [attribute](const CrossLineHits& hits, PieceSplit* split) {
    const command::Point2d p = hits.crossing;
    // The side counts only when hits.Any() holds: with no point on either side NearerSide still
    // returns 2, and near_at[2] would be no real crossing.
    const int side = hits.NearerSide();
    if (hits.line) {
      // From the nearest crossing through the drawn line to the end goes.
      split->Reset();
      SetPieceFlags(*split, 0, 1, 1, 1, 1);
      PrimitiveRecord line_record{};
      line_record.set_type(geometry::OBJ_LINE);
      Set(&line_record, line::x1, hits.x1);
      Set(&line_record, line::y1, hits.y1);
      Set(&line_record, line::x2, hits.x2);
      Set(&line_record, line::y2, hits.y2);
      // A line (0,0)-(10,0) that meets another figure at x = 3 and is drawn across at x = 8 loses
      // 3 to 10 and keeps 0 to 3.
      SplitLineAtPoint(&line_record, hits.near_at[side].x, hits.near_at[side].y, p.x, p.y,
                       attribute, split);
      return true;
    }
    if (!hits.arc) return SplitCircleAtCrossings(hits, split);
    // Of the two pieces of the arc at the nearer crossing, the one holding
    // the drawn line's crossing goes.
    const double ai =
        geometry::CalcAngleDeg(hits.near_at[side].x - hits.cx, hits.near_at[side].y - hits.cy);
    const double ap = geometry::CalcAngleDeg(p.x - hits.cx, p.y - hits.cy);
    // On an arc 0..180 with the nearer meeting at 60 and the drawn line at 90, 90 is not on 0..60.
    // So o is 0, the second piece 60..180 goes and 0..60 stays. Drawn across at 40, the first
    // piece goes instead.
    const int o = geometry::IsAngleOnArc(hits.start, ai, ap) ? 1 : 0;
    split->Reset();
    SetPieceFlags(*split, o, o ? 0 : 1, 1, 1, 1);
    SetPieceBounds(*split, hits.start, ai, hits.end, hits.end, hits.end, hits.end);
    return true;
  }, Rules());
}

}  // namespace commands::edit
