/*
 * Checks the thumbnail's fit, its thinned-out drawing and its slot rectangles against the
 * recording canvas of the view fixture. The first part looks at numbers in the transform, the
 * second at the recorded calls, the third at calls and pixels together.
 */
#include <gtest/gtest.h>

#include <set>

#include "document/attribute_tables.h"
#include "view/navigation/stored_view_thumbnail.h"
#include "view/tests/view_test_support.h"

namespace view::navigation {
namespace {

using ThumbnailTest = ViewFixture;

TEST_F(ThumbnailTest, FitsTheDrawingAtTheClientAspectEnlarged) {
  const double box[4] = {0, 0, 200, 100};
  const ViewTransform t = ThumbnailTransform(transform, box, 100, 100);
  // The short side is lengthened to the square client, both by 1.1.
  EXPECT_NEAR(t.m_WinWidth, 220, 1e-9);
  EXPECT_NEAR(t.m_WinHeight, 220, 1e-9);
  EXPECT_NEAR(t.m_WinCenterX, 100, 1e-9);
  EXPECT_NEAR(t.m_WinCenterY, 50, 1e-9);
  // The view's own transform is a copy's source only.
  EXPECT_NEAR(transform.m_WinWidth, 640, 1e-9);
  // A drawing of no height keeps the view's window on the new client.
  const double flat[4] = {0, 5, 200, 5};
  EXPECT_NEAR(ThumbnailTransform(transform, flat, 100, 100).m_WinCenterX,
              transform.m_WinCenterX, 1e-9);
}

TEST_F(ThumbnailTest, EverySecondVisiblePrimitiveIsDrawn) {
  for (int i = 0; i < 5; ++i) doc.AddLine(0, 10.0 * i, 100, 10.0 * i, 0, 0);
  // The second line lies on a hidden layer: it is not counted.
  doc.RecordAt(1)->set_attr(static_cast<std::uint16_t>((doc.RecordAt(1)->attr() & ~geometry::kLayerMask) | 2));
  doc.layer_table()[2].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
  const double box[4] = {0, 0, 100, 40};
  const ViewTransform thumb = ThumbnailTransform(transform, box, 200, 100);
  PaintThumbnailDrawing(canvas, *painter, doc, thumb, Rgb(1, 2, 3));
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls[0].name, "FillRect");
  std::set<int> rows;
  for (const auto& c : canvas.calls) {
    // The lines are horizontal, so the y of a MoveTo tells which line was drawn.
    if (c.name == "MoveTo") rows.insert(c.args[1]);
  }
  std::set<int> expected;
  // Visible lines lie at 0, 20, 30 and 40; taking every second one leaves 0 and 30.
  for (double y : {0.0, 30.0}) {
    int px, py;
    thumb.WorldToScreen(0, y, &px, &py, 0);
    expected.insert(py);
  }
  EXPECT_EQ(rows, expected);
}

TEST_F(ThumbnailTest, SlotRectanglesInTheirColoursAndTheSelectedInverted) {
  canvas.raster = true;
  canvas.image.Allocate(640, 400);
  // White makes the inversion easy to read: 255 turns to 0.
  canvas.image.Fill(Rgb(255, 255, 255));
  StoredViews views{};
  ViewTransform t = transform;
  // Both stored windows have the proportions 1.6: 320 x 200 here and 64 x 40 below.
  t.SetWorldWindow(0, 0, 320, 200, 0);
  StoreView(t, 0, &views);
  t.SetWorldWindow(100, 100, 164, 140, 0);
  StoreView(t, 3, &views);
  PaintThumbnailSlots(canvas, transform, views, 3);
  std::set<ColorValue> colours;
  for (const auto& c : canvas.calls) {
    // The canvas notes the pen with each call, so unused slots would show up as extra colours.
    if (c.name == "LineTo") colours.insert(c.pen.color);
  }
  EXPECT_EQ(colours, (std::set<ColorValue>{kStoredViewColors[0], kStoredViewColors[3]}));
  // A single write back means that one rectangle was inverted.
  ASSERT_EQ(canvas.Count("WritePixels"), 1);
  const PixelRect r = SlotRectangle(views[3], transform);
  // One pixel in and two pixels out keep clear of the outline, which is drawn on the rectangle's
  // edge.
  const std::uint8_t* inside = canvas.image.At(r.left + 1, r.top + 1);
  EXPECT_EQ(inside[0], 0);
  const std::uint8_t* outside = canvas.image.At(r.left - 2, r.top - 2);
  EXPECT_EQ(outside[0], 255);
  // A second highlight restores the pixels.
  InvertPixelRect(canvas, {r.left, r.top, r.right, r.bottom});
  EXPECT_EQ(canvas.image.At(r.left + 1, r.top + 1)[0], 255);
}

}  // namespace
}  // namespace view::navigation
