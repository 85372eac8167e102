// ILFACE: finds the selected faces whose corners or loops do not share one
// plane and reports them (they stay selected), or repairs them, onto one
// plane or into triangles, asking figure by figure when wanted; everything
// repaired in one run is one undo step. The option dialog stays between
// runs and shows the report of the last one.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "commands/model3d/face_repair.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

struct IllegalFaceSettings {
  int nCheckType = 0;   // 0 check only, 1 check and repair
  int nRepairType = 1;  // kRepairOntoPlane or kRepairIntoTriangles
  int bConfirm = 1;     // ask before each repair
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 512 "不良面チェック".
class CIllegalFaceDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 512;
  static constexpr int kCheckOnly = 1740, kRepair = 1741, kOntoPlane = 1742, kTriangles = 1743,
                       kConfirm = 1514, kReport = 1470;
  static const ui::DialogTemplate& Template();

  explicit CIllegalFaceDlg(IllegalFaceSettings* settings);

  // The report shown in the read-only field.
  std::string report;

 protected:
  void OnInitDialog() override;
};

class CIllegalFace : public command::CCommand {
 public:
  static constexpr const char* kSection = "ILFace";
  static constexpr int kPromptRepair = 43930, kReportCheck = 43931, kReportRepair = 43932;

  CIllegalFace();
  ~CIllegalFace() override;
  const char* GetRuntimeClass() const override { return "CIllegalFace"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  // One run over the selection: the distorted figures stay selected and
  // are counted; in repair mode they are replaced. False when the drawing
  // could not take a repaired figure (the message is the caller's).
  bool CheckAndRepair();

  // The report text of the last run, empty before one.
  std::string ReportText() const;
  const FaceCounters& counters() const { return counters_; }
  IllegalFaceSettings& settings() { return settings_; }
  CIllegalFaceDlg& dialog() { return *dialog_; }

 private:
  // After a run: without "KeepSel" a repair run leaves nothing selected.
  void DeselectAfterRepair();
  // The run, then the dialog again (or the end without one).
  void RunAndReturn();
  // Keeps the distorted figures of the selection from `first` selected and
  // counts them; the rest leaves the selection.
  void KeepDistorted(int first);
  // Repairs the selected figures from `first`, asking first with
  // "bConfirm". False when the drawing is full.
  bool RepairSelected(int first);
  // 1 repair, 0 skip, -1 stop.
  int Confirm(int index);
  bool Replace(int index, const std::vector<geometry::PrimitiveRecord>& repaired);

  IllegalFaceSettings settings_;
  std::unique_ptr<CIllegalFaceDlg> dialog_;
  FaceCounters counters_;
  bool check_done_ = false;
  bool repair_done_ = false;
  int saved_highlight_ = 0;
  bool highlight_forced_ = false;
  bool question_open_ = false;
};

}  // namespace commands::model3d
