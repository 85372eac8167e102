// The 3 × 3 rank filters (minimum, median, maximum) and dust and scratch
// removal, for 24-bit and 8-bit images. Each byte of a pixel (blue, green,
// red, or the index) is filtered on its own; at the picture's edges the
// first and last rows and columns repeat themselves.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

enum RankType : int { kRankMinimum = 0, kRankMedian = 1, kRankMaximum = 2 };

// 101 for a missing argument, a depth other than 8 or 24, or fewer than 3
// rows; any other type gives an unchanged copy.
Status RankFilterDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int type);

// A byte whose neighbours' mean (of the eight, rounded down) differs from
// it by more than 48 becomes the median of the nine.
Status DustAndScratchDIB(EngineProgress* progress, const HDIB& source, HDIB* result);

}  // namespace imageeditor
