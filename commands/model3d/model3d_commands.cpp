/*
 * Connects command keywords with the classes that carry them out. One function hands the command
 * table a keyword and a small factory for each class, and no command object exists until its
 * factory is called. The whole effect lies in the table: nothing is returned or kept here.
 */
#include "commands/model3d/model3d_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/model3d/box3d_command.h"
#include "commands/model3d/break_hole_command.h"
#include "commands/model3d/change_2d_command.h"
#include "commands/model3d/change_3d_command.h"
#include "commands/model3d/copy3d_command.h"
#include "commands/model3d/cube_command.h"
#include "commands/model3d/divide3d_command.h"
#include "commands/model3d/cut3d_command.h"
#include "commands/model3d/duplicate3d_command.h"
#include "commands/model3d/extrude_command.h"
#include "commands/model3d/height_command.h"
#include "commands/model3d/hole_command.h"
#include "commands/model3d/illegal_face_command.h"
#include "commands/model3d/inter_line_command.h"
#include "commands/model3d/make_hole_command.h"
#include "commands/model3d/mirror3d_command.h"
#include "commands/model3d/move3d_command.h"
#include "commands/model3d/pipe_command.h"
#include "commands/model3d/prism_command.h"
#include "commands/model3d/revolve_command.h"
#include "commands/model3d/skin_command.h"
#include "commands/model3d/space_arc_command.h"
#include "commands/model3d/sphere_command.h"
#include "commands/model3d/space_circle_command.h"
#include "commands/model3d/rotate3d_command.h"
#include "commands/model3d/scale3d_command.h"
#include "commands/model3d/space_line_command.h"
#include "commands/model3d/space_polygon_command.h"
#include "commands/model3d/space_polyline_command.h"
#include "commands/model3d/tri_divide_command.h"
#include "commands/model3d/wakeup_command.h"

namespace commands::model3d {

// Has to run before a keyword of this group is looked up. The factories capture nothing, so they
// stay valid for as long as the table holds them, and each call makes a fresh object that the
// caller owns through the unique_ptr. State from one run of a command therefore doesn't reach the
// next through its members.
void RegisterModel3dCommands() {
  RegisterCommandClass("BOX3D", [] { return std::make_unique<CBox3D>(); });
  RegisterCommandClass("CUBE", [] { return std::make_unique<CCube>(); });
  // The cylinder and cone classes have no header of their own in the list above; they arrive
  // through one of the others. make_unique needs the complete class, so an include that looks
  // spare may still be required.
  RegisterCommandClass("CYLINDER", [] { return std::make_unique<CCylinder>(); });
  RegisterCommandClass("CONE", [] { return std::make_unique<CCone>(); });
  RegisterCommandClass("EXTRUDE", [] { return std::make_unique<CExtrude>(); });
  RegisterCommandClass("BREAKHOLE", [] { return std::make_unique<CBreakHole>(); });
  RegisterCommandClass("HEIGHT", [] { return std::make_unique<CHeight>(); });
  // The keyword names the conversion and the class its result: C3DTO2D makes CChange2D, C2DTO3D
  // makes CChange3D.
  RegisterCommandClass("C3DTO2D", [] { return std::make_unique<CChange2D>(); });
  RegisterCommandClass("C2DTO3D", [] { return std::make_unique<CChange3D>(); });
  RegisterCommandClass("MOVE3D", [] { return std::make_unique<CMove3D>(); });
  RegisterCommandClass("MIRROR3D", [] { return std::make_unique<CMirror3D>(); });
  RegisterCommandClass("ROTATE3D", [] { return std::make_unique<CRotate3D>(); });
  RegisterCommandClass("SCALE3D", [] { return std::make_unique<CScale3D>(); });
  RegisterCommandClass("LINE3", [] { return std::make_unique<CLine3D>(); });
  RegisterCommandClass("3DPLINE", [] { return std::make_unique<CPolyline3D>(); });
  RegisterCommandClass("POLYGON3D", [] { return std::make_unique<CRPolygon3D>(); });
  RegisterCommandClass("WAKEUP", [] { return std::make_unique<CWakeup>(); });
  RegisterCommandClass("COPY3D", [] { return std::make_unique<CCopy3D>(); });
  RegisterCommandClass("ARCP3D", [] { return std::make_unique<CPArc3D>(); });
  RegisterCommandClass("SKIN", [] { return std::make_unique<CSkin>(); });
  RegisterCommandClass("PIPE", [] { return std::make_unique<CPipe>(); });
  RegisterCommandClass("SPHERE", [] { return std::make_unique<CSphere>(); });
  RegisterCommandClass("REVOLVE", [] { return std::make_unique<CRevolve>(); });
  RegisterCommandClass("CIRCLEP3D", [] { return std::make_unique<CPCircle3D>(); });
  RegisterCommandClass("DIVIDE3D", [] { return std::make_unique<CDivide3D>(); });
  RegisterCommandClass("CUT3D", [] { return std::make_unique<CCut3D>(); });
  RegisterCommandClass("HOLE", [] { return std::make_unique<CHole>(); });
  RegisterCommandClass("ILFACE", [] { return std::make_unique<CIllegalFace>(); });
  RegisterCommandClass("MAKEHOLE", [] { return std::make_unique<CMakeHole>(); });
  RegisterCommandClass("TRIDIV", [] { return std::make_unique<CTriDivide>(); });
  RegisterCommandClass("MINTER", [] { return std::make_unique<CMakeInterLine>(); });
  // Keywords and class names don't always match, as with PARALLEL3D and CDuplicate3D here or
  // MINTER and CMakeInterLine above. Search by the keyword string to find the class behind a
  // command.
  RegisterCommandClass("PARALLEL3D", [] { return std::make_unique<CDuplicate3D>(); });
}

}  // namespace commands::model3d
