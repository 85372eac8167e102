/*
 * Paints small drawings of horizontal lines on a recording canvas and reads back which pixel rows
 * were drawn and in which pen colour. The layer tests take the flags as a copy of the drawing's
 * table, edit the copy and paint with it, and work out the expected rows through the same picture
 * transform. The other tests cover refitting the window, stopping a pass and the extents of the
 * shown layers.
 */
#include <gtest/gtest.h>

#include <map>

#include "document/attribute_tables.h"
#include "view/drawing_picture.h"
#include "view/paint_pass.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace le = document::layer_entry;

class DrawingPictureTest : public ViewFixture {
 protected:
  // A horizontal line at height y on `layer`.
  void AddLineOn(int layer, double y) {
    const int i = doc.AddLine(0, y, 100, y, 0, 0);
    // Only the layer bits are replaced and the rest of the attribute stays; a `layer` wider than
    // kLayerMask would spill into the other bits.
    doc.RecordAt(i)->set_attr(
        static_cast<std::uint16_t>((doc.RecordAt(i)->attr() & ~geometry::kLayerMask) | layer));
  }
  // The pen colour of the MoveTo that starts each drawn row, by row pixel.
  std::map<int, ColorValue> RowsDrawn() const {
    // Lines that fall on one pixel row share an entry and the last colour wins, so a test that
    // counts rows needs its lines on different rows.
    std::map<int, ColorValue> rows;
    for (const auto& c : canvas.calls)
      if (c.name == "MoveTo") rows[c.args[1]] = c.pen.color;
    return rows;
  }
  int RowOf(const ViewTransform& t, double y) const {
    int px, py;
    t.WorldToScreen(0, y, &px, &py, 0);
    return py;
  }
};

class StopAtOnce : public CancelSource {
 public:
  bool StopRequested() override { return true; }
};

TEST_F(DrawingPictureTest, HiddenLayersLeftOutLockedInTheLockedColourDrawingUntouched) {
  AddLineOn(1, 10);
  AddLineOn(2, 20);
  AddLineOn(3, 30);
  const std::uint8_t before = doc.layer_table()[2].bytes[le::kFlags];
  PictureLayerFlags flags = PictureFlagsOf(doc.layer_table());
  flags[2] |= le::kHidden;
  flags[3] |= le::kLocked;
  const ViewTransform picture = PictureTransform(transform, 200, 100);
  PictureOptions options;
  options.background = Rgb(9, 8, 7);
  EXPECT_TRUE(PaintDrawingPicture(canvas, *painter, picture, doc, flags, options));

  ASSERT_FALSE(canvas.calls.empty());
  // The background has to be the first call, since a later fill would cover the lines.
  EXPECT_EQ(canvas.calls[0].name, "FillRect");
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{0, 0, 200, 100, static_cast<int>(Rgb(9, 8, 7))}));
  const std::map<int, ColorValue> rows = RowsDrawn();
  const int color = doc.RecordAt(0)->color();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(RowOf(picture, 10)), painter->ResolveRgb(canvas, kModeNormal, color, 0));
  EXPECT_EQ(rows.at(RowOf(picture, 30)), painter->ResolveRgb(canvas, kModeLocked, color, 0));
  EXPECT_FALSE(rows.count(RowOf(picture, 20)));
  // The drawing's own table and the painter's transform are as before.
  EXPECT_EQ(doc.layer_table()[2].bytes[le::kFlags], before);
  // Addresses are compared: the painter must refer to the fixture's own transform again, not to an
  // equal copy.
  EXPECT_EQ(&painter->transform(), &transform);
}

TEST_F(DrawingPictureTest, OneLayerShownWhateverItsOwnVisibility) {
  AddLineOn(1, 10);
  AddLineOn(2, 20);
  doc.layer_table()[2].bytes[le::kFlags] |= le::kHidden | le::kLocked;
  const PictureLayerFlags only = OnlyLayerShown(PictureFlagsOf(doc.layer_table()), 2);
  EXPECT_TRUE(only[1] & le::kHidden);
  EXPECT_EQ(only[2], le::kLocked);
  const ViewTransform picture = PictureTransform(transform, 640, 400);
  PaintDrawingPicture(canvas, *painter, picture, doc, only, {});
  const std::map<int, ColorValue> rows = RowsDrawn();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->first, RowOf(picture, 20));
}

TEST_F(DrawingPictureTest, TheViewWindowRefittedToThePictureProportions) {
  // The view shows 640 x 400 units; a square picture keeps the centre and
  // widens the short side.
  const ViewTransform t = PictureTransform(transform, 100, 100);
  EXPECT_NEAR(t.m_WinCenterX, transform.m_WinCenterX, 1e-9);
  EXPECT_NEAR(t.m_WinCenterY, transform.m_WinCenterY, 1e-9);
  // Width needs 640 / 100 = 6.4 units per pixel and height 400 / 100 = 4. The larger scale serves
  // both axes, so nothing the view showed is cut off and the height grows from 400 to 640.
  EXPECT_NEAR(t.m_WinWidth, 640, 1e-9);
  EXPECT_NEAR(t.m_WinHeight, 640, 1e-9);
  EXPECT_EQ(t.m_ScrRight, 100);
  EXPECT_NEAR(transform.m_ScrRight, 640, 1e-9);
}

TEST_F(DrawingPictureTest, AStoppedPassSaysSoAndARunOfRecordsDrawsOnlyItself) {
  for (int i = 0; i < 200; ++i) AddLineOn(1, i);
  app.settings.nESCCheck = 10;
  StopAtOnce stop;
  const ViewTransform picture = PictureTransform(transform, 640, 400);
  const PictureLayerFlags flags = PictureFlagsOf(doc.layer_table());
  EXPECT_FALSE(PaintDrawingPicture(canvas, *painter, picture, doc, flags, {}, &stop));
  EXPECT_LT(RowsDrawn().size(), 200u);
  canvas.calls.clear();
  // Records 5 to 7 alone.
  EXPECT_TRUE(PaintPicture(canvas, *painter, picture, doc.records() + 5, 3, flags, {}, &stop));
  // The same source still asks to stop, yet three records, fewer than the nESCCheck of 10, are all
  // drawn.
  EXPECT_EQ(RowsDrawn().size(), 3u);
}

TEST_F(DrawingPictureTest, ExtentsOfTheShownLayersFitThePicture) {
  AddLineOn(1, 10);
  AddLineOn(2, 300);
  PictureLayerFlags flags{};
  Box3 box{};
  EXPECT_TRUE(PictureExtents(doc, flags, &box));
  EXPECT_NEAR(box[4], 300, 1e-9);
  flags[2] |= le::kHidden;
  EXPECT_TRUE(PictureExtents(doc, flags, &box));
  EXPECT_NEAR(box[1], 10, 1e-9);
  EXPECT_NEAR(box[4], 10, 1e-9);
  flags[1] |= le::kHidden;
  EXPECT_FALSE(PictureExtents(doc, flags, &box));

  ViewTransform t = PictureTransform(transform, 100, 100);
  FitPictureToBox({0, 0, 0, 100, 50, 0}, &t);
  // In a square picture the 100 x 50 box is bound by its width: 100 plus a tenth gives 110.
  EXPECT_NEAR(t.m_WinWidth, 110, 1e-9);
  EXPECT_NEAR(t.m_WinCenterY, 25, 1e-9);
}

}  // namespace
}  // namespace view
