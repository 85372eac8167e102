// The view changes of the navigation commands and the view menu as plain
// functions of a view transform, so that they compute without a window.
#pragma once

#include "view/color_pens.h"
#include "view/canvas.h"
#include "view/view_state.h"
#include "view/view_transform.h"

namespace view::navigation {

// A zoom ratio that keeps the window the right way out: "ZoomRatio" when it
// is a finite number above 0, else the default 1.5.
double SafeZoomRatio(double ratio);

// The plus sign in the middle of a client rectangle: centre and arm length
// in whole pixels (arm = min(width, height) / 10, truncated).
struct CentreMark {
  int cx = 0, cy = 0, arm = 0;
};
CentreMark CentreMarkOf(int left, int top, int right, int bottom);
// Draws that plus sign with exclusive-or in `color` (the cursor colour
// combined with the background), so that a second drawing removes it.
void DrawCentreMark(Canvas& c, int left, int top, int right, int bottom, ColorValue color);

// Re-centres the window on (x, y), its width and height multiplied by
// `factor` (1 keeps the size, as PAN does).
void RecentreWindow(ViewTransform* t, double x, double y, double factor);

// The view menu's fixed pans: direction 0 up, 1 down, 2 left, 3 right, by
// `pan_ratio` of the window height (up, down) or width (left, right).
void FixedPan(ViewTransform* t, int direction, double pan_ratio);

// The view menu's fixed zooms about the window centre: the window's width
// and height divided (zoom in) or multiplied (zoom out) by the ratio.
void FixedZoom(ViewTransform* t, bool zoom_in, double zoom_ratio);

// Steps the ring of previous views one back (forward when `forward`) and
// restores the entry before the new index. An empty entry, or one whose
// window is not finite or has no size, changes nothing and gives false.
bool StepPreviousView(ViewHistory* history, bool forward, const Box3& extent,
                      ViewTransform* t);

// Moves the ring's position back by `steps` (a position below the first
// slot becomes the last, one past the last becomes the first, as option
// commands step it) and restores the entry before the new position. An
// empty or unusable entry changes nothing and gives false.
bool StepViewHistoryBack(ViewHistory* history, int steps, const Box3& extent, ViewTransform* t);

}  // namespace view::navigation
