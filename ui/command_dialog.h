// The base of the program's dialogs, run modal or as the modeless option
// dialog of a running command.
//
// Modal (DoModal) it is a plain dialog. Modeless (Create, then ShowWindow)
// it becomes the application's current option dialog, joins the floating
// windows and, while shown, fences off the main frame: the frame's menu is
// greyed and its bars disabled (or, with "General"/"DialogModal", the whole
// frame is disabled) and the view mode is 32762, under which a click in a
// drawing confirms or cancels the dialog. OK and Cancel go back to the
// application, which closes the dialog with CloseOptionDialog.
#pragma once

#include <functional>
#include <memory>

#include "ui/dialog_model.h"

namespace ui {

class CCommandDialog;

// The command that owns a modeless option dialog.
class OptionDialogOwner {
 public:
  virtual ~OptionDialogOwner() = default;
  // The dialog was hidden and destroyed with 1 (OK) or 2 (Cancel).
  virtual int OptionDialogClosed(int result) = 0;
};

// A window that is told of a dialog's closing instead of a command.
class NotifyWindow {
 public:
  virtual ~NotifyWindow() = default;
  virtual void SendNotify(unsigned message, long wparam, long lparam) = 0;
};

// What the dialog needs of the application object.
class CommandDialogApp {
 public:
  virtual ~CommandDialogApp() = default;
  virtual CCommandDialog* CurrentOptionDialog() const = 0;
  virtual void SetCurrentOptionDialog(CCommandDialog* dialog) = 0;
  virtual OptionDialogOwner* CurrentCommand() const = 0;
  // Closes the current option dialog with 1 or 2 (see CloseOptionDialog).
  virtual void CloseOptionDialog(int result) = 0;
  virtual void AddFloatingWindow(const void* window) = 0;
  virtual void RemoveFloatingWindow(const void* window) = 0;
  virtual int ViewMode() const = 0;
  virtual void SetViewMode(int mode) = 0;
  // "General"/"DialogModal"; by default read from the application profile.
  virtual bool DialogModal() const;
};

// What the dialog needs of the main frame.
class CommandDialogFrame {
 public:
  virtual ~CommandDialogFrame() = default;
  virtual bool HasMenu() const = 0;
  // Enables or greys every top-level menu item by position and redraws the
  // menu bar.
  virtual void EnableTopLevelMenu(bool enable) = 0;
  // The tool bars and other bars (the frame's answer to message 0x6E).
  virtual void EnableBars(bool enable) = 0;
  virtual void EnableFrame(bool enable) = 0;
};

// The view mode under which drawing views route clicks to the option dialog.
constexpr int kViewModeOptionDialog = 32762;

// The on-screen side of a dialog (installed by the Qt layer; none headless).
class DialogView {
 public:
  virtual ~DialogView() = default;
  virtual void Show(bool show) = 0;
};
using DialogViewFactory = std::function<std::unique_ptr<DialogView>(DialogModel&)>;
// Runs a dialog modally and returns its result (the Qt layer installs one;
// tests install scripts).
using ModalRunner = std::function<int(DialogModel&)>;

void SetDialogViewFactory(DialogViewFactory factory);
void SetModalRunner(ModalRunner runner);
// The application and main frame the dialogs talk to.
void SetCommandDialogHost(CommandDialogApp* app, CommandDialogFrame* frame);
CommandDialogApp* CommandDialogHostApp();
CommandDialogFrame* CommandDialogHostFrame();

class CCommandDialog : public DialogModel {
 public:
  using DialogModel::DialogModel;
  ~CCommandDialog() override;

  // Creates the modeless dialog for `owner`; true on success.
  bool Create(OptionDialogOwner* owner);
  // Runs the dialog modally; 1 OK, 2 Cancel.
  int DoModal();
  // Runs a dialog that only sets how a file is read or written modally:
  // without a person to answer, it is taken as it starts (RunSettingsDialog).
  int DoModalSettings();
  // Shows or hides the modeless window (WM_SHOWWINDOW).
  void ShowWindow(bool show);
  // Destroys the modeless window (the object stays for the next Create).
  virtual void DestroyWindow();

  bool window_exists() const { return window_exists_; }
  bool shown() const { return shown_; }
  bool modal() const { return modal_; }
  OptionDialogOwner* owner_command() const { return owner_; }

  // Set by subclasses whose closing goes to a window instead of a command.
  NotifyWindow* notify_window = nullptr;
  unsigned notify_message = 0;
  // Free for subclasses; Create sets them to 0, 0, -1, -1.
  int state_values[4] = {0, 0, -1, -1};

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  OptionDialogOwner* owner_ = nullptr;
  bool modal_ = false;
  bool window_exists_ = false;
  bool shown_ = false;
  int saved_view_mode_ = 0;
  bool fenced_frame_ = false;  // which fence was put up when shown
  bool greyed_menu_ = false;
  bool in_floating_list_ = false;
  std::unique_ptr<DialogView> view_;
};

// What CommandDialogApp::CloseOptionDialog does with the dialog: nothing
// without a current dialog or its window; for 1 the values are taken out of
// the controls first (a refused value keeps the dialog open); the dialog is
// hidden and destroyed; then the notify window gets its message with wParam
// 1 or 2, or else the current command is told.
void CloseCommandDialog(CommandDialogApp& app, int result);

}  // namespace ui
