// The walk of a splitting pass (cut, break, the crossing line) over the
// drawing. A template, so that the producer of each pass is inlined into
// the walk: it is asked of every figure of the drawing, and most figures
// are turned away at once.
#pragma once

#include "commands/edit/split_command.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit {

template <class SplitOf>
int CSplitCommand::SplitPassTargets(bool all, const SplitOf& split_of, const ApplyRules& rules) {
  if (!doc_) return 1;
  undo_pending_ = 1;
  const int used = doc_->used_count();
  // Looked up once: adding pieces changes no layer.
  const OpenLayerTable layer_open = OpenLayers();
  PieceSplit split;
  for (int i = 0; i < used;) {
    // Read in place: the array moves only when a piece is added, after the
    // split is made.
    const geometry::PrimitiveRecord& head = doc_->records()[i];
    if (head.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(head);
    if (i + step > used) break;
    const int index = i;
    i += step;
    if (!all && !(head.flag() & geometry::kFlagSelected)) continue;
    if (!layer_open[head.layer()]) continue;
    if (head.creundo() < 0 || head.delundo() > 0) continue;
    if (!split_of(index, head, &split)) continue;
    if (!ApplyTargetSplit(index, split, rules)) return 0;
  }
  return 1;
}

}  // namespace commands::edit
