/*
 * Binds each drawing keyword to a maker for its command class; no command object is built here,
 * only when a maker is called.
 */
#include "commands/draw/draw_commands.h"

#include <memory>
#include <string_view>

#include "app/command_dispatch.h"
#include "commands/draw/arc_command.h"
#include "commands/draw/bezier_command.h"
#include "commands/draw/box_command.h"
#include "commands/draw/break_line_command.h"
#include "commands/draw/circle_command.h"
#include "commands/draw/custom_hatch_command.h"
#include "commands/draw/ellipse_command.h"
#include "commands/draw/hatch_command.h"
#include "commands/draw/line_command.h"
#include "commands/draw/paint_command.h"
#include "commands/draw/point_command.h"
#include "commands/draw/polygon_command.h"
#include "commands/draw/polygonal_arc_command.h"
#include "commands/draw/polygonal_circle_command.h"
#include "commands/draw/polyline_command.h"
#include "commands/draw/spline_command.h"
#include "commands/draw/tancircle_command.h"
#include "commands/draw/tanline_command.h"

namespace commands::draw {

namespace {

template <typename T>
void Register(std::string_view keyword) {
  // The maker captures nothing and calls T's default constructor, so a command class must be
  // constructible without arguments. Each call gives a new object owned by the caller.
  RegisterCommandClass(keyword, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterDrawCommands() {
  // Keywords need not resemble class names (BREAKL makes a CHadan), so search by keyword here. A
  // new command needs its header included above and a line in this list.
  Register<CDrawPoint>("POINT");
  Register<CLine>("LINE");
  Register<CPolyline>("PLINE");
  Register<CArc>("ARC");
  Register<CCircle>("CIRCLE");
  Register<CBox>("BOX");
  Register<CRPolygon>("POLYGON");
  Register<CEllipse>("ELLIPSE");
  Register<CTanLine>("TANLINE");
  Register<CTanCircl>("TANCIRCLE");
  Register<CHadan>("BREAKL");
  Register<CHatch>("HATCH");
  Register<CPaintPoly>("PAINT");
  Register<CCusHatch>("CUSHATCH");
  Register<CBezier>("BEZIER");
  Register<CSpline>("SPLINE");
  Register<CPArc>("ARCP");
  Register<CPCircle>("CIRCLEP");
}

}  // namespace commands::draw
