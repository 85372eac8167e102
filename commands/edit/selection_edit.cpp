/*
 * Prepares the selection for a transform and supplies the dialog rows, input steps and group
 * picking that go with it. An edit opens an undo step, duplicates or replaces the selection,
 * renumbers groups if asked, and returns the index from which the transform starts. The step
 * functions share one numbering from 0 to 4: odd steps take the first reference, and steps 2 and 4
 * the second.
 */
#include "commands/edit/selection_edit.h"

#include <cstdint>
#include <vector>

#include "command/command.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

// The sources stay; copies of them become the selection. -1 when the
// drawing cannot take the copies.
int DuplicateSelection(document::COrvaneDoc* doc) {
  int first = 0, count = 0;
  // With the selection gathered at the end, everything from `first` on belongs to it, so
  // duplicating from there copies nothing else.
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return -1;
  // The sources keep their look: a highlighted selection is drawn plain.
  RedrawSelection(doc, true);
  const int copy = doc->DuplicateFrom(first);
  if (copy < 0) return -1;
  CloneOleItems(*doc, *doc, copy);
  doc->MarkSelectionCreated();
  doc->CountSelected();
  return copy;
}


void ChangeGroups(document::COrvaneDoc* doc, GroupChangeOptions* group, int first) {
  if (group->each) {
    std::vector<std::uint8_t> used(kGroupMapBytes);
    // The map of used groups is filled first, so the renumbering can avoid numbers already taken.
    doc->GetUsedGroups(used.data(), 1);
    RenumberGroupsAfterCopy(*doc, used.data(), first);
    doc->set_selected_count(doc->SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1));
    return;
  }
  if (group->cont) {
    const int free = doc->GetFreeGroup(group->number);
    // Without a free number the present one is kept. The result goes into the caller's options, so
    // a following edit starts from it.
    if (free > 0) group->number = free;
  }
  SetSelectionAttribute(doc, geometry::kAttrGroup, group->number);
}

}  // namespace

int ReplaceSelectionByCopies(document::COrvaneDoc* doc) {
  RedrawSelection(doc, false);
  doc->Compact();
  const int copy = doc->CloneSelectionForEdit();
  if (copy >= 0) return copy;
  platform::ShowMessage(kMessageUndoLost, platform::kMbOk);
  doc->ClearUndo();
  int first = 0, count = 0;
  // The index is found anew, because the selection is first moved to the end of the store.
  return doc->MoveSelectionToEnd(&first, &count) == 1 ? first : -1;
}

int BeginSelectionEdit(document::COrvaneDoc* doc, SelectionEditOptions* options,
                       int* first_group_change) {
  if (doc == nullptr) return -1;
  doc->BeginUndoStep();
  const int first = options->keep ? DuplicateSelection(doc) : ReplaceSelectionByCopies(doc);
  if (first < 0) return -1;
  GroupChangeOptions& group = options->group;
  // Without `cont` only the first edit of a series changes groups: of three copies in a row, the
  // second and third keep the groups they were copied with. With `cont` each edit does.
  if (group.change && (group.cont || *first_group_change)) {
    *first_group_change = 0;
    ChangeGroups(doc, &group, first);
  }
  return first;
}

bool StepBackInTransform(command::CCommand& command, document::COrvaneDoc* doc, int* step,
                         DraggedFigures* drag) {
  switch (*step) {
    case 0:
      if (KeepSelOn()) {
        draw::BackFromFirstStep(command, true);
      } else {
        if (doc) doc->SelectAll(0, HighLightOn() ? 1 : 0, 1);
        command.RequestSelection();
      }
      return false;
    case 2:
      // Step 1 picks its point anew, so a copy dragged from the old point is of no more use.
      if (drag) drag->Free();
      *step = 1;
      return true;
    case 4:
      *step = 3;
      return true;
    // Steps 1 and 3 both begin a reference, so either returns to the choice of the centre.
    default:
      *step = 0;
      return true;
  }
}

void AddTransformRows(std::vector<ui::ControlDecl>* controls, int keep_id) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  const std::vector<ui::ControlDecl> rows = {
      {ControlKind::CheckBox, kGroupChangeId, "グループ変更(&G)"},
      {ControlKind::SpinEdit, kGroupNoId, "", "group number", kRow},
      {ControlKind::Button, kGroupFreeId, "*", "the first free group number", kRow},
      {ControlKind::Button, kGroupPickId, "図面", "the group of a figure",
       kRow | ui::kControlOwnerDrawn},
      {ControlKind::CheckBox, kGroupContId, "連続(&F)"},
      {ControlKind::CheckBox, kGroupEachId, "個別(&P)", "", kRow},
      {ControlKind::CheckBox, keep_id, "元データを残す(&R)"},
      {ControlKind::CheckBox, kDragId, "ドラッギング(&D)"},
      {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
      {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
  };
  // The rows go behind those already in the list, so a dialog adds its own rows first.
  controls->insert(controls->end(), rows.begin(), rows.end());
}

draw::StepRow TransformStepRow(int step, const int (&prompts)[5], command::Point2d centre,
                               command::Point2d first, const DraggedFigures* drag) {
  draw::StepRow row;
  row.only_this_document = true;
  // A step outside 0 to 4 falls back on the last prompt instead of reading past the array.
  row.prompt = prompts[step >= 0 && step < 5 ? step : 4];
  if (step == 0) return row;
  // Reference points and picked lines are answered as raw picks.
  row.input_kind = command::kKindSelect;
  if (step >= 3) row.snap = 0;
  // The first reference line has no earlier point from which a band could start.
  if (step == 3) return row;
  row.shape = command::kShapeLine2D;
  row.anchor = step == 4 ? first : centre;
  if (step == 2 && drag && !drag->empty()) {
    // The row holds a pointer into the dragged records, not a copy, so `drag` must stay alive and
    // unchanged while the row is in use.
    row.preview = drag->records().data();
    row.preview_count = drag->count();
  }
  return row;
}

bool TakePickedGroup(command::CCommand& command, command::CommandView* view, int* group_no,
                     int* group_change) {
  int group = 0;
  // On a miss neither output is written, so the dialog's number and switch stay as they were.
  if (!draw::PickedGroupNumber(view, &group)) {
    platform::ErrorBeep();
    draw::RequestMeasure(command, draw::Measure::kFigure);
    return false;
  }
  *group_no = group;
  // The switch is only ever turned on here, never off.
  if (draw::EditCheckOn()) *group_change = 1;
  return true;
}

}  // namespace commands::edit
