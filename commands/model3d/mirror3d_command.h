// MIRROR3D: reflects the selection in a plane in space: across X, Y or Z
// through a point, the plane of a picked face, the plane through a picked
// line and a point, or through three points. The originals are replaced
// or kept beside the mirrored copies, which may get new group numbers.
// One undo step per mirror.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/mirror3d_primitive.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace commands::model3d {

// The settings of section "Mirror"; all but "Type3D" are shared with the
// 2D MIRROR.
struct Mirror3DSettings {
  int Type3D = 0, Leave = 0, Group = 0, GroupNo = 1, IncrementG = 1;
  int GroupContinue = 0, GroupEach = 0, PolyNotReverse = 1;
  std::vector<draw::SettingBinding> Bindings();
  // A stored plane kind outside 0-5 counts as 0; the group number is
  // brought into 0-65,535.
  void Clamp();
};

// The plane kinds, in the order of the dialog's picture buttons.
enum class MirrorPlaneKind { kX = 0, kY, kZ, kFace, kLinePoint, kThreePoints };

// The pictures of the six plane kinds (bitmaps 464-469, 20 x 20).
inline constexpr int kMirror3DBitmaps[6] = {464, 465, 466, 467, 468, 469};
ui::Picture Mirror3DPicture(int kind);

// Dialog 30849 "ミラー(3D)".
class CMirror3DDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30849;
  static constexpr int kKindButtons[6] = {1521, 1522, 1523, 1524, 1525, 1526};
  static constexpr int kLeave = 1031, kGroup = 1042, kGroupNo = 1043, kGroupFree = 190,
                       kGroupPick = 1005, kGroupCont = 188, kGroupEach = 1447,
                       kPolyNotReverse = 1734;
  static constexpr int kMessageGroup = 45104;
  static const ui::DialogTemplate& Template();

  CMirror3DDlg();
  Mirror3DSettings values;
  bool group_pick = false;
  document::COrvaneDoc* doc = nullptr;
  int chosen_kind() const { return chosen_; }
  const ui::CPictureButton& kind_picture(int kind) const { return pictures_[kind]; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void Choose(int kind);
  ui::CPictureButton pictures_[6];
  int chosen_ = 0;
};

class CMirror3D : public command::CCommand {
 public:
  static constexpr int kPromptPoint = 45100, kPromptFirst = 45101, kPromptSecond = 45102,
                       kPromptThird = 45105, kPromptLine = 45106, kPromptFace = 45107;
  static constexpr int kMessageFull = 45103;
  // Type masks of the reference picks: a face (lines, block references,
  // polylines, 3D polygons, packages, faces with holes) and a line (the
  // same and 3D lines).
  static constexpr std::uint32_t kFaceMask = 0xA20122, kLineMask = 0xA60122;

  CMirror3D();
  ~CMirror3D() override;

  const char* GetRuntimeClass() const override { return "CMirror3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // Keeps the selected primitives MIRROR3D can reflect and deselects the
  // others; true when any is left.
  bool CheckSelection();
  // Reflects the selection in the plane in one undo step; false when the
  // drawing could not take the edit (the command has ended).
  bool MirrorSelection(const MirrorPlane& plane);

  Mirror3DSettings& settings() { return s_; }
  int step() const { return step_; }
  CMirror3DDlg& dialog() { return *dialog_; }

 private:
  void AfterSelection();
  void BackToDialogOrEnd();
  void Refuse();
  void Finish(const MirrorPlane& plane);
  // The reference primitive under the pick position: its index with the
  // member hit (a polyline's segment, a 3D polygon's edge, a member of a
  // block's package or of a package), or -1.
  int PickReference(command::CommandView* view, command::Point2d at, std::uint32_t mask);
  bool TakeReferenceFace(int index);
  bool TakeReferenceLine(command::CommandView* view, int index, command::Point2d at);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CMirror3DDlg> dialog_;
  Mirror3DSettings s_;
  command::InputRequest request_;
  command::Point3d p1_, p2_, p3_, rubber1_, rubber2_;
  command::Point2d plan_pick_;
  edit::PickCycler cycler_;
  int step_ = 0;
  bool group_pick_ = false;
  bool running_ = false;
};

}  // namespace commands::model3d
