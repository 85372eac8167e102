/*
 * Keeps the table of command objects and decides which one runs when an id or keyword arrives.
 * Command classes and option-command hooks first register callables in function-local statics;
 * CreateCommands then turns the makers into objects owned by the table. OnCommandMessage sorts out
 * the special ids and hands the rest to StartCommand, which prepares, looks up and starts, while
 * CallCommand and CallCommandByName nest one command in another. When a command ends, OnCommandEnd
 * clears the shared input state and resumes the caller from the command stack, or pops the saved
 * input state if the command was transparent. The raw pointers in both stacks refer to objects of
 * the table, so they are valid only while their slot keeps its object.
 */
#include "app/command_dispatch.h"
#include "app/point_input_result.h"

#include <array>
#include <map>
#include <utility>

#include "app/command_categories.h"
#include "app/command_id_table.h"
#include "app/option_command_start.h"
#include "app/orvane_app.h"
#include "app/setting_items.h"
#include "command/macro/macro_run.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

// The keyword of every slot of the command table; the slots 168, 169 and
// 194-399 stay empty.
constexpr std::array<const char*, 194> kSlotKeywords = {
    "PRANGE", "JUMP", "BROWSE", "ORIGIN", "MOVEPAPER", "PROPERTYD", "USERPROFILE", "SETENV",
    "SCALESET", "OVERLAY", "EXTRLOAD", "COMPSAVE", "SAVEIMAGE", "editclear", "OCOPY", "OCUT",
    "OPASTE", "editline", "OCREATE", "OSELECT", "PROPERTY", "SETGRID", "SETDRAFT", "SETWP",
    "HIDE", "ANIMATE", "PERSS", "POINT", "LINE", "CIRCLE", "ARC", "TEXT", "CIRCLEP", "ARCP",
    "POLYGON", "PLINE", "SPLINE", "BEZIER", "column", "BOX", "WALL", "OFFSET", "ARROW",
    "LEADER", "HATCH", "BREAKL", "DIMMESH", "DOOR", "DOORSL", "DIM", "DIGITIZE", "STAIR",
    "3DPLINE", "CUSHATCH", "CUBE", "COLUMN3D", "CYLINDER", "CONE", "BOX3D", "FLOOR", "SPHERE",
    "WALL3D", "CIRCLEP3D", "ARCP3D", "POLYGON3D", "LINE3", "TANLINE", "TANCIRCLE", "ELLIPSE",
    "T2LINE", "TMODIFY", "TSTORE", "textdisp", "TEDIT", "REPLACE", "COUNT", "SUM", "numtext",
    "MOVE", "COPY", "ROTATE", "SCALE", "DELA", "MIRROR", "STRETCH", "BINSERT", "BLOCK",
    "PACKAGE", "UNPACKAGE", "MAKEPLINE", "P2LINE", "PAINT", "BLIST", "BEXPLODE", "COPYPASTE",
    "MOVE3D", "COPY3D", "MAKEHOLE", "BREAKHOLE", "ROTATE3D", "SCALE3D", "REVERSE", "EXTRUDE",
    "WAKEUP", "REVOLVE", "SKIN", "MIRROR3D", "STRETCH3D", "HOLE", "CUT3D", "PIPE", "TRIDIV",
    "MINTER", "ILFACE", "SINSERT", "IINSERT", "EXPLODE", "SEXPLODE", "CUT", "BREAK", "UNIFY",
    "JOIN", "TRIM", "CHAMFER", "TWEEZERS", "PARALLEL", "DIVIDE", "C2LINE", "POPEN", "PJOIN",
    "PDIVIDE", "PMOVE", "PINSERT", "PSTRETCH", "PMOVEL", "C2ARC", "C3DTO2D", "C2DTO3D",
    "PEDIT", "PARALLEL3D", "DIVIDE3D", "ACHANGE", "DCHANGE", "HEIGHT", "AIMPORT", "RSET",
    "LIGHTTABLE", "MATERIALTABLE", "FOG", "BACKGROUND", "LIGHTLIBRARY", "MATERIALLIBRARY",
    "LIGHTSET", "LIGHTPROPERTY", "MATERIALPROPERTY", "CAMERA", "RAYTRACESECTION", "LSTORE",
    "LPREVIEW", "DIST", "PACKDATA", "ADMASTER", "ADCOUNT", "SHADOW", "REGOPT",
    "ID_OPTCOMMAND", "MACRORUN", "KEYASSIGN", "", "", "ZOOM", "PAN", "ZOOMIN", "ZOOMOUT",
    "LAYERON", "LAYEROFF", "LAYERONKEY", "LAYEROFFKEY", "LAYERLOCK", "LAYERUNLOCK", "ATRBSET",
    "ATRBACT", "ATRBLIST", "LAYERSET", "COLORSET", "LTYPESET", "WIDTHSET", "DEL", "ZBUFPART",
    "GRIDORG", "VIEWSTORE", "CHANGELP", "LAYERLIGHT", "UNLOCKLAYER"};

// Must stay the index of "MACRORUN" in kSlotKeywords, because PutCommand takes the name and the
// transparent flag from the slot number.
constexpr int kMacroRunSlot = 166;
constexpr int kMacroRunId = 33155;
constexpr int kRecordDumpMenuId = 32965;
constexpr int kOptionRegistrationMenuId = 32934;
// Menu items whose id names no command object in the id table but whose
// handler starts one (ordinary, mode 0).
constexpr struct {
  int id;
  const char* keyword;
} kHandlerStartedCommands[] = {{32880, "SCALESET"}};

// The map is built on first use, so a registration made during the static initialization of
// another source file already finds it constructed. A namespace-level map would depend on
// initialization order.
std::map<int, CommandMaker>& Makers() {
  static std::map<int, CommandMaker> makers;
  return makers;
}

SelectionDeleter& TheSelectionDeleter() {
  static SelectionDeleter deleter;
  return deleter;
}

IdleGripDragMaker& TheIdleGripDragMaker() {
  static IdleGripDragMaker maker;
  return maker;
}

bool SameKeyword(std::string_view a, std::string_view b) {
  return platform::EqualsCp932NoCase(a, b);
}

}  // namespace

void RegisterSelectionDeleter(SelectionDeleter deleter) {
  TheSelectionDeleter() = std::move(deleter);
}

void RegisterIdleGripDrag(IdleGripDragMaker maker) { TheIdleGripDragMaker() = std::move(maker); }

// Gives nullptr while no maker is registered, so the caller has to be ready for a missing grip
// drag.
std::unique_ptr<IdleGripDrag> MakeIdleGripDrag() {
  return TheIdleGripDragMaker() ? TheIdleGripDragMaker()() : nullptr;
}

// Negative slots, slots from 194 up and the unused entries within the array all give an empty
// view, which the other functions here take to mean that the slot has no command.
std::string_view CommandSlotKeyword(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kSlotKeywords.size())) return {};
  return kSlotKeywords[slot];
}

// A transparent command suspends the running one instead of ending it. The numbers are positions
// in kSlotKeywords: 21 is SETGRID, 23 is SETWP and 170 to 193 run from ZOOM to UNLOCKLAYER, so
// moving a keyword in the array means changing this test as well.
bool CommandSlotTransparent(int slot) { return slot == 21 || slot == 23 || (slot >= 170 && slot <= 193); }

// A second registration for the same slot replaces the first. The slot is not checked here;
// CreateCommands skips makers whose slot is out of range or has no keyword. Registering after
// CreateCommands has run builds nothing until it runs again.
void RegisterCommandClass(int slot, CommandMaker maker) { Makers()[slot] = std::move(maker); }

bool RegisterCommandClass(std::string_view keyword, CommandMaker maker) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    // The slots without a keyword are passed over first, so an empty keyword can never match one
    // of them and the call returns false for it.
    if (!CommandSlotKeyword(slot).empty() &&
        platform::EqualsCp932NoCase(CommandSlotKeyword(slot), keyword)) {
      RegisterCommandClass(slot, std::move(maker));
      return true;
    }
  }
  return false;
}

AppCommandCore::AppCommandCore() {
  // A new application starts without a point-input result.
  ClearPointInputResult();
  command::SetCommandApp(this);
  ui::SetCommandDialogHost(this, ui::CommandDialogHostFrame());
}

AppCommandCore::~AppCommandCore() {
  // The global pointers are cleared only if they still name this object, so that destroying an
  // older application does not disconnect a newer one that has registered since.
  if (command::TheCommandApp() == this) command::SetCommandApp(nullptr);
  if (ui::CommandDialogHostApp() == this) ui::SetCommandDialogHost(nullptr, ui::CommandDialogHostFrame());
}

// The downcast relies on the object really being a COrvaneApp. It must not be used from this
// class's constructor or destructor, when the derived part with its settings and profile does not
// exist.
COrvaneApp& AppCommandCore::app() { return static_cast<COrvaneApp&>(*this); }
const COrvaneApp& AppCommandCore::app() const { return static_cast<const COrvaneApp&>(*this); }

void AppCommandCore::SetActiveCommandView(CommandView* view) {
  view_ = view;
  // A running command follows the switch to another view: it gets the new view and that view's
  // document together, so the two cannot disagree.
  if (current_command_ && view) {
    current_command_->SetView(view);
    current_command_->SetDocument(view->Document());
  }
}

void AppCommandCore::ForgetView(CommandView* view) {
  // A grip held in a drawing whose window goes away is let go with it.
  if (grip_dragging()) grip_drag_->Cancel();
  // With no cursor view set, CursorView falls back to the active view.
  if (cursor_view_ == view) cursor_view_ = nullptr;
  if (view_ == view) SetActiveCommandView(nullptr);
  // A synchronous loop waiting in that view can no longer be answered
  // there: the innermost one ends as cancelled, and none reaches the view.
  for (std::size_t i = 0; i < modal_views_.size(); ++i) {
    if (modal_views_[i] != view) continue;
    // The entry is nulled and not erased, because each waiting loop has its own position in the
    // vector and removing one would shift the others. Only the last entry belongs to the loop that
    // is waiting now, so only that one is ended here.
    modal_views_[i] = nullptr;
    if (i + 1 == modal_views_.size()) EndModalInput();
  }
  if (idle_view_ == view) {
    idle_view_ = nullptr;
    // The idle line or selection begun in the drawing that goes away ends
    // with it: the next drawing's first click must start a line of its
    // own, not join a point of a drawing no longer there.
    if (input_mode_ == 0 && input_step_ != 0) {
      input_step_ = 0;
      RestartModeInput();
    }
  }
}

document::COrvaneDoc* AppCommandCore::ActiveCommandDocument() const {
  return view_ ? view_->Document() : nullptr;
}

bool AppCommandCore::NoDialogExec() const { return app().settings.bNoDialogExec != 0; }
int AppCommandCore::NoDialogExecButton() const { return app().settings.nNoDialogExecButton; }
bool AppCommandCore::DialogModal() const { return app().settings.DialogModal != 0; }

platform::Profile& AppCommandCore::CommandProfile() { return app().profile(); }
double AppCommandCore::CtrlRAngle() const { return app().settings.CtrlRAngle; }

// Set numbers count from 1 while the array counts from 0: number 1 reads AttribSets[0] and number
// 255 reads AttribSets[254]. Outside that range the result is false and the values are left as
// they were.
bool AppCommandCore::GetAttributeSet(int number, command::AttributeSetValues* values) {
  if (number < 1 || number > 255) return false;
  const AttributeSet& set = app().settings.AttribSets[number - 1];
  values->name = set.name;
  values->layer = set.layer;
  values->color = set.color;
  values->ltype = set.line_type;
  values->width = set.width;
  values->group = set.group;
  // This flag is not part of the set. It is read from the profile on each call and applies equally
  // to every set number.
  values->use_group = app().profile().GetInt("AtrList", "bUseGroup", 0) != 0;
  return true;
}

// Reading the flag also clears it, so it affects one command start only; a second call returns
// false until the flag is set again.
bool AppCommandCore::TakeRunWithoutDialog() {
  const bool was = run_without_dialog_;
  run_without_dialog_ = false;
  return was;
}

void AppCommandCore::SetPrompt(std::string_view text) {
  // Without a frame the prompt is dropped, which lets commands run before a frame is attached or
  // after it is gone.
  if (frame_) frame_->SetPrompt(text);
}

void AppCommandCore::EraseRubberBand() {
  if (view_) view_->EraseRubberBand();
}

void AppCommandCore::ShowCommandName(int id) {
  if (frame_) frame_->ShowCommandName(id);
}

void AppCommandCore::ShowCommandMessage(std::string_view text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk);
}

// --- Command table

bool AppCommandCore::CreateCommands() {
  for (const auto& [slot, maker] : Makers()) {
    if (slot < 0 || slot >= kCommandSlots || CommandSlotKeyword(slot).empty()) continue;
    PutCommand(slot, maker());
  }
  // The macro runner belongs to the command framework itself.
  if (!table_[kMacroRunSlot]) PutCommand(kMacroRunSlot, std::make_unique<command::CMacroRun>());
  return true;
}

void AppCommandCore::DestroyCommands() {
  // The current pointer and both stack depths are reset before the objects are destroyed, so that
  // nothing reached from a command's destructor finds a pointer to an object already deleted. The
  // commands are not ended first; End is not called here.
  current_command_ = nullptr;
  command_stack_depth_ = 0;
  input_state_depth_ = 0;
  for (auto& slot : table_) slot.reset();
}

AppCommandCore::CCommand* AppCommandCore::PutCommand(int slot,
                                                     std::unique_ptr<CCommand> command) {
  if (slot < 0 || slot >= kCommandSlots) return nullptr;
  // Whatever object the slot held is destroyed here, so it must be neither running nor on a stack.
  // Passing a null command empties the slot, and the function then returns nullptr.
  table_[slot] = std::move(command);
  CCommand* c = table_[slot].get();
  if (c) {
    // An object that brings its own keyword keeps it, and FindCommand then finds it by that name
    // and not by the slot's. The transparent flag, in contrast, is always overwritten from the
    // slot.
    if (c->keyword().empty()) c->SetName(CommandSlotKeyword(slot));
    c->set_transparent(CommandSlotTransparent(slot));
  }
  return c;
}

AppCommandCore::CCommand* AppCommandCore::CommandAt(int slot) const {
  return slot >= 0 && slot < kCommandSlots ? table_[slot].get() : nullptr;
}

// Compares the names of the objects present, not the static slot names, so a slot without an
// object is never found. If two objects share a name, the lower slot wins. The -1 for no match can
// go straight into CommandAt, which turns it into nullptr.
int AppCommandCore::FindCommand(std::string_view keyword) const {
  for (int i = 0; i < kCommandSlots; ++i) {
    if (table_[i] && SameKeyword(table_[i]->keyword(), keyword)) return i;
  }
  return -1;
}

AppCommandCore::CCommand* AppCommandCore::GetCommand(std::string_view keyword) const {
  return CommandAt(FindCommand(keyword));
}

int AppCommandCore::FindCommandById(int id) const {
  // The search starts at the second row and stops at the row whose id is -1. The first row with
  // the id decides: if its keyword is empty the answer is -1, even if the id appears again further
  // down.
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id != id) continue;
    if (row->keyword[0] == '\0') return -1;
    return FindCommand(row->keyword);
  }
  return -1;
}

AppCommandCore::CCommand* AppCommandCore::GetCommandById(int id) const {
  return CommandAt(FindCommandById(id));
}

// Zero stands for no command in both directions, so 0 is returned for number 0 as well as for a
// number that is not in the table.
int AppCommandCore::CommandIdByNumber(int number) {
  if (number == 0) return 0;
  for (const CommandIdRow* row = CommandIdTable(); row->id != -1; ++row) {
    if (row->number == number) return row->id;
  }
  return 0;
}

int AppCommandCore::CommandNumberById(int id) {
  if (id == 0) return 0;
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id == id) return row->number;
  }
  return 0;
}

// Looks at the running id and at the ids saved with suspended input states. PrepareCommand uses it
// to refuse starting a transparent command a second time while the first is still open beneath
// another.
bool AppCommandCore::IsCommandIdActive(int id) const {
  if (id == current_command_id_) return true;
  for (int i = 0; i < input_state_depth_; ++i) {
    if (input_states_[i].command_id == id) return true;
  }
  return false;
}

// --- Dispatch

bool AppCommandCore::PrepareCommand(int id, bool transparent) {
  if (modal_) {
    platform::ErrorBeep();
    return false;
  }
  EraseRubberBand();
  // A held grip is let go: the command may change or compact the drawing.
  CancelGripDrag();
  if (!transparent) {
    // EndAllCommands refuses unless the settings allow a start to interrupt a running command. In
    // that case the running command goes on and neither the drawing nor the input state is
    // touched.
    if (current_command_ && !EndAllCommands()) {
      platform::ErrorBeep();
      return false;
    }
    document::COrvaneDoc* document = ActiveCommandDocument();
    // Done only after all commands have ended, since a running command could still hold on to
    // figures that compacting moves or removes.
    if (document) document->Compact();
    AppSettings& s = app().settings;
    if (s.AutoSaveCommand && document && document->IsModified() && auto_save_document) {
      // The copy is written with auto-saving switched off, so writing it
      // cannot start another one.
      const int auto_save = s.AutoSave, auto_save_command = s.AutoSaveCommand;
      s.AutoSave = s.AutoSaveCommand = 0;
      auto_save_document(document);
      s.AutoSave = auto_save;
      s.AutoSaveCommand = auto_save_command;
    }
    input_state_depth_ = 0;
    input_mode_ = 0;
    input_step_ = 0;
  } else {
    // The duplicate check comes first, so a refused restart pushes nothing and leaves no saved
    // state behind that nobody would pop.
    if (IsCommandIdActive(id) || !PushInputState()) {
      platform::ErrorBeep();
      return false;
    }
  }
  // With id 0 the previously recorded id and the displayed name stay as they are.
  if (id != 0) {
    current_command_id_ = id;
    ShowCommandName(id);
  }
  return true;
}

void AppCommandCore::EndDialogCommand(int id) {
  // Does nothing if a command is running or another id has been recorded since, because the
  // displayed name then belongs to that one.
  if (id == 0 || current_command_ || current_command_id_ != id) return;
  ShowCommandName(0);
}

// Resets the input side only. The current id and the command stack are left alone, so OnCommandEnd
// can still resume a caller afterwards.
void AppCommandCore::ClearInputState() {
  current_command_ = nullptr;
  view_mode_ = view_mode2_ = 0;
  input_mode_ = input_step_ = 0;
  input_owner_ = nullptr;
  current_request_ = nullptr;
  input_state_depth_ = 0;
}

int AppCommandCore::OnCommandEnd(CCommand* command) {
  // A synchronous input loop may still be waiting for an answer on behalf of this command; -1 is
  // the cancelled result that it reads.
  if (modal_) modal_result_ = -1;
  EraseRubberBand();
  ShowCommandName(0);
  // The ending id is kept before it is cleared, because ResumeFromStack or PopInputState may put
  // another one in its place further down.
  previous_command_id_ = current_command_id_;
  current_command_id_ = 0;
  auto close_dialog = [this] {
    if (option_dialog_) {
      option_dialog_->ShowWindow(false);
      option_dialog_->DestroyWindow();
      option_dialog_ = nullptr;
    }
  };
  // A transparent command ends by giving back the input state it suspended. It returns early so
  // that the selection switches and the command stack, which belong to the command beneath, are
  // not touched.
  if (command->transparent()) {
    command->ShowDefaultPrompt();
    close_dialog();
    PopInputState();
    return 0;
  }
  // A negative value means that no selection type is waiting to be restored.
  if (saved_select_type_ >= 0) RestoreSelectType();
  if (app().settings.bKeepOptionSelect == 0) {
    // The three members and the application's switches hold the same choice, so they are cleared
    // together; HandleSettingItemCommand otherwise keeps them in step.
    exclude_flag = narrow_flag = add_flag = false;
    app::ApplicationSelectionSwitches() = {};
  }
  // If a command ends that is not the current one, the input state and option dialog belong to
  // another command and are kept.
  if (command == current_command_) {
    ClearInputState();
    close_dialog();
  }
  command->ShowDefaultPrompt();
  // Comes last, since the resumed command needs a cleared input state and sets its own state and
  // prompt on top. Resuming any earlier would let the lines above wipe them out.
  ResumeFromStack();
  return 0;
}

void AppCommandCore::ResumeFromStack() {
  if (command_stack_depth_ == 0) return;
  // The entry is copied and popped before Resume is called, so a command that ends or calls
  // another from within Resume sees the right depth. With depth 2, entry 1 is taken and depth 1
  // remains.
  const StackEntry entry = command_stack_[--command_stack_depth_];
  if (!entry.command) return;
  current_command_id_ = entry.id;
  if (entry.id != 0) ShowCommandName(entry.id);
  current_command_ = entry.command;
  entry.command->Resume(view_, ActiveCommandDocument(), 0);
}

// Only the current command may call another, and not during synchronous input. With `replace` the
// caller is ended for good; otherwise it is pushed and resumes when the called command ends. An id
// of 0 starts nothing and still returns true once the caller has been ended or pushed.
bool AppCommandCore::CallCommand(CCommand* caller, int id, int replace, int mode) {
  if (caller != current_command_ || caller == nullptr || modal_) {
    platform::ErrorBeep();
    return false;
  }
  // The object is looked up before the caller is pushed or ended, so a
  // missing command leaves the caller current and the stack as it was.
  CCommand* called = nullptr;
  if (id != 0) {
    called = GetCommandById(id);
    if (!called) {
      ShowCommandMessage("Command Search Error !!");
      return false;
    }
  }
  // Only nesting needs a free entry. With ten entries in use, indices 0 to 9, a nested call is
  // refused while a replacing one still goes through.
  if (!replace && command_stack_depth_ >= kCommandStackSize) {
    platform::ErrorBeep();
    return false;
  }
  EraseRubberBand();
  if (replace) {
    CCommand* running = current_command_;
    // An option command is told before it is replaced.
    ExitOptionCommandControls(*running);
    running->End();
    // The caller's end resumes nothing of its own; whatever it resumed from
    // an older entry is replaced by the called command below.
    current_command_ = nullptr;
  } else {
    command_stack_[command_stack_depth_++] = {current_command_, current_command_id_};
  }
  if (id == 0) return true;
  current_command_id_ = id;
  ShowCommandName(id);
  current_command_ = called;
  // A replaced caller has already ended, so the called command gets no caller to report back to.
  called->set_caller(replace ? nullptr : caller);
  called->Start(view_, ActiveCommandDocument(), mode);
  if (!replace) called->set_caller(caller);
  return true;
}

bool AppCommandCore::CallCommandByName(CCommand* caller, std::string_view keyword, int replace,
                                       int mode) {
  // The conditions are those of CallCommand, with an empty keyword refused as well, because it
  // would match the table rows that have no keyword.
  if (keyword.empty() || caller != current_command_ || caller == nullptr || modal_) {
    platform::ErrorBeep();
    return false;
  }
  int id = 0;
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (SameKeyword(row->keyword, keyword)) {
      id = row->id;
      break;
    }
  }
  // A keyword without a row in the id table gets a beep, while one that has a row but no object
  // gets the message below. Both are settled before the caller is ended or pushed, so a failed
  // call changes nothing.
  if (id == 0) {
    platform::ErrorBeep();
    return false;
  }
  CCommand* called = GetCommand(keyword);
  if (!called) {
    ShowCommandMessage("Command Search Error !!");
    return false;
  }
  if (!replace && command_stack_depth_ >= kCommandStackSize) {
    platform::ErrorBeep();
    return false;
  }
  EraseRubberBand();
  if (replace) {
    ExitOptionCommandControls(*current_command_);
    current_command_->End();
    current_command_ = nullptr;
  } else {
    command_stack_[command_stack_depth_++] = {current_command_, current_command_id_};
  }
  current_command_id_ = id;
  ShowCommandName(id);
  current_command_ = called;
  called->Start(view_, ActiveCommandDocument(), mode);
  if (!replace) called->set_caller(caller);
  return true;
}

bool AppCommandCore::EndAllCommands() {
  // Refuses only when something is running and the setting is not 1; with nothing running the
  // result is true whatever the setting.
  if (current_command_ && app().settings.bExecCommand != 1) {
    platform::ErrorBeep();
    return false;
  }
  // Every End makes the command under it current again; a command that
  // fails to leave would otherwise keep the loop going for ever.
  int guard = kCommandSlots + kCommandStackSize + kInputStateStackSize;
  // Each End may bring a stacked caller back as the current command, so the loop goes on until
  // none is left. The bound is 400 + 10 + 5 = 415 rounds.
  while (current_command_ && guard-- > 0) {
    CCommand* running = current_command_;
    ExitOptionCommandControls(*running);
    running->End();
    // A command that is still current after its End is dropped by force, so that the next round
    // does not end it again.
    if (current_command_ == running) current_command_ = nullptr;
  }
  return true;
}

bool AppCommandCore::StartCommand(int id, std::string_view keyword, int mode, bool transparent,
                                  std::string_view error_name) {
  if (!PrepareCommand(id, transparent)) return false;
  // The lookup follows the preparation, so by the time a missing object is noticed the previous
  // command has already been ended or suspended. CallCommand works the other way round and looks
  // up first.
  CCommand* command = GetCommand(keyword);
  if (!command) {
    ShowCommandMessage(std::string(error_name.empty() ? keyword : error_name) +
                       " Command Error !!");
    // Nothing runs under the id: it must not count as active afterwards.
    if (transparent) {
      const int id_before = current_command_id_;
      PopInputState();
      // If the pop brought a command back, its id stays. An id that the pop left unchanged while
      // no command is current belongs to nothing that runs, so it becomes 0.
      if (current_command_id_ == id_before && !current_command_) current_command_id_ = 0;
    } else {
      current_command_id_ = 0;
      ShowCommandName(0);
    }
    return false;
  }
  // Made current before Start, so that a command which finishes inside Start is recognised by
  // OnCommandEnd as the current one and its input state is cleared.
  current_command_ = command;
  command->Start(view_, ActiveCommandDocument(), mode);
  return true;
}

namespace {

OptionCommandPreparer& OptionCommandPreparerSlot() {
  static OptionCommandPreparer preparer;
  return preparer;
}

}  // namespace

void RegisterOptionCommandPreparer(OptionCommandPreparer preparer) {
  OptionCommandPreparerSlot() = std::move(preparer);
}
// The returned function is empty until a preparer has been registered, so callers test it before
// calling.
const OptionCommandPreparer& TheOptionCommandPreparer() { return OptionCommandPreparerSlot(); }

namespace {
OptionCommandExit& OptionCommandExitSlot() {
  static OptionCommandExit exit;
  return exit;
}
}  // namespace

void RegisterOptionCommandExit(OptionCommandExit exit) { OptionCommandExitSlot() = std::move(exit); }

namespace {
OptionCommandFileRegistrar& OptionCommandFileRegistrarSlot() {
  static OptionCommandFileRegistrar registrar;
  return registrar;
}
}  // namespace

void RegisterOptionCommandFileRegistrar(OptionCommandFileRegistrar registrar) {
  OptionCommandFileRegistrarSlot() = std::move(registrar);
}
void RegisterOptionCommandFile(const std::string& path) {
  // Without a registrar the path is ignored silently.
  if (OptionCommandFileRegistrarSlot()) OptionCommandFileRegistrarSlot()(path);
}

namespace {
OptionRegistrationDialog& OptionRegistrationDialogSlot() {
  static OptionRegistrationDialog dialog;
  return dialog;
}
}  // namespace

void RegisterOptionRegistrationDialog(OptionRegistrationDialog dialog) {
  OptionRegistrationDialogSlot() = std::move(dialog);
}
int RunOptionRegistration(const std::array<OptionCommandRecord, OptionCommandRecord::kSlots>& records) {
  // Returns 0 without showing anything when no dialog has been registered.
  return OptionRegistrationDialogSlot() ? OptionRegistrationDialogSlot()(records) : 0;
}

// Can be called before any command's End: it acts only on the object with the option-command
// keyword, and only if an exit hook is registered.
void ExitOptionCommandControls(command::CCommand& command) {
  if (SameKeyword(command.keyword(), kOptionCommandKeyword) && OptionCommandExitSlot())
    OptionCommandExitSlot()(command);
}

namespace {

// The layer menu's entries for all layers, handled without a command: show,
// hide or invert every layer (views updated, the drawing not marked
// modified; nothing without a drawing), or invert or clear every lock (the
// drawing marked modified; a beep without a drawing view). False for any
// other id.
bool HandleAllLayersCommand(int id, bool has_view, document::COrvaneDoc* document) {
  constexpr int kShowAll = 32846, kHideAll = 32847, kInvertShown = 32848, kInvertLocks = 32851,
                kUnlockAll = 33278;
  switch (id) {
    case kShowAll:
    case kHideAll:
    case kInvertShown:
      // The first argument is the wanted state: 1 shows, 0 hides and -1 inverts. The id counts as
      // handled even without a drawing, so it is not looked up further.
      if (document) document->ShowAllLayers(id == kShowAll ? 1 : id == kHideAll ? 0 : -1, 1);
      return true;
    case kInvertLocks:
    case kUnlockAll:
      if (!has_view || !document) {
        platform::ErrorBeep();
        return true;
      }
      // Here -1 inverts each lock and 0 removes them all.
      document->LockAllLayers(id == kInvertLocks ? -1 : 0, 1);
      document->SetModifiedFlag(true);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool AppCommandCore::HandleInvertSelection() {
  constexpr int kViewModeSelecting = 32765;
  constexpr int kInputModeSelecting = 1;
  document::COrvaneDoc* document = ActiveCommandDocument();
  // Only where a selection is being made: idle selection, the view's
  // selection mode, or a command asking for a selection.
  const bool selecting = app().settings.IdleSel == 1 || view_mode_ == kViewModeSelecting ||
                         input_mode_ == kInputModeSelecting;
  if (!document || !selecting) {
    platform::ErrorBeep();
    // True although nothing was inverted: the id has been dealt with, and the beep is the whole
    // answer.
    return true;
  }
  document->OnInvertSelection(1, 1);
  return true;
}

bool AppCommandCore::HandleSettingItemCommand(int id) {
  constexpr int kLineMenuId = 32785;
  AppSettings& settings = app().settings;
  // Also decides which ids belong here; for any other id it is false and OnCommandMessage goes on
  // to its next check.
  if (!app::SettingItemMenuState(id, settings, app::ApplicationSelectionSwitches())) return false;
  // The line modes start LINE first when the idle state selects.
  if ((id == 32955 || id == 32956) && settings.IdleSel != 0) OnMenuCommand(kLineMenuId);
  app::SelectionSwitches& switches = app::ApplicationSelectionSwitches();
  // The last argument tells whether a command is running. LINE must therefore be started above
  // this call, so that the line modes are handled with that command already current.
  const app::SettingItemResult result = app::HandleSettingItem(id, settings, switches, current_command_ != nullptr);
  // The selection input picks by these flags: they follow the switches the
  // add, narrow and exclude items turn.
  add_flag = switches.add;
  narrow_flag = switches.narrow;
  exclude_flag = switches.exclude;
  if (result.beep) {
    platform::ErrorBeep();
    return true;
  }
  // The frame shows the snap mode, the selection type and the 3D state.
  if (result.frame_message != 0 || result.toggled_3d) app().host().RepaintMainFrame();
  // The active view's projection follows 3D editing.
  if (result.toggled_3d && app::TheEditing3DFollower())
    app::TheEditing3DFollower()(settings.Mode3D != 0);
  return true;
}

// The special ids are tested before the id table, because they need checks, data or a start mode
// that a plain table row does not give. The return value tells whether the id was carried out or
// otherwise handled; an unknown id gives false.
bool AppCommandCore::OnCommandMessage(int id) {
  if (IsOptionCommandId(id)) {
    const OptionCommandRecord& record = app().option_commands[id - OptionCommandRecord::kFirstId];
    // A record without a ProgID is an unassigned option slot, so there is nothing to start.
    if (record.ProgID.empty()) {
      platform::ErrorBeep();
      return false;
    }
    // All option ids share the one object with this keyword, so the record of the chosen id has to
    // be handed to it before it starts.
    if (CCommand* command = GetCommand(kOptionCommandKeyword); command && TheOptionCommandPreparer())
      TheOptionCommandPreparer()(*command, record);
    return StartCommand(id, kOptionCommandKeyword, 0, false);
  }
  if (id == kOptionRegistrationMenuId) {
    // The item of the option menu only records itself as the current id.
    current_command_id_ = id;
    return true;
  }
  if (id == kRecordDumpMenuId) {
    // The record dump of the whole active drawing, as the typed "dump".
    return HandleTypedKeyword("dump");
  }
  if (id == kMacroRunId) {
    // Runs only with an active view and drawing.
    if (!view_ || !ActiveCommandDocument()) return false;
    return StartCommand(id, "MACRORUN", 0, false);
  }
  for (const auto& item : kHandlerStartedCommands) {
    if (item.id == id) return StartCommand(id, item.keyword, 0, false);
  }
  if (HandleAllLayersCommand(id, view_ != nullptr, ActiveCommandDocument())) return true;
  if (HandleSettingItemCommand(id)) return true;
  if (id == kInvertSelectionId) return HandleInvertSelection();
  if (id == kSingleDeleteId) {
    document::COrvaneDoc* document = ActiveCommandDocument();
    if (!view_ || !document) {
      platform::ErrorBeep();
      return false;
    }
    // The direct deletion requires that no command runs, that something is selected and that the
    // deleting routine is registered. If any of these fails, DEL starts as a transparent command
    // and a running command is suspended, not ended.
    if (!current_command_ && document->selected_count() > 0 && TheSelectionDeleter()) {
      // A selection made without a command goes at once; DEL does not start.
      TheSelectionDeleter()(document);
      document->SetModifiedFlag(true);
      return true;
    }
    return StartCommand(id, "DEL", 0, true);
  }
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id != id) continue;
    // A row without a keyword names no command, so the id is reported as not handled here.
    if (row->keyword[0] == '\0') return false;
    int slot = -1;
    for (int i = 0; i < static_cast<int>(kSlotKeywords.size()); ++i) {
      // The slot is looked up in the static names and not among the objects, because the
      // transparent flag is needed even if the object is missing. ZOOM gives slot 170 and starts
      // transparently; LINE gives slot 28 and ends the running command. A keyword without a slot
      // stays at -1 and starts as an ordinary command.
      if (SameKeyword(kSlotKeywords[i], row->keyword)) slot = i;
    }
    return StartCommand(id, row->keyword, 0, slot >= 0 && CommandSlotTransparent(slot));
  }
  return false;
}
