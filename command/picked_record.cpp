/*
 * Turns the cursor position into a record index in two stages: the view's own pick finds the
 * primitive, then a package gets a second pick at the same point for its member.
 */
#include "command/picked_record.h"

#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"

namespace command {

int PickedPrimitiveAtCursor(CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return -1;
  const Point2i at = view->CursorPosition();
  const int index = view->PickEntityAt(at.x, at.y);
  return index >= 0 && index < doc->used_count() ? index : -1;
}

int PickedRecordAtCursor(CommandView* view, int* head) {
  const int index = PickedPrimitiveAtCursor(view);
  if (head) *head = index;
  if (index < 0) return -1;
  document::COrvaneDoc* doc = view->Document();
  const Point2i at = view->CursorPosition();
  if (doc->RecordAt(index)->type() != geometry::OBJ_PACKAGE) return index;
  CommandPicks* picks = view->Picks();
  if (!picks) return index;
  // With a package head at 10, member 13 is returned only if both picks agree on 10; otherwise the
  // head stands.
  int member = -1;
  // The view's plain pick drops the member; its fuller pick at the same
  // point keeps it.
  if (picks->PickEntity(view->ScreenToWorld(at.x, at.y), &member) == index && member > index &&
      member < doc->used_count())
    return member;
  return index;
}

}  // namespace command
