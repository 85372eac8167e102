// What the drafter, grid, work-plane and stored-view commands need of a
// drawing view beyond NavigationTarget: the drawing's own copy of the grid
// block and drafter (which new views take), its nine stored views, its
// extent, the XOR marks and the grid drawing, and the grid button of the
// main frame. The drawing view implements it next to NavigationTarget;
// tests use a fake.
#pragma once

#include "command/input_request.h"
#include "view/navigation/stored_views.h"
#include "view/new_view.h"
#include "view/view_transform.h"

namespace view::navigation {

class NavigationTarget;

class ViewSettingsTarget {
 public:
  virtual ~ViewSettingsTarget() = default;

  // The drawing's copy of the grid block (with its on flag) and drafter.
  virtual DrawingViewValues DrawingValues() = 0;
  virtual void SetDrawingValues(const DrawingViewValues& values) = 0;

  // The drawing's nine stored views.
  virtual StoredViews LoadStoredViews() = 0;
  virtual void SaveStoredViews(const StoredViews& views) = 0;

  // The drawing's 3D box, for a recalled 3D view.
  virtual Box3 DrawingExtent() { return {0, 0, 0, 0, 0, 0}; }

  // Draws the grid of the view's transform in "GridColor" (show) or erases
  // it in "BackColor".
  virtual void DrawGrid(bool show) = 0;
  // The point mark in red and the cursor colour; a second drawing removes it.
  virtual void DrawPointMark(command::Point3d p) {}

  // The drawing origin (x, y, z) moves; the view shows its mark at the new
  // place when the drawing shows it.
  virtual void MoveDrawingOrigin(command::Point3d p) {}

  // The check state of the grid tool-bar button (32781).
  virtual void SetGridButtonChecked(bool on) {}
};

// The settings side of a command view's navigation target, or null.
ViewSettingsTarget* ViewSettingsOf(command::CommandView* view);

}  // namespace view::navigation
