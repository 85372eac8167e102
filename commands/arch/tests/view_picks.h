// The view's own picking (view/pick) over a drawing, for the tests of the
// searches that run through command::CommandPicks.
#pragma once

#include <vector>

#include "command/command_picks.h"
#include "document/orvane_doc.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace commands::arch::testing_support {

using geometry::PrimitiveRecord;

// The view's own picking over a drawing: plain transform, chosen pick
// tolerance. Only the searches of the wall clean-up and the door cut answer.
class ViewPicks : public command::CommandPicks {
 public:
  // The comma expression runs Init before view_ is constructed, so the view receives a transform
  // that already has its window and tolerance. This works because transform_, settings_ and state_
  // are declared ahead of view_; members are built in declaration order, whatever the initialiser
  // list says.
  ViewPicks(document::COrvaneDoc& doc, double tolerance)
      : view_(doc, (Init(tolerance), transform_), settings_, state_) {}

  int FindNearestEntity(std::uint32_t mask, command::Point2d p, int state_filter,
                        int layer_filter) override {
    return view_.FindNearestEntity(mask, p.x, p.y, state_filter, layer_filter, 1, 0, 0);
  }
  // Copies the view's cache up to the first slot with a negative index, which marks the end of the
  // list. Slots behind it are not looked at.
  std::vector<Hit> NearestHits() const override {
    std::vector<Hit> hits;
    for (int i = 0; i < view::pick::kPickSlots; ++i) {
      const view::pick::PickEntry& e = view_.cache()[i];
      if (e.index < 0) break;
      hits.push_back({e.index, e.distance});
    }
    return hits;
  }
  int PickPolylineSegment(const PrimitiveRecord* polyline, double x, double y, double* distance,
                          int* offset) override {
    return view_.PickPolylineSegment(polyline, polyline->nrec(), x, y, distance, offset);
  }
  double PickTolerance() const override { return view_.tolerance(); }
  // From here on the overrides are fixed answers meaning nothing found: -1, 0 or false. A search
  // that needs one of them cannot be tested with this class.
  int PickEntity(command::Point2d, int*) override { return -1; }
  int PickText(command::Point2d) override { return -1; }
  int PickPackage(command::Point2d) override { return -1; }
  int PickEntityEx(const Filter&) override { return -1; }
  void ResetPickCache() override { view_.ResetPickCache(); }
  int HitTestPrimitive(const PrimitiveRecord*, int, command::Point2d, double*, int*) override {
    return 0;
  }
  bool NearestPointOnEntity(const PrimitiveRecord*, int, int, command::Point2d,
                            command::Point3d*) override {
    return false;
  }
  bool RectHitTest(int, const PrimitiveRecord*, int, command::Point2d, command::Point2d) override {
    return false;
  }
  void SelectByAttribute(int, int, bool, bool) override {}
  bool SelectCrossing(command::Point2d, command::Point2d, bool) override { return false; }

 private:
  // Maps a world square of 10000 units onto 1000 screen units, so one screen unit covers 10 world
  // units.
  int Init(double tolerance) {
    transform_.SetScreenRect(0, 0, 1000, 1000);
    transform_.SetWorldWindow(-5000, -5000, 5000, 5000, 0);
    transform_.m_PickTolerance = tolerance;
    return 0;
  }
  view::ViewTransform transform_;
  view::pick::PickSettings settings_;
  view::pick::SnapState state_;
  // Must stay the last member, since its constructor is given the three above.
  view::pick::PickView view_;
};

}  // namespace commands::arch::testing_support
