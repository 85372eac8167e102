/*
 * Runs two commands that replace two picked figures, or one picked twice, with a single new one.
 * The shared base keeps the step: 0 waits for the first pick, 1 for the second, while held_ keeps
 * the drawing of the first pick. Input passes through TakeCommonInput before a command looks for a
 * figure, and BeginStep asks for the next input. The merged records are built as a copy and added
 * to the drawing before ReplacePicks deletes the originals, so a failed add leaves them in place.
 * Picks are stored as record indexes, which is why undo and redo are checked while one is held.
 */
#include "commands/edit/polyline_join_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;
namespace polyline = geometry::fields::polyline;

constexpr std::uint32_t kPolylineMask = view::pick::kPickPolyline;
constexpr std::uint32_t kPoly3DMask = 0x20000;

// Narrows the second pick to the kind of the first, so that a 3D polyline is only matched with
// another 3D polyline. Kinds not listed fall to the polyline mask.
std::uint32_t MaskOf(int type) {
  switch (type) {
    case geometry::OBJ_LINE:
      return view::pick::kPickLine;
    case geometry::OBJ_ARC:
      return view::pick::kPickArc;
    case geometry::OBJ_EARC:
      return view::pick::kPickEllipticArc;
    case geometry::OBJ_3DPOLY:
      return kPoly3DMask;
    default:
      return kPolylineMask;
  }
}

// The figure under the request's click, cycling through stacked figures
// when `cycler` is given; index -1 when nothing (or no drawing) is there.
struct ClickedFigure {
  int index = -1;
  // Handed on as the hit segment when the nearer end of a polyline is chosen.
  int member = 0;
  Point2d click;
};
ClickedFigure PickClickedFigure(command::CommandView* view, const command::InputRequest& r,
                                std::uint32_t mask, PickCycler* cycler) {
  ClickedFigure picked;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc || !view->Picks()) return picked;
  // Without a caller's cycler the pick uses a fresh one, so no cycling state carries over from an
  // earlier click.
  PickCycler once;
  picked.click = PlanOrViewPoint(view, r);
  picked.index = PickFigureWithCycling(view, picked.click, mask, cycler ? *cycler : once,
                                       &picked.member);
  return picked;
}

// Finds the end of a picked polyline and the point there; the segment moves
// to the first or last one.
void TakePolylineEnd(const command::CommandView* view, const PrimitiveRecord* head, int n,
                     Point2d click, JoinPick* pick) {
  // The result needs no test because the callers have already listed this same run with success;
  // segs therefore has a front and a back.
  std::vector<int> segs;
  ListSegments(head, n, &segs);
  // The end must be chosen while pick->segment still names the clicked segment, since the next
  // statement overwrites it with the first or last one.
  pick->end = ChoosePolylineEnd(view, head, n, pick->segment, click);
  pick->segment = pick->end == kPolylineStart ? segs.front() : segs.back();
  pick->end_point = PolylineEndPoint(head, n, pick->end);
}

// Matches CurvePointAt, so MergeArcs can work on circular and elliptic arcs alike; curve must
// point to the first record of an elliptic arc.
Point2d EllipticPoint(const void* curve, double angle) {
  const auto* r = static_cast<const PrimitiveRecord*>(curve);
  Point2d p;
  EllipsePointAtAngle(Get(r, ellipse::x), Get(r, ellipse::y), Get(r, ellipse::xr),
                      Get(r, ellipse::yr), Get(r, ellipse::rotate), angle, &p.x, &p.y);
  return p;
}

Point2d CircularPoint(const void* curve, double angle) {
  const auto* r = static_cast<const PrimitiveRecord*>(curve);
  Point2d p;
  geometry::CalcPointOnCircle(Get(r, circle::x), Get(r, circle::y), Get(r, circle::r), angle, &p.x,
                              &p.y);
  return p;
}

}  // namespace

// ----- Shared

int JoinCommandBase::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  // Drops whatever an earlier run still held before the first step is set up.
  held_.Release();
  step_ = 0;
  cycler_.Reset();
  BeginStep();
  return 0;
}

int JoinCommandBase::End() {
  // The first pick is shown highlighted during the second step, so it is redrawn plainly before
  // step_ and its index are cleared.
  if (step_ > 0) RedrawPrimitive(held_.document(), first_.index, true);
  step_ = 0;
  first_ = second_ = JoinPick();
  return command::CCommand::End();
}

int JoinCommandBase::OnUndo(int) {
  // An undo that would remove the first pick is refused, as its stored index would no longer stand
  // for the picked figure. Before the first pick there is nothing to protect.
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), first_.index, false));
}

int JoinCommandBase::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), first_.index, true));
}

bool JoinCommandBase::FirstStillThere() const {
  const document::COrvaneDoc* doc = held_.document();
  // The drawing may have changed between the two picks, so the index is checked against the used
  // records before the record is read. The record must also still be live and of the kind that was
  // picked.
  if (!doc || first_.index < 0 || first_.index >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(first_.index);
  return r->type() == first_.type && geometry::IsLive(*r);
}

bool JoinCommandBase::TakeCommonInput(command::CommandView* view, const command::InputRequest& r) {
  // True from this method means that the input has been dealt with and the caller must return;
  // false means a click that it should now use as a pick. In the second step the input has to
  // rebind to the held drawing to count as one.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      End();
      return true;
    }
    // Stepping back from the second step gives up the first pick but keeps the command running,
    // while stepping back from the first step ends it.
    RedrawPrimitive(held_.document(), first_.index, true);
    BackToStart(false);
    return true;
  }
  // Text typed or a key pressed in another drawing's window is no pick of
  // the second step: its figures are not the first pick's drawing's.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return true;
  }
  if (step_ == 0) {
    if (!view || !view->Document()) {
      platform::ErrorBeep();
      BeginStep();
      return true;
    }
    // The first click decides which drawing the command works on. The view and document are set
    // before Hold, which is handed the command itself.
    SetView(view);
    SetDocument(view->Document());
    held_.Hold(*this);
    return false;
  }
  // Checked before the caller reads the first pick's record again through its index.
  if (!FirstStillThere()) {
    BackToStart(true);
    return true;
  }
  return false;
}

void JoinCommandBase::BackToStart(bool beep) {
  // BeginStep branches on step_, so the step is reset before the call; otherwise it would
  // highlight the old pick and ask for the second one.
  step_ = 0;
  cycler_.Reset();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

void JoinCommandBase::ReplacePicks(int added) {
  // Expects that the new figure has already been added at index `added`, and that first_ and
  // second_ are still set.
  document::COrvaneDoc* doc = held_.document();
  doc->BeginUndoStep();
  // A primitive picked twice is deleted, and counted off, once.
  std::vector<int> picked{first_.index};
  if (second_.index != first_.index) picked.push_back(second_.index);
  // The second index and `added` were taken before the first deletion, so this relies on a
  // deletion leaving the other records at their indexes.
  for (int index : picked) {
    DeleteReplacedPrimitive(doc, index);
  }
  doc->MarkPrimitiveCreated(added, 1);
  RedrawPrimitive(doc, added, true);
  doc->SetModifiedFlag(true);
}

// ----- PJOIN

void CPolyJoin::BeginStep() {
  if (step_ == 0) first_.index = second_.index = -1;
  SetInputKind(*this, &request_, command::kKindSelect, 0);
  // A refused second pick comes through here again with step_ still 1, so the rubber band and the
  // highlight are set up anew for the same first pick.
  if (step_ == 1) {
    request_.document = held_.document();
    SetRubberBand(held_.view(), &request_, first_.foot);
    held_.document()->HighlightPrimitive(first_.index, 1, document::kR2CopyPen);
  }
  request_.prompt = command::PromptText(kPrompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CPolyJoin::PickEnd(command::CommandView* view, const command::InputRequest& r,
                        std::uint32_t mask, bool cycle, JoinPick* pick) {
  const ClickedFigure picked = PickClickedFigure(view, r, mask, cycle ? &cycler_ : nullptr);
  if (picked.index < 0) return false;
  const int index = picked.index, member = picked.member;
  const Point2d click = picked.click;
  document::COrvaneDoc* doc = view->Document();
  const PrimitiveRecord* head = doc->RecordAt(index);
  // Counts all records from the head to the end of the drawing. It is an upper limit for
  // ListSegments, not the polyline's length.
  const int n = doc->used_count() - index;
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return false;
  // A generated 2D polyline is not joined, and a closed one has no free end to join at.
  if (head->type() == geometry::OBJ_POLYLINE &&
      (Get(head, polyline::polyid) != 0 || (Get(head, polyline::polyflag) & polyline::kClosed)))
    return false;
  pick->index = index;
  pick->type = head->type();
  pick->segment = member;
  // A failure here returns with the pick partly filled. That does no harm to first_, whose index
  // BeginStep clears in step 0, and the second pick is collected in a local.
  if (!view->Picks()->NearestPointOnEntity(head, n, member, click, &pick->foot)) return false;
  TakePolylineEnd(view, head, n, click, pick);
  return true;
}

void CPolyJoin::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 0) {
    if (PickEnd(view, r, kPolylineMask | kPoly3DMask, true, &first_))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Kept local until it is accepted, so a refused pick leaves second_ as it was.
  JoinPick second;
  if (!PickEnd(view, r, MaskOf(first_.type), false, &second)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  document::COrvaneDoc* doc = held_.document();
  const bool same = second.index == first_.index;
  // Picking one polyline twice closes it, which needs its two different ends. With nrec 2 it is a
  // head and one line, and a closing line would only run back over it; a single arc has nrec 3 and
  // may be closed.
  if (same && (doc->RecordAt(first_.index)->nrec() == 2 || second.end == first_.end)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  second_ = second;
  const RecordRun joined =
      JoinPolylines(doc->RecordAt(first_.index), doc->used_count() - first_.index, first_.end,
                    doc->RecordAt(second_.index), doc->used_count() - second_.index, second_.end,
                    same, JoinGap::kAnyAxis);
  RedrawPrimitive(doc, first_.index, false);
  if (!same) RedrawPrimitive(doc, second_.index, false);
  // An unusable run and a failed add both give -1 and share the path below.
  const int added =
      joined.empty() ? -1 : doc->AddPrimitive(static_cast<int>(joined.size()), joined.data());
  if (added < 0) {
    // Both picks were erased above. The second is drawn again here, and End redraws the first as
    // long as step_ is not 0.
    RedrawPrimitive(doc, second_.index, true);
    EndWithMessage(kMessageFull);
    return;
  }
  ReplacePicks(added);
  BackToStart(false);
}

// ----- UNIFY

void CUnify::BeginStep() {
  if (step_ == 0) first_.index = second_.index = -1;
  SetInputKind(*this, &request_, command::kKindSelect, 0);
  int prompt = kPromptFirst;
  if (step_ == 1) {
    request_.document = held_.document();
    SetRubberBand(held_.view(), &request_, first_.foot);
    held_.document()->HighlightPrimitive(first_.index, 1, document::kR2CopyPen);
    // Lines and polylines share one prompt for the second pick, circular and elliptic arcs the
    // other.
    prompt = (first_.type == geometry::OBJ_ARC || first_.type == geometry::OBJ_EARC) ? kPromptArc
                                                                                     : kPromptLine;
  }
  request_.prompt = command::PromptText(prompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CUnify::FindUnifiable(command::CommandView* view, const command::InputRequest& r,
                           std::uint32_t mask, bool cycle, JoinPick* pick) {
  const ClickedFigure picked = PickClickedFigure(view, r, mask, cycle ? &cycler_ : nullptr);
  if (picked.index < 0) return false;
  const int index = picked.index, member = picked.member;
  const Point2d click = picked.click;
  document::COrvaneDoc* doc = view->Document();
  const PrimitiveRecord* head = doc->RecordAt(index);
  const int n = doc->used_count() - index;
  switch (head->type()) {
    case geometry::OBJ_LINE:
      // A line is refused only when both differences are below 1e-6: one from (0, 0) to (0, 5)
      // passes, although its x values are equal.
      if (std::fabs(Get(head, line::x1) - Get(head, line::x2)) < 1e-6 &&
          std::fabs(Get(head, line::y1) - Get(head, line::y2)) < 1e-6)
        return false;
      break;
    case geometry::OBJ_ARC:
      // An arc takes two records, so both must exist. The negated comparison also refuses a radius
      // that is not a number.
      if (n < 2 || !(Get(head, circle::r) >= 1e-6)) return false;
      break;
    case geometry::OBJ_EARC:
      if (n < 2 || !(Get(head, ellipse::xr) >= 1e-6) || !(Get(head, ellipse::yr) >= 1e-6))
        return false;
      break;
    case geometry::OBJ_POLYLINE: {
      std::vector<int> segs;
      if (!ListSegments(head, n, &segs) || Get(head, polyline::polyid) != 0 ||
          (Get(head, polyline::polyflag) & polyline::kClosed))
        return false;
      break;
    }
    default:
      return false;
  }
  pick->index = index;
  pick->type = head->type();
  pick->segment = member;
  // Where no nearest point is found, the click itself serves as the foot, so the pick still
  // counts; PJOIN refuses it in that case.
  if (!view->Picks()->NearestPointOnEntity(head, n, member, click, &pick->foot))
    pick->foot = {click.x, click.y, 0};
  // Lines and arcs are merged by their foot alone, so only a polyline needs a chosen end.
  if (head->type() == geometry::OBJ_POLYLINE) TakePolylineEnd(view, head, n, click, pick);
  return true;
}

bool CUnify::Merge() {
  // Needs both picks accepted by OnPoint. False means that the new figure could not be added and
  // the command has been told to end.
  document::COrvaneDoc* doc = held_.document();
  const PrimitiveRecord* a = doc->RecordAt(first_.index);
  const PrimitiveRecord* b = doc->RecordAt(second_.index);
  const bool same = first_.index == second_.index;
  RecordRun result;
  switch (first_.type) {
    case geometry::OBJ_LINE: {
      Point2d p, q;
      MergeLines({Get(a, line::x1), Get(a, line::y1)}, {Get(a, line::x2), Get(a, line::y2)},
                 {Get(b, line::x1), Get(b, line::y1)}, {Get(b, line::x2), Get(b, line::y2)},
                 {first_.foot.x, first_.foot.y}, &p, &q);
      // The first line supplies all attributes and the elevation; only the end points are
      // replaced.
      result.assign(a, a + 1);
      result[0].set_nrec(1);
      Set(result.data(), line::x1, p.x);
      Set(result.data(), line::y1, p.y);
      Set(result.data(), line::x2, q.x);
      Set(result.data(), line::y2, q.y);
      break;
    }
    case geometry::OBJ_ARC:
    case geometry::OBJ_EARC: {
      const bool elliptic = first_.type == geometry::OBJ_EARC;
      double start = 0, end = 0;
      // Elliptic arcs are read through the circle fields as well, which relies on the centre and
      // the two angles lying at the same place in both kinds. The centre comes from the first arc
      // alone because OnPoint has already required equal ones.
      MergeArcs(Get(a, circle::sdeg), Get(a, circle::edeg), {first_.foot.x, first_.foot.y},
                Get(b, circle::sdeg), Get(b, circle::edeg), {second_.foot.x, second_.foot.y}, same,
                Get(a, circle::x), Get(a, circle::y), elliptic ? EllipticPoint : CircularPoint, a,
                &start, &end);
      result.assign(a, a + 2);
      geometry::NormalizeAngleDeg(&start);
      geometry::NormalizeAngleDeg(&end);
      // Equal directions after normalizing mean a full turn. The same arc picked twice comes back
      // as 0 and 360, so it becomes a circle or an ellipse, and the angles are written as 0 and
      // 360 again.
      if (geometry::AnglesEqual(start, end)) {
        result[0].set_type(elliptic ? geometry::OBJ_ELLIPSE : geometry::OBJ_CIRCLE);
        start = 0;
        end = 360;
      }
      Set(result.data(), circle::sdeg, start);
      Set(result.data(), circle::edeg, end);
      break;
    }
    default:
      result = JoinPolylines(a, doc->used_count() - first_.index, first_.end, b,
                             doc->used_count() - second_.index, second_.end, same,
                             JoinGap::kExactUnlessArc);
  }
  RedrawPrimitive(doc, first_.index, false);
  if (!same) RedrawPrimitive(doc, second_.index, false);
  if (!result.empty()) {
    // The head is a copy of the first pick's, so its selection bit and link number would otherwise
    // pass to the new figure.
    result[0].set_flag(static_cast<std::uint8_t>(result[0].flag() & ~geometry::kFlagSelected));
    result[0].set_linkno(0);
  }
  const int added =
      result.empty() ? -1 : doc->AddPrimitive(static_cast<int>(result.size()), result.data());
  if (added < 0) {
    RedrawPrimitive(doc, second_.index, true);
    EndWithMessage(kMessageFull);
    return false;
  }
  ReplacePicks(added);
  return true;
}

void CUnify::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 0) {
    const std::uint32_t mask = view::pick::kPickLine | view::pick::kPickArc |
                               view::pick::kPickEllipticArc | view::pick::kPickPolyline;
    if (FindUnifiable(view, r, mask, true, &first_))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  JoinPick second;
  // The kind is compared as well as masked, since Merge reads both records by the first pick's
  // kind.
  if (!FindUnifiable(view, r, MaskOf(first_.type), false, &second) ||
      second.type != first_.type) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const document::COrvaneDoc* doc = held_.document();
  const PrimitiveRecord* a = doc->RecordAt(first_.index);
  const PrimitiveRecord* b = doc->RecordAt(second.index);
  bool refused = false;
  if (first_.type == geometry::OBJ_ARC) {
    // The values are compared exactly, without a tolerance: centres at x 10 and 10.0000001 count
    // as different circles.
    refused = Get(a, circle::x) != Get(b, circle::x) || Get(a, circle::y) != Get(b, circle::y) ||
              Get(a, circle::r) != Get(b, circle::r);
  } else if (first_.type == geometry::OBJ_EARC) {
    refused = Get(a, ellipse::x) != Get(b, ellipse::x) || Get(a, ellipse::y) != Get(b, ellipse::y) ||
              Get(a, ellipse::xr) != Get(b, ellipse::xr) ||
              Get(a, ellipse::yr) != Get(b, ellipse::yr) ||
              Get(a, ellipse::rotate) != Get(b, ellipse::rotate);
  }
  // A line cannot be unified with itself, and a polyline only from its other end and with more
  // than one line in it. An arc is let through, as this is how it is completed to a full circle or
  // ellipse.
  if (second.index == first_.index &&
      (first_.type == geometry::OBJ_LINE ||
       (first_.type == geometry::OBJ_POLYLINE && (a->nrec() == 2 || second.end == first_.end))))
    refused = true;
  if (refused) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Merge and ReplacePicks read the second pick from the member, so it is stored before the call.
  second_ = second;
  // After a failure the command is ending, so no new first step may be started.
  if (!Merge()) return;
  BackToStart(false);
}

}  // namespace commands::edit
