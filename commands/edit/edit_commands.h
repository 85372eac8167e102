// The editing commands of this library, put into the application's command
// table under their keywords (COPY, MOVE, MIRROR, DELA, DEL, CUT, BREAK), and the
// application's deletion of a selection made without a command.
#pragma once

namespace commands::edit {

void RegisterEditCommands();

}  // namespace commands::edit
