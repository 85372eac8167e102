// SCALE3D: scales the selection in space about a centre, in place or as
// copies beside the sources: by typed factors per axis (an unticked axis
// keeps 1), by the ratio of two reference points around the centre (one
// factor, or one per axis along the drafter's axes) with the selection
// following the cursor, or by the ratio of two picked lines. The result may
// get new group numbers. One undo step per scale.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/selection_edit.h"
#include "commands/model3d/rotate3d_command.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::model3d {

// The "Scale3D" settings.
struct Scale3DSettings {
  int Scale = 0, Line = 0;
  double ScaleX = 1.0, ScaleY = 1.0, ScaleZ = 1.0;
  int XCheck = 1, YCheck = 1, ZCheck = 1;
  double IncrementX = 1.0, IncrementY = 1.0, IncrementZ = 1.0;
  int Drag = 1, bIndependent = 0, Keep = 0;
  int GroupNo = 1, GroupChange = 0, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  std::vector<draw::SettingBinding> Bindings();
  // Factors that are not finite count as 1; the group number is brought
  // into 0-65,535.
  void Clamp();
  // "Scale" on with a factor of 0 (tested before the axis checks apply).
  bool ZeroFactor() const;
  edit::GroupChangeOptions group() const {
    return {GroupChange, GroupNo, GroupContinue, GroupEach};
  }
};

// The factors of two reference points p1 and p2 about the centre c, all
// in the frame the factors apply in: with `independent` one per axis
// (p2's component over p1's; 1 where p1's is within 1e-9 of the centre),
// otherwise |p2 - c| / |p1 - c| on every axis.
void ReferenceFactors(Point3d c, Point3d p1, Point3d p2, bool independent, double f[3]);

// Dialog 30838 "拡大・縮小(3D)".
class CScale3DDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30838;
  static constexpr int kScale = 157, kLine = 1036, kIndependent = 1037;
  static constexpr int kXCheck = 1305, kXCopy = 1258, kXOne = 1312, kXSign = 1256,
                       kScaleX = 158, kXEval = 1262, kXPick = 1308;
  static constexpr int kYCheck = 1306, kYCopy = 1259, kYOne = 1313, kYSign = 1257,
                       kScaleY = 159, kYEval = 1263, kYPick = 1309;
  static constexpr int kZCheck = 1545, kZCopy = 1541, kZOne = 1314, kZSign = 1543,
                       kScaleZ = 160, kZEval = 1544, kZPick = 1546;
  static constexpr int kGroupChange = edit::kGroupChangeId, kGroupNo = edit::kGroupNoId,
                       kGroupFree = edit::kGroupFreeId, kGroupPick = edit::kGroupPickId,
                       kGroupCont = edit::kGroupContId, kGroupEach = edit::kGroupEachId,
                       kKeep = 105, kDrag = edit::kDragId;
  static const ui::DialogTemplate& Template();

  CScale3DDlg();
  Scale3DSettings values;
  bool group_pick = false;
  document::COrvaneDoc* doc = nullptr;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class CScale3D : public command::CCommand {
 public:
  static constexpr int kPromptCentre = 45080, kPromptFirst = 45081, kPromptSecond = 45082,
                       kPromptLine1 = 45083, kPromptLine2 = 45084;
  static constexpr int kMessageSamePoint = 45085, kMessageZero = 45086, kMessageMemory = 52003;
  static constexpr int kPreviewSpare = 500;

  CScale3D();
  ~CScale3D() override;

  const char* GetRuntimeClass() const override { return "CScale3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // Scales the selection about the centre as one undo step; false when the
  // drawing cannot take the edit.
  bool ApplyScale();

  Scale3DSettings& settings() { return s_; }
  int step() const { return step_; }
  CScale3DDlg& dialog() { return *dialog_; }
  const geometry::RecordBuffer& preview() const { return preview_; }
  int preview_count() const { return preview_count_; }

 private:
  void AfterOptions();
  void ApplyAndFinish();
  void BuildPreview();
  void FreePreview();
  void Refuse(int message);
  // Into the drafter's frame while the view's drafter is on.
  Point3d ToFrame(Point3d p) const;
  // Turns records into (to_frame) or out of the drafter's frame.
  void TurnFrame(geometry::PrimitiveRecord* run, int count, bool to_frame) const;

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CScale3DDlg> dialog_;
  Scale3DSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  Point3d centre_, ref1_, preview_point_;
  double length1_ = 0;
  geometry::RecordBuffer preview_;
  int preview_count_ = 0;
  int group_pending_ = 1;
  bool group_pick_ = false;
};

}  // namespace commands::model3d
