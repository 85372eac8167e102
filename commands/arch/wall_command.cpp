/*
 * Draws walls from base figures obtained in one of three ways, chosen by s_.Continue: a single
 * line or arc, a chain of them, or figures picked in the drawing. Each way fills outline_.source,
 * may move it to one side with OffsetSourceTowards, has Build make outline_.wall from it, and lets
 * AddWall put the result in the drawing. step_ and figure_kind_ say what the next point means;
 * BeginStep posts the input and OnPoint passes the answer on. Base figures being entered lie at
 * the end of the drawing as temporary records, which must go before the final wall is built.
 */
#include "commands/arch/wall_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "platform/settings_store.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/arch/wall_junctions.h"
#include "commands/draw/option_dialog.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/curve_points.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::arch {

namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// An exact comparison without tolerance: it catches a repeated point, not one that is merely
// close.
bool Same(command::Point2d a, command::Point2d b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CWLine::CWLine() : dialog_(std::make_unique<CWLineDlg>()) {}
CWLine::~CWLine() = default;

// ----- Start and end

int CWLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  s_ = WallSettings{};
  std::vector<draw::SettingBinding> wline = s_.WlineBindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, wline)) return 0;
  AppSettings* app_settings = TheAppSettings();
  if (app_settings) draw::LoadSettings(*command::TheCommandApp(), kAtrSection, s_.AtrBindings());
  // Clamping follows both loads and comes before saved_ takes its copy, so the copy holds the
  // checks as clamped.
  s_.Clamp();
  // saved_ keeps the user's own check choices, because ApplyRules hands s_ to the draw method
  // rules to be changed. It must therefore be taken before ApplyRules runs.
  saved_ = WallChecks::Of(s_);
  view_ = view;
  doc_ = document;
  step_ = 0;
  three_point_ = 0;
  clockwise_ = false;
  figure_kind_ = s_.LineType;
  pick_ = WallPick::kNone;
  outline_.source.set_count(0);
  source_index_ = -1;
  temporary_records_ = 0;
  points_[0] = points_[1] = points_[2] = {};
  // Picks of this command measure exactly, whatever the user chose.
  if (app_settings && !strict_held_) {
    // strict_held_ keeps a second Start without an End from saving the 0 set here as if it were
    // the user's choice.
    saved_strict_ = app_settings->bSearchStrictDist;
    app_settings->bSearchStrictDist = 0;
    strict_held_ = true;
  }
  // The filter is settled once, by whether anything is selected at the start, and then serves the
  // pick, the chain search and the envelope search alike.
  selection_filter_ = doc_->CountSelected() > 0 ? 2 : 1;
  draw::DialogOrBegin(*this, [this] {
    ApplyRules();
    BeginStep();
  });
  return 0;
}

// The temporary records go first, while doc_, source_index_ and the record count still describe
// them. The search setting is given back only if Start took it over, so a repeated End does not
// overwrite a later choice.
int CWLine::End() {
  if (doc_) {
    RemoveTemporary();
    draw::ReleaseSelection(doc_);
  }
  ResetInput();
  outline_.source.set_count(0);
  outline_.wall.Release();
  outline_.probes.Release();
  preview_.Release();
  chain_indices_.clear();
  if (strict_held_) {
    if (AppSettings* app_settings = TheAppSettings())
      app_settings->bSearchStrictDist = saved_strict_;
    strict_held_ = false;
  }
  return CCommand::End();
}

// interval_on_ is what the rules make of the settings. Shape, ArcFits and the dialog's size test
// read it instead of the check itself.
void CWLine::ApplyRules() {
  interval_on_ = ApplyDrawMethodRules(&s_);
  if (doc_ && doc_->selected_count() > 0) doc_->Compact();
}

// Clearing rubber_records also stops UpdateRubberBand, which returns when it is null. The source
// buffer and the temporary records are left alone, so callers that drop a chain must clear those
// themselves.
void CWLine::ResetInput() {
  figure_kind_ = 0;
  three_point_ = 0;
  clockwise_ = false;
  step_ = 0;
  preview_count_ = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  request_.shape = command::kShapeNone;
}

// Keeps step_ and the points entered, so the same question is asked again. Fail, in contrast, ends
// the command, and End then takes the temporary figures away.
void CWLine::Refuse() {
  platform::ErrorBeep();
  BeginStep();
}

void CWLine::Fail() {
  platform::ErrorBeep();
  End();
}

double CWLine::Factor() const { return draw::UnitRatio(doc_); }

// Lengths in the settings are brought to drawing units by the factor here; search_err is passed on
// unscaled. Code that compares raw settings with drawing lengths has to apply the factor as well.
WallShape CWLine::Shape(bool preview) const {
  const double f = Factor();
  WallShape shape;
  shape.thick = f * s_.Thick;
  shape.interval = f * s_.Interval;
  shape.interval_on = interval_on_;
  shape.search_err = s_.SearchErr;
  shape.tolerance = f * s_.Err;
  // Working out junctions can open neighbouring figures in the drawing, which must not happen each
  // time the cursor moves, so a preview goes without them.
  shape.envelope = s_.InclusionChk && !preview;
  shape.end_gap_on = s_.AnEndChk != 0;
  shape.end_gap = f * s_.AnEnd;
  shape.caps = s_.CloseChk != 0;
  shape.polylines = s_.PolyLineChk != 0;
  shape.fill = fill_;
  shape.fill_rgb = fill_rgb_;
  return shape;
}

// ----- The option dialog

int CWLine::ShowOptionDialog() {
  // The rules may have altered the checks in s_, so the user's own choices are put back before the
  // dialog takes its values.
  saved_.PutInto(&s_);
  dialog_->values = s_;
  dialog_->pick = WallPick::kNone;
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CWLine::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  s_.Clamp();
  figure_kind_ = s_.LineType;
  // Taken before ApplyRules, so that changes made by the rules reach neither the next dialog nor
  // the stored settings.
  saved_ = WallChecks::Of(s_);
  pick_ = dialog_->pick;
  dialog_->pick = WallPick::kNone;
  ApplyRules();
  if (pick_ == WallPick::kNone && s_.Continue == kPickMethod && s_.AutomaticChk) {
    // The tolerance of the chain search must stay below the wall's sizes
    // (setting values, before the length factor).
    int message = 0;
    // Equal sizes fail too: Thick 100 with Err 100 brings the message. The dialog is then asked
    // for again and nothing is stored.
    if (!(s_.Thick > s_.Err)) {
      message = kMessageThick;
    } else if (interval_on_ && !(s_.Interval > s_.Err)) {
      message = kMessageInterval;
    }
    if (message) {
      platform::ShowMessage(message, platform::kMbOk);
      RequestOptionDialog();
      return 0;
    }
  }
  // What is written keeps the user's check choices.
  WallSettings stored = s_;
  saved_.PutInto(&stored);
  draw::SaveSettings(kSection, stored.WlineBindings());
  draw::SaveSettings(kAtrSection, stored.AtrBindings());
  step_ = 0;
  // The settings are stored by now, so the values typed before the measurement are kept.
  // OnInputDone brings the dialog back afterwards.
  if (pick_ != WallPick::kNone) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 0;
  }
  BeginStep();
  return 0;
}

void CWLine::OnInputDone(int result, command::CommandView* view) {
  double value = 0;
  document::COrvaneDoc* measured_in = view && view->Document() ? view->Document() : doc_;
  // pick_ names the field that asked for the measurement. The checks of the end gap and the search
  // limit are set in saved_, because ShowOptionDialog copies saved_ over s_ before the dialog
  // opens and would undo a change made in s_ alone.
  if (pick_ != WallPick::kNone &&
      draw::TakeMeasurement(result, draw::Measure::kDistance, measured_in, &value)) {
    switch (pick_) {
      case WallPick::kEndGap:
        draw::PutMeasuredValue(value, &s_.AnEnd, &saved_.AnEndChk);
        break;
      case WallPick::kThick:
        draw::PutMeasuredValue(value, &s_.Thick, nullptr);
        break;
      case WallPick::kInterval:
        draw::PutMeasuredValue(value, &s_.Interval, &s_.IntervalChk);
        break;
      case WallPick::kOffset:
        draw::PutMeasuredValue(value, &s_.OffsetSize, &s_.OffsetChk);
        break;
      case WallPick::kSearchLimit:
        draw::PutMeasuredValue(value, &s_.SearchLimit, &saved_.SearchLimitChk);
        break;
      case WallPick::kNone:
        break;
    }
  }
  // Whether or not a value was measured, the pick is finished and the dialog is asked for again.
  pick_ = WallPick::kNone;
  RequestOptionDialog();
}

// ----- Undo and redo while a wall is entered

int CWLine::OnUndo(int) {
  if (!InputHoldsTheDrawing()) return 0;
  // Undo at a chain's next point takes its last line back.
  if (s_.Continue == kContinuousMethod && step_ == 1 && figure_kind_ == 0) {
    StepBack();
    if (source_count() == 0 && three_point_) {
      figure_kind_ = 0;
      three_point_ = 0;
    }
    BeginStep();
    return 1;
  }
  // Temporary records are found by their position at the end of the drawing, so the drawing's own
  // undo must not move things beneath them; the request is answered with a beep and counted as
  // handled.
  platform::ErrorBeep();
  return 1;
}

int CWLine::OnRedo(int) {
  if (!InputHoldsTheDrawing()) return 0;
  platform::ErrorBeep();
  return 1;
}

bool CWLine::InputHoldsTheDrawing() const {
  // A chain under way, or a base figure waiting for its side, lies in the
  // drawing as temporary records (or as the picked figure).
  if (s_.Continue == kContinuousMethod) return step_ > 0;
  return DirectionStep();
}

// ----- Temporary figures

bool CWLine::AddTemporary(const PrimitiveRecord* records, int count) {
  // Only the first temporary figure sets the index. Later ones extend the same run, which reaches
  // from source_index_ to the end of the drawing and can be cut off in one go.
  if (temporary_records_ == 0) source_index_ = doc_->used_count();
  const int index = doc_->AddPrimitive(count, records);
  if (index < 0) return false;
  temporary_records_ += count;
  doc_->DrawPrimitive(index, 1);
  return true;
}

// With no temporary records left this does nothing, so the steps and End can call it without
// checking first.
void CWLine::RemoveTemporary() {
  if (temporary_records_ > 0 && source_index_ >= 0)
    RemoveSourceRecords(source_index_, temporary_records_);
  temporary_records_ = 0;
}

// Figures from first on are erased from the screen one by one, then the drawing is cut at first.
// The cut reaches to the end whatever count says, so the range must be the drawing's last one.
// With 120 records used and first = 117, three are dropped, the end marker goes to 117 and 117
// becomes the used count.
void CWLine::RemoveSourceRecords(int first, int count) {
  const int used = doc_->used_count();
  if (first < 0 || first > used) return;
  const int end = std::min(used, first + count);
  for (int i = first; i < end;) {
    const PrimitiveRecord* r = doc_->RecordAt(i);
    if (!r || r->type() == geometry::EMARK) break;
    // A step of at least one record keeps the loop moving even if a record gives its length as 0.
    const int n = std::max<int>(1, r->nrec());
    doc_->DrawPrimitive(i, 0);
    i += n;
  }
  // The temporary figures are the last records of the drawing: they are
  // cut off without an undo entry.
  doc_->set_live_count(std::max(0, doc_->live_count() - (used - first)));
  *doc_->RecordAt(first) = geometry::EndMarkerRecord();
  doc_->set_used_count(first);
}

// ----- Building and adding

bool CWLine::Build(Builder builder, int reference, bool preview) {
  outline_.shape = Shape(preview);
  outline_.open_undo_step = [this] { doc_->BeginUndoStep(); };
  EnvelopeSearch search;
  search.doc = doc_;
  search.picks = view_ ? view_->Picks() : nullptr;
  search.selection_filter = selection_filter_;
  search.limit_on = s_.SearchLimitChk != 0;
  search.limit = Factor() * s_.SearchLimit;
  // The figures at both ends of a picked chain are left out of the search, so that the wall does
  // not find its own base line as a neighbour to join.
  if (s_.Continue == kPickMethod && !chain_indices_.empty()) {
    search.excluded_at_start = chain_indices_.front();
    search.excluded_at_end = chain_indices_.back();
  }
  WallEnvelope envelope(search);
  outline_.junctions = &envelope;
  const int first_added = doc_->used_count();
  const bool undo = !preview;
  bool built = false;
  switch (builder) {
    case Builder::kSegment:
      built = outline_.BuildSegmentWall(undo);
      break;
    case Builder::kArc:
      built = outline_.BuildArcWall(undo);
      break;
    case Builder::kChain:
      built = outline_.BuildChainWall(reference, undo);
      break;
    case Builder::kAny:
      built = outline_.BuildWall(reference, undo);
      break;
  }
  // The envelope lives only in this call, so the pointer to it must not outlast it.
  outline_.junctions = nullptr;
  if (!built && envelope.changed()) {
    // Figures opened for a wall that is not added go back as they were:
    // the pieces added behind the drawing's last record are cut off first,
    // so that a full drawing has room for the figures they replaced.
    RemoveSourceRecords(first_added, doc_->used_count() - first_added);
    // UndoStep brings the replaced figures back. Lowering the undo count and discarding the redo
    // then leave no trace of the abandoned attempt for the user to step through.
    doc_->UndoStep();
    doc_->set_undo_count(std::max(0, doc_->undo_count() - 1));
    doc_->DiscardRedo();
  }
  if (!built && envelope.full()) platform::ShowMessage(kMessageFull, platform::kMbOk);
  return built;
}

// Takes outline_.wall as Build left it. Arc directions are normalised except for a single straight
// wall, and only a wall from picked figures can be given the current attributes. When the drawing
// cannot take the records, the command ends.
void CWLine::AddWall(bool pick) {
  RecordBuffer& wall = outline_.wall;
  const bool single_line = s_.Continue == kSingleMethod && figure_kind_ == 0;
  if (!single_line) geometry::NormalizeArcDirections(wall.data(), wall.count());
  geometry::AddRecordsOptions options;
  options.current_attributes = pick && s_.ActiveChk;
  options.clear_links = true;
  options.message_id = kMessageFull;
  std::string message;
  if (!geometry::AddRecordsToDocument(*doc_, wall.data(), wall.count(), options, nullptr,
                                      &message)) {
    platform::ShowMessage(kMessageFull, platform::kMbOk);
    Fail();
    return;
  }
  doc_->SetModifiedFlag();
  // ResetInput sets figure_kind_ to 0, so a single arc wall has to get its kind back for the next
  // wall to be an arc again. Chains start with a line anyway.
  const bool arcs = s_.Continue == kSingleMethod && s_.LineType == 1;
  outline_.source.set_count(0);
  ResetInput();
  if (arcs) figure_kind_ = 1;
  BeginStep();
}

// ----- Steps

bool CWLine::DirectionStep() const {
  // The side is asked for only with an offset, once the base figure is complete: at step 2 for a
  // single line, at step 3 for a single arc or a chain, and at step 1 after a pick.
  switch (s_.Continue) {
    case kSingleMethod:
      return s_.OffsetChk && ((figure_kind_ == 0 && step_ == 2) || step_ == 3);
    case kContinuousMethod:
      return s_.OffsetChk && step_ == 3;
    default:
      return s_.OffsetChk && step_ == 1;
  }
}

void CWLine::PreparePreviewBuffers() {
  // With three source records, polylines and end caps on, this gives 8 * 4 + 2 + 5 = 39, and one
  // more record is allocated for the end marker. Filling the whole buffer with end markers keeps
  // figures of an earlier step from showing.
  preview_count_ = 8 * (s_.PolyLineChk + source_count()) + 2 * s_.CloseChk + 5;
  if (preview_.capacity() < preview_count_ + 1) preview_.Reallocate(preview_count_ + 1);
  for (int i = 0; i < preview_.capacity(); ++i) preview_[i] = geometry::EndMarkerRecord();
}

void CWLine::SetPreview(int count) {
  request_.rubber_records = preview_.data();
  request_.rubber_count = count;
}

void CWLine::BeginStep() {
  draw::StepRow row;
  const Point2d p0 = points_[0], p1 = points_[1];
  auto set_last = [this](Point2d p) {
    if (view_) view_->SetLastPoint({p.x, p.y, 0.0});
  };
  // Tested first because the side shares its step numbers with other questions: step 2 is also the
  // third point of an arc, and step 1 the next point of a chain.
  if (DirectionStep()) {
    PreparePreviewBuffers();
    row.prompt = kPromptDirection;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    row.shape = command::kShapeLine2D;
    row.anchor = direction_anchor_;
    row.preview = preview_.data();
    row.preview_count = preview_count_;
    row.only_this_document = s_.Continue != kPickMethod;
    if (s_.Continue == kPickMethod) set_last(p0);
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  if (s_.Continue == kPickMethod) {
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  if (step_ == 0) {
    row.prompt = kPromptStart;
    // A chain begins as a line whatever LineType says; the menu turns later elements into arcs.
    if (s_.Continue == kContinuousMethod) {
      figure_kind_ = 0;
      clockwise_ = false;
    }
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  row.prompt = kPromptNext;
  row.only_this_document = true;
  row.shape = command::kShapeLine2D;
  if (step_ == 1) {
    row.anchor = p0;
    set_last(p0);
    // Once the chain has an element, its end tangent and the next point fix the arc, so it can be
    // shown already in this step. A first tangent arc has no such direction and waits for step 2.
    if (s_.Continue == kContinuousMethod && figure_kind_ == 1 && !three_point_ &&
        source_count() > 0) {
      PreparePreviewBuffers();
      MakeTangentArcPreview(tangent_point_, tangent_dir_, p0);
      row.preview = preview_.data();
      row.preview_count = 3;
    }
    draw::PostStep(*this, &request_, row, doc_);
    return;
  }
  // Step 2: the pass point of an arc, or the start tangent of a first
  // tangent arc.
  set_last(p1);
  PreparePreviewBuffers();
  const bool first_tangent =
      s_.Continue == kContinuousMethod && !three_point_ && source_count() == 0;
  if (first_tangent) {
    row.anchor = chain_start_;
    // The direction (1,0) only stands in until the cursor moves; UpdateRubberBand then takes the
    // direction from chain_start_ to the cursor.
    MakeTangentArcPreview(chain_start_, {1, 0}, p1);
  } else {
    row.shape = command::kShapeTwoLines2D;
    row.anchor = p0;
    row.second_anchor = p1;
    preview_[0] = geometry::EndMarkerRecord();
  }
  row.preview = preview_.data();
  row.preview_count = 3;
  draw::PostStep(*this, &request_, row, doc_);
}

// A menu choice comes first, as it arrives without a view, and then the step-back answer. Only a
// left-over click in a view with a document counts as a point, and each handler below relies on
// finite coordinates.
void CWLine::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  if (draw::StepsBack(request_)) {
    OnBack();
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Refuse();
  // Later steps belong to the drawing of the first point.
  if (step_ > 0 && view->Document() != doc_) {
    BeginStep();
    return;
  }
  if (s_.Continue == kPickMethod) return OnPickPoint(view, p);
  if (step_ == 0) {
    FirstPoint(view, p);
    if (s_.Continue == kContinuousMethod) {
      three_point_ = 0;
      source_index_ = doc_->used_count();
      chain_start_ = p;
      figure_kind_ = 0;
    } else if (figure_kind_ == 1) {
      chain_start_ = p;
    }
    BeginStep();
    return;
  }
  if (s_.Continue == kContinuousMethod) return OnChainPoint(p);
  OnSinglePoint(p);
}

// Compact moves records, so it has to run before OnPoint or AddTemporary notes where the temporary
// records begin. The fill is read here once, so the wall keeps it even if the current attributes
// change during entry.
void CWLine::FirstPoint(command::CommandView* view, Point2d p) {
  view_ = view;
  doc_ = view->Document();
  points_[0] = p;
  doc_->Compact();
  fill_ = doc_->current_attributes().fillcolor;
  fill_rgb_ = doc_->current_attributes().fillrgb;
  outline_.source.set_count(0);
  temporary_records_ = 0;
  reference_ = 0;
  step_ = 1;
}

// A single wall goes back one step at a time. A chain offers its menu in step 1 and returns there
// from steps 2 and 3 with its elements kept. The pick method goes back to picking.
void CWLine::OnBack() {
  if (step_ == 0) {
    if (s_.Continue == kContinuousMethod) figure_kind_ = s_.LineType;
    outline_.source.set_count(0);
    draw::BackFromFirstStep(*this, true);
    return;
  }
  switch (s_.Continue) {
    case kSingleMethod:
      // These are the steps that wait for the side, the only ones in which a single wall has its
      // base figure in the drawing.
      if (step_ == 3 || (step_ == 2 && figure_kind_ == 0 && s_.OffsetChk)) RemoveTemporary();
      step_ = step_ == 1 ? 0 : step_ - 1;
      if (step_ == 0) outline_.source.set_count(0);
      BeginStep();
      return;
    case kContinuousMethod:
      if (step_ == 1) {
        const draw::ListMenu menu(platform::MessageText(kMenuText));
        menu.Show(*this, view_ ? view_->ClientToScreen(request_.cursor) : request_.cursor);
        BeginStep();
        return;
      }
      step_ = 1;
      BeginStep();
      return;
    default:
      step_ = 0;
      BeginStep();
      return;
  }
}

PrimitiveRecord CWLine::LineFrom(Point2d a, Point2d b) const {
  return draw::CurrentLineRecord(doc_, a, b, 0);
}

// An arc takes two records, which callers count on when they append it or make room for it. The
// reversed flag records that the chain runs through it clockwise, and GetChainEndTangent reads it
// to tell which end is the last.
int CWLine::ArcRecords(double cx, double cy, double r, double sdeg, double edeg, bool clockwise,
                       PrimitiveRecord* out) const {
  doc_->MakeArc(out, cx, cy, r, sdeg, edeg, 0, 0);
  if (clockwise) out[0].set_flag(out[0].flag() | geometry::kFlagReversed);
  return 2;
}

// The inner edge must keep a radius above 0. Without an offset, radius 100 takes a thickness of
// 150, leaving 25, but not 200, which leaves 0. The side is not chosen yet, so the offset is
// counted outwards here.
bool CWLine::ArcFits(double radius) const {
  const double f = Factor();
  const double offset = s_.OffsetChk ? f * s_.OffsetSize : 0.0;
  if (!(radius - f * s_.Thick / 2 + offset > 0)) return false;
  if (interval_on_ && !(radius - f * s_.Interval / 2 + offset > 0)) return false;
  return true;
}

// ----- Single walls

void CWLine::OnSinglePoint(Point2d p) {
  // For a line, step 1 gives the end and step 2 the side. For an arc, step 1 gives the second end,
  // step 2 a point it passes through and step 3 the side. Without an offset the wall is built as
  // soon as the figure is complete.
  RecordBuffer& source = outline_.source;
  const bool offset = s_.OffsetChk != 0;
  if (step_ == 1) {
    if (Same(p, points_[0])) return Refuse();
    points_[1] = p;
    if (figure_kind_ == 1) {
      step_ = 2;
      BeginStep();
      return;
    }
    const PrimitiveRecord base = LineFrom(points_[0], p);
    source.set_count(0);
    if (!source.Append(base)) return Fail();
    source.AppendEndMarker();
    if (offset) {
      // The base figure is put in the drawing so that it stays visible while the side is being
      // chosen.
      if (!AddTemporary(&base, 1)) return Fail();
      geometry::CalcLineMidPoint(&base, &direction_anchor_.x, &direction_anchor_.y);
      step_ = 2;
      BeginStep();
      return;
    }
    if (!Build(Builder::kSegment, 0, false)) return Fail();
    AddWall(false);
    return;
  }
  if (figure_kind_ == 0) {
    // Step 2 of an offset line: the side.
    if (Same(p, points_[0]) || Same(p, points_[1])) return Refuse();
    // The offset comes before the removal, so a refused side leaves the base line in place and the
    // question open.
    if (!OffsetSourceTowards(p, 0)) return Refuse();
    // This must come before Build: the temporary records are cut away together with everything
    // behind them, including any pieces Build had added.
    RemoveTemporary();
    if (!Build(Builder::kSegment, 0, false)) return Fail();
    AddWall(false);
    return;
  }
  if (step_ == 2) {
    if (Same(p, points_[0]) || Same(p, points_[1])) return Refuse();
    points_[2] = p;
    double cx, cy, r, a1, a2;
    if (!geometry::CalcArcFrom3Points(points_[0].x, points_[0].y, points_[1].x, points_[1].y,
                                      p.x, p.y, &cx, &cy, &r, &a1, &a2) ||
        !ArcFits(r)) {
      return Refuse();
    }
    PrimitiveRecord arc[2];
    ArcRecords(cx, cy, r, a1, a2, false, arc);
    source.set_count(0);
    if (!source.Append(arc, 2)) return Fail();
    source.AppendEndMarker();
    if (offset) {
      if (!AddTemporary(arc, 2)) return Fail();
      geometry::CalcArcMidPoint(arc, &direction_anchor_.x, &direction_anchor_.y);
      step_ = 3;
      BeginStep();
      return;
    }
    if (!Build(Builder::kArc, 0, false)) return Fail();
    AddWall(false);
    return;
  }
  // Step 3 of an offset arc: the side.
  if (Same(p, points_[0]) || Same(p, points_[1]) || Same(p, points_[2])) return Refuse();
  if (!OffsetSourceTowards(p, 0)) return Refuse();
  RemoveTemporary();
  if (!Build(Builder::kArc, 0, false)) return Fail();
  AddWall(false);
}

// Works on a copy and replaces the source only after the offset has succeeded, so a refused side
// can be tried again from the same base. For a chain, reference is the position in the source of
// the element whose side p decides. The offset chain may have a different number of records, so
// the new count is taken from the result.
bool CWLine::OffsetSourceTowards(Point2d p, int reference) {
  RecordBuffer& source = outline_.source;
  const int count = source.count();
  if (count <= 0) return false;
  RecordBuffer copy = RecordBuffer::CopyOf(source.data(), count);
  if (copy.capacity() < count || !copy.Reallocate(count + 1)) return false;
  copy[count] = geometry::EndMarkerRecord();
  const double d = Factor() * s_.OffsetSize;
  int result = count;
  const int type = copy[0].type();
  if (count == 1 && type == geometry::OBJ_LINE) {
    geometry::OffsetLineToSide(&copy[0], d, p.x, p.y);
  } else if (count == 2 && type == geometry::OBJ_ARC) {
    if (!geometry::OffsetArcToSide(&copy[0], d, p.x, p.y)) return false;
  } else {
    result = geometry::OffsetChain(copy.data(), reference, count, d, p.x, p.y, Factor() * s_.Err);
    if (result < 1) return false;
  }
  source.set_count(0);
  if (!source.Append(copy.data(), result)) return false;
  source.AppendEndMarker();
  return true;
}

// ----- Continuous walls

bool CWLine::AppendChainElement(const PrimitiveRecord* records, int count) {
  // Each element goes to the drawing, where it is seen, and to the source, from which the wall is
  // made. StepBack shortens both by the same number of records, so they have to stay in step.
  // After false the command or the entry has been reset, and callers must return at once.
  if (!AddTemporary(records, count)) {
    platform::ErrorBeep();
    End();
    return false;
  }
  if (!outline_.source.Append(records, count)) {
    platform::ErrorBeep();
    RemoveTemporary();
    outline_.source.set_count(0);
    ResetInput();
    return false;
  }
  outline_.source.AppendEndMarker();
  return true;
}

void CWLine::OnChainPoint(Point2d p) {
  if (step_ == 3) {
    if (!OffsetSourceTowards(p, 0)) return Refuse();
    RemoveTemporary();
    if (!Build(Builder::kAny, 0, false)) return Fail();
    AddWall(false);
    return;
  }
  // These are references, so p0 = p1 further down moves the start of the next element to the end
  // of the one just added.
  Point2d& p0 = points_[0];
  Point2d& p1 = points_[1];
  if (step_ == 1) {
    if (Same(p, p0)) return Refuse();
    p1 = p;
    // These two arcs need one more point: the point passed through, or the one that gives the
    // start direction. A tangent arc after another element is fixed by the chain's end tangent.
    if (figure_kind_ == 1 && (three_point_ || source_count() == 0)) {
      step_ = 2;
      BeginStep();
      return;
    }
    if (figure_kind_ == 1) {
      GetChainEndTangent();
      double cx, cy, r, a1, a2;
      int clockwise = 0;
      if (geometry::CalcArcFromTangent(tangent_point_.x, tangent_point_.y, tangent_dir_.x,
                                       tangent_dir_.y, p1.x, p1.y, &cx, &cy, &r, &a1, &a2,
                                       &clockwise)) {
        if (!ArcFits(r)) return Refuse();
        clockwise_ = clockwise != 0;
        PrimitiveRecord arc[2];
        ArcRecords(cx, cy, r, a1, a2, clockwise_, arc);
        if (!AppendChainElement(arc, 2)) return;
        p0 = p1;
        BeginStep();
        return;
      }
    }
    // A line, also where the point lies on the chain end's tangent.
    const PrimitiveRecord l = LineFrom(p0, p1);
    if (!AppendChainElement(&l, 1)) return;
    p0 = p1;
    BeginStep();
    return;
  }
  // Step 2.
  if (three_point_) {
    if (Same(p, p0) || Same(p, p1)) return Refuse();
    double cx, cy, r, a1, a2;
    if (!geometry::CalcArcFrom3Points(p0.x, p0.y, p1.x, p1.y, p.x, p.y, &cx, &cy, &r, &a1, &a2) ||
        !ArcFits(r)) {
      return Refuse();
    }
    // From (0,0) to (10,0) through (5,5) the third point lies on the left, and the path over it
    // runs clockwise. The angles alone do not tell this, so it is kept as a flag.
    clockwise_ = geometry::IsLeftOfOrOnLine(p0.x, p0.y, p1.x, p1.y, p.x, p.y) != 0;
    PrimitiveRecord arc[2];
    ArcRecords(cx, cy, r, a1, a2, clockwise_, arc);
    if (!AppendChainElement(arc, 2)) return;
  } else {
    double cx, cy, r, a1, a2;
    int clockwise = 0;
    // Step 1 gave the arc's end p1; this click only sets the direction in which the arc leaves
    // chain_start_. Where no arc results, a straight line takes its place.
    if (geometry::CalcArcFromTangent(chain_start_.x, chain_start_.y, p.x - chain_start_.x,
                                     p.y - chain_start_.y, p1.x, p1.y, &cx, &cy, &r, &a1, &a2,
                                     &clockwise)) {
      if (!ArcFits(r)) return Refuse();
      clockwise_ = clockwise != 0;
      PrimitiveRecord arc[2];
      ArcRecords(cx, cy, r, a1, a2, clockwise_, arc);
      if (!AppendChainElement(arc, 2)) return;
    } else {
      const PrimitiveRecord l = LineFrom(p0, p1);
      if (!AppendChainElement(&l, 1)) return;
    }
  }
  p0 = p1;
  step_ = 1;
  BeginStep();
}

// The chosen kind stays in force for the elements that follow until the menu or a step back
// changes it. Finishing returns early because FinishChain arranges the next step itself.
void CWLine::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuTangentArc:
      figure_kind_ = 1;
      three_point_ = 0;
      // The tangent is worked out now because BeginStep uses it at once for the arc's first
      // preview.
      GetChainEndTangent();
      break;
    case kMenuThreePointArc:
      figure_kind_ = 1;
      three_point_ = 1;
      break;
    case kMenuLine:
      figure_kind_ = 0;
      three_point_ = 0;
      clockwise_ = false;
      break;
    case kMenuBack:
      StepBack();
      break;
    case kMenuRestart:
      RemoveTemporary();
      outline_.source.set_count(0);
      ResetInput();
      break;
    case kMenuFinish:
      FinishChain();
      return;
    default:
      break;
  }
  BeginStep();
}

// An empty chain simply starts over. With an offset the chain stays in the drawing and the side is
// asked for first, from the middle of its first element; OnChainPoint then builds the wall in step
// 3.
void CWLine::FinishChain() {
  if (source_count() == 0) {
    ResetInput();
    BeginStep();
    return;
  }
  if (s_.OffsetChk) {
    geometry::CalcPrimitiveMidPoint(&outline_.source[0], &direction_anchor_.x,
                                    &direction_anchor_.y);
    step_ = 3;
    BeginStep();
    return;
  }
  RemoveTemporary();
  if (!Build(Builder::kAny, 0, false)) {
    // The chain cannot make a wall: its figures go and input starts again.
    platform::ErrorBeep();
    outline_.source.set_count(0);
    ResetInput();
    BeginStep();
    return;
  }
  AddWall(false);
}

void CWLine::StepBack() {
  RecordBuffer& source = outline_.source;
  const int count = source.count();
  if (count == 0) {
    RemoveTemporary();
    step_ = 0;
    figure_kind_ = 0;
    clockwise_ = false;
    return;
  }
  // An arc ends in a CMARK record, so two records go for an arc and one for a line. With a line
  // and an arc from index 50 there are three temporary records, and the cut is made at 50 + 3 - 2
  // = 51.
  const int last = source[count - 1].type() == geometry::CMARK && count >= 2 ? 2 : 1;
  if (source_index_ >= 0 && temporary_records_ >= last) {
    RemoveSourceRecords(source_index_ + temporary_records_ - last, last);
    temporary_records_ -= last;
  }
  source.set_count(count - last);
  source.AppendEndMarker();
  const int left = source.count();
  // The next element must start where the shortened chain now ends, or at the chain's first point
  // when nothing is left of it.
  if (left == 0) {
    points_[0] = chain_start_;
  } else {
    const PrimitiveRecord* e = &source[left - 1];
    if (e->type() == geometry::CMARK && left >= 2) e = &source[left - 2];
    ElementLastEnd(e, &points_[0].x, &points_[0].y);
  }
  if (view_) view_->SetLastPoint({points_[0].x, points_[0].y, 0.0});
  // After a step back the next element is a line again, whatever kind was taken off.
  figure_kind_ = 0;
  clockwise_ = false;
}

// Gives the point and direction in which the chain's last element runs out, for an arc to continue
// smoothly. Returns false for an empty chain or an element that is neither line nor arc, with both
// values at zero or, for a line of no length, only the direction.
bool CWLine::GetChainEndTangent() {
  tangent_point_ = tangent_dir_ = {};
  const int count = source_count();
  if (count == 0) return false;
  const PrimitiveRecord* e = &outline_.source[count - 1];
  if (e->type() == geometry::CMARK && count >= 2) e = &outline_.source[count - 2];
  if (e->type() == geometry::OBJ_LINE) {
    const double x1 = Get(e, line::x1), y1 = Get(e, line::y1);
    const double x2 = Get(e, line::x2), y2 = Get(e, line::y2);
    tangent_point_ = {x2, y2};
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len > 0) tangent_dir_ = {(x2 - x1) / len, (y2 - y1) / len};
    return true;
  }
  if (e->type() != geometry::OBJ_ARC) return false;
  // A reversed arc is left at its start angle, others at their end angle, and the direction is
  // square to the radius there. At 90 degrees a counterclockwise arc leaves towards (-1,0), a
  // reversed one towards (1,0).
  const bool reversed = (e->flag() & geometry::kFlagReversed) != 0;
  const double a =
      (reversed ? Get(e, circle::sdeg) : Get(e, circle::edeg)) * 0.017453292519943295;
  const double r = Get(e, circle::r);
  tangent_point_ = {Get(e, circle::x) + r * std::cos(a), Get(e, circle::y) + r * std::sin(a)};
  tangent_dir_ = reversed ? Point2d{std::sin(a), -std::cos(a)} : Point2d{-std::sin(a), std::cos(a)};
  return true;
}

void CWLine::MakeTangentArcPreview(Point2d start, Point2d tangent, Point2d end) {
  double cx = start.x, cy = start.y, r = 0, a1 = 0, a2 = 0;
  int clockwise = 0;
  if (!geometry::CalcArcFromTangent(start.x, start.y, tangent.x, tangent.y, end.x, end.y, &cx,
                                    &cy, &r, &a1, &a2, &clockwise)) {
    // Where no arc exists, one of radius 0 at the start is shown, so the buffer still holds a
    // complete figure.
    cx = start.x;
    cy = start.y;
    r = a1 = a2 = 0;
  }
  if (preview_.capacity() < 3 && !preview_.Reallocate(8)) return;
  doc_->MakeArc(preview_.data(), cx, cy, r, a1, a2, 0, 0);
  preview_[0].set_flag(clockwise ? 0x18 : 0x08);
  // Two arc records and this end marker make up the three records that BeginStep and SetPreview
  // announce.
  preview_[2] = geometry::EndMarkerRecord();
}

// If no circle passes through the points, as when they lie on one line, the buffer keeps the arc
// shown before.
void CWLine::MakeArcPreview(Point2d a, Point2d b, Point2d through) {
  double cx, cy, r, a1, a2;
  if (!geometry::CalcArcFrom3Points(a.x, a.y, b.x, b.y, through.x, through.y, &cx, &cy, &r, &a1,
                                    &a2))
    return;
  if (preview_.capacity() < 3 && !preview_.Reallocate(8)) return;
  doc_->MakeArc(preview_.data(), cx, cy, r, a1, a2, 0, 0);
  preview_[2] = geometry::EndMarkerRecord();
}

void CWLine::UpdateRubberBand() {
  if (!request_.rubber_records || !doc_) return;
  const Point2d cursor{request_.world.x, request_.world.y};
  if (DirectionStep()) {
    RecordBuffer& source = outline_.source;
    const int count = source.count();
    // The offset changes the source itself. It is put back after the preview is built, or every
    // cursor movement would offset the base line once more from where the last one left it.
    RecordBuffer kept = RecordBuffer::CopyOf(source.data(), count);
    const bool offset = kept.capacity() >= count && OffsetSourceTowards(cursor, reference_);
    Builder builder = Builder::kAny;
    if (s_.Continue == kSingleMethod) builder = figure_kind_ == 0 ? Builder::kSegment : Builder::kArc;
    if (s_.Continue == kContinuousMethod) builder = Builder::kChain;
    const bool built =
        offset && Build(builder, s_.Continue == kPickMethod ? reference_ : 0, true);
    if (offset) {
      source.set_count(0);
      source.Append(kept.data(), count);
      source.AppendEndMarker();
    }
    const int wall = outline_.wall.count();
    // No wall for this side, or no room to show it, leaves an empty preview instead of the one for
    // the last cursor position.
    if (!built || (preview_.capacity() < wall + 1 && !preview_.Reallocate(wall + 1))) {
      if (preview_.capacity() > 0) preview_[0] = geometry::EndMarkerRecord();
      SetPreview(0);
      return;
    }
    std::copy(outline_.wall.data(), outline_.wall.data() + wall, preview_.data());
    preview_[wall] = geometry::EndMarkerRecord();
    SetPreview(wall + 1);
    return;
  }
  if (step_ == 2 && (s_.Continue == kSingleMethod || three_point_)) {
    MakeArcPreview(points_[0], points_[1], cursor);
  } else if (s_.Continue == kContinuousMethod && figure_kind_ == 1 && !three_point_) {
    if (step_ == 1) {
      MakeTangentArcPreview(tangent_point_, tangent_dir_, cursor);
    } else {
      // The arc's end is already fixed in points_[1]; here the cursor turns its direction at the
      // start.
      MakeTangentArcPreview(chain_start_, {cursor.x - chain_start_.x, cursor.y - chain_start_.y},
                            points_[1]);
    }
  } else {
    return;
  }
  SetPreview(3);
}

// ----- Picked figures

void CWLine::OnPickPoint(command::CommandView* view, Point2d p) {
  // Step 1 is the answer to the side question for figures already collected; otherwise the click
  // picks a new figure.
  if (step_ == 1) {
    if (!OffsetSourceTowards(p, reference_)) return Refuse();
    BuildPickedWall();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  command::CommandPicks* picks = view->Picks();
  if (!picks) return Refuse();
  // Compacting moves records: it comes before the search, so the index
  // found names the figure under the cursor.
  if (!s_.AutomaticChk) doc_->Compact();
  const int picked = picks->FindNearestEntity(kPickMask, p, selection_filter_, 1);
  if (picked < 0 || picked >= doc_->used_count()) return Refuse();
  const PrimitiveRecord head = *doc_->RecordAt(picked);
  const int count = std::max<int>(1, head.nrec());
  // A figure whose records would run past the used part of the drawing is refused before its
  // records are copied.
  if (picked + count > doc_->used_count()) return Refuse();
  source_index_ = picked;
  picked_element_ = picked;
  picked_link_ = -1;
  // The wall takes a fill only from a picked polyline, so values of an earlier pick are cleared
  // first.
  fill_ = 0;
  fill_rgb_ = 0;
  points_[0] = p;
  RecordBuffer& source = outline_.source;
  source.set_count(0);
  if (!source.Append(doc_->RecordAt(picked), count)) return Fail();
  source.AppendEndMarker();
  if (head.type() == geometry::OBJ_POLYLINE) {
    int curve = -1;
    // A polyline is picked as a whole, but the side is judged from one element, so the line or arc
    // under the click is looked up within it.
    picked_element_ = geometry::PickLineOrArcAt(*picks, *doc_, picked, p.x, p.y, &curve);
    if (picked_element_ < 0) return Refuse();
    picked_link_ = curve;
    fill_ = Get(&head, poly::fillcolor);
    fill_rgb_ = Get(&head, poly::fillrgb);
    if (picked_link_ >= 0) geometry::ResetPolylineHeads(source.data(), count, count);
  }
  // This turns a drawing index into a position in the source: a polyline at 200 with element 203
  // under the cursor gives 3. If the chain search below puts that polyline at position 4, the
  // reference becomes 4 + 3 = 7.
  reference_ = picked_element_ - source_index_;
  chain_indices_.assign(1, picked);
  if (s_.AutomaticChk) {
    geometry::SetChainAttributeFilter(geometry::ChainFilterOf(
        head, {s_.Layer != 0, s_.Color != 0, s_.LType != 0, s_.Width != 0, s_.Group != 0,
               s_.Height != 0, s_.Thickness != 0}));
    RecordBuffer chain;
    std::vector<int> indices;
    int seed_position = 0;
    const int n = geometry::CollectConnectedChain(*doc_, picked, &chain, &indices,
                                                  Factor() * s_.Err, selection_filter_ != 2,
                                                  &seed_position);
    // The filter is not a member of this command and outlives the call, so it is emptied before
    // any return and later chain searches start without it.
    geometry::SetChainAttributeFilter({});
    if (n < 0) return Fail();
    // With n = 0 the picked figure alone stays as the source, along with its own index and
    // reference.
    if (n > 0) {
      source.set_count(0);
      if (!source.Append(chain.data(), n)) return Fail();
      source.AppendEndMarker();
      chain_indices_ = indices;
      reference_ = seed_position + (picked_element_ - picked);
      if (picked_link_ >= 0) geometry::ResetPolylineHeads(source.data(), n, n);
    }
  }
  if (s_.OffsetChk) {
    const PrimitiveRecord* element = doc_->RecordAt(picked_element_);
    geometry::CalcPrimitiveMidPoint(element, &direction_anchor_.x, &direction_anchor_.y);
    if (direction_anchor_.x == 0 && direction_anchor_.y == 0) return Refuse();
    step_ = 1;
    BeginStep();
    return;
  }
  BuildPickedWall();
}

// The base figures are deleted only after Build has succeeded, so a wall that cannot be made
// leaves them in the drawing. They go before AddWall, which clears the entry and starts the next
// pick.
void CWLine::BuildPickedWall() {
  if (!Build(Builder::kAny, reference_, false)) return Fail();
  if (!s_.BaseChk) {
    // The figures the wall was made from go in the wall's undo step.
    std::vector<int> gone = chain_indices_;
    // An element linked to the picked polyline is not among the chain's indices, so it is added
    // here to go with the rest.
    if (picked_link_ >= 0) gone.push_back(picked_link_);
    for (int index : gone) {
      if (index < 0 || index >= doc_->used_count()) continue;
      doc_->DrawPrimitive(index, 0);
      doc_->DeletePrimitive(index, 1);
    }
  }
  AddWall(true);
}

}  // namespace commands::arch
