// The editing commands of this library, put into the application's command
// table under their keywords (COPY, COPYPASTE, MOVE, MIRROR, PARALLEL,
// OFFSET, ROTATE, REVERSE, SCALE, DELA, DEL, CUT, BREAK, DIVIDE, C2ARC,
// C2LINE, EXPLODE, PACKAGE, UNPACKAGE, PACKDATA), and the application's
// deletion of a selection made without a command.
#pragma once

namespace commands::edit {

void RegisterEditCommands();

}  // namespace commands::edit
