// The drawing view's own menu commands that move or switch its display:
// redraw, zoom to the drawing or the paper, fixed pans and zooms, 3D
// rotate and dolly, the previous view, the grid, the work-plane kind, the
// drafter, the 3D display and its dialog, the hidden-surface methods, the
// projections, the perspective toggle and the tilt steps.
#pragma once

#include <cstdint>
#include <optional>

#include "view/view_transform.h"

namespace view::navigation {

class NavigationTarget;

enum ViewMenuId : int {
  kViewRedraw = 32772,
  kViewAll = 32773,
  kViewPaper = 32774,
  kViewRotateLeft = 33036,
  kViewRotateRight = 33037,
  kViewRotateUp = 33038,
  kViewRotateDown = 33039,
  kViewDollyIn = 33040,
  kViewDollyOut = 33041,
  kView3D = 32952,
  kView3DDialog = 33126,
  kView2DPlan = 33061,
  kViewPlanCamera = 33062,
  kViewEast = 33063,
  kViewWest = 33064,
  kViewNorth = 33065,
  kViewSouth = 33066,
  kViewAxonSouthWest = 33067,
  kViewAxonNorthWest = 33068,
  kViewAxonNorthEast = 33069,
  kViewAxonSouthEast = 33070,
  kViewAxonometric = 33071,
  kViewPerspective = 33072,
  kViewWorkPlaneNormal = 33208,
  kViewTogglePerspective = 33362,
  kViewPanUp = 33025,
  kViewPanDown = 33026,
  kViewZoomInFixed = 33029,
  kViewZoomOutFixed = 33030,
  kViewPanLeft = 33031,
  kViewPanRight = 33032,
  kViewPrevious = 32959,
  kViewGrid = 32781,
  kViewGridAlias = 33166,
  kViewNextWorkPlane = 33133,
  kViewDrafter = 32779,
  kViewTiltStep = 33339,
  kViewHiddenSurface = 33348,
  kViewBsp = 33073,
  kViewZBuffer = 33139,
  kViewOpenGL = 33296,
};

struct ViewMenuSettings {
  double zoom_ratio = 1.5;
  double pan_ratio = 0.25;
  bool forward = false;  // Ctrl or Shift held: the previous view steps forward
  // The method the hidden-surface toggle starts when none is on: 0
  // Z-buffer, 1 BSP, 2 OpenGL.
  int hidden_surface_default = 0;
};

// Handles one of the ids above on a view; false for other ids. A refusal
// (an empty previous view, the drafter or a hidden-surface method in a plan
// view, a view without 3D display) sounds the error beep.
bool HandleViewMenu(int id, NavigationTarget& view, const ViewMenuSettings& settings);

// Shows the whole drawing extent `e` (x, y, z minima, then maxima) as the
// zoom-to-drawing command does: a 3D projection is set up and zoomed to
// it; a plan shows the x and y range, turned into the drafter frame while
// the drafter turns the display, enlarged by 1.1.
void FitTransformToExtent(ViewTransform* t, const Box3& e);

// What the menu items of the view show: enabled or not, ticked or not
// (nullopt: the item has no such rule).
struct ViewMenuContext {
  int projection = 0;
  bool grid_on = false, drafter_on = false, dialog_open = false;
  bool zbuffer_on = false, bsp_on = false, opengl_on = false;
  int use_3d = 1, mode_3d = 0;  // "3D"/"nUse3d" and "3D"/"3D Mode"
  bool has_document = true, rendering = false;
};
struct ViewMenuItemState {
  std::optional<bool> enabled, checked;
};
ViewMenuItemState ViewMenuState(int id, const ViewMenuContext& context);

// 0, 64, 128, 192, 255 and round again.
std::uint8_t NextTiltStep(std::uint8_t flags);

// Kinds 0-5 in turn, 5 wrapping to 0.
int NextWorkPlaneKind(int kind);

// Which method the hidden-surface toggle acts as: the first of Z-buffer,
// BSP and OpenGL that is on (to switch it off); with none on the default
// method 0, 1 or 2; 0 for any other default (refused).
int HiddenSurfaceCommand(bool zbuffer_on, bool bsp_on, bool opengl_on, int default_method);

}  // namespace view::navigation

namespace view::navigation {

// The factor that fits a new plan drawing made from a perspective view to
// 80 % of the paper in its tighter direction: 0.8 x min(paper width / scale
// / extent width, paper height / scale / extent height). 0 (do not scale)
// unless it is a finite number above 0, as for an extent of a single point.
double PerspectivePlanScale(double paper_width, double paper_height, double scale,
                            double extent_width, double extent_height);

}  // namespace view::navigation
