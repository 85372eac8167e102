// The live feedback of interactive input as a retained overlay: the lines
// of the cursor shape and the rubber band, the preview records that follow
// the cursor, the snap marker with its name and the middle-button zoom box.
// The view paints it over its backing image on every repaint; taking an
// item out of it is what erasing was. Colours are stored as XOR pens, so
// the overlay looks as before: a colour combined with the background shows
// in that colour over the background.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "view/canvas.h"
#include "view/input/input_services.h"
#include "view/view_transform.h"

namespace view {
class PrimitivePainter;
}

namespace view::input {

struct OverlayLine {
  PixelPoint a, b;
  ColorValue color = 0;  // the XOR pen colour
  int style = 0;
  int width = 1;
  bool operator==(const OverlayLine&) const = default;
};

struct PreviewItem {
  std::vector<geometry::PrimitiveRecord> records;  // whole primitives only
  int primitives = 0;
  int color = -1, style = -1, width = -1;  // overrides; -1 the record's own
  bool interrupted = false;                 // a newer event cut it short
};

struct SnapMarkerItem {
  bool shown = false;
  PixelPoint at{0, 0};
  int half_size = 10;
  int pen_width = 3;
  ColorValue color = 0;
  std::string name;       // UTF-8; drawn from (at.x + 5, at.y - 5)
  int name_height = 20;   // pixels
};

struct Overlay {
  std::vector<OverlayLine> lines;  // cursor shape and rubber band
  PreviewItem preview;
  SnapMarkerItem marker;
  bool zoom_box = false;
  PixelRect zoom_rect;  // corners as given, not ordered

  bool empty() const {
    return lines.empty() && preview.primitives == 0 && !marker.shown && !zoom_box;
  }
  void ClearFeedback() {
    lines.clear();
    preview = PreviewItem{};
  }
};

// Pieces of the request the record does not carry: the cursor box size and
// the pen of the preview.
struct RequestExtras {
  double box_width = 0, box_height = 0;
  int preview_color = -1, preview_style = -1, preview_width = -1;  // -1 none
};

// What the builders need besides the request.
struct FeedbackContext {
  const ViewTransform* t = nullptr;
  ColorValue back_color = 0;
  ColorValue cursor_color = 0;
  bool diff_color_back = true;  // "bDrawDiffColorBack"
};

// Adds the lines of input kind `request.input_kind` at the cursor (pixel
// and view-frame point) and returns the system cursor to show.
CursorShape AddCursorShape(Overlay* overlay, const FeedbackContext& c, const InputRequest& request,
                           const RequestExtras& extras, Point2i pixel, Point2d cursor);

// Adds the rubber band of `request.shape` from the anchors to the cursor.
void AddRubberBand(Overlay* overlay, const FeedbackContext& c, const InputRequest& request,
                   const RequestExtras& extras, Point2d cursor);

// Collects the primitives of a preview run: stops at type 255, skips records
// of type 64 and above one by one, steps over a primitive by its record
// count (0 counts as 1) and never reads past `count`. Stops when more than
// `limit` primitives were taken (limit > 0), and after every 11 primitives
// asks `pending` whether a newer event waits: a mouse move, a button press
// or a cursor that left the view stop the collection (the event itself is
// left to be handled, so the newest position gets its complete preview).
void CollectPreview(const geometry::PrimitiveRecord* records, int count, int limit,
                    const std::function<PendingInput()>& pending, PreviewItem* out);

// The name shown beside the snap marker for a snap kind ("" for none).
std::string SnapMarkerName(int snap_kind, int snap_mode);

// Paints the overlay with XOR over what the canvas shows. Preview records
// are drawn through `painter` (null: left out) in the cursor colour or the
// preview colour. The marker's name is left to the text renderer.
void PaintOverlay(Canvas& canvas, const Overlay& overlay, PrimitivePainter* painter);

}  // namespace view::input
