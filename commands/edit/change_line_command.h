// C2LINE: replaces circles, arcs, ellipses, elliptic arcs and the arc
// members of plain polylines by chords (by angle, chord length or side
// count), as separate lines or one polyline per figure. Element mode picks
// one figure and asks after a preview; selection mode converts every
// convertible selected figure after one question. One undo step each.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/arc_segments.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_confirmation.h"
#include "ui/command_dialog.h"

namespace commands::edit {

struct ChangeLineSettings {
  int Type = 0;
  double Angle = 30.0, Length = 1000.0;
  int SideNum = 1;
  double IncrementAN = 1.0, IncrementLE = 1.0;
  int IncrementSI = 1, Simple = 0, Polyline = 0;
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 311.
class CChangeLineDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 311;
  static constexpr int kByAngle = 124, kByLength = 125, kBySides = 126;
  static constexpr int kAngle = 111, kAngleEval = 1265, kAnglePick = 115;
  static constexpr int kLength = 113, kLengthEval = 1266, kLengthPick = 116;
  static constexpr int kSides = 114, kSidesEval = 1256;
  static constexpr int kSimple = 1084, kPolyline = 1018;
  static constexpr int kMessageAngle = 46223, kMessageLength = 46224, kMessageSides = 46225;
  static const ui::DialogTemplate& Template();

  CChangeLineDlg();
  ChangeLineSettings values;
  bool pick_angle = false, pick_length = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
};

class CChangeLine : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46220, kPromptConfirm = 46221, kMessageFull = 46222;

  CChangeLine();
  ~CChangeLine() override;

  const char* GetRuntimeClass() const override { return "CChangeLine"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  // The command's own selection asks no "この図形でよいですか？": General
  // "SelectKakunin" is off while it runs and comes back afterwards.
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  // While the question is open the figures it previews are held: Undo and
  // Redo would move or free them under the command.
  int OnUndo(int flag) override { return RefuseUndoWhileHeld(step_ > 0); }
  int OnRedo(int flag) override { return RefuseUndoWhileHeld(step_ > 0); }
  void BeginStep();

  ChangeLineSettings& settings() { return s_; }
  CChangeLineDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  // The records the question previews and a yes adds.
  const std::vector<geometry::PrimitiveRecord>& result() const { return result_; }

 private:
  SegmentDivision Division() const;
  bool ElementMode() const { return s_.Simple != 0; }
  void AfterOptions();
  // The figure of the pick (its kind, 0 none).
  int PickFigure(command::CommandView* view, command::Point2d p);
  // Whether the selected primitive at `index` can be converted.
  bool Convertible(int index);
  bool CheckSelection(bool deselect);
  // The result records of one figure (a polyline with its arc members, or
  // only the member at `only_member` when it is above 0) appended.
  void AppendResult(int index, int only_member, command::Point2d* last_vertex);
  void BuildResult();
  bool Replace();
  void Restore();
  void RefuseCount();

  std::unique_ptr<CChangeLineDlg> dialog_;
  ChangeLineSettings s_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  int picked_ = -1, picked_type_ = 0, member_ = 0;
  HeldDrawing held_;
  bool too_many_ = false;
  SelectionConfirmationOff confirmation_;
  std::vector<int> replaced_;
  std::vector<geometry::PrimitiveRecord> result_;
};

}  // namespace commands::edit
