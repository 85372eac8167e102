// Splits one paint's rows between the calling thread and a few helper
// threads that live as long as the process. A full view paints in about a
// millisecond, less than starting threads for it would take, so the helpers
// are started once and then wait for the next paint.
#pragma once

#include <functional>

namespace imageeditor {

// Runs band(b) for every b in [0, bands), some on helper threads; returns
// when all have ended. The calling thread takes bands too, so a paint never
// waits for a helper that has not started. Paints from several threads at
// once are fine: the one that finds the helpers busy runs alone. Each call
// of `band` must write only its own pixels. An exception from a band is
// thrown on from here once the others have ended.
void RunPaintBands(int bands, const std::function<void(int band)>& band);

// How many threads RunPaintBands may use, the calling one included.
int PaintBandThreads();

}  // namespace imageeditor
