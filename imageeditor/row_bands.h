// Splits the rows of an engine's result over the processors the process may
// use, inside the one worker-thread job that runs the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "imageeditor/engine_progress.h"

namespace imageeditor {

// Runs work(first, last) over bands of the rows [0, rows), about a
// hundredth of them each. With helper threads the calling thread only
// watches: it alone reports progress and reads the cancel, so a progress
// made for the job's worker stays on that thread. It reports the share of
// rows done as each band ends and 100 at the end; once cancelled no new
// band starts. `work_per_row` (samples times taps, say) keeps small
// pictures on the calling thread alone, where helpers would cost more than
// they save. Each call of `work` must write only its own rows. Returns true
// when cancelled.
bool RunRowBands(EngineProgress* progress, std::uint32_t rows, std::size_t work_per_row,
                 const std::function<void(std::uint32_t first, std::uint32_t last)>& work);

}  // namespace imageeditor
