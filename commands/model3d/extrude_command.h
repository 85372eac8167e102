// EXTRUDE: sweeps the selected lines, arcs, circles, ellipses, polylines,
// 3D lines, 3D polylines, faces and faces with holes, and the members of
// selected packages, along one vector into faces; closed figures can get
// caps, each figure's faces form one package. The direction is free (two
// points), perpendicular to each figure, or an axis; the length is typed
// or measured. One undo step per run; with "bCheckLineFace" every result
// is shown with its face-direction marks and can be flipped.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/extrude_builders.h"
#include "commands/model3d/face_direction_check.h"
#include "commands/model3d/solid_dialog.h"
#include "geometry/record_buffer.h"

namespace commands::model3d {

// Dialog 30824 "引き伸ばし".
class CExtrudeDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 30824;
  static constexpr int kDistanceCheck = 1578, kDistance = 1580, kSpin = 1581, kSign = 1579,
                       kEval = 1582, kPick = 1583, kDirection = 135, kRemain = 107,
                       kCheckFace = 106, kActive = 1265, kCaps = 108, kDrag = 104;
  static const ui::DialogTemplate& Template();

  explicit CExtrudeDlg(ExtrudeSettings* settings);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;

 private:
  ExtrudeSettings* settings_;
};

class CExtrude : public command::CCommand {
 public:
  static constexpr const char* kSection = "Extrude";
  static constexpr int kPromptBase = 43500, kPromptTarget = 43501, kMessageZero = 43502,
                       kPromptOrientation = 43745;

  CExtrude();
  ~CExtrude() override;
  const char* GetRuntimeClass() const override { return "CExtrude"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // The whole run over the selection as one undo step; false when the
  // drawing could not take the result (the message is the caller's).
  bool ExtrudeSelection();
  // The modal orientation question on a result: 0 accepted, 1 nothing to
  // check, 2 cancelled.
  int CheckFaceOrientation(int head);

  // The indicator of the closed face at `index` in the bound view: shown
  // (on) or taken away; what it shows.
  FaceDirectionMarks DrawFaceDirection(int index, bool reversed, bool on);
  StartArrowMarks DrawStartArrow(const Segment3d& e1, const Segment3d& ek, Point3d n,
                                 bool reversed, bool on);
  NormalArrowMarks DrawNormalArrow(Point3d c, Point3d n, bool on);

  ExtrudeSettings& settings() { return settings_; }
  CExtrudeDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  Point3d direction() const { return direction_; }
  const command::InputRequest& request() const { return request_; }
  // The drag buffer's records while the target point is asked.
  int drag_records() const { return drag_count_; }
  bool indicator_on() const { return check_.active(); }
  int indicator_index() const { return check_.face(); }

 private:
  void SetUpDirection();
  // What Start (true) or OK (false) goes on with.
  void RunDecision(bool from_start);
  void RunAndContinue();
  void BeginStep();
  void FillDragBuffer();

  ExtrudeSettings settings_;
  std::unique_ptr<CExtrudeDlg> dialog_;
  command::InputRequest request_;
  int step_ = 0;
  int pick_ = 0;
  // The drawing whose selection is drawn out, while its vector is asked for.
  edit::HeldDrawing held_;
  Point3d base_;
  Point3d direction_{0, 0, 1};
  geometry::RecordBuffer drag_;
  int drag_count_ = 0;
  FaceDirectionCheck check_;
};

}  // namespace commands::model3d
