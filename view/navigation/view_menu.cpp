#include "view/navigation/view_menu.h"

#include "platform/user_services.h"
#include "view/navigation/drafter_command.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_steps.h"

namespace view::navigation {

std::uint8_t NextTiltStep(std::uint8_t flags) {
  if (flags < 64) return 64;
  if (flags < 128) return 128;
  if (flags < 192) return 192;
  if (flags < 255) return 255;
  return 0;
}

int NextWorkPlaneKind(int kind) { return kind >= 0 && kind < 5 ? kind + 1 : 0; }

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

bool HandleViewMenu(int id, NavigationTarget& view, const ViewMenuSettings& settings) {
  ViewTransform& t = view.Transform();
  auto finish = [&view] {
    view.InvalidateView();
    view.PushViewHistory();
  };
  switch (id) {
    case kViewPanUp: FixedPan(&t, 0, settings.pan_ratio); finish(); return true;
    case kViewPanDown: FixedPan(&t, 1, settings.pan_ratio); finish(); return true;
    case kViewPanLeft: FixedPan(&t, 2, settings.pan_ratio); finish(); return true;
    case kViewPanRight: FixedPan(&t, 3, settings.pan_ratio); finish(); return true;
    case kViewZoomInFixed: FixedZoom(&t, true, settings.zoom_ratio); finish(); return true;
    case kViewZoomOutFixed: FixedZoom(&t, false, settings.zoom_ratio); finish(); return true;
    case kViewPrevious: {
      if (StepPreviousView(&view.History(), settings.forward, settings.extent, &t)) {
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
      return true;
    case kViewNextWorkPlane:
      if (t.m_nProjection >= kAxonometric && t.m_nProjection <= kWorkPlaneNormal) {
        t.grid.kind = NextWorkPlaneKind(t.grid.kind);
        view.InvalidateView();
      }
      return true;
    case kViewDrafter:
      ApplyDrafter(view, t.m_DraftAngle, t.m_nDraftMode, t.m_bDrafter ? 0 : 1);
      return true;
    case kViewTiltStep:
      t.m_nDisplayFlags = NextTiltStep(t.m_nDisplayFlags);
      finish();
      return true;
    default:
      return false;
  }
}

}  // namespace view::navigation

#include <algorithm>
#include <cmath>

namespace view::navigation {

double PerspectivePlanScale(double paper_width, double paper_height, double scale,
                            double extent_width, double extent_height) {
  const double t = 0.8 * std::min(paper_width / scale / extent_width,
                                  paper_height / scale / extent_height);
  return std::isfinite(t) && t > 0 ? t : 0.0;
}

}  // namespace view::navigation
