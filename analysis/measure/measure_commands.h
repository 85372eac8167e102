// The measure command of this library, put into the application's command
// table under its keyword (DIST).
#pragma once

namespace analysis::measure {

// Registers a maker for the command's slot; the application builds the
// object when it creates its commands at start-up.
void RegisterMeasureCommands();

}  // namespace analysis::measure
