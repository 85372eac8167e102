// The lists the hidden-line command hands to its engine: the face list of
// a drawing (every face, polyline and line of the model as flat items) and
// the window list (the view's visible window as one closed polygon at the
// depth of the projection plane, in world coordinates).
#pragma once

#include "display3d/perspective_items.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace display3d {

// The six items of the window list: header, a closed polygon (layer,
// colour, line type and width 1, the given group) and the corners (left,
// top), (left, bottom), (right, bottom), (right, top).
PerspectiveList MakeWindowList(const view::ViewTransform& view, int group);

// The face list under construction: starts with room for `capacity`
// items; after every item, when fewer than 100 items are free, it grows to
// the used count + 20,000 items.
class FaceListBuilder {
 public:
  static constexpr int kMinimumCapacity = 1000;
  static constexpr int kSpareItems = 100;
  static constexpr int kGrowth = 20000;

  // The starting capacity for a drawing of `live_records` records.
  static int StartCapacity(int live_records) {
    return live_records > kMinimumCapacity ? live_records : kMinimumCapacity;
  }

  // False when the list cannot be had.
  bool Begin(int capacity);
  // Walks the drawing (references expanded by the caller) and appends its
  // objects. False when the list cannot grow: `failed_at` then holds the
  // index of the primitive being added (-1 at the header).
  bool Build(const document::COrvaneDoc& doc);

  const PerspectiveList& items() const { return items_; }
  PerspectiveList& items() { return items_; }
  int used() const { return static_cast<int>(items_.size()); }
  int capacity() const { return capacity_; }
  int objects() const { return objects_; }
  int failed_at() const { return failed_at_; }
  // Test seam: the largest capacity the list may reach (a full store).
  int capacity_limit = 1 << 28;

  // Appends the items of one buffer of records (a primitive or its 3D
  // form) with the attributes of `attributes` where `override_attributes`
  // is set (the members of a package). False when the list cannot grow.
  bool AddRecords(const geometry::PrimitiveRecord* records, int count,
                  const ItemAttributes* override_attributes);

 private:
  bool Append(const PerspectiveItem& item);
  // -1 allocation failure, 0 too few records, 1 added.
  int AddPolygonItems(const geometry::PrimitiveRecord* poly, int available,
                      const ItemAttributes& attributes);

  PerspectiveList items_;
  int capacity_ = 0;
  int objects_ = 0;
  int failed_at_ = 0;
};

}  // namespace display3d
