// The shared opening of an edit that transforms the selection in place or
// as copies (rotate, scale and the 3D transforms): one undo step, the copies
// kept beside their sources or the selection replaced by copies whose
// originals go to the undo buffer, and the new group numbers of the result.
// The caller then transforms every selected primitive and marks the drawing
// modified.
#pragma once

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

// Message shown when the undo copy cannot be made; the edit goes on in place.
inline constexpr int kMessageUndoLost = 51300;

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

}  // namespace commands::edit
