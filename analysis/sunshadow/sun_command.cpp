/*
 * Runs the sun-shadow command as a small state machine: stage_ names the dialog to show,
 * ShowOptionDialog opens it, and OptionDialogClosed reads its outcome to change stage, start a
 * pick or calculate. Layer and style picks come back through OnInputDone, while clicks for
 * measurement points and for placing a chart or sheet come back through OnPoint, with request_
 * carrying the input. Start must run first, because it loads the settings and creates the dialogs
 * that the other steps dereference. Calculations copy settings and collected shapes into a
 * request, run through CalculationRunner or the progress window, and write to the drawing after
 * success. Charts and sheets are laid out once in preview_ and re-derived into placed_ as the
 * cursor moves.
 */
#include "analysis/sunshadow/sun_command.h"

#include <cmath>

#include "analysis/sunshadow/shadow_shapes.h"
#include "analysis/sunshadow/sun_chart.h"
#include "analysis/sunshadow/sun_progress.h"
#include "analysis/sunshadow/sun_sheet.h"
#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "platform/settings_store.h"
#include "app/style_dialog_host.h"
#include "app/text_style.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "platform/cp932.h"
#include "geometry/format_double.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace analysis::sunshadow {
namespace {

constexpr int kMsgTimeError = 49218, kMsgEqualError = 49219, kMsgChartError = 49220;
constexpr int kMsgSheetPrompt = 49239, kMsgChartPrompt = 49254;
// Serves twice: as the prompt before any point is computed, and as the leading words of the result
// text that OnPoint builds.
const char* const kPointPrompt = "測定点";
// The chart's progress window shows only for more buildings than this.
constexpr std::size_t kChartQuietPolygons = 200;

// Puts the answer code in place of the first %d of the message; a text without %d is shown
// unchanged. With "error %d" and answer 3 the box reads "error 3".
void ShowError(int message, int answer) {
  std::string text(platform::MessageText(message));
  const auto at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(answer));
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

CSun::CSun() {
  settings_.time_style = MakeDefaultTextStyle();
  settings_.equal_style = MakeDefaultTextStyle();
}
// Defaulted here and not in the header, because the header just forward-declares
// AppStyleDialogHost and CTextSizeDlg, and unique_ptr needs the complete types to delete them.
CSun::~CSun() = default;

// One runner is shared by the whole process, not held per command. It starts empty, and an empty
// runner makes the calculations go through RunWithProgress; a runner set here stays in force until
// it is replaced.
CSun::Runner& CSun::CalculationRunner() {
  static Runner runner;
  return runner;
}

// The pointer stays owned by this object and is null until the first valid Start has created the
// dialogs.
SunDialog* CSun::MainDialog() {
  if (mode() == 0) return time_dialog_.get();
  if (mode() == 2) return chart_dialog_.get();
  return equal_dialog_.get();
}

// Returns a reference into settings_, so that assigning to the result, as OptionDialogClosed does,
// changes the style of the running mode directly.
document::TextStyle& CSun::ModeStyle() {
  return mode() == 0 ? settings_.time_style : mode() == 1 ? settings_.equal_style
                                                          : settings_.chart_style;
}

// Must select by the same modes as ModeStyle, since the style and its index are written as a pair.
int& CSun::ModeStyleIndex() {
  return mode() == 0 ? settings_.time_style_index
                     : mode() == 1 ? settings_.equal_style_index : settings_.chart_style_index;
}

int CSun::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  command::CommandApp* app = command::TheCommandApp();
  if (!document || !app) return 0;
  // The base class has already started by now, so a bad mode has to leave through End and not by a
  // plain return.
  if (mode < 0 || mode > 2) {
    platform::ErrorBeep();
    return End();
  }
  // The order matters: the profile's conditions come first, then conditions kept in the drawing
  // replace the texts, and the numbers are read again from those texts. Without that second
  // reading the numbers would still belong to the profile's texts.
  LoadConditionSettings(app->CommandProfile(), TodayText(), &settings_);
  if (LoadSharedConditions(*document, &settings_.texts)) ReadConditionNumbers(&settings_);
  LoadPlaneSettings(app->CommandProfile(), &settings_);
  if (mode == 0) {
    LoadTimeSettings(app->CommandProfile(), &settings_);
    LoadSheetSettings(app->CommandProfile(), &settings_);
  } else if (mode == 1) {
    LoadEqualSettings(app->CommandProfile(), &settings_);
  } else {
    LoadChartSettings(app->CommandProfile(), &settings_);
  }
  // The time dialog stands for the whole set: the dialogs are created together on the first start
  // and reused on later ones.
  if (!time_dialog_) {
    time_dialog_ = std::make_unique<CSunTimeDlg>(settings_);
    equal_dialog_ = std::make_unique<CSunEqualDlg>(settings_);
    chart_dialog_ = std::make_unique<CSunChartDlg>(settings_);
    result_dialog_ = std::make_unique<CSunChartResultDlg>(settings_);
    sheet_dialog_ = std::make_unique<CSunSheetDlg>(settings_);
    host_ = std::make_unique<AppStyleDialogHost>();
    // The size dialog is built on *host_, so the host must exist first. The member order in the
    // class also destroys the dialog before the host.
    size_dialog_ = std::make_unique<text::CTextSizeDlg>(*host_);
  }
  host_->drawing = document;
  // Remembers the drawing the points belong to. A chart can be placed in another drawing, but
  // DrawOver and PlaceChart still need this one for the marks and numbers.
  start_document_ = document;
  // From here on, state left by an earlier run is dropped, so that a stale stage or pick can't
  // steer the first dialog.
  FreeChart();
  placing_ = false;
  preview_.clear();
  placed_.clear();
  stage_ = 0;
  text_size_return_ = 0;
  pick_ = kRequestNone;
  style_pick_ = text::kPickNone;
  RequestOptionDialog();
  return 0;
}

// Drops the chart before the base class ends the command, since FreeChart repaints through view().
// Settings and dialogs are kept for a later Start.
int CSun::End() {
  stage_ = 0;
  pick_ = kRequestNone;
  placing_ = false;
  preview_.clear();
  placed_.clear();
  FreeChart();
  return CCommand::End();
}

void CSun::FreeChart() {
  // Has to be decided before the points are cleared, as the test reads them. The repaint comes
  // after clearing, so that DrawOver finds no points and the old marks vanish.
  const bool marks = !chart_.points.empty() && settings_.measure_point == 0;
  chart_.points.clear();
  chart_shapes_ = {};
  picking_points_ = false;
  if (marks) RedrawPointMarks();
}

void CSun::RedrawPointMarks() {
  // The marks are drawn over every repaint of the views (DrawOver).
  if (command::CommandView* v = view()) v->InvalidateView();
}

// Chooses the dialog by stage_ alone, so callers set the stage before RequestOptionDialog. The
// dialogs' drawing pointers and chart result are refreshed on each showing because they may have
// changed since the last one.
int CSun::ShowOptionDialog() {
  if (stage_ == kStageTextSize) {
    text::CTextSizeDlg& d = *size_dialog_;
    d.Options = 0;
    d.StyleIndex = ModeStyleIndex();
    d.Style = ModeStyle();
    // Cleared so that a pick requested in an earlier showing isn't taken for a new one when the
    // dialog closes.
    d.PickRequest = text::kPickNone;
    if (d.Create(this)) d.ShowWindow(true);
    return 0;
  }
  if (stage_ == kStageChart) {
    CSunChartResultDlg& d = *result_dialog_;
    d.document = document();
    d.result = &chart_;
    d.start_hour = settings_.start;
    d.end_hour = settings_.end;
    if (d.Create(this)) d.ShowWindow(true);
    return 0;
  }
  if (stage_ == kStageSheet) {
    CSunSheetDlg& d = *sheet_dialog_;
    d.document = document();
    d.current_colour = document() ? document()->current_attributes().color : 1;
    if (d.Create(this)) d.ShowWindow(true);
    return 0;
  }
  SunDialog* dialog = MainDialog();
  if (!dialog) return 0;
  dialog->document = document();
  if (dialog->Create(this)) dialog->ShowWindow(true);
  return 0;
}

// A result of 1 means the dialog was accepted; anything else is a cancel. Cancelling steps back
// from the text size dialog and the sheet, but ends the command from the main dialog and, unless a
// recalculation is asked for, from the chart results.
int CSun::OptionDialogClosed(int result) {
  command::CommandApp* app = command::TheCommandApp();
  if (stage_ == kStageTextSize) {
    // The text size dialog can be reached from the main dialog and from the chart results, so the
    // stage to go back to is saved when it is opened.
    const int back = text_size_return_;
    if (result != 1) {
      stage_ = back;
      RequestOptionDialog();
      return 0;
    }
    text::CTextSizeDlg& d = *size_dialog_;
    // Stored before a pick is started, because the pick then changes this style in place and the
    // dialog is filled from it again.
    ModeStyle() = d.Style;
    ModeStyleIndex() = d.StyleIndex;
    style_pick_ = d.PickRequest;
    // When the reference pick has started, stage_ stays at the text size dialog, so OnInputDone
    // brings the same dialog back with the picked value.
    if (style_pick_ != text::kPickNone &&
        commands::annotation::RequestStyleReference(*this, style_pick_)) {
      return 0;
    }
    style_pick_ = text::kPickNone;
    // The labels are wanted once their size was set.
    if (mode() == 0) settings_.time_str = 1;
    if (mode() == 1) settings_.equal_str = 1;
    stage_ = back;
    RequestOptionDialog();
    return 0;
  }
  if (stage_ == kStageChart) {
    CSunChartResultDlg& d = *result_dialog_;
    if (result != 1) {
      // Read before FreeChart and the stage change; it separates going back to the main dialog for
      // new settings from leaving the command.
      const bool again = d.recalculate;
      FreeChart();
      if (!again) return End();
      stage_ = kStageMain;
      RequestOptionDialog();
      return 0;
    }
    if (d.request == CSunChartResultDlg::kTextSize) {
      text_size_return_ = kStageChart;
      stage_ = kStageTextSize;
      RequestOptionDialog();
      return 0;
    }
    if (d.request == CSunChartResultDlg::kPickLayer) {
      pick_ = kRequestChartLayer;
      RequestPoints(1, 0);
      return 0;
    }
    if (app) SaveChartSettings(app->CommandProfile(), settings_);
    if (!BuildChartPreview()) {
      FreeChart();
      return End();
    }
    // Must be set before BeginStep, which uses it to choose between the dragged preview and the
    // prompt for a measurement point.
    placing_ = true;
    BeginStep();
    return 0;
  }
  if (stage_ == kStageSheet) {
    CSunSheetDlg& d = *sheet_dialog_;
    if (result != 1) {
      stage_ = kStageMain;
      RequestOptionDialog();
      return 0;
    }
    if (d.request != CSunSheetDlg::kNone) {
      pick_ = d.request == CSunSheetDlg::kPickTextLayer ? kRequestSheetTextLayer
                                                         : kRequestSheetLineLayer;
      RequestPoints(1, 0);
      return 0;
    }
    if (app) SaveSheetSettings(app->CommandProfile(), settings_);
    if (!BuildSheetPreview()) return End();
    placing_ = true;
    BeginStep();
    return 0;
  }
  // What remains is the main dialog. Its requests for other dialogs or layer picks are served
  // first; with none left, the accepted dialog means calculate.
  if (result != 1) return End();
  SunDialog* dialog = MainDialog();
  const int request = dialog ? dialog->request : kRequestNone;
  if (request == kRequestTextSize) {
    text_size_return_ = kStageMain;
    stage_ = kStageTextSize;
    RequestOptionDialog();
    return 0;
  }
  if (request == kRequestSheet) {
    stage_ = kStageSheet;
    RequestOptionDialog();
    return 0;
  }
  if (request == kRequestPlaneLayer || request == kRequestLineLayer ||
      request == kRequestPointLayer) {
    pick_ = request;
    RequestPoints(1, 0);
    return 0;
  }
  if (mode() == 2) {
    StartChart();
    return 0;
  }
  // Modes 0 and 1 end the command whatever RunDiagram answers, cancelled and failed runs included.
  RunDiagram();
  return End();
}

// Saves the settings to the profile and the condition texts to the drawing before calculating, so
// they are kept even when the calculation is cancelled. Mode 2 stops after saving; StartChart
// calls it for that alone and computes the chart itself.
int CSun::RunDiagram() {
  command::CommandApp* app = command::TheCommandApp();
  document::COrvaneDoc* doc = document();
  if (!app || !doc) return -1;
  SaveConditionSettings(app->CommandProfile(), settings_);
  SavePlaneSettings(app->CommandProfile(), settings_);
  if (mode() == 0) {
    SaveTimeSettings(app->CommandProfile(), settings_);
  } else if (mode() == 1) {
    SaveEqualSettings(app->CommandProfile(), settings_);
  } else {
    SaveChartSettings(app->CommandProfile(), settings_);
  }
  StoreSharedConditions(*doc, settings_.texts);
  if (mode() == 2) return 0;
  return mode() == 0 ? CalculateTimeShadow() : CalculateEqualShadow();
}

void CSun::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : this->view();
  // A cancelled pick changes no setting: both pending picks are cleared and the dialog of the
  // unchanged stage returns.
  if (result != 1) {
    pick_ = kRequestNone;
    style_pick_ = text::kPickNone;
    RequestOptionDialog();
    return;
  }
  // Layer picks are handled before style picks, and PickLayer asks for the dialog itself, hence
  // the return.
  if (pick_ != kRequestNone) {
    PickLayer(v);
    return;
  }
  if (stage_ == kStageTextSize && style_pick_ != text::kPickNone) {
    document::TextStyle& style = ModeStyle();
    int& index = ModeStyleIndex();
    if (style_pick_ == text::kPickWholeStyle) {
      command::CommandApp* app = command::TheCommandApp();
      command::CommandPicks* picks = v ? v->Picks() : nullptr;
      const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
      const int found = picks && document() ? picks->PickText({p.x, p.y}) : -1;
      document::TextStyle picked{};
      std::string raw;
      double rotation = 0, value = 0;
      std::uint16_t origin = 0;
      std::int8_t style_index = -1;
      if (found < 0 || !document::GetTextAttributes(*document(), found, &picked, &raw, nullptr,
                                                    &rotation, &origin, &style_index, &value)) {
        platform::ErrorBeep();
        // style_pick_ is still set here, so the repeated input comes back to this branch. The
        // attributes went into a local copy, so a miss leaves the style in use untouched.
        RequestPoints(1, 0);
        return;
      }
      style = picked;
      index = style_index;
    } else {
      commands::annotation::MeasureStyleValue(style_pick_, v, document(), &style);
    }
    style_pick_ = text::kPickNone;
  }
  RequestOptionDialog();
}

// Takes the layer of the picked entity for the setting named by pick_ and also switches that
// setting's option on, so the user needn't tick it. A miss beeps and asks again with pick_ kept.
void CSun::PickLayer(command::CommandView* view) {
  command::CommandApp* app = command::TheCommandApp();
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
  int member = -1;
  const int index = picks && document()
                        ? picks->PickEntity(command::ShownPointOfDrawing(*view, {p.x, p.y}), &member)
                        : -1;
  const geometry::PrimitiveRecord* record = index >= 0 ? document()->RecordAt(index) : nullptr;
  if (!record) {
    platform::ErrorBeep();
    RequestPoints(1, 0);
    return;
  }
  // Keeps the layer within 1 to 255: a record on layer 0 gives 1, and 255 stays as it is.
  const int layer = std::clamp(record->layer(), 1, 255);
  if (pick_ == kRequestPlaneLayer) {
    settings_.plane_layer = layer;
    settings_.measure_plane = 1;
  } else if (pick_ == kRequestPointLayer) {
    settings_.point_layer = layer;
    settings_.measure_point = 1;
  } else if (pick_ == kRequestChartLayer) {
    settings_.chart_layer = layer;
    settings_.chart_attr = 1;
  } else if (pick_ == kRequestSheetTextLayer) {
    settings_.sheet_text_layer = layer;
    settings_.sheet_text_layer_attr = 1;
  } else if (pick_ == kRequestSheetLineLayer) {
    settings_.sheet_line_layer = layer;
    // The remaining request is the line layer of a diagram, and the mode tells which of the two
    // diagrams it belongs to.
    settings_.sheet_line_layer_attr = 1;
  } else if (mode() == 0) {
    settings_.time_layer = layer;
    settings_.time_attr = 1;
  } else {
    settings_.equal_layer = layer;
    settings_.equal_attr = 1;
  }
  pick_ = kRequestNone;
  RequestOptionDialog();
}

int CSun::CalculateTimeShadow() { return Calculate(false); }
int CSun::CalculateEqualShadow() { return Calculate(true); }

// Common path of both diagrams: collect shapes, gather the values, calculate, then draw. The
// drawing isn't touched before the calculation has succeeded, so a cancel or an engine error
// leaves it as it was.
int CSun::Calculate(bool equal) {
  document::COrvaneDoc* doc = document();
  if (!doc) return -1;
  ShapeCollection how;
  how.planes_from_layer = settings_.measure_plane == 1;
  how.plane_layer = settings_.plane_layer;
  ShadowShapes shapes;
  if (CollectShadowShapes(*doc, how, &shapes) != 0) return -1;
  // No buildings, or no planes when these come from a layer, counts as nothing to do and not as a
  // failure; no message appears.
  if (shapes.buildings.empty() || (how.planes_from_layer && shapes.planes.empty())) return 0;

  std::vector<double> values;
  if (equal) {
    for (std::size_t i = 0; i < kEqualHours.size(); ++i) {
      if (settings_.equal[i]) values.push_back(kEqualHours[i]);
    }
    if (settings_.equal_any) ParseValueList(1, settings_.equal_times, &values);
  } else {
    if (settings_.time_pit == 1) {
      // This assignment replaces the whole list, so it must come before the typed times are added.
      // With both options on, the diagram gets the regular times first and the typed ones after
      // them.
      values = PitchTimes(settings_.start, settings_.end, settings_.time_pitch);
    }
    if (settings_.time_any == 1) ParseValueList(0, settings_.time_times, &values);
  }
  if (values.empty()) return -1;

  ShadowRequest request;
  request.sun = settings_.Sun();
  request.start_hour = settings_.start;
  request.end_hour = settings_.end;
  request.kind = how.planes_from_layer ? MeasureKind::kPlanePolygons : MeasureKind::kHorizontalPlane;
  request.height = settings_.height;
  // Moved and not copied: shapes.planes and shapes.buildings mustn't be read after this. The
  // values are copied, as DrawDiagramLines still needs them to assign groups.
  request.planes = std::move(shapes.planes);
  request.values = values;
  request.buildings = std::move(shapes.buildings);

  ShadowResult result;
  const int mode_index = equal ? 1 : 0;
  // Captures request and result by reference, so whatever runs it has to finish the call before
  // returning; both are locals of this method.
  const std::function<int(const ShadowControl&)> calculate = [&](const ShadowControl& control) {
    return equal ? analysis::sunshadow::CalculateEqualShadow(request, &result, control)
                 : analysis::sunshadow::CalculateTimeShadow(request, &result, control);
  };
  int answer;
  if (CalculationRunner()) {
    answer = CalculationRunner()(mode_index, calculate);
  } else {
    command::CommandView* v = view();
    answer = RunWithProgress(mode_index, calculate, [v] { return v && v->CheckCancel(); });
  }
  // A cancel is the user's own choice and gets no message, unlike the other answers that aren't
  // kShadowDone.
  if (answer == kShadowCancelled) return 1;
  if (answer != kShadowDone) {
    std::string text(platform::MessageText(equal ? kMsgEqualError : kMsgTimeError));
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(answer));
    platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
    return -1;
  }
  const int attr = equal ? settings_.equal_attr : settings_.time_attr;
  const int layer = attr == 1 ? (equal ? settings_.equal_layer : settings_.time_layer)
                              : doc->current_attributes().layer;
  return DrawDiagramLines(result, layer, values, equal);
}

int CSun::DrawDiagramLines(const ShadowResult& result, int layer,
                           const std::vector<double>& values, bool equal) {
  document::COrvaneDoc* doc = document();
  if (!doc || result.lines.empty()) return 0;
  // One free group per listed value, each after the one before.
  std::vector<int> groups(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The search starts after the previous value's number, because nothing has been drawn with
    // that group yet and it would still be found free. If the first value gets 5, the second
    // search starts at 6. Without a free group the entry is 0 and the next search starts at 1.
    const int g = doc->GetFreeGroup(i == 0 ? 0 : groups[i - 1] + 1);
    groups[i] = g > 0 ? g : 0;
  }
  doc->BeginUndoStep();
  // DrawDiagramLine changes the current layer and group, so they are saved here. A failing line
  // breaks out of the loop instead of returning, so that PopAttributes still restores them.
  doc->PushAttributes();
  int answer = 0;
  for (const ShadowLine& line : result.lines) {
    int group = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Exact comparison, which relies on the engine handing back the listed value unchanged. If a
      // value is listed twice, its lines go to the group of the first entry.
      if (values[i] == line.value) {
        group = groups[i];
        break;
      }
    }
    if (DrawDiagramLine(line, layer, group, equal) < 0) {
      answer = -1;
      break;
    }
  }
  doc->PopAttributes();
  doc->SetModifiedFlag(true);
  return answer;
}

// Draws one line and, if wanted, its label, both under the layer and group set here; the caller
// must have pushed the attributes. A line of fewer than two vertices is skipped and counts as
// success.
int CSun::DrawDiagramLine(const ShadowLine& line, int layer, int group, bool equal) {
  document::COrvaneDoc* doc = document();
  const std::size_t n = line.vertices.size();
  if (n < 2) return 0;
  const bool closed = line.kind == ShadowLine::kClosed;
  std::vector<double> xs, ys, zs;
  for (const Point3& p : line.vertices) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  // A closed line repeats its first vertex at the end, so four corners become five coordinates,
  // and the closed flag is passed as well.
  if (closed) {
    xs.push_back(xs[0]);
    ys.push_back(ys[0]);
    zs.push_back(zs[0]);
  }
  document::CurrentAttributes& current = doc->current_attributes();
  current.layer = static_cast<std::uint16_t>(layer);
  if (group > 0) current.group = static_cast<std::uint16_t>(group);
  // Taken before the polyline is added, so that a failing label removes its polyline too and no
  // unlabelled line stays behind.
  const int before = doc->used_count();
  const int head = doc->Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(),
                                      zs.data(), closed ? 1 : 0);
  if (head < 0) return -1;
  doc->MarkPrimitiveCreated(head);
  doc->DrawPrimitive(head, 1);
  if (!(equal ? settings_.equal_str : settings_.time_str)) return 0;
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return 0;
  const std::string label = equal ? geometry::FormatDoubleString(line.value, geometry::kDecimalsTrim)
                                  : FormatClockTime(line.value, 3);
  const Point3 at = FindLabelPoint(line.vertices);
  app->PushTextSetting();
  app->CurrentTextSetting().style = equal ? settings_.equal_style : settings_.time_style;
  app->CurrentTextSetting().angle = 0.0;
  app->CurrentTextSetting().alignment = 0;
  const int text = doc->AddText(label, at.x, at.y, at.z);
  // Restored before the result is tested, so that the failing path also leaves the user's text
  // settings as they were.
  app->PopTextSetting();
  if (text < 0) {
    // Cut the drawing back to before the line in work.
    doc->set_used_count(before);
    return -1;
  }
  doc->MarkPrimitiveCreated(text);
  doc->DrawPrimitive(text, 1);
  return 0;
}

// --- The shadow chart ------------------------------------------------------

void CSun::StartChart() {
  document::COrvaneDoc* doc = document();
  if (!doc) {
    End();
    return;
  }
  RunDiagram();  // keeps the settings and the drawing's conditions
  FreeChart();
  // Points on a layer are known at once and go straight to the result dialog; otherwise the user
  // clicks them one at a time. A cancelled calculation ends the command here just as a failed one
  // does.
  if (settings_.measure_point == 1) {
    const int answer = CalculateChart();
    if (answer != 0) {
      End();
      return;
    }
    stage_ = kStageChart;
    RequestOptionDialog();
    return;
  }
  ShapeCollection how;
  // The buildings are collected once and kept, so that a click doesn't have to walk the drawing
  // again.
  if (CollectShadowShapes(*doc, how, &chart_shapes_) != 0) {
    End();
    return;
  }
  // OnPoint ignores input unless this is set, and BeginStep starts that input, so it has to come
  // first.
  picking_points_ = true;
  point_prompt_.clear();
  BeginStep();
}

// Fills in the sun and the hours; the caller supplies just points and buildings. The result in out
// is meaningful only for a return of 0, since a cancel gives 1 and an error, already reported
// here, gives -1.
int CSun::RunChart(ChartRequest& request, ChartResult* out) {
  request.sun = settings_.Sun();
  request.start_hour = settings_.start;
  request.end_hour = settings_.end;
  const std::function<int(const ShadowControl&)> calculate = [&](const ShadowControl& control) {
    return CalculateShadowChart(request, out, control);
  };
  // Exactly 200 buildings still run quietly, 201 show the window. The flag is recorded with a
  // custom runner too, although that runner isn't told of it.
  chart_progress_shown_ = request.buildings.size() > kChartQuietPolygons;
  int answer;
  if (CalculationRunner()) {
    answer = CalculationRunner()(2, calculate);
  } else {
    command::CommandView* v = view();
    answer = RunWithProgress(2, calculate, [v] { return v && v->CheckCancel(); },
                             chart_progress_shown_);
  }
  if (answer == kShadowCancelled) return 1;
  if (answer != kShadowDone) {
    ShowError(kMsgChartError, answer);
    return -1;
  }
  return 0;
}

int CSun::CalculateChart() {
  document::COrvaneDoc* doc = document();
  if (!doc) return -1;
  ShapeCollection how;
  how.points_from_layer = true;
  how.point_layer = settings_.point_layer;
  ShadowShapes shapes;
  if (CollectShadowShapes(*doc, how, &shapes) != 0) return -1;
  // Cleared first, and refilled only after success, so that a cancel or failure can't leave points
  // of an earlier run in the chart.
  chart_.points.clear();
  // Nothing to compute: the result dialog says so.
  if (shapes.points.empty() || shapes.buildings.empty()) return 0;
  ChartRequest request;
  request.points = std::move(shapes.points);
  request.buildings = std::move(shapes.buildings);
  ChartResult result;
  const int answer = RunChart(request, &result);
  if (answer == 0) chart_ = std::move(result);
  return answer;
}

int CSun::ChartOfPoint(const Point3& p) {
  // Without buildings a click adds nothing.
  if (chart_shapes_.buildings.empty()) return 0;
  ChartRequest request;
  request.points = {p};
  // Copied and not moved, because the next click needs the same buildings.
  request.buildings = chart_shapes_.buildings;
  ChartResult result;
  const int answer = RunChart(request, &result);
  if (answer != 0) return answer;
  try {
    // at() throws if the engine returned no point, which becomes -1 here. Points are appended in
    // click order, and PlaceChart numbers them in that order.
    chart_.points.push_back(std::move(result.points.at(0)));
  } catch (const std::exception&) {
    return -1;
  }
  return 0;
}

// Starts one round of input. It is called again after each click that doesn't finish the job, and
// rebuilds the request from the current state each time.
void CSun::BeginStep() {
  InitInputRequest(&request_);
  request_.input_kind = command::kKindPoint3D;
  request_.point_input = 1;
  if (placing_) {
    placed_ = preview_;
    // The request holds a bare pointer into placed_, so that vector must stay alive during the
    // input, and a change to it needs the pointer set again, as UpdateRubberBand does.
    request_.rubber_records = placed_.data();
    request_.rubber_count = static_cast<int>(placed_.size());
    request_.drag_image = 1;
    request_.drag_image_follow = 1;
    request_.prompt = command::PromptText(stage_ == kStageSheet ? kMsgSheetPrompt : kMsgChartPrompt);
  } else {
    request_.prompt = point_prompt_.empty() ? std::string(kPointPrompt) : point_prompt_;
  }
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

// Button 2 or Escape steps back, button 1 acts, and other input just starts the same step again.
// Placing is tested before point picking, as the two share this entry.
void CSun::OnPoint(command::CommandView* v) {
  const bool back = request_.button == 2 || request_.key == command::kKeyEscape;
  if (placing_) {
    if (back) {
      placing_ = false;
      preview_.clear();
      placed_.clear();
      RequestOptionDialog();  // the dialog of this stage again
      return;
    }
    if (request_.button != 1) {
      BeginStep();
      return;
    }
    PlacePreview(v);
    return;
  }
  if (!picking_points_) return;
  if (back) {
    // Stepping back ends the picking, not the command: the buildings are released and the results
    // gathered so far are shown.
    chart_shapes_ = {};
    picking_points_ = false;
    stage_ = kStageChart;
    RequestOptionDialog();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  const command::Point3d w = request_.world;
  // ChartOfPoint also answers 0 when there are no buildings, so the count is what shows whether a
  // point was really added and chart_.points.back() is the new one.
  const std::size_t before = chart_.points.size();
  const int answer = ChartOfPoint({w.x, w.y, w.z});
  if (answer < 0) {
    chart_shapes_ = {};
    picking_points_ = false;
    End();
    return;
  }
  // A cancelled point is simply lost; the prompt stays as it was.
  if (answer == 0 && chart_.points.size() > before) {
    const ChartPoint& p = chart_.points.back();
    const ClockTime light = SunlightTime(settings_.start, settings_.end, p.shadow);
    char text[256];
    // snprintf cuts the text to the buffer and terminates it, which matters because %f prints very
    // large coordinates with hundreds of digits.
    std::snprintf(text, sizeof text,
                  "%s (%f, %f, %f)    %s %02d:%02d:%02d    %s %02d:%02d:%02d", kPointPrompt,
                  p.point.x, p.point.y, p.point.z, "日影時間", p.shadow.hours, p.shadow.minutes,
                  p.shadow.seconds, "日照時間", light.hours, light.minutes, light.seconds);
    point_prompt_ = text;
    // The clicked view becomes the command's view first, as RedrawPointMarks invalidates view().
    if (v) SetView(v);
    RedrawPointMarks();
  }
  BeginStep();
}

// Draws the clicked points as temporary records that never enter the drawing. It is limited to the
// drawing the command started in, since the coordinates mean nothing in another one.
void CSun::DrawOver(void* dc, command::CommandView* v) {
  if (mode() != 2 || settings_.measure_point != 0 || chart_.points.empty() || !v) return;
  document::COrvaneDoc* doc = v->Document();
  if (!doc || doc != start_document_) return;
  std::vector<geometry::PrimitiveRecord> marks(chart_.points.size());
  for (std::size_t i = 0; i < chart_.points.size(); ++i) {
    const Point3& p = chart_.points[i].point;
    doc->MakePoint(&marks[i], p.x, p.y, p.z, 0);
  }
  v->DrawRecordsSelected(dc, marks.data(), static_cast<int>(marks.size()));
}

bool CSun::BuildChartPreview() {
  command::CommandApp* app = command::TheCommandApp();
  document::COrvaneDoc* doc = document();
  if (!app || !doc) return false;
  ChartLayoutInput in;
  in.result = &chart_;
  in.choices.number = settings_.chart_point_num != 0;
  in.choices.shadow = settings_.chart_shadow != 0;
  in.choices.sunlight = settings_.chart_sunlight != 0;
  in.choices.zone = settings_.chart_zone != 0;
  in.choices.bar = settings_.chart_bar != 0;
  in.choices.over = settings_.chart_over != 0;
  in.choices.limit = settings_.chart_limit;
  in.start_hour = settings_.start;
  in.end_hour = settings_.end;
  in.style = settings_.chart_style;
  in.bar_length = settings_.chart_bar_length;
  // The chosen layer counts only while its option is 1; otherwise the chart goes to the drawing's
  // current layer.
  in.layer = settings_.chart_attr == 1 ? settings_.chart_layer : doc->current_attributes().layer;
  command::CommandView* v = view();
  const TextOutline outline = [v](const geometry::PrimitiveRecord* text, int available,
                                  double xs[5], double ys[5]) {
    // Without a view there is nothing to measure text with, and the layout is told so by false.
    return v && v->GetTextOutline(text, available, xs, ys);
  };
  return LayoutChart(*doc, *app, in, outline, &preview_);
}

bool CSun::BuildSheetPreview() {
  command::CommandApp* app = command::TheCommandApp();
  document::COrvaneDoc* doc = document();
  if (!app || !doc) return false;
  const SunSettings& s = settings_;
  const document::CurrentAttributes& current = doc->current_attributes();
  SheetLayoutInput in;
  in.sun = s.Sun();
  in.start_hour = s.start;
  in.end_hour = s.end;
  in.pitch_minutes = s.time_pitch;
  in.format = {s.sheet_digits, s.sheet_unit, s.sheet_rounding};
  // The sheet has no style of its own and shares the time diagram's; UpdateRubberBand must test
  // the same style when it decides on scaling.
  in.style = s.time_style;
  // For the layers both 0 and 2 mean the current layer, whereas the colours below use their own
  // value for any non-zero option.
  auto on = [](int attr) { return attr != 0 && attr != 2; };
  in.text_layer = on(s.sheet_text_layer_attr) ? s.sheet_text_layer : current.layer;
  in.line_layer = on(s.sheet_line_layer_attr) ? s.sheet_line_layer : current.layer;
  in.text_colour = s.sheet_text_colour_attr ? s.sheet_text_colour : current.color;
  in.line_colour = s.sheet_line_colour_attr ? s.sheet_line_colour : current.color;
  return LayoutSheet(*doc, *app, in, &preview_);
}

// Starts afresh from preview_ on each call, so moves, scales and turns don't add up. The layout is
// moved to the cursor first, then scaled and rotated about that point. With the cursor at (100,
// 50), a preview point at (10, 0) goes to (110, 50), and a factor of 2 takes it to (120, 50).
void CSun::UpdateRubberBand() {
  if (!placing_ || preview_.empty()) return;
  command::CommandView* v = view();
  document::COrvaneDoc* doc = document();
  placed_ = preview_;
  const int n = static_cast<int>(placed_.size());
  const command::Point3d at = request_.world;
  geometry::MovePrimitives(placed_.data(), n, at.x, at.y, at.z);
  const document::TextStyle& style = stage_ == kStageSheet ? settings_.time_style
                                                           : settings_.chart_style;
  const double factor = doc ? doc->text_values().annotation_factor : 1.0;
  const bool paper_sizes = style.bytes[text::style_field::kScaleIndependent] != 0;
  // A style marked scale independent keeps its size. A factor that is zero, negative or not finite
  // is ignored, as it would collapse, mirror or destroy the coordinates.
  if (!paper_sizes && std::isfinite(factor) && factor > 0 && factor != 1.0) {
    geometry::ScalePrimitives(placed_.data(), n, at.x, at.y, at.z, factor, factor, factor, 0);
  }
  if (v && v->DrafterOn()) {
    // fmod keeps the sign, so negative angles are lifted by 360: -90 becomes 270, and 450 becomes
    // 90.
    double angle = std::fmod(v->DrafterAngle(), 360.0);
    if (angle < 0) angle += 360.0;
    if (angle != 0) {
      const double r = angle * 3.14159265358979323846 / 180.0;
      geometry::RotatePrimitives(placed_.data(), n, at.x, at.y, at.z, angle, std::cos(r),
                                 std::sin(r));
    }
  }
  // The copy above may have moved the vector's storage, so the request gets the pointer again.
  request_.rubber_records = placed_.data();
  request_.rubber_count = n;
}

// Places into the drawing that was clicked, falling back to the command's own, then returns to the
// main dialog whatever the outcome, so that another chart or sheet can follow.
void CSun::PlacePreview(command::CommandView* v) {
  document::COrvaneDoc* target = v && v->Document() ? v->Document() : document();
  // Kept before SetView replaces it; it is needed below to repaint the view where the marks were
  // shown.
  command::CommandView* home_view = view();
  if (v) SetView(v);
  // Computes the final position from the clicked point, and after SetView, so that the drafter
  // angle is the clicked view's.
  UpdateRubberBand();
  const bool sheet = stage_ == kStageSheet;
  if (sheet) {
    PlaceSheet(target);
  } else {
    // Must come before FreeChart, as the numbers and marks are made from the chart's points.
    PlaceChart(target);
    FreeChart();
    // The point marks go from the drawing the points were picked in.
    if (home_view && home_view != view()) home_view->InvalidateView();
  }
  placing_ = false;
  preview_.clear();
  placed_.clear();
  stage_ = kStageMain;
  RequestOptionDialog();
}

namespace {

// Adds the primitives of a run of records; the first record added, or -1
// (the drawing cut back to before the run).
int AddRun(document::COrvaneDoc& doc, const std::vector<geometry::PrimitiveRecord>& records,
           int from) {
  const int before = doc.used_count();
  int i = from;
  const int n = static_cast<int>(records.size());
  while (i < n) {
    // Keeps the step between 1 and the records left, so the loop always advances and never reads
    // past the end. With 5 records and i at 3, a step of 4 is cut to 2.
    const int step = std::clamp(geometry::RecordStep(records[i]), 1, n - i);
    const int index = doc.AddPrimitive(step, &records[i]);
    if (index < 0) {
      doc.set_used_count(before);
      return -1;
    }
    doc.MarkPrimitiveCreated(index);
    doc.DrawPrimitive(index, 1);
    i += step;
  }
  return before;
}

}  // namespace

// Adds the chart to the clicked drawing and, if numbering is on, the numbers to the drawing the
// points came from. At least the four frame records must be present; they belong to the preview
// and are skipped by starting the run at 4.
int CSun::PlaceChart(document::COrvaneDoc* target) {
  command::CommandApp* app = command::TheCommandApp();
  document::COrvaneDoc* home = start_document_ ? start_document_ : document();
  if (!target || !app || !home || placed_.size() < 4) return -1;
  // The chart lies at elevation 0 whatever the clicked point's height.
  geometry::MovePrimitives(placed_.data(), static_cast<int>(placed_.size()), 0, 0,
                           -request_.world.z);
  target->BeginUndoStep();
  if (AddRun(*target, placed_, 4) < 0) return -1;
  target->SetModifiedFlag(true);
  if (settings_.chart_point_num == 0) return 0;
  // A separate undo step is opened only for a second drawing; in the same drawing the numbers join
  // the chart's step.
  if (home != target) home->BeginUndoStep();
  // Counted after the chart was added, so a failure below takes back the numbers and marks but
  // leaves the chart, even in the same drawing.
  const int before = home->used_count();
  app->PushTextSetting();
  app->CurrentTextSetting().style = settings_.chart_style;
  app->CurrentTextSetting().angle = 0.0;
  app->CurrentTextSetting().alignment = 1;
  bool ok = true;
  // Numbers start at 1 and follow the order of the results. The loop stops at the first failure
  // through ok, so that PopTextSetting is still reached.
  for (std::size_t i = 0; ok && i < chart_.points.size(); ++i) {
    const Point3& p = chart_.points[i].point;
    const int index = home->AddText(std::to_string(i + 1), p.x, p.y, p.z);
    ok = index >= 0;
    if (ok) {
      home->MarkPrimitiveCreated(index);
      home->DrawPrimitive(index, 1);
    }
  }
  app->PopTextSetting();
  // Clicked points exist nowhere in the drawing and become real points here; points taken from a
  // layer are there already.
  for (std::size_t i = 0; ok && settings_.measure_point == 0 && i < chart_.points.size(); ++i) {
    const Point3& p = chart_.points[i].point;
    const int index = home->AddPoint(p.x, p.y, p.z, 0);
    ok = index >= 0;
    if (ok) {
      home->MarkPrimitiveCreated(index);
      home->DrawPrimitive(index, 1);
    }
  }
  if (!ok) {
    home->set_used_count(before);
    return -1;
  }
  home->SetModifiedFlag(true);
  return 0;
}

// Like PlaceChart, it brings the records back to elevation 0, but it adds the run from record 0,
// so the entire preview becomes part of the drawing.
int CSun::PlaceSheet(document::COrvaneDoc* target) {
  if (!target || placed_.empty()) return -1;
  geometry::MovePrimitives(placed_.data(), static_cast<int>(placed_.size()), 0, 0,
                           -request_.world.z);
  target->BeginUndoStep();
  if (AddRun(*target, placed_, 0) < 0) return -1;
  target->SetModifiedFlag(true);
  return 0;
}

// Registers a factory, so a command object is made on demand; which diagram it draws is decided
// later by the mode given to Start.
void RegisterSunShadowCommands() {
  RegisterCommandClass("SHADOW", [] { return std::make_unique<CSun>(); });
}

}  // namespace analysis::sunshadow
