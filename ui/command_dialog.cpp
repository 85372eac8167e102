#include "ui/command_dialog.h"
#include "ui/dialog_pump.h"

#include "platform/settings_store.h"
#include "ui/modal_dialog.h"

namespace ui {
namespace {

DialogViewFactory& ViewFactory() {
  static DialogViewFactory factory;
  return factory;
}

ModalRunner& Runner() {
  static ModalRunner runner;
  return runner;
}

CommandDialogApp* g_app = nullptr;
CommandDialogFrame* g_frame = nullptr;

bool g_nobody_to_answer = false;

}  // namespace

bool PersonToAnswer() { return !g_nobody_to_answer; }

NobodyToAnswer::NobodyToAnswer() : before_(g_nobody_to_answer) { g_nobody_to_answer = true; }
NobodyToAnswer::~NobodyToAnswer() { g_nobody_to_answer = before_; }

bool CommandDialogApp::DialogModal() const {
  return platform::AppProfile().GetInt("General", "DialogModal", 0) != 0;
}

void SetDialogViewFactory(DialogViewFactory factory) { ViewFactory() = std::move(factory); }

std::unique_ptr<DialogView> MakeDialogView(DialogModel& model) {
  return ViewFactory() ? ViewFactory()(model) : nullptr;
}
void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }
void SetCommandDialogHost(CommandDialogApp* app, CommandDialogFrame* frame) {
  g_app = app;
  g_frame = frame;
}
CommandDialogApp* CommandDialogHostApp() { return g_app; }
CommandDialogFrame* CommandDialogHostFrame() { return g_frame; }

CCommandDialog::~CCommandDialog() {
  if (window_exists_) DestroyWindow();
  if (g_app && g_app->CurrentOptionDialog() == this) g_app->SetCurrentOptionDialog(nullptr);
}

bool CCommandDialog::Create(OptionDialogOwner* owner) {
  if (!modal_) {
    owner_ = owner;
    if (g_app) g_app->SetCurrentOptionDialog(this);
    state_values[0] = 0;
    state_values[1] = 0;
    state_values[2] = -1;
    state_values[3] = -1;
    // Created again before its window was destroyed: already listed.
    if (g_app && !in_floating_list_) {
      g_app->AddFloatingWindow(this);
      in_floating_list_ = true;
    }
  }
  window_exists_ = true;
  shown_ = false;
  Open();
  // A dialog that closed itself while it opened (a request it passes on at
  // once) gets no window.
  if (window_exists_ && ViewFactory()) view_ = ViewFactory()(*this);
  return true;
}

int RunModalDialog(DialogModel& dialog) {
  if (g_nobody_to_answer) return 2;
  if (Runner()) return Runner()(dialog);
  dialog.Open();
  return dialog.result() != 0 ? dialog.result() : 2;
}

int RunSettingsDialog(DialogModel& dialog) {
  if (!g_nobody_to_answer) return RunModalDialog(dialog);
  // The runner is left out: it would show the dialog. The dialog fills
  // itself as it does when shown, and OK takes what it filled.
  dialog.Open();
  dialog.PressButton(1);
  return dialog.result() != 0 ? dialog.result() : 2;
}

int CCommandDialog::DoModal() {
  modal_ = true;
  const int result = RunModalDialog(*this);
  modal_ = false;
  return result;
}

int CCommandDialog::DoModalSettings() {
  modal_ = true;
  const int result = RunSettingsDialog(*this);
  modal_ = false;
  return result;
}

void CCommandDialog::ShowWindow(bool show) {
  if (!window_exists_ || show == shown_) return;
  shown_ = show;
  if (view_) view_->Show(show);
  if (modal_ || !g_app) return;
  if (show) {
    fenced_frame_ = g_app->DialogModal();
    greyed_menu_ = false;
    if (g_frame) {
      if (fenced_frame_) {
        g_frame->EnableFrame(false);
      } else if (g_frame->HasMenu()) {
        g_frame->EnableTopLevelMenu(false);
        g_frame->EnableBars(false);
        greyed_menu_ = true;
      }
    }
    saved_view_mode_ = g_app->ViewMode();
    g_app->SetViewMode(kViewModeOptionDialog);
  } else {
    // Undo exactly the fence that was put up, even if the setting changed
    // while the dialog was shown.
    if (g_frame) {
      if (fenced_frame_) {
        g_frame->EnableFrame(true);
      } else if (greyed_menu_) {
        g_frame->EnableTopLevelMenu(true);
        g_frame->EnableBars(true);
      }
    }
    g_app->SetViewMode(saved_view_mode_);
  }
}

void CCommandDialog::DestroyWindow() {
  if (!window_exists_) return;
  if (shown_) ShowWindow(false);
  view_.reset();
  window_exists_ = false;
  if (in_floating_list_ && g_app) g_app->RemoveFloatingWindow(this);
  in_floating_list_ = false;
}

// OK and Cancel end a dialog that runs modally, through DoModal or handed
// to RunModalDialog directly; only a dialog created modeless goes back to
// the application.
namespace {
bool RunsModeless(const CCommandDialog& dialog) {
  return !dialog.modal() && dialog.window_exists() && g_app;
}
}  // namespace

void CCommandDialog::OnOK() {
  if (!RunsModeless(*this)) {
    DialogModel::OnOK();
    return;
  }
  g_app->CloseOptionDialog(1);
}

void CCommandDialog::OnCancel() {
  if (!RunsModeless(*this)) {
    DialogModel::OnCancel();
    return;
  }
  g_app->CloseOptionDialog(2);
}

void CloseCommandDialog(CommandDialogApp& app, int result) {
  CCommandDialog* dialog = app.CurrentOptionDialog();
  if (!dialog || !dialog->window_exists()) return;
  // A refused value shows its message and keeps the options open, so the
  // command never goes on with values the user did not confirm.
  if (result == 1 && !dialog->UpdateData(true)) return;
  dialog->ShowWindow(false);
  dialog->DestroyWindow();
  if (dialog->notify_window && dialog->notify_message != 0) {
    app.SetCurrentOptionDialog(nullptr);
    dialog->notify_window->SendNotify(dialog->notify_message, result, 0);
    return;
  }
  if (OptionDialogOwner* command = app.CurrentCommand()) command->OptionDialogClosed(result);
}

}  // namespace ui
