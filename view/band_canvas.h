// A canvas whose target can be painted by several threads at once, each
// thread on its own horizontal band of rows.
#pragma once

#include <memory>

#include "view/canvas.h"

namespace view {

class BandSplitCanvas {
 public:
  virtual ~BandSplitCanvas() = default;
  // A canvas that changes only the rows [top, bottom) of this canvas's
  // target and is the same in everything else: coordinates, clip box, pen,
  // brush, raster operation and pen ends. Every pixel it draws is the pixel
  // this canvas would draw there. Null when the target cannot be shared.
  // Bands of one target may draw at the same time; this canvas may not.
  virtual std::unique_ptr<Canvas> MakeBand(int top, int bottom) = 0;
  // The number of rows of the target.
  virtual int band_rows() const = 0;
};

}  // namespace view
