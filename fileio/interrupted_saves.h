// What a save that was killed while writing leaves behind: its hidden
// temporary file beside the target (the target itself is always the old or
// the new complete file). Such files are removed at the next save into
// their folder and at the next start.
#pragma once

#include <filesystem>

namespace fileio {

// Removes the abandoned temporary files of drawing files (and of their
// render files and exports) in `folder`: not held by a running save and a
// minute old at least. Returns how many were removed.
int RemoveInterruptedSaves(const std::filesystem::path& folder);

}  // namespace fileio
