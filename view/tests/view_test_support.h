// The settings of a fresh program, an empty drawing and a 640 x 400 view of one pixel
// per world unit, for the painter and pass tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "document/orvane_doc.h"
#include "view/recording_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/tests/test_paint_host.h"
#include "view/view_transform.h"

namespace view {

// Host: what stands for the program (TestPaintHost, or the application
// where a test needs more of it than its settings).
template <class Host>
class ViewFixtureWith : public ::testing::Test {
 protected:
  ViewFixtureWith() {
    app.CreateColorPens();
    doc.InitDrawingData(1000);
    transform.SetScreenRect(0, 0, 640, 400);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    MakePainter();
  }
  ~ViewFixtureWith() override { DeleteColorPens(); }

  // Builds the painter again after settings or tables changed.
  void MakePainter() {
    painter = std::make_unique<PrimitivePainter>(app, transform, DrawingTables::FromDocument(doc));
  }
  const PrimitiveRecord* Record(int index) const { return doc.records() + index; }
  int Draw(int index, int mode = kModeNormal) {
    const PrimitiveRecord* r = Record(index);
    return painter->DrawPrimitive(canvas, r, doc.used_count() - index, PlainArgs(mode));
  }
  // The display colour of a drawing colour, as the pens carry it.
  ColorValue ColorOf(int index) const {
    return MakePaletteColor(painter->tables().colors[index].screen);
  }
  int AddCircle(double x, double y, double r, std::uint8_t fill = 0, std::uint32_t fillrgb = 0,
                std::uint8_t tp = 0) {
    const int i = doc.AddCircle(x, y, r, 0, 0);
    namespace f = geometry::fields::circle;
    geometry::Set(doc.RecordAt(i), f::fillcolor, fill);
    geometry::Set(doc.RecordAt(i), f::fillrgb, fillrgb);
    geometry::Set(doc.RecordAt(i), f::tp, tp);
    return i;
  }

  Host app;
  document::COrvaneDoc doc;
  ViewTransform transform;
  RecordingCanvas canvas;
  std::unique_ptr<PrimitivePainter> painter;
};

using ViewFixture = ViewFixtureWith<TestPaintHost>;

}  // namespace view
