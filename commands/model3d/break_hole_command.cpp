/*
 * Breaks selected 3D hole faces into their loops, each left as a face of its own. A selection made
 * beforehand is used by Start; otherwise OnSelectionDone receives it, and both go through
 * ConfirmAndBreak and then KeepOrContinue. ConfirmAndBreak gathers the selection at the end of the
 * records, drops what is not a hole face, prepares the undo and then breaks. Records are addressed
 * by index, so an index must be taken afresh after a step that may move them.
 */
#include "commands/model3d/break_hole_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;

// The flag alone is not enough: a record that is no longer live may still carry it.
bool IsSelected(const PrimitiveRecord& r) {
  return geometry::IsLive(r) && (r.flag() & geometry::kFlagSelected);
}

}  // namespace

int CBreakHole::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, "", {})) return 0;
  state = 0;
  if (document->selected_count() > 0) {
    ConfirmAndBreak();
    KeepOrContinue();
    return 0;
  }
  RequestSelection();
  return 0;
}

int CBreakHole::End() {
  // The selection is dropped on leaving unless the keep setting is on.
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CBreakHole::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc || doc->selected_count() <= 0) {
    // With nothing selected, result 2 ends the command and any other asks again. With a selection,
    // the result is not looked at.
    if (result == 2) End();
    else RequestSelection();
    return 1;
  }
  // Both are set first because ConfirmAndBreak works on document().
  SetView(view);
  SetDocument(doc);
  ConfirmAndBreak();
  KeepOrContinue();
  return 1;
}

// Runs whether or not anything was broken. With the keep setting on, the command ends after one
// round; otherwise it clears the selection and asks for the next.
void CBreakHole::KeepOrContinue() {
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

bool CBreakHole::ConfirmAndBreak() {
  document::COrvaneDoc* doc = document();
  if (!doc) return false;
  // The user sees what will change; the right button, Escape or a loop cut
  // short change nothing.
  if (!ConfirmSelection(*this, *doc, kPromptConfirm)) return false;
  int first = 0, count = 0;
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return false;
  // Done before the undo step is opened, so a selection without hole faces leaves no empty step.
  if (KeepOnlyHoleFaces(first) == 0) return false;
  doc->BeginUndoStep();
  if (doc->CloneSelectionForEdit() < 0) {
    // Without a copy to go back to, the user is told, the undo is cleared and the break still goes
    // ahead.
    platform::ShowMessage(kMessageNoUndo, platform::kMbOk | platform::kMbIconExclamation);
    doc->ClearUndo();
  }
  // Gathers again, since the first index from before the cloning need not hold any more.
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return false;
  return BreakHoleFaces(first);
}

// Deselects everything but hole faces from `first` on and returns how many of those remain. With a
// hole face, a circle and another hole face selected, the circle is dropped and the result is 2.
int CBreakHole::KeepOnlyHoleFaces(int first) {
  document::COrvaneDoc* doc = document();
  const bool highlight = edit::HighLightOn();
  int faces = 0;
  for (int i = first; i < doc->used_count();) {
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    if (IsSelected(r)) {
      if (r.type() == geometry::OBJ_3DHOLE) {
        ++faces;
      } else {
        doc->SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
        if (highlight) {
          doc->HighlightPrimitive(i, 0, document::kR2CopyPen);
          doc->DrawPrimitive(i, 1);
        }
        doc->set_selected_count(std::max(0, doc->selected_count() - 1));
      }
    }
    i += step;
  }
  return faces;
}

bool CBreakHole::BreakHoleFaces(int first) {
  document::COrvaneDoc* doc = document();
  const bool highlight = edit::HighLightOn();
  const bool keep = edit::KeepSelOn();
  int broken = 0;
  const int end = doc->used_count();
  for (int i = first; i < end;) {
    PrimitiveRecord* r = doc->RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    // Cut to what is left before `end`, so that a primitive's length cannot lead past the range.
    const int step = std::min(geometry::RecordStep(*r), end - i);
    if (r->type() != geometry::OBJ_3DHOLE || !IsSelected(*r)) {
      i += step;
      continue;
    }
    if (highlight) doc->HighlightPrimitive(i, 0, document::kR2CopyPen);
    else doc->DrawPrimitive(i, 0);
    // The loops are collected first, so the walk over the members is finished before their flags
    // change.
    std::vector<geometry::PrimitiveSpan> loops;
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc->records(), i, i + step))
      if (doc->records()[m.index].type() == geometry::OBJ_3DPOLY) loops.push_back(m);
    for (std::size_t k = 0; k < loops.size(); ++k) {
      PrimitiveRecord* loop = doc->RecordAt(loops[k].index);
      // A loop standing on its own is no member of anything.
      loop->set_flag(loop->flag() & ~geometry::kFlagMember);
      doc->MarkPrimitiveCreated(loops[k].index, 1);
      // The holes ran against the outline; as faces they run as it does.
      if (k > 0) geometry::ReversePolyline(loop, loops[k].count);
    }
    // The freed head leaves its loops standing as primitives of their own.
    r = doc->RecordAt(i);
    r->set_type(geometry::OBJ_FREE);
    // The head shrinks to one record and the walk moves on by one. With the head at 100 it goes on
    // at 101, where the loops now count as primitives and are passed over, being no hole faces.
    r->set_nrec(1);
    r->set_delundo(0);
    r->set_creundo(0);
    ++broken;
    i += 1;
  }
  doc->SelectAll(0, 0, 1);
  // Draws the loops in their new form and, with the keep setting on, selects them in place of the
  // faces they came from.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first)) {
    if (doc->records()[p.index].type() != geometry::OBJ_3DPOLY) continue;
    if (keep) {
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 1);
      if (highlight) doc->HighlightPrimitive(p.index, 1, document::kR2CopyPen);
      else doc->DrawPrimitive(p.index, 1);
    } else {
      doc->DrawPrimitive(p.index, 1);
    }
  }
  // Comes after the last use of the indexes above, which may not hold once the records are
  // compacted.
  doc->Compact();
  doc->SetModifiedFlag(true);
  return broken > 0;
}

}  // namespace commands::model3d
