// The hit tests a command asks of the drawing view beyond the plain entity
// pick of CommandView: the nearest primitive of given types or by a full
// filter (the view keeps its ten nearest hits and its pick tolerance), the
// nearest text, the member of a polyline under a point, the hit and
// rectangle tests of one primitive, the nearest point on it, and the
// selections by rectangle and by attribute. The drawing view serves them
// from its picking (view/pick/pick_view.h); tests script them on
// command/testing's FakeView.
#pragma once

#include <cstdint>
#include <vector>

#include "command/input_request.h"
#include "document/chain_document.h"
#include "command/pick_types.h"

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
  // The package (OBJ_PACKAGE) nearest to the point within the tolerance,
  // any state, unlocked or locked layers, or -1.
  virtual int PickPackage(Point2d p) = 0;

  // ----- The searches and tests of the editing commands.
  using Filter = view::pick::PickFilter;
  // The nearest live primitive that the filter admits (types, selection
  // and layer states, start index, the compounds searched member by
  // member), or -1; with the filter's tolerance flag also -1 when the
  // nearest lies at or beyond the pick tolerance. Leaves the ten nearest
  // hits for NearestHits.
  virtual int PickEntityEx(const Filter& filter) = 0;
  // The view's own searches with their filter arguments as given (state,
  // layer lock, tolerance flag, start index; the scan adds its first
  // argument and an expansion mask), or -1. The defaults find nothing.
  virtual int PickEntityAll(Point2d p, int state_filter, int lock_filter, int check_tolerance,
                            int start_index) {
    return -1;
  }
  virtual int ScanNearestEntity(std::uint32_t first, Point2d p, int state_filter, int lock_filter,
                                int check_tolerance, int start_index, std::uint32_t expand_mask) {
    return -1;
  }
  // The pick tolerance of the view, in the units of its plane.
  virtual double PickTolerance() const = 0;
  // Forgets the hits of the last search.
  virtual void ResetPickCache() = 0;
  // 1 when the point counts as hitting the primitive (`available` records
  // readable), with its distance; for a polyline or 3D polyline *member is
  // the record offset of the nearest hit segment from the head (else -1).
  virtual int HitTestPrimitive(const geometry::PrimitiveRecord* record, int available, Point2d p,
                               double* distance, int* member) = 0;
  // The foot on the primitive (on the segment at record offset `member` of
  // a polyline when it is above 0) nearest to the point: the perpendicular
  // foot on a line's infinite line, the point of a circle or arc in the
  // direction of the point. False when there is none.
  virtual bool NearestPointOnEntity(const geometry::PrimitiveRecord* record, int available,
                                    int member, Point2d p, Point3d* foot) = 0;
  // Whether the primitive passes the rectangle test: mode 0 wholly inside,
  // 1 inside or crossing, 2 crossing the border. The corners are in the
  // view's drafter frame.
  virtual bool RectHitTest(int mode, const geometry::PrimitiveRecord* record, int available,
                           Point2d a, Point2d b) = 0;
  // Selects (select true) or unselects every live primitive on a visible,
  // unlocked layer whose attribute of `kind` (1 group, 3 layer, 4 colour,
  // 5 line type, 6 width, 7 type, 9 material) equals `value`, redrawn when
  // `redraw`; the drawing's selection count follows.
  virtual void SelectByAttribute(int kind, int value, bool select, bool redraw) = 0;
  // Selects every visible, unlocked primitive inside or crossing the
  // rectangle (corners in the view's drafter frame); true when any was.
  virtual bool SelectCrossing(Point2d a, Point2d b, bool redraw) = 0;
};

}  // namespace command
