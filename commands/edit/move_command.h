// MOVE: moves the selected figures (or what a clip rectangle cuts out) from
// a base point to a destination, within the drawing or into a view of
// another open drawing, optionally turned by a fixed angle, or by a typed
// offset without any point. A copy of the figures follows the cursor; a
// Ctrl click turns it by the general "CtrlRAngle". One undo step per move
// (one in each drawing when moved into another).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::edit {

struct MoveSettings {
  int bDrag = 1, Offset = 0;
  double OffsetX = 0, OffsetY = 0;
  int Rotation = 0;
  double RotationAngle = 0;
  int bXCheck = 1, bYCheck = 1;
  double IncrementX = 1, IncrementY = 1, IncrementR = 1;
  int bClipRect = 0, bClipPoly = 0, bFDAngle2Point = 0;

  bool clip() const { return bClipRect != 0 || bClipPoly != 0; }
  std::vector<draw::SettingBinding> Bindings();
};

enum class MovePick { kNone, kX, kY, kAngle };

// Dialog 102.
class CMoveDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 102;
  static constexpr int kOffset = 107, kXCheck = 1305, kXCopy = 1258, kXZero = 1254, kXSign = 1256,
                       kOffsetX = 106, kXEval = 1262, kXPick = 1308;
  static constexpr int kYCheck = 1306, kYCopy = 1259, kYZero = 1255, kYSign = 1257,
                       kOffsetY = 108, kYEval = 1263, kYPick = 1309;
  static constexpr int kRotation = 109, kAngleZero = 1260, kAngleSign = 1261, kAngle = 110,
                       kAngleEval = 1264, kAnglePick = 112;
  static constexpr int kDrag = 104, kClipRect = 105, kClipPoly = 111;
  static const ui::DialogTemplate& Template();

  CMoveDlg();
  MoveSettings values;
  MovePick pick = MovePick::kNone;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class CMove : public command::CCommand {
 public:
  static constexpr int kPromptBase = 45020, kPromptTarget = 45021, kPromptClipFirst = 45022,
                       kPromptClipSecond = 45023;
  static constexpr int kMessageGather = 45031, kMessageMemory = 45032, kMessageUndo = 51300;

  CMove();
  ~CMove() override;

  const char* GetRuntimeClass() const override { return "CMove"; }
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
  // False when the move was refused (the dialog is shown again).
  bool MoveByOffset();
  // The move itself of MoveByOffset: its undo step, the move and the redraw.
  void MoveSelectionBy(bool clipping, double dx, double dy);

  MoveSettings& settings() { return s_; }
  int step() const { return step_; }
  double preview_turn() const { return preview_turn_; }
  const geometry::RecordBuffer& preview() const { return preview_.records(); }
  CMoveDlg& dialog() { return *dialog_; }

 private:
  void AfterSelection();
  void BackToDialog();
  void BuildPreview();
  void ClipStep();
  void UndoClip();
  void MoveTo(command::CommandView* view);
  // Scale, turns and the move on the selection of `doc` from `start`.
  void TransformSelection(document::COrvaneDoc* doc, double ratio, int start);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CMoveDlg> dialog_;
  MoveSettings s_;
  command::InputRequest request_;
  DraggedFigures preview_;
  command::Point2d base_, dest_, clip1_, clip2_, cursor_point_;
  int step_ = 0;
  double source_scale_ = 1, target_scale_ = 1, preview_scale_ = 1;
  double preview_turn_ = 0;
  std::optional<geometry::RecordBuffer> clip_;
  int clipped_index_ = -1;
  MovePick pick_ = MovePick::kNone;
  bool running_ = false;
};

}  // namespace commands::edit
