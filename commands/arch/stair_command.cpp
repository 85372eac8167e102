/*
 * Runs the stair command as a loop between the wizard, an optional attribute list or pick in the
 * drawing, and two point inputs. list_part_ and pick_ tell which detour is under way, and step_
 * tells which point is sought. settings_ is the master copy: the wizard works on a copy that is
 * taken back only on OK. The preview and the final stair both come from ValuesFor and
 * arch::BuildStair.
 */
#include "commands/arch/stair_command.h"

#include <algorithm>
#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/layer/attribute_boxes.h"
#include "commands/layer/attribute_list.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/attribute_word.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::arch {

CStair::CStair() : list_(std::make_unique<layer::CAttribListDlg>()) {}
// Defined here, where CAttribListDlg is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CStair::~CStair() = default;

// Writes to settings_, from where ShowOptionDialog copies the attributes into the wizard. A part
// other than kBody and kFinish counts as the handrail, so callers rule out kNone first.
void CStair::SetAttributes(StairPick part, int layer, int color) {
  int* layers[3] = {&settings_.KLayer, &settings_.SLayer, &settings_.TLayer};
  int* colors[3] = {&settings_.KColor, &settings_.SColor, &settings_.TColor};
  const int i = part == StairPick::kBody ? 0 : part == StairPick::kFinish ? 1 : 2;
  *layers[i] = layer;
  *colors[i] = color;
}

int CStair::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = settings_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  pick_ = list_part_ = StairPick::kNone;
  wizard_.SetPage(1);
  // The wizard is shown on every start, whatever the no-dialog flag says.
  RequestOptionDialog();
  return 0;
}

int CStair::End() {
  ClearPreview();
  step_ = 0;
  view_ = nullptr;
  doc_ = nullptr;
  pick_ = list_part_ = StairPick::kNone;
  return CCommand::End();
}

// The request holds a bare pointer into preview_, so both are reset together; otherwise it would
// point at records that are gone.
void CStair::ClearPreview() {
  preview_.clear();
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
}

int CStair::ShowOptionDialog() {
  if (list_part_ != StairPick::kNone) {
    layer::CAttribListDlg& list = *list_;
    // The list object is reused, so the row chosen last time must not count again.
    list.list.chosen_row = -1;
    list.list.row_count = layer::kAttributeSetCount;
    if (AppSettings* app_settings = TheAppSettings())
      std::copy(app_settings->AttribSets.begin(), app_settings->AttribSets.end(),
                list.list.table.begin());
    if (doc_) list.list.colors = layer::AttributeBoxTables::FromDocument(*doc_).colors;
    list.list.Rebuild();
    draw::ShowCommandDialog(*this, list);
    return 0;
  }
  // The wizard edits a copy, so a cancel leaves settings_ as it was, while attributes picked in
  // between show up.
  wizard_.values = settings_;
  wizard_.pick = StairPick::kNone;
  wizard_.Document = doc_;
  draw::ShowCommandDialog(*this, wizard_);
  return 0;
}

// Serves both dialogs. list_part_ is still set when the attribute list closes, and that tells the
// two apart.
int CStair::OptionDialogClosed(int result) {
  if (list_part_ != StairPick::kNone) {
    // Back from the attribute list: the wizard comes again on its page.
    const layer::AttributeSetRecord* row = result == 1 ? list_->ChosenRecord() : nullptr;
    // A cancel, or an OK without a chosen row, keeps the part's layer and colour.
    if (row) SetAttributes(list_part_, row->layer, row->color);
    list_part_ = StairPick::kNone;
    RequestOptionDialog();
    return 0;
  }
  // Without a drawing an OK is handled as a cancel.
  if (!doc_) result = 2;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  settings_ = wizard_.values;
  // Replaced before the save, so the stored setting and the one used for drawing agree.
  settings_.StartPoint = settings_.StoredStartPoint();
  draw::SaveSettings(kSection, settings_.Bindings());
  pick_ = wizard_.pick;
  // A pick takes precedence over the list. Both requests are then cleared in the wizard, as `list`
  // is not reset when it is shown again and would call up the attribute list after the next OK.
  list_part_ = pick_ == StairPick::kNone ? wizard_.list : StairPick::kNone;
  wizard_.pick = wizard_.list = StairPick::kNone;
  step_ = 0;
  if (list_part_ != StairPick::kNone) {
    RequestOptionDialog();
    return 0;
  }
  if (pick_ != StairPick::kNone) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 0;
  }
  NextInputStep();
  return 0;
}

// Ends the detour of picking attributes from the drawing. Any result but 1 leaves them alone, and
// the wizard returns in both cases.
void CStair::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && pick_ != StairPick::kNone) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    const command::Point2i at = view ? view->CursorPosition() : command::Point2i{};
    const int picked = doc ? view->PickEntityAt(at.x, at.y) : -1;
    if (picked < 0 || picked >= doc->used_count()) {
      // Nothing there: the point is asked again.
      platform::ErrorBeep();
      draw::RequestMeasure(*this, draw::Measure::kFigure);
      return;
    }
    const geometry::PrimitiveRecord* r = doc->RecordAt(picked);
    SetAttributes(pick_, r->layer(), r->color());
  }
  pick_ = StairPick::kNone;
  RequestOptionDialog();
}

void CStair::NextInputStep() {
  draw::StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptStart;
  } else if (step_ == 1) {
    row.prompt = kPromptSecond;
    row.shape = command::kShapeLine2D;
    row.anchor = start_;
    // The lines go into doc_, so the second point must come from the same drawing.
    row.only_this_document = true;
  } else {
    return;
  }
  // Drops the preview of the last stair before the request is posted anew.
  ClearPreview();
  draw::PostStep(*this, &request_, row, doc_);
}

// Used for the preview and for the final stair, so that both follow the same rules for the same
// point.
StairValues CStair::ValuesFor(Point2d second) const {
  StairDrafter drafter;
  if (view_ && view_->DrafterOn()) drafter = {true, view_->DrafterAngle()};
  return CalcStairParameters(settings_, start_, second, draw::UnitRatio(doc_), drafter);
}

void CStair::UpdateRubberBand() {
  if (step_ != 1 || !doc_) return;
  const Point2d second{request_.world.x, request_.world.y};
  const StairValues v = ValuesFor(second);
  const std::vector<StairLine> lines = arch::BuildStair(settings_, v, start_);
  if (lines.empty()) {
    ClearPreview();
    return;
  }
  // Sized by the settings; lines that do not come stay zero-length at the
  // start point.
  const int m = std::max<int>(PreviewRecordCount(settings_, v), static_cast<int>(lines.size()));
  // One record more than m is kept for the end marker, which rubber_count leaves out. With a count
  // of 40 and 36 lines there are 41 records: 36 lines, 4 of zero length and the marker at index
  // 40. Taking the larger count above keeps the loop within the buffer.
  preview_.assign(m + 1, draw::CurrentLineRecord(doc_, start_, start_, 0));
  for (size_t i = 0; i < lines.size(); ++i) {
    namespace f = geometry::fields::line;
    Set(&preview_[i], f::x1, lines[i].a.x);
    Set(&preview_[i], f::y1, lines[i].a.y);
    Set(&preview_[i], f::x2, lines[i].b.x);
    Set(&preview_[i], f::y2, lines[i].b.y);
  }
  preview_[m] = geometry::EndMarkerRecord();
  request_.rubber_records = preview_.data();
  request_.rubber_count = m;
}

void CStair::OnPoint(command::CommandView* view) {
  // Stepping back from the second point asks for the start again; from the start it reopens the
  // wizard on page 1.
  if (draw::StepsBack(request_)) {
    if (step_ == 0) {
      wizard_.SetPage(1);
      RequestOptionDialog();
      return;
    }
    step_ = 0;
    NextInputStep();
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    NextInputStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  // Coordinates that are not finite, or a second point in another drawing, repeat the same step.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || (step_ == 1 && view->Document() != doc_)) {
    NextInputStep();
    return;
  }
  if (step_ == 0) {
    start_ = p;
    // The start point may be set in another view or drawing than the command began in; the command
    // moves there, and the base class is told too.
    view_ = view;
    doc_ = view->Document();
    SetView(view);
    SetDocument(doc_);
    step_ = 1;
    NextInputStep();
    return;
  }
  // A second click on the start point is asked again.
  if (p.x == start_.x && p.y == start_.y) {
    NextInputStep();
    return;
  }
  // On false the command has already ended, so no further input may be posted.
  if (!BuildStair(p)) return;
  step_ = 0;
  NextInputStep();
}

bool CStair::BuildStair(Point2d second) {
  const StairSettings& s = settings_;
  if (s.ChkKeage && s.ChkFumizura && s.ChkDansuu && s.Keage != 0 && s.Fumizura != 0 &&
      s.Dansuu != 0 && view_) {
    // Every value is fixed, so the second point gives only the directions:
    // the cursor itself is taken, unsnapped.
    const Point2d cursor = command::DrawingPointAtPixel(*view_, request_.cursor.x, request_.cursor.y);
    if (std::isfinite(cursor.x) && std::isfinite(cursor.y)) second = cursor;
  }
  // Qualified because the member function of the same name hides the free one.
  const std::vector<StairLine> lines = arch::BuildStair(settings_, ValuesFor(second), start_);
  bool step_open = false;
  for (const StairLine& l : lines) {
    const int index = doc_->AddLine(l.a.x, l.a.y, l.b.x, l.b.y, 0, 0);
    if (index < 0) {
      EndWithMessage(kMessageFull);
      return false;
    }
    // The undo step opens with the first line, so a stair that draws
    // nothing leaves no empty step behind.
    if (!step_open) {
      doc_->BeginUndoStep();
      step_open = true;
    }
    doc_->MarkPrimitiveCreated(index);
    geometry::PrimitiveRecord* r = doc_->RecordAt(index);
    // The current attributes come first and the part's layer and colour go over them; the other
    // way round they would be lost. Drawing follows last, so the line appears in its final colour.
    doc_->GetCurrentAttributes(r);
    geometry::SetPrimitiveLayer(LayerOf(settings_, l.part), r);
    r->set_color(static_cast<std::uint8_t>(ColorOf(settings_, l.part)));
    doc_->DrawPrimitive(index, 1);
  }
  if (step_open) doc_->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::arch
