// 30954 "日影チャート": the results of every measurement point in a list
// drawn by the window side (texts in the point's colour, bars of the day),
// what the chart in the drawing shows, and on which layer. OK leads to
// placing the chart, 再計算 back to the conditions, Cancel out.
//
// The dialog can only be made taller; the size it had when closed with OK
// or 再計算 is kept in the settings (ChartResultX/Y).
#pragma once

#include <string>
#include <vector>

#include "analysis/sunshadow/shadow_chart.h"
#include "analysis/sunshadow/sun_chart.h"
#include "analysis/sunshadow/sun_settings.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

enum ChartResultControl : int {
  kChartLayerOn = 2015, kChartLayer = 2030, kChartLayerSpin = 2031, kChartLayerFree = 2026,
  kChartLayerPick = 2032, kChartTextSize = 2028, kChartOver = 2037, kChartLimit = 2039,
  kChartContents = 2038, kChartNumber = 1671, kChartShadow = 2033, kChartSunlight = 2027,
  kChartZone = 2029, kChartBar = 2034, kChartRecalculate = 2035, kChartList = 2036,
};

class CSunChartResultDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30954;
  static constexpr int kItemHeight = 16;
  static const ui::DialogTemplate& Template();
  explicit CSunChartResultDlg(SunSettings& settings);

  // Set by the command before the dialog opens.
  document::COrvaneDoc* document = nullptr;
  const ChartResult* result = nullptr;
  double start_hour = 8, end_hour = 16;

  // What closing asked for: a layer pick or the text size dialog (OK), the
  // conditions again (Cancel).
  enum Request { kNone = 0, kPickLayer, kTextSize };
  int request = kNone;
  bool recalculate = false;

  // The list as filled last, and what its drawing needs.
  const std::vector<ChartListLine>& lines() const { return lines_; }
  const ChartChoices& choices() const { return choices_; }
  int digits() const { return digits_; }
  // The size the window opens at (empty: the template's).
  int stored_width() const { return settings_.chart_result_x; }
  int stored_height() const { return settings_.chart_result_y; }
  // The window's rectangle as the window side last reported it.
  ui::Rect window_place;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnCancel() override;

 private:
  bool FillList(bool opening);
  bool ReadLimit(const std::string& text);
  void ReadChoices();
  void KeepSize();
  void Press(int kind);

  SunSettings& settings_;
  std::vector<std::string> layer_texts_;
  std::vector<ChartListLine> lines_;
  ChartChoices choices_;
  std::string limit_text_;
  int digits_ = 1;
  int pending_ = kNone;
  int limit_selection_ = -1;
  bool filling_ = false;
};

}  // namespace analysis::sunshadow
