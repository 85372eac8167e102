// The 3D modelling commands of this library, put into the application's
// command table under their keywords (BOX3D, CUBE, CYLINDER, CONE, HEIGHT, C3DTO2D, C2DTO3D, COPY3D).
#pragma once

namespace commands::model3d {

void RegisterModel3dCommands();

}  // namespace commands::model3d
