/*
 * Fills the region around a clicked point with a new polyline, or a found circle with a filled
 * copy of it. Control runs as a chain of requests: option dialog, selection, then fill points one
 * after another, with each callback posting the next request. The first fill point builds region_
 * from the drawing, and later points reuse it until FreeLists empties it. values_ holds the
 * settings, while the layer and group counters move on from them as fills are added. pick_pending_
 * and list_pending_ tell the shared callbacks which side trip from the dialog is under way.
 */
#include "commands/draw/paint_command.h"

#include <algorithm>
#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_commands.h"
#include "commands/layer/attribute_list.h"
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;
namespace layer = commands::layer;

constexpr int kEscape = 27;
constexpr const char* kSearchScopeKey = "SearchScope";

bool Cancels(const command::InputRequest& r) { return r.button == 2 || r.key == kEscape; }

// The flags of the values in the order of the dialog's boxes.
constexpr int kFlagBoxes[6] = {layer::kBoxLayer, layer::kBoxColor, layer::kBoxLineType,
                               layer::kBoxWidth, layer::kBoxGroup, layer::kBoxMaterial};

}  // namespace

CPaintPoly::CPaintPoly()
    : dialog_(std::make_unique<CPaintDlg>()), list_(std::make_unique<layer::CAttribListDlg>()) {}
CPaintPoly::~CPaintPoly() = default;

// The bindings point into values_, so a table must not outlive the command. The flag numbers
// follow kFlagBoxes: 4 is the group and 5 the material.
std::vector<SettingBinding> CPaintPoly::Settings() {
  PaintValues& v = values_;
  return {{"Layer", &v.layer, 1},
          {"Color", &v.color, 1},
          {"Ltype", &v.ltype, 1},
          {"Width", &v.width, 1},
          {"Group", &v.group, 1},
          {"FillColor", &v.fill_color, 0},
          {"FillRGB", &v.fill_rgb, 0},
          {"Material", &v.material, 1},
          {"LayerFlag", &v.flags[0], 0},
          {"ColorFlag", &v.flags[1], 0},
          {"LtypeFlag", &v.flags[2], 0},
          {"WidthFlag", &v.flags[3], 0},
          {"GroupFlag", &v.flags[4], 0},
          {"MaterialFlag", &v.flags[5], 0},
          {"bGroupCont", &v.group_cont, 0},
          {"bLayerCont", &v.layer_cont, 0}};
}

// Kept apart from Settings because End writes this one on every exit, while the others are written
// only when the option dialog is accepted. Start reads both tables together.
std::vector<SettingBinding> CPaintPoly::EndSettings() { return {{"Confirm", &values_.confirm, 0}}; }

bool CPaintPoly::HasSelection() const { return doc_ && doc_->CountSelected() > 0; }

// An empty region_ is what makes the next FillAt build again, so this has to run whenever the
// selection or the records may have changed.
void CPaintPoly::FreeLists() {
  region_.Clear();
  loop_.clear();
  selected_count_ = 0;
  first_ = end_ = -1;
}

// ----- Start, dialog, end

int CPaintPoly::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<SettingBinding> table = Settings();
  const std::vector<SettingBinding> end_table = EndSettings();
  table.insert(table.end(), end_table.begin(), end_table.end());
  if (!StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  // The tolerance is kept as exact text; one that is not a length above 0
  // leaves the value as it was.
  const std::string scope =
      command::TheCommandApp()
          ? command::TheCommandApp()->CommandProfile().GetString(kSection, kSearchScopeKey, "")
          : std::string();
  double read = 0;
  if (!scope.empty() && platform::ParseDoubleExact(scope, &read) && std::isfinite(read) && read > 0)
    values_.search_scope = read;
  view_ = view;
  doc_ = document;
  // AddFillPolyline advances the counters and leaves values_ alone, so the settings keep the
  // number the user chose to start from.
  layer_counter_ = values_.layer;
  group_counter_ = values_.group;
  pick_pending_ = list_pending_ = false;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  doc_->current_attributes().fillcolor = static_cast<std::uint8_t>(values_.fill_color);
  doc_->current_attributes().fillrgb = static_cast<std::uint32_t>(values_.fill_rgb);
  FreeLists();
  // A selection that exists when the command starts is used as it is, without asking for another.
  if (HasSelection())
    RequestFillPoint();
  else
    RequestSelection();
  return 0;
}

int CPaintPoly::End() {
  ReleaseSelection(doc_);
  FreeLists();
  pick_pending_ = list_pending_ = false;
  if (command::CommandApp* app = command::TheCommandApp()) {
    SaveSettings(*app, kSection, EndSettings());
    // Written so that it reads back unchanged, however small.
    app->CommandProfile().WriteString(kSection, kSearchScopeKey,
                                      platform::FormatC("%.17g", values_.search_scope));
  }
  return command::CCommand::End();
}

int CPaintPoly::ShowOptionDialog() {
  // Both dialogs open through this method and close through OptionDialogClosed; list_pending_
  // decides which one is meant.
  if (list_pending_) {
    layer::CAttribListDlg& list = *list_;
    // Clears the row left from an earlier opening, so that an old choice is not taken for a new
    // one.
    list.list.chosen_row = -1;
    list.list.row_count = layer::kAttributeSetCount;
    if (const AppSettings* app_settings = TheAppSettings())
      std::copy(app_settings->AttribSets.begin(), app_settings->AttribSets.end(),
                list.list.table.begin());
    if (doc_) list.list.colors = layer::AttributeBoxTables::FromDocument(*doc_).colors;
    // Comes last, once the row count, the table and the colors are in place.
    list.list.Rebuild();
    ShowCommandDialog(*this, list);
    return 0;
  }
  CPaintDlg& d = *dialog_;
  if (doc_) d.boxes.tables = layer::AttributeBoxTables::FromDocument(*doc_);
  d.boxes.document = doc_;
  layer::AttributeValues& v = d.boxes.values;
  v.layer = values_.layer;
  v.color = values_.color;
  v.line_type = values_.ltype;
  v.width = values_.width;
  v.group = values_.group;
  v.fill_color = values_.fill_color;
  v.fill_rgb = static_cast<std::uint32_t>(values_.fill_rgb);
  v.material = values_.material;
  // The dialog's flags are indexed by box number and those in values_ by position, so kFlagBoxes
  // translates in both directions.
  for (int k = 0; k < 6; ++k) d.flags[kFlagBoxes[k]] = values_.flags[k] != 0;
  d.layer_continue = values_.layer_cont != 0;
  d.group_continue = values_.group_cont != 0;
  d.confirm = values_.confirm != 0;
  ShowCommandDialog(*this, d);
  return 0;
}

int CPaintPoly::OptionDialogClosed(int result) {
  // Whether or not a set was chosen, the option dialog comes back and is filled from values_. A
  // chosen set is not stored in the settings until that dialog is accepted.
  if (list_pending_) {
    list_pending_ = false;
    const layer::AttributeSetRecord* row = result == 1 ? list_->ChosenRecord() : nullptr;
    if (row) {
      values_.layer = row->layer;
      values_.color = row->color;
      values_.ltype = row->line_type;
      values_.width = row->width;
      // The group is taken over only if the list works with groups; otherwise the earlier one
      // stays.
      if (list_->list.use_group()) values_.group = row->group;
      values_.material = row->material;
      layer_counter_ = values_.layer;
      group_counter_ = values_.group;
    }
    RequestOptionDialog();
    return 0;
  }
  if (result != 1) {
    End();
    return 0;
  }
  const CPaintDlg& d = *dialog_;
  const layer::AttributeValues& v = d.values();
  values_.confirm = d.confirm ? 1 : 0;
  values_.layer = v.layer;
  values_.color = v.color;
  values_.ltype = v.line_type;
  values_.width = v.width;
  values_.group = v.group;
  // Values up to 252 are kept and everything above becomes 253: 252 stays 252, 255 turns into 253.
  values_.fill_color = v.fill_color > 252 ? 253 : v.fill_color;
  values_.fill_rgb = static_cast<int>(v.fill_rgb);
  values_.material = v.material;
  for (int k = 0; k < 6; ++k) values_.flags[k] = d.flags[kFlagBoxes[k]] ? 1 : 0;
  values_.layer_cont = d.layer_continue ? 1 : 0;
  values_.group_cont = d.group_continue ? 1 : 0;
  layer_counter_ = values_.layer;
  group_counter_ = values_.group;
  // Saved before the branches below, so edits made in the dialog are kept even when it was closed
  // to pick a primitive or to open the list.
  SaveSettings(kSection, Settings());
  if (d.pick) {
    pick_pending_ = true;
    RequestPoints(1, 0);
  } else if (d.list) {
    list_pending_ = true;
    RequestOptionDialog();
  } else if (HasSelection()) {
    FreeLists();
    RequestFillPoint();
  } else {
    RequestSelection();
  }
  return 0;
}

// Takes the attributes of the picked primitive into values_ and returns to the dialog. Any other
// result also returns there, with the values unchanged.
void CPaintPoly::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && pick_pending_) {
    document::COrvaneDoc* d = view ? view->Document() : nullptr;
    const command::Point2i at = view ? view->CursorPosition() : command::Point2i{};
    const int picked = d ? view->PickEntityAt(at.x, at.y) : -1;
    // A miss, or an index outside the used records, asks again; pick_pending_ stays set so that
    // the next click is still read as a pick.
    if (picked < 0 || picked >= d->used_count()) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    const layer::AttributeValues seen =
        layer::ValuesOfPrimitive(*d, picked, -1, static_cast<std::uint32_t>(values_.fill_rgb));
    // The low byte is taken first and then held within 1 to 255: 300 gives 44, while 256 gives 0
    // and so becomes 1.
    values_.layer = std::clamp(seen.layer & 0xFF, 1, 255);
    values_.group = seen.group;
    values_.color = seen.color;
    values_.ltype = seen.line_type;
    values_.width = seen.width;
    values_.material = seen.material;
    values_.fill_color = seen.fill_color;
    values_.fill_rgb = static_cast<int>(seen.fill_rgb);
    layer_counter_ = values_.layer;
    group_counter_ = values_.group;
  }
  pick_pending_ = false;
  RequestOptionDialog();
}

// ----- Selection and points

int CPaintPoly::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* d = view && view->Document() ? view->Document() : doc_;
  const bool selected = d && d->CountSelected() > 0;
  command::CommandApp* app = command::TheCommandApp();
  const bool more = app && TheAppSettings()->MSelectInCmd != 0;
  // With MSelectInCmd on, result 1 only asks for more, and another result moves on to the fill
  // point if something is selected. With it off, result 1 moves on as soon as there is a
  // selection, and another result leaves the selection step for the dialog or the end.
  if (result == 1) {
    if (more || !selected) {
      RequestSelection();
      return 0;
    }
    if (view) view_ = view;
    doc_ = d;
    FreeLists();
    RequestFillPoint();
    return 0;
  }
  if (!selected) {
    DialogOrEnd(*this);
    return 0;
  }
  if (view) view_ = view;
  doc_ = d;
  if (more) {
    FreeLists();
    RequestFillPoint();
  } else if (KeepSelectionOn()) {
    End();
  } else {
    doc_->SelectAll(0, 1, 1);
    DialogOrEnd(*this);
  }
  return 0;
}

void CPaintPoly::RequestFillPoint() {
  StepRow row;
  row.snap = 0;
  row.prompt = kPromptFillPoint;
  row.only_this_document = true;
  PostStep(*this, &request_, row, doc_);
}

void CPaintPoly::OnPoint(command::CommandView* view) {
  if (Cancels(request_)) {
    if (HasSelection() && KeepSelectionOn()) {
      End();
      return;
    }
    if (doc_ && doc_->CountSelected() > 0) doc_->SelectAll(0, 1, 1);
    FreeLists();
    RequestSelection();
    return;
  }
  if (request_.button == 1 && request_.key == 0) {
    point_ = {request_.world.x, request_.world.y};
    if (view && view->Document()) {
      view_ = view;
      doc_ = view->Document();
      // Set before every fill, because FillAt and the methods it calls read the fill from the
      // drawing's current attributes and not from values_.
      doc_->current_attributes().fillcolor = static_cast<std::uint8_t>(values_.fill_color);
      doc_->current_attributes().fillrgb = static_cast<std::uint32_t>(values_.fill_rgb);
      FillAt(view);
      view->InvalidateView();
    }
  }
  // Reached after a successful fill, a failed one and any input that was not a plain click, so the
  // command goes on until it is cancelled.
  RequestFillPoint();
}

// Undo and redo can change the records the region was built from, so the next fill point has to
// build it afresh.
int CPaintPoly::OnUndo(int) {
  FreeLists();
  return 0;
}

int CPaintPoly::OnRedo(int) {
  FreeLists();
  return 0;
}

// ----- The search and the fill

int CPaintPoly::FillAt(command::CommandView* view) {
  if (!view || !view->Document()) return 0;
  doc_ = view->Document();
  loop_.clear();
  auto progress = [this](std::string_view text) { ShowPrompt(text); };
  // Built once for a series of clicks. Fills added in the meantime take no part in the search
  // until FreeLists has run.
  if (region_.empty()) {
    view->CheckCancel();  // an Escape still held from before is used up
    int first = 0, count = 0;
    // Moving the selection to the end turns it into one unbroken range from first_ up to, but not
    // including, end_. If nothing is selected or the move fails, the range is the whole drawing
    // from record 0.
    const bool selected = doc_->CountSelected() > 0 && doc_->MoveSelectionToEnd(&first, &count);
    selected_count_ = selected ? count : 0;
    first_ = selected ? first : 0;
    end_ = doc_->used_count();
    if (region_.Build(*doc_, first_, end_, selected, values_.search_scope, view, progress) !=
        PaintRegion::BuildResult::kBuilt)
      return 0;
  }
  command::CommandPicks* picks = view->Picks();
  const double pick_tolerance = picks ? picks->PickTolerance() : 0.0;
  command::Point2d foot;
  const int start = region_.FindStart(point_, pick_tolerance, &foot, progress);
  if (start < 0) {
    platform::ShowMessage(kMessageNoStart, platform::kMbOk);
    return 0;
  }
  int index = -1;
  // A circle bounds its region alone, so it needs no tracing.
  if (region_.pieces()[start].kind == kPieceCircle) {
    index = FillCircle(start);
  } else {
    // A point exactly on a side has no side of it to fill, and a loop
    // walked clockwise goes round figures the point lies outside of: in
    // either case the point is in no region.
    const bool on_side = region_.pieces()[start].kind == kPieceLine && foot.x == point_.x &&
                         foot.y == point_.y;
    const int direction = region_.StartDirection(start, point_, foot);
    if (!on_side && !region_.Trace(start, direction, &loop_)) return 0;
    // Written as a negated comparison so that an area of exactly 0 or one that is not a number is
    // refused along with the negative ones.
    if (on_side || !(region_.LoopSignedArea(loop_) > 0.0)) {
      loop_.clear();
      platform::ShowMessage(kMessageNoStart, platform::kMbOk);
      return 0;
    }
    index = AddFillPolyline();
  }
  if (index < 0) return 0;
  return ConfirmFill() ? 1 : 0;
}

int CPaintPoly::AddFillPolyline() {
  const document::CurrentAttributes& current = doc_->current_attributes();
  PrimitiveRecord member{};
  doc_->GetCurrentAttributes(&member);
  PrimitiveRecord head = member;
  std::vector<PrimitiveRecord> records = region_.LoopPolyline(loop_, head, member);
  if (records.empty()) return -1;
  // The search starts at the counter and its result is stored back, so the next fill continues
  // from there. When no free number is found the counter stays. Group 0 is accepted here, but
  // layer 0 is not below.
  if (values_.group_cont) {
    const int free = doc_->GetFreeGroup(group_counter_);
    if (free >= 0) group_counter_ = free;
  }
  if (values_.layer_cont) {
    const int free = doc_->GetFreeLayer(layer_counter_);
    if (free > 0) layer_counter_ = free;
  }
  // Material comes before group in this order, unlike in values_.flags, hence 5 before 4. Both
  // arrays must keep the same order, since each flag switches the value at its own position.
  const int on[geometry::kAttrCount] = {values_.flags[0], values_.flags[1], values_.flags[2],
                                        values_.flags[3], values_.flags[5], values_.flags[4]};
  const int value[geometry::kAttrCount] = {layer_counter_, values_.color, values_.ltype,
                                           values_.width, values_.material, group_counter_};
  // Six records with the marker give n = 5, and the marker is neither given attributes nor added.
  const int n = static_cast<int>(records.size()) - 1;  // without the end marker
  geometry::SetRecordAttributes(records.data(), n, on, value);
  geometry::SetRecordFill(records.data(), n, 1, current.fillcolor, current.fillrgb);
  const int index = doc_->AddPrimitive(n, records.data());
  return CommitOrBeep(*this, doc_, index) ? index : -1;
}

// Copies the found circle's two records and gives the copy the drawing's current attributes and
// fill. The flags and counters used by AddFillPolyline play no part here.
int CPaintPoly::FillCircle(int piece) {
  const document::CurrentAttributes& current = doc_->current_attributes();
  std::array<PrimitiveRecord, 2> circle = region_.source(region_.pieces()[piece]);
  PrimitiveRecord& r = circle[0];
  doc_->GetCurrentAttributes(&r);
  // These fields are set after GetCurrentAttributes so that they hold whatever that call writes.
  // The zeros keep the source circle's flag, undo and link values out of the copy.
  r.set_type(geometry::OBJ_CIRCLE);
  r.set_flag(0);
  r.set_nrec(2);
  r.set_delundo(0);
  r.set_creundo(0);
  r.set_linkno(0);
  Set(&circle[0], circle_f::fillcolor, current.fillcolor);
  Set(&circle[0], circle_f::fillrgb, current.fillrgb);
  const int index = doc_->AddPrimitive(2, circle.data());
  return CommitOrBeep(*this, doc_, index) ? index : -1;
}

// Asks after the fill is already committed, so the user judges the real result and a refusal has
// to undo it. Without the setting or an application the fill counts as accepted.
bool CPaintPoly::ConfirmFill() {
  if (!values_.confirm) return true;
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return true;
  command::InputRequest request;
  InitInputRequest(&request);
  request.point_input = 0;
  request.document = doc_;
  request.prompt = command::PromptText(kPromptConfirm);
  ShowPrompt(request.prompt);
  // Cleared right before the modal run, so that only the new answer decides.
  request.button = 0;
  request.key = 0;
  app->RunModalInput(&request);
  if (request.button != 2) return true;
  // The fill is taken back as an undo step and the counts are then shifted by one: 5 undo and 0
  // redo steps become 4 and 1, which leaves the refused fill open to redo.
  doc_->UndoStep();
  doc_->set_undo_count(doc_->undo_count() - 1);
  doc_->set_redo_count(doc_->redo_count() + 1);
  if (view_) view_->InvalidateView();
  return false;
}

}  // namespace commands::draw
