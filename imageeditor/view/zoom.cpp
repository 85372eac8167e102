/*
 * Picks zoom steps, formats them for captions and carries out a zoom change on a ZoomTarget. Steps
 * run from -16 to 16 without 0 and -1, so stepping jumps between 1 and -2.
 */
#include "imageeditor/view/zoom.h"

namespace imageeditor {

int ZoomStepIn(int step) {
  if (step >= kMaxZoomStep) return step;
  return step == -2 ? 1 : step + 1;
}

int ZoomStepOut(int step) {
  if (step <= kMinZoomStep) return step;
  return step == 1 ? -2 : step - 1;
}

int SnapThumbPosition(int step, int position) {
  if (step <= 1 || position % step == 0) return position;
  // Position 13 at step 4 becomes 16.
  return (position / step + 1) * step;
}

int ZoomStepOfCommand(int id) {
  if (id == 32771) return 1;
  if (id == 32772) return 2;
  // 32775 gives 3 and 32788 gives 16; below, 32789 gives -2 and 32803 gives -16.
  if (id >= 32775 && id <= 32788) return id - 32775 + 3;
  if (id >= 32789 && id <= 32803) return -(id - 32789 + 2);
  return 0;
}

DibRect UpdateHintToClient(const ViewGeometry& geometry, const DibRect& hint) {
  DibRect client = geometry.ImageRectToClient(NormalisedRect(hint));
  // Reducing truncates: at step -4 columns 9..11 both land on 2, an empty width that this widens
  // to 1..3.
  if (geometry.step != 1) client = InflateRect(client, 1);
  return client;
}

std::string FrameTitle(const std::string& title, int frame_number, bool modified, int step) {
  std::string text = title;
  if (frame_number > 0) text += ":" + std::to_string(frame_number);
  const int a = step >= 1 ? step : 1, b = step >= 1 ? 1 : -step;
  text += (modified ? "* [" : " [") + std::to_string(a) + ":" + std::to_string(b) + "]";
  return text;
}

bool SetZoom(ZoomTarget& view, int step, const ViewPoint* anchor, const ZoomSettings& settings) {
  if (step == 0) step = 1;
  const int old_step = view.zoom_step();
  if (step == old_step || step > kMaxZoomStep || step < kMinZoomStep) return false;
  if (view.HasSelection()) view.MarkMarqueeStale();
  view.SetMarqueeEnabled(false);
  ViewPoint centre;
  if (anchor) {
    centre = *anchor;
  } else {
    const ViewGeometry g = view.Geometry();
    // Must be read before the new step is stored, as the conversion depends on the old step and
    // scroll.
    centre = g.ClientToImage({g.client_width / 2, g.client_height / 2});
  }
  view.StoreZoomStep(step);
  const bool fit = step > old_step ? settings.fit_on_zoom_in : settings.fit_on_zoom_out;
  // Scroll bars are updated here only when fitting is off or did nothing.
  if (!fit || !view.FitFrameToContent()) view.UpdateScrollBars();
  // Read afresh, since step and client size may have changed. A client 800 wide at step 4 shows
  // 200 image pixels, so centre 500 scrolls to 400.
  const ViewGeometry g = view.Geometry();
  const DibRect visible = g.ClientRectToImage({0, 0, g.client_width, g.client_height});
  view.ScrollToImagePoint(centre.x - RectWidth(visible) / 2, centre.y - RectHeight(visible) / 2);
  view.SetMarqueeEnabled(true);
  view.ZoomShown();
  return true;
}

}  // namespace imageeditor
