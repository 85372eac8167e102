// ROTATE3D: turns the selection in space about an axis parallel to X, Y or
// Z through a centre, the normal of the view's work plane through a
// centre, or a free axis through two points, by a typed angle, the angle
// between two pairs of reference points (the selection turning under the
// cursor while the fourth point is placed) or the angle between two picked
// lines (one of two turns chosen in the angle dialog). In place or as
// copies beside the sources; the result may get new group numbers. One
// undo step per turn.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/rotate_command.h"
#include "commands/model3d/transform3d_records.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::model3d {

using command::Point3d;

// The axis kinds of the "nRotateAxis" setting.
enum RotateAxisKind { kRotateX = 0, kRotateY = 1, kRotateZ = 2, kRotateFree = 3,
                      kRotateWorkPlane = 4 };

// The "Rotate3D" settings (the drag preview lives only while the program
// runs).
struct Rotate3DSettings {
  int nRotateAxis = kRotateZ, Rotation = 0, Line = 0, Keep = 0;
  double RotationAngle = 0, IncrementR = 1.0;
  int GroupNo = 1, GroupChange = 0, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  int Drag = 1;
  std::vector<draw::SettingBinding> Bindings();
  // An axis outside 0-4 counts as Z, an angle that is not finite as 0 and
  // the group number is brought into 0-65,535.
  void Clamp();
  edit::GroupChangeOptions group() const {
    return {GroupChange, GroupNo, GroupContinue, GroupEach};
  }
};

// The vector v seen in the frame of an axis along d: d laid onto +Z by a
// turn about X (left out when d lies along X) and one about Y. A zero d
// leaves v as it is.
Point3d IntoAxisFrame(Point3d v, Point3d d);

// The direction angle (degrees, 0..360) of the step from p to q seen down
// the axis: about X the angle of (dy, dz), about Y of (dz, dx), about Z of
// (dx, dy); about a free axis along `axis` that of (dx, dy) in its frame;
// about the work plane's normal that of (dx, dy) in the work plane.
double RotateDirectionAngle(int axis_kind, Point3d p, Point3d q, Point3d axis,
                            const command::CommandView* view);

// The turn measured with a centre c and points p1, p2 entered in that
// order: in an axonometric or perspective view (projection 6 and above)
// the angle between them in their own plane, 0..180, false when the three
// points lie in a line; in a plan or elevation view the counter-clockwise
// turn from p1 to p2 in the work plane, 0..360.
bool MeasuredTurn3D(Point3d c, Point3d p1, Point3d p2, const command::CommandView* view,
                    double* angle);

// A picked reference line as a line in space: a 2D line at its elevation
// or a 3D line, members of polylines, 3D polygons, faces with holes and
// packages taken as lines of their own.
struct ReferenceLine3D {
  Point3d a, b;
  Point3d mid() const { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
};
// The line at the pick position p (in the plane of the view); false when
// nothing is in reach or what is there is no line.
bool PickReferenceLine3D(command::CommandView* view, command::Point2d p, ReferenceLine3D* out);

// Dialog 30834 "回転(3D)".
class CRotate3DDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30834;
  static constexpr int kAxisButtons[5] = {1603, 1604, 1605, 1606, 1607};
  static constexpr int kRotation = 109, kAngle = 110, kAngleEval = 1264, kAnglePick = 112,
                       kAngleZero = 1260, kAngleSign = 1261, kLine = 1036;
  static constexpr int kGroupChange = edit::kGroupChangeId, kGroupNo = edit::kGroupNoId,
                       kGroupFree = edit::kGroupFreeId, kGroupPick = edit::kGroupPickId,
                       kGroupCont = edit::kGroupContId, kGroupEach = edit::kGroupEachId,
                       kKeep = 105, kDrag = edit::kDragId;
  static const ui::DialogTemplate& Template();

  CRotate3DDlg();
  Rotate3DSettings values;
  bool angle_pick = false, group_pick = false;
  document::COrvaneDoc* doc = nullptr;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class CRotate3D : public command::CCommand {
 public:
  static constexpr int kPromptCentre = 43680, kPromptRef1 = 43681, kPromptRef2 = 43682,
                       kPromptRef3 = 43683, kPromptRef4 = 43684, kPromptAxis1 = 43685,
                       kPromptAxis2 = 43686, kPromptLine1 = 45063, kPromptLine2 = 45064;
  static constexpr int kMessageFull = 43687, kMessageSameAxis = 43688,
                       kMessageSameRef12 = 43689, kMessageSameRef34 = 43690;
  // Records the preview holds beyond the selection's.
  static constexpr int kPreviewSpare = 500;

  CRotate3D();
  ~CRotate3D() override;

  const char* GetRuntimeClass() const override { return "CRotate3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // Turns the selection by RotationAngle as one undo step; false when the
  // drawing cannot take the edit.
  bool ApplyRotation();

  Rotate3DSettings& settings() { return s_; }
  int step() const { return step_; }
  CRotate3DDlg& dialog() { return *dialog_; }
  edit::CRotateDlg& angle_dialog() { return *angle_dialog_; }
  const geometry::RecordBuffer& preview() const { return preview_; }
  int preview_count() const { return preview_count_; }
  command::InputRequest& request() { return request_; }

 private:
  int FirstStep() const { return s_.nRotateAxis == kRotateFree ? 1 : 0; }
  // After the centre or the second axis point: the edit, the line picks or
  // the reference points.
  void AfterAxis();
  void ApplyAndFinish();
  void BuildPreview();
  void FreePreview();
  SpaceTurn Turn(double angle) const;
  double Direction(Point3d p, Point3d q) const;
  void Refuse(int message);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CRotate3DDlg> dialog_;
  std::unique_ptr<edit::CRotateDlg> angle_dialog_;
  Rotate3DSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  Point3d centre_, ref_[4], axis_start_, axis_end_;
  ReferenceLine3D line1_, line2_;
  geometry::RecordBuffer preview_;
  int preview_count_ = 0;
  double preview_angle_ = 0;
  int group_pending_ = 1;
  bool angle_pick_ = false, group_pick_ = false;
};

}  // namespace commands::model3d
