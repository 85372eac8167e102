/*
 * Carries a view's mouse and key input to the application object, the command line and the command
 * frame, and answers the view's questions about their state. Modes, requests and settings are read
 * from the application on each call, so a change made there shows at the next question. The
 * application is held by reference and must outlive its adapter; the command line and frame are
 * unowned pointers that may be null, and calls that need them then do nothing or give empty text.
 * Optional hooks let the program react to a changed menu or take over a step.
 */
#include "app/view_input_adapters.h"

#include "app/command_line.h"
#include "app/orvane_app.h"
#include "command/command_frame.h"
#include "platform/user_services.h"
#include "app/view_activation.h"

namespace view::input {

// The result is a snapshot by value: a setting changed afterwards is seen only by calling this
// again.
InputSettings AppInputAdapter::Settings() const {
  const AppSettings& a = app_.settings;
  InputSettings s;
  s.nWheelClick = a.nWheelClick;
  s.nWheelRotate = a.nWheelRotate;
  s.bWheelReverse = a.bWheelReverse;
  s.ZoomRatio = a.ZoomRatio;
  s.IdleSel = a.IdleSel;
  s.RButtonPMenu = a.RButtonPMenu;
  s.nDragLine = a.nDragLine;
  s.bDispSnapMarker = a.bDispSnapMarker;
  s.nSnapMarkerSize = a.nSnapMarkerSize;
  s.bDispSnapName = a.bDispSnapName;
  s.bSnapLimitWorkPlane = a.bSnapLimitWorkPlane;
  s.bDrawDiffColorBack = a.bDrawDiffColorBack;
  s.HighLight = a.HighLight;
  s.BackColor = a.BackColor;
  s.CursorColor = a.CursorColor;
  return s;
}

int AppInputAdapter::ViewMode() const { return app_.view_mode(); }
int AppInputAdapter::InputMode() const { return app_.input_mode(); }
CCommand* AppInputAdapter::CurrentCommand() const { return app_.current_command(); }
CCommand* AppInputAdapter::InputOwner() const { return app_.input_owner(); }
InputRequest* AppInputAdapter::CurrentRequest() const { return app_.current_request(); }

InputRequest* AppInputAdapter::UseOwnRequest() {
  // In input mode 0 a request other than the idle one is replaced by restarting the mode's input.
  // The request is therefore read again for the return value, as a pointer taken before the
  // restart could be the old one.
  if (app_.input_mode() == 0 && app_.current_request() != &app_.idle_request())
    app_.RestartModeInput();
  return app_.current_request();
}

void AppInputAdapter::CreateRubberBandPens(const InputRequest& r) {
  app_.CreateRubberBandPens({true, r.pen1.style, r.pen1.width, r.pen1.color},
                            {true, r.pen2.style, r.pen2.width, r.pen2.color});
}

bool AppInputAdapter::InModalInput() const { return app_.in_modal_input(); }

void AppInputAdapter::RecordModalEvent(ModalEvent kind, CommandView* view, unsigned flags, int x,
                                       int y, int button, int key) {
  // Input from a view that does not answer the modal input is dropped here, moves included.
  if (!app_.AnswersModalInput(view)) return;
  // The loop waits for presses, releases and keys; a move only takes the
  // loop's cursor along (the handler has updated the request).
  if (kind == ModalEvent::kMove) {
    app_.ModalCursorMoved(flags, x, y);
    return;
  }
  app_.ModalViewEvent(flags, x, y, button, key);
}

void AppInputAdapter::OnViewInput(CommandView* view, unsigned flags, int x, int y, int button,
                                  int key, std::string_view text) {
  app_.OnViewInput(view, flags, x, y, button, key, text);
}
void AppInputAdapter::OnSelectInput(CommandView* view, unsigned flags, int x, int y, int button,
                                    int key, std::string_view text) {
  app_.OnSelectInput(view, flags, x, y, button, key, text);
}
void AppInputAdapter::BeginViewDrag(CommandView* view, unsigned flags, int x, int y, int button,
                                    int key, std::string_view text) {
  app_.BeginViewDrag(view, flags, x, y, button, key, text);
}
void AppInputAdapter::EndViewDrag(CommandView* view, unsigned flags, int x, int y, int button,
                                  int key, std::string_view text) {
  app_.EndViewDrag(view, flags, x, y, button, key, text);
}
void AppInputAdapter::UpdateGripDrag() { app_.UpdateGripDrag(); }
bool AppInputAdapter::GripDragging() const { return app_.grip_dragging(); }
bool AppInputAdapter::IdleRectangleDragging() const {
  // All three must hold: idle selection is on, no other input mode runs, and the input stands at
  // step 1.
  return app_.settings.IdleSel != 0 && app_.input_mode() == 0 && app_.input_step() == 1;
}
void AppInputAdapter::EndGripDrag() { app_.CancelGripDrag(); }
void AppInputAdapter::RestartModeInput() { app_.RestartModeInput(); }

bool AppInputAdapter::OptionDialogShown() const {
  const ui::CCommandDialog* dialog = app_.CurrentOptionDialog();
  // A dialog object alone is not enough, since it can exist while its window does not.
  return dialog && dialog->window_exists();
}
// The argument is the dialog's result: 1 for OK, 2 for Cancel.
void AppInputAdapter::OptionDialogOk() { app_.CloseCommandOptionDialog(1); }
void AppInputAdapter::OptionDialogCancel() { app_.CloseCommandOptionDialog(2); }

int AppInputAdapter::SnapMode() const { return app_.settings.SnapMode; }
void AppInputAdapter::SetSnapMode(int mode) {
  // The setting holds 16 bits, so a mode must lie within -32768 to 32767; 70000 would be stored as
  // 4464.
  app_.settings.SnapMode = static_cast<std::int16_t>(mode);
}
int AppInputAdapter::SelectType() const { return app_.settings.SelectType; }
void AppInputAdapter::SetSelectType(int type) { app_.settings.SelectType = type; }

std::string AppInputAdapter::TypedText() const {
  return command_line_ ? command_line_->text() : std::string();
}
void AppInputAdapter::ClearTypedText() {
  if (!command_line_) return;
  command_line_->SetText("");
  // The current request's prompt is shown again after the text is emptied; this needs both a
  // request and a frame.
  if (const InputRequest* r = app_.current_request(); r && app_.Frame())
    app_.Frame()->SetPrompt(r->prompt);
}

bool AppInputAdapter::OnAssignedKey(int key, bool shift, bool ctrl) {
  return app_.OnAssignedKey(key, shift, ctrl, 0);
}
bool AppInputAdapter::ShowAssignedKeyName(int key, bool shift, bool ctrl) {
  // Only a result of exactly 1 counts as shown; any other value gives false.
  return app_.RunAssignedKeyText(key, shift, ctrl, 0) == 1;
}

void AppInputAdapter::StartAttributePick(CommandView*, int picked, int member) {
  // The pick must be handed over before StartCommand, so that the command finds it when it starts.
  // Without a registered command or a receiver the hand-over is skipped, yet the start is still
  // requested.
  if (CCommand* command = app_.GetCommand("ATRBACT"); command && give_attribute_pick)
    give_attribute_pick(command, picked, member);
  app_.StartCommand(kAttributeCommandId, "ATRBACT", 1, true);
}

void AppInputAdapter::ViewActivated(bool plan_view, bool other_view) {
  // FollowActivatedView stands first so that the settings are updated even when no menu hook is
  // set.
  if (FollowActivatedView(app_.settings, plan_view, other_view) && menu_changed) menu_changed();
}

void AppInputAdapter::CursorTrackedIn(CommandView* view) { app_.SetCursorView(view); }

void FrameInputAdapter::SetPrompt(std::string_view text) {
  if (frame_) frame_->SetPrompt(text);
}
// The repeat count and flags are ignored: a character reported with repeat 3 reaches the command
// line once.
void FrameInputAdapter::SendChar(unsigned character, unsigned, unsigned) {
  if (command_line_) command_line_->OnChar(character);
}
void FrameInputAdapter::CommandLineKey(int key) {
  if (command_line_) command_line_->OnKeyDown(key, false, false);
}

void FrameInputAdapter::MoveCommandWindow(int x, int y) {
  // A set hook replaces the frame's own handling entirely; with neither hook nor frame the call
  // does nothing.
  if (move_command_window) move_command_window(x, y);
  else if (frame_) frame_->ShowPopupMenu(x, y);
}

}  // namespace view::input
