// Renders the sun-shadow dialogs to PNG files for review:
// sunshadow_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "analysis/sunshadow/qt/chart_list_view.h"
#include "analysis/sunshadow/sun_chart_dialog.h"
#include "analysis/sunshadow/sun_dialogs.h"
#include "analysis/sunshadow/sun_progress.h"
#include "analysis/sunshadow/sun_sheet_dialog.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace analysis::sunshadow;

// Built once and shared by all sample dialogs. The reference is not const because SampleModel
// still writes the chart limit into it.
SunSettings& Settings() {
  static SunSettings settings = [] {
    SunSettings s;
    s.latitude_list = {"35/30", "36.0", "", "", ""};
    s.texts.any_date = "2026/12/18";
    s.time_times = "10:30,13";
    s.equal = {0, 0, 1, 1, 0, 1, 0, 0, 0, 0};
    s.chart_over = 1;
    s.chart_zone = 1;
    s.chart_bar = 1;
    return s;
  }();
  return settings;
}

// Three points: over the limit, near it and well below it.
const ChartResult& SampleChart() {
  static const ChartResult chart = [] {
    ChartResult r;
    // 9:10:00 to 12:40:30 is 3:30:30, just over the limit of 3:30.
    r.points.push_back({{1200, 15000, 0}, {{{9, 10, 0}, {12, 40, 30}}}, {3, 30, 30}});
    // Two intervals, 1:29:55 and 2:00:00, add up to 3:29:55, five seconds short of the limit.
    r.points.push_back({{4800, 15500, 0}, {{{10, 0, 0}, {11, 29, 55}}, {{13, 0, 0}, {15, 0, 0}}},
                        {3, 29, 55}});
    r.points.push_back({{9000, 14000, 0}, {{{14, 15, 0}, {15, 0, 0}}}, {0, 45, 0}});
    return r;
  }();
  return chart;
}

// Picks the dialog class by template id and gives null for an id it does not know, so a template
// added to the list in main needs a branch here too.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  SunSettings& settings = Settings();
  if (t.id == CSunTimeDlg::kTemplateId) return std::make_unique<CSunTimeDlg>(settings);
  if (t.id == CSunEqualDlg::kTemplateId) return std::make_unique<CSunEqualDlg>(settings);
  if (t.id == CSunChartDlg::kTemplateId) return std::make_unique<CSunChartDlg>(settings);
  if (t.id == CSunSheetDlg::kTemplateId) return std::make_unique<CSunSheetDlg>(settings);
  if (t.id == CSunChartResultDlg::kTemplateId) {
    // The same limit as text and in hours; both are set before the dialog is constructed from the
    // settings.
    settings.chart_time = "3:30";
    settings.chart_limit = 3.5;
    auto dialog = std::make_unique<CSunChartResultDlg>(settings);
    // The dialog gets only a pointer; the chart is static and so outlives it.
    dialog->result = &SampleChart();
    return dialog;
  }
  if (t.id == CSunProgressDlg::kTemplateId) {
    auto dialog = std::make_unique<CSunProgressDlg>(0);
    dialog->Open();
    dialog->ShowValue(10.5);
    return dialog;
  }
  return nullptr;
}

}  // namespace

// The callback registers the chart list, without which the result dialog would have no coloured
// rows or bars to show.
int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(
      argc, argv, "sunshadow_gallery",
      {&CSunTimeDlg::Template(), &CSunEqualDlg::Template(), &CSunChartDlg::Template(),
       &CSunChartResultDlg::Template(), &CSunSheetDlg::Template(), &CSunProgressDlg::Template()},
      SampleModel, [] { RegisterChartListView(); });
}
