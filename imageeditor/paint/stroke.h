// Paint strokes: a brush tip laid dab by dab along the mouse path while a
// button is held. The image view feeds the stroke: Begin at the press,
// MoveTo for every mouse move, Tick from a 110 ms timer for the airbrush,
// End at the next button event. Everything is in image coordinates.
#pragma once

#include <cstdint>
#include <memory>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/paint_state.h"

namespace imageeditor {
class CQRXDoc;
}

namespace imageeditor::paint {

// The painting view: dab rectangles to repaint now, the cursor pane.
class StrokeView {
 public:
  virtual ~StrokeView() = default;
  virtual void InvalidateImageRect(const DibRect& rect) {}
  virtual void ShowPosition(ImagePoint point) {}
  // The clone brush's cross-hair in the source's view, drawn as an overlay
  // at an image point; null removes it.
  virtual void SetCloneMarker(const ImagePoint* at) {}
};

// Where a stroke paints, chosen once at the press from the document state.
struct StrokeTarget {
  HDIB* buffer = nullptr;        // the image or the floating selection
  ImagePoint origin;             // the buffer's top-left in the image
  DibRect clip;                  // pixels outside are never touched
  const HDIB* weight = nullptr;  // selection mask or mask channel, or none
  bool weight_is_selection = false;
  bool palette = false;  // 1, 4 or 8 bits with a colour table
  bool grey = false;     // 8 bits, grey flag set
  std::uint32_t bits = 0;
};

// One pixel's share of a dab: its place in the buffer and image, the tip
// byte, the weighted coverage and the paper texel (255 without texture).
struct DabPixel {
  std::uint8_t* row = nullptr;  // the buffer row
  int bx = 0;                   // column in the buffer
  int x = 0, y = 0;             // image position
  int tip = 0;
  int coverage = 0;  // tip weighted by the mask, before the texture
  int texel = 255;
};

class PaintStroke {
 public:
  virtual ~PaintStroke();

  // The next mouse position.
  void MoveTo(ImagePoint cursor);
  // A timer tick with the cursor position: after three ticks at rest the
  // stroke lays a dab at the cursor on every tick. Only the airbrush ticks.
  void Tick(ImagePoint cursor);
  // A button event: stores the last point and updates the views once.
  void End();

  bool ended() const { return ended_; }
  const DibRect& update_rect() const { return update_; }
  bool sprays() const { return sprays_; }

 protected:
  PaintStroke(CQRXDoc& doc, PaintState& state, StrokeView* view);
  // Chooses the buffer and takes the undo (unless `take_undo` is false).
  bool Setup(bool take_undo);
  // The colour of the stroke and, on palette buffers, its index.
  void ChooseColour(const RgbColour& colour);
  // Runs the moves the press posts (one; two for the airbrush).
  void Start(ImagePoint press, bool shift);
  virtual void PaintPixel(const DabPixel& pixel) = 0;
  // Before a dab's pixels are painted: the dab's rectangle.
  virtual void BeforeDab(const DibRect& dab) {}
  // After a mouse move has been walked, with its position.
  virtual void AfterMove(ImagePoint cursor) {}
  // Before the stroke ends (also from a derived destructor).
  virtual void BeforeEnd() {}
  void set_spacing(int spacing) { spacing_ = spacing; }

  CQRXDoc& doc_;
  PaintState& state_;
  StrokeTarget target_;
  RgbColour colour_;
  std::uint32_t colour_index_ = 0;
  bool sprays_ = false;

 private:
  void Walk(ImagePoint from, ImagePoint to, bool every_point);
  void LayDab(ImagePoint at);

  StrokeView* view_;
  StrokeView quiet_view_;
  ImagePoint segment_start_;
  ImagePoint last_dab_{-1000, -1000};
  DibRect update_;
  int tip_number_ = 0;
  int spacing_ = 0;
  int rest_ticks_ = 0;
  bool forced_ = false;
  bool ended_ = true;  // until the press starts the stroke
  const std::uint8_t* texture_ = nullptr;
  std::uint32_t texture_width_ = 0, texture_height_ = 0;
  std::size_t texture_stride_ = 0;
};

// The engines. Each returns null when it paints nothing: no tip (a failed
// PrepareBrushTip), no image, or the eraser's refusals (messages 1514, 1513,
// 1512, or the snapshot's status reported). `primary` is the left button:
// the foreground colour, or for the colour replacer the foreground
// replacing the background.
std::unique_ptr<PaintStroke> PaintbrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                              bool primary, StrokeView* view = nullptr);
std::unique_ptr<PaintStroke> AirbrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                            bool primary, StrokeView* view = nullptr);
std::unique_ptr<PaintStroke> EraserStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                          StrokeView* view = nullptr);
std::unique_ptr<PaintStroke> ColorReplacerStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                                 bool primary, StrokeView* view = nullptr);

// The airbrush's timer interval the view's timer uses.
constexpr int kAirbrushIntervalMs = 110;

// A channel `v` moved towards `c` by the 7-bit weight `w` (128 takes `c`):
// the one blend of every brush.
inline std::uint8_t Blend(int v, int c, int w) {
  return static_cast<std::uint8_t>((v * (128 - w) + w * c) >> 7);
}

}  // namespace imageeditor::paint
