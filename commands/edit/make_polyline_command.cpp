/*
 * Runs the polyline command as a loop of options, selection, an optional step and conversion. GoOn
 * is the hub: it checks the selection, then converts at once, opens a step through BeginStep or
 * asks for another selection, while OnPoint takes the answer to a step. The standard conversion
 * copies pieces into RecordRuns and joins them into one polyline; the special one replaces
 * polylines by copies with another curve type. The callbacks share `method_`, `step_`,
 * `picked_base_` and `held_`, so each path must leave these fit for the next round.
 */
#include "commands/edit/make_polyline_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

// Start loads and OptionDialogClosed saves under this one name; a different name would leave the
// stored options unread.
constexpr const char* kSection = "PolyPack";

// Also called on 3D polyline heads, so it relies on the flag field being usable for both types.
bool IsClosed(const PrimitiveRecord* r) {
  return (Get(r, polyline::polyflag) & polyline::kClosed) != 0;
}

// Trusts the head's own record count. Callers run ListSegments first, so that a count reaching
// past the drawing is not followed.
bool HasArcSegment(const PrimitiveRecord* head) {
  for (int i = 1; i < head->nrec(); ++i)
    if (head[i].type() == geometry::OBJ_ARC) return true;
  return false;
}

bool LayerUsable(const document::COrvaneDoc* doc, const PrimitiveRecord& r) {
  return !doc->IsLayerHidden(r.layer()) && !doc->IsLayerLocked(r.layer());
}

}  // namespace

// One head and two arcs of two records each make five. The circle's geometry comes along with its
// copied records and only the angles are rewritten: records 1 and 2 run from 0 to 180 degrees,
// records 3 and 4 from 180 to 360.
RecordRun CircleToPolyline(const PrimitiveRecord* c, bool close) {
  RecordRun run(5);
  run[0].set_type(geometry::OBJ_POLYLINE);
  run[0].set_nrec(5);
  Set(run.data(), polyline::polyflag, close ? 1 : 0);
  for (int half = 0; half < 2; ++half) {
    PrimitiveRecord* arc = &run[1 + 2 * half];
    arc[0] = c[0];
    arc[0].set_type(geometry::OBJ_ARC);
    // Replaces the circle's whole flag value, so a selected circle does not give selected
    // segments. The undo marks are zeroed next for the same reason: they belong to the circle, not
    // to its copies.
    arc[0].set_flag(geometry::kFlagMember);
    arc[0].set_delundo(0);
    arc[0].set_creundo(0);
    arc[1] = c[1];
    Set(arc, circle::sdeg, half == 0 ? 0.0 : 180.0);
    Set(arc, circle::edeg, half == 0 ? 180.0 : 360.0);
  }
  return run;
}

CPolypack::CPolypack()
    : dialog_(std::make_unique<CPolypackDlg>()), special_(std::make_unique<CPolypackSpecialDlg>()) {
  if (AppSettings* app_settings = TheAppSettings()) settings_.Divide = app_settings->nDivSpline;
}

CPolypack::~CPolypack() = default;

int CPolypack::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  if (AppSettings* app_settings = TheAppSettings()) {
    std::vector<draw::SettingBinding> bindings = settings_.Bindings();
    draw::LoadSettings(*command::TheCommandApp(), kSection, bindings);
  }
  // Loaded settings may hold other values than the code can take. `Type`, for one, indexes a table
  // of three prompts in BeginStep and must be 0 to 2 by then.
  settings_.Clamp();
  cycler_.Reset();
  step_ = 0;
  method_ = kStandard;
  measuring_ = false;
  if (no_dialog())
    GoOn(false);
  else
    RequestOptionDialog();
  return 0;
}

// The dialog edits a copy of the settings, so cancelling it leaves `settings_` as it was.
// OptionDialogClosed copies the values back after a confirmation.
int CPolypack::ShowOptionDialog() {
  if (method_ == kSpecial) {
    special_->values = settings_;
    return draw::ShowCommandDialog(*this, *special_) ? 1 : 0;
  }
  dialog_->values = settings_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CPolypack::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  const PolyPackClose how = method_ == kSpecial ? special_->how : dialog_->how;
  const PolyPackSettings& shown = method_ == kSpecial ? special_->values : dialog_->values;
  // Each dialog gives back only the fields it owns: the special one the curve type, the division
  // count and its step, the standard one all the others. Neither can overwrite what was set in its
  // counterpart.
  if (method_ == kSpecial) {
    settings_.Type = shown.Type;
    settings_.Divide = shown.Divide;
    settings_.IncrementD = shown.IncrementD;
  } else {
    const int type = settings_.Type, divide = settings_.Divide, step = settings_.IncrementD;
    settings_ = shown;
    settings_.Type = type;
    settings_.Divide = divide;
    settings_.IncrementD = step;
  }
  settings_.Clamp();
  // A swap returns before the settings are saved. The values entered so far are already in
  // `settings_`, so the next dialog starts from them.
  if (how == PolyPackClose::kSwap) {
    // The other dialog takes this one's place.
    method_ = method_ == kSpecial ? kStandard : kSpecial;
    RequestOptionDialog();
    return 1;
  }
  std::vector<draw::SettingBinding> bindings = settings_.Bindings();
  draw::SaveSettings(kSection, bindings);
  if (how == PolyPackClose::kPickRange) {
    // Tells OnInputDone that the coming answer is a measured distance. The options were saved just
    // above, so a measurement that fails loses none of them.
    measuring_ = true;
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  GoOn(false);
  return 1;
}

// The dialog comes back whether or not a distance was obtained. On failure `Scope` keeps its
// value; on success the reopened dialog shows the new one, because ShowOptionDialog copies
// `settings_` again.
void CPolypack::OnInputDone(int result, command::CommandView*) {
  double entered = 0;
  if (measuring_ && draw::TakeMeasurement(result, draw::Measure::kDistance, document(), &entered)) {
    settings_.Scope = entered;
    settings_.Clamp();
  }
  measuring_ = false;
  RequestOptionDialog();
}

void CPolypack::BackToDialogOrEnd() {
  draw::DialogOrEnd(*this);
}

// Can be reached from any state, including while a selection or a base is still being asked for.
// That is why the held drawing is released and the confirmation restored here as well as on the
// normal path.
int CPolypack::End() {
  preview_.clear();
  measuring_ = false;
  ReleaseSelectionAtEnd(document());
  step_ = 0;
  picked_base_ = -1;
  held_.Release();
  confirmation_.Restore();
  return command::CCommand::End();
}

void CPolypack::RequestSelection() {
  // Paired with the Restore in OnSelectionDone or, when the command ends first, the one in End.
  confirmation_.Switch();
  command::CCommand::RequestSelection();
}

int CPolypack::OnSelectionDone(int result, command::CommandView* view) {
  confirmation_.Restore();
  if (!TakeSelectionAnswer(*this, result, view, true)) return 1;
  GoOn(true);
  return 1;
}

// `deselect` is true only after the command's own selection request: ineligible figures then lose
// their selection. Straight after the options the existing selection is checked but left as it is.
// When nothing in it is eligible, it is dropped and a new one is asked for.
void CPolypack::GoOn(bool deselect) {
  step_ = 0;
  document::COrvaneDoc* doc = document();
  if (doc->selected_count() > 0) {
    if (CheckSelection(deselect)) {
      if (method_ == kSpecial) {
        step_ = 1;
        held_.Hold(*this);
        BeginStep();
        return;
      }
      doc->Compact();
      // With several figures the user must point at the base, so the conversion waits for OnPoint.
      // With one figure there is nothing to choose, and the -1 below makes ConvertChain look it
      // up.
      if (doc->selected_count() > 1) {
        step_ = 1;
        held_.Hold(*this);
        BeginStep();
        return;
      }
      picked_base_ = -1;
      // False means the command has already ended with its message, so AfterConversion must not
      // run on top of that.
      if (ConvertChain()) AfterConversion();
      return;
    }
    DropSelection(doc);
  }
  RequestSelection();
}

// Returns whether at least one selected figure on a usable layer fits the current method, and sets
// `circle_` for ConvertChain on the way. Figures on hidden or locked layers are skipped entirely:
// they neither count nor lose their selection.
bool CPolypack::CheckSelection(bool deselect) {
  document::COrvaneDoc* doc = document();
  circle_ = false;
  bool any = false;
  const bool single = doc->selected_count() == 1;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord* r = doc->RecordAt(p.index);
    if (!(r->flag() & geometry::kFlagSelected) || !LayerUsable(doc, *r)) continue;
    bool eligible = false;
    std::vector<int> segments;
    if (method_ == kSpecial) {
      // ListSegments stands before HasArcSegment so that the record count is checked before it is
      // followed. A plain polyline qualifies only for a spline and with more than one segment: a
      // head with a single line has 2 records and fails the test for more than 2.
      eligible = r->type() == geometry::OBJ_POLYLINE &&
                 ListSegments(r, doc->used_count() - p.index, &segments) &&
                 (Get(r, polyline::polyid) != 0 ||
                  (settings_.Type != 0 && r->nrec() > 2 && !HasArcSegment(r)));
    } else switch (r->type()) {
      case geometry::OBJ_LINE:
      case geometry::OBJ_ARC:
      case geometry::OBJ_3DLINE:
        eligible = true;
        break;
      case geometry::OBJ_POLYLINE:
        eligible = Get(r, polyline::polyid) == 0 && !IsClosed(r) &&
                   ListSegments(r, doc->used_count() - p.index, &segments);
        break;
      case geometry::OBJ_3DPOLY:
        eligible = r->bytes[16] == 0 && !IsClosed(r) &&
                   ListSegments(r, doc->used_count() - p.index, &segments);
        break;
      case geometry::OBJ_CIRCLE:
        // A circle counts only as the sole selected primitive. `circle_` then sends ConvertChain
        // to ConvertCircle instead of the chain search.
        eligible = circle_ = single;
        break;
      default:
        break;
    }
    if (eligible) {
      any = true;
    } else if (deselect) {
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
      RedrawPrimitive(doc, p.index, true);
    }
  }
  // GoOn reads selected_count() next to decide whether a base is needed, so it has to reflect the
  // flags just cleared.
  if (deselect) doc->CountSelected();
  return any;
}

// Asks for the input of step 1 and is called again after each rejected answer. The special method
// shows a preview and wants a confirming button; the standard one wants a click on the base.
void CPolypack::BeginStep() {
  if (method_ == kSpecial) {
    SetInputKind(*this, &request_, command::kKindButtonOnly, 0);
    request_.document = document();
    document()->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    BuildSpecialPreview();
    if (!preview_.empty()) {
      // The request points into `preview_`, so the vector must not change while the input is using
      // it. The end marker is left out of the count: one five-record copy makes 6 records and a
      // count of 5.
      request_.rubber_records = preview_.data();
      request_.rubber_count = static_cast<int>(preview_.size()) - 1;
    }
    const int prompts[3] = {kPromptToPolyline, kPromptToQuadratic, kPromptToCubic};
    request_.prompt = command::PromptText(prompts[settings_.Type]);
    ShowPrompt(request_.prompt);
    StartInput(&request_);
    return;
  }
  draw::StepRow row;
  row.prompt = kPromptBase;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  draw::PostStep(*this, &request_, row, document());
}

// Returns the type of the picked figure, or 0 when the pick is refused. `picked_base_` and
// `picked_type_` are written only after all the tests, so a refused click leaves them alone.
int CPolypack::PickBase(command::CommandView* view, Point2d p) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc || doc != document()) return 0;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, kBaseMask, cycler_, &member);
  if (index < 0) return 0;
  const PrimitiveRecord* r = doc->RecordAt(index);
  switch (r->type()) {
    case geometry::OBJ_LINE:
      // A line whose ends coincide within 1e-6 on both axes is refused, since it has no two
      // distinct ends to grow from. The 3D case also compares z, so a vertical 3D line is
      // accepted.
      if (std::fabs(Get(r, line::x1) - Get(r, line::x2)) < 1e-6 &&
          std::fabs(Get(r, line::y1) - Get(r, line::y2)) < 1e-6)
        return 0;
      break;
    case geometry::OBJ_ARC:
      // Both arc records must exist before the radius is looked at. The negated comparison also
      // refuses a radius that is not a number.
      if (doc->used_count() - index < 2 || !(Get(r, circle::r) >= 1e-6)) return 0;
      break;
    case geometry::OBJ_3DLINE:
      if (std::fabs(Get(r, line3d::x1) - Get(r, line3d::x2)) < 1e-6 &&
          std::fabs(Get(r, line3d::y1) - Get(r, line3d::y2)) < 1e-6 &&
          std::fabs(Get(r, line3d::z1) - Get(r, line3d::z2)) < 1e-6)
        return 0;
      break;
    default:
      if (r->bytes[16] != 0 || IsClosed(r)) return 0;
  }
  if (!IsChainPiece(r, doc->used_count() - index, ChainKindOf(r->type()))) return 0;
  picked_base_ = index;
  picked_type_ = r->type();
  return r->type();
}

bool CPolypack::ConvertChain() {
  document::COrvaneDoc* doc = document();
  // The range is entered as every other option length is, so it reaches as
  // far at every drawing scale.
  tolerance_ = settings_.Scope * draw::UnitRatio(doc);
  if (circle_) return ConvertCircle(doc->FindFirstSelected());
  int base = picked_base_;
  // The base is looked up before the layers are selected, because afterwards the first selected
  // figure could be another one. The wide selection is needed since BuildChain admits only
  // selected figures.
  if (doc->selected_count() == 1) {
    // One primitive: the whole drawing is searched from it.
    base = doc->FindFirstSelected();
    picked_base_ = -1;
    if (command::CommandPicks* picks = view() ? view()->Picks() : nullptr)
      for (int layer = 1; layer <= 255; ++layer) picks->SelectByAttribute(3, layer, true, false);
  }
  // Without a base nothing is converted, yet the command goes on as after a normal conversion.
  if (base < 0) return true;
  return BuildChain(base);
}

// Clearing the selection flag is what keeps BuildChain from taking a piece twice; with `Delete`
// off the original stays live and would otherwise be found again. A piece to be deleted is redrawn
// first, while its record still exists.
void CPolypack::TakePiece(int index) {
  document::COrvaneDoc* doc = document();
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  if (settings_.Delete) {
    RedrawPrimitive(doc, index, false);
    DeleteReplacedPrimitive(doc, index);
  } else {
    RedrawPrimitive(doc, index, true);
  }
}

// Gives the result either the base's attributes or the drawing's current ones, as `Attribute`
// says. `base_` must be set before the call, and the run's first record must be the polyline's
// head. The fill is written to the head alone.
void CPolypack::SetResultAttributes(RecordRun* run, bool circle_case) const {
  const document::COrvaneDoc* doc = document();
  PrimitiveRecord& head = (*run)[0];
  std::uint8_t fill = 0;
  std::uint32_t rgb = 0;
  if (settings_.Attribute) {
    // The base's fill: a circle's or a polyline's own, else the drawing's.
    std::uint8_t base_fill = doc->current_attributes().fillcolor;
    std::uint32_t base_rgb = base_fill == 253 ? doc->current_attributes().fillrgb : 0;
    if (base_.type() == geometry::OBJ_POLYLINE || base_.type() == geometry::OBJ_3DPOLY) {
      base_fill = Get(&base_, polyline::fillcolor);
      base_rgb = Get(&base_, polyline::fillrgb);
    } else if (circle_case) {
      // Record 1 is the first semicircle, copied whole from the circle, so it still holds the
      // circle's fill.
      base_fill = Get(&(*run)[1], circle::fillcolor);
      base_rgb = Get(&(*run)[1], circle::fillrgb);
    }
    const int base_type = picked_base_ >= 0 ? picked_type_ : base_.type();
    // An open chain grown from a line or arc keeps fill 0. The base's fill is passed on when the
    // result is to be closed, comes from a circle, or grew from a polyline.
    if (settings_.Close || circle_case || base_type == geometry::OBJ_POLYLINE ||
        base_type == geometry::OBJ_3DPOLY) {
      fill = base_fill;
      rgb = base_rgb;
    }
    // A 3D line or 3D polyline as base supplies neither value, so both become 0 in the result. For
    // the four flat types they are read through the line's fields.
    const bool elevation = base_.type() == geometry::OBJ_LINE || base_.type() == geometry::OBJ_ARC ||
                           base_.type() == geometry::OBJ_CIRCLE || base_.type() == geometry::OBJ_POLYLINE;
    for (std::size_t i = 0; i < run->size(); ++i) {
      PrimitiveRecord& r = (*run)[i];
      if (r.type() == geometry::CMARK) continue;
      r.set_attr(base_.attr());
      r.set_color(base_.color());
      r.set_ltype(base_.ltype());
      r.set_width(base_.width());
      r.set_material(base_.material());
      r.set_group(base_.group());
      if (r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_ARC ||
          r.type() == geometry::OBJ_POLYLINE) {
        Set(&r, line::h, elevation ? Get(&base_, line::h) : 0.0);
        Set(&r, line::t, elevation ? Get(&base_, line::t) : 0.0);
      }
    }
  } else {
    for (PrimitiveRecord& r : *run)
      if (r.type() != geometry::CMARK) doc->GetCurrentAttributes(&r);
    if (settings_.Close) {
      fill = doc->current_attributes().fillcolor;
      rgb = fill == 253 ? doc->current_attributes().fillrgb : 0;
    }
  }
  Set(&head, polyline::fillcolor, fill);
  Set(&head, polyline::fillrgb, rgb);
  // Originals that stay keep their link numbers, so the new records give theirs up; otherwise two
  // figures would answer to the same number.
  if (!settings_.Delete)
    for (PrimitiveRecord& r : *run)
      if (r.type() != geometry::CMARK) r.set_linkno(0);
}

bool CPolypack::ConvertCircle(int index) {
  document::COrvaneDoc* doc = document();
  if (index < 0 || doc->used_count() - index < 2) return true;
  base_ = *doc->RecordAt(index);
  RecordRun run = CircleToPolyline(doc->RecordAt(index), settings_.Close != 0);
  SetResultAttributes(&run, true);
  // Asked for before the undo step opens, so a drawing without room ends the command with the
  // circle untouched.
  if (!draw::MakeRoomForRun(doc, static_cast<int>(run.size()) + 1)) {
    DropSelection(doc);
    EndWithMessage(kMessageFull);
    return false;
  }
  doc->BeginUndoStep();
  TakePiece(index);
  const int added = doc->AddPrimitive(static_cast<int>(run.size()), run.data());
  if (added < 0) {
    DropSelection(doc);
    EndWithMessage(kMessageFull);
    return false;
  }
  doc->MarkPrimitiveCreated(added, 1);
  RedrawPrimitive(doc, added, true);
  DropSelection(doc);
  doc->SetModifiedFlag(true);
  return true;
}

bool CPolypack::Cancelled() {
  command::CommandView* v = view();
  return v && v->CheckCancel();
}

// Grows a chain from the base by repeatedly taking the nearest admitted piece at a tip and moving
// the tip to that piece's far end. From a base (0,0)-(10,0), a piece (10,0)-(10,5) moves the end
// tip to (10,5), where the search goes on. Returns false only when the command has ended for lack
// of room; a cancelled or useless chain returns true.
bool CPolypack::BuildChain(int base) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* b = doc->RecordAt(base);
  const int kind = ChainKindOf(b->type());
  if (!IsChainPiece(b, doc->used_count() - base, kind)) {
    platform::ErrorBeep();
    return true;
  }
  base_ = *b;
  std::vector<RecordRun> pieces;
  std::vector<int> taken;
  // The records are copied before TakePiece, which may delete the originals.
  pieces.emplace_back(b, b + b->nrec());
  Point3d start, end;
  PieceEnds(b, &start, &end);
  // Remembered before the step opens, so that a cancelled chain can put the count back.
  const int undo_before = doc->undo_count();
  doc->BeginUndoStep();
  TakePiece(base);
  taken.push_back(base);
  const geometry::ChainFilterSwitches compared = settings_.Compared();
  const auto admitted = [&](int i) {
    const PrimitiveRecord& r = *doc->RecordAt(i);
    // Candidates are compared with the base and not with their neighbour, so attributes cannot
    // drift along the chain.
    return (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r) && LayerUsable(doc, r) &&
           SameChainAttributes(base_, r, compared);
  };
  bool cancelled = false;
  // Grown at the end first, then at the start.
  for (Point3d* tip : {&end, &start}) {
    // Each round takes one piece out of the selection, so the loop ends at the latest when no
    // candidates are left. A cancel at the first tip also skips the second.
    while (!cancelled) {
      const NearestPiece n =
          FindNearestPiece(doc->records(), doc->used_count(), kind, *tip, tolerance_, admitted);
      if (n.index < 0) break;
      const PrimitiveRecord* r = doc->RecordAt(n.index);
      pieces.emplace_back(r, r + r->nrec());
      TakePiece(n.index);
      taken.push_back(n.index);
      *tip = n.far;
      cancelled = Cancelled();
    }
  }
  RecordRun run;
  if (!cancelled) {
    // By now `start` has moved to the outer tip on the start side, so the pieces are ordered from
    // the chain's true beginning, not from the base.
    run = OrderPieces(pieces, start, kind);
    SetResultAttributes(&run, false);
    JoinChainRun(&run, settings_.Close != 0);
    run = CleanChainRun(std::move(run));
  }
  // An empty run after the clean-up is rolled back just like a cancel, but with a beep.
  if (cancelled || run.empty()) {
    // Nothing of the step stays, and nothing is left to redo.
    DropSelection(doc);
    doc->UndoStep();
    doc->set_undo_count(undo_before);
    doc->DiscardRedo();
    doc->set_redo_count(0);
    // Pieces that the undo brought back to life are drawn again, since TakePiece had changed their
    // display.
    for (int index : taken)
      if (geometry::IsLive(*doc->RecordAt(index))) RedrawPrimitive(doc, index, true);
    if (!cancelled) platform::ErrorBeep();
    return true;
  }
  if (!draw::MakeRoomForRun(doc, static_cast<int>(run.size()) + 1)) {
    DropSelection(doc);
    EndWithMessage(kMessageFull);
    return false;
  }
  const int added = doc->AddPrimitive(static_cast<int>(run.size()), run.data());
  if (added < 0) {
    DropSelection(doc);
    EndWithMessage(kMessageFull);
    return false;
  }
  doc->MarkPrimitiveCreated(added, 1);
  RedrawPrimitive(doc, added, true);
  // A picked base means the user chose the selection, so what is left of it may stay. With a lone
  // base `picked_base_` is -1 and the selection was widened by ConvertChain, so it is dropped even
  // when selections are kept.
  if (KeepSelOn() && picked_base_ >= 0)
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc);
  doc->SetModifiedFlag(true);
  return true;
}

void CPolypack::AfterConversion() {
  step_ = 0;
  if (KeepOrNextSelection(*this, document())) End();
}

void CPolypack::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // The base is one of the selection's figures: a point typed or clicked in
  // another drawing's window picks none of them, and the step is asked
  // again in the selection's drawing.
  const bool from_held = step_ != 1 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    preview_.clear();
    // A kept selection would only be offered again, so stepping back leads to the dialog;
    // otherwise the selection is dropped and asked for anew.
    if (KeepSelOn()) {
      BackToDialogOrEnd();
      return;
    }
    DropSelection(document());
    step_ = 0;
    RequestSelection();
    return;
  }
  // Any other button, or a point from another drawing, repeats the step without converting.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  if (method_ == kSpecial) {
    RedrawSelection(document(), false);
    preview_.clear();
    if (ConvertSpecial()) AfterConversion();
    return;
  }
  if (PickBase(view, {r.world.x, r.world.y}) == 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (ConvertChain()) AfterConversion();
}

// ----- The special conversion

bool CPolypack::SpecialConverts(const PrimitiveRecord* head) const {
  if (head->type() != geometry::OBJ_POLYLINE || !geometry::IsLive(*head) ||
      !(head->flag() & geometry::kFlagSelected))
    return false;
  // A record count past the drawing is never read.
  std::vector<int> segments;
  const document::COrvaneDoc* doc = document();
  // `head` must point into the document's own records, since its distance from their start gives
  // the space left: with 20 records in use, a head at 15 leaves 5.
  if (!ListSegments(head, doc->used_count() - static_cast<int>(head - doc->records()), &segments))
    return false;
  // Kind 1 converts to each of the three targets, kind 0 only to a spline and only without arcs;
  // other kinds are passed over.
  const int kind = Get(head, polyline::polyid);
  return kind == 1 || (kind == 0 && settings_.Type != 0 && !HasArcSegment(head));
}

// The curve kind is one more than `Type` for splines: 1 gives 2, 2 gives 3, while 0 stays 0 for a
// plain polyline. The copy drops its link and reference numbers, and ConvertOneSpecial assigns a
// fresh reference when a curve is generated.
RecordRun CPolypack::CopyConverted(const PrimitiveRecord* head) const {
  RecordRun copy(head, head + head->nrec());
  for (PrimitiveRecord& r : copy)
    if (r.type() != geometry::CMARK) r.set_linkno(0);
  Set(copy.data(), polyline::refno, 0);
  Set(copy.data(), polyline::polyid, settings_.Type == 0 ? 0 : settings_.Type + 1);
  if (settings_.Type != 0) Set(copy.data(), polyline::ndivide, settings_.Divide);
  return copy;
}

void CPolypack::BuildSpecialPreview() {
  preview_.clear();
  if (settings_.Type == 0) return;
  const document::COrvaneDoc* doc = document();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord* r = doc->RecordAt(p.index);
    if (!SpecialConverts(r)) continue;
    RecordRun copy = CopyConverted(r);
    copy[0].set_flag(static_cast<std::uint8_t>(copy[0].flag() & ~geometry::kFlagSelected));
    preview_.insert(preview_.end(), copy.begin(), copy.end());
  }
  // One marker closes all the copies together. With none the preview stays empty, which BeginStep
  // tests before it subtracts the marker from the count.
  if (!preview_.empty()) preview_.push_back(geometry::EndMarkerRecord());
}

bool CPolypack::ConvertSpecial() {
  document::COrvaneDoc* doc = document();
  doc->BeginUndoStep();
  doc->Compact();
  // The indices are gathered after Compact and before the first conversion, so the walk does not
  // meet the copies and curves that the conversions add.
  std::vector<int> converted;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count()))
    if (SpecialConverts(doc->RecordAt(p.index))) converted.push_back(p.index);
  for (int index : converted) {
    if (!ConvertOneSpecial(index)) {
      EndWithMessage(kMessageFullSpecial);
      return false;
    }
  }
  doc->SetModifiedFlag(true);
  return true;
}

// Replaces one polyline, and for a generated curve also its control polygon, by a converted copy.
// For a spline that copy becomes the new control polygon, from which GenerateCurve makes the
// curve. Returns false when room runs out or a primitive cannot be made, which ends the whole run.
bool CPolypack::ConvertOneSpecial(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(index);
  int control = -1;
  if (Get(head, polyline::polyid) == 1) {
    control = doc->FindCurvePolyline(Get(head, polyline::refno), 0);
    // A curve without its control polygon is left alone.
    if (control < 0) {
      platform::ErrorBeep();
      return true;
    }
  }
  // `head` is not read after this line, so the drawing may change its records from here on.
  const RecordRun copy = CopyConverted(head);
  const int count = static_cast<int>(copy.size());
  // A five-record copy asks for 36 records. The copy alone needs fewer, but GenerateCurve adds a
  // second primitive below.
  if (!draw::MakeRoomForRun(doc, count * 4 + 16)) return false;
  const int added = doc->AddPrimitive(count, copy.data());
  if (added < 0) return false;
  // The old records go only once the copy is in the drawing. For a plain polyline `control` is
  // still -1 and is skipped.
  for (int old : {index, control}) {
    if (old < 0) continue;
    RedrawPrimitive(doc, old, false);
    DeleteReplacedPrimitive(doc, old);
  }
  doc->MarkPrimitiveCreated(added, 1);
  if (settings_.Type != 0) {
    const int refno = std::max(0, doc->GetFreeCurveRefNo(1));
    Set(doc->RecordAt(added), polyline::refno, refno);
    const int generated = doc->GenerateCurve(added);
    if (generated < 0) return false;
    // Polygon and curve share the number, which is how FindCurvePolyline gets from a curve to its
    // polygon in a later conversion.
    Set(doc->RecordAt(generated), polyline::refno, refno);
    doc->MarkPrimitiveCreated(generated, 1);
    RedrawPrimitive(doc, generated, true);
  }
  RedrawPrimitive(doc, added, true);
  return true;
}

}  // namespace commands::edit
