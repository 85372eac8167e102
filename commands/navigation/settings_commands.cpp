/*
 * Enters five view settings command classes in the application's command table, each under its
 * keyword with a factory that makes a new instance at every call.
 */
#include "commands/navigation/settings_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/navigation/drafter_command.h"
#include "commands/navigation/grid_commands.h"
#include "commands/navigation/view_store_command.h"

namespace view::navigation {

namespace {
template <typename T>
void RegisterByKeyword(std::string_view keyword) {
  // The lambda captures nothing; T alone decides what it builds.
  RegisterCommandClass(keyword, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterViewSettingsCommands() {
  RegisterByKeyword<CSetDraft>("SETDRAFT");
  RegisterByKeyword<CSetGrid>("SETGRID");
  RegisterByKeyword<CSetGrid3D>("SETWP");
  RegisterByKeyword<CSetGridOrg>("GRIDORG");
  RegisterByKeyword<CViewStore>("VIEWSTORE");
}

}  // namespace view::navigation
