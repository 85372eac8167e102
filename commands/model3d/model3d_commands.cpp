#include "commands/model3d/model3d_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/model3d/box3d_command.h"
#include "commands/model3d/change_2d_command.h"
#include "commands/model3d/change_3d_command.h"
#include "commands/model3d/copy3d_command.h"
#include "commands/model3d/cube_command.h"
#include "commands/model3d/height_command.h"
#include "commands/model3d/prism_command.h"

namespace commands::model3d {

void RegisterModel3dCommands() {
  RegisterCommandClass("BOX3D", [] { return std::make_unique<CBox3D>(); });
  RegisterCommandClass("CUBE", [] { return std::make_unique<CCube>(); });
  RegisterCommandClass("CYLINDER", [] { return std::make_unique<CCylinder>(); });
  RegisterCommandClass("CONE", [] { return std::make_unique<CCone>(); });
  RegisterCommandClass("HEIGHT", [] { return std::make_unique<CHeight>(); });
  RegisterCommandClass("C3DTO2D", [] { return std::make_unique<CChange2D>(); });
  RegisterCommandClass("C2DTO3D", [] { return std::make_unique<CChange3D>(); });
  RegisterCommandClass("COPY3D", [] { return std::make_unique<CCopy3D>(); });
}

}  // namespace commands::model3d
