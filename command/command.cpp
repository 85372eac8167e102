/*
 * Binds a command to its view and document while it runs, and passes its requests on to the
 * application object or, through it, to the main frame. Start and Resume set the binding and End
 * clears it before telling the application. The application is looked up at each call, so without
 * one, or without a frame, requests are dropped and the calls still return normally.
 */
#include "command/command.h"

#include "command/command_app.h"
#include "command/command_frame.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace command {

namespace {
// Not owned: whoever installs the application must keep it alive, or set null, while commands can
// still run.
CommandApp* g_command_app = nullptr;
}  // namespace

// The limit counts CP932 bytes, hence the trip through that encoding; cutting the UTF-8 text at
// the same count would keep fewer Japanese characters.
std::string PromptText(int message) {
  const std::string cp932 = platform::Utf8ToCp932(platform::MessageText(message));
  return platform::Cp932ToUtf8(platform::TruncateCp932(cp932, kPromptBytes));
}

CommandApp* TheCommandApp() { return g_command_app; }
void SetCommandApp(CommandApp* app) { g_command_app = app; }

extern "C" int InitOptionCommand() { return 0; }
int DoDialog() { return 0; }
int EndDialog() { return 0; }
int ExitOptionCommand() { return 0; }

CCommand::CCommand() = default;
CCommand::~CCommand() = default;

int CCommand::Start(CommandView* view, COrvaneDoc* document, int mode) {
  view_ = view;
  document_ = document;
  mode_ = mode;
  no_dialog_ = 0;
  state = 0;
  menu_choice = -1;
  if (CommandApp* app = TheCommandApp()) {
    const int button = app->NoDialogExecButton();
    // The test for 0 matters: ToolBarButtonCode is 0 when no tool-bar button sent the command, so
    // a setting of 0 would otherwise match every such start.
    if (app->NoDialogExec() && button != 0 && button == app->ToolBarButtonCode()) no_dialog_ = 1;
    // Asked even when the flag is already on, because asking clears the one-shot request; left
    // set, it would carry over to a later command.
    if (app->TakeRunWithoutDialog()) no_dialog_ = 1;
  }
  return 0;
}

// The application is told last and no member is touched after that call. It finds view, document
// and caller already null; state, menu_choice and the keyword keep their values.
int CCommand::End() {
  mode_ = 0;
  document_ = nullptr;
  view_ = nullptr;
  caller_ = nullptr;
  no_dialog_ = 0;
  if (CommandApp* app = TheCommandApp()) app->OnCommandEnd(this);
  return 0;
}

// Unlike Start, keeps no_dialog_ as the first start decided it and leaves the one-shot request
// alone.
int CCommand::Resume(CommandView* view, COrvaneDoc* document, int mode) {
  view_ = view;
  document_ = document;
  mode_ = mode;
  state = 0;
  menu_choice = -1;
  return 0;
}

void CCommand::RequestOptionDialog() {
  CommandApp* app = TheCommandApp();
  if (CommandFrame* frame = app ? app->Frame() : nullptr) frame->RequestOptionDialog(this);
}

void CCommand::RequestPoints(int count, int kind) {
  if (CommandApp* app = TheCommandApp()) app->BeginPointInput(this, count, kind);
}

void CCommand::RequestSelection() {
  if (CommandApp* app = TheCommandApp()) app->BeginSelection(this);
}

void CCommand::StartInput(InputRequest* request) {
  request->owner = this;
  CommandApp* app = TheCommandApp();
  if (CommandFrame* frame = app ? app->Frame() : nullptr) frame->PostStartInput(request);
}

void CCommand::ShowPrompt(std::string_view text) {
  CommandApp* app = TheCommandApp();
  if (CommandFrame* frame = app ? app->Frame() : nullptr) frame->SetPrompt(text);
}

void CCommand::ShowDefaultPrompt() {
  const std::string cp932 = platform::Utf8ToCp932(platform::MessageText(kDefaultPromptMessage));
  // 128 bytes of CP932 hold 64 double-byte characters.
  ShowPrompt(platform::Cp932ToUtf8(platform::TruncateCp932(cp932, 128)));
}

// Returns 0 whether or not the application could run the command; its bool result is dropped.
int CCommand::CallCommand(int id, int replace, int mode) {
  if (CommandApp* app = TheCommandApp()) app->CallCommand(this, id, replace, mode);
  return 0;
}

int CCommand::CallCommandByName(std::string_view keyword, int replace, int mode) {
  if (CommandApp* app = TheCommandApp()) app->CallCommandByName(this, keyword, replace, mode);
  return 0;
}

void CCommand::InitInputRequest(InputRequest* request) {
  if (CommandApp* app = TheCommandApp()) app->InitInputRequest(request);
}

// Without a frame the result is 0.
int CCommand::ShowListMenu(Point2i screen_point, std::string_view items) {
  CommandApp* app = TheCommandApp();
  CommandFrame* frame = app ? app->Frame() : nullptr;
  return frame ? frame->ShowListMenu(screen_point.x, screen_point.y, items) : 0;
}

int CCommand::EndWithMessage(int message) {
  platform::ErrorBeep();
  platform::ShowMessage(message, platform::kMbOk);
  state = 0;
  // End is virtual, so a derived command's own clean-up runs here, after the user has closed the
  // message.
  return End();
}

}  // namespace command
