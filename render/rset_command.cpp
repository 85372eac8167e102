/*
 * Runs the settings sheet as a command that asks for no drawing input: starting it requests the
 * sheet, and the sheet's closing ends it.
 */
#include "render/rset_command.h"

#include "app/command_dispatch.h"

namespace render {

CRaytraceSet::CRaytraceSet() : dialog_(std::make_unique<CRaytraceSetDlg>()) {}
CRaytraceSet::~CRaytraceSet() = default;

int CRaytraceSet::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  RequestOptionDialog();
  return 0;
}

int CRaytraceSet::ShowOptionDialog() {
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CRaytraceSet::OptionDialogClosed(int result) {
  // Result 1 is an accepted sheet; ClosePages follows for every result, so spin steps survive a
  // cancel.
  if (result == 1) dialog_->Apply();
  dialog_->ClosePages();
  End();
  return 0;
}

void RegisterRenderCommands() {
  RegisterCommandClass("RSET", [] { return std::make_unique<CRaytraceSet>(); });
}

}  // namespace render
