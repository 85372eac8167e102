// The walk of a splitting pass (cut, break, the crossing line) over the
// drawing. A template, so that the producer of each pass is inlined into
// the walk: it is asked of every figure of the drawing, and most figures
// are turned away at once.
#pragma once

#include <cstdint>
#include <utility>

#include "commands/edit/split_command.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit {

template <class SplitOf>
int CSplitCommand::SplitPassTargets(bool all, const SplitOf& split_of, const ApplyRules& rules,
                                    int* unselected_before) {
  if (unselected_before) *unselected_before = 0;
  document::COrvaneDoc* const doc = doc_;
  if (!doc) return 1;
  undo_pending_ = 1;
  const int used = doc->used_count();
  // Looked up once: adding pieces changes no layer.
  const OpenLayerTable layer_open = OpenLayers();
  PieceSplit split;
  // The walk reads every figure, so it also does what opening the undo step
  // and dropping the selection afterwards would each read the drawing once
  // more for: it ages each figure it reaches once the step is open (the
  // figures passed before are aged when it opens, and only when one of
  // them carries a level), and it notes the first selected figure. Until
  // the walk reaches a figure the pass changes none ahead of it and asks
  // of them at most whether they are live, which ageing does not change.
  PassWalk walk;
  walk.doc = doc;
  walk.used = used;
  pass_walk_ = &walk;
  int first_selected = -1;
  int i = 0;
  int ok = 1;
  while (i < used) {
    // Read in place: the array moves only when a piece is added, after the
    // split is made. Reading changes nothing, so the records' change stamp
    // is left alone.
    const geometry::PrimitiveRecord& head = std::as_const(*doc).records()[i];
    if (head.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(head);
    if (i + step > used) break;
    const int index = i;
    i += step;
    if (document::CarriesUndoLevel(head)) {
      if (walk.step_open)
        doc->AgeForNewStep(index, i);
      else
        walk.levels = true;
    }
    if (head.flag() & geometry::kFlagSelected) {
      if (first_selected < 0) first_selected = index;
    } else if (!all) {
      continue;
    }
    if (!layer_open[head.layer()]) continue;
    if (head.creundo() < 0 || head.delundo() > 0) continue;
    if (!split_of(index, head, &split)) continue;
    walk.passed = i;  // where the undo step opens, if it does here
    if (!ApplyTargetSplit(index, split, rules)) {
      ok = 0;
      break;
    }
  }
  // What the walk did not reach (a figure whose record count runs past the
  // end) is aged all the same; a full drawing had it aged before it ended
  // the command.
  walk.passed = i;
  FinishPassAgeing();
  pass_walk_ = nullptr;
  if (unselected_before) *unselected_before = first_selected >= 0 ? first_selected : i;
  return ok;
}

}  // namespace commands::edit
