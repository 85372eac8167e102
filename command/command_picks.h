// The hit tests a command asks of the drawing view beyond the plain entity
// pick of CommandView: the nearest primitive of given types (the view keeps
// its ten nearest hits), the nearest text, and the member of a polyline
// under a point. The drawing view serves them from its picking; tests
// script them on command/testing's FakeView.
#pragma once

#include <cstdint>
#include <vector>

#include "command/input_request.h"
#include "document/chain_document.h"

namespace command {

// Type-mask bits of FindNearestEntity.
inline constexpr std::uint32_t kPickLines = 0x2, kPickCircles = 0x4, kPickArcs = 0x8,
                               kPickTexts = 0x10, kPickPolylines = 0x100,
                               kPickNumericTexts = 0x80000;

class CommandPicks : public geometry::PolylineSegmentPicker {
 public:
  struct Hit {
    int index = -1;
    double distance = 0;
  };

  // The live primitive of an admitted type nearest to the point within the
  // pick tolerance, or -1. Hidden layers are skipped; layer filter bit 0
  // admits unlocked, bit 1 locked layers; state filter bit 0 unselected,
  // bit 1 selected primitives. Compound primitives are hit as a whole.
  virtual int FindNearestEntity(std::uint32_t type_mask, Point2d p, int state_filter,
                                int layer_filter) = 0;
  // The primitive nearest to the point within the tolerance, any state and
  // layer, or -1; for a package *member is the index of the member record
  // that was hit (else -1).
  virtual int PickEntity(Point2d p, int* member) = 0;
  // The hits of the last search, nearest first (at most ten).
  virtual std::vector<Hit> NearestHits() const = 0;
  // The text or numeric text nearest to the point within the tolerance, or
  // -1.
  virtual int PickText(Point2d p) = 0;
};

}  // namespace command
