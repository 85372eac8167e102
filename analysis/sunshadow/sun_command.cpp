#include "analysis/sunshadow/sun_command.h"

#include <cmath>

#include "analysis/sunshadow/shadow_shapes.h"
#include "analysis/sunshadow/sun_progress.h"
#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "app/style_dialog_host.h"
#include "app/text_style.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"

namespace analysis::sunshadow {
namespace {

constexpr int kMsgTimeError = 49218, kMsgEqualError = 49219;

}  // namespace

CSun::CSun() {
  settings_.time_style = MakeDefaultTextStyle();
  settings_.equal_style = MakeDefaultTextStyle();
}
CSun::~CSun() = default;

CSun::Runner& CSun::CalculationRunner() {
  static Runner runner;
  return runner;
}

SunDialog* CSun::MainDialog() {
  if (mode() == 0) return time_dialog_.get();
  return equal_dialog_.get();
}

int CSun::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  COrvaneApp* app = TheApp();
  if (!document || !app) return 0;
  if (mode != 0 && mode != 1) {
    // The shadow chart is not part of this command yet.
    platform::ErrorBeep();
    return End();
  }
  LoadConditionSettings(app->profile(), TodayText(), &settings_);
  if (LoadSharedConditions(*document, &settings_.texts)) ReadConditionNumbers(&settings_);
  LoadPlaneSettings(app->profile(), &settings_);
  if (mode == 0) {
    LoadTimeSettings(app->profile(), &settings_);
  } else {
    LoadEqualSettings(app->profile(), &settings_);
  }
  if (!time_dialog_) {
    time_dialog_ = std::make_unique<CSunTimeDlg>(settings_);
    equal_dialog_ = std::make_unique<CSunEqualDlg>(settings_);
    host_ = std::make_unique<AppStyleDialogHost>(*app);
    size_dialog_ = std::make_unique<text::CTextSizeDlg>(*host_);
  }
  host_->drawing = document;
  stage_ = 0;
  pick_ = kRequestNone;
  style_pick_ = text::kPickNone;
  RequestOptionDialog();
  return 0;
}

int CSun::End() {
  stage_ = 0;
  pick_ = kRequestNone;
  return CCommand::End();
}

int CSun::ShowOptionDialog() {
  if (stage_ == 2) {
    text::CTextSizeDlg& d = *size_dialog_;
    d.Options = 0;
    d.StyleIndex = mode() == 0 ? settings_.time_style_index : settings_.equal_style_index;
    d.Style = mode() == 0 ? settings_.time_style : settings_.equal_style;
    d.PickRequest = text::kPickNone;
    if (d.Create(this)) d.ShowWindow(true);
    return 0;
  }
  SunDialog* dialog = MainDialog();
  if (!dialog) return 0;
  dialog->document = document();
  if (dialog->Create(this)) dialog->ShowWindow(true);
  return 0;
}

int CSun::OptionDialogClosed(int result) {
  if (stage_ == 2) {
    if (result != 1) {
      stage_ = 0;
      RequestOptionDialog();
      return 0;
    }
    text::CTextSizeDlg& d = *size_dialog_;
    (mode() == 0 ? settings_.time_style : settings_.equal_style) = d.Style;
    (mode() == 0 ? settings_.time_style_index : settings_.equal_style_index) = d.StyleIndex;
    style_pick_ = d.PickRequest;
    if (style_pick_ != text::kPickNone &&
        commands::annotation::RequestStyleReference(*this, style_pick_)) {
      return 0;
    }
    style_pick_ = text::kPickNone;
    // The labels are wanted once their size was set.
    (mode() == 0 ? settings_.time_str : settings_.equal_str) = 1;
    stage_ = 0;
    RequestOptionDialog();
    return 0;
  }
  if (result != 1) return End();
  SunDialog* dialog = MainDialog();
  const int request = dialog ? dialog->request : kRequestNone;
  if (request == kRequestTextSize) {
    stage_ = 2;
    RequestOptionDialog();
    return 0;
  }
  if (request == kRequestPlaneLayer || request == kRequestLineLayer) {
    pick_ = request;
    RequestPoints(1, 0);
    return 0;
  }
  RunDiagram();
  return End();
}

int CSun::RunDiagram() {
  COrvaneApp* app = TheApp();
  document::COrvaneDoc* doc = document();
  if (!app || !doc) return -1;
  SaveConditionSettings(app->profile(), settings_);
  SavePlaneSettings(app->profile(), settings_);
  if (mode() == 0) {
    SaveTimeSettings(app->profile(), settings_);
  } else {
    SaveEqualSettings(app->profile(), settings_);
  }
  StoreSharedConditions(*doc, settings_.texts);
  return mode() == 0 ? CalculateTimeShadow() : CalculateEqualShadow();
}

void CSun::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : this->view();
  if (result != 1) {
    pick_ = kRequestNone;
    style_pick_ = text::kPickNone;
    RequestOptionDialog();
    return;
  }
  if (pick_ != kRequestNone) {
    PickLayer(v);
    return;
  }
  if (stage_ == 2 && style_pick_ != text::kPickNone) {
    document::TextStyle& style = mode() == 0 ? settings_.time_style : settings_.equal_style;
    int& index = mode() == 0 ? settings_.time_style_index : settings_.equal_style_index;
    if (style_pick_ == text::kPickWholeStyle) {
      COrvaneApp* app = TheApp();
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

void CSun::PickLayer(command::CommandView* view) {
  COrvaneApp* app = TheApp();
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
  int member = -1;
  const int index = picks && document() ? picks->PickEntity({p.x, p.y}, &member) : -1;
  const geometry::PrimitiveRecord* record = index >= 0 ? document()->RecordAt(index) : nullptr;
  if (!record) {
    platform::ErrorBeep();
    RequestPoints(1, 0);
    return;
  }
  const int layer = std::clamp(record->layer(), 1, 255);
  if (pick_ == kRequestPlaneLayer) {
    settings_.plane_layer = layer;
    settings_.measure_plane = 1;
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

int CSun::Calculate(bool equal) {
  document::COrvaneDoc* doc = document();
  if (!doc) return -1;
  ShapeCollection how;
  how.planes_from_layer = settings_.measure_plane == 1;
  how.plane_layer = settings_.plane_layer;
  ShadowShapes shapes;
  if (CollectShadowShapes(*doc, how, &shapes) != 0) return -1;
  if (shapes.buildings.empty() || (how.planes_from_layer && shapes.planes.empty())) return 0;

  std::vector<double> values;
  if (equal) {
    for (std::size_t i = 0; i < kEqualHours.size(); ++i) {
      if (settings_.equal[i]) values.push_back(kEqualHours[i]);
    }
    if (settings_.equal_any) ParseValueList(1, settings_.equal_times, &values);
  } else {
    if (settings_.time_pit == 1) {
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
  request.planes = std::move(shapes.planes);
  request.values = values;
  request.buildings = std::move(shapes.buildings);

  ShadowResult result;
  const int mode_index = equal ? 1 : 0;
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
    const int g = doc->GetFreeGroup(i == 0 ? 0 : groups[i - 1] + 1);
    groups[i] = g > 0 ? g : 0;
  }
  doc->BeginUndoStep();
  doc->PushAttributes();
  int answer = 0;
  for (const ShadowLine& line : result.lines) {
    int group = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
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
  if (closed) {
    xs.push_back(xs[0]);
    ys.push_back(ys[0]);
    zs.push_back(zs[0]);
  }
  document::CurrentAttributes& current = doc->current_attributes();
  current.layer = static_cast<std::uint16_t>(layer);
  if (group > 0) current.group = static_cast<std::uint16_t>(group);
  const int before = doc->used_count();
  const int head = doc->Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(),
                                      zs.data(), closed ? 1 : 0);
  if (head < 0) return -1;
  doc->MarkPrimitiveCreated(head);
  doc->DrawPrimitive(head, 1);
  if (!(equal ? settings_.equal_str : settings_.time_str)) return 0;
  COrvaneApp* app = TheApp();
  if (!app) return 0;
  const std::string label = equal ? geometry::FormatDoubleString(line.value, geometry::kDecimalsTrim)
                                  : FormatClockTime(line.value, 3);
  const Point3 at = FindLabelPoint(line.vertices);
  app->PushTextSetting();
  app->current_text_setting.style = equal ? settings_.equal_style : settings_.time_style;
  app->current_text_setting.angle = 0.0;
  app->current_text_setting.alignment = 0;
  const int text = doc->AddText(label, at.x, at.y, at.z);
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

void RegisterSunShadowCommands() {
  RegisterCommandClass("SHADOW", [] { return std::make_unique<CSun>(); });
}

}  // namespace analysis::sunshadow
