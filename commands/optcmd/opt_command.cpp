/*
 * Runs one plug-in session as a command. Start resets the per-run state and launches the session,
 * the event methods pack their values into argument arrays and invoke the plug-in, and End tears
 * the run down. The mouse and key arrays hold pointers to locals, so an answer written by the
 * plug-in is read back before the method returns. The drag image in RubberBandBuffer is changed in
 * place; LastDragPoint, DragAngle and the two drag scales record what has been applied to it or is
 * still due, and must change together with it.
 */
#include "commands/optcmd/opt_command.h"

#include <cmath>

#include "app/point_input_result.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "command/command_view.h"
#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/optcmd_dialog_events.h"
#include "commands/optcmd/optcmd_drawing_events.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_generation_layouts.h"
#include "commands/optcmd/optcmd_geometry_events.h"
#include "commands/optcmd/optcmd_input_events.h"
#include "commands/optcmd/optcmd_numbered_events.h"
#include "commands/optcmd/optcmd_request.h"
#include "commands/optcmd/optcmd_search_events.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_clip_events.h"
#include "commands/optcmd/optcmd_primitive_events.h"
#include "commands/optcmd/optcmd_service_events.h"
#include "commands/optcmd/optcmd_setup_events.h"
#include "commands/optcmd/optcmd_step_events.h"
#include "commands/optcmd/optcmd_view_events.h"
#include "commands/optcmd/optcmd_window_events.h"
#include "command/record_drawing.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "geometry/record_transform.h"
#include "platform/user_services.h"

namespace command::optcmd {

COptCommand::COptCommand() {
  // The static initializer runs once per process, at the first construction. The comma operator
  // fixes the order of the installs, left to right, and the closing true is the value stored.
  static const bool installed =
      (InstallEventRows(SettingAndSetupEvents()), InstallEventRows(RecordBufferEvents()),
       InstallEventRows(ServiceEvents()), InstallEventRows(PrimitiveEvents()),
       InstallEventRows(PrimitiveListEvents()), InstallEventRows(NumberedValueEvents()),
       InstallEventRows(GeometryEvents()), InstallEventRows(InputEvents()),
       InstallEventRows(DrawingEvents()), InstallEventRows(PointListEvents()),
       InstallEventRows(SearchEvents()), InstallEventRows(StepEvents()),
       InstallEventRows(ViewEvents()), InstallEventRows(DialogEvents()),
       InstallEventRows(WindowAndDrawingEvents()), InstallEventRows(ClipEvents()),
       InstallEventRows(GenerationLayoutEvents()), true);
  (void)installed;
  session_.owner = this;
  // The plug-in ending its own run ends the command.
  session_.on_ended = [this] {
    // started_ is still false while the plug-in is being created, so an end in that phase is left
    // to the check at the close of Start. ending_ keeps End from being entered again when its own
    // RequestEnd triggers this callback.
    if (started_ && !ending_) End();
  };
}

int COptCommand::Start(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // A new run starts with an empty drag image, record buffer and point list
  // (the banks and strings are kept).
  RubberBandBuffer.Clear();
  CommandRecordBuffer.Clear();
  PointList.Clear();
  CurrentRayTraceView = nullptr;
  DragAngle = 0.0;
  LastDragPoint = {};
  DragScaleA = DragScaleB = 1.0;
  DrafterApplied = FollowDrafter = FollowScale = 0;
  DebugOutputMode = 0;
  DebugLogPath.clear();
  // The texts and numbers the run builds take the text setting of its start.
  if (command::CommandApp* app = command::TheCommandApp())
    TextSetting = app->CurrentTextSetting().style;
  // The base class has already been started here, so this exit and the failing one below go
  // through End to close it again.
  if (ProgId.empty()) {
    End();
    return kEmptyProgId;
  }
  InitInputRequest(&Request);
  int result = session_.Start(ProgId, Path);
  // A single retry, for a failed load alone. An empty path from Reregister keeps kNotLoaded as the
  // result.
  if (result == kNotLoaded && Reregister) {
    Path = Reregister();
    if (!Path.empty()) result = session_.Start(ProgId, Path);
  }
  if (result == kUnknownGeneration)
    platform::UserServices().MessageBox(kNewerProgramNeeded, "", platform::kMbOk);
  if (result != kStarted) {
    End();
    return result;
  }
  InterfaceVersion = session_.interface_version();
  started_ = true;
  // A plug-in that ended itself while being created ends the command now.
  if (!session_.running()) End();
  return kStarted;
}

int COptCommand::End() {
  if (ending_) return 0;
  ending_ = true;
  started_ = false;
  session_.RequestEnd();
  // The run's own records go; the view must not keep drawing them.
  Request.rubber_records = nullptr;
  Request.rubber_count = 0;
  RubberBandBuffer.Clear();
  CommandRecordBuffer.Clear();
  PointList.Clear();
  WaitCursors.clear();
  debug_window_.Close();
  const int result = CCommand::End();
  ending_ = false;
  return result;
}

void COptCommand::ExitControls() { session_.RequestExit(); }

void COptCommand::BeginStep() { StartInput(&Request); }

void COptCommand::AddDebugLine(std::string_view text) { debug_window_.AddLine(text); }

bool COptCommand::AllValuesForRubberBand() const {
  // RescaleDragImage uses the same test to choose between unit factor and scale factor, so a
  // change here alters both the value list and the drag scaling.
  return session_.generation() == Generation::kV130 || session_.generation() == Generation::kV300;
}

void COptCommand::OnPoint(CommandView* view) {
  if (!session_.running()) return;
  SetView(view);
  if (view) SetDocument(view->Document());
  constexpr std::uint32_t kCtrl = 0x8;
  if (DragImageOn && CtrlRotates && (Request.flags & kCtrl)) {
    // The click turns the drag image and the same step is asked again.
    const double step = TheCommandApp() ? TheCommandApp()->CtrlRAngle() : 45.0;
    DragAngle += Request.button == 2 ? -step : step;
    // std::fmod keeps the sign of its first operand, hence the lift below: 0 - 45 gives -45 and
    // becomes 315, while 330 + 45 gives 375 and becomes 15.
    DragAngle = std::fmod(DragAngle, 360.0);
    if (DragAngle < 0) DragAngle += 360.0;
    UpdateDragImage(view);
    BeginStep();
    return;
  }
  if (DragImageOn) UpdateDragImage(view);
  RequestArguments arguments(Request, false, session_.host());
  session_.Invoke(ORV_OPTCMD_POINT, arguments.args(), arguments.count());
}

void COptCommand::UpdateRubberBand() {
  if (!session_.running() || !view() || !document()) return;
  if (!DragImageOn) {
    const bool all = AllValuesForRubberBand();
    RequestArguments arguments(Request, all, session_.host());
    session_.Invoke(all ? ORV_OPTCMD_RUBBER_BAND_ALL : ORV_OPTCMD_RUBBER_BAND, arguments.args(), arguments.count());
    return;
  }
  UpdateDragImage(view());
}

void COptCommand::UpdateDragImage(CommandView* view) {
  Request.rubber_records = RubberBandBuffer.data();
  Request.rubber_count = RubberBandBuffer.count();
  if (RubberBandBuffer.empty()) return;
  constexpr std::uint32_t kCtrl = 0x8;
  Point3d target = Request.world;
  // With Ctrl held, the raw cursor pixel is mapped to the drawing instead of taking the step's
  // world point, and z becomes 0.
  if ((Request.flags & kCtrl) && view) {
    const Point2d p = view->ScreenToWorld(Request.cursor.x, Request.cursor.y);
    target = {p.x, p.y, 0.0};
  }
  geometry::PrimitiveRecord* records = RubberBandBuffer.data();
  const int count = RubberBandBuffer.count();
  geometry::MovePrimitives(records, count, target.x - LastDragPoint.x, target.y - LastDragPoint.y,
                           target.z - LastDragPoint.z);
  RescaleDragImage(target);
  if (DragAngle != 0.0) {
    const double radians = DragAngle * 3.14159265358979323846 / 180.0;
    geometry::RotatePrimitives(records, count, target.x, target.y, target.z, DragAngle, std::cos(radians),
                               std::sin(radians));
  }
  LastDragPoint = target;
  DragAngle = 0.0;
}

void COptCommand::RescaleDragImage(Point3d about) {
  const fileio::DrawingSettings* file = DrawingFileSettings(document());
  if (!file) return;
  // Generations 1 and 3 follow the unit factor, 2 and 4 the scale factor.
  const bool unit = !AllValuesForRubberBand();
  // A reference, so the assignment at the end updates the member itself. With built_for 2.0 and a
  // new factor of 3.0 the image grows by 1.5, and the next call finds both equal and returns. A
  // zero, negative or non-finite factor leaves image and member alone.
  double& built_for = unit ? DragScaleA : DragScaleB;
  const double factor = unit ? file->unit_factor : file->entry_scale_factor;
  if (factor == built_for || !std::isfinite(factor) || factor <= 0.0 || built_for <= 0.0) return;
  const double s = factor / built_for;
  geometry::ScalePrimitives(RubberBandBuffer.data(), RubberBandBuffer.count(), about.x, about.y, about.z, s, s, s,
                            unit ? 1 : 0);
  built_for = factor;
}

// Declares the present scale factor as already applied without touching the records, so
// RescaleDragImage reacts to later changes of it. DragScaleA keeps its old value unless
// FollowScale is 1, and the unit factor is then still compared with that old value.
void COptCommand::TakeDragScales() {
  const fileio::DrawingSettings* file = DrawingFileSettings(document());
  if (!file) return;
  DragScaleB = file->entry_scale_factor;
  if (FollowScale == 1) DragScaleA = file->unit_factor;
}

int COptCommand::OnSelectionDone(int result, CommandView* view) {
  if (!session_.running()) return 0;
  SetView(view);
  std::int16_t done = static_cast<std::int16_t>(result);
  std::int32_t selected = document() ? document()->selected_count() : 0;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I2, 0, &done}, {ORV_OPTCMD_I4, 0, &selected}};
  session_.Invoke(ORV_OPTCMD_SELECTION_DONE, args, 2);
  return 0;
}

void COptCommand::OnInputDone(int result, CommandView* view) {
  if (!session_.running()) return;
  SetView(view);
  // Per reference pick the client pixel it was clicked at, then the picks'
  // drawing points, as the application's point input kept them.
  const PointInputResult& picks = LastPointInputResult();
  // values[0] is the result and pick i takes slots 1+2i and 2+2i: the third pick (i = 2) lands in
  // values[5] and values[6], its point in points[4] and points[5]. The arguments then run 0-6 as
  // integers and 7-12 as doubles.
  std::int32_t values[7] = {result};
  double points[6] = {};
  for (int i = 0; i < 3; ++i) {
    values[1 + 2 * i] = picks.cursor[i].x;
    values[2 + 2 * i] = picks.cursor[i].y;
    points[2 * i] = picks.world[i].x;
    points[2 * i + 1] = picks.world[i].y;
  }
  OrvOptCmdArg args[13];
  for (int i = 0; i < 7; ++i) args[i] = {ORV_OPTCMD_I4, 0, &values[i]};
  for (int i = 0; i < 6; ++i) args[7 + i] = {ORV_OPTCMD_R8, 0, &points[i]};
  session_.Invoke(ORV_OPTCMD_INPUT_DONE, args, 13);
}

int COptCommand::Resume(CommandView* view, COrvaneDoc* document, int mode) {
  const int result = CCommand::Resume(view, document, mode);
  std::int32_t resume_mode = mode;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &resume_mode}};
  session_.Invoke(ORV_OPTCMD_RESUME, args, 1);
  return result;
}

void COptCommand::DrawBank(int bank, void* dc, CommandView* view) {
  // The default bank number -1 means no bank and ends here, as does a view that shows another
  // drawing.
  if (bank < 0 || bank >= kRecordBankCount || !view || !document() || view->Document() != document()) return;
  auto* drawing = dynamic_cast<OwnColourRecordDrawing*>(view);
  if (!drawing) return;
  CommandRecordBanks[static_cast<std::size_t>(bank)].ForEachPrimitive(
      [&](const geometry::PrimitiveRecord* head, int count) { drawing->DrawRecordsInOwnColours(dc, head, count); });
}

int COptCommand::Mouse(std::int32_t method, unsigned flags, int x, int y) {
  if (!session_.running()) return 0;
  // result goes in as x and is handed to the plug-in by address; whatever stands there after
  // Invoke is the return value, so an untouched answer gives x back.
  std::int32_t f = static_cast<std::int32_t>(flags), px = x, py = y, result = x;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &f}, {ORV_OPTCMD_I4, 0, &px}, {ORV_OPTCMD_I4, 0, &py},
                         {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(method, args, 4);
  return result;
}

int COptCommand::OnMouseWheel(unsigned flags, int delta, int x, int y) {
  if (!session_.running()) return 0;
  std::int32_t f = static_cast<std::int32_t>(flags), px = x, py = y, result = x;
  std::int16_t d = static_cast<std::int16_t>(delta);
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &f}, {ORV_OPTCMD_I2, 0, &d}, {ORV_OPTCMD_I4, 0, &px},
                         {ORV_OPTCMD_I4, 0, &py}, {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(ORV_OPTCMD_MOUSE_WHEEL, args, 5);
  return result;
}

int COptCommand::Key(std::int32_t method, unsigned key, unsigned repeat, unsigned flags) {
  if (!session_.running()) return 0;
  std::int32_t k = static_cast<std::int32_t>(key), r = static_cast<std::int32_t>(repeat),
               f = static_cast<std::int32_t>(flags), result = f;
  OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &k}, {ORV_OPTCMD_I4, 0, &r}, {ORV_OPTCMD_I4, 0, &f},
                         {ORV_OPTCMD_I4, 0, &result}};
  session_.Invoke(method, args, 4);
  return result;
}

}  // namespace command::optcmd
