/*
 * Takes a piece out of a line, curve or polyline. In mode 0, OnSinglePoint collects a target, a
 * from point, a to point and, for closed figures cut at two places, the side to remove. Other
 * modes cut targets between picked base figures through BreakBetweenBases, or figures crossed by a
 * drawn line through BreakCrossedFigures. The shared step_ says which input is awaited: handlers
 * update it and then call BeginStep. Figures are held by record index between inputs, so
 * TargetChanged and BaseChanged guard their later use.
 */
#include "commands/edit/break_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/break_bases.h"
#include "commands/edit/cross_line.h"
#include "commands/edit/cut_geometry.h"
#include "commands/edit/split_pass.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line3d = geometry::fields::line3d;

namespace {

// What the single mode accepts as a target. Blocks and packages are left out here, and are added
// below for the bases alone.
constexpr std::uint32_t kBreakTypes = view::pick::kPickLine | view::pick::kPickCircle |
                                      view::pick::kPickArc | view::pick::kPickEllipse |
                                      view::pick::kPickEllipticArc | view::pick::kPickPolyline;
// The bases: the first a line or a curve, the second a line (either may be
// a member of a polyline, a block reference or a package).
constexpr std::uint32_t kCompounds = view::pick::kPickBlock | view::pick::kPickPackage;
constexpr std::uint32_t kFirstBaseTypes = kBreakTypes | kCompounds;
constexpr std::uint32_t kSecondBaseTypes =
    view::pick::kPickLine | view::pick::kPickPolyline | kCompounds;

// Decides between the circle and ellipse field layouts for radii and end angles, and whether a
// polar angle has to be converted before it can be used on the figure.
bool IsEllipseType(int type) {
  return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}
// Closed curves have no end angles of their own: they are handled as running from 0 to 360, and
// two different break points leave open which of the two arcs goes.
bool IsClosedType(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE;
}

}  // namespace

// Sorts the line's ends and the two break points along the line, in the direction from its first
// end to its second. A line from x = 10 to x = 0 with breaks at 3 and 7 gives 10, 7, 3, 0, so the
// middle piece is 7 to 3 whichever break was entered first.
void OrderLinePoints(double x1, double y1, double x2, double y2, double ax, double ay, double bx,
                     double by, double xs[4], double ys[4]) {
  xs[0] = x1, xs[1] = ax, xs[2] = bx, xs[3] = x2;
  ys[0] = y1, ys[1] = ay, ys[2] = by, ys[3] = y2;
  // A nearly vertical line has x values too close together to give a reliable order, so y is used
  // for it as well as for an exactly vertical one.
  const bool vertical = x1 == x2 || geometry::IsParallelByAngle(x1, y1, x2, y2, 0, 0, 0, 10000);
  const bool ascending = vertical ? y1 < y2 : x1 < x2;
  std::vector<double> keys(4);
  std::vector<int> order = {0, 1, 2, 3};
  // Negating the coordinates of a descending line lets one ascending sort serve both directions
  // and keeps the original first end ahead of the second.
  for (int i = 0; i < 4; ++i) keys[i] = (vertical ? ys[i] : xs[i]) * (ascending ? 1 : -1);
  SortByValue(keys, order);
  // The points are copied before reordering, since writing into xs and ys directly would overwrite
  // values that are still to be read.
  const double px[4] = {xs[0], xs[1], xs[2], xs[3]}, py[4] = {ys[0], ys[1], ys[2], ys[3]};
  for (int i = 0; i < 4; ++i) xs[i] = px[order[i]], ys[i] = py[order[i]];
}

// Turns two angles in degrees into piece bounds. Neighbouring bounds enclose a piece, and the flag
// of the same position tells whether it goes (1) or stays (0). On an open arc the two angles may
// come in either order; on a closed curve their order selects the piece.
void SplitCurveByAngles(double start, double end, double from, double to, bool closed,
                        PieceSplit* split) {
  split->Reset();
  SetPieceFlags(*split, 0, 1, 0, 1, 1);
  if (closed) {
    // Equal angles split the curve at one point: 90 and 90 give 0 to 90 and 90 to 360, with an
    // empty piece between them. With different angles the stretch from "to" round to "from" gets
    // the removed flag, so exchanging the two takes the other arc.
    if (from == to)
      SetPieceBounds(*split, 0, from, to, 360, 360, 360);
    else
      SetPieceBounds(*split, from, to, from, from, from, from);
    return;
  }
  // From here on from <= to, so to - from is the plain span without passing 0. The cases below
  // restore the wrapped direction where the arc needs it.
  if (from > to) std::swap(from, to);
  const bool from_on = geometry::IsAngleOnArc(start, end, from) != 0;
  const bool to_on = geometry::IsAngleOnArc(start, end, to) != 0;
  // When one angle is off the arc, the range is taken the short way round: directly from "from" to
  // "to" below 180 degrees, otherwise through 0.
  const bool short_range = to - from < 180;
  // The overlap with the arc goes and the part of the range beyond its end is added. For an arc 0
  // to 90 with angles 60 and 120, 0 to 60 stays, 60 to 90 goes and 90 to 120 is new. With 60 and
  // 300 the range wraps: 300 to 0 is new, 0 to 60 goes and 60 to 90 stays.
  if (from_on && !to_on) {
    if (short_range)
      SetPieceBounds(*split, start, from, end, to, to, to);
    else
      SetPieceBounds(*split, to, start, from, end, end, end);
  } else if (!from_on && to_on) {
    // The mirrored case, where the range enters across the arc's start. An arc 30 to 120 with
    // angles 10 and 60 gets 10 to 30 as a new piece, loses 30 to 60 and keeps 60 to 120.
    if (short_range)
      SetPieceBounds(*split, from, start, to, end, end, end);
    else
      SetPieceBounds(*split, start, to, end, from, from, from);
  } else if (!from_on && !to_on) {
    // The range lies wholly off the arc: the arc stays and the range is
    // added as a piece of its own.
    SetPieceFlags(*split, 0, 1, 0, 1, 0);
    // The added piece must not cover the arc. If the arc's start lies within from to to, the range
    // is taken the other way round, from "to" to "from".
    if (geometry::IsAngleOnArc(from, to, start))
      SetPieceBounds(*split, start, end, end, end, to, from);
    else
      SetPieceBounds(*split, start, end, end, end, from, to);
  } else {
    // For an arc that passes 0 the numeric order can be the wrong way round. On an arc 300 to 60
    // with angles 20 and 330, the range 20 to 330 contains the start 300, so they are exchanged:
    // 300 to 330 and 20 to 60 stay, 330 to 20 goes.
    if (geometry::IsAngleOnArc(from, to, start)) std::swap(from, to);
    SetPieceBounds(*split, start, from, to, end, end, end);
  }
}

namespace {
const ui::DialogTemplate& BreakTemplate() {
  // Built on first use and shared by later dialogs; the reference handed out stays valid because
  // the object is static.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CBreakDlg::kTemplateId;
    t.caption = "連続中抜き";
    t.controls = {
        {ControlKind::CheckBox, CBreakDlg::kAutoTarget, "対象を自動選択(&T)"},
        {ControlKind::CheckBox, CBreakDlg::kCrossLine, "基準線を自動選択(&B)"},
        {ControlKind::CheckBox, CBreakDlg::kAttribute, "中抜き部分の属性をアクティブ属性に(&Z)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

AppSettings* Settings() { return TheAppSettings(); }

// The application's selection by a drawn line.
constexpr int kSelectTouching = 4;

// Binds the option names to the command's own variables, so the same table serves for loading and
// saving. The returned span refers to the caller's table, which must outlive its use.
std::span<const draw::SettingBinding> BreakSettings(int* automatic, int* bline, int* attribute,
                                                    draw::SettingBinding (&table)[3]) {
  table[0] = {"Auto", automatic, 0};
  table[1] = {"Bline", bline, 0};
  table[2] = {"Attribute", attribute, 0};
  return table;
}
}  // namespace

CBreakDlg::CBreakDlg() : ui::CCommandDialog(BreakTemplate()) { place_at_cursor = 0; }

void CBreakDlg::OnInitDialog() {
  UpdateData(false);
  // Automatic targets and the cross line exclude each other. If the stored options have both set,
  // this clears the cross line before the user sees the dialog.
  if (Checked(kAutoTarget)) OnControlChanged(kAutoTarget);
}

void CBreakDlg::OnControlChanged(int id) {
  if (id == kAutoTarget && Checked(kAutoTarget)) SetChecked(kCrossLine, false);
  if (id == kCrossLine && Checked(kCrossLine)) SetChecked(kAutoTarget, false);
}

bool CBreakDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kAutoTarget, &auto_target);
  ExchangeCheck(save, kCrossLine, &cross_line);
  ExchangeCheck(save, kAttribute, &attribute);
  return true;
}

CBreak::CBreak() : dialog_(std::make_unique<CBreakDlg>()) {}
CBreak::~CBreak() { FreeWorkCopy(); }

// Prepares a fresh run and chooses the first request. Mode 0 goes straight to picking a target;
// the other modes show the option dialog, or go on with the loaded settings when no dialog is
// wanted.
int CBreak::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  draw::SettingBinding table[3];
  if (!draw::StartWithSettings(*this, view, document, mode, "Break",
                               BreakSettings(&auto_, &bline_, &attribute_, table)))
    return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  target_ = -1;
  base_[0] = base_[1] = -1;
  cycler_.Reset();
  compact_pending_ = 1;
  FreeWorkCopy();
  // Saved before EnterCrossLineSelection can change the selection settings, so that End and
  // OnSelectionDone can put them back.
  SaveSelectionSettings();
  if (mode == 0) {
    // The loaded attribute option belongs to the continuous modes, so it is switched off for
    // single breaks.
    attribute_ = 0;
    BeginStep();
    return 0;
  }
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  if (bline_) {
    EnterCrossLineSelection();
    RequestSelection();
  } else {
    BeginStep();
  }
  return 0;
}

// Puts the screen and the selection settings back. The redraws need doc_, step_ and the held
// indices, so these are cleared only afterwards. Callers that set step_ to 0 before calling End
// skip the redraw of held figures.
int CBreak::End() {
  FreeWorkCopy();
  if (step_ > 0 && doc_) {
    // A target that has changed is left alone, because its index may by now belong to another
    // figure.
    if (mode() == 0 && !TargetChanged()) DrawFigure(doc_, target_, true);
    if (mode() != 0) RedrawBases(true);
  }
  if (mode() != 0 && doc_) {
    if (KeepSelOn())
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    else
      DropSelection(doc_);
  }
  step_ = 0;
  doc_ = nullptr;
  view_ = nullptr;
  if (mode() != 0 && bline_) RestoreSelectType();
  RestoreSelectionSettings();
  return command::CCommand::End();
}

int CBreak::ShowOptionDialog() {
  CBreakDlg& d = *dialog_;
  // The members are filled before Create, as the dialog loads its check boxes from them when it
  // opens. Changes come back in OptionDialogClosed and only on OK, so cancelling leaves the
  // options as they were.
  d.auto_target = auto_, d.cross_line = bline_, d.attribute = attribute_;
  if (!d.Create(this)) return 0;
  d.ShowWindow(true);
  return 1;
}

int CBreak::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  const CBreakDlg& d = *dialog_;
  auto_ = d.auto_target, bline_ = d.cross_line, attribute_ = d.attribute;
  draw::SettingBinding table[3];
  draw::SaveSettings("Break", BreakSettings(&auto_, &bline_, &attribute_, table));
  target_ = -1;
  cycler_.Reset();
  if (bline_) {
    EnterCrossLineSelection();
    RequestSelection();
  } else {
    BeginStep();
  }
  return 1;
}

// Continues after a selection request. Without bline_ the selection holds the targets for the
// bases already picked; with bline_ it was made by drawing a line, and that line itself does the
// cutting.
int CBreak::OnSelectionDone(int result, command::CommandView* view) {
  RestoreSelectionSettings();
  AppSettings* s = Settings();
  if (!bline_) {
    const bool any = doc_ && doc_->selected_count() > 0;
    if (any && (!view || view->Document() == doc_)) {
      // A 0 means the pass failed, and no further input is requested. After a success without a
      // kept selection step_ stays as it is, so BeginStep asks for more targets between the same
      // bases.
      if (!BreakBetweenBases()) return 1;
      if (KeepSelOn()) {
        step_ = 0;
        End();
        return 1;
      }
    } else if (!any && result == 2) {
      // Result 2 with nothing selected steps back: the bases lose their highlight and the first
      // base is asked for again.
      RedrawBases(true);
      step_ = 0;
    }
    cycler_.Reset();
    BeginStep();
    return 1;
  }
  // The line may have been drawn in another window, so the command follows to that view's document
  // before looking at the selection.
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
  if (selected && s && s->SelectType == kSelectTouching) {
    if (command::TheCommandApp()) {
      // The ends of the selection line become the cutting line, so the line that selected the
      // figures also decides where they are broken.
      const command::Point2d a = command::TheCommandApp()->last_selection_start();
      const command::Point2d b = command::TheCommandApp()->last_selection_end();
      SetCrossLine(a.x, a.y, b.x, b.y);
    }
    CompactOnce();
    if (!BreakCrossedFigures()) return 1;
    if (KeepSelOn()) {
      RestoreSelectType();
      step_ = 0;
      // The command has ended: nothing more is asked.
      End();
      return 1;
    }
  } else if (s && s->SelectType != kSelectTouching) {
    // A selection made by another method gives no line to cut with, so the line method is set
    // again and the selection is repeated.
    platform::ErrorBeep();
    s->SelectType = kSelectTouching;
  }
  if (doc_) DropSelection(doc_);
  RequestSelection();
  return 1;
}

// Removes from crossed figures the stretch between the nearest crossings on either side. The
// callback fills in one split per figure, with index 1 and 2 of the hits standing for the two
// sides; CrossLinePass applies the result.
int CBreak::BreakCrossedFigures() {
  ApplyRules rules;
  rules.full_message = kMessageFull;
  rules.attribute = attribute_ != 0;
  return CrossLinePass(cross_, 0, 1, [](const CrossLineHits& hits, PieceSplit* split) {
    split->Reset();
    if (hits.line) {
      // A side without a crossing runs to the line's end on that side.
      const command::Point2d a =
          hits.nearest[1] >= 0 ? hits.near_at[1] : command::Point2d{hits.x1, hits.y1};
      const command::Point2d b =
          hits.nearest[2] >= 0 ? hits.near_at[2] : command::Point2d{hits.x2, hits.y2};
      // On a line from 0 to 10 with a crossing at 6 on side 2 and none on side 1, the points are
      // 0, 0, 6, 10 and the middle piece 0 to 6 goes. Without either crossing the middle piece is
      // the whole line.
      OrderLinePoints(hits.x1, hits.y1, hits.x2, hits.y2, a.x, a.y, b.x, b.y, split->xs,
                      split->ys);
      SetPieceFlags(*split, 0, 1, 0, 1, 1);
      return true;
    }
    if (!hits.arc) return SplitCircleAtCrossings(hits, split);
    const double a = geometry::CalcAngleDeg(hits.near_at[1].x - hits.cx, hits.near_at[1].y - hits.cy);
    const double b = geometry::CalcAngleDeg(hits.near_at[2].x - hits.cx, hits.near_at[2].y - hits.cy);
    // Along the arc the crossing of side 2 comes first: with start 0, end 180, b = 40 and a = 100,
    // the piece 40 to 100 goes and both outer pieces stay.
    if (hits.nearest[1] >= 0 && hits.nearest[2] >= 0) {
      SetPieceFlags(*split, 0, 1, 0, 1, 1);
      SetPieceBounds(*split, hits.start, b, a, hits.end, hits.end, hits.end);
    } else if (hits.nearest[1] >= 0) {
      // With a crossing on side 1 alone, the piece from the arc's start up to it goes and the rest
      // stays.
      SetPieceFlags(*split, 1, 0, 1, 1, 1);
      SetPieceBounds(*split, hits.start, a, hits.end, hits.end, hits.end, hits.end);
    } else {
      // With the crossing on side 2, the arc stays up to it and the piece from there to the arc's
      // end goes.
      SetPieceFlags(*split, 0, 1, 1, 1, 1);
      SetPieceBounds(*split, hits.start, b, hits.end, hits.end, hits.end, hits.end);
    }
    return true;
  }, rules);
}

// The figures the command holds: the target, or in the continuous mode the
// bases picked so far.
int CBreak::OnUndo(int flag) {
  return RefuseUndoWhileHeld(HoldsFigure([](const PrimitiveRecord& r) { return r.creundo() == 1; }));
}

int CBreak::OnRedo(int flag) {
  return RefuseUndoWhileHeld(HoldsFigure([](const PrimitiveRecord& r) { return r.delundo() == -1; }));
}

// Runs the test on the figures held between inputs. Changed figures are skipped, since their index
// may name something else; without a step in progress nothing is held.
bool CBreak::HoldsFigure(bool (*test)(const PrimitiveRecord&)) const {
  if (step_ <= 0 || !doc_) return false;
  if (mode() == 0) return !TargetChanged() && test(doc_->records()[target_]);
  for (int k = 0; k < 2; ++k)
    if (base_[k] >= 0 && !BaseChanged(k) && test(doc_->records()[base_[k]])) return true;
  return false;
}

// Builds the records shown as the preview from step 2 on. from_ must already be set, because a
// curve's radius line ends there. A failed allocation leaves no copy, and the step is then posted
// without a preview.
void CBreak::MakeWorkCopy(int index, int offset) {
  FreeWorkCopy();
  if (!doc_ || index < 0 || index >= doc_->used_count()) return;
  const PrimitiveRecord* head = doc_->records() + index;
  // The step is limited to the records in use, so that copying cannot run past the end of the
  // array.
  const int n = std::min(geometry::RecordStep(*head), doc_->used_count() - index);
  if (head->type() == geometry::OBJ_POLYLINE) {
    // Room for the longest remaining part (a segment may come twice) and
    // the end marker; the copy is open and plain.
    if (!AllocRecordBuffer(&work_copy_, n + 5) || !AllocRecordBuffer(&work_backup_, n + 5)) {
      FreeWorkCopy();
      return;
    }
    std::memcpy(work_copy_.data(), head, sizeof(PrimitiveRecord) * n);
    namespace poly = geometry::fields::polyline;
    // The copy gives up its polyline id and reference and its closed flag. TargetClosed therefore
    // asks the document's record and not this copy.
    if (Get(work_copy_.data(), poly::polyid) == 1) {
      Set(work_copy_.data(), poly::polyid, 0);
      Set(work_copy_.data(), poly::refno, 0);
    }
    Set(work_copy_.data(), poly::polyflag, 0);
    // The backup keeps the whole polyline as the source for PolylineParts, while work_copy_ is
    // overwritten at each preview update.
    std::memcpy(work_backup_.data(), work_copy_.data(), sizeof(PrimitiveRecord) * n);
    work_copy_[n] = work_backup_[n] = geometry::EndMarkerRecord();
    work_copy_.set_count(n);
    work_backup_.set_count(n);
    return;
  }
  const bool is_line = head->type() == geometry::OBJ_LINE;
  // One extra record for the end marker, and for curves one more for the radius line. The count
  // set below leaves the marker out, which is why BeginSingleStep passes count + 1.
  const int size = n + (is_line ? 1 : 2);
  if (!AllocRecordBuffer(&work_copy_, size)) return;
  std::memcpy(work_copy_.data(), head, sizeof(PrimitiveRecord) * n);
  work_copy_[0].set_linkno(0);
  if (!is_line) {
    // The radius line of the preview, from the centre to "from".
    PrimitiveRecord& radius = work_copy_[n];
    doc_->GetCurrentAttributes(&radius);
    radius.set_type(geometry::OBJ_3DLINE);
    radius.set_nrec(1);
    const double h = Get(head, circle::h);
    Set(&radius, line3d::x1, Get(head, circle::x));
    Set(&radius, line3d::y1, Get(head, circle::y));
    Set(&radius, line3d::z1, h);
    Set(&radius, line3d::x2, from_.x);
    Set(&radius, line3d::y2, from_.y);
    Set(&radius, line3d::z2, h);
  }
  work_copy_[size - 1] = geometry::EndMarkerRecord();
  work_copy_.set_count(size - 1);
}

// Gives the angle of a point as seen from the target's centre, in the measure the figure's own end
// angles use. The centre is read through the circle fields for ellipses too, which relies on both
// layouts having it in the same place.
double CBreak::AngleOf(command::Point3d p) const {
  const PrimitiveRecord* r = doc_->records() + target_;
  const double polar = geometry::CalcAngleDeg(p.x - Get(r, circle::x), p.y - Get(r, circle::y));
  if (!IsEllipseType(r->type())) return polar;
  return geometry::ConvertEllipseAngleRotated(Get(r, ellipse::xr), Get(r, ellipse::yr),
                                              Get(r, ellipse::rotate), polar, 0, 0);
}

// The way back from AngleOf: the point on the curve at an angle. It supplies the chord ends, which
// lie on the figure even when the entered points did not.
command::Point3d CBreak::PointAtAngle(double angle) const {
  const PrimitiveRecord* r = doc_->records() + target_;
  command::Point3d p{0, 0, Get(r, circle::h)};
  if (IsEllipseType(r->type()))
    EllipsePointAtAngle(Get(r, ellipse::x), Get(r, ellipse::y), Get(r, ellipse::xr),
                        Get(r, ellipse::yr), Get(r, ellipse::rotate), angle, &p.x, &p.y);
  else
    CalcPolarPoint(Get(r, circle::x), Get(r, circle::y), Get(r, circle::r), angle, &p.x, &p.y);
  return p;
}

int CBreak::SideOfChord(double x, double y) const {
  const command::Point3d a = PointAtAngle(from_angle_), b = PointAtAngle(to_angle_);
  double x1 = a.x, y1 = a.y, z1 = a.z, x2 = b.x, y2 = b.y, z2 = b.z;
  // A point on the chord's line counts as the right side, as it does for
  // the cut command's test.
  return SideOfSegmentInView(view_, x1, y1, z1, x2, y2, z2, x, y) == 1 ? 1 : 0;
}

void CBreak::UpdateRubberBand() {
  // Only the choice of side changes the preview with the cursor; in step 2 the records from
  // MakeWorkCopy stay as they are.
  if (step_ < 3 || !request_.rubber_records || work_copy_.count() < 2) return;
  if (TargetChanged()) {
    // An end marker in the first record blanks the preview without freeing the buffer that the
    // request still points to.
    work_copy_[0].set_type(geometry::EMARK);
    return;
  }
  if (target_type_ == geometry::OBJ_POLYLINE) {
    // The remaining open polyline.
    const auto parts = PolylineParts(KeepsFromTo(request_.world.x, request_.world.y));
    // Matches the allocation in MakeWorkCopy: n + 5 records hold a part of up to n + 4 and its end
    // marker. A longer part blanks the preview instead of overrunning the buffer.
    const std::size_t room = static_cast<std::size_t>(work_backup_.count()) + 4;
    if (parts.empty() || parts[0].size() > room) {
      work_copy_[0].set_type(geometry::EMARK);
      return;
    }
    std::copy(parts[0].begin(), parts[0].end(), work_copy_.data());
    const int size = static_cast<int>(parts[0].size());
    work_copy_[size] = geometry::EndMarkerRecord();
    // The remaining part changes length with the side chosen, so the count is renewed together
    // with the records, marker included.
    request_.rubber_count = size + 1;
    return;
  }
  const bool left = SideOfChord(request_.world.x, request_.world.y) == 1;
  PrimitiveRecord* w = work_copy_.data();
  const bool el = IsEllipseType(target_type_);
  w[0].set_type(el ? geometry::OBJ_EARC : geometry::OBJ_ARC);
  // What stays: the piece away from the cursor.
  Set(w, el ? ellipse::sdeg : circle::sdeg, left ? to_angle_ : from_angle_);
  Set(w, el ? ellipse::edeg : circle::edeg, left ? from_angle_ : to_angle_);
  // Ends the preview after the curve's two records, which drops the radius line used in step 2.
  w[2] = geometry::EndMarkerRecord();
}

// Posts the request for the current step. Picks of a figure or a side go without snapping, while
// the two break points leave the row's snap setting alone.
void CBreak::BeginSingleStep() {
  draw::StepRow row;
  row.only_this_document = step_ > 0;
  switch (step_) {
    case 0:
      target_ = -1;
      row.prompt = kPromptTarget;
      row.snap = 0;
      row.input_kind = command::kKindSelect;
      break;
    case 1: {
      row.prompt = kPromptFrom;
      if (doc_) doc_->HighlightPrimitive(target_, 1, document::kR2CopyPen);
      // Curves get a rubber line from their centre, stored in pick_, because a break point counts
      // there by its angle alone.
      if (target_type_ != geometry::OBJ_LINE && target_type_ != geometry::OBJ_POLYLINE) {
        row.shape = command::kShapeLine2D;
        row.anchor = {pick_.x, pick_.y};
      }
      break;
    }
    case 2:
      row.prompt = kPromptTo;
      row.shape = command::kShapeLine2D;
      row.anchor = {from_.x, from_.y};
      break;
    default:
      row.prompt = kPromptSide;
      row.snap = 0;
      row.input_kind = command::kKindSelect;
      row.shape = command::kShapeTwoLines2D;
      // The two rubber lines start at the ends of the chord that separates the sides: the placed
      // points for a polyline, the points at the two angles for a curve.
      if (target_type_ == geometry::OBJ_POLYLINE) {
        row.anchor = {from_.x, from_.y};
        row.second_anchor = {to_.x, to_.y};
      } else {
        row.anchor = {PointAtAngle(from_angle_).x, PointAtAngle(from_angle_).y};
        row.second_anchor = {PointAtAngle(to_angle_).x, PointAtAngle(to_angle_).y};
      }
      break;
  }
  if (step_ >= 2 && !work_copy_.empty()) {
    row.preview = work_copy_.data();
    row.preview_count = work_copy_.count() + 1;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

// Draws the held bases plainly or highlighted. Bases not yet picked or changed since are skipped.
void CBreak::RedrawBases(bool plain) {
  if (!doc_) return;
  for (int k = 0; k < 2; ++k) {
    if (base_[k] < 0 || BaseChanged(k)) continue;
    if (plain)
      DrawFigure(doc_, base_[k], true);
    else
      doc_->HighlightPrimitive(base_[k], 1, document::kR2CopyPen);
  }
}

// A base may be a member inside a compound, so the type is compared at the member and the live
// test is made on the head record. The range check comes before both reads.
bool CBreak::BaseChanged(int k) const {
  const int index = base_[k] + base_offset_[k];
  return !doc_ || base_[k] < 0 || index >= doc_->used_count() ||
         doc_->records()[index].type() != base_type_[k] ||
         !geometry::IsLive(doc_->records()[base_[k]]);
}

void CBreak::BeginContinuousStep() {
  draw::StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  if (step_ == 0) {
    base_[0] = base_[1] = -1;
    target_ = -1;
    row.prompt = kPromptFirstBase;
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  // A first base that is a line needs a second one. A curve encloses an area by itself, so it goes
  // on directly to the pass, as does step 2.
  if (step_ == 1 && base_type_[0] == geometry::OBJ_LINE) {
    RedrawBases(false);
    row.prompt = kPromptSecondBase;
    row.only_this_document = true;
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  RunBasePass();
}

// Starts cutting once the bases are complete. Targets already selected, or automatic targets, are
// handled at once; otherwise a selection is requested and OnSelectionDone carries on.
void CBreak::RunBasePass() {
  if (doc_ && (auto_ || doc_->selected_count() > 0)) {
    if (!BreakBetweenBases()) return;
    if (KeepSelOn()) {
      step_ = 0;
      // The command has ended: nothing more is asked.
      End();
      return;
    }
  }
  // Automatic mode has nothing left to select, so it returns to step 0 for new bases. Step 0 posts
  // a request and does not come back here, which ends the chain of calls.
  if (auto_) {
    RedrawBases(true);
    step_ = 0;
    cycler_.Reset();
    BeginStep();
    return;
  }
  if (doc_) DropSelection(doc_);
  RedrawBases(false);
  RequestSelection();
}

void CBreak::OnContinuousPoint(command::CommandView* view) {
  // The inversion belongs to one second pick, so it is cleared before each input is looked at.
  invert_ = 0;
  if (HandleContinuousButtons([this] {
        if (step_ != 1) return;
        RedrawBases(true);
        step_ = 0;
        BeginStep();
      }))
    return;
  const command::Point2d p{request_.world.x, request_.world.y};
  if (step_ == 0) {
    int offset = 0, curve = -1;
    const int index = PickReference(view, p, kFirstBaseTypes, &offset, &curve);
    if (index < 0) {
      BeginStep();
      return;
    }
    base_[0] = index, base_offset_[0] = offset;
    base_type_[0] = doc_->records()[index + offset].type();
    base_pick_[0] = p;
    if (view_) view_->SetLastPoint({p.x, p.y, 0});
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    // The first base was picked in an earlier input and may have been deleted or replaced since;
    // the picking then starts over.
    if (BaseChanged(0)) {
      step_ = 0;
      cycler_.Reset();
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    invert_ = draw::CtrlHeld(request_) ? 1 : 0;
    int offset = 0, curve = -1;
    // The cycling state is put back after the pick, so choosing the second base does not disturb
    // it.
    PickCycler keep = cycler_;
    const int index = PickFigure(view_, p, kSecondBaseTypes, 3, &offset, &curve);
    cycler_ = keep;
    // The indices of the heads are compared, so two segments of one polyline cannot serve as both
    // bases. A refused pick leaves step_ at 1 and the second base is asked for again.
    if (index < 0 || index == base_[0] ||
        doc_->records()[index + offset].type() != geometry::OBJ_LINE) {
      platform::ErrorBeep();
    } else {
      base_[1] = index, base_offset_[1] = offset, base_type_[1] = geometry::OBJ_LINE;
      base_pick_[1] = p;
      step_ = 2;
    }
  }
  BeginStep();
}

// Cuts the targets against the held bases. A return of 1 also covers missing or changed bases,
// where nothing is done; 0 means that the pass failed and the caller must stop.
int CBreak::BreakBetweenBases() {
  if (!doc_ || base_[0] < 0 || BaseChanged(0)) return 1;
  BreakBases bases;
  const int first = base_[0] + base_offset_[0];
  const int used = doc_->used_count();
  // Copies: pieces added by the pass may move the array.
  bases.first[0] = doc_->records()[first];
  // A curve takes two records, and the second is copied only if it lies within the records in use.
  if (first + 1 < used) bases.first[1] = doc_->records()[first + 1];
  const bool two_lines = base_type_[0] == geometry::OBJ_LINE;
  if (two_lines) {
    if (base_[1] < 0 || BaseChanged(1)) return 1;
    bases.second[0] = doc_->records()[base_[1] + base_offset_[1]];
  }
  bases.pick1 = base_pick_[0], bases.pick2 = base_pick_[1];
  bases.automatic = auto_;
  bases.invert = invert_;
  bases.view = view_;
  // An existing selection limits the automatic mode too; the whole drawing is searched only when
  // nothing is selected.
  const bool all = auto_ && doc_->selected_count() <= 0;
  int unselected_before = 0;
  ApplyRules rules;
  rules.full_message = kMessageFull;
  rules.attribute = attribute_ != 0;
  const int ok = SplitPassTargets(
      all,
      [&](int index, const PrimitiveRecord& r, PieceSplit* split) {
        // A base is not cut by itself. As the head index is compared, a polyline that contributes
        // a base segment is left out as a whole.
        if (index == base_[0] || index == base_[1]) return false;
        split->Reset();
        return SplitTargetBetweenBases(bases, &r, split) != 0;
      },
      rules, &unselected_before);
  if (!ok) return 0;
  target_ = -1;
  if (KeepSelOn()) {
    doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    RedrawBases(false);
  } else {
    DropSelection(doc_, unselected_before);
  }
  return 1;
}

// Relies on start_ and end_ from step 1. Returns false when the pieces could not be applied.
bool CBreak::ApplyCurve(double from, double to) {
  PieceSplit split;
  SplitCurveByAngles(start_, end_, from, to, IsClosedType(target_type_), &split);
  ApplyRules rules;
  rules.full_message = kMessageFull;
  return ApplyCurvePieces(doc_, split, rules) != 0;
}

// Handles one input of the single mode. A point in step 1 or 2 is first placed on the target, then
// stored; once both are known the break is applied, or step 3 asks for the side.
void CBreak::OnSinglePoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    StepBackOneFigure();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  // The target's index is kept across inputs, so it is tested before the record is read. If it has
  // changed, the preview is dropped and picking starts again.
  if (step_ > 0 && TargetChanged()) {
    FreeWorkCopy();
    step_ = 0;
    cycler_.Reset();
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const command::Point3d entered = request_.world;
  if (step_ == 0) {
    if (view && view->Document()) {
      view_ = view;
      doc_ = view->Document();
    }
    int offset = 0, curve = -1;
    const int index = PickFigure(view_, {entered.x, entered.y}, kBreakTypes, 1, &offset, &curve);
    if (index < 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    target_ = index;
    target_type_ = doc_->records()[index].type();
    curve_index_ = curve;
    const PrimitiveRecord* r = doc_->records() + index;
    if (target_type_ == geometry::OBJ_LINE || target_type_ == geometry::OBJ_POLYLINE) {
      command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
      pick_ = {entered.x, entered.y, 0};
      if (picks)
        picks->NearestPointOnEntity(r, doc_->used_count() - index, 0, {entered.x, entered.y},
                                    &pick_);
    } else {
      // For a curve the reference point is the centre, from which the rubber line of the next step
      // is drawn.
      pick_ = {Get(r, circle::x), Get(r, circle::y), Get(r, circle::h)};
    }
    if (view_) view_->SetLastPoint(pick_);
    step_ = 1;
    BeginStep();
    return;
  }
  const PrimitiveRecord* r = doc_->records() + target_;
  // The break point on the figure: a line's foot, or the angle around a
  // curve's centre.
  command::Point3d placed = entered;
  double angle = 0;
  PolylinePlace place;
  if (target_type_ == geometry::OBJ_POLYLINE) {
    if (!PlaceOnTarget(entered, &place, &placed)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
  } else if (target_type_ == geometry::OBJ_LINE) {
    const double h = Get(r, line::h);
    geometry::CalcPerpendicularFoot3D(entered.x, entered.y, entered.z, Get(r, line::x1),
                                      Get(r, line::y1), h, Get(r, line::x2), Get(r, line::y2), h,
                                      &placed.x, &placed.y, &placed.z);
  } else {
    angle = AngleOf(entered);
  }
  if (step_ == 1) {
    from_ = placed;
    from_angle_ = angle;
    from_place_ = place;
    if (target_type_ != geometry::OBJ_LINE && target_type_ != geometry::OBJ_POLYLINE) {
      const bool closed = IsClosedType(target_type_);
      const bool el = IsEllipseType(target_type_);
      // Closed curves have no end angles to read, so the full turn is used; ApplyCurve needs these
      // values later.
      start_ = closed ? 0 : Get(r, el ? ellipse::sdeg : circle::sdeg);
      end_ = closed ? 360 : Get(r, el ? ellipse::edeg : circle::edeg);
    }
    if (view_) view_->SetLastPoint(placed);
    // Comes after from_ is stored, because the copy includes the line from the centre to it.
    MakeWorkCopy(target_, 0);
    DrawFigure(doc_, target_, false);
    step_ = 2;
    // Ctrl: the same point is "to" as well, a split at one point.
    if (!draw::CtrlHeld(request_)) {
      BeginStep();
      return;
    }
  }
  if (step_ == 2) {
    to_ = placed;
    to_angle_ = angle;
    to_place_ = place;
    undo_pending_ = 1;
    bool ok = true;
    if (target_type_ == geometry::OBJ_POLYLINE) {
      // Puts the two places in the order in which the polyline runs. The points are exchanged with
      // them, since KeepsFromTo uses both and they must describe the same ends.
      if (to_place_ < from_place_) {
        std::swap(from_place_, to_place_);
        std::swap(from_, to_);
      }
      if (TargetClosed() && !(from_place_ == to_place_)) {
        step_ = 3;
        BeginStep();
        return;
      }
      // An open polyline loses the part between; a closed one split at one
      // point opens there.
      ok = ApplyPolyline(false);
    } else if (target_type_ == geometry::OBJ_LINE) {
      PieceSplit split;
      OrderLinePoints(Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2),
                      from_.x, from_.y, to_.x, to_.y, split.xs, split.ys);
      SetPieceFlags(split, 0, 1, 0, 1, 1);
      ApplyRules rules;
      rules.full_message = kMessageFull;
      ok = ApplyLinePieces(doc_, split, rules) != 0;
    } else if (IsClosedType(target_type_)) {
      if (from_angle_ != to_angle_) {
        step_ = 3;
        BeginStep();
        return;
      }
      // At angle 0 a single-point split would give 0 to 0 and 0 to 360, which is the unbroken
      // curve again. The target is drawn back and the command returns to step 0.
      if (geometry::AnglesEqual(from_angle_, 0)) {
        // Both points at 0: nothing to take out.
        DrawFigure(doc_, target_, true);
        FreeWorkCopy();
        step_ = 0;
        BeginStep();
        return;
      }
      ok = ApplyCurve(from_angle_, to_angle_);
    } else {
      ok = ApplyCurve(from_angle_, to_angle_);
    }
    // After a failure no new step is posted and the held state is left alone.
    if (!ok) return;
  } else {
    // Step 3: the piece on the side of the point goes.
    if (target_type_ == geometry::OBJ_POLYLINE) {
      if (!ApplyPolyline(KeepsFromTo(entered.x, entered.y))) return;
      FreeWorkCopy();
      step_ = 0;
      cycler_.Reset();
      BeginStep();
      return;
    }
    double from = from_angle_, to = to_angle_;
    if (SideOfChord(entered.x, entered.y) == 0) std::swap(from, to);
    if (!ApplyCurve(from, to)) return;
  }
  FreeWorkCopy();
  step_ = 0;
  cycler_.Reset();
  BeginStep();
}

// ----- Polylines

bool CBreak::TargetClosed() const {
  namespace poly = geometry::fields::polyline;
  return (Get(doc_->records() + target_, poly::polyflag) & poly::kClosed) != 0;
}

// Finds the segment under the entered point and the place on it. Fails when nothing is hit, when
// only the head record is hit, or when an arc's second record would fall outside the polyline; the
// outputs are filled only on success.
bool CBreak::PlaceOnTarget(command::Point3d entered, PolylinePlace* place,
                           command::Point3d* at) {
  command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
  const PrimitiveRecord* r = doc_->records() + target_;
  const int available = doc_->used_count() - target_;
  const int count = std::min(geometry::RecordStep(*r), available);
  double distance = 0;
  int member = -1;
  if (!picks || !picks->HitTestPrimitive(r, available, {entered.x, entered.y}, &distance, &member) ||
      member <= 0 || member >= count)
    return false;
  const int type = r[member].type();
  if (type != geometry::OBJ_LINE && !(type == geometry::OBJ_ARC && member + 1 < count))
    return false;
  *place = PlaceOnPolyline(r, member, entered.x, entered.y);
  PointAtPlace(r, *place, &at->x, &at->y);
  at->z = Get(r, geometry::fields::polyline::h);
  return true;
}

// Works on the backup copy, so it can run repeatedly for the preview. An open polyline may leave
// several parts; a closed one leaves a single part, either from "from" to "to" or the remainder.
// An empty result means that nothing stays.
std::vector<std::vector<PrimitiveRecord>> CBreak::PolylineParts(bool keep_from_to) const {
  const PrimitiveRecord* r = work_backup_.data();
  const int count = std::min(geometry::RecordStep(r[0]), work_backup_.count());
  if (!TargetClosed()) return BreakOpenPolyline(r, count, from_place_, to_place_);
  auto part = PolylinePart(r, count, from_place_, to_place_, !keep_from_to);
  if (part.empty()) return {};
  return {std::move(part)};
}

// The part from "from" to "to" stays unless it lies on the side of the
// entered point: its segments' middles are tested against the chord, so
// the rule holds whichever way the polyline runs.
bool CBreak::KeepsFromTo(double x, double y) const {
  const double h = Get(doc_->records() + target_, geometry::fields::polyline::h);
  auto side = [&](double px, double py) {
    return SideOfSegmentInView(view_, from_.x, from_.y, h, to_.x, to_.y, h, px, py);
  };
  const PrimitiveRecord* r = work_backup_.data();
  const int count = std::min(geometry::RecordStep(r[0]), work_backup_.count());
  const auto part = PolylinePart(r, count, from_place_, to_place_, false);
  // The segments vote because a curved or bent part can lie on both sides of the chord. With
  // middles on sides 1, 1 and 2 the sum is 1, so the part counts as side 1; a cursor on side 1
  // then gives false and the part goes.
  int votes = 0;
  for (int m = 1; m < static_cast<int>(part.size());) {
    // An arc segment takes two records and a line one, so stepping by size keeps m on the first
    // record of a segment.
    const int size = part[m].type() == geometry::OBJ_ARC ? 2 : 1;
    double mx = 0, my = 0;
    PointAtPlace(part.data(), {m, 0.5}, &mx, &my);
    votes += side(mx, my) == 1 ? 1 : -1;
    m += size;
  }
  const int part_side = votes > 0 ? 1 : 2;
  return side(x, y) != part_side;
}

// Replaces the target by its remaining parts. If MakeWorkCopy could not provide a backup, the
// drawing stays as it is and the command goes on as after a success.
bool CBreak::ApplyPolyline(bool keep_from_to) {
  if (work_backup_.empty()) return true;
  // Computed before the target is removed, because PolylineParts still reads the closed flag from
  // the document's record.
  const auto parts = PolylineParts(keep_from_to);
  AppSettings* s = Settings();
  if (curve_index_ >= 0 && s && s->bSplineMasterDraw) DrawFigure(doc_, curve_index_, false);
  RemoveTarget(doc_);
  if (curve_index_ >= 0) {
    // The record count is read before the deletion and then taken off the live count, which is
    // kept from going below zero.
    const int count = geometry::RecordStep(doc_->records()[curve_index_]);
    doc_->DeletePrimitive(curve_index_, 1);
    doc_->set_live_count(std::max(0, doc_->live_count() - count));
  }
  int made = 0;
  for (const auto& part : parts) {
    const int created = doc_->AddPrimitive(static_cast<int>(part.size()), part.data());
    if (created < 0) {
      // The command has been ended with the message here, so false tells the caller not to post
      // another step.
      EndWithMessage(kMessageFull);
      return false;
    }
    CommitPiece(doc_, created, made);
    ++made;
  }
  doc_->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::edit
