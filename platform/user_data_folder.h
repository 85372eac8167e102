// Where the program keeps the user's own data files.
#pragma once

#include <filesystem>

namespace platform {

// The program's folder of the user's own data: "$XDG_DATA_HOME/orvane",
// else "$HOME/.local/share/orvane" (XDG: only absolute values count);
// empty when neither is set. Not created here.
std::filesystem::path UserDataFolder();

}  // namespace platform
