/*
 * Makes a parallel figure at a set distance, either from a picked line, arc, circle or polyline,
 * alone or with the chain joined to it, or from a path drawn point by point. Both ways gather
 * their source records in work_, and MakeOffset turns these and a side point into the result, for
 * the preview and for the final click alike. BeginStep posts the request that belongs to step_,
 * OnPoint takes the answer, and the direction step (1 for a pick, 3 for a path) leads to
 * ApplyOffset. A path's pieces stand in the drawing while it grows, so pieces_, path_start_ and
 * work_ must change together. End clears doc_, so code that has called it must return without
 * posting another step.
 */
#include "commands/edit/offset_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/curve_points.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// A starting size, not a limit: work_ grows with the picked chain or the drawn path, and band_
// with the preview.
constexpr int kInitialRecords = 1024;

bool IsOffsetType(int type) {
  return type == geometry::OBJ_LINE || type == geometry::OBJ_CIRCLE ||
         type == geometry::OBJ_ARC || type == geometry::OBJ_POLYLINE;
}

// The head counts as one of its own records, so a head with nrec 5 covers itself and four more. A
// count of 0 or less is read as 1, so that copies and live counts include at least the head.
int SpanOf(const PrimitiveRecord& head) { return head.nrec() > 0 ? head.nrec() : 1; }

}  // namespace

COffset::COffset() : dialog_(std::make_unique<COffsetDlg>()) {}
COffset::~COffset() = default;

// The distance and the tolerance are entered in the unit of every other
// option length (the one typed points take), so that a distance reads the
// same at every drawing scale.
double COffset::Distance() const { return s_.Offset * draw::UnitRatio(doc_); }

double COffset::Tolerance() const { return s_.Err * draw::UnitRatio(doc_); }

// Returns 1 once the dialog is requested or the first step is posted, and 0 when the command
// cannot run. After the base Start has run, a failure goes through End, which also releases a
// buffer that was already obtained.
int COffset::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  if (!view || !document) return 0;
  view_ = view;
  doc_ = document;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> offset = s_.OffsetBindings(), atr = s_.AtrBindings();
    draw::LoadSettings(*app, "Offset", offset);
    draw::LoadSettings(*app, "Atr", atr);
  }
  s_.Clamp();
  // ApplyModeOverrides sets these three switches to 0 for a free path. The copies keep the user's
  // own choices, which ShowOptionDialog brings back and OptionDialogClosed writes to the stored
  // settings.
  saved_automatic_ = s_.AutomaticChk;
  saved_active_ = s_.ActiveChk;
  saved_base_ = s_.BaseChk;
  ResetState();
  measuring_ = false;
  path_start_ = -1;
  pieces_.clear();
  work_.set_count(0);
  base_list_.clear();
  if (!work_.Reallocate(kInitialRecords) || !band_.Reallocate(kInitialRecords)) {
    End();
    return 0;
  }
  // Chosen once per run, so a selection that changes later does not alter which figures can be
  // picked. The nearest figure search gets the value itself, the chain search whether it is 1.
  pick_filter_ = doc_->selected_count() > 0 ? 2 : 1;
  if (no_dialog()) {
    // Without the dialog a stored distance that is not positive cannot be
    // put right: say so and stop.
    if (!(s_.Offset > 0)) {
      platform::ShowMessage(kMessagePositive, platform::kMbOk);
      End();
      return 0;
    }
    ApplyModeOverrides();
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 1;
}

// Must run after the saved switches are taken, or the zeros set here would replace the user's
// choices. It also compacts the drawing before a pick takes record indices from it.
void COffset::ApplyModeOverrides() {
  if (FreeMode()) {
    // A freely drawn path has no base figures and carries the current
    // attributes already.
    s_.AutomaticChk = 0;
    s_.ActiveChk = 0;
    s_.BaseChk = 0;
  }
  if (doc_ && doc_->selected_count() > 0) doc_->Compact();
}

// Goes back to step 0 with straight pieces and drops the pointer to the rubber band records. End
// calls it before band_ is released, so the request keeps no pointer to freed records. The path in
// pieces_ and work_ is left to the caller.
void COffset::ResetState() {
  piece_kind_ = kPieceLine;
  step_ = 0;
  request_.shape = command::kShapeNone;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
}

int COffset::End() {
  if (doc_) {
    // An unfinished path is still part of the drawing and has to go while doc_ is set, as its
    // removal draws and clears records there.
    if (!pieces_.empty()) RemoveTemporaryPath();
    if (!KeepSelOn()) doc_->SelectAll(0, 0, 1);
  }
  ResetState();
  work_.Release();
  band_.Release();
  base_list_.clear();
  measuring_ = false;
  const int result = command::CCommand::End();
  doc_ = nullptr;
  view_ = nullptr;
  return result;
}

void COffset::BackToDialogOrEnd() {
  draw::DialogOrEnd(*this);
}

int COffset::ShowOptionDialog() {
  s_.AutomaticChk = saved_automatic_;
  s_.ActiveChk = saved_active_;
  s_.BaseChk = saved_base_;
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int COffset::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  s_.Clamp();
  saved_automatic_ = s_.AutomaticChk;
  saved_active_ = s_.ActiveChk;
  saved_base_ = s_.BaseChk;
  ApplyModeOverrides();
  const bool measure = dialog_->measure != 0;
  // A distance that is about to be measured may still be 0 here, so the test is skipped then. The
  // negated comparison also refuses a value that is not a number.
  if (!measure && !(s_.Offset > 0)) {
    platform::ShowMessage(kMessagePositive, platform::kMbOk);
    RequestOptionDialog();
    return 1;
  }
  if (command::CommandApp* app = command::TheCommandApp()) {
    // s_ may hold the zeros of a free path by now, so a copy with the user's own switches is
    // stored instead.
    OffsetSettings stored = s_;
    stored.AutomaticChk = saved_automatic_;
    stored.ActiveChk = saved_active_;
    stored.BaseChk = saved_base_;
    std::vector<draw::SettingBinding> offset = stored.OffsetBindings(),
                                      atr = stored.AtrBindings();
    draw::SaveSettings(*app, "Offset", offset);
    draw::SaveSettings(*app, "Atr", atr);
  }
  if (measure) {
    // Tells OnInputDone that the next input to finish is the measurement.
    measuring_ = true;
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  BeginStep();
  return 1;
}

// Returns to the dialog whatever the outcome. A measured distance gets there through s_, which
// ShowOptionDialog copies into the dialog; a cancelled measurement leaves the old distance in
// place.
void COffset::OnInputDone(int result, command::CommandView*) {
  double entered = 0;
  if (measuring_ && draw::TakeMeasurement(result, draw::Measure::kDistance, doc_, &entered)) {
    s_.Offset = entered;
  }
  measuring_ = false;
  RequestOptionDialog();
}

// ----- Steps

void COffset::BeginStep() {
  draw::StepRow row;
  // The first click may fall into another open drawing, which then becomes doc_. Later clicks must
  // stay in the one that holds the figure or the path.
  row.only_this_document = step_ > 0;
  const bool direction = (!FreeMode() && step_ == 1) || (FreeMode() && step_ == 3);
  if (direction) {
    PrepareRubberBandBuffer();
    row.prompt = kPromptDirection;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    row.shape = command::kShapeLine2D;
    row.anchor = anchor_;
    row.preview = band_.data();
    // The preview starts empty and is filled by UpdateRubberBand once there is a cursor position
    // to work from.
    row.preview_count = 0;
    if (view_) view_->SetLastPoint({FreeMode() ? anchor_.x : pick_.x,
                                    FreeMode() ? anchor_.y : pick_.y, 0});
  } else if (!FreeMode()) {
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
  } else if (step_ == 0) {
    row.prompt = kPromptPathStart;
  } else {
    PrepareRubberBandBuffer();
    row.prompt = kPromptNextPoint;
    if (step_ == 1) {
      row.shape = command::kShapeLine2D;
      row.anchor = current_;
      // A tangent arc needs a previous piece to take its direction from. As the first piece of a
      // path it has none, so this step shows just the line to its end point and step 2 asks for
      // the direction.
      if (piece_kind_ == kPieceTangentArc && !pieces_.empty()) row.preview = band_.data();
      if (view_) view_->SetLastPoint({current_.x, current_.y, 0});
    } else {
      if (piece_kind_ == kPieceThreePointArc) {
        row.shape = command::kShapeTwoLines2D;
        row.anchor = current_;
        row.second_anchor = p1_;
      } else {
        // The first piece is a tangent arc here: p1_ is its end, and the line from the path's
        // start to the cursor gives the direction in which it leaves.
        row.shape = command::kShapeLine2D;
        row.anchor = path_origin_;
      }
      row.preview = band_.data();
      if (view_) view_->SetLastPoint({p1_.x, p1_.y, 0});
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void COffset::PrepareRubberBandBuffer() {
  // One more record is added below for the end marker: with polylines on and 4 records in work_,
  // needed is 6 and the capacity becomes at least 7. Filling the whole buffer with end markers
  // keeps records of an earlier preview from being read.
  const int needed = s_.PolyLineChk + work_.count() + 1;
  if (band_.capacity() < needed + 1) band_.Reallocate(needed + 1);
  for (int i = 0; i < band_.capacity(); ++i) band_[i] = geometry::EndMarkerRecord();
  band_.set_count(0);
}

void COffset::OnPoint(command::CommandView* view) {
  // A call without a view carries a menu choice or just asks for the step again. The choice is
  // cleared before it is handled, so a later call without a view does not repeat it.
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  if (!view) {
    BeginStep();
    return;
  }
  if (FreeMode()) {
    if (step_ == 0) pieces_.clear();
    OnFreePoint(view);
  } else {
    OnPickPoint(view);
  }
}

void COffset::OnPickPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 1) {
      step_ = 0;
      BeginStep();
    } else {
      BackToDialogOrEnd();
    }
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  if (step_ == 0) {
    // A failed pick leaves step_ at 0, so BeginStep asks for a figure again. Whatever TakeFigure
    // had already set is written anew by the next pick.
    if (TakeFigure(view, p)) step_ = 1;
    BeginStep();
    return;
  }
  if (view->Document() != doc_) {
    BeginStep();
    return;
  }
  // After kEnded doc_ may be gone, so no step may follow. The other two results share the
  // BeginStep below: a refused side leaves step_ at 1 and asks for another side, a finished offset
  // has reset it to 0 and asks for the next figure.
  if (ApplyOffset(p) == Applied::kEnded) return;
  BeginStep();
}

// Copies the figure under p into work_, with an end marker behind it, and sets element_ to the
// position of the clicked piece within that copy. Returns false after a beep when nothing usable
// was hit.
bool COffset::TakeFigure(command::CommandView* view, command::Point2d p) {
  view_ = view;
  if (view->Document()) doc_ = view->Document();
  pick_ = p;
  anchor_ = {};
  fill_ = 0;
  fill_rgb_ = 0;
  curve_ = -1;
  base_list_.clear();
  command::CommandPicks* picks = view->Picks();
  const int index = picks ? picks->FindNearestEntity(kPickMask, p, pick_filter_, 1) : -1;
  const PrimitiveRecord* head = index >= 0 ? doc_->RecordAt(index) : nullptr;
  if (!head || !IsOffsetType(head->type())) {
    platform::ErrorBeep();
    return false;
  }
  const int n = SpanOf(*head);
  if (!geometry::GrowRecordBuffer(&work_, n + 1)) {
    platform::ErrorBeep();
    return false;
  }
  std::memcpy(work_.data(), head, sizeof(PrimitiveRecord) * n);
  work_.set_count(n);
  work_[n] = geometry::EndMarkerRecord();
  picked_ = index;
  element_ = 0;
  if (head->type() == geometry::OBJ_POLYLINE) {
    const int member = geometry::PickLineOrArcAt(*picks, *doc_, index, p.x, p.y, &curve_);
    // The member is an index in the drawing and must lie within the picked polyline. With the head
    // at 40 and 5 records, 40 to 44 are accepted, and member 43 gives element_ 3.
    if (member < index || member >= index + n) {
      platform::ErrorBeep();
      return false;
    }
    element_ = member - index;
    if (curve_ >= 0) geometry::ResetPolylineHeads(work_.data(), n, n);
    // Kept for ConvertResultToPolylines, which joins the offset pieces into a new polyline and has
    // to hand it the fill of the old one.
    fill_ = work_[0].bytes[18];
    fill_rgb_ = work_[0].Get<std::uint32_t>(24);
  }
  // Entered before the chain search, because CollectChain leaves the list alone when the figure
  // has no chain and the picked figure must still be in it.
  base_list_.push_back(index);
  if (s_.AutomaticChk && !CollectChain()) {
    platform::ErrorBeep();
    return false;
  }
  const PrimitiveRecord* element = work_.data() + element_;
  const int type = element->type();
  if (type != geometry::OBJ_LINE && type != geometry::OBJ_ARC && type != geometry::OBJ_CIRCLE &&
      type != geometry::OBJ_POLYLINE) {
    platform::ErrorBeep();
    return false;
  }
  geometry::CalcPrimitiveMidPoint(element, &anchor_.x, &anchor_.y);
  return true;
}

bool COffset::CollectChain() {
  const PrimitiveRecord& head = *doc_->RecordAt(picked_);
  // The attributes to match come from the picked figure, so the filter is set anew before each
  // search.
  geometry::SetChainAttributeFilter(geometry::ChainFilterOf(
      head, {s_.Layer != 0, s_.Color != 0, s_.LType != 0, s_.Width != 0, s_.Group != 0,
             s_.Height != 0, s_.Thickness != 0}));
  geometry::RecordBuffer chain;
  std::vector<int> indices;
  int seed_position = 0;
  const int n = geometry::CollectConnectedChain(*doc_, picked_, &chain, &indices, Tolerance(),
                                                pick_filter_ == 1, &seed_position);
  if (n < 0) return false;
  if (n == 0) return true;  // a circle or a closed polyline stays alone
  if (!geometry::GrowRecordBuffer(&work_, n + 1)) return false;
  std::memcpy(work_.data(), chain.data(), sizeof(PrimitiveRecord) * n);
  work_.set_count(n);
  work_[n] = geometry::EndMarkerRecord();
  base_list_ = indices;
  // The chain has replaced the single figure in work_, so the clicked piece now has another
  // position; a stale one would make OffsetChain start from the wrong piece.
  element_ = seed_position;
  if (curve_ >= 0) geometry::ResetPolylineHeads(work_.data(), n, n);
  return true;
}

// ----- The offset

bool COffset::MakeOffset(command::Point2d side, geometry::RecordBuffer* result) const {
  // Works on a copy, because the preview runs this for each cursor position and work_ must stay as
  // picked. An empty work_ or a side with no possible offset gives false.
  const int n = work_.count();
  if (n < 1) return false;
  *result = geometry::RecordBuffer::CopyOf(work_.data(), n);
  // The copy holds just n records and the end marker goes to position n, so the room must be
  // reserved first.
  if (result->count() != n || !result->Reserve(2)) return false;
  (*result)[n] = geometry::EndMarkerRecord();
  const int count = geometry::OffsetChain(result->data(), element_, n, Distance(), side.x,
                                          side.y, Tolerance());
  if (count < 1) return false;
  result->set_count(count);
  (*result)[count] = geometry::EndMarkerRecord();
  return true;
}

bool COffset::ConvertResultToPolylines(geometry::RecordBuffer* result) const {
  const int n = result->count();
  const PrimitiveRecord& first = (*result)[0];
  // A line takes one record and an arc two. A line joined to an arc thus makes three records and
  // is not single, so with polylines on it goes on to the flattening and joining below.
  const bool single = (n == 1 && first.type() == geometry::OBJ_LINE) ||
                      (n == 2 && first.type() == geometry::OBJ_ARC);
  if (single) {
    if (!s_.PolyLineChk) return true;
    return geometry::JoinRecordsIntoPolylines(result, Tolerance(), 0, 0, true) == 1;
  }
  // A circle or a closed polyline is already one whole figure and stays as it is, even with
  // polylines on.
  if (first.type() == geometry::OBJ_CIRCLE && n == 2) return true;
  const bool closed_polyline =
      first.type() == geometry::OBJ_POLYLINE &&
      (Get(&first, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  if (closed_polyline || !s_.PolyLineChk) return true;
  int count = n, attribute = 0;
  // Polylines in the result are first broken down into their pieces, so that old and loose pieces
  // can be joined into one new polyline. If that fails, the old count is put back.
  if (!result->Reserve(1) || !geometry::FlattenPolylines(result->data(), &count, &attribute)) {
    result->set_count(n);
    return false;
  }
  result->set_count(count);
  const std::uint32_t rgb = fill_ == 253 ? fill_rgb_ : 0;
  if (geometry::JoinRecordsIntoPolylines(result, Tolerance(), fill_, rgb, true) != 1) return false;
  return true;
}

COffset::Applied COffset::ApplyOffset(command::Point2d side) {
  geometry::RecordBuffer result;
  if (!MakeOffset(side, &result)) {
    platform::ErrorBeep();
    return Applied::kAskAgain;
  }
  if (!ConvertResultToPolylines(&result) || !result.Reserve(1)) {
    ResetState();
    platform::ErrorBeep();
    End();
    return Applied::kEnded;
  }
  result[result.count()] = geometry::EndMarkerRecord();
  // The path is taken out only now that its offset exists, so a failed
  // offset leaves it in the drawing, where it can still be edited.
  if (FreeMode()) RemoveTemporaryPath();
  // Opened after the temporary path is taken out, so that the step covers the new figure and the
  // deletion of the base figures, not the path.
  doc_->BeginUndoStep();
  geometry::NormalizeArcDirections(result.data(), result.count());
  geometry::AddRecordsOptions options;
  options.current_attributes = !FreeMode() && s_.ActiveChk != 0;
  options.clear_links = true;
  options.clear_member_links = true;
  options.message_id = kMessageFull;
  // The result goes in before any base figure leaves, so a drawing that
  // cannot take it still holds the figures it was made from.
  if (!geometry::AddRecordsToDocument(*doc_, result.data(), result.count(), options, nullptr,
                                      nullptr)) {
    ResetState();
    EndWithMessage(kMessageFull);
    return Applied::kEnded;
  }
  if (!FreeMode() && s_.BaseChk == 0) DeleteBaseFigures();
  doc_->SetModifiedFlag(true);
  ResetState();
  return Applied::kDone;
}

void COffset::DeleteBaseFigures() {
  // Without the chain option only the picked figure goes; with it, every figure that gave pieces
  // to the chain. A curve reported by the pick is added to either list.
  std::vector<int> indices = s_.AutomaticChk ? base_list_ : std::vector<int>{picked_};
  if (curve_ >= 0) indices.push_back(curve_);
  for (int index : indices) {
    PrimitiveRecord* head = doc_->RecordAt(index);
    if (!head || !geometry::IsLive(*head) || !IsOffsetType(head->type())) continue;
    // The length is read before the deletion, while the head is still intact. The test for live
    // records above also keeps a figure listed twice from being subtracted twice from the live
    // count.
    const int n = SpanOf(*head);
    doc_->DrawPrimitive(index, 0);
    if (doc_->DeletePrimitive(index) == 0)
      doc_->set_live_count(std::max(0, doc_->live_count() - n));
  }
}

// ----- Free mode

bool COffset::ArcTooSmall(double r) const { return !(r > 0.5 * Distance()); }

// Puts a piece into the drawing and appends the same records to work_. On failure it removes the
// path and ends the command, so the caller must return at once and not post a step.
bool COffset::AddPathPiece(PrimitiveRecord* records, int count) {
  const int index = doc_->AddPrimitive(count, records);
  if (index < 0 || !geometry::GrowRecordBuffer(&work_, work_.count() + count + 1) ||
      !work_.Append(records, count)) {
    // The piece reached the drawing but not work_. It is listed all the same, so that
    // RemoveTemporaryPath clears it with the others.
    if (index >= 0) pieces_.push_back({index, count});
    platform::ErrorBeep();
    RemoveTemporaryPath();
    ResetState();
    End();
    return false;
  }
  work_[work_.count()] = geometry::EndMarkerRecord();
  pieces_.push_back({index, count});
  doc_->DrawPrimitive(index, 1);
  return true;
}

void COffset::GetPathEndTangent(double* x, double* y, double* tx, double* ty) const {
  // The last piece starts its own length before the end of work_: after a line and an arc, count
  // is 3 and the arc has 2 records, so it starts at 1.
  const PrimitiveRecord* last = work_.data() + (pieces_.empty() ? 0 : work_.count() -
                                                                        pieces_.back().records);
  if (last->type() == geometry::OBJ_LINE) {
    const double x1 = Get(last, f::line::x1), y1 = Get(last, f::line::y1);
    *x = Get(last, f::line::x2);
    *y = Get(last, f::line::y2);
    const double len = std::hypot(*x - x1, *y - y1);
    *tx = len > 0 ? (*x - x1) / len : 1.0;
    *ty = len > 0 ? (*y - y1) / len : 0.0;
    return;
  }
  // Arcs are stored counter-clockwise, and the flag marks one that the path follows the other way.
  // Such an arc ends at its start angle and its tangent is turned round: at 90 degrees the tangent
  // is (-1, 0) normally and (1, 0) when reversed.
  const bool reversed = (last->flag() & geometry::kFlagReversed) != 0;
  const double a = Get(last, reversed ? f::circle::sdeg : f::circle::edeg);
  geometry::CalcPointOnCircle(Get(last, f::circle::x), Get(last, f::circle::y),
                              Get(last, f::circle::r), a, x, y);
  const double rad = a * geometry::kDegToRad;
  *tx = reversed ? std::sin(rad) : -std::sin(rad);
  *ty = reversed ? -std::cos(rad) : std::cos(rad);
}

void COffset::MakeTangentArcPreview(command::Point2d from, double tx, double ty,
                                    command::Point2d to) {
  double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
  int clockwise = 0;
  PrimitiveRecord* b = band_.data();
  if (!geometry::CalcArcFromTangent(from.x, from.y, tx, ty, to.x, to.y, &cx, &cy, &r, &sa, &ea,
                                    &clockwise)) {
    // When no arc fits, an arc of radius 0 at the start point takes its place, so the two records
    // passed on are still valid.
    doc_->MakeArc(b, from.x, from.y, 0, 0, 0, 0, 0);
  } else {
    doc_->MakeArc(b, cx, cy, r, sa, ea, 0, 0);
  }
  b[0].set_flag(static_cast<std::uint8_t>(geometry::kFlagMember |
                                          (clockwise ? geometry::kFlagReversed : 0)));
  b[2] = geometry::EndMarkerRecord();
  request_.rubber_records = b;
  request_.rubber_count = 2;
}

void COffset::OnFreePoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      BackToDialogOrEnd();
      return;
    }
    // At step 1 going back opens the menu; from step 2 or 3 it returns to step 1 with the path
    // kept, so more pieces can be added.
    if (step_ == 1) {
      // The free path's own menu: the right button does not end it.
      const draw::ListMenu menu(platform::MessageText(kMenu));
      menu_choice = -1;
      menu.Show(*this, view->ClientToScreen(r.cursor));
    } else {
      step_ = 1;
    }
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  if (step_ > 0 && view->Document() != doc_) {
    BeginStep();
    return;
  }
  PrimitiveRecord piece[3] = {};
  switch (step_) {
    case 0:
      view_ = view;
      if (view->Document()) doc_ = view->Document();
      current_ = path_origin_ = p;
      // Compacted before path_start_ is read, since removing the path later cuts the drawing back
      // to exactly this count.
      doc_->Compact();
      fill_ = doc_->current_attributes().fillcolor;
      fill_rgb_ = doc_->current_attributes().fillrgb;
      path_start_ = doc_->used_count();
      pieces_.clear();
      work_.set_count(0);
      step_ = 1;
      break;
    case 1: {
      if (p.x == current_.x && p.y == current_.y) {
        platform::ErrorBeep();
        break;
      }
      // p1_ is the end point of the new piece. Where step 2 follows, its click just shapes the
      // arc, and the path then goes on from p1_.
      p1_ = p;
      if (piece_kind_ == kPieceThreePointArc ||
          (piece_kind_ == kPieceTangentArc && pieces_.empty())) {
        step_ = 2;
        break;
      }
      bool drawn = false;
      if (piece_kind_ == kPieceTangentArc) {
        double x = 0, y = 0, tx = 0, ty = 0, cx = 0, cy = 0, rad = 0, sa = 0, ea = 0;
        int clockwise = 0;
        GetPathEndTangent(&x, &y, &tx, &ty);
        if (geometry::CalcArcFromTangent(x, y, tx, ty, p.x, p.y, &cx, &cy, &rad, &sa, &ea,
                                         &clockwise)) {
          // The radius must be more than half the distance: at a distance of 10, a radius of 5 is
          // refused and 5.1 is taken. The step stays the same, so another point can be given.
          if (ArcTooSmall(rad)) {
            platform::ErrorBeep();
            break;
          }
          doc_->MakeArc(piece, cx, cy, rad, sa, ea, 0, 0);
          if (clockwise) piece[0].set_flag(piece[0].flag() | geometry::kFlagReversed);
          if (!AddPathPiece(piece, 2)) return;
          drawn = true;
        }
      }
      // Reached for a straight piece, and for a tangent arc when no arc leads to p in the path's
      // direction; the path then goes on with a line.
      if (!drawn) {
        doc_->MakeLine(piece, current_.x, current_.y, p.x, p.y, 0, 0);
        if (!AddPathPiece(piece, 1)) return;
      }
      current_ = p;
      break;
    }
    case 2: {
      double cx = 0, cy = 0, rad = 0, sa = 0, ea = 0;
      int clockwise = 0;
      bool arc = false;
      if (piece_kind_ == kPieceThreePointArc) {
        if ((p.x == current_.x && p.y == current_.y) || (p.x == p1_.x && p.y == p1_.y) ||
            !geometry::CalcArcFrom3Points(current_.x, current_.y, p1_.x, p1_.y, p.x, p.y, &cx,
                                          &cy, &rad, &sa, &ea)) {
          platform::ErrorBeep();
          break;
        }
        // The arc is stored counter-clockwise from the current point; a
        // point left of the chord makes the way clockwise.
        clockwise = geometry::IsLeftOfOrOnLine(current_.x, current_.y, p1_.x, p1_.y, p.x, p.y);
        // From (0, 0) to (10, 0) through (5, 5) the path runs clockwise over the top, from 180
        // degrees to 0. Swapped, the arc is stored from 0 to 180, and the reversed flag set below
        // makes GetPathEndTangent find its end at 0 degrees, which is (10, 0).
        if (clockwise) std::swap(sa, ea);
        arc = true;
      } else {
        const double len = std::hypot(p.x - path_origin_.x, p.y - path_origin_.y);
        if (len > 0)
          arc = geometry::CalcArcFromTangent(path_origin_.x, path_origin_.y,
                                             (p.x - path_origin_.x) / len,
                                             (p.y - path_origin_.y) / len, p1_.x, p1_.y, &cx,
                                             &cy, &rad, &sa, &ea, &clockwise) != 0;
      }
      if (arc && ArcTooSmall(rad)) {
        platform::ErrorBeep();
        break;
      }
      if (arc) {
        doc_->MakeArc(piece, cx, cy, rad, sa, ea, 0, 0);
        if (clockwise) piece[0].set_flag(piece[0].flag() | geometry::kFlagReversed);
        if (!AddPathPiece(piece, 2)) return;
      } else {
        // No arc could be made, for instance because the direction point lies on the path's start,
        // so a line to the end point takes its place.
        doc_->MakeLine(piece, current_.x, current_.y, p1_.x, p1_.y, 0, 0);
        if (!AddPathPiece(piece, 1)) return;
      }
      current_ = p1_;
      step_ = 1;
      break;
    }
    default: {
      const Applied applied = ApplyOffset(p);
      if (applied == Applied::kEnded) return;
      // The path has left the drawing by now, and -1 keeps RemoveTemporaryPath from touching
      // records of the finished offset. After a refused side both are kept and step 3 asks again.
      if (applied == Applied::kDone) {
        pieces_.clear();
        path_start_ = -1;
      }
      break;
    }
  }
  BeginStep();
}

void COffset::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuTangentArc:
      piece_kind_ = kPieceTangentArc;
      break;
    case kMenuThreePointArc:
      piece_kind_ = kPieceThreePointArc;
      break;
    case kMenuLine:
      piece_kind_ = kPieceLine;
      break;
    case kMenuBackOne:
      UndoLastPiece();
      break;
    case kMenuStartOver:
      RemoveTemporaryPath();
      ResetState();
      break;
    case kMenuFinish:
      if (!pieces_.empty()) {
        // The line that shows the side starts at the middle of the path's first piece. With no
        // piece drawn there is nothing to offset, and the command asks for a new start point.
        geometry::CalcPrimitiveMidPoint(work_.data(), &anchor_.x, &anchor_.y);
        step_ = 3;
      } else {
        ResetState();
      }
      break;
    default:
      break;
  }
  menu_choice = -1;
  BeginStep();
}

// Takes the last piece out of the drawing and out of work_, and moves current_ back to where the
// path then ends. With no piece left it gives up the start point instead and returns to step 0.
void COffset::UndoLastPiece() {
  if (pieces_.empty()) {
    ResetState();
  } else {
    const Piece last = pieces_.back();
    pieces_.pop_back();
    if (PrimitiveRecord* head = doc_->RecordAt(last.index); head && last.index >= path_start_) {
      doc_->DrawPrimitive(last.index, 0);
      for (int i = 0; i < last.records; ++i) doc_->RecordAt(last.index + i)->Clear();
      // The piece is the last thing in the drawing, so cutting the used count removes it: with a
      // line at 100 and an arc at 101 and 102, undoing the arc brings the count from 103 to 101
      // and puts the end marker there.
      doc_->set_used_count(last.index);
      *doc_->RecordAt(last.index) = geometry::EndMarkerRecord();
      doc_->set_live_count(std::max(0, doc_->live_count() - last.records));
    }
    work_.set_count(std::max(0, work_.count() - last.records));
    work_[work_.count()] = geometry::EndMarkerRecord();
    if (pieces_.empty()) {
      current_ = path_origin_;
    } else {
      double tx = 0, ty = 0;
      GetPathEndTangent(&current_.x, &current_.y, &tx, &ty);
    }
    anchor_ = current_;
  }
  piece_kind_ = kPieceLine;
  if (view_) view_->SetLastPoint({current_.x, current_.y, 0});
}

void COffset::RemoveTemporaryPath() {
  if (!doc_ || path_start_ < 0) {
    pieces_.clear();
    return;
  }
  // Only the path's own pieces go, and only records at or behind its start;
  // the live count drops by what they held.
  int removed = 0;
  for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
    // A piece outside the range from path_start_ to the used count is no longer the path's own, so
    // it is neither cleared nor counted.
    if (it->index < path_start_ || it->index + it->records > doc_->used_count()) continue;
    doc_->DrawPrimitive(it->index, 0);
    for (int i = 0; i < it->records; ++i) doc_->RecordAt(it->index + i)->Clear();
    removed += it->records;
  }
  if (doc_->used_count() >= path_start_) {
    doc_->set_used_count(path_start_);
    *doc_->RecordAt(path_start_) = geometry::EndMarkerRecord();
  }
  doc_->set_live_count(std::max(0, doc_->live_count() - removed));
  pieces_.clear();
  work_.set_count(0);
}

// ----- Preview, undo and redo

void COffset::UpdateRubberBand() {
  if (!doc_) return;
  const command::Point2d cursor{request_.world.x, request_.world.y};
  const bool direction = (!FreeMode() && step_ == 1) || (FreeMode() && step_ == 3);
  if (direction) {
    geometry::RecordBuffer preview;
    int count = 0;
    if (MakeOffset(cursor, &preview)) {
      count = preview.count();
      if (band_.capacity() < count + 1) band_.Reallocate(count + 1);
      if (band_.capacity() >= count + 1) {
        // One record more than count is copied, because MakeOffset puts its end marker there.
        std::memcpy(band_.data(), preview.data(), sizeof(PrimitiveRecord) * (count + 1));
      } else {
        count = 0;
      }
    }
    // Set again on each call, since growing band_ may have moved its records.
    request_.rubber_records = band_.data();
    request_.rubber_count = count;
    return;
  }
  if (!FreeMode()) return;
  if (piece_kind_ == kPieceTangentArc && step_ == 1 && !pieces_.empty()) {
    double x = 0, y = 0, tx = 0, ty = 0;
    GetPathEndTangent(&x, &y, &tx, &ty);
    MakeTangentArcPreview({x, y}, tx, ty, cursor);
  } else if (piece_kind_ == kPieceTangentArc && step_ == 2) {
    const double len = std::hypot(cursor.x - path_origin_.x, cursor.y - path_origin_.y);
    if (len > 0)
      MakeTangentArcPreview(path_origin_, (cursor.x - path_origin_.x) / len,
                            (cursor.y - path_origin_.y) / len, p1_);
  } else if (piece_kind_ == kPieceThreePointArc && step_ == 2) {
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
    // Cleared first, so that three points that give no arc leave just the two guide lines on
    // screen.
    request_.rubber_count = 0;
    if (geometry::CalcArcFrom3Points(current_.x, current_.y, p1_.x, p1_.y, cursor.x, cursor.y,
                                     &cx, &cy, &r, &sa, &ea)) {
      doc_->MakeArc(band_.data(), cx, cy, r, sa, ea, 0, 0);
      band_[2] = geometry::EndMarkerRecord();
      request_.rubber_records = band_.data();
      request_.rubber_count = 2;
    }
  }
}

int COffset::OnUndo(int) {
  if (step_ == 0) return 0;
  // Pieces can be undone one by one while straight pieces are being drawn. UndoLastPiece switches
  // back to that kind, so repeated undo walks to the start of the path; at other steps it just
  // beeps.
  if (FreeMode() && step_ == 1 && piece_kind_ == kPieceLine) {
    UndoLastPiece();
    BeginStep();
    return 1;
  }
  platform::ErrorBeep();
  return 1;
}

// Undone pieces are not kept, so once a step is under way there is nothing to bring back.
int COffset::OnRedo(int) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::edit
