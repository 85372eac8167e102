/*
 * Ties five command keywords to the classes that carry them out: for each keyword, Register hands
 * over a small factory that makes a fresh command object whenever it is called.
 */
#include "view/navigation/settings_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "view/navigation/drafter_command.h"
#include "view/navigation/grid_commands.h"
#include "view/navigation/view_store_command.h"

namespace view::navigation {

namespace {
template <typename T>
void Register(std::string_view keyword) {
  RegisterCommandClass(keyword, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterViewSettingsCommands() {
  Register<CSetDraft>("SETDRAFT");
  Register<CSetGrid>("SETGRID");
  Register<CSetGrid3D>("SETWP");
  Register<CSetGridOrg>("GRIDORG");
  Register<CViewStore>("VIEWSTORE");
}

}  // namespace view::navigation
