// The drawing commands of this library, put into the application's command
// table under their keywords (POINT, LINE, PLINE).
#pragma once

namespace commands::draw {

// Registers a maker for each command's slot; the application builds the
// objects when it creates its commands at start-up.
void RegisterDrawCommands();

}  // namespace commands::draw
