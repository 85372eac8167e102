// The hidden-line engine: the visible parts of the edges of a model seen
// through a view, as 2D polylines of the view plane.
//
// Every edge of every face loop, open polyline and 3D line of the face list
// is projected with the view's own projection (in perspective clipped at
// the near plane, then divided) and clipped to the visible window. A piece
// of an edge is visible when no nearer face covers it; holes are openings
// and no edge is hidden by a face it lies on. Without back faces, faces
// turned away from the viewer neither show nor hide. With intersection
// lines, the segments where two faces cut each other are added and hidden
// like edges. Unbroken runs of one source come out as open polylines (a
// whole closed loop as a closed polygon), lone pieces as single segments,
// coincident pieces once, each with the attributes of its source.
//
// Pure computation on its inputs: safe on a worker thread.
#pragma once

#include <atomic>
#include <functional>

#include "display3d/perspective_items.h"
#include "view/view_transform.h"

namespace display3d {

// Results of a run besides 0 (done) and 1 (cancelled).
inline constexpr int kHiddenLineBadList = 2;

struct HiddenLineInput {
  std::uint16_t flags = 0;     // PerspectiveFlags
  view::ViewTransform view;    // projection, camera and visible window
  const PerspectiveItem* faces = nullptr;
  int face_items = 0;
  const PerspectiveItem* window = nullptr;  // the window list
  int window_items = 0;
};

struct HiddenLineControl {
  // Set from another thread to stop the run (result 1).
  const std::atomic<bool>* cancel = nullptr;
  // Percentage 0-100 and phase (0 preparation, 1 removal).
  std::function<void(int percent, int phase)> progress;
};

// Fills `result` with the result list. 0 done, 1 cancelled (result
// empty), kHiddenLineBadList when the face list has no header or the
// window list no closed polygon of four corners.
int MakeHiddenLines(const HiddenLineInput& input, const HiddenLineControl& control,
                    PerspectiveList* result);

}  // namespace display3d
