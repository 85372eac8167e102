/*
 * Runs the interactive chamfer in the mode that s_.Continue selects: 0 joins two picked figures, 1
 * treats a connected chain, 2 the figures in a rectangle. BeginStep posts a request for the
 * current step_, OnPoint passes the answer to the handler of the mode, and the handler computes
 * the new records in a vector without touching the drawing. Replace then swaps sources for result,
 * and BeginStep starts the next round. Picks are held as record indices, so undo is refused while
 * it would take the first picked figure away. A handler must return at once when Replace fails,
 * because the command has then ended.
 */
#include "commands/edit/chamfer_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/chamfer_chain.h"
#include "commands/edit/rect_crossings.h"
#include "commands/edit/edit_kit.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

constexpr char kSection[] = "Chamfer";
constexpr char kAtrSection[] = "Atr";
// A separate arc can be picked in chain mode only. In pair mode an arc may still come in as the
// member of a polyline, and the functions that build the corner have to turn it down.
constexpr std::uint32_t kPairMask = view::pick::kPickLine | view::pick::kPickPolyline;
constexpr std::uint32_t kChainMask =
    view::pick::kPickLine | view::pick::kPickArc | view::pick::kPickPolyline;

bool IsLineRecord(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_LINE; }

// Record offset of a polyline's last member.
int LastMember(const std::vector<PrimitiveRecord>& records) {
  // For a head, a line and a two-record arc the answer is 2, the arc's first record, not 3. A step
  // below 1 counts as 1, so the loop ends even on a broken count.
  int last = 1;
  for (int r = 1; r < static_cast<int>(records.size());) {
    last = r;
    const int step = geometry::RecordStep(records[r]);
    r += step > 0 ? step : 1;
  }
  return last;
}

// A polyline member whose other end must stay where it joins the rest of
// its polyline: when trimming moved that end, it goes back, and the moved
// point becomes the free end instead.
void KeepMemberConnected(const PrimitiveRecord& original, int free_end, PrimitiveRecord* trimmed) {
  // free_end 0 means the start is free and the end must stay, any other value the reverse. Example
  // with free_end 1: member (0,0)-(10,0) comes back as (3,0)-(10,0); its start returns to (0,0)
  // and the cut point becomes the end, giving (0,0)-(3,0). The comparison is exact, so the
  // smallest shift counts as moved.
  const auto x = free_end ? line::x1 : line::x2;
  const auto y = free_end ? line::y1 : line::y2;
  const double mx = Get(trimmed, x), my = Get(trimmed, y);
  if (mx == Get(&original, x) && my == Get(&original, y)) return;
  Set(trimmed, x, Get(&original, x));
  Set(trimmed, y, Get(&original, y));
  Set(trimmed, free_end ? line::x2 : line::x1, mx);
  Set(trimmed, free_end ? line::y2 : line::y1, my);
}

}  // namespace

CChamfer::CChamfer() : dialog_(std::make_unique<CChamferDlg>()) {}
CChamfer::~CChamfer() = default;

double CChamfer::Tolerance() const { return s_.Err * draw::UnitRatio(document()); }

// Distances and tolerance are scaled by the same unit ratio, so that they can be compared with
// record coordinates. Callers that go on to ChamferChain may pass empty picks, as it sets the
// midpoints itself.
ChamferCornerOptions CChamfer::CornerOptions(ChamferPoint pick1, ChamferPoint pick2) const {
  const double factor = draw::UnitRatio(document());
  ChamferCornerOptions o;
  o.figure = s_.Figure;
  o.two_distances = s_.DistanceChk != 0;
  o.d1 = s_.Distance1 * factor;
  o.d2 = s_.Distance2 * factor;
  o.tolerance = Tolerance();
  o.current_attributes_from = s_.ActiveChk ? document() : nullptr;
  o.pick1 = pick1;
  o.pick2 = pick2;
  return o;
}

std::vector<PrimitiveRecord> CChamfer::RecordsOf(int index) const {
  const document::COrvaneDoc* doc = document();
  if (!doc || index < 0 || index >= doc->used_count()) return {};
  const PrimitiveRecord* head = doc->RecordAt(index);
  // The run is cut at the end of the used records: a count of 5 at index 98 of 100 gives 2
  // records. The result is a copy, so it stays valid when the drawing changes later.
  const int n = std::min(std::max<int>(head->nrec(), 1), doc->used_count() - index);
  return {head, head + n};
}

// ----- Start, dialog and end

int CChamfer::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = s_.ChamferBindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> atr = s_.AtrBindings();
    draw::LoadSettings(*app, kAtrSection, atr);
  }
  s_.Clamp();
  // PrepareSteps clears the second distance for figures that have none. These copies keep what the
  // user entered, so that the dialog can show it again.
  saved_distance_chk_ = s_.DistanceChk;
  saved_distance2_ = s_.Distance2;
  step_ = 0;
  measuring_ = 0;
  first_ = second_ = Pick{};
  preview_.clear();
  // Decided once at the start and kept for the whole command; both the nearest-figure search and
  // the chain collection depend on it.
  pick_state_ = document->selected_count() > 0 ? 2 : 1;
  draw::DialogOrBegin(*this, [this] {
    PrepareSteps();
    BeginStep();
  });
  return 0;
}

int CChamfer::End() {
  preview_.clear();
  step_ = 0;
  ReleaseSelectionAtEnd(document());
  return command::CCommand::End();
}

int CChamfer::ShowOptionDialog() {
  // The working values may have been cleared by PrepareSteps, so the saved ones go back before the
  // dialog gets its copy.
  s_.DistanceChk = saved_distance_chk_;
  s_.Distance2 = saved_distance2_;
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CChamfer::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  saved_distance_chk_ = s_.DistanceChk;
  saved_distance2_ = s_.Distance2;
  const bool measure1 = dialog_->measure1 != 0, measure2 = dialog_->measure2 != 0;
  // The dialog object lives on between showings; a flag left set would start the same measurement
  // again at the next close.
  dialog_->measure1 = dialog_->measure2 = 0;
  // A distance about to be measured may still be zero or empty, so the check is skipped then. The
  // dialog comes back after measuring, and its next confirmation is checked here.
  if (!measure1 && !measure2) {
    const bool second_checked =
        s_.DistanceChk && CChamferDlg::DistanceTwoApplies(s_.Figure, s_.Continue);
    // Written as !(x > 0) so that NaN is refused together with zero and negative values; infinity
    // passes that test and needs isfinite. The second distance must be positive only where it is
    // used, but finite in every case.
    if (!(s_.Distance1 > 0) || (second_checked && !(s_.Distance2 > 0)) ||
        !std::isfinite(s_.Distance1) || !std::isfinite(s_.Distance2)) {
      platform::ShowMessage(kMessagePositive, platform::kMbOk);
      RequestOptionDialog();
      return 1;
    }
  }
  std::vector<draw::SettingBinding> bindings = s_.ChamferBindings(), atr = s_.AtrBindings();
  draw::SaveSettings(kSection, bindings);
  draw::SaveSettings(kAtrSection, atr);
  // Measuring leaves the dialog. measuring_ records which distance waits for the value, and
  // OnInputDone stores it and asks for the dialog again.
  if (measure1 || (measure2 && (s_.Figure == 0 || s_.Figure == 3))) {
    measuring_ = measure1 ? 1 : 2;
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  if (measure2) {  // a second distance of a figure that has none
    RequestOptionDialog();
    return 1;
  }
  PrepareSteps();
  BeginStep();
  return 1;
}

void CChamfer::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  if (measuring_ &&
      draw::TakeMeasurement(result, draw::Measure::kDistance, document(), &value)) {
    if (measuring_ == 1) {
      s_.Distance1 = value;
    } else {
      // The second distance goes to the saved copies, not to s_, because ShowOptionDialog
      // overwrites s_ from them and the measured value would be lost.
      draw::PutMeasuredValue(value, &saved_distance2_, &saved_distance_chk_);
    }
  }
  measuring_ = 0;
  RequestOptionDialog();
}

void CChamfer::PrepareSteps() {
  if (!CChamferDlg::DistanceTwoApplies(s_.Figure, s_.Continue)) {
    s_.DistanceChk = 0;
    s_.Distance2 = 0;
  }
  step_ = 0;
  // The picks are dropped before Compact runs, because they hold record indices that must match
  // the current record order.
  first_ = second_ = Pick{};
  if (document::COrvaneDoc* doc = document(); doc && doc->selected_count() > 0) doc->Compact();
}

int CChamfer::OnUndo(int) {
  // Only pair mode holds a figure between steps; the rectangle mode holds just a point. Testing
  // the first index is enough, since step 2 is reached only when both picks lie on the same
  // polyline.
  return RefuseUndoWhileHeld(step_ > 0 && s_.Continue == 0 &&
                             UndoTakesAway(document(), first_.index, false));
}

int CChamfer::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && s_.Continue == 0 &&
                             UndoTakesAway(document(), first_.index, true));
}

// ----- Steps

void CChamfer::BeginStep() {
  draw::StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  if (s_.Continue == 1) {
    row.prompt = kPromptChain;
  } else if (s_.Continue == 2) {
    row.prompt = step_ == 0 ? kPromptFirst : kPromptSecond;
    // Step 1 of the rectangle mode stretches a rectangle from the stored corner and stays bound to
    // the drawing in which that corner was given.
    if (step_ == 1) {
      row.shape = command::kShapeRectangle;
      row.anchor = corner_;
      row.only_this_document = true;
    }
  } else if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else if (step_ == 1) {
    row.prompt = kPromptSecond;
    row.shape = command::kShapeLine2D;
    row.anchor = {first_.foot.x, first_.foot.y};
    row.only_this_document = true;
  } else {
    // The preview of the closed polyline: room for twice its records.
    const std::vector<PrimitiveRecord> input = RecordsOf(first_.index);
    // A polyline of 5 records gets 12 slots, of which UpdateRubberBand fills at most 11, so an end
    // marker always remains behind the figure. The request points into this vector; while step 2
    // waits, its contents may change but it must not be resized.
    preview_.assign(2 * input.size() + 2, geometry::EndMarkerRecord());
    std::copy(input.begin(), input.end(), preview_.begin());
    row.prompt = kPromptDirection;
    row.shape = command::kShapeTwoLines2D;
    row.anchor = {first_.foot.x, first_.foot.y};
    row.second_anchor = {second_.foot.x, second_.foot.y};
    row.preview = preview_.data();
    row.preview_count = static_cast<int>(input.size());
    row.only_this_document = true;
  }
  draw::PostStep(*this, &request_, row, document());
}

void CChamfer::UpdateRubberBand() {
  if (s_.Continue != 0 || step_ != 2 || preview_.empty() || !request_.rubber_records) return;
  std::vector<PrimitiveRecord> out;
  const int room = static_cast<int>(preview_.size()) - 1;
  // When the side under the pointer allows no corner, or the result does not fit, the unchanged
  // polyline is shown.
  if (!ClosedSpanAt({request_.world.x, request_.world.y}, &out) ||
      static_cast<int>(out.size()) > room)
    out = RecordsOf(first_.index);
  // A result shorter than the last one would otherwise leave old records behind its end.
  std::fill(preview_.begin(), preview_.end(), geometry::EndMarkerRecord());
  std::copy(out.begin(), out.begin() + std::min<int>(room, static_cast<int>(out.size())),
            preview_.begin());
  request_.rubber_count = std::min<int>(room, static_cast<int>(out.size()));
}

void CChamfer::OnPoint(command::CommandView* view) {
  // A first pick is held: its drawing stays the command's, whichever
  // window was activated meanwhile.
  if (step_ > 0) held_.Rebind(*this, view);
  switch (s_.Continue) {
    case 1:
      OnChainPoint(view);
      break;
    case 2:
      OnRangePoint(view);
      break;
    default:
      OnPairPoint(view);
      break;
  }
  // The handler may have moved step_ in either direction. End sets it to 0, so a command that
  // ended inside the handler is not held again.
  if (step_ > 0) held_.Hold(*this);
}

void CChamfer::BackOrEnd() { draw::BackFromFirstStep(*this, true); }

void CChamfer::ShowPrimitive(int index, bool on) {
  document::COrvaneDoc* doc = document();
  if (doc && index >= 0 && index < doc->used_count()) doc->DrawPrimitive(index, on ? 1 : 0);
}

bool CChamfer::PickAt(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                      Pick* pick) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!doc || !picks) return false;
  // For a polyline the search gives the index of its head. The member under the point is looked up
  // separately, and both are kept: the index to replace the whole figure, the element to build the
  // corner.
  const int index = picks->FindNearestEntity(mask, p, pick_state_, 1);
  if (index < 0 || index >= doc->used_count()) return false;
  const PrimitiveRecord* head = doc->RecordAt(index);
  int element = index;
  if (head->type() == geometry::OBJ_POLYLINE) {
    int curve = -1;
    element = geometry::PickLineOrArcAt(*picks, *doc, index, p.x, p.y, &curve);
    // A hit that belongs to a curve, or lies outside the polyline's own records, is no member to
    // work on.
    if (curve >= 0 || element <= index || element >= index + std::max<int>(head->nrec(), 1))
      return false;
  } else if (head->type() != geometry::OBJ_LINE && head->type() != geometry::OBJ_ARC) {
    return false;
  }
  const PrimitiveRecord* e = doc->RecordAt(element);
  ChamferPoint foot;
  if (e->type() == geometry::OBJ_LINE) {
    if (!geometry::CalcPerpendicularFoot(p.x, p.y, Get(e, line::x1), Get(e, line::y1),
                                         Get(e, line::x2), Get(e, line::y2), &foot.x, &foot.y))
      return false;
  } else if (e->type() == geometry::OBJ_ARC) {
    // The point is moved along the radius onto the arc's circle: with centre (0,0), radius 5 and
    // point (6,8) the foot is (3,4).
    const double cx = Get(e, circle::x), cy = Get(e, circle::y), r = Get(e, circle::r);
    const double a = geometry::CalcAngleRad(p.x - cx, p.y - cy);
    foot = {cx + r * std::cos(a), cy + r * std::sin(a)};
  } else {
    return false;
  }
  // The pick is written only after all tests have passed, so a failed attempt leaves the caller's
  // earlier pick as it was.
  if (!std::isfinite(foot.x) || !std::isfinite(foot.y)) return false;
  *pick = {index, element, foot};
  return true;
}

bool CChamfer::JoinAtEnds(const std::vector<PrimitiveRecord>& first, const Pick& first_pick,
                          const std::vector<PrimitiveRecord>& second, const Pick& second_pick,
                          std::vector<PrimitiveRecord>* out) const {
  // The member of each polyline at its end nearer the picked segment.
  auto end_member = [](const std::vector<PrimitiveRecord>& records, const Pick& pick) {
    // Offset 0 stands for a figure without a head, -1 for a polyline whose nearer end could not be
    // found. Otherwise the result is the first or last member, since another polyline or line can
    // join only at an end.
    if (records[0].type() != geometry::OBJ_POLYLINE) return 0;
    const int near = geometry::IsPickNearChainStart(records.data(),
                                                    static_cast<int>(records.size()),
                                                    pick.element - pick.index, pick.foot.x,
                                                    pick.foot.y);
    if (near < 0) return -1;
    return near ? 1 : LastMember(records);
  };
  const int ma = end_member(first, first_pick), mb = end_member(second, second_pick);
  if (ma < 0 || mb < 0 || !IsLineRecord(first[ma]) || !IsLineRecord(second[mb])) return false;
  std::vector<PrimitiveRecord> local;
  if (!MakeCornerFigure(first[ma], second[mb], CornerOptions(first_pick.foot, second_pick.foot),
                        &local))
    return false;
  PrimitiveRecord a = local.front(), b = local.back();
  // A plain line has one record and a polyline with a single line has two; neither has a neighbour
  // to stay joined to, so both ends may move. In longer polylines the first member is free at its
  // start and the last one at its end.
  const bool single_a = first.size() <= 2, single_b = second.size() <= 2;
  if (ma > 0 && !single_a) KeepMemberConnected(first[ma], ma == 1 ? 0 : 1, &a);
  if (mb > 0 && !single_b) KeepMemberConnected(second[mb], mb == 1 ? 0 : 1, &b);
  out->assign(first.begin(), first.end());
  (*out)[ma] = a;
  // The figure stands between the two as a primitive of its own: no member
  // mark, and an arc of its own carries no direction.
  for (auto it = local.begin() + 1; it != local.end() - 1; ++it) {
    PrimitiveRecord figure = *it;
    if (figure.type() != geometry::CMARK)
      figure.set_flag(figure.flag() & ~(geometry::kFlagMember | geometry::kFlagReversed));
    out->push_back(figure);
  }
  // The second figure's offsets count from its own first record, so its trimmed member lies at
  // this position plus mb. Both runs keep their length, which leaves the record counts in their
  // heads valid.
  const std::size_t at = out->size();
  out->insert(out->end(), second.begin(), second.end());
  (*out)[at + mb] = b;
  return true;
}

bool CChamfer::ClosedSpanAt(command::Point2d p, std::vector<PrimitiveRecord>* out) const {
  const std::vector<PrimitiveRecord> input = RecordsOf(first_.index);
  if (input.empty()) return false;
  const PrimitiveRecord band = draw::CurrentLineRecord(
      document(), {first_.foot.x, first_.foot.y}, {second_.foot.x, second_.foot.y}, 0);
  // The line between the two feet divides the plane, and the side of the point chooses the
  // portion. Any answer but 1 takes the members between the picks. Preview and final click both
  // come through here, so they agree.
  const int side = geometry::GetSideOfLineRecord(&band, p.x, p.y) == 1 ? 1 : 0;
  return ChamferClosedPolylineSpan(input, side, first_.element - first_.index,
                                   second_.element - second_.index,
                                   CornerOptions(first_.foot, second_.foot), out) == 1;
}

bool CChamfer::Replace(const std::vector<int>& sources, std::vector<PrimitiveRecord> result) {
  document::COrvaneDoc* doc = document();
  // The count is taken before the end marker is added and so leaves it out. Room is secured before
  // the undo step opens: a full drawing ends the command with the sources still in place.
  const int count = static_cast<int>(result.size());
  result.push_back(geometry::EndMarkerRecord());
  if (!doc || !draw::MakeRoomForRun(doc, count)) {
    platform::ErrorBeep();
    End();
    return false;
  }
  doc->BeginUndoStep();
  std::vector<int> deleted;
  // Two picks on one open polyline give the same index twice, as in {7, 7}, and it must be deleted
  // once. The indices were taken before the first deletion, so the loop relies on DeletePrimitive
  // leaving the other records where they are.
  for (int index : sources) {
    if (index < 0 || index >= doc->used_count() ||
        std::find(deleted.begin(), deleted.end(), index) != deleted.end())
      continue;
    deleted.push_back(index);
    doc->DrawPrimitive(index, 0);
    doc->DeletePrimitive(index, 1);
  }
  geometry::NormalizeArcDirections(result.data(), count);
  geometry::AddRecordsOptions options;
  options.clear_links = true;
  options.message_id = kMessageFull;
  if (!geometry::AddRecordsToDocument(*doc, result.data(), count, options, nullptr, nullptr)) {
    platform::ErrorBeep();
    End();
    return false;
  }
  return true;
}

// ----- Two figures

bool CChamfer::MakePairResult(std::vector<PrimitiveRecord>* out) {
  const std::vector<PrimitiveRecord> a = RecordsOf(first_.index);
  const std::vector<PrimitiveRecord> b = RecordsOf(second_.index);
  if (a.empty() || b.empty()) return false;
  const bool a_line = IsLineRecord(a[0]), b_line = IsLineRecord(b[0]);
  // Two members of one polyline are treated as a span, with every line corner from the first pick
  // to the second. A single line cannot form a corner with itself.
  if (first_.index == second_.index) {
    if (a_line) return false;
    return ChamferPolylineSpan(a, first_.element - first_.index, second_.element - second_.index,
                               CornerOptions(first_.foot, second_.foot), out) == 1;
  }
  if (a_line && b_line)
    return MakeCornerFigure(a[0], b[0], CornerOptions(first_.foot, second_.foot), out) == 1;
  // A line always comes first: it is the first line of the corner.
  if (!a_line && b_line) return JoinAtEnds(b, second_, a, first_, out);
  return JoinAtEnds(a, first_, b, second_, out);
}

void CChamfer::OnPairPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      BackOrEnd();
      return;
    }
    // The polyline was erased from the screen on entering step 2 and has to be shown again before
    // the second pick is repeated.
    if (step_ == 2) ShowPrimitive(first_.index, true);
    step_ = step_ == 2 ? 1 : 0;
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (!doc) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    SetView(view);
    SetDocument(doc);
    // Compact comes before the pick, so that the index stored in first_ refers to the record order
    // that the later steps will find.
    doc->Compact();
    if (!PickAt(view, p, kPairMask, &first_)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    step_ = 1;
    BeginStep();
    return;
  }
  document::COrvaneDoc* doc = document();
  // A click in a window of another drawing is ignored without a beep, and the same step is posted
  // again.
  if (!view || view->Document() != doc) {
    BeginStep();
    return;
  }
  if (step_ == 1) {
    Pick second;
    // Equal feet are refused as well as equal elements, because the line between the feet, which
    // decides the side in ClosedSpanAt, would have no direction.
    if (!PickAt(view, p, kPairMask, &second) || second.element == first_.element ||
        (second.foot.x == first_.foot.x && second.foot.y == first_.foot.y)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    second_ = second;
    const std::vector<PrimitiveRecord> a = RecordsOf(first_.index);
    if (first_.index == second_.index && a[0].type() == geometry::OBJ_POLYLINE) {
      // On a closed polyline two picks leave two possible portions, so a third point has to
      // choose. Ends that meet within the tolerance count as closed even without the closed bit.
      // The original is hidden while the preview stands in for it.
      const bool closed =
          (Get(&a[0], polyline::polyflag) & polyline::kClosed) ||
          geometry::IsChainClosed(a.data(), 0, LastMember(a), Tolerance()) > 0;
      if (closed) {
        ShowPrimitive(first_.index, false);
        step_ = 2;
        BeginStep();
        return;
      }
    }
    std::vector<PrimitiveRecord> out;
    if (!MakePairResult(&out)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // On failure Replace has already ended the command; posting another step here would revive it.
    if (!Replace({first_.index, second_.index}, std::move(out))) return;
    step_ = 0;
    BeginStep();
    return;
  }
  // Step 2: the portion of the closed polyline on the side of the point.
  std::vector<PrimitiveRecord> out;
  if (!ClosedSpanAt(p, &out)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Both picks lie on this one polyline, so its head is the only source.
  if (!Replace({first_.index}, std::move(out))) return;
  preview_.clear();
  step_ = 0;
  BeginStep();
}

// ----- A connected chain

void CChamfer::OnChainPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    BackOrEnd();
    return;
  }
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (r.button != 1 || !doc) {
    if (r.button == 1) platform::ErrorBeep();
    BeginStep();
    return;
  }
  SetView(view);
  SetDocument(doc);
  const command::Point2d p{r.world.x, r.world.y};
  Pick pick;
  if (!PickAt(view, p, kChainMask, &pick)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const PrimitiveRecord head = *doc->RecordAt(pick.index);
  // The filter is set apart from the collecting call and must be in place before it. It compares
  // with the picked figure in those attributes that are checked in the dialog.
  geometry::SetChainAttributeFilter(geometry::ChainFilterOf(
      head, {s_.Layer != 0, s_.Color != 0, s_.LType != 0, s_.Width != 0, s_.Group != 0,
             s_.Height != 0, s_.Thickness != 0}));
  geometry::RecordBuffer chain;
  std::vector<int> sources;
  int seed_position = 0;
  const int n = geometry::CollectConnectedChainFromPick(*doc, pick.index, &chain, &sources,
                                                        Tolerance(), pick_state_ == 1,
                                                        &seed_position, p.x, p.y);
  if (n < 0) {
    platform::ErrorBeep();
    End();
    return;
  }
  std::vector<PrimitiveRecord> input;
  // Zero means that nothing was collected beyond the pick: the figure is worked on alone, which
  // still gives a polyline its inner corners. A negative result ends the command.
  if (n == 0) {
    input = RecordsOf(pick.index);
    sources = {pick.index};
  } else {
    input.assign(chain.data(), chain.data() + n);
  }
  std::vector<PrimitiveRecord> out;
  // The range covers the whole chain and closing is on, so a closed chain also gets the corner
  // between its last and first line.
  if (!ChamferChain(input, 0, static_cast<int>(input.size()), true, CornerOptions({}, {}),
                    &out)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!Replace(sources, std::move(out))) return;
  BeginStep();
}

// ----- A rectangle

void CChamfer::OnRangePoint(command::CommandView* view) {
  if (!TakeRectangleCorner(*this, request_, view, &step_, &corner_, [this] { BeginStep(); }))
    return;
  document::COrvaneDoc* doc = document();
  const command::Point2d p{request_.world.x, request_.world.y};
  if (view->Document() != doc) {
    BeginStep();
    return;
  }
  // Only a second corner equal in both coordinates is refused; a rectangle without width or
  // without height goes on.
  if (p.x == corner_.x && p.y == corner_.y) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // The corners may come in any order: (8,1) and (2,5) give the range from (2,1) to (8,5).
  const RangeRect rect{std::min(p.x, corner_.x), std::min(p.y, corner_.y),
                       std::max(p.x, corner_.x), std::max(p.y, corner_.y)};
  std::vector<int> sources;
  std::vector<PrimitiveRecord> pieces;
  const int collected = CollectRangePieces(*doc, view, rect, &sources, &pieces);
  if (collected <= 0) {
    if (collected == 0) platform::ErrorBeep();
    BeginStep();
    return;
  }
  std::vector<int> chain_counts;
  int count = static_cast<int>(pieces.size());
  pieces.push_back(geometry::EndMarkerRecord());
  // The pieces are regrouped in place so that each chain is one consecutive run. Joining uses a
  // fixed gap of 0.004 times the unit ratio; the tolerance from the dialog decides later, in
  // ChamferChain, whether a chain is closed.
  const int chains = geometry::SortIntoChains(pieces.data(), &count, &chain_counts, false,
                                              draw::UnitRatio(doc) * 0.004);
  if (chains < 0) {
    platform::ErrorBeep();
    End();
    return;
  }
  std::vector<PrimitiveRecord> result;
  int made = 0, at = 0;
  for (int k = 0; k < chains && k < static_cast<int>(chain_counts.size()); ++k) {
    // With counts 3 and 2 the chains are pieces 0 to 2 and 3 to 4. The limit keeps a count from
    // reaching past the last piece into the end marker.
    const int n = std::min(chain_counts[k], count - at);
    if (n <= 0) break;
    std::vector<PrimitiveRecord> chain(pieces.begin() + at, pieces.begin() + at + n);
    std::vector<PrimitiveRecord> out;
    if (ChamferChain(chain, 0, n, true, CornerOptions({}, {}), &out)) {
      ++made;
      result.insert(result.end(), out.begin(), out.end());
    } else {
      // A chain without a corner, or with a refused one, goes back unchanged: its sources are
      // deleted with the others, and leaving it out would erase it from the drawing.
      result.insert(result.end(), chain.begin(), chain.end());
    }
    at += n;
  }
  // Reset before the outcome is known, so that success and failure both go on with the first
  // corner of a new rectangle. When no chain changed, the drawing is not touched and no undo step
  // is opened.
  step_ = 0;
  if (made == 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!Replace(sources, std::move(result))) return;
  BeginStep();
}

}  // namespace commands::edit
