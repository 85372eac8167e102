// The command side of the application object: the command table and the
// dispatch of commands by id and keyword (start, nest, suspend, resume, end),
// the input state shared by commands and views with its stack, the answer of
// input requests (typed points, arrow steps, snapping, Shift), the
// synchronous input loop, the application's own input (idle line and
// selection, selection and point entry for commands), typed commands and
// assigned keys. COrvaneApp derives from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/grip_drag.h"
#include "command/command.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "command/input_request.h"
#include "command/input_variables.h"
#include "ui/command_dialog.h"

class COrvaneApp;

// Where the synchronous input loop takes its messages from: the real event
// loop in the program, a script in tests.
class InputEventSource {
 public:
  virtual ~InputEventSource() = default;
  virtual bool HasMessage() const = 0;
  // Takes the next message (waiting for one) and dispatches it. False when
  // the message was the request to quit, which is not dispatched.
  virtual bool DispatchOne() = 0;
};

inline constexpr int kCommandSlots = 400;
inline constexpr int kCommandStackSize = 10;
inline constexpr int kInputStateStackSize = 5;
inline constexpr int kViewModeIdle = 0;
inline constexpr int kViewModeRequest = 0x7FFF;

// The keyword a slot of the command table is built with ("" for the slots
// that stay empty) and whether its command is transparent.
std::string_view CommandSlotKeyword(int slot);
bool CommandSlotTransparent(int slot);

// Command classes register a maker for their slot; CreateCommands builds one
// object of each. A slot without a maker stays empty.
using CommandMaker = std::function<std::unique_ptr<command::CCommand>()>;
void RegisterCommandClass(int slot, CommandMaker maker);
// The same by the slot's keyword (case ignored); false when no slot has it.
bool RegisterCommandClass(std::string_view keyword, CommandMaker maker);

// The single delete (id 32915) with no command running deletes a drawing's
// selection at once, through the deleting command's own routine, which its
// library registers here.
using SelectionDeleter = std::function<void(document::COrvaneDoc*)>;
void RegisterSelectionDeleter(SelectionDeleter deleter);
inline constexpr int kSingleDeleteId = 32915;
inline constexpr int kInvertSelectionId = 32878;

class AppCommandCore : public command::CommandApp,
                       public command::VariableHost,
                       public ui::CommandDialogApp {
 public:
  using CCommand = command::CCommand;
  using CommandView = command::CommandView;
  using InputRequest = command::InputRequest;

  AppCommandCore();
  ~AppCommandCore() override;

  // --- Partners.
  void SetFrame(command::CommandFrame* frame) { frame_ = frame; }
  command::CommandFrame* Frame() override { return frame_; }
  // The active drawing view (its document is the active document).
  void SetActiveCommandView(CommandView* view);
  CommandView* ActiveCommandView() const override { return view_; }
  // The view tracking the cursor reports itself before the rubber band is
  // updated; a view going away is forgotten (ForgetView).
  void SetCursorView(CommandView* view) { cursor_view_ = view; }
  CommandView* CursorView() const override { return cursor_view_ ? cursor_view_ : view_; }
  // A view that is going away is no longer the active or the cursor's view.
  void ForgetView(CommandView* view);
  document::COrvaneDoc* ActiveCommandDocument() const;
  void SetEventSource(InputEventSource* source) { event_source_ = source; }

  // --- Command table.
  bool CreateCommands();
  void DestroyCommands();
  // Puts an object into a slot (it is named with the slot's keyword when it
  // has none, and its transparent flag follows the slot); returns the object.
  CCommand* PutCommand(int slot, std::unique_ptr<CCommand> command);
  CCommand* CommandAt(int slot) const;
  int FindCommand(std::string_view keyword) const;
  CCommand* GetCommand(std::string_view keyword) const;
  int FindCommandById(int id) const;
  CCommand* GetCommandById(int id) const;
  static int CommandIdByNumber(int number);
  static int CommandNumberById(int id);
  bool IsCommandIdActive(int id) const;

  // --- Dispatch.
  bool PrepareCommand(int id, bool transparent);
  // A menu item that only runs a dialog is prepared as a command is, which
  // records its id and names it in the status bar; when the dialog is over
  // nothing runs, so the name goes (unless a command took over since). The
  // id stays recorded, as after any preparation.
  void EndDialogCommand(int id);
  int OnCommandEnd(CCommand* command) override;
  bool CallCommand(CCommand* caller, int id, int replace, int mode) override;
  bool CallCommandByName(CCommand* caller, std::string_view keyword, int replace,
                         int mode) override;
  bool EndAllCommands();
  // The usual road of a start: prepare, find the object of the keyword
  // (missing: "<keyword> Command Error !!"), make it current and start it.
  // `error_name` replaces the keyword in that message when given.
  bool StartCommand(int id, std::string_view keyword, int mode, bool transparent,
                    std::string_view error_name = {});
  // A posted command id: started by the keyword of its CommandIdTable row
  // (the menu handlers of ids without keyword live with the main frame).
  bool OnCommandMessage(int id);
  // An id from a menu item, a tool-bar button or a posted command: an id of
  // the start table starts its command with the table's mode, start kind and
  // recorded id after the kind's checks (a refusal beeps); any other id goes
  // to OnCommandMessage.
  bool OnMenuCommand(int id);
  // The setting items (snap mode, selection type and option, the selection
  // switches, snap marker, work-plane limit, line modes, 3D editing);
  // false for other ids.
  bool HandleSettingItemCommand(int id);
  // 32878: inverts the selection of the active drawing, locked layers
  // included, while a selection is being made; a beep otherwise.
  bool HandleInvertSelection();
  // The tool-bar button code while a button sends its command.
  void set_tool_bar_button(int code) { tool_bar_button_ = code; }
  bool run_without_dialog() const { return run_without_dialog_; }

  CCommand* current_command() const { return current_command_; }
  int current_command_id() const { return current_command_id_; }
  int previous_command_id() const { return previous_command_id_; }
  int command_stack_depth() const { return command_stack_depth_; }
  CCommand* command_stack_entry(int i) const { return command_stack_[i].command; }

  // --- Input state.
  int view_mode() const { return view_mode_; }
  int input_mode() const { return input_mode_; }
  int input_step() const { return input_step_; }
  CCommand* input_owner() const { return input_owner_; }
  InputRequest* current_request() const { return current_request_; }
  int input_state_depth() const { return input_state_depth_; }
  bool in_modal_input() const { return modal_; }
  bool work_plane_hit() const { return work_plane_hit_; }

  void InitInputRequest(InputRequest* request) override;
  void BeginCommandInput(CCommand* owner, InputRequest* request);
  void OnViewInput(CommandView* view, unsigned flags, int x, int y, int button, int key,
                   std::string_view text);
  void BeginViewDrag(CommandView* view, unsigned flags, int x, int y, int button, int key,
                     std::string_view text);
  void EndViewDrag(CommandView* view, unsigned flags, int x, int y, int button, int key,
                   std::string_view text);
  int StoreInputEvent(CommandView* view, unsigned flags, int x, int y, int button, int key,
                      std::string_view text);
  int ParseTypedPoint(CommandView* view, std::string_view text, double* x, double* y,
                      double* z);
  int DeliverTypedInput(int key, std::string_view text);
  int RunModalInput(InputRequest* request) override;
  // Ends the synchronous input that waits now, as cancelled, without a
  // command ending: its saved input state comes back when the loop gives
  // way. Nothing happens when none waits.
  void EndModalInput();
  void PumpOneMessage(int mode);
  // What the view does with its events while the synchronous loop runs:
  // button 1 / 2 on a press, 0 on a release; or a key.
  void ModalViewEvent(unsigned flags, int x, int y, int button, int key);
  // A move while the synchronous loop runs: the loop's cursor follows it,
  // its button state stays.
  void ModalCursorMoved(unsigned flags, int x, int y);
  // Whether an event of `view` may answer the synchronous step: a step
  // restricted to its own view or its own drawing takes no other's.
  bool AnswersModalInput(CommandView* view) const;
  // What the synchronous loop last saw, for commands that poll it while a
  // button is held: the button (1 left, 2 right, 0 none or released, -1
  // cancelled), the key and the cursor (client pixels).
  int modal_button() const override { return modal_result_; }
  int modal_key() const { return modal_key_; }
  command::Point2i modal_cursor() const { return modal_cursor_; }
  void ClearModalInput();
  void SetModalCursor(command::Point2i at) { modal_cursor_ = at; }
  bool PushInputState();
  bool PopInputState();
  // A quit request that arrived during the synchronous loop waits here.
  bool quit_pending() const { return quit_pending_; }
  bool TakeQuitRequest();

  // --- Option dialog.
  void ShowCommandOptionDialog();
  int CloseCommandOptionDialog(int result);
  ui::CCommandDialog* CurrentOptionDialog() const override { return option_dialog_; }
  void SetCurrentOptionDialog(ui::CCommandDialog* dialog) override { option_dialog_ = dialog; }
  ui::OptionDialogOwner* CurrentCommand() const override { return current_command_; }
  void CloseOptionDialog(int result) override { CloseCommandOptionDialog(result); }
  void AddFloatingWindow(const void* window) override {}
  void RemoveFloatingWindow(const void* window) override {}
  int ViewMode() const override { return view_mode_; }
  void SetViewMode(int mode) override {
    view_mode_ = mode;
    if (view_mode_follower_) view_mode_follower_();
  }
  // Called after an option dialog set the view mode (shown or closed): the
  // frame greys or restores its menus at once, so that a click on the menu
  // bar right after the dialog closes opens its menu.
  void SetViewModeFollower(std::function<void()> follower) { view_mode_follower_ = std::move(follower); }
  bool DialogModal() const override;

  // --- The application's own input.
  void RestartModeInput();
  void OnSelectInput(CommandView* view, unsigned flags, int x, int y, int button, int key,
                     std::string_view text);
  void OnAppInput(CommandView* view);
  void BeginSelection(CCommand* command) override;
  int OnSelectionComplete(int result, CommandView* view);
  bool ConfirmSelection(document::COrvaneDoc* document) override;
  void BeginPointInput(CCommand* command, int count, int kind) override;
  void OnPointInputStep(int button, CommandView* view);
  int SelectPrimitivesModal(int* first, int* count);
  // The idle grip drag ("IdleSel" on): the view calls the update on every
  // mouse move without an owner of the request; Escape lets go.
  void UpdateGripDrag();
  bool grip_dragging() const { return grip_drag_ && grip_drag_->active(); }
  void CancelGripDrag();
  // The 3D display sheet's pick of the eye (which 0, prompt 42100) or the
  // target (1, prompt 42101) in a view of `document`, with a 3D rubber line
  // from `anchor`: the running input is saved and comes back after the
  // pick; a left or right click goes to `handler` (button 1 or 2, the view
  // and the world point), keys only ask again. False, with the error beep,
  // for another `which`, while such a pick runs or when the input state
  // cannot be saved.
  using CameraPickHandler =
      std::function<void(int button, CommandView* view, command::Point3d world)>;
  bool PickEyeOrTarget(document::COrvaneDoc* document, int which, command::Point3d anchor,
                       CameraPickHandler handler);
  bool camera_pick_running() const { return input_mode_ == kInputModeCameraPick; }
  static constexpr int kInputModeCameraPick = 32;
  const InputRequest& idle_request() const { return idle_request_; }
  // The two points of the last selection by rectangle or line (the cross
  // line of "SelectType" 4), in the plane the view shows.
  command::Point2d last_selection_start() const override { return last_selection_[0]; }
  command::Point2d last_selection_end() const override { return last_selection_[1]; }
  int points_entered() const { return point_count_; }
  command::Point3d entered_point(int i) const override { return point_world_[i]; }
  bool exclude_flag = false, narrow_flag = false, add_flag = false;

  // --- Typed commands and assigned keys.
  bool ExecuteTypedCommand(std::string_view text);
  int ResolveTypedWord(std::string_view word) const;
  bool HandleTypedSpecial(std::string_view word);
  bool HandleTypedKeyword(std::string_view word);
  bool SetAttributeByLetter(std::string_view word);
  bool SetConfirmLevel(std::string_view word);
  bool TypedGoto(std::string_view word);
  bool TypedViewStore(std::string_view word);
  bool OnAssignedKey(int key, bool shift, bool ctrl, int third);
  int KeyAssignLookup(int key, bool shift, bool ctrl, int third, bool* no_dialog) const;
  int RunAssignedKeyText(int key, bool shift, bool ctrl, int third);
  int KeyAssignTextLookup(std::string* text, int key, bool shift, bool ctrl, int third) const;
  // Writes the auto-save copy of a modified drawing before each ordinary
  // start while "AutoSaveCommand" is on (the file layer installs it).
  std::function<void(document::COrvaneDoc*)> auto_save_document;
  // The record dump of "dump" and "list" (a dialog of the window side).
  std::function<void(long first, long end)> show_record_dump;

  // --- Flags a command's start reads.
  bool NoDialogExec() const override;
  int NoDialogExecButton() const override;
  int ToolBarButtonCode() const override { return tool_bar_button_; }
  bool TakeRunWithoutDialog() override;
  platform::Profile& CommandProfile() override;
  double CtrlRAngle() const override;
  bool GetAttributeSet(int number, command::AttributeSetValues* values) override;

 private:
  COrvaneApp& app();
  const COrvaneApp& app() const;
  void SetPrompt(std::string_view text);
  void EraseRubberBand();
  void ShowCommandName(int id);
  void ShowCommandMessage(std::string_view text);
  void ClearInputState();
  void MakeRubberBandPens(const InputRequest& request);
  void ResumeFromStack();
  int TableSelect(CommandView* view, command::Point2d a, command::Point2d b, int mode);
  void FinishSelectionStep(CommandView* view, bool ctrl_or_shift);
  void RestoreSelectType();
  // A left press of the idle selection on a grip of a selected figure:
  // true when the grip is held.
  bool GrabGrip(CommandView* view, command::Point2d p);
  // The press, release or key that reaches the idle selection while a grip
  // is held: the left button drops it, the right button lets go.
  void GripDragInput(CommandView* view, int button);

  struct StackEntry {
    CCommand* command = nullptr;
    int id = 0;
  };
  struct SavedInputState {
    int command_id = 0, view_mode = 0, input_mode = 0, view_mode2 = 0, step = 0;
    bool modal = false;
    CCommand* owner = nullptr;
    CCommand* command = nullptr;
    InputRequest* request = nullptr;
  };

  command::CommandFrame* frame_ = nullptr;
  CommandView* view_ = nullptr;
  CommandView* cursor_view_ = nullptr;
  InputEventSource* event_source_ = nullptr;

  std::unique_ptr<CCommand> table_[kCommandSlots];
  CCommand* current_command_ = nullptr;
  int current_command_id_ = 0;
  int previous_command_id_ = 0;
  StackEntry command_stack_[kCommandStackSize];
  int command_stack_depth_ = 0;
  int tool_bar_button_ = 0;
  bool run_without_dialog_ = false;

  int view_mode_ = 0, view_mode2_ = 0, input_mode_ = 0, input_step_ = 0;
  std::function<void()> view_mode_follower_;
  // The view whose events the idle line or selection took last: its
  // started line or rectangle goes when that view goes.
  CommandView* idle_view_ = nullptr;
  CCommand* input_owner_ = nullptr;
  InputRequest* current_request_ = nullptr;
  SavedInputState input_states_[kInputStateStackSize];
  int input_state_depth_ = 0;
  bool modal_ = false;
  int modal_result_ = 0;
  int modal_key_ = 0;
  unsigned modal_flags_ = 0;
  command::Point2i modal_cursor_;
  bool modal_event_ = false;
  // The view of each synchronous loop on the stack, innermost last; a view
  // that goes away is cleared here, so no loop reaches it afterwards.
  std::vector<CommandView*> modal_views_;
  // The loop was ended without a command ending (EndModalInput, its view
  // gone): it restores the input state it saved.
  bool modal_end_restores_ = false;
  bool dragging_ = false;
  int saved_shape_ = 0;
  InputRequest drag_start_;
  // Puts the press of a drag into the request as its answer.
  void TakeDragStart(InputRequest* r) const;
  bool work_plane_hit_ = false;
  bool quit_pending_ = false;
  std::string typed_text_;

  ui::CCommandDialog* option_dialog_ = nullptr;

  InputRequest idle_request_, first_corner_request_, second_corner_request_,
      point_request_;
  CCommand* selecting_command_ = nullptr;
  document::COrvaneDoc* selecting_document_ = nullptr;
  command::Point2d selection_start_;
  command::Point2d last_selection_[2];
  int saved_select_type_ = -1;
  command::Point3d line_start_;
  // The drawing the idle line's start point, or the idle rectangle's first
  // corner, belongs to (compared only).
  const document::COrvaneDoc* idle_document_ = nullptr;
  std::unique_ptr<IdleGripDrag> grip_drag_;
  CCommand* point_requester_ = nullptr;
  document::COrvaneDoc* point_document_ = nullptr;
  int point_wanted_ = 0, point_kind_ = 0, point_count_ = 0;
  command::Point2i point_cursor_[3];
  command::Point2d point_view_[3];
  command::Point3d point_world_[3];
  InputRequest camera_pick_request_;
  CameraPickHandler camera_pick_handler_;
  void OnCameraPickInput(CommandView* view);
};
