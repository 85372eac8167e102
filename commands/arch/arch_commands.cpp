/*
 * Ties the names of the architectural commands to factories that create the matching command
 * objects, so that the dispatcher can build them by name.
 */
#include "commands/arch/arch_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/arch/column_command.h"
#include "commands/arch/door_command.h"
#include "commands/arch/floor_command.h"
#include "commands/arch/slide_door_command.h"
#include "commands/arch/stair_command.h"
#include "commands/arch/street_command.h"
#include "commands/arch/wall3d_command.h"
#include "commands/arch/wall_command.h"

namespace commands::arch {

// Registering creates no command: each lambda captures nothing and makes a new object, owned by
// the caller, whenever it is called. The names are passed exactly as spelled here, "column" in
// lower case.
void RegisterArchCommands() {
  RegisterCommandClass("DOOR", [] { return std::make_unique<CDoor>(); });
  RegisterCommandClass("DOORSL", [] { return std::make_unique<CSlideDoor>(); });
  RegisterCommandClass("STAIR", [] { return std::make_unique<CStair>(); });
  RegisterCommandClass("WALL", [] { return std::make_unique<CWLine>(); });
  RegisterCommandClass("column", [] { return std::make_unique<CColumn>(); });
  RegisterCommandClass("COLUMN3D", [] { return std::make_unique<CColumn3D>(); });
  RegisterCommandClass("FLOOR", [] { return std::make_unique<CFloor>(); });
  RegisterCommandClass("WALL3D", [] { return std::make_unique<CWall3D>(); });
  RegisterCommandClass("DIMMESH", [] { return std::make_unique<CStreet>(); });
}

}  // namespace commands::arch
