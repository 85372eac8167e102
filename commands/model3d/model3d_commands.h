// The 3D modelling commands of this library, put into the application's
// command table under their keywords (BOX3D, CUBE, CYLINDER, CONE, EXTRUDE, BREAKHOLE, HEIGHT,
// C3DTO2D, C2DTO3D, MOVE3D, MIRROR3D, LINE3, 3DPLINE, POLYGON3D, WAKEUP, COPY3D, DIVIDE3D,
// PARALLEL3D).
#pragma once

namespace commands::model3d {

void RegisterModel3dCommands();

}  // namespace commands::model3d
