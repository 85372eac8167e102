/*
 * Runs the loop between option dialog and drawing that the solid commands share. Start loads the
 * settings and either asks for the dialog or goes straight to BeginStep. A confirmed dialog starts
 * the steps or, after a measuring button, requests a pick whose result OnInputDone stores before
 * asking for the dialog again. pick_ holds the tag of the measurement under way, 0 for none.
 */
#include "commands/model3d/solid_command.h"

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"

namespace commands::model3d {

SolidCommand::SolidCommand(std::string_view section, const ui::DialogTemplate& dialog_template)
    : section_(section), dialog_(std::make_unique<SolidDialog>(dialog_template)) {
  // The dialog edits the command's own group options through this pointer.
  dialog_->group = &group_;
}

SolidCommand::~SolidCommand() = default;

int SolidCommand::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> table = Values();
  const std::vector<draw::SettingBinding> steps = Steps();
  table.insert(table.end(), steps.begin(), steps.end());
  if (!draw::StartWithSettings(*this, view, document, mode, section_, table)) return 0;
  step_ = 0;
  pick_ = 0;
  preview_.Clear();
  ResetPoints();
  if (!no_dialog()) {
    RequestOptionDialog();
  } else if (CheckValues()) {
    BeginStep();
  } else {
    // With no dialog to correct them in, refused values end the command.
    End();
  }
  return 0;
}

int SolidCommand::End() {
  preview_.Clear();
  step_ = 0;
  pick_ = 0;
  return command::CCommand::End();
}

int SolidCommand::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int SolidCommand::OptionDialogClosed(int result) {
  step_ = 0;
  draw::SaveSettings(section_, Steps());
  const int pick = dialog_->pick;
  // Cleared before the early returns below, so a cancelled or refused dialog leaves no tag for the
  // next one.
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  if (!CheckValues()) {
    RequestOptionDialog();
    return 0;
  }
  draw::SaveSettings(section_, Values());
  pick_ = pick;
  if (pick_ == kPickGroup) {
    RequestSolidPick(*this, SolidPick::kGroup);
  } else if (pick_ == kPickAngle) {
    RequestSolidPick(*this, SolidPick::kAngle);
  } else if (pick_ >= kPickLength) {
    RequestSolidPick(*this, SolidPick::kLength);
  } else {
    BeginStep();
  }
  return 0;
}

void SolidCommand::OnInputDone(int result, command::CommandView* view) {
  double value = 0;
  if (pick_ == kPickGroup) {
    // On false pick_ stays set, so the next input is again taken as the group pick.
    if (!TakePickedGroupOption(*this, result, view, &group_)) return;
  } else if (pick_ == kPickAngle) {
    if (TakePickedAngle(result, view ? view : this->view(), &value)) PutMeasured(pick_, value);
  } else if (pick_ >= kPickLength) {
    if (TakePickedLength(result, document(), &value)) PutMeasured(pick_, value);
  }
  // Reached after a failed measurement too: the value then stays as it was and the dialog is
  // requested again.
  pick_ = 0;
  RequestOptionDialog();
}

void SolidCommand::Post(int prompt, bool with_preview, bool only_this_document) {
  draw::StepRow row;
  row.prompt = prompt;
  row.only_this_document = only_this_document;
  row.input_kind = command::kKindPoint3D;
  if (with_preview && !preview_.empty()) {
    row.preview = preview_.Records();
    row.preview_count = preview_.count();
  }
  draw::PostStep(*this, &request_, row, document());
}

void SolidCommand::RefreshPreview() { preview_.HandTo(&request_); }

void SolidCommand::TakeOver(command::CommandView* view) {
  // Without a view the command keeps its present view and drawing.
  if (!view) return;
  SetView(view);
  SetDocument(view->Document());
}

double SolidCommand::LengthFactor() const { return draw::UnitRatio(document()); }

}  // namespace commands::model3d
