// PIPE: sweeps every selected section (lines, arcs, circles, polylines,
// 3D lines, 3D polygons, faces with holes and the members of plain
// packages) along a picked polyline or 3D polygon into a package of faces
// per section, mitred at every joint, closed sections capped; one undo
// step per run. The path is confirmed with its direction shown; with
// "bCheckFace" every result is shown with its face-direction marks.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/model3d/face_direction_check.h"
#include "commands/model3d/pipe_sweep.h"
#include "commands/model3d/profile_selection.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

// The settings section "Pipe".
struct PipeValues {
  int bZLock = 0;
  int bCheckFace = 0;
  int bRemain = 0;
  int bActive = 0;
  int bMove = 0;
  int bCaps = 1;
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 466 "パイプ".
class CPipeDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 466;
  static constexpr int kZLock = 109, kCheckFace = 106, kRemain = 107, kActive = 1265,
                       kMove = 1011, kCaps = 108;
  static const ui::DialogTemplate& Template();
  explicit CPipeDlg(PipeValues* values);
};

class CPipe : public command::CCommand {
 public:
  static constexpr const char* kSection = "Pipe";
  static constexpr int kPromptPath = 43840, kPromptConfirm = 43841, kPromptFaceCheck = 43842;

  CPipe();
  ~CPipe() override;
  const char* GetRuntimeClass() const override { return "CPipe"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // The sweep of the selection along the path as one undo step; false
  // when the drawing could not take a result.
  bool MakePipes();

  PipeValues& values() { return values_; }
  const std::vector<PathEdge>& path() const { return path_; }
  const FaceDirectionCheck& face_check() const { return check_; }

 private:
  void BeginStep();
  void GoOn();
  // The path under the entered point: false when there is none that can
  // be swept along (the caller beeps).
  bool TakePath(command::CommandView* view);
  // The modal confirmation with the path's direction: true for the left
  // button.
  bool ConfirmPath();
  ProfileBuilt SweepOne(int index);

  PipeValues values_;
  std::unique_ptr<CPipeDlg> dialog_;
  command::InputRequest request_;
  FaceDirectionCheck check_;
  std::vector<geometry::PrimitiveRecord> path_records_;
  std::vector<PathEdge> path_;
  Point3d centre_;
};

}  // namespace commands::model3d
