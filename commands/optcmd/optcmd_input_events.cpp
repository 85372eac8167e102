#include "commands/optcmd/optcmd_input_events.h"

#include <cstdio>
#include <string>

#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_request.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"

namespace command::optcmd {

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kStr = ORV_OPTCMD_STR;
// The longest debug line written to the log, in CP932 bytes.
constexpr std::size_t kDebugLineBytes = 1023;

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
document::COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}

// 2: the selection comes back through the selection method; without a
// drawing at once, cancelled with nothing selected.
std::int32_t RequestSelection(OptionCommandSession& session, OrvOptCmdArg*) {
  COptCommand& command = CommandOf(session);
  if (document::COrvaneDoc* doc = DrawingOf(session)) {
    doc->set_selected_count(0);
    command.RequestSelection();
    return ORV_OPTCMD_DONE;
  }
  std::int16_t result = 2;
  std::int32_t selected = 0;
  OrvOptCmdArg answer[] = {{kI2, 0, &result}, {kI4, 0, &selected}};
  session.Invoke(ORV_OPTCMD_SELECTION_DONE, answer, 2);
  return ORV_OPTCMD_DONE;
}

// 235: count and kind (1 for any non-zero I2); without a drawing the input
// method answers at once, cancelled, every other value 0.
std::int32_t RequestPoints(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  const std::int32_t count = *static_cast<std::int32_t*>(args[0].value);
  const int kind = *static_cast<std::int16_t*>(args[1].value) != 0 ? 1 : 0;
  if (DrawingOf(session)) {
    command.RequestPoints(count, kind);
    return ORV_OPTCMD_DONE;
  }
  std::int32_t values[7] = {2, 0, 0, 0, 0, 0, 0};
  double points[6] = {};
  OrvOptCmdArg answer[13];
  for (int i = 0; i < 7; ++i) answer[i] = {kI4, 0, &values[i]};
  for (int i = 0; i < 6; ++i) answer[7 + i] = {ORV_OPTCMD_R8, 0, &points[i]};
  session.Invoke(ORV_OPTCMD_INPUT_DONE, answer, 13);
  return ORV_OPTCMD_DONE;
}

// 4: the drag image goes and the step's values return to their defaults.
std::int32_t ClearDragImage(OptionCommandSession& session, OrvOptCmdArg*) {
  COptCommand& command = CommandOf(session);
  command.RubberBandBuffer.Clear();
  command.InitInputRequest(&command.Request);
  command.Request.rubber_records = nullptr;
  command.Request.rubber_count = 0;
  command.LastDragPoint = {};
  command.DragScaleA = command.DragScaleB = 1.0;
  return ORV_OPTCMD_DONE;
}

// 223: to the log file while debug output is on ("<br>", the line, CR LF;
// a file that cannot be opened loses the line), else to the Debug Print
// window.
std::int32_t DebugLine(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  const char* utf8 = *static_cast<char**>(args[0].value);
  if (command.DebugOutputMode != 1 || command.DebugLogPath.empty()) {
    command.AddDebugLine(utf8);
    return ORV_OPTCMD_DONE;
  }
  std::string line;
  if (!platform::TryUtf8ToCp932(utf8, &line)) return ORV_OPTCMD_REFUSED;
  line = "<br>" + std::string(platform::TruncateCp932(line, kDebugLineBytes)) + "\r\n";
  if (std::FILE* file = std::fopen(command.DebugLogPath.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
  return ORV_OPTCMD_DONE;
}

// --- The view's drafter and projection, and its constraints and turns.

CommandView* ViewOf(OptionCommandSession& session) {
  return session.view_bound ? CommandOf(session).view() : nullptr;
}
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

#define ORV_VIEW_OR_UNBOUND              \
  CommandView* view = ViewOf(session);   \
  if (!view) return ORV_OPTCMD_NOTHING_BOUND

std::int32_t DrafterIsOn(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  *static_cast<std::int16_t*>(args[0].value) = view->DrafterOn() ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t DrafterAngle(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  R8(args, 0) = view->DrafterAngle();
  return ORV_OPTCMD_DONE;
}
std::int32_t ProjectionKind(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  *static_cast<std::int32_t*>(args[0].value) = view->Projection();
  return ORV_OPTCMD_DONE;
}
// 190 and 191: a point into the drafter's frame and back.
template <bool kToView>
std::int32_t Turn(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  const Point3d p{R8(args, 0), R8(args, 1), 0.0};
  const Point3d q = kToView ? view->RotateToView(p) : view->RotateToWorld(p);
  R8(args, 2) = q.x, R8(args, 3) = q.y;
  return ORV_OPTCMD_DONE;
}
// 193 and 194: the second point made horizontal or vertical, or put on a
// 45-degree direction from the first.
template <bool kOrtho>
std::int32_t Constrain(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_VIEW_OR_UNBOUND;
  const Point3d anchor{R8(args, 0), R8(args, 1), 0.0}, p{R8(args, 2), R8(args, 3), 0.0};
  const Point3d q = kOrtho ? view->ConstrainOrtho(anchor, p) : view->Constrain45(anchor, p);
  R8(args, 4) = q.x, R8(args, 5) = q.y;
  return ORV_OPTCMD_DONE;
}
#undef ORV_VIEW_OR_UNBOUND

std::int32_t Ignore(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_DONE; }

// 318: the answered step as the point method receives it (screen values,
// the eight coordinate values, button, key flags, key code, typed text).
std::int32_t StepResult(OptionCommandSession& session, OrvOptCmdArg* args) {
  RequestArguments step(CommandOf(session).Request, false, session.host());
  OrvOptCmdArg* from = step.args();
  for (int i = 0; i < 16; ++i) {
    if (args[i].type == ORV_OPTCMD_R8) *static_cast<double*>(args[i].value) = *static_cast<double*>(from[i].value);
    else *static_cast<std::int32_t*>(args[i].value) = *static_cast<std::int32_t*>(from[i].value);
  }
  return ReplaceString(args, 16, *static_cast<char**>(from[16].value)) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}
// 300: with a view bound, 1 puts the busy cursor up once more, any other
// value takes one down.
std::int32_t BusyCursor(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!ViewOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  std::vector<std::unique_ptr<platform::WaitCursor>>& cursors = CommandOf(session).WaitCursors;
  if (*static_cast<std::int16_t*>(args[0].value) == 1) {
    cursors.push_back(std::make_unique<platform::WaitCursor>());
  } else if (!cursors.empty()) {
    cursors.pop_back();
  }
  return ORV_OPTCMD_DONE;
}

// 264: coordinate values 1, 2, 3, 4, 7, 10, 13, 16 and 17 to 22.
std::int32_t StepCoordinates(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::array<double, 22> v = CoordinateValues(CommandOf(session).Request);
  constexpr int kNumbers[14] = {1, 2, 3, 4, 7, 10, 13, 16, 17, 18, 19, 20, 21, 22};
  for (int k = 0; k < 14; ++k) R8(args, k) = v[static_cast<std::size_t>(kNumbers[k] - 1)];
  return ORV_OPTCMD_DONE;
}

constexpr std::int32_t kR8 = ORV_OPTCMD_R8;

constexpr EventRow kRows[] = {
    {300, kAllGenerations, "ORV_OPTCMD_EVENT_BUSY_CURSOR", BusyCursor, 1, {kI2}},
    {264, kAllGenerations, "ORV_OPTCMD_EVENT_GET_STEP_COORDINATES", StepCoordinates, 14,
     {kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8}},
    {318, kAllGenerations, "ORV_OPTCMD_EVENT_GET_STEP_RESULT", StepResult, 17,
     {kI4, kI4, kI4, kI4, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kI4, kI4, kI4, kI4, kStr}},
    {182, kAllGenerations, "ORV_OPTCMD_EVENT_IS_DRAFTER_ON", DrafterIsOn, 1, {kI2}},
    {184, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_184", Ignore, 2, {kR8, kR8}},
    {185, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_185", Ignore, 2, {kR8, kR8}},
    {186, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAFTER_ANGLE", DrafterAngle, 1, {kR8}},
    {188, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PROJECTION", ProjectionKind, 1, {kI4}},
    {190, kAllGenerations, "ORV_OPTCMD_EVENT_ROTATE_TO_VIEW", Turn<true>, 4, {kR8, kR8, kR8, kR8}},
    {191, kAllGenerations, "ORV_OPTCMD_EVENT_ROTATE_TO_WORLD", Turn<false>, 4, {kR8, kR8, kR8, kR8}},
    {192, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_192", Ignore, 4, {kR8, kR8, kR8, kR8}},
    {193, kAllGenerations, "ORV_OPTCMD_EVENT_CONSTRAIN_ORTHO", Constrain<true>, 6, {kR8, kR8, kR8, kR8, kR8, kR8}},
    {194, kAllGenerations, "ORV_OPTCMD_EVENT_CONSTRAIN_45", Constrain<false>, 6, {kR8, kR8, kR8, kR8, kR8, kR8}},
    {2, kAllGenerations, "ORV_OPTCMD_EVENT_REQUEST_SELECTION", RequestSelection, 0, {}},
    {4, kAllGenerations, "ORV_OPTCMD_EVENT_CLEAR_DRAG_IMAGE", ClearDragImage, 0, {}},
    {223, kAllGenerations, "ORV_OPTCMD_EVENT_DEBUG_LINE", DebugLine, 1, {kStr}},
    {235, kAllGenerations, "ORV_OPTCMD_EVENT_REQUEST_POINTS", RequestPoints, 2, {kI4, kI2}},
};

}  // namespace

std::span<const EventRow> InputEvents() { return kRows; }

}  // namespace command::optcmd
