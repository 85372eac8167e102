/*
 * Changes a transform's drafter state and moves its window centre to match, then carries the
 * consequences out on a view. SetDrafter touches only the transform and reports the rest as
 * DrafterEffects; ApplyDrafter runs it on a copy, so that the grid can be erased under the old
 * transform before the new one is stored and drawn.
 */
#include "view/navigation/drafter.h"

#include <cmath>

#include "platform/user_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {

namespace {

struct Xy {
  double x, y;
};

Xy ToView(const ViewTransform& t, Xy p) {
  Xy o;
  t.RotateToView(p.x, p.y, &o.x, &o.y);
  return o;
}
Xy ToWorld(const ViewTransform& t, Xy p) {
  Xy o;
  t.RotateToWorld(p.x, p.y, &o.x, &o.y);
  return o;
}

// Keeps the window's width and height and moves only its centre to p.
void Recentre(ViewTransform* t, Xy p, DrafterEffects* e) {
  const double hw = t->m_WinWidth / 2, hh = t->m_WinHeight / 2;
  t->SetWorldWindow(p.x - hw, p.y - hh, p.x + hw, p.y + hh, 0);
  e->repaint = true;
}

}  // namespace

DrafterEffects SetDrafter(ViewTransform* t, double angle, int mode, int on) {
  DrafterEffects e;
  if (angle == t->m_DraftAngle && mode == t->m_nDraftMode && on == t->m_bDrafter) return e;
  // Outside the plan projection the requested angle and mode are dropped; at most the on flag
  // changes.
  if (t->m_nProjection != kPlan2D) {
    if (t->m_bDrafter) {
      t->m_bDrafter = 0;
      e.changed = e.repaint = true;
    } else {
      e.beep = true;
    }
    return e;
  }
  const int old_on = t->m_bDrafter, old_mode = t->m_nDraftMode;
  const double old_angle = t->m_DraftAngle;
  const Xy c{t->m_WinCenterX, t->m_WinCenterY};
  // Both are taken with the old angle. The ToView calls after SetDraftAngle use the new one, so
  // this line must stay above it.
  const Xy cv = ToView(*t, c), cw = ToWorld(*t, c);
  const bool grid_shown = t->grid.on != 0;
  // Switching on in mode 0 needs no erasing, because Recentre has the whole view repainted.
  if (grid_shown && on != old_on && ((on && mode == 1) || !on)) e.erase_grid = true;

  t->SetDraftAngle(angle);
  t->m_nDraftMode = mode;
  t->m_bDrafter = on;
  e.changed = e.store_in_document = true;

  if (on && !old_on) {
    if (mode == 0) Recentre(t, ToView(*t, c), &e);
    else if (grid_shown) e.draw_grid = true;
  } else if (!on && old_on) {
    if (old_mode == 0) Recentre(t, cw, &e);
    else if (grid_shown) e.draw_grid = true;
  } else if (on && old_on) {
    if (mode != old_mode) Recentre(t, mode == 0 ? cv : cw, &e);
    if (mode == 0 && angle != old_angle) Recentre(t, ToView(*t, cw), &e);
  }
  return e;
}

// Whole turns are removed and a negative rest is lifted by 360: 725 gives 5, and -450 leaves -90,
// then 270. Infinite and NaN values are returned unchanged.
double NormalizeDrafterAngle(double degrees) {
  if (!std::isfinite(degrees) || (degrees > -360 && degrees < 360)) return degrees;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

void ApplyDrafter(NavigationTarget& view, double angle, int mode, int on) {
  ViewSettingsTarget* settings = dynamic_cast<ViewSettingsTarget*>(&view);
  ViewTransform& t = view.Transform();
  // Erasing the grid has to see the frame it was drawn in.
  ViewTransform trial = t;
  const DrafterEffects e = SetDrafter(&trial, angle, mode, on);
  if (e.beep) platform::ErrorBeep();
  if (e.erase_grid && settings) settings->DrawGrid(false);
  t = trial;
  // A view that cannot draw its grid alone is painted again instead.
  const bool grid_by_repaint = !settings && (e.erase_grid || e.draw_grid);
  if (e.repaint || grid_by_repaint) view.InvalidateView();
  if (e.draw_grid && settings) settings->DrawGrid(true);
  if (e.store_in_document && settings) {
    // Read whole and written back with two fields replaced, so the drawing's other view values
    // survive.
    DrawingViewValues values = settings->DrawingValues();
    values.drafter_angle = t.m_DraftAngle;
    values.drafter_mode = t.m_nDraftMode;
    settings->SetDrawingValues(values);
  }
}

}  // namespace view::navigation
