/*
 * Pairs the keywords of the rendering menu with factories that build the matching command objects.
 * The lambdas capture nothing and construct a command only when they are called, so registering
 * makes no command by itself. The headers of the separate commands are included because
 * std::make_unique needs the complete class.
 */
#include "render/rendering_commands.h"

#include "app/command_dispatch.h"
#include "render/background/background_command.h"
#include "render/camera/camera_command.h"
#include "render/fog/fog_command.h"
#include "render/lights/light_library.h"
#include "render/lights/light_property.h"
#include "render/lights/light_set.h"
#include "render/lights/light_table.h"
#include "render/materials/material_library.h"
#include "render/materials/material_property.h"
#include "render/materials/material_table.h"
#include "render/section/section_command.h"

namespace render {

// RSET is not among these keywords; RegisterRenderCommands adds it, so start-up needs both calls
// to have the rendering settings too.
void RegisterRenderingMenuCommands() {
  RegisterCommandClass("CAMERA", [] { return std::make_unique<camera::CCamera>(); });
  RegisterCommandClass("FOG", [] { return std::make_unique<fog::CFog>(); });
  RegisterCommandClass("BACKGROUND", [] { return std::make_unique<background::CBackGround>(); });
  RegisterCommandClass("LIGHTSET", [] { return std::make_unique<lights::CLightSet>(); });
  RegisterCommandClass("LIGHTTABLE", [] { return std::make_unique<lights::CLight>(); });
  RegisterCommandClass("LIGHTLIBRARY", [] { return std::make_unique<lights::CLightLibrary>(); });
  RegisterCommandClass("LIGHTPROPERTY", [] { return std::make_unique<lights::CLightProperty>(); });
  RegisterCommandClass("MATERIALTABLE", [] { return std::make_unique<materials::CMaterial>(); });
  RegisterCommandClass("MATERIALLIBRARY", [] { return std::make_unique<materials::CMaterialLibrary>(); });
  RegisterCommandClass("MATERIALPROPERTY", [] { return std::make_unique<materials::CMaterialProperty>(); });
  // CRaytraceSection lives directly in render, hence no nested namespace here.
  RegisterCommandClass("RAYTRACESECTION", [] { return std::make_unique<CRaytraceSection>(); });
}

}  // namespace render
