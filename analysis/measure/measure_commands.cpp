/*
 * Puts a maker under the keyword DIST that builds a fresh CMeasure on each call.
 */
#include "analysis/measure/measure_commands.h"

#include <memory>

#include "analysis/measure/measure_command.h"
#include "app/command_dispatch.h"

namespace analysis::measure {

void RegisterMeasureCommands() {
  RegisterCommandClass("DIST", [] { return std::make_unique<CMeasure>(); });
}

}  // namespace analysis::measure
