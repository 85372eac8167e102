/*
 * Runs FillProjectionDrawing on small line pictures and checks tables, layers, scaling and paper
 * position of the result. Lines makes the input records by way of a scratch drawing, and Drawings
 * supplies a source and a destination, both initialised. The cases range from a plain plan copy
 * through a perspective fit to a single point and an empty input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/orvane_doc.h"
#include "view/navigation/projection_drawing.h"

namespace view::navigation {
namespace {

// A drawing as a new window holds it.
struct Drawings {
  Drawings() {
    source.InitDrawingData(100);
    drawing.InitDrawingData(100);
  }
  document::COrvaneDoc source, drawing;
};

// Plan records of lines between the given points, without end marker.
std::vector<geometry::PrimitiveRecord> Lines(const std::vector<std::array<double, 4>>& lines) {
  document::COrvaneDoc scratch;
  scratch.InitDrawingData(100);
  for (const auto& l : lines) scratch.AddLine(l[0], l[1], l[2], l[3], 0, 0);
  // The vector copies the records before `scratch` goes away.
  return {scratch.records(), scratch.records() + scratch.used_count()};
}

TEST(ProjectionDrawing, TakesTheSourceTablesAndCentresThePaper) {
  Drawings d;
  document::COrvaneDoc &source = d.source, &drawing = d.drawing;
  // Byte patterns planted in the source, and a hidden and a locked layer in the destination, make
  // it visible that tables arrive and layer states are reset.
  source.color_table()[7].bytes[0] = 0x5A;
  source.width_table()[3].bytes[1] = 0x33;
  drawing.ShowLayer(4, 0, 0);
  drawing.LockLayer(5, 1, 0);
  ASSERT_TRUE(FillProjectionDrawing(source, Lines({{0, 0, 1000, 0}, {1000, 0, 1000, 400}}),
                                    false, &drawing));
  EXPECT_EQ(drawing.color_table()[7].bytes[0], 0x5A);
  EXPECT_EQ(drawing.width_table()[3].bytes[1], 0x33);
  EXPECT_FALSE(drawing.IsLayerHidden(4));
  EXPECT_FALSE(drawing.IsLayerLocked(5));
  EXPECT_EQ(drawing.used_count(), 2);
  EXPECT_TRUE(drawing.IsModified());
  // Not from a perspective: the records stay as they are.
  EXPECT_NEAR(drawing.extents()[3] - drawing.extents()[0], 1000, 1e-9);
  const document::PageSettings& page = drawing.page_settings();
  // The origin is the paper's top left corner, so half the paper in drawing units is added in x
  // and taken off in y.
  EXPECT_NEAR(page.paper_origin_x + page.paper_width / page.drawing_scale / 2, 500, 1e-6);
  EXPECT_NEAR(page.paper_origin_y - page.paper_height / page.drawing_scale / 2, 200, 1e-6);
}

TEST(ProjectionDrawing, FromAPerspectiveFillsEightyPercentOfThePaper) {
  Drawings d;
  document::COrvaneDoc &source = d.source, &drawing = d.drawing;
  document::PageSettings& page = drawing.page_settings();
  // Scale and paper size go in before the call because the perspective factor is worked out from
  // them.
  page.drawing_scale = 1;
  page.paper_width = 420;
  page.paper_height = 297;
  // A tiny picture, as a perspective's window coordinates are: 2 x 1.
  ASSERT_TRUE(
      FillProjectionDrawing(source, Lines({{-1, 0, 1, 0}, {1, 0, 1, 1}}), true, &drawing));
  const double* e = drawing.extents();
  // Width: 420 / 2 = 210, height: 297 / 1: the width is the tighter one.
  EXPECT_NEAR(e[3] - e[0], 0.8 * 420, 1e-9);
  // The factor 0.8 * 210 = 168 turns 2 x 1 into 336 x 168, and the middle (0, 0.5) stays put.
  EXPECT_NEAR(e[4] - e[1], 0.8 * 210, 1e-9);
  EXPECT_NEAR((e[0] + e[3]) / 2, 0, 1e-9);
  EXPECT_NEAR((e[1] + e[4]) / 2, 0.5, 1e-9);
}

TEST(ProjectionDrawing, APictureOfOnePointIsNotScaled) {
  Drawings d;
  document::COrvaneDoc &source = d.source, &drawing = d.drawing;
  // No width and no height give the factor 0, which skips the scaling, yet the drawing still
  // counts as filled.
  ASSERT_TRUE(FillProjectionDrawing(source, Lines({{5, 5, 5, 5}}), true, &drawing));
  const geometry::PrimitiveRecord* r = drawing.RecordAt(0);
  ASSERT_NE(r, nullptr);
  for (const double* e = drawing.extents(); e != drawing.extents() + 6; ++e)
    EXPECT_TRUE(std::isfinite(*e));
  const document::PageSettings& page = drawing.page_settings();
  EXPECT_TRUE(std::isfinite(page.paper_origin_x));
  EXPECT_TRUE(std::isfinite(page.drawing_scale));
}

TEST(ProjectionDrawing, NothingToAddIsAFailure) {
  Drawings d;
  document::COrvaneDoc &source = d.source, &drawing = d.drawing;
  EXPECT_FALSE(FillProjectionDrawing(source, {}, false, &drawing));
}

}  // namespace
}  // namespace view::navigation
