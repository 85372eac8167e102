/*
 * Computes pans, zooms, the centre mark and steps through earlier views directly on a view
 * transform or canvas. The fixed pan and zoom work out a centre or a factor and hand it to
 * RecentreWindow, which sets the new world window. The two history steps share the ring in
 * ViewHistory: they pick a slot, restore the entry before it, and move the ring's index after the
 * restore has succeeded.
 */
#include "view/navigation/view_steps.h"

#include <algorithm>
#include <cmath>

namespace view::navigation {

double SafeZoomRatio(double ratio) {
  return std::isfinite(ratio) && ratio > 0 ? ratio : 1.5;
}

CentreMark CentreMarkOf(int left, int top, int right, int bottom) {
  const int w = right - left, h = bottom - top;
  return {w / 2, h / 2, std::min(w, h) / 10};
}

void DrawCentreMark(Canvas& c, int left, int top, int right, int bottom, ColorValue color) {
  constexpr int kRopXor = 7;
  const CentreMark m = CentreMarkOf(left, top, right, bottom);
  const PenDescription old_pen = c.pen();
  // The old mode and pen are put back at the end, so later drawing on this canvas is not left in
  // exclusive-or.
  const int old_rop = c.SetRop(kRopXor);
  c.SetPen({true, 0, 0, color});
  c.MoveTo(m.cx - m.arm, m.cy);
  c.LineTo(m.cx + m.arm, m.cy);
  c.MoveTo(m.cx, m.cy - m.arm);
  c.LineTo(m.cx, m.cy + m.arm);
  c.SetPen(old_pen);
  c.SetRop(old_rop);
}

void RecentreWindow(ViewTransform* t, double x, double y, double factor) {
  const double w = t->m_WinWidth * factor, h = t->m_WinHeight * factor;
  t->SetWorldWindow(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 0);
}

void FixedPan(ViewTransform* t, int direction, double pan_ratio) {
  double x = t->m_WinCenterX, y = t->m_WinCenterY;
  switch (direction) {
    case 0: y += pan_ratio * t->m_WinHeight; break;
    case 1: y -= pan_ratio * t->m_WinHeight; break;
    case 2: x -= pan_ratio * t->m_WinWidth; break;
    case 3: x += pan_ratio * t->m_WinWidth; break;
    default: return;
  }
  RecentreWindow(t, x, y, 1.0);
}

void FixedZoom(ViewTransform* t, bool zoom_in, double zoom_ratio) {
  const double r = SafeZoomRatio(zoom_ratio);
  // With a ratio of 1.5 a window 300 wide becomes 200 on zoom in and 450 on zoom out.
  RecentreWindow(t, t->m_WinCenterX, t->m_WinCenterY, zoom_in ? 1.0 / r : r);
}

bool StepPreviousView(ViewHistory* history, bool forward, const Box3& extent,
                      ViewTransform* t) {
  const int n = kViewHistorySlots;
  // Adding n - 1 rather than subtracting 1 keeps the remainder from going negative at slot 0. From
  // next = 3 a step back gives index 2 and restores ring[1].
  const int index = forward ? (history->next + 1) % n : (history->next + n - 1) % n;
  const ViewState& entry = history->ring[(index + n - 1) % n];
  // An entry never written has equal left and right edges.
  if (entry.x1() == entry.x2()) return false;
  if (!RestoreViewState(entry, extent, t)) return false;
  history->next = index;
  return true;
}

bool StepViewHistoryBack(ViewHistory* history, int steps, const Box3& extent, ViewTransform* t) {
  const int n = kViewHistorySlots;
  long long position = static_cast<long long>(history->next) - steps;
  // No wrap by remainder here: from next = 1, three steps give -2 and land in slot n - 1, not n -
  // 2.
  if (position < 0) position = n - 1;
  if (position > n - 1) position = 0;
  const int index = static_cast<int>(position);
  const ViewState& entry = history->ring[(index + n - 1) % n];
  if (entry.x1() == entry.x2()) return false;
  if (!RestoreViewState(entry, extent, t)) return false;
  history->next = index;
  return true;
}

}  // namespace view::navigation
