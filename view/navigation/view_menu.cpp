/*
 * Carries out view menu commands on a target's ViewTransform and works out which menu items are
 * enabled or checked. HandleViewMenu first lets ProjectionOf claim the ids that choose a
 * projection, then switches on the others; ViewMenuState falls back on the same mapping. Commands
 * that set a new window or camera redraw and then push the view to the history, while stepping
 * through that history redraws without pushing. At most one hidden-surface method is meant to be
 * on, which ToggleHiddenSurface arranges by clearing the others first.
 */
#include "view/navigation/view_menu.h"

#include <array>

#include "platform/user_services.h"
#include "view/camera_pivot.h"
#include "view/navigation/display_services.h"
#include "view/navigation/drafter.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/projection_drawing.h"
#include "view/navigation/view_settings_target.h"
#include "view/navigation/view_steps.h"

namespace view::navigation {

// Moves up to the next step above the present value, so 0, 64, 128, 192 and 255 follow one another
// and 100 goes to 128. The top step is 255 because 256 does not fit the byte; from there it wraps
// to 0.
std::uint8_t NextTiltStep(std::uint8_t flags) {
  if (flags < 64) return 64;
  if (flags < 128) return 128;
  if (flags < 192) return 192;
  if (flags < 255) return 255;
  return 0;
}

// Cycles through 0 to 5. Kind 5 and values outside the range, such as -1 or 9, go to 0.
int NextWorkPlaneKind(int kind) { return kind >= 0 && kind < 5 ? kind + 1 : 0; }

// Turns the general hidden-surface command into the one for a specific method. A method already on
// wins over the default, so that the toggle which follows switches it off; with none on, the
// default is switched on. An unknown default gives 0, which the caller answers with a beep.
int HiddenSurfaceCommand(bool zbuffer_on, bool bsp_on, bool opengl_on, int default_method) {
  if (zbuffer_on) return kViewZBuffer;
  if (bsp_on) return kViewBsp;
  if (opengl_on) return kViewOpenGL;
  switch (default_method) {
    case 0: return kViewZBuffer;
    case 1: return kViewBsp;
    case 2: return kViewOpenGL;
    default: return 0;
  }
}

namespace {

// The visible window becomes the rectangle (x1, y1)-(x2, y2) of world
// coordinates, enlarged; under the rotated display the bounds of its four
// corners turned into the view.
void ShowWorldRectangle(ViewTransform* t, double x1, double y1, double x2, double y2) {
  if (t->DrafterRotates()) {
    const double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    for (int i = 0; i < 4; ++i) {
      double u, v;
      t->RotateToView(xs[i], ys[i], &u, &v);
      // The first corner sets all four bounds. Starting from the zeros instead would stretch the
      // window to take in the origin.
      if (i == 0 || u < minx) minx = u;
      if (i == 0 || u > maxx) maxx = u;
      if (i == 0 || v < miny) miny = v;
      if (i == 0 || v > maxy) maxy = v;
    }
    x1 = minx, y1 = miny, x2 = maxx, y2 = maxy;
  }
  t->SetWorldWindow(x1, y1, x2, y2, 1);
}

void ZoomToDrawing(NavigationTarget& view) {
  view.ReadClientRect();
  FitTransformToExtent(&view.Transform(), view.DrawingExtent());
}

// In perspective the paper is ignored and the whole drawing is shown. The other 3D kinds show the
// paper rectangle projected through the drawing's height range, and the plan shows the rectangle
// itself.
void ZoomToPaper(NavigationTarget& view) {
  ViewTransform& t = view.Transform();
  const std::array<double, 4> paper = view.PaperWindow();
  if (t.m_nProjection == kPerspective) {
    const Box3 e = view.DrawingExtent();
    t.SetupProjection(e);
    t.ZoomExtents3D(e);
  } else if (t.m_nProjection != kPlan2D) {
    const Box3 e = view.DrawingExtent();
    double umax, umin, vmax, vmin, dmax, dmin;
    // The box is passed as an x pair, a y pair and a z pair, while paper holds x1, y1, x2, y2;
    // hence the index order 0, 2, 1, 3. The results come back with each maximum before its
    // minimum.
    t.ProjectBoxExtent(paper[0], paper[2], paper[1], paper[3], e[2], e[5], &umax, &umin, &vmax,
                       &vmin, &dmax, &dmin);
    t.SetWorldWindow(umin, vmin, umax, vmax, 1);
  } else {
    ShowWorldRectangle(&t, paper[0], paper[1], paper[2], paper[3]);
  }
}

// A new projection kind: the caption follows, the camera is fitted to the
// drawing and the whole drawing shown.
void ShowProjection(NavigationTarget& view, int old_kind) {
  ViewTransform& t = view.Transform();
  // The caller must already have stored the new kind in m_nProjection; old_kind is only passed on.
  view.ProjectionChanged(old_kind);
  const Box3 e = view.DrawingExtent();
  // The order is camera, projection, zoom: the projection is set up for the fitted camera, and the
  // zoom then works through that projection.
  t.FitCameraToExtents(e);
  t.SetupProjection(e);
  t.ZoomExtents3D(e);
}

// Ids other than the first two count as OpenGL, so callers must pass only the three method ids.
HiddenSurfaceMethod MethodOf(int id) {
  return id == kViewBsp ? HiddenSurfaceMethod::kBsp
         : id == kViewZBuffer ? HiddenSurfaceMethod::kZBuffer
                              : HiddenSurfaceMethod::kOpenGL;
}

// One hidden-surface method on or off; the other two go off. The BSP
// display comes on only when its tree was built.
void ToggleHiddenSurface(int id, NavigationTarget& view) {
  ViewTransform& t = view.Transform();
  Display3DServices* d = view.Display3D();
  if (!d || t.m_nProjection == kPlan2D) {
    platform::ErrorBeep();
    return;
  }
  const HiddenSurfaceMethod method = MethodOf(id);
  for (HiddenSurfaceMethod other : {HiddenSurfaceMethod::kZBuffer, HiddenSurfaceMethod::kBsp,
                                    HiddenSurfaceMethod::kOpenGL}) {
    if (other != method) d->SetMethodOn(other, false);
  }
  // Z-buffer and OpenGL do without the BSP tree, so it is freed whether the method is going on or
  // off.
  if (method != HiddenSurfaceMethod::kBsp) {
    d->FreeHiddenSurfaceTree();
    d->SetMethodOn(method, !d->MethodOn(method));
  } else if (d->MethodOn(method)) {
    d->FreeHiddenSurfaceTree();
    d->SetMethodOn(method, false);
  } else if (d->BuildHiddenSurfaceTree()) {
    d->SetMethodOn(method, true);
  }
  t.SetupProjection(view.DrawingExtent());
  view.InvalidateView();
}

// The projection kind (and axonometric kind, -1 kept) a projection item
// sets; false for other ids.
bool ProjectionOf(int id, int current, int* kind, int* axonometric) {
  *axonometric = -1;
  switch (id) {
    case kViewPlanCamera: *kind = kPlanCamera; return true;
    case kViewEast: *kind = kEast; return true;
    case kViewWest: *kind = kWest; return true;
    case kViewNorth: *kind = kNorth; return true;
    case kViewSouth: *kind = kSouth; return true;
    // The kind is computed from the id, so these four ids must be consecutive, starting at
    // kViewAxonSouthWest: that one gives 1 and the id three above it gives 4. Kind 0 is left for
    // the plain axonometric item.
    case kViewAxonSouthWest:
    case kViewAxonNorthWest:
    case kViewAxonNorthEast:
    case kViewAxonSouthEast:
      *kind = kAxonometric;
      *axonometric = id - kViewAxonSouthWest + 1;
      return true;
    // Returns true even when the kind stays, so HandleViewMenu still refits the view and records
    // it.
    case kViewAxonometric:
      // Only a perspective turns axonometric; other kinds stay.
      *kind = current == kPerspective ? kAxonometric : current;
      if (current == kPerspective) *axonometric = 0;
      return true;
    case kViewPerspective: *kind = kPerspective; *axonometric = 0; return true;
    case kViewWorkPlaneNormal: *kind = kWorkPlaneNormal; return true;
    default: return false;
  }
}

}  // namespace

// Box3 holds the minimum x, y, z and then the maximum, so the plan uses entries 0, 1, 3 and 4 and
// leaves out the heights. In 3D the camera is not fitted again, unlike in ShowProjection.
void FitTransformToExtent(ViewTransform* t, const Box3& e) {
  if (t->m_nProjection != kPlan2D) {
    t->SetupProjection(e);
    t->ZoomExtents3D(e);
  } else {
    ShowWorldRectangle(t, e[0], e[1], e[3], e[4]);
  }
}

// Fields that a case does not set keep the defaults of ViewMenuItemState, and so does the whole
// state for an unknown id.
ViewMenuItemState ViewMenuState(int id, const ViewMenuContext& c) {
  // Items of the 3D display are off without 3D, or with 3D that is not in use.
  const bool use3d = !(c.use_3d == 0 || (c.use_3d == 1 && c.mode_3d == 0));
  const bool plan = c.projection == kPlan2D;
  ViewMenuItemState s;
  switch (id) {
    case kViewGrid:
    case kViewGridAlias: s.checked = c.grid_on; break;
    case kViewDrafter:
      s.enabled = plan && c.mode_3d != 1 && c.mode_3d != 3;
      s.checked = c.drafter_on;
      break;
    case kView3D: s.enabled = use3d; s.checked = !plan; break;
    case kView3DDialog: s.enabled = use3d; s.checked = c.dialog_open; break;
    case kViewHiddenSurface:
      s.enabled = use3d && c.has_document && !c.rendering;
      s.checked = c.zbuffer_on || c.bsp_on || c.opengl_on;
      break;
    case kViewBsp: s.enabled = use3d; s.checked = c.bsp_on; break;
    case kViewZBuffer: s.enabled = use3d; s.checked = c.zbuffer_on; break;
    case kViewOpenGL: s.enabled = use3d; s.checked = c.opengl_on; break;
    case kViewProjectionDrawing: s.enabled = !plan; break;
    case kView2DPlan: s.checked = plan; break;
    // These stay out of the default branch because all four map to kAxonometric, and it would
    // check them all together.
    case kViewAxonSouthWest:
    case kViewAxonNorthWest:
    case kViewAxonNorthEast:
    case kViewAxonSouthEast: s.enabled = use3d; break;
    case kViewTogglePerspective: s.checked = c.projection == kPerspective; break;
    case kViewTiltStep: s.enabled = c.projection == kPerspective; break;
    default: {
      int kind = 0, axonometric = -1;
      // kAxonometric is passed as the current kind so that the plain axonometric item maps to it.
      // Passing c.projection would return that same kind in most views and check the item wrongly.
      if (!ProjectionOf(id, kAxonometric, &kind, &axonometric)) break;
      s.enabled = use3d;
      s.checked = c.projection == kind;
      break;
    }
  }
  return s;
}

// Returns true when the id belongs to this menu, even if the command only beeped or had nothing to
// do; false leaves the id to the caller.
bool HandleViewMenu(int id, NavigationTarget& view, const ViewMenuSettings& settings) {
  ViewTransform& t = view.Transform();
  // Must run after the transform has its final values, since the push records the view as it then
  // stands.
  auto finish = [&view] {
    view.InvalidateView();
    view.PushViewHistory();
  };
  int kind = 0, axonometric = -1;
  if (ProjectionOf(id, t.m_nProjection, &kind, &axonometric)) {
    // Kept because m_nProjection is overwritten before ShowProjection reports the change.
    const int old = t.m_nProjection;
    t.m_nProjection = kind;
    // -1 keeps the stored kind, whereas 0 is a real kind and is stored.
    if (axonometric >= 0) t.m_nAxonometricKind = axonometric;
    ShowProjection(view, old);
    finish();
    return true;
  }
  switch (id) {
    case kViewRedraw: view.InvalidateView(); return true;
    case kViewAll: ZoomToDrawing(view); finish(); return true;
    case kViewPaper: ZoomToPaper(view); finish(); return true;
    // The second argument is the direction: 0 up, 1 down, 2 left, 3 right. The ratio is the share
    // of the window to move by.
    case kViewPanUp: FixedPan(&t, 0, settings.pan_ratio); finish(); return true;
    case kViewPanDown: FixedPan(&t, 1, settings.pan_ratio); finish(); return true;
    case kViewPanLeft: FixedPan(&t, 2, settings.pan_ratio); finish(); return true;
    case kViewPanRight: FixedPan(&t, 3, settings.pan_ratio); finish(); return true;
    case kViewZoomInFixed: FixedZoom(&t, true, settings.zoom_ratio); finish(); return true;
    case kViewZoomOutFixed: FixedZoom(&t, false, settings.zoom_ratio); finish(); return true;
    case kViewRotateLeft:
    case kViewRotateRight:
    case kViewRotateUp:
    case kViewRotateDown:
    case kViewDollyIn:
    case kViewDollyOut: {
      const bool moved = MoveCameraAboutPivot(&t, view.DrawingExtent(), [id](ViewTransform& c) {
        switch (id) {
          case kViewRotateLeft: c.RotateCamera(0, -10, 0); break;
          case kViewRotateRight: c.RotateCamera(0, 10, 0); break;
          case kViewRotateUp: c.RotateCamera(0, 0, 5); break;
          case kViewRotateDown: c.RotateCamera(0, 0, -5); break;
          case kViewDollyIn: c.DollyCamera(1, 1000); break;
          // Only kViewDollyOut is left to reach this branch.
          default: c.DollyCamera(1, -1000); break;
        }
      });
      // A camera that did not move adds no entry, so the history does not fill with repeats.
      if (moved) finish();
      return true;
    }
    case kViewPrevious: {
      // No push here: after stepping back from B to A, next points at B's slot, and a push would
      // overwrite B and lose the way forward.
      if (StepPreviousView(&view.History(), settings.forward, view.DrawingExtent(), &t)) {
        view.InvalidateView();
      } else {
        platform::ErrorBeep();
      }
      return true;
    }
    case kViewGrid:
    case kViewGridAlias:
      t.grid.on = t.grid.on ? 0 : 1;
      view.InvalidateView();
      // The grid's tool-bar button shows whether the grid is on, as the
      // grid dialog's OK leaves it.
      if (auto* settings_target = dynamic_cast<ViewSettingsTarget*>(&view))
        settings_target->SetGridButtonChecked(t.grid.on != 0);
      return true;
    case kViewNextWorkPlane:
      // The range test relies on the enum order, with the kinds that accept a work plane lying
      // between these two. In other projections the command is accepted but does nothing.
      if (t.m_nProjection >= kAxonometric && t.m_nProjection <= kWorkPlaneNormal) {
        t.grid.kind = NextWorkPlaneKind(t.grid.kind);
        // The drawing keeps the kind too: it is saved with it, and the
        // drawing's next view opens on it.
        if (auto* settings_target = dynamic_cast<ViewSettingsTarget*>(&view)) {
          // Read, changed and written back whole, so the drawing's other values survive.
          DrawingViewValues d = settings_target->DrawingValues();
          d.grid.kind = t.grid.kind;
          settings_target->SetDrawingValues(d);
        }
        view.InvalidateView();
      }
      return true;
    case kViewDrafter:
      // Only the on flag flips; angle and mode are passed as they stand.
      ApplyDrafter(view, t.m_DraftAngle, t.m_nDraftMode, t.m_bDrafter ? 0 : 1);
      return true;
    case kView3D: {
      Display3DServices* d = view.Display3D();
      const int old = t.m_nProjection;
      if (d) {
        // Switched off before the tree is freed, so the BSP method is never left on without its
        // tree. This happens in both directions of the toggle.
        d->SetMethodOn(HiddenSurfaceMethod::kBsp, false);
        d->FreeHiddenSurfaceTree();
      }
      if (old != kPlan2D) {
        if (d && d->Has3DDialog()) d->Close3DDialog();
        t.m_nProjection = kPlan2D;
        view.ProjectionChanged(old);
        ZoomToDrawing(view);
      } else {
        t.m_nProjection = kPerspective;
        view.ProjectionChanged(old);
        const Box3 e = view.DrawingExtent();
        t.FitCameraToExtents(e);
        t.SetupProjection(e);
        t.ZoomExtents3D(e);
        if (d) d->Open3DDialog();
      }
      finish();
      return true;
    }
    case kView3DDialog: {
      Display3DServices* d = view.Display3D();
      if (!d || t.m_nProjection == kPlan2D) {
        platform::ErrorBeep();
      } else if (d->Has3DDialog()) {
        d->Close3DDialog();
      } else {
        d->Open3DDialog();
      }
      return true;
    }
    case kViewHiddenSurface: {
      Display3DServices* d = view.Display3D();
      const int as = d ? HiddenSurfaceCommand(d->MethodOn(HiddenSurfaceMethod::kZBuffer),
                                              d->MethodOn(HiddenSurfaceMethod::kBsp),
                                              d->MethodOn(HiddenSurfaceMethod::kOpenGL),
                                              settings.hidden_surface_default)
                       : 0;
      // 0 means that there is no 3D display, or that no method is on and the default setting is
      // unknown.
      if (as == 0) platform::ErrorBeep();
      else ToggleHiddenSurface(as, view);
      return true;
    }
    case kViewBsp:
    case kViewZBuffer:
    case kViewOpenGL:
      ToggleHiddenSurface(id, view);
      return true;
    case kView2DPlan: {
      const int old = t.m_nProjection;
      // When the plan is already showing there is no 3D state to clear, but the view still zooms
      // to the paper. Leaving 3D through kView3D zooms to the drawing instead.
      if (old != kPlan2D) {
        if (Display3DServices* d = view.Display3D()) {
          d->SetMethodOn(HiddenSurfaceMethod::kBsp, false);
          d->SetMethodOn(HiddenSurfaceMethod::kZBuffer, false);
          d->FreeHiddenSurfaceTree();
        }
      }
      t.m_nProjection = kPlan2D;
      view.ProjectionChanged(old);
      ZoomToPaper(view);
      finish();
      return true;
    }
    case kViewTogglePerspective: {
      const int old = t.m_nProjection;
      // Any kind other than perspective, the plan included, goes to perspective, so a second use
      // ends in axonometric and not in the starting kind.
      t.m_nProjection = old == kPerspective ? kAxonometric : kPerspective;
      t.m_nAxonometricKind = 0;
      ShowProjection(view, old);
      finish();
      return true;
    }
    case kViewTiltStep: {
      t.m_nDisplayFlags = NextTiltStep(t.m_nDisplayFlags);
      // The plan view keeps the new step without a refit.
      if (t.m_nProjection != kPlan2D) {
        const Box3 e = view.DrawingExtent();
        t.SetupProjection(e);
        t.ZoomExtents3D(e);
      }
      finish();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace view::navigation

#include <algorithm>
#include <cmath>

namespace view::navigation {

// Paper size divided by scale is the room in world units, and the tighter of the two directions
// decides. Paper of 400 by 300 at scale 2 gives 200 by 150; for an extent of 100 by 100 the ratios
// are 2 and 1.5, and 0.8 * 1.5 = 1.2. The factor 0.8 leaves a margin.
double PerspectivePlanScale(double paper_width, double paper_height, double scale,
                            double extent_width, double extent_height) {
  const double t = 0.8 * std::min(paper_width / scale / extent_width,
                                  paper_height / scale / extent_height);
  // A zero scale or an extent that is zero both ways does not give a finite number, and 0 is
  // returned. If only one side of the extent is zero, its ratio is infinite and the other side
  // decides.
  return std::isfinite(t) && t > 0 ? t : 0.0;
}

}  // namespace view::navigation
