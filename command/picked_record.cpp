#include "command/picked_record.h"

#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"

namespace command {

int PickedRecordAtCursor(CommandView* view, int* head) {
  if (head) *head = -1;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return -1;
  const Point2i at = view->CursorPosition();
  const int index = view->PickEntityAt(at.x, at.y);
  if (index < 0 || index >= doc->used_count()) return -1;
  if (head) *head = index;
  if (doc->RecordAt(index)->type() != geometry::OBJ_PACKAGE) return index;
  CommandPicks* picks = view->Picks();
  if (!picks) return index;
  int member = -1;
  // The view's plain pick drops the member; its fuller pick at the same
  // point keeps it.
  if (picks->PickEntity(view->ScreenToWorld(at.x, at.y), &member) == index && member > index &&
      member < doc->used_count())
    return member;
  return index;
}

}  // namespace command
