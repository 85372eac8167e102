// BREAK: takes the piece between two points out of a line, circle, arc,
// ellipse or elliptic arc, one figure at a time: pick the figure, give
// "from" and "to" (Ctrl at "from" splits it at one point); for a full
// circle or ellipse also the side to remove. Where a point lies beyond an
// end of a line or an arc, the stretch to it is added instead. Each break
// is one undo step.
#pragma once

#include <memory>

#include "commands/edit/polyline_break.h"
#include "commands/edit/split_command.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The four points of a line split, (x1, a, b, x2) and (y1, a, b, y2)
// sorted together along the line from (x1, y1) to (x2, y2): by y for a
// vertical line, else by x, ascending in the line's direction. Pieces 0
// and 2 stay, piece 1 goes.
void OrderLinePoints(double x1, double y1, double x2, double y2, double ax, double ay, double bx,
                     double by, double xs[4], double ys[4]);
// The split of a curve between the angles `from` and `to` (record angles):
// the figure keeps what lies on it or in the range but not on both. A full
// circle or ellipse (start 0, end 360) keeps from..to, or both halves
// around one point when from equals to.
void SplitCurveByAngles(double start, double end, double from, double to, bool closed,
                        PieceSplit* split);

// Dialog 144: the automatic target choice, the crossing line, and the
// attribute of the removed pieces. The two automatic choices exclude each
// other.
class CBreakDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 144;
  static constexpr int kAutoTarget = 1038, kCrossLine = 1039, kAttribute = 1020;
  CBreakDlg();
  int auto_target = 0, cross_line = 0, attribute = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CBreak : public CSplitCommand {
 public:
  static constexpr int kPromptTarget = 46040, kPromptFrom = 46041, kPromptTo = 46042,
                       kPromptSide = 46045, kMessageFull = 46046,
                       kPromptFirstBase = 46043, kPromptSecondBase = 46044;

  CBreak();
  ~CBreak() override;
  const char* GetRuntimeClass() const override { return "CBreak"; }
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  // The crossing-line pass over the selection: each crossed line, circle
  // or arc loses the part between its nearest crossings with the other
  // figures around the drawn line. 0 when a full drawing ended the command.
  int BreakCrossedFigures();
  // The pass between the bases over the targets (the selection, or with
  // "Auto" and nothing selected every figure but the bases on visible,
  // unlocked layers) as one undo step. 0 when a full drawing ended the
  // command.
  int BreakBetweenBases();
  void SetCrossLine(double x1, double y1, double x2, double y2) {
    cross_[0] = x1, cross_[1] = y1, cross_[2] = x2, cross_[3] = y2;
  }
  CBreakDlg& dialog() { return *dialog_; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  void BeginSingleStep() override;
  void BeginContinuousStep() override;
  void OnSinglePoint(command::CommandView* view) override;
  void OnContinuousPoint(command::CommandView* view) override;
  void MakeWorkCopy(int index, int offset) override;

  int step() const { return step_; }
  int first_base() const { return base_[0]; }
  int second_base() const { return base_[1]; }

 private:
  // The break angle of an entered point (record angles: parametric for
  // ellipses).
  double AngleOf(command::Point3d p) const;
  command::Point3d PointAtAngle(double angle) const;
  // 1 when the point lies left of the chord from "from" to "to".
  int SideOfChord(double x, double y) const;
  bool ApplyCurve(double from, double to);
  // Polylines: the place of an entered point on the segment under it (false
  // when no segment is there), whether the part from "from" to "to" stays
  // when the point (x, y) marks the side to remove, and the apply.
  bool PlaceOnTarget(command::Point3d entered, PolylinePlace* place, command::Point3d* at);
  bool KeepsFromTo(double x, double y) const;
  std::vector<std::vector<geometry::PrimitiveRecord>> PolylineParts(bool keep_from_to) const;
  bool ApplyPolyline(bool keep_from_to);
  bool TargetClosed() const;
  // The base records (erased or highlighted).
  void RedrawBases(bool plain);
  // After the bases are complete: the pass when there are targets, then
  // the next selection of targets, or with "Auto" a new first base.
  void RunBasePass();
  bool BaseChanged(int k) const;
  bool HoldsFigure(bool (*test)(const geometry::PrimitiveRecord&)) const;

  std::unique_ptr<CBreakDlg> dialog_;
  int auto_ = 0, bline_ = 0, attribute_ = 0;
  double cross_[4] = {};
  command::Point3d pick_, from_, to_;
  double start_ = 0, end_ = 360, from_angle_ = 0, to_angle_ = 0;
  // The continuous mode's bases: primitive index, member offset inside a
  // polyline, type of the member, and where each was picked.
  int base_[2] = {-1, -1}, base_offset_[2] = {0, 0}, base_type_[2] = {0, 0};
  command::Point2d base_pick_[2];
  int invert_ = 0;
  // The polyline in hand: its curve control polygon (-1 none) and the
  // places of "from" and "to".
  int curve_index_ = -1;
  PolylinePlace from_place_, to_place_;
};

}  // namespace commands::edit
