// The shared opening of an edit that transforms the selection in place or
// as copies (rotate, scale and the 3D transforms): one undo step, the copies
// kept beside their sources or the selection replaced by copies whose
// originals go to the undo buffer, and the new group numbers of the result.
// The caller then transforms every selected primitive and marks the drawing
// modified.
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"
#include "ui/dialog_template.h"

namespace command {
class CCommand;
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The group options of the transform dialogs ("GroupChange", "GroupNo",
// "GroupContinue", "GroupEach").
struct GroupChangeOptions {
  int change = 0;
  int number = 1;
  int cont = 0;
  int each = 0;
};

// What one edit of the selection asks for.
struct SelectionEditOptions {
  // Keep the sources where they are and transform copies of them.
  bool keep = false;
  GroupChangeOptions group;
};

// The rows the option dialogs of the transforms end with: the group change
// ("グループ変更(&G)", its number, "*", "図面", "連続(&F)", "個別(&P)"), the
// keeping of the sources (control `keep_id`), "ドラッギング(&D)", OK and Cancel.
inline constexpr int kGroupChangeId = 176, kGroupNoId = 1042, kGroupFreeId = 190,
                     kGroupPickId = 1005, kGroupContId = 188, kGroupEachId = 1447,
                     kDragId = 104;
void AddTransformRows(std::vector<ui::ControlDecl>* controls, int keep_id);

// Message shown when the undo copy cannot be made; the edit goes on in place.
inline constexpr int kMessageUndoLost = 51300;

// Replaces the selection by copies whose originals go to the undo buffer
// (in the undo step the caller opened); without room for them message 51300
// is shown, the undo data cleared and the selection edited in place. The
// index from which the selection lies, or -1 when it cannot be moved.
int ReplaceSelectionByCopies(document::COrvaneDoc* doc);

// Opens one undo step and prepares the selection for the transform:
// with `keep` the selection is gathered behind the other records and
// duplicated (embedded items cloned, the copies marked created and made the
// selection, the sources left deselected); without it the selection is
// replaced by copies, the previous primitives going to the undo buffer, and
// when that cannot be done message 51300 is shown, the undo data cleared and
// the selection edited in place. Then the group change: only with
// `group.change`, and only when `group.cont` is on or `*first_group_change`
// is still set (which is then cleared); with `group.each` every source group
// gets its own free number, otherwise every selected primitive takes
// `group.number` (first moved to a free number with `group.cont`, written
// back into `options->group.number`).
// The index from which the edited selection lies, or -1 when the drawing's
// store cannot take the edit (nothing of the drawing changed).
int BeginSelectionEdit(document::COrvaneDoc* doc, SelectionEditOptions* options,
                       int* first_group_change);

class DraggedFigures;

// The right button or Escape in the steps of a transform by reference
// (0 the centre, 1 and 2 the reference points with the copy dragged in 2,
// 3 and 4 the reference lines): 2 frees the dragged copy and goes back to
// 1, 4 to 3, 1 and 3 to 0, and the caller asks for that step again (true).
// At 0, with "KeepSel" the command ends or its dialog comes back; without
// it the selection is cleared and a new one asked for (false). A command
// that keeps its dragged copy elsewhere passes no `drag` and frees its own.
bool StepBackInTransform(command::CCommand& command, document::COrvaneDoc* doc, int* step,
                         DraggedFigures* drag);

// The input step of a transform by reference: `prompts` are the messages
// of steps 0-4; the bands of steps 1 and 2 run from `centre`, that of step 4
// from `first` (the first reference line's point); `drag`, when it holds
// records, is shown instead of the band in step 2. Clicks in other drawings
// are ignored.
draw::StepRow TransformStepRow(int step, const int (&prompts)[5], command::Point2d centre,
                               command::Point2d first, const DraggedFigures* drag);

// After a one-point pick of a figure for the group number: the group of the
// primitive picked goes to `*group_no` (and, with General "bEditCheck", the
// group switch is ticked) and true; when nothing is in reach the error beep
// sounds, the pick is asked for again and the result is false.
bool TakePickedGroup(command::CCommand& command, command::CommandView* view, int* group_no,
                     int* group_change);

}  // namespace commands::edit
