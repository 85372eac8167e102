#include "commands/optcmd/optcmd_step_events.h"

#include <cstdint>
#include <string>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_request.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"

namespace command::optcmd {

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
// A 16-bit field carried in an I4: its low half, sign-extended.
int Low16(OrvOptCmdArg* args, int i) { return static_cast<std::int16_t>(I4(args, i)); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }

// The prompt as the prompt line holds it, or false for a text that is no
// UTF-8 (the step is then refused and nothing changes).
bool PromptOf(OrvOptCmdArg* args, std::string* prompt) {
  std::string cp932;
  if (!platform::TryUtf8ToCp932(*static_cast<char**>(args[0].value), &cp932)) return false;
  *prompt = platform::Cp932ToUtf8(platform::TruncateCp932(cp932, kPromptBytes));
  return true;
}

// The step of 3 and 221 from its 24 arguments: prompt, point entry, drag,
// kind, shape, a value not used, two pens, three markers, two anchors, the
// final-event flag, the polling mode and the drag-image switch.
void FillRequest(COptCommand& command, OrvOptCmdArg* args, std::string prompt) {
  InputRequest& r = command.Request;
  r.owner = &command;
  r.document = command.document();
  r.view = command.view();
  r.prompt = std::move(prompt);
  r.point_input = I2(args, 1);
  r.drag = I2(args, 2);
  r.input_kind = Low16(args, 3);
  r.shape = Low16(args, 4);
  r.pen1 = {static_cast<std::uint32_t>(I4(args, 6)), I4(args, 7), I4(args, 8)};
  r.pen2 = {static_cast<std::uint32_t>(I4(args, 9)), I4(args, 10), I4(args, 11)};
  for (int i = 0; i < 3; ++i) r.markers[i] = I4(args, 12 + i);
  r.anchor3d = {R8(args, 15), R8(args, 16), R8(args, 17)};
  r.second_anchor3d = {R8(args, 18), R8(args, 19), R8(args, 20)};
  r.anchor2d = {r.anchor3d.x, r.anchor3d.y};
  r.second_anchor2d = {r.second_anchor3d.x, r.second_anchor3d.y};
  r.final_event = I2(args, 21);
  r.poll = I2(args, 22);
  command.DragImageOn = I2(args, 23);
  r.only_view = r.only_document = 0;
  r.rubber_records = nullptr;
  r.rubber_count = 0;
}

// 3: posted to the view; without the drawing or the view the step is
// answered at once with what the request holds now.
std::int32_t PostInputStep(OptionCommandSession& session, OrvOptCmdArg* args) {
  std::string prompt;
  if (!PromptOf(args, &prompt)) return ORV_OPTCMD_REFUSED;
  COptCommand& command = CommandOf(session);
  if (!session.document_bound || !session.view_bound || !command.document() || !command.view()) {
    RequestArguments answer(command.Request, false, session.host());
    session.Invoke(ORV_OPTCMD_POINT, answer.args(), answer.count());
    return ORV_OPTCMD_DONE;
  }
  command.view()->TakeFocus();
  FillRequest(command, args, std::move(prompt));
  command.TakeDragScales();
  command.BeginStep();
  return ORV_OPTCMD_DONE;
}

// 221: answered inside this call, only by the command's view of its
// drawing; the answer stays in the request for the step-result events.
std::int32_t RunInputStep(OptionCommandSession& session, OrvOptCmdArg* args) {
  std::string prompt;
  if (!PromptOf(args, &prompt)) return ORV_OPTCMD_REFUSED;
  COptCommand& command = CommandOf(session);
  COrvaneApp* app = TheApp();
  if (!session.document_bound || !session.view_bound || !command.document() || !command.view() || !app)
    return ORV_OPTCMD_NOTHING_BOUND;
  command.view()->TakeFocus();
  FillRequest(command, args, std::move(prompt));
  command.Request.only_view = command.Request.only_document = 1;
  // The drag image starts where the cursor is.
  command.LastDragPoint = command.Request.world;
  app->RunModalInput(&command.Request);
  return ORV_OPTCMD_DONE;
}

// 222: a selection on the application's active drawing, inside this call.
// What was selected, even when the user cancelled afterwards, moves to the
// end of the drawing: its first index (-1 for none), its count and the
// result (1 selected, 2 cancelled).
std::int32_t SelectNow(OptionCommandSession&, OrvOptCmdArg* args) {
  COrvaneApp* app = TheApp();
  document::COrvaneDoc* doc = app ? app->ActiveCommandDocument() : nullptr;
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  int first = -1, count = 0;
  const int result = app->SelectPrimitivesModal(&first, &count);
  first = -1, count = 0;
  if (doc->selected_count() > 0 && doc->MoveSelectionToEnd(&first, &count) != 1) first = -1, count = 0;
  I4(args, 0) = count > 0 ? first : -1;
  I4(args, 1) = count;
  I2(args, 2) = static_cast<std::int16_t>(result);
  return ORV_OPTCMD_DONE;
}

// 263: six doubles and two values beside the step's anchors (the I2s
// sign-extended), and whether Ctrl clicks turn the drag image.
std::int32_t SetRequestExtras(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  COptCommand& command = CommandOf(session);
  for (int i = 0; i < 6; ++i) command.RequestExtraDoubles[static_cast<std::size_t>(i)] = R8(args, i);
  command.RequestExtraFields = {I2(args, 6), I2(args, 7)};
  command.CtrlRotates = I2(args, 8);
  return ORV_OPTCMD_DONE;
}

constexpr EventRow kRows[] = {
    {3, kAllGenerations, "ORV_OPTCMD_EVENT_POST_INPUT_STEP", PostInputStep, 24,
     {kStr, kI2, kI2, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kR8, kR8, kR8, kR8, kR8, kR8,
      kI2, kI2, kI2}},
    {221, kAllGenerations, "ORV_OPTCMD_EVENT_RUN_INPUT_STEP", RunInputStep, 24,
     {kStr, kI2, kI2, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kR8, kR8, kR8, kR8, kR8, kR8,
      kI2, kI2, kI2}},
    {222, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_NOW", SelectNow, 3, {kI4, kI4, kI2}},
    {263, kAllGenerations, "ORV_OPTCMD_EVENT_SET_REQUEST_EXTRAS", SetRequestExtras, 9,
     {kR8, kR8, kR8, kR8, kR8, kR8, kI2, kI2, kI2}},
};

}  // namespace

std::span<const EventRow> StepEvents() { return kRows; }

}  // namespace command::optcmd
