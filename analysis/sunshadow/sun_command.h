// SHADOW: the sun-shadow diagrams of the closed 3D polygons of a drawing.
// Mode 0 (32975 "時刻日影図(&T)...") draws the shadows' outlines at chosen
// times of a day, mode 1 (32974 "等時間日影図(&E)...") the lines of equal
// shadow duration, on a horizontal plane at a height or on the planes of a
// layer, as 3D polylines grouped and labelled by their value, in one undo
// step. The main dialog (30725 or 279) leads to the text size dialog (189)
// and to picks of layers in the drawing; its OK runs the calculation with
// a progress window and ends the command.
// Mode 2 (33350 "日影チャート(&A)...") computes how long measurement points,
// picked one by one or drawn on a layer, lie in shadow (30942), lists the
// results (30954) and places a chart of texts and bars where the user
// clicks, in any open drawing. From 30725 "倍率表(&B)..." leads to the sheet
// of sun azimuths and shadow magnifications (545), placed the same way.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "analysis/sunshadow/shadow_chart.h"
#include "analysis/sunshadow/shadow_engine.h"
#include "analysis/sunshadow/shadow_shapes.h"
#include "analysis/sunshadow/sun_chart_dialog.h"
#include "analysis/sunshadow/sun_sheet_dialog.h"
#include "command/input_request.h"
#include "analysis/sunshadow/sun_dialogs.h"
#include "analysis/sunshadow/sun_settings.h"
#include "command/command.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}

namespace analysis::sunshadow {

class CSun : public command::CCommand {
 public:
  static constexpr int kTimeCommandId = 32975;
  static constexpr int kEqualCommandId = 32974;
  static constexpr int kChartCommandId = 33350;
  // Stages: 0 the main dialog, 1 the chart's results and placing, 2 the
  // text size dialog, 5 the sheet.
  static constexpr int kStageMain = 0, kStageChart = 1, kStageTextSize = 2, kStageSheet = 5;
  static constexpr int kSizeDialogId = 189;

  CSun();
  ~CSun() override;

  const char* GetRuntimeClass() const override { return "CSun"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // The diagram of mode 0 or 1 on the current settings: 0 drawn (or
  // nothing to compute), 1 cancelled, -1 failed (the drawing unchanged).
  int CalculateTimeShadow();
  int CalculateEqualShadow();

  SunSettings& settings() { return settings_; }
  int stage() const { return stage_; }
  CSunTimeDlg* time_dialog() { return time_dialog_.get(); }
  CSunEqualDlg* equal_dialog() { return equal_dialog_.get(); }
  CSunChartDlg* chart_dialog() { return chart_dialog_.get(); }
  CSunChartResultDlg* chart_result_dialog() { return result_dialog_.get(); }
  CSunSheetDlg* sheet_dialog() { return sheet_dialog_.get(); }

  // The chart of the points gathered so far (mode 2): 0 computed (or
  // nothing to compute), 1 cancelled, -1 failed.
  int CalculateChart();
  const ChartResult& chart() const { return chart_; }
  // Whether the last chart calculation showed the progress window (only
  // for more than 200 building polygons).
  bool chart_progress_shown() const { return chart_progress_shown_; }
  // The preview following the cursor while a chart or sheet is placed
  // (records 0-3 of a chart are its frame).
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }
  bool placing() const { return placing_; }
  text::CTextSizeDlg* size_dialog() { return size_dialog_.get(); }

  // How a calculation is run: by default on a worker thread with the
  // progress window; tests may run it in place.
  using Runner = std::function<int(int mode, const std::function<int(const ShadowControl&)>&)>;
  static Runner& CalculationRunner();

 private:
  SunDialog* MainDialog();
  int RunDiagram();
  int Calculate(bool equal);
  int DrawDiagramLines(const ShadowResult& result, int layer, const std::vector<double>& values,
                       bool equal);
  int DrawDiagramLine(const ShadowLine& line, int layer, int group, bool equal);
  void PickLayer(command::CommandView* view);
  document::TextStyle& ModeStyle();
  int& ModeStyleIndex();
  void BeginStep();
  void StartChart();
  int ChartOfPoint(const Point3& p);
  int RunChart(ChartRequest& request, ChartResult* out);
  bool BuildChartPreview();
  bool BuildSheetPreview();
  void PlacePreview(command::CommandView* view);
  int PlaceChart(document::COrvaneDoc* target);
  int PlaceSheet(document::COrvaneDoc* target);
  void FreeChart();
  void RedrawPointMarks();

  SunSettings settings_;
  std::unique_ptr<CSunTimeDlg> time_dialog_;
  std::unique_ptr<CSunEqualDlg> equal_dialog_;
  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  std::unique_ptr<CSunChartDlg> chart_dialog_;
  std::unique_ptr<CSunChartResultDlg> result_dialog_;
  std::unique_ptr<CSunSheetDlg> sheet_dialog_;
  int stage_ = 0;
  int text_size_return_ = 0;     // the stage the text size dialog returns to
  int pick_ = kRequestNone;      // the layer pick in progress
  int style_pick_ = 0;           // the text size dialog's pick in progress
  // The chart: the buildings while points are picked, the results so far.
  ShadowShapes chart_shapes_;
  bool picking_points_ = false;
  std::string point_prompt_;  // the last point's times, or empty
  ChartResult chart_;
  bool chart_progress_shown_ = false;
  document::COrvaneDoc* start_document_ = nullptr;
  // Placing a chart or the sheet.
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> preview_;   // at the origin
  std::vector<geometry::PrimitiveRecord> placed_;    // where the cursor put it
  bool placing_ = false;
};

// Registers SHADOW with the command table.
void RegisterSunShadowCommands();

}  // namespace analysis::sunshadow
