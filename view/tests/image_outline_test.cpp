#include "view/render/image_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "view/render/image_resample.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// An image reference at (x, y) of w x h units turned by `degrees`, with
// colour 5, line type 2, width 3 on layer 4.
std::vector<PrimitiveRecord> Image(double x, double y, double w, double h, double degrees) {
  std::vector<PrimitiveRecord> r(3);
  r[0].set_type(geometry::OBJ_IMAGE);
  r[0].set_nrec(3);
  r[0].set_attr(4);
  r[0].set_color(5);
  r[0].set_ltype(2);
  r[0].set_width(3);
  r[1].Set<double>(16, x), r[1].Set<double>(24, y);
  r[2].Set<double>(16, w), r[2].Set<double>(24, h), r[2].Set<double>(32, degrees);
  return r;
}

TEST(ImageOutline, SidesTurnedAboutTheCornerWithTheReferencesAttributes) {
  const std::vector<PrimitiveRecord> image = Image(10, 20, 40, 30, 90);
  ImagePlacement p;
  ASSERT_TRUE(ReadImagePlacement(image.data(), 3, &p));
  const std::vector<PrimitiveRecord> run = ImageOutlineRecords(image[0], p);
  ASSERT_EQ(run.size(), 5u);
  EXPECT_EQ(run[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(run[0].nrec(), 5);
  // Turned by 90 degrees: (0, 0), (0, 40), (-30, 40), (-30, 0) from the corner.
  const double xs[4] = {10, 10, -20, -20}, ys[4] = {20, 60, 60, 20};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(run[i].attr(), 4);
    EXPECT_EQ(run[i].color(), 5);
    EXPECT_EQ(run[i].ltype(), 2);
    EXPECT_EQ(run[i].width(), 3);
    if (i == 0) continue;
    EXPECT_EQ(run[i].type(), geometry::OBJ_LINE);
    EXPECT_NEAR(Get(&run[i], f::line::x1), xs[i - 1], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::line::y1), ys[i - 1], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::line::x2), xs[i % 4], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::line::y2), ys[i % 4], 1e-9);
  }
  // Too few records or a value that is not a number: nothing to place.
  EXPECT_FALSE(ReadImagePlacement(image.data(), 2, &p));
  std::vector<PrimitiveRecord> broken = Image(0, 0, 1, 1, 0);
  broken[2].Set<double>(16, std::numeric_limits<double>::infinity());
  EXPECT_FALSE(ReadImagePlacement(broken.data(), 3, &p));
}

TEST(ImageOutline, DrafterTurnedDisplayShowsOnlyPicturesAlongTheDrafterStraight) {
  ViewTransform t;
  ImagePlacement p{100, 0, 10, 10, 30};
  EXPECT_EQ(ImagePlacementInView(p, t).degrees, 30) << "no drafter: as placed";
  t.m_bDrafter = 1;
  t.SetDraftAngle(30);
  t.m_nDraftMode = 1;  // only the cursor frame turns
  EXPECT_EQ(ImagePlacementInView(p, t).degrees, 30);
  t.m_nDraftMode = 0;  // the display turns
  const ImagePlacement turned = ImagePlacementInView(p, t);
  EXPECT_EQ(turned.degrees, 0);
  double ex, ey;
  t.RotateToView(100, 0, &ex, &ey);
  EXPECT_DOUBLE_EQ(turned.x, ex);
  EXPECT_DOUBLE_EQ(turned.y, ey);
  p.degrees = 0;
  EXPECT_EQ(ImagePlacementInView(p, t).degrees, -30) << "an upright picture is turned there";
}

// The renderer's copy: a reference of up to 256 records in its own buffer,
// a longer one (a long path chain) in an allocated buffer that ends with an
// end marker; the drafter's turn written into the copy leaves the drawing's
// records alone.
TEST(ImageOutline, WorkingCopyHoldsTheWholeReferenceAndTakesTheTurnAlone) {
  for (const int count : {3, ImageWorkingCopy::kFixedRecords, ImageWorkingCopy::kFixedRecords + 1,
                          1000}) {
    std::vector<PrimitiveRecord> image = Image(10, 20, 40, 30, 0);
    image[0].set_nrec(static_cast<std::uint16_t>(count));
    image.resize(static_cast<std::size_t>(count));
    for (int i = 3; i < count; ++i) image[i].Set<std::uint32_t>(0, 0xC0DE0000u + i);
    ImageWorkingCopy copy(image.data(), count);
    ASSERT_FALSE(copy.empty()) << count;
    EXPECT_EQ(copy.count(), count);
    EXPECT_EQ(copy.allocated(), count > ImageWorkingCopy::kFixedRecords) << count;
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(std::memcmp(copy.records()[i].bytes, image[i].bytes, 64), 0) << count << " " << i;
    if (copy.allocated()) EXPECT_EQ(copy.records()[count].type(), geometry::EMARK);
    WriteImagePlacement(copy.records(), copy.count(), ImagePlacement{1, 2, 0, 0, -30});
    ImagePlacement p;
    ASSERT_TRUE(ReadImagePlacement(copy.records(), copy.count(), &p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.width, 40) << "the sizes stay";
    EXPECT_EQ(p.degrees, -30);
    ASSERT_TRUE(ReadImagePlacement(image.data(), count, &p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.degrees, 0);
  }
  EXPECT_TRUE(ImageWorkingCopy(nullptr, 3).empty());
  EXPECT_TRUE(ImageWorkingCopy(Image(0, 0, 1, 1, 0).data(), 0).empty());
}

TEST(ImageOutline, EnlargedLineArtIsBlackOnWhite) {
  const std::uint32_t ink_first[2] = {0x102030, 0xE0F0FF};  // entry 0 dark
  const std::uint32_t ink_second[2] = {0xFFFFFF, 0x0000FF};  // entry 1 red: darker
  EXPECT_EQ(OneBitEnlargeTable(ink_first, 2), (std::array<std::uint32_t, 2>{0, 0xFFFFFF}));
  EXPECT_EQ(OneBitEnlargeTable(ink_second, 2), (std::array<std::uint32_t, 2>{0xFFFFFF, 0}));
  EXPECT_EQ(OneBitEnlargeTable(ink_second, 1), (std::array<std::uint32_t, 2>{0xFFFFFF, 0}))
      << "a missing entry counts as black";
}

// Drawn through the dispatcher, the outline takes the reference's colour
// and the draw mode's.
using ImageOutlinePainting = ViewFixture;

TEST_F(ImageOutlinePainting, OutlineTakesTheColourAndTheDrawMode) {
  const std::vector<PrimitiveRecord> image = Image(10, 20, 40, 30, 0);
  ImagePlacement p;
  ASSERT_TRUE(ReadImagePlacement(image.data(), 3, &p));
  const std::vector<PrimitiveRecord> run = ImageOutlineRecords(image[0], p);
  painter->DrawPrimitive(canvas, run.data(), 5, PlainArgs(kModeNormal));
  ASSERT_EQ(canvas.Count("LineTo"), 4);
  for (const auto& call : canvas.calls)
    if (call.name == "LineTo") EXPECT_EQ(call.pen.color, ColorOf(5));
  canvas.calls.clear();
  painter->DrawPrimitive(canvas, run.data(), 5, PlainArgs(kModeErase));
  ASSERT_EQ(canvas.Count("LineTo"), 4);
  for (const auto& call : canvas.calls)
    if (call.name == "LineTo") EXPECT_EQ(call.pen.color, MakePaletteColor(app.settings.BackColor));
}

}  // namespace
}  // namespace view
