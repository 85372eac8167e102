// The processors this process may run on.
#pragma once

namespace platform {

// The processors the process's affinity allows (a process started under
// taskset or in a container limited to a few cores gets those few), at
// least 1. Threads beyond this number would only take turns on the same
// processors.
int UsableProcessors();

}  // namespace platform
