/*
 * Runs the drawing settings sheet as a loop. Start reads the values, and closing the sheet applies
 * them, drops them, or leaves for a pick in the drawing. The origin pick returns through
 * OnInputDone, the paper move through BeginStep and OnPoint until EndMove; both then ask for the
 * sheet again. picking_ and moving_ tell which of the two is running, and values_ carries the
 * sheet's entries across them.
 */
#include "commands/document/drawing_settings_command.h"

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "document/property_records.h"
#include "platform/settings_store.h"

namespace document {

CPropDrawing::CPropDrawing() = default;
CPropDrawing::~CPropDrawing() = default;

int CPropDrawing::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  picking_ = moving_ = false;
  move_.Reset();
  if (doc_ == nullptr) return 0;
  values_ = ReadDrawingSettings(*doc_, GetDrawingSettingsHost());
  paper_origin_upper_left_ = platform::AppProfile().GetInt("PropertyDrawing", "bPaperOrgUL", 0);
  // The sheet edits this command's members through these pointers and is kept for later showings.
  if (!sheet_) sheet_ = std::make_unique<DrawingSettingsSheet>(&values_, &properties_, &property_list_text_);
  RequestOptionDialog();
  return 0;
}

int CPropDrawing::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  if (doc == nullptr || !sheet_) return 0;
  DrawingSettingsHost& host = GetDrawingSettingsHost();
  sheet_->host = &host;
  sheet_->paper_origin_upper_left = paper_origin_upper_left_;
  sheet_->status = CollectDrawingStatus(*doc, host.FileSettings(*doc).path);
  sheet_->offered_names = OfferedPropertyNames(*doc);
  properties_ = LoadDrawingPropertySet(*doc);
  sheet_->on_update = [this] { Apply(); };
  sheet_->Create(this);
  sheet_->ShowWindow(true);
  return 0;
}

void CPropDrawing::Apply() {
  COrvaneDoc* doc = doc_;
  if (doc == nullptr) return;
  ApplyDrawingSettings(*doc, GetDrawingSettingsHost(), values_);
  StoreDrawingPropertySet(*doc, properties_);
}

int CPropDrawing::OptionDialogClosed(int result) {
  COrvaneDoc* doc = doc_;
  if (result != 1 || doc == nullptr) {
    End();
    return 0;
  }
  DrawingSettingsHost& host = GetDrawingSettingsHost();
  if (sheet_->pick_origin) {
    host.DrawOriginMark(*doc, false);
    picking_ = true;
    // The next showing loads the property set from the drawing again, so the sheet's edits have to
    // be stored before the pick or they would be lost.
    StoreDrawingPropertySet(*doc, properties_);
    RequestPoints(1, 1);
    return 0;
  }
  if (sheet_->move_paper) {
    moving_ = true;
    move_.Reset();
    DrawingFileSettings file = host.FileSettings(*doc);
    // The frame is switched on for the move whatever its setting; the old value is kept for
    // RestoreFrameSwitch.
    saved_frame_shown_ = file.frame_shown;
    file.frame_shown = 1;
    host.SetFileSettings(*doc, file);
    host.DrawPaperFrame(*doc);
    BeginStep();
    return 0;
  }
  Apply();
  End();
  return 0;
}

void CPropDrawing::OnInputDone(int result, command::CommandView* view) {
  if (!picking_) return;
  COrvaneDoc* doc = doc_;
  if (result == 1 && view != nullptr && doc != nullptr) {
    const command::Point3d point = view->LastPoint();
    // The picked point goes to the drawing and to values_ alike, so the reopened sheet agrees with
    // the drawing.
    values_.origin_x = doc->page_settings().origin_x = point.x;
    values_.origin_y = doc->page_settings().origin_y = point.y;
    GetDrawingSettingsHost().DrawOriginMark(*doc, true);
  }
  picking_ = false;
  RequestOptionDialog();
}

void CPropDrawing::BeginStep() {
  InitInputRequest(&request_);
  move_.Prepare(&request_);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CPropDrawing::UpdateRubberBand() {
  if (moving_) move_.Follow(request_);
}

void CPropDrawing::RestoreFrameSwitch() {
  COrvaneDoc* doc = doc_;
  if (doc != nullptr) {
    DrawingSettingsHost& host = GetDrawingSettingsHost();
    // The settings are read afresh and only the frame switch is put back, so other changes made
    // during the move survive.
    DrawingFileSettings file = host.FileSettings(*doc);
    file.frame_shown = saved_frame_shown_;
    host.SetFileSettings(*doc, file);
  }
  moving_ = false;
  move_.Reset();
}

void CPropDrawing::EndMove() {
  RestoreFrameSwitch();
  RequestOptionDialog();
}

int CPropDrawing::End() {
  // EndMove has already cleared moving_, so this acts only when the command ends in the middle of
  // a move.
  if (moving_) RestoreFrameSwitch();
  picking_ = false;
  return CCommand::End();
}

void CPropDrawing::OnPoint(command::CommandView* view) {
  COrvaneDoc* doc = doc_;
  if (!moving_ || doc == nullptr) return;
  switch (move_.Answer(*doc, request_)) {
    case PaperMoveSteps::Outcome::kLeave:
      EndMove();
      return;
    case PaperMoveSteps::Outcome::kAskAgain:
      BeginStep();
      return;
    case PaperMoveSteps::Outcome::kMoved:
      break;
  }
  const PageSettings& p = doc->page_settings();
  values_.paper_origin_x = p.paper_origin_x;
  values_.paper_origin_y = p.paper_origin_y;
  // The paper height is turned into drawing units and taken down from the origin: origin y 1000,
  // height 297 and scale 0.5 give 1000 - 594 = 406.
  values_.paper_lower_edge = p.paper_origin_y - p.paper_height / p.drawing_scale;
  GetDrawingSettingsHost().UpdateAllViews(*doc);
  EndMove();
}

}  // namespace document
