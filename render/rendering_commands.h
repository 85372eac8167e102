// The commands of the rendering menu that run on the command protocol:
// CAMERA (33228), FOG (33213), BACKGROUND (33256), LIGHTSET (33220),
// LIGHTPROPERTY (33221), MATERIALPROPERTY (33222) and RAYTRACESECTION
// (33266).
#pragma once

namespace render {

// Puts them into the command table (at start-up).
void RegisterRenderingMenuCommands();

}  // namespace render
