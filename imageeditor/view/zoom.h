// The zoom of an image view: which steps the keys and commands go to, how
// a zoom change keeps an image point in place, thumb tracking on the zoom
// grid and the client area an update hint repaints.
#pragma once

#include <string>

#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

constexpr int kMinZoomStep = -16;
constexpr int kMaxZoomStep = 16;

// The step numeric-pad + and - go to from `step` (1 after -2, -2 after 1);
// the same step at the ends.
int ZoomStepIn(int step);
int ZoomStepOut(int step);

// Thumb tracking: with a step above 1 a position between grid lines goes up
// to the next multiple of the step.
int SnapThumbPosition(int step, int position);

// The zoom commands 32771 (1), 32772 and 32775-32788 (2-16), 32789-32803
// (-2 .. -16); 0 for another id.
int ZoomStepOfCommand(int command_id);

// The client rectangle an update hint in image pixels repaints: converted
// with the view's zoom and scroll, one pixel wider on each side when zoomed.
DibRect UpdateHintToClient(const ViewGeometry& geometry, const DibRect& hint);

// The caption of an image window: "name[:n][*] [a:b]", n the frame's
// number when the document has several (0: none), a:b the zoom ratio.
std::string FrameTitle(const std::string& title, int frame_number, bool modified, int step);

// What SetZoom needs of its view.
class ZoomTarget {
 public:
  virtual ~ZoomTarget() = default;
  virtual int zoom_step() const = 0;
  virtual ViewGeometry Geometry() const = 0;
  virtual bool HasSelection() const = 0;
  virtual void MarkMarqueeStale() = 0;
  virtual void SetMarqueeEnabled(bool on) = 0;
  // Stores the step in the view and its scroll base (the base does not
  // update its scroll bars yet).
  virtual void StoreZoomStep(int step) = 0;
  // Sizes the frame to the zoomed image; false when it did nothing.
  virtual bool FitFrameToContent() = 0;
  virtual void UpdateScrollBars() = 0;
  virtual void ScrollToImagePoint(int x, int y) = 0;
  // Redraws everything, refreshes the style bar's zoom box and the titles.
  virtual void ZoomShown() = 0;
};

struct ZoomSettings {
  bool fit_on_zoom_in = true;   // "Window", "FitOnZoomIn"
  bool fit_on_zoom_out = true;  // "Window", "FitOnZoomOut"
};

// Sets the zoom step (0 counts as 1), keeping `anchor` (an image point, or
// the centre of the client area when none) in the middle of the view. False
// when nothing changed: the step is the current one or outside -16..16.
bool SetZoom(ZoomTarget& view, int step, const ViewPoint* anchor, const ZoomSettings& settings);

}  // namespace imageeditor
