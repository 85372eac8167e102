// A view that draws records which are not in its drawing in their own
// colours (as the drawing itself is drawn), into the canvas a repaint hands
// to a command's DrawUnder or DrawOver. Views offer it beside CommandView.
#pragma once

#include "geometry/primitive_record.h"

namespace command {

class OwnColourRecordDrawing {
 public:
  virtual ~OwnColourRecordDrawing() = default;
  // One primitive: its head record and the records it spans.
  virtual void DrawRecordsInOwnColours(void* canvas, const geometry::PrimitiveRecord* records, int count) = 0;
};

}  // namespace command
