// The architectural commands of this library, put into the application's
// command table under their keywords (DOOR, DOORSL, STAIR, WALL, WALL3D,
// column, COLUMN3D, FLOOR).
#pragma once

namespace commands::arch {

// Registers a maker for each command's slot; the application builds the
// objects when it creates its commands at start-up.
void RegisterArchCommands();

}  // namespace commands::arch
