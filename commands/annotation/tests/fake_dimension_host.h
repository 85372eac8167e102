// A dimension host for tests without a view: texts measure 100 drawing
// units per character along their reading direction and 50 across.
#pragma once

#include "commands/annotation/classic_dimension.h"
#include "geometry/record_walk.h"

namespace commands::annotation::testing {

class FakeDimensionHost : public DimensionHost {
 public:
  void TextOutline(const PrimitiveRecord* text, int count, double xs[5], double ys[5]) override {
    namespace tf = geometry::fields::text;
    const double width = 100.0 * geometry::ReadTextString(text, count).size();
    const double x = Get(text, tf::x), y = Get(text, tf::y);
    const double px[5] = {x, x, x + width, x + width, x};
    const double py[5] = {y, y + 50, y + 50, y, y};
    for (int i = 0; i < 5; ++i) xs[i] = px[i], ys[i] = py[i];
  }
  void SetLastPoint(Point p) override { last = p; }
  bool HighLight() const override { return highlight; }
  bool DrawCtrlBoxAll() const override { return ctrl_box_all; }
  void EndCommand() override { ++ends; }

  Point last;
  bool highlight = false, ctrl_box_all = false;
  int ends = 0;
};

}  // namespace commands::annotation::testing
