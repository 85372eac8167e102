#include "commands/edit/edit_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/edit/copy_command.h"
#include "commands/edit/delete_command.h"
#include "commands/edit/delete_primitive.h"
#include "commands/edit/mirror_command.h"
#include "commands/edit/move_command.h"
#include "commands/edit/reverse_command.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/scale_command.h"

namespace commands::edit {

void RegisterEditCommands() {
  RegisterCommandClass("COPY", [] { return std::make_unique<CCopy>(); });
  RegisterCommandClass("MOVE", [] { return std::make_unique<CMove>(); });
  RegisterCommandClass("MIRROR", [] { return std::make_unique<CMirror>(); });
  RegisterCommandClass("ROTATE", [] { return std::make_unique<CRotate>(); });
  RegisterCommandClass("REVERSE", [] { return std::make_unique<CReverse>(); });
  RegisterCommandClass("SCALE", [] { return std::make_unique<CScale>(); });
  RegisterCommandClass("DELA", [] { return std::make_unique<CDelete>(); });
  RegisterCommandClass("DEL", [] { return std::make_unique<CDeletePrimitive>(); });
  RegisterSelectionDeleter([](document::COrvaneDoc* doc) {
    // A temporary deleting command bound to the drawing, not started.
    CDelete temporary;
    temporary.EraseAndDeleteSelection(doc);
  });
}

}  // namespace commands::edit
