/*
 * Collects a run's debug lines in a modeless list. The dialog model lives as long as the object,
 * while the view is made on the first line and dropped on closing, so open_ alone decides whether
 * AddLine must open the window again.
 */
#include "commands/optcmd/debug_print_window.h"

#include "ui/dialog_pump.h"

namespace command::optcmd {

namespace {
const ui::DialogTemplate& DebugPrintTemplate() {
  static const ui::DialogTemplate kTemplate{
      kDebugPrintDialog,
      "Debug Print",
      {
          {ui::ControlKind::ListBox, kDebugPrintList, "", "", 0, 60, 16},
      }};
  return kTemplate;
}
}  // namespace

DebugPrintWindow::DebugPrintWindow() : model_(DebugPrintTemplate()) {}

DebugPrintWindow::~DebugPrintWindow() { Close(); }

void DebugPrintWindow::AddLine(std::string_view text) {
  if (!open_) {
    model_.SetItems(kDebugPrintList, {});
    model_.Open();
    view_ = ui::MakeDialogView(model_);
    if (view_) view_->Show(true);
    open_ = true;
  }
  model_.AddItem(kDebugPrintList, std::string(text));
  // Items count from 0, so with three lines the selection goes to 2, the newest.
  const int last = static_cast<int>(lines().size()) - 1;
  model_.SetSelection(kDebugPrintList, last);
}

void DebugPrintWindow::Close() {
  if (view_) view_->Show(false);
  view_.reset();
  model_.SetItems(kDebugPrintList, {});
  open_ = false;
}

const std::vector<std::string>& DebugPrintWindow::lines() const { return model_.Control(kDebugPrintList).items; }

}  // namespace command::optcmd
