// The body of the commands that edit one held polyline, 3D polyline or
// curve control polygon through a work copy (vertex move, add and delete,
// vertex insert, segment move): the pick that leads from a curve's
// generated polyline to its control polygon, the held primitive and its
// undo refusal, the preview, and the replacement in one undo step.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

// Polylines and 3D polylines.
inline constexpr std::uint32_t kHeldPolylineMask = 0x20100;

// The pick of these commands, cycling among equally near polylines. A
// click on a curve's generated polyline edits the curve's control polygon
// (*generated gets the generated polyline). The edited record's type, or 0
// when nothing usable is picked.
int PickEditedPolyline(command::CommandView* view, command::Point2d p, PickCycler& cycler,
                       int* edited, int* generated);

// Replaces the edited run (and its generated polyline) by `result` in one
// undo step; a curve polygon gets a fresh curve number and is generated
// anew. A result left without segments by the clean-up is refused with the
// error beep (nothing changes). A full drawing ends the command with
// `full_message`, the drawing as it was. False when the command ended.
bool ReplaceEditedRun(command::CCommand& command, document::COrvaneDoc* doc, int edited,
                      int generated, RecordRun result, int full_message);

class HeldPolylineCommand : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep() = 0;

  int step() const { return step_; }
  // The preview of the edit (the work copy as it follows the cursor), an
  // end marker behind it.
  const RecordRun& preview() const { return preview_; }

 protected:
  // The pick of step 0 in the view of the click: the drawing is compacted
  // on the first pick after the start; the picked run becomes base_.
  bool PickForEdit(command::CommandView* view, const command::InputRequest& r);
  bool HeldStillThere() const;
  // What every step does alike: the right button or Escape goes back one
  // step (from step 0 the command ends), another button asks again, and a
  // held primitive that changed meanwhile sends the command back to the
  // pick with the error beep. At the later steps the command is bound back
  // to the drawing of the pick, and an answer from another drawing's window
  // asks again. True when the input was taken here.
  bool TakeCommonInput(command::CommandView* view, const command::InputRequest& r);
  // Draws the held primitive and its generated polyline plainly (or erases
  // them), or highlights them.
  void ShowHeld(bool on);
  void HighlightHeld();
  void BackToPick(bool beep);
  // Step 0's request: a pick without snapping.
  void PostPickStep(int prompt);
  // Steps 1 and 2: a point in views of the held drawing; at step 2 the
  // preview is the rubber band, with a line from `band_from` when given.
  void PostPointStep(int prompt, int snap, const command::Point3d* band_from = nullptr);
  // Shows an edited copy as the preview (as a plain polyline, so that a
  // control polygon is drawn too), in the storage the view already has
  // when the size is the same.
  void StorePreview(RecordRun edited);
  // The point clicked or typed: a click moves from `reference` only in the
  // plane the view shows (a plan view keeps its z).
  command::Point3d Destination(const command::InputRequest& r, command::Point3d reference) const;

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  bool compact_once_ = true;
  int edited_ = -1, edited_type_ = 0, generated_ = -1;
  HeldDrawing held_;
  RecordRun base_;
  RecordRun preview_;
};

}  // namespace commands::edit
