// SHADOW: the sun-shadow diagrams of the closed 3D polygons of a drawing.
// Mode 0 (32975 "時刻日影図(&T)...") draws the shadows' outlines at chosen
// times of a day, mode 1 (32974 "等時間日影図(&E)...") the lines of equal
// shadow duration, on a horizontal plane at a height or on the planes of a
// layer, as 3D polylines grouped and labelled by their value, in one undo
// step. The main dialog (30725 or 279) leads to the text size dialog (189)
// and to picks of layers in the drawing; its OK runs the calculation with
// a progress window and ends the command.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "analysis/sunshadow/shadow_engine.h"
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
  static constexpr int kSizeDialogId = 189;

  CSun();
  ~CSun() override;

  const char* GetRuntimeClass() const override { return "CSun"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;

  // The diagram of mode 0 or 1 on the current settings: 0 drawn (or
  // nothing to compute), 1 cancelled, -1 failed (the drawing unchanged).
  int CalculateTimeShadow();
  int CalculateEqualShadow();

  SunSettings& settings() { return settings_; }
  int stage() const { return stage_; }
  CSunTimeDlg* time_dialog() { return time_dialog_.get(); }
  CSunEqualDlg* equal_dialog() { return equal_dialog_.get(); }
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

  SunSettings settings_;
  std::unique_ptr<CSunTimeDlg> time_dialog_;
  std::unique_ptr<CSunEqualDlg> equal_dialog_;
  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  int stage_ = 0;
  int pick_ = kRequestNone;      // the layer pick in progress
  int style_pick_ = 0;           // the text size dialog's pick in progress
};

// Registers SHADOW with the command table.
void RegisterSunShadowCommands();

}  // namespace analysis::sunshadow
