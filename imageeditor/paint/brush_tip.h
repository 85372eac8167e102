// Brush tips: the coverage squares the paint tools lay dab after dab, built
// from a tool's settings and kept in the application's paint state until
// the settings change.
#pragma once

#include <cstdint>

#include "imageeditor/engine_status.h"
#include "imageeditor/paint_state.h"
#include "platform/settings_store.h"

namespace imageeditor::paint {

enum PaintToolId : int {
  kToolPaintbrush = 10008,
  kToolRetouch = 10009,
  kToolEraser = 10010,
  kToolAirbrush = 10011,
  kToolClone = 10016,
  kToolColourReplacer = 10017,
};

// The parameters a tool's settings ("Brushes") and presets give, with the
// size, shape, opacity and type limited to their ranges. False for an id
// that is not a brush tool.
bool BrushParametersFor(int tool_id, const platform::Profile& settings, BrushTipParameters* out);

// Fills `tips` (tip_count x size x size bytes, zeroed by the caller): the
// shaped and smoothed first tip, copied into the others, then holes where a
// draw of `random` modulo 256 falls below `hole_threshold`.
void BuildBrushTip(int shape, int size, int opacity, int hardness, int hole_threshold,
                   std::uint8_t* tips, int tip_count, PaintRandom& random);

// Seeds the generator from the state's clock, then rebuilds the stored tip
// when the tool's parameters differ from the stored ones or `force` is set.
// 102 when the tip memory cannot be had: the old tip is gone by then and
// the state holds no tip, so no stroke may start. Other ids change nothing.
Status PrepareBrushTip(int tool_id, bool force, const platform::Profile& settings,
                       PaintState& state);

}  // namespace imageeditor::paint
