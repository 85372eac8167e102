#include "commands/draw/draw_commands.h"

#include <memory>
#include <string_view>

#include "app/command_dispatch.h"
#include "commands/draw/line_command.h"
#include "commands/draw/point_command.h"
#include "commands/draw/polyline_command.h"
#include "platform/cp932.h"

namespace commands::draw {

namespace {

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (platform::EqualsCp932NoCase(CommandSlotKeyword(slot), keyword)) return slot;
  }
  return -1;
}

template <typename T>
void Register(std::string_view keyword) {
  const int slot = SlotOf(keyword);
  if (slot >= 0) RegisterCommandClass(slot, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterDrawCommands() {
  Register<CDrawPoint>("POINT");
  Register<CLine>("LINE");
  Register<CPolyline>("PLINE");
}

}  // namespace commands::draw
