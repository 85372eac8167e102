// A canvas whose target can be painted by several threads at once, each
// thread on its own horizontal band of rows.
#pragma once

#include <memory>

#include "view/canvas.h"

namespace view {

// A private picture over a band's rows, painted by one thread while
// another paints the figures before it straight onto the band: laid onto
// the band afterwards, a pixel it lit takes its colour and every other
// pixel keeps the band's. That is the band painted in order only while
// every pixel the layer lights is a plain copy of a colour that does not
// depend on the pixel beneath; a layer that drew in any other way knows
// it and lays nothing.
class BandLayer {
 public:
  virtual ~BandLayer() = default;
  // The canvas painting the layer over rows [top, bottom) of the target,
  // from nothing lit, in the state the target canvas had when the layer
  // was made.
  virtual Canvas& Begin(int top, int bottom) = 0;
  // The same, for figures painted from the last back: a pixel the layer
  // has lit keeps its colour, so each pixel takes the colour of the last
  // figure in order that lights it. Laid onto the target, that is the
  // figures painted in order while they draw by plain copies alone.
  virtual Canvas& BeginBeneath(int top, int bottom) = 0;
  // Whether every pixel of `rect` that lies in the layer's rows and the
  // target is lit: a figure beneath them all would change nothing.
  virtual bool AllLit(const PixelRect& rect) const = 0;
  // Whether the layer drew otherwise than by plain copies since it began:
  // it will lay nothing.
  virtual bool Spoiled() const = 0;
  virtual Canvas& canvas() = 0;
  // Lays what the layer lit onto the target's rows and leaves the layer
  // with nothing lit. False when nothing could be laid: the layer drew
  // otherwise than by plain copies, and its figures are to be painted on
  // the band instead.
  virtual bool LayOntoTarget() = 0;
};

class BandSplitCanvas {
 public:
  virtual ~BandSplitCanvas() = default;
  // A canvas that changes only the rows [top, bottom) of this canvas's
  // target and is the same in everything else: coordinates, clip box, pen,
  // brush, raster operation and pen ends. Every pixel it draws is the pixel
  // this canvas would draw there. Null when the target cannot be shared.
  // Bands of one target may draw at the same time; this canvas may not.
  virtual std::unique_ptr<Canvas> MakeBand(int top, int bottom) = 0;
  // A layer over this canvas's target, or null when the target or the
  // raster operation cannot take one (anything but a plain copy).
  virtual std::unique_ptr<BandLayer> MakeLayer() { return nullptr; }
  // The number of rows of the target.
  virtual int band_rows() const = 0;
};

}  // namespace view
