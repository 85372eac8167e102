// CUSHATCH: fills the closed regions of the selected boundary with a
// pattern drawing, tiled and cut at the regions' edges (custom_hatch_fill.h).
// Optionally the tiles are aligned to a base point clicked after the
// selection. Each fill is one undo step.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "commands/draw/custom_hatch_dialog.h"
#include "commands/draw/custom_hatch_fill.h"
#include "commands/draw/draw_kit.h"

namespace commands::draw {

// Reads a pattern drawing file, opened hidden through the program's
// drawing set and closed again. A drawing the user has open, a DWG or DXF
// file, or a file without pattern primitives is refused with message 46511.
bool LoadHatchPatternFile(const std::filesystem::path& path, HatchPattern* pattern);

class CCusHatch : public command::CCommand {
 public:
  static constexpr int kCommandId = 33130;
  static constexpr const char* kSection = "CusHatch";
  static constexpr int kPromptBasePoint = 46502, kMessageFull = 46505, kMessagePositive = 46506,
                       kMessageNotNegative = 46509, kMessageGroup = 46512, kMessageNoPattern = 46514;

  CCusHatch();
  ~CCusHatch() override;

  const char* GetRuntimeClass() const override { return "CCusHatch"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  const CustomHatchOptions& values() const { return values_; }
  const std::string& file_name() const { return file_name_; }
  const HatchPattern& pattern() const { return pattern_; }
  int step() const { return step_; }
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
  bool Fill();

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
  double step_left_ = 1, step_right_ = 1, step_under_ = 1, step_upper_ = 1, step_size_x_ = 1,
         step_size_y_ = 1, step_rotate_ = 1;
  int step_group_ = 1;
  int filter_[7] = {};
};

}  // namespace commands::draw
