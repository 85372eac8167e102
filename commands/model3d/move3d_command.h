// MOVE3D: moves the selection in space from a base point to a destination
// picked in any view (the offset follows the view's projection), or by
// typed offsets, optionally turned about one of five axes. While the
// destination is picked a copy follows the cursor; Ctrl clicks turn it,
// and it takes the scale of the drawing under the cursor. A destination in
// another open drawing carries the primitives over with their blocks,
// embedded items, text styles and links. One undo step per move (one in
// each drawing when moved into another).
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/model3d/transform3d_records.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::model3d {

// Section "Move3D": offsets in entered units (times the unit factor).
struct Move3DSettings {
  int bDrag = 1, Offset = 0;
  double OffsetX = 0, OffsetY = 0, OffsetZ = 0;
  int bXCheck = 1, bYCheck = 1, bZCheck = 1;
  int nAxis = 2, Rotation = 0;
  double RotationAngle = 0;
  double IncrementX = 1, IncrementY = 1, IncrementZ = 1, IncrementR = 1;
  std::vector<draw::SettingBinding> Bindings();
  // An axis outside 0-4 counts as Z.
  void Clamp();
};

enum class Move3DPick { kNone, kX, kY, kZ, kAngle };

// Dialog 30806 "移動(３D)".
class CMove3DDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30806;
  static constexpr int kOffset = 107;
  static constexpr int kXCheck = 1305, kYCheck = 1306, kZCheck = 1545;
  static constexpr int kOffsetX = 106, kOffsetY = 108, kOffsetZ = 1538;
  static constexpr int kXCopy = 1258, kYCopy = 1259, kZCopy = 1541;
  static constexpr int kXZero = 1254, kYZero = 1255, kZZero = 1542;
  static constexpr int kXSign = 1256, kYSign = 1257, kZSign = 1543;
  static constexpr int kXEval = 1262, kYEval = 1263, kZEval = 1544;
  static constexpr int kXPick = 1308, kYPick = 1309, kZPick = 1546;
  static constexpr int kRotation = 109, kAxis = 1669, kAngle = 110, kAngleZero = 1260,
                       kAngleSign = 1261, kAngleEval = 1264, kAnglePick = 112;
  static constexpr int kDrag = 104;
  static const ui::DialogTemplate& Template();

  CMove3DDlg();
  Move3DSettings values;
  Move3DPick pick = Move3DPick::kNone;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class CMove3D : public command::CCommand {
 public:
  static constexpr int kPromptBase = 45020, kPromptTarget = 45021;
  static constexpr int kMessageGather = 45031, kMessageUndo = 51300, kMessageMemory = 52003;
  // Records the preview holds beyond the selection's.
  static constexpr int kPreviewSpare = 500;

  CMove3D();
  ~CMove3D() override;

  const char* GetRuntimeClass() const override { return "CMove3D"; }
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
  // The move by the typed offsets; a turn goes about the centre of the
  // selection's box. False (with the beep and the dialog again) when a
  // figure would lose itself so far off.
  bool MoveByOffset();
  // The move vector from the base point to `second`: a point typed at the
  // keyboard (key not 0) keeps all three components; a click in a plan
  // drops the height, in an elevation the coordinate along the line of
  // sight, in the work-plane view the distance from the work plane.
  command::Point3d ComputeOffset(const command::CommandView* view, int key) const;

  Move3DSettings& settings() { return s_; }
  int step() const { return step_; }
  double drag_angle() const { return drag_angle_; }
  const geometry::RecordBuffer& preview() const { return preview_; }
  CMove3DDlg& dialog() { return *dialog_; }

 private:
  void AfterDialog();
  void BackToDialog();
  void BuildPreview();
  void FreePreview();
  SpaceTurn Turn(double angle) const;
  // Scale, turns and the move of the selection of `doc` (from `start`).
  void TransformSelection(document::COrvaneDoc* doc, double ratio, command::Point3d offset);
  // Whether every selected figure keeps itself scaled, turned and moved by
  // `offset` within its drawing as the destination would take it.
  bool SelectionKeepsItsFigures(command::Point3d offset) const;
  void MoveWithin(command::Point3d offset);
  void MoveInto(document::COrvaneDoc* target, command::Point3d offset);
  void Redraw(document::COrvaneDoc* doc, bool keep);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CMove3DDlg> dialog_;
  Move3DSettings s_;
  command::InputRequest request_;
  geometry::RecordBuffer preview_;
  int preview_count_ = 0;
  command::Point3d base_, second_, preview_position_;
  command::Point2d cursor_plan_;
  double source_scale_ = 1, target_scale_ = 1, preview_scale_ = 1;
  double drag_angle_ = 0;
  int step_ = 0;
  Move3DPick pick_ = Move3DPick::kNone;
  bool running_ = false;
};

}  // namespace commands::model3d
