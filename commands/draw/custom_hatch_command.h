// CUSHATCH: fills closed regions with a pattern drawing, tiled and cut at
// the regions' edges (custom_hatch_fill.h). The boundary is the selection
// (selection mode) or an area clicked corner by corner (free mode), whose
// sides are temporary lines outside undo that every way out of the area
// removes again. Optionally the tiles are aligned to a base point clicked
// after the boundary. Values of the dialog can be measured in the drawing.
// Each fill is one undo step.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "commands/draw/custom_hatch_dialog.h"
#include "commands/draw/custom_hatch_fill.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/outline_entry.h"
#include "commands/draw/pattern_preview.h"

namespace commands::draw {

class CCusHatch : public command::CCommand {
 public:
  static constexpr int kCommandId = 33130;
  static constexpr const char* kSection = "CusHatch";
  static constexpr int kPromptBasePoint = 46502, kMessageFull = 46505, kMessagePositive = 46506,
                       kMessageNotNegative = 46509, kMessageGroup = 46512, kMessageNoPattern = 46514;
  static constexpr int kPromptRangeEnd = 46501, kPromptAreaStart = 46503, kPromptNextPoint = 46504,
                       kAreaMenu = 46507;
  // Items of the area menu, separators counted.
  static constexpr int kMenuContinue = 0, kMenuStepBack = 1, kMenuStartOver = 3, kMenuFinish = 5;

  CCusHatch();
  ~CCusHatch() override;

  const char* GetRuntimeClass() const override { return "CCusHatch"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  const CustomHatchOptions& values() const { return values_; }
  const std::string& file_name() const { return file_name_; }
  const HatchPattern& pattern() const { return pattern_; }
  int step() const { return step_; }
  int free_mode() const { return free_mode_; }
  int side_count() const { return outline_.sides; }
  int boundary_start() const { return outline_.first; }
  const command::InputRequest& request() const { return request_; }
  CCusHatchDlg& dialog() { return *dialog_; }

 private:
  std::vector<SettingBinding> Settings();
  bool ReadPattern();
  bool CheckValues();
  void ResetSteps();
  bool HasSelection() const;
  void ReleaseSelection();
  // The fill, then the next selection or the end.
  void FillAndGoOn();
  void GoOnWithSelection();
  // One fill of the selection (count 0) or of the records first ..
  // first + count - 1; the error beep or message on failure.
  bool Fill(int first = 0, int count = 0);
  // Free mode.
  void ClearSteps();
  bool AddSide(command::Point2d a, command::Point2d b);
  void StepBack();
  // Removes every side of the area under way and forgets the area.
  void RemoveBoundary();
  // The fill of the finished area, then its sides go.
  void FillArea();
  void OnMenuChoice(int choice);
  void OnFreePoint(command::CommandView* view);

  std::unique_ptr<CCusHatchDlg> dialog_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  CustomHatchOptions values_;
  HatchPattern pattern_;
  std::string file_name_;
  int free_mode_ = 0;
  int step_ = 0;
  int end_after_fill_ = 0;
  OutlineEntry outline_;
  CusHatchPick pick_ = CusHatchPick::kNone;
  double step_left_ = 1, step_right_ = 1, step_under_ = 1, step_upper_ = 1, step_size_x_ = 1,
         step_size_y_ = 1, step_rotate_ = 1;
  int step_group_ = 1;
  int filter_[7] = {};
};

}  // namespace commands::draw
