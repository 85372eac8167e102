// The common body of the commands that split figures (cut and extend,
// break): the step dispatch by start mode (0 one figure at a time,
// 1 continuous against reference figures), the work copy of the figure in
// hand, the undo-pending flag that makes one pass one undo step, and the
// routines that replace a target by the pieces of a PieceSplit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/piece_split.h"
#include "geometry/record_buffer.h"

namespace commands::edit {

struct CrossLineHits;

class CSplitCommand : public command::CCommand {
 public:
  // The next input request by start mode.
  void BeginStep();
  void OnPoint(command::CommandView* view) override;
  // The application's selection, with "SelectKakunin" and
  // "bMoveSelectData" saved and switched off while it runs.
  void RequestSelection() override;

  virtual void BeginSingleStep() = 0;
  virtual void BeginContinuousStep() = 0;
  virtual void OnSinglePoint(command::CommandView* view) = 0;
  virtual void OnContinuousPoint(command::CommandView* view) = 0;
  // Builds the work copy of the primitive at `index` (member at `offset`).
  virtual void MakeWorkCopy(int index, int offset) = 0;

  int target() const { return target_; }
  void set_target(int index) { target_ = index; }
  int undo_pending() const { return undo_pending_; }
  const geometry::RecordBuffer& work_copy() const { return work_copy_; }

  // Replace the target by its pieces: lines by the three pieces between
  // the split's points, curves by the five pieces between its bounds. Keep
  // flag 1 pieces are made only with `attribute`, with the current
  // attributes. With `whole_first_piece` a circle or ellipse whose first
  // kept piece is empty comes back whole (a split at angle 0). 1, or 0 when
  // the drawing was full: the command has then ended with `full_message`
  // and what was done stays in the open undo step.
  struct ApplyRules {
    int full_message = 0;
    bool attribute = false;
    bool whole_first_piece = false;
  };
  int ApplyLinePieces(document::COrvaneDoc* doc, const PieceSplit& split, const ApplyRules& rules);
  int ApplyCurvePieces(document::COrvaneDoc* doc, const PieceSplit& split,
                       const ApplyRules& rules);

  // The pass after a selection by a drawn line (from (cross[0], cross[1])
  // to (cross[2], cross[3])) as one undo step: every selected line, circle
  // or arc it crosses, with crossings of other figures around it, is
  // replaced by the pieces `split_of` gives (false: unchanged); then the
  // selection is kept ("KeepSel") or dropped. 0 when a full drawing ended
  // the command.
  using CrossLineSplit = std::function<bool(const CrossLineHits&, PieceSplit*)>;

  // One pass as one undo step: every live figure on a visible, unlocked
  // layer, selected unless `all`, that is in the drawing when the pass
  // starts (pieces added behind it are not visited) goes to `split_of`
  // (bool(int index, const PrimitiveRecord&, PieceSplit*)); a figure it
  // splits (true) is replaced by the pieces. One split serves the whole
  // pass and comes to `split_of` as the last target left it: a producer
  // resets it (PieceSplit::Reset) before filling it, so that the many
  // targets a pass turns away cost no reset. 0 when a full drawing ended
  // the command. `unselected_before` (optional) receives the head index
  // before which the pass met no selected figure, for DropSelection.
  // Defined in split_pass.h, which the files that run a pass include: the
  // producer is asked of every figure of the drawing and is inlined into
  // the walk.
  template <class SplitOf>
  int SplitPassTargets(bool all, const SplitOf& split_of, const ApplyRules& rules,
                       int* unselected_before = nullptr);
  int CrossLinePass(const double cross[4], int start, int all, const CrossLineSplit& split_of,
                    const ApplyRules& rules);

  // The layers whose figures a pass takes: neither hidden nor locked. Layer
  // numbers past the layer table are neither.
  using OpenLayerTable = std::array<bool, geometry::kLayerMask + 1>;
  OpenLayerTable OpenLayers() const;
  // Replaces the figure at `index` by the pieces of `split`: 0 when a full
  // drawing ended the command.
  int ApplyTargetSplit(int index, const PieceSplit& split, const ApplyRules& rules);

 protected:
  // The pick of one figure of the admitted types (view/pick/pick_types.h
  // masks) at a point, cycling among equally near figures: lines, circles,
  // arcs, ellipses and elliptic arcs of usable size, and the line or arc
  // segment of a plain polyline or of one generated from a curve (its curve
  // polyline into *curve_index; none found: no pick); a block reference or
  // a package admitted by the mask stands for its member under the point.
  // The primitive index and the segment's record offset (0 for a plain
  // figure), or -1.
  int PickFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                 int lock_filter, int* offset, int* curve_index);
  // The application's selection settings: saved at the start, given back
  // after each selection and at the end.
  void SaveSelectionSettings();
  void RestoreSelectionSettings();
  // The selection by a drawn line ("SelectType" 4), the selection dropped;
  // and the selection type given back.
  void EnterCrossLineSelection();
  void RestoreSelectType();
  // Back to the option dialog, or the end when the command runs without it.
  void BackToOptionsOrEnd();
  // The buttons of a continuous-mode click: the right button or Escape goes
  // back to the options (or ends) at step 0 and runs `back` later; another
  // button but the left one asks again. True when the click is dealt with.
  bool HandleContinuousButtons(const std::function<void()>& back);
  // The first pick of the continuous mode: the view's drawing becomes the
  // command's (compacted on the first pick of a run), then the reference
  // figure under the point. -1 after the error beep when there is none.
  int PickReference(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                    int* offset, int* curve_index);
  // The drawing is compacted before the first pick or pass of a run.
  void CompactOnce();

  // Whether the figure in hand is gone or changed its type (an Undo in
  // another window).
  bool TargetChanged() const;
  // The back step of the one-figure mode (right button or Escape): step 0
  // ends the command, step 1 gives the figure back, a later step frees the
  // work copy and returns to step 1 (to 0 when the figure changed).
  void StepBackOneFigure();

  // Takes the target off the screens and out of the drawing (into the open
  // undo step, opened here when a pass is pending).
  void RemoveTarget(document::COrvaneDoc* doc);
  // Opens the pending undo step: within a pass's walk only the figures the
  // walk has passed are aged now (none when it met no undo level among
  // them), the walk ages each later one as it reaches it, so that opening
  // the step reads no part of the drawing a second time.
  void OpenPendingUndoStep(document::COrvaneDoc* doc);
  // Ages, once, what the walk of a pass that opened the undo step has not
  // reached: at the end of the walk, or before a full drawing ends the
  // command in the middle of it, so that the step is whole before anything
  // else sees the drawing.
  void FinishPassAgeing();
  // Draws a new piece, counts it created and keeps a selected target's
  // selection count right.
  void CommitPiece(document::COrvaneDoc* doc, int index, int made_before);
  // Draws a figure (on) or erases it (off) in every view; a selected figure
  // is highlighted with "HighLight".
  static void DrawFigure(document::COrvaneDoc* doc, int index, bool on);
  void FreeWorkCopy() {
    work_copy_.Release();
    work_backup_.Release();
  }

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  command::InputRequest request_;
  int step_ = 0;
  int target_ = -1;
  int target_type_ = 0;
  int undo_pending_ = 0;
  // What a pass's walk knows while it runs: its drawing and the used count
  // it walks, the head index up to which it has passed the figures, whether
  // one of them carries an undo level, whether it has opened the undo step
  // and whether the rest of the drawing has been aged for it.
  struct PassWalk {
    document::COrvaneDoc* doc = nullptr;
    int used = 0;
    int passed = 0;
    bool levels = false;
    bool step_open = false;
    bool aged_to_end = false;
  };
  PassWalk* pass_walk_ = nullptr;
  int compact_pending_ = 1;
  PickCycler cycler_;
  int saved_select_type_ = -1, saved_kakunin_ = -1, saved_move_select_ = 0;
  // The target's records as they will become (the preview) and an untouched
  // copy of them.
  geometry::RecordBuffer work_copy_;
  geometry::RecordBuffer work_backup_;
};

}  // namespace commands::edit
