/*
 * Tests the painting strokes: paintbrush, airbrush, eraser and colour replacer. A factory function
 * checks the document, lays the first dab at the press point and returns the stroke, or null if it
 * cannot start; MoveTo and Tick then add dabs and End finishes it. The tool settings, the last
 * stroke's end point and the random generator live in app_, shared by the documents of a test.
 * Most tests compare the image with a handle copied before the stroke, which relies on painting
 * leaving that copy alone.
 */
#include "imageeditor/paint/stroke.h"

#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/paint/brush_tip.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

using Spot = std::pair<int, int>;

class DabRecorder : public StrokeView {
 public:
  // One call arrives per dab, so the list gives both the number and the order of the dabs.
  void InvalidateImageRect(const DibRect& rect) override { dabs.push_back(rect); }
  std::vector<DibRect> dabs;
};

class StrokeTest : public imageeditor::testing::QrxDocTest {
 protected:
  // A square tip of one coverage value.
  void FlatTip(int size, int coverage) {
    // The tip's description and its coverage bytes have to agree, so they are set together.
    // Coverage runs up to 128, which replaces a pixel in full at 24 bits; 64 is an even mix.
    app_.paint.tip = {0, size, 0, coverage, 100, 255, 1};
    app_.paint.tip_image.assign(static_cast<std::size_t>(size) * size,
                                static_cast<std::uint8_t>(coverage));
  }
  std::unique_ptr<CQRXDoc> Plain(std::uint32_t w, std::uint32_t h, std::uint32_t bits, bool grey,
                                 RgbColour c) {
    auto doc = std::make_unique<CQRXDoc>(app_, &host_);
    EXPECT_EQ(CreateDIB(&doc->image, w, h, bits, grey, c.red, c.green, c.blue), kOk);
    doc->UpdateImageState();
    return doc;
  }
  static std::uint32_t Colour(const HDIB& dib, int x, int y) {
    return GetDIBPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), dib);
  }
  static std::uint32_t Rgb(int r, int g, int b) {
    // Red goes into the low byte, the order GetDIBPixelColor returns. The shifts bind tighter than
    // the ors.
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
  }
  // The pixels whose colour differs between two images of one size.
  static std::set<Spot> Changed(const HDIB& before, const HDIB& after) {
    std::set<Spot> changed;
    // The size is read from the first image alone, so both must have the same one.
    const DibLayout layout = LayoutOf(before);
    for (std::uint32_t y = 0; y < layout.height; ++y)
      for (std::uint32_t x = 0; x < layout.width; ++x)
        if (Colour(before, x, y) != Colour(after, x, y)) changed.insert({x, y});
    return changed;
  }
  static std::vector<Spot> Centres(const std::vector<DibRect>& dabs, int size) {
    std::vector<Spot> centres;
    // Undoes the placing of a dab, which starts size / 2 left of and above its centre. The
    // rectangles come unclipped: size 12 at (5, 6) starts at (−1, 0) and still gives back (5, 6).
    for (const DibRect& r : dabs) centres.push_back({r.left + size / 2, r.top + size / 2});
    return centres;
  }
};

TEST_F(StrokeTest, DabsFollowTheSpacingAlongTheMousePath) {
  // With size 2 the point (10, 10) appears twice, once for the press and once as the start of the
  // segment. With size 12 the line to (30, 20) ends one pixel after the dab at 29, too near for
  // another. On the diagonal (21, 21) is only 2 away from the press, so the next dab falls on (22,
  // 22), at distance 4.
  struct Case {
    bool airbrush;
    int size;
    ImagePoint press;
    std::vector<ImagePoint> moves;
    std::vector<Spot> dabs;
  } cases[] = {
      // Below size 4 every pixel of a segment, its start included, gets a dab.
      {false, 2, {10, 10}, {{13, 10}}, {{10, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10}}},
      // Size 12: a Manhattan distance of 3 between dabs.
      {false, 12, {20, 20}, {{30, 20}}, {{20, 20}, {23, 20}, {26, 20}, {29, 20}}},
      {false, 12, {20, 20}, {{22, 22}}, {{20, 20}, {22, 22}}},
      // The spacing carries over from one segment to the next.
      {false, 12, {20, 20}, {{22, 20}, {24, 20}}, {{20, 20}, {23, 20}}},
      // A click without motion: one dab; the airbrush two below size 4.
      {false, 3, {5, 6}, {}, {{5, 6}}},
      {false, 12, {5, 6}, {}, {{5, 6}}},
      {true, 3, {5, 6}, {}, {{5, 6}, {5, 6}}},
      {true, 12, {5, 6}, {}, {{5, 6}}},
  };
  for (const Case& c : cases) {
    auto doc = Plain(40, 40, 24, false, {0, 0, 0});
    FlatTip(c.size, 128);
    DabRecorder view;
    auto stroke = c.airbrush ? AirbrushStroke(*doc, c.press, false, true, &view)
                             : PaintbrushStroke(*doc, c.press, false, true, &view);
    ASSERT_TRUE(stroke);
    for (ImagePoint p : c.moves) stroke->MoveTo(p);
    stroke->End();
    EXPECT_EQ(Centres(view.dabs, c.size), c.dabs) << "size " << c.size;
  }
}

TEST_F(StrokeTest, SegmentsAreWalkedWithBresenhamsLine) {
  // From (0, 0) to (5, 2) y rises by 0.4 per column: 0, 0.4, 0.8, 1.2, 1.6, 2 round to 0, 0, 1, 1,
  // 2, 2. The reversed segment must give the same pixels.
  struct Case {
    ImagePoint from, to;
    std::set<Spot> pixels;
  } cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      // Equal distances: y is the major axis, a clean diagonal.
      {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    auto doc = Plain(8, 8, 24, false, {255, 255, 255});
    HDIB before = doc->image;
    // With a one-pixel tip the changed pixels are exactly the points of the line. The foreground
    // must not be white here, or nothing would show as changed.
    FlatTip(1, 128);
    auto stroke = PaintbrushStroke(*doc, c.from, false, true);
    ASSERT_TRUE(stroke);
    stroke->MoveTo(c.to);
    stroke->End();
    EXPECT_EQ(Changed(before, doc->image), c.pixels);
  }
}

TEST_F(StrokeTest, PixelRulesAtEveryDepth) {
  // With w = 64 the red channel gives (10 × 64 + 64 × 200) >> 7 = 105. A blue of 31 gives 5184 >>
  // 7 = 40, cut down from 40.5. With w = 1 red gives 1470 >> 7 = 11, while green and blue are cut
  // back to their old values.
  struct Case {
    std::uint32_t bits;
    bool grey;
    RgbColour start, colour;
    int coverage;
    std::uint32_t expected;
  } cases[] = {
      // 24 bits: (v × (128 − w) + w × c) >> 7 per channel.
      {24, false, {10, 20, 30}, {200, 100, 50}, 128, Rgb(200, 100, 50)},
      {24, false, {10, 20, 30}, {200, 100, 50}, 64, Rgb(105, 60, 40)},
      {24, false, {10, 20, 31}, {200, 101, 50}, 64, Rgb(105, 60, 40)},  // mean rounded down
      {24, false, {10, 20, 30}, {200, 100, 50}, 1, Rgb(11, 20, 30)},
      // Grey blends the colour's red byte, not its grey level.
      {8, true, {100, 100, 100}, {200, 0, 0}, 64, Rgb(150, 150, 150)},
      {8, true, {100, 100, 100}, {200, 0, 0}, 128, Rgb(200, 200, 200)},
      // Palette depths take the nearest index above a coverage of 63.
      {8, false, {255, 255, 255}, {255, 0, 0}, 63, Rgb(255, 255, 255)},
      {8, false, {255, 255, 255}, {255, 0, 0}, 64, Rgb(255, 0, 0)},
      {4, false, {255, 255, 255}, {0, 0, 255}, 64, Rgb(0, 0, 255)},
      {4, false, {255, 255, 255}, {0, 0, 255}, 63, Rgb(255, 255, 255)},
      {1, false, {255, 255, 255}, {0, 0, 0}, 64, Rgb(0, 0, 0)},
      {1, false, {255, 255, 255}, {10, 10, 10}, 128, Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // Odd and even columns (4-bit nibbles) and a column inside the second
    // byte of a 1-bit row.
    for (int x : {2, 3, 9}) {
      auto doc = Plain(12, 3, c.bits, c.grey, c.start);
      HDIB before = doc->image;
      FlatTip(1, c.coverage);
      app_.colours.foreground = c.colour;
      auto stroke = PaintbrushStroke(*doc, {x, 1}, false, true);
      ASSERT_TRUE(stroke);
      stroke->End();
      EXPECT_EQ(Colour(doc->image, x, 1), c.expected) << c.bits << " bits, w " << c.coverage;
      std::set<Spot> changed = Changed(before, doc->image);
      // With the painted pixel taken out, the rest must be empty. This catches a write that spills
      // into other pixels packed in the same byte.
      changed.erase({x, 1});
      EXPECT_TRUE(changed.empty()) << c.bits << " bits: a neighbour changed";
    }
  }
}

TEST_F(StrokeTest, TheRightButtonPaintsTheBackground) {
  auto doc = Plain(4, 4, 24, false, {0, 0, 0});
  FlatTip(1, 128);
  app_.colours.foreground = {1, 2, 3};
  app_.colours.background = {7, 8, 9};
  // The last argument tells whether the primary button was pressed: true paints the foreground,
  // false the background.
  PaintbrushStroke(*doc, {1, 1}, false, false)->End();
  EXPECT_EQ(Colour(doc->image, 1, 1), Rgb(7, 8, 9));
}

TEST_F(StrokeTest, SelectionClipsAndItsMaskWeights) {
  auto doc = Plain(8, 8, 24, false, {0, 0, 0});
  HDIB before = doc->image;
  // The right and bottom edges are exclusive, so this covers pixels 2 to 4. The tip of size 5 at
  // (3, 3) reaches 1 to 5 and has to be clipped on all four sides.
  doc->selection_rect = {2, 2, 5, 5};
  doc->selection_mask = Mask(3, 3, 255);
  DibAccess(doc->selection_mask).row(0)[0] = 128;  // image pixel (2, 2)
  FlatTip(5, 128);
  app_.colours.foreground = {255, 255, 255};
  PaintbrushStroke(*doc, {3, 3}, false, true)->End();
  std::set<Spot> inside;
  for (int y = 2; y < 5; ++y)
    for (int x = 2; x < 5; ++x) inside.insert({x, y});
  EXPECT_EQ(Changed(before, doc->image), inside);
  // With w = 64 on black, (64 × 255) >> 7 = 127.
  EXPECT_EQ(Colour(doc->image, 2, 2), Rgb(127, 127, 127));  // w = 128 × 128 / 255 = 64
  EXPECT_EQ(Colour(doc->image, 4, 4), Rgb(255, 255, 255));
  // The undo is limited to the selection rectangle.
  EXPECT_EQ(doc->undo().rect, (DibRect{2, 2, 5, 5}));
}

TEST_F(StrokeTest, MaskChannelWeightsAtImagePositions) {
  auto doc = Plain(6, 2, 8, true, {0, 0, 0});
  doc->mask_channel = Mask(6, 2, 0);
  DibAccess mask(doc->mask_channel);
  // Mask values 0, 51, 102, 153, 204 and 255 in the top row; the bottom row stays 0.
  for (int x = 0; x < 6; ++x) mask.row(0)[x] = static_cast<std::uint8_t>(x * 51);
  // Size 12 at (3, 1) covers the full 6 × 2 image, so differences come from the mask alone.
  FlatTip(12, 128);
  app_.colours.foreground = {255, 0, 0};
  PaintbrushStroke(*doc, {3, 1}, false, true)->End();
  for (int x = 0; x < 6; ++x) {
    // Both steps round down: for x = 3, 153 × 128 / 255 gives w = 76, and (76 × 255) >> 7 gives
    // 151. The grey image takes the foreground's red byte, 255.
    const int w = x * 51 * 128 / 255;
    const int v = (w * 255) >> 7;
    EXPECT_EQ(Colour(doc->image, x, 0), Rgb(v, v, v)) << x;
    EXPECT_EQ(Colour(doc->image, x, 1), 0u) << x;  // mask 0
  }
}

TEST_F(StrokeTest, FloatingSelectionIsPaintedInPlaceOfTheImage) {
  auto doc = Plain(8, 8, 24, false, {0, 0, 0});
  HDIB image_before = doc->image;
  doc->selection_rect = {4, 4, 7, 7};
  doc->selection_mask = Mask(3, 3, 255);
  ASSERT_EQ(CreateDIB(&doc->floating_image, 3, 3, 24, false, 0, 0, 0), kOk);
  // This flag together with floating_image moves the painting from the image to the floating
  // picture.
  doc->floating = true;
  HDIB floating_before = doc->floating_image;
  FlatTip(3, 128);
  app_.colours.foreground = {9, 9, 9};
  auto stroke = PaintbrushStroke(*doc, {4, 4}, false, true);
  ASSERT_TRUE(stroke);
  stroke->End();
  EXPECT_EQ(doc->image, image_before);
  // The dab covers image pixels 3 to 5 in both directions. Counted from the selection's corner (4,
  // 4) that is −1 to 1, of which 0 and 1 lie on the floating picture.
  EXPECT_EQ(Changed(floating_before, doc->floating_image),
            (std::set<Spot>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_TRUE(doc->undo().parts & kUndoFloating);
}

TEST_F(StrokeTest, CrayonPaintsPaletteImagesOnlyUnderAFullMask) {
  // The crayon's opacity 64: on a palette image w = 64 only where the mask is 255.
  auto doc = Plain(4, 1, 8, false, {255, 255, 255});
  doc->mask_channel = Mask(4, 1, 255);
  // 64 × 254 / 255 rounds down to 63, just under the 64 a palette pixel needs, so one step below a
  // full mask already blocks the crayon.
  DibAccess(doc->mask_channel).row(0)[2] = 254;
  FlatTip(5, 64);
  app_.colours.foreground = {0, 0, 0};
  PaintbrushStroke(*doc, {1, 0}, false, true)->End();
  EXPECT_EQ(Colour(doc->image, 1, 0), Rgb(0, 0, 0));
  EXPECT_EQ(Colour(doc->image, 2, 0), Rgb(255, 255, 255));
}

TEST_F(StrokeTest, PaperTextureBlocksPaletteAndScalesBlends) {
  // Texture 2 × 2, stored rows in memory order: row 0 = 50 51, row 1 = 0 255.
  ASSERT_EQ(CreateDIB(&app_.paper_texture, 2, 2, 8, true, 0, 0, 0), kOk);
  DibAccess texture(app_.paper_texture);
  texture.row(1)[0] = 50;  // memory row 0 is the bottom row
  texture.row(1)[1] = 51;
  texture.row(0)[0] = 0;
  texture.row(0)[1] = 255;
  app_.colours.foreground = {0, 0, 0};
  FlatTip(12, 128);

  // On palette images the texel itself decides, not the scaled weight: 128 × 50 / 255 and 128 × 51
  // / 255 both give 25, yet 51 lets the colour through and 50 does not. Image row 0 uses the
  // texture's memory row 0, which is its bottom row.
  auto palette = Plain(4, 2, 8, false, {255, 255, 255});
  PaintbrushStroke(*palette, {1, 1}, false, true)->End();
  EXPECT_EQ(Colour(palette->image, 0, 0), Rgb(255, 255, 255));  // texel 50
  EXPECT_EQ(Colour(palette->image, 1, 0), Rgb(0, 0, 0));        // texel 51
  EXPECT_EQ(Colour(palette->image, 2, 0), Rgb(255, 255, 255));  // wraps to 50
  EXPECT_EQ(Colour(palette->image, 0, 1), Rgb(255, 255, 255));  // texel 0

  auto rgb = Plain(4, 2, 24, false, {255, 255, 255});
  PaintbrushStroke(*rgb, {1, 1}, false, true)->End();
  EXPECT_EQ(Colour(rgb->image, 0, 1), Rgb(255, 255, 255));  // texel 0 blocks
  EXPECT_EQ(Colour(rgb->image, 1, 1), Rgb(0, 0, 0));        // 255 passes in full
  // The weight is 25, so white darkens to (255 × 103) >> 7 = 205.
  const int w = 128 * 50 / 255, v = (255 * (128 - w)) >> 7;
  EXPECT_EQ(Colour(rgb->image, 0, 0), Rgb(v, v, v));

  // A texture that is not an 8-bit picture is ignored.
  ASSERT_EQ(CreateDIB(&app_.paper_texture, 2, 2, 24, false, 0, 0, 0), kOk);
  auto plain = Plain(4, 2, 24, false, {255, 255, 255});
  PaintbrushStroke(*plain, {1, 1}, false, true)->End();
  // The same pixel was blocked by texel 0 above; here it is painted in full.
  EXPECT_EQ(Colour(plain->image, 0, 1), Rgb(0, 0, 0));
}

TEST_F(StrokeTest, StrokeUpdatesOnceAndUndoes) {
  auto doc = MakeDoc(16, 16);
  HDIB before = doc->image;
  FlatTip(4, 128);
  // The counter is read before the stroke because making the document may already have updated the
  // views.
  const int updates = host_.view_updates;
  auto stroke = PaintbrushStroke(*doc, {3, 3}, false, true);
  ASSERT_TRUE(stroke);
  EXPECT_TRUE(doc->IsModified());
  stroke->MoveTo({9, 3});
  EXPECT_EQ(host_.view_updates, updates);
  stroke->End();
  // A second End must do nothing, or the views would be updated twice.
  stroke->End();
  EXPECT_EQ(host_.view_updates, updates + 1);
  // The union of the dabs: size 4 at (3, 3) covers 1 to 5 exclusive, and the last one at x = 9
  // ends at 11.
  EXPECT_EQ(stroke->update_rect(), (DibRect{1, 1, 11, 5}));
  EXPECT_NE(doc->image, before);
  doc->OnEditUndo();
  EXPECT_EQ(doc->image, before);
}

TEST_F(StrokeTest, ShiftDrawsALineFromTheLastStrokesEnd) {
  auto doc = Plain(10, 4, 24, false, {255, 255, 255});
  HDIB before = doc->image;
  FlatTip(1, 128);
  // Shift before any stroke: only the press point.
  PaintbrushStroke(*doc, {2, 1}, true, true)->End();
  EXPECT_EQ(Changed(before, doc->image), (std::set<Spot>{{2, 1}}));
  auto stroke = PaintbrushStroke(*doc, {2, 2}, false, true);
  stroke->MoveTo({3, 2});
  stroke->End();
  EXPECT_EQ(app_.paint.last_point, (ImagePoint{3, 2}));
  // The line may start in another document, with another tool.
  auto other = Plain(10, 4, 24, false, {255, 255, 255});
  before = other->image;
  // The end point (3, 2) is kept in app_, not in the document, so the line runs from there to the
  // press at (7, 2).
  AirbrushStroke(*other, {7, 2}, true, true)->End();
  EXPECT_EQ(Changed(before, other->image),
            (std::set<Spot>{{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}));
}

TEST_F(StrokeTest, NoStrokeStartsWithoutATip) {
  // What a failed PrepareBrushTip leaves: the old tip is gone.
  auto doc = MakeDoc(8, 8);
  HDIB before = doc->image;
  app_.paint.tip_image.clear();
  // The refusal must come before any side effect: no undo taken, no modified mark and no last
  // point recorded.
  EXPECT_FALSE(PaintbrushStroke(*doc, {3, 3}, false, true));
  EXPECT_FALSE(AirbrushStroke(*doc, {3, 3}, false, true));
  EXPECT_FALSE(ColorReplacerStroke(*doc, {3, 3}, false, true));
  EXPECT_EQ(doc->image, before);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->undo().valid);
  EXPECT_FALSE(app_.paint.last_point_set);
}

TEST_F(StrokeTest, EraserRefusesUnusableSnapshotsInOrder) {
  FlatTip(3, 128);
  struct Case {
    int width, height, bits;
    const char* message;
  } cases[] = {
      {8, 8, 24, "元に戻す対象がありません。 消しｺﾞﾑ ﾂｰﾙを使用することはできません。"},
      // Another depth and size: the depth is checked first.
      {6, 8, 8,
       "現在の画像にはｱﾝﾄﾞｩ ﾊﾞｯﾌｧと異なるﾋﾟｸｾﾙ情報があります。\n消しｺﾞﾑ ﾂｰﾙを使用することはできません。"},
      {6, 8, 24,
       "現在の画像のｻｲｽﾞがｱﾝﾄﾞｩ ﾊﾞｯﾌｧと異なります。\n消しｺﾞﾑ ﾂｰﾙを使用することはできません。"},
  };
  for (const Case& c : cases) {
    auto doc = Plain(8, 8, 24, false, {0, 0, 0});
    // The first case matches the document and skips this block, so there is no snapshot at all.
    // The others take the snapshot of the 8 × 8 image first and then swap in a picture that no
    // longer fits it.
    if (c.width != 8 || c.bits != 24) {
      doc->SaveUndo(false, nullptr, kUndoImage);
      ASSERT_EQ(CreateDIB(&doc->image, c.width, c.height, c.bits, false, 1, 2, 3), kOk);
      doc->UpdateImageState();
    }
    HDIB before = doc->image;
    messages_.Clear();
    EXPECT_FALSE(EraserStroke(*doc, {2, 2}, false));
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].text, c.message);
    EXPECT_EQ(doc->image, before);
  }
}

TEST_F(StrokeTest, EraserPaintsTheSnapshotBack) {
  for (auto [bits, grey] : {std::pair{24u, false}, {8u, true}, {4u, false}}) {
    auto doc = Plain(6, 6, bits, grey, {255, 255, 255});
    HDIB original = doc->image;
    // The snapshot has to be taken while the image is still white; the black image put in
    // afterwards is what the eraser works on.
    doc->SaveUndo(false, nullptr, kUndoImage);
    ASSERT_EQ(CreateDIB(&doc->image, 6, 6, bits, grey, 0, 0, 0), kOk);
    HDIB black = doc->image;
    FlatTip(3, 128);
    auto stroke = EraserStroke(*doc, {1, 1}, false);
    ASSERT_TRUE(stroke);
    stroke->MoveTo({2, 1});
    stroke->End();
    // Size 3 at (1, 1) and (2, 1) covers columns 0 to 3 and rows 0 to 2.
    EXPECT_EQ(Changed(black, doc->image),
              (std::set<Spot>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                               {0, 2}, {1, 2}, {2, 2}, {3, 2}}))
        << bits;
    EXPECT_EQ(Colour(doc->image, 3, 2), Rgb(255, 255, 255));
    // The eraser takes no undo of its own: the snapshot is still the white image.
    HDIB snapshot;
    ASSERT_EQ(doc->GetUndoImage(&snapshot, kUndoImage, nullptr), kOk);
    EXPECT_EQ(snapshot, original);
  }
}

TEST_F(StrokeTest, ColourReplacerReplacesMatchingColours) {
  app_.colours.foreground = {255, 0, 0};
  app_.colours.background = {255, 255, 255};
  profile_.WriteInt("Brushes", "ReplacerTolerance", 0);
  // At (1, 1) this tip covers the whole 4 × 2 image, so a pixel left unchanged failed the colour
  // match and was not merely out of reach.
  FlatTip(12, 128);
  struct Case {
    std::uint32_t bits;
    bool primary;
    std::uint32_t expect_white, expect_black;
  } cases[] = {
      // Left: the foreground replaces the background.
      {24, true, Rgb(255, 0, 0), Rgb(0, 0, 0)},
      {8, true, Rgb(255, 0, 0), Rgb(0, 0, 0)},
      {4, true, Rgb(255, 0, 0), Rgb(0, 0, 0)},
      // Right: the background replaces the foreground; nothing red here.
      {24, false, Rgb(255, 255, 255), Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    auto doc = Plain(4, 2, c.bits, false, {255, 255, 255});
    DibAccess image(doc->image);
    // Row 1 black.
    std::fill(image.row(1), image.row(1) + image.layout().stride, 0);
    auto stroke = ColorReplacerStroke(*doc, {1, 1}, false, c.primary);
    ASSERT_TRUE(stroke);
    stroke->End();
    EXPECT_EQ(Colour(doc->image, 0, 0), c.expect_white) << c.bits;
    EXPECT_EQ(Colour(doc->image, 0, 1), c.expect_black) << c.bits;
  }
  // A tolerance lets near colours match.
  profile_.WriteInt("Brushes", "ReplacerTolerance", 30);
  // Each channel is 5 away from the white background, well within 30.
  auto near = Plain(2, 1, 24, false, {250, 250, 250});
  ColorReplacerStroke(*near, {0, 0}, false, true)->End();
  EXPECT_EQ(Colour(near->image, 0, 0), Rgb(255, 0, 0));
  // At 1 bit there is no match test: the replacement's index is painted.
  app_.colours.foreground = {0, 0, 0};
  auto mono = Plain(4, 1, 1, false, {255, 255, 255});
  ColorReplacerStroke(*mono, {1, 0}, false, false)->End();
  EXPECT_EQ(Colour(mono->image, 1, 0), Rgb(255, 255, 255));
  ColorReplacerStroke(*mono, {1, 0}, false, true)->End();
  EXPECT_EQ(Colour(mono->image, 1, 0), Rgb(0, 0, 0));
}

TEST_F(StrokeTest, AirbrushSpraysAfterThreeTicksAtRest) {
  auto doc = Plain(40, 40, 24, false, {0, 0, 0});
  FlatTip(12, 128);
  DabRecorder view;
  auto stroke = AirbrushStroke(*doc, {10, 10}, false, true, &view);
  ASSERT_TRUE(stroke);
  ASSERT_EQ(view.dabs.size(), 1u);
  // A tick carries the current cursor position. The first two at rest only count; the third
  // sprays, and so does each one after it for as long as the cursor stays.
  stroke->Tick({10, 10});
  stroke->Tick({10, 10});
  EXPECT_EQ(view.dabs.size(), 1u);
  stroke->Tick({10, 10});
  EXPECT_EQ(view.dabs.size(), 2u);
  stroke->Tick({10, 10});
  EXPECT_EQ(view.dabs.size(), 3u);
  // The cursor moved: the count starts again; a short move lays nothing.
  stroke->Tick({11, 10});
  stroke->MoveTo({11, 10});
  EXPECT_EQ(view.dabs.size(), 3u);
  stroke->Tick({11, 10});
  stroke->Tick({11, 10});
  EXPECT_EQ(view.dabs.size(), 3u);
  stroke->Tick({11, 10});
  EXPECT_EQ(Centres(view.dabs, 12).back(), (Spot{11, 10}));
  stroke->End();
  // An ended stroke ignores further ticks, so a late timer event cannot paint.
  stroke->Tick({11, 10});
  EXPECT_EQ(view.dabs.size(), 4u);
  // The paintbrush does not spray.
  auto brush = PaintbrushStroke(*doc, {10, 10}, false, true, &view);
  for (int i = 0; i < 5; ++i) brush->Tick({10, 10});
  // The fifth dab is the brush's press; its five ticks add nothing.
  EXPECT_EQ(view.dabs.size(), 5u);
}

TEST_F(StrokeTest, AirbrushSpeckWithTheSeededGeneratorOnPaletteImages) {
  auto paint = [&](std::uint32_t seed) {
    auto doc = Plain(20, 20, 8, false, {255, 255, 255});
    HDIB before = doc->image;
    FlatTip(12, 128);
    // Seeded before the stroke is made, because the press already lays a dab and so draws random
    // numbers.
    app_.paint.random.Seed(seed);
    app_.colours.foreground = {0, 0, 0};
    AirbrushStroke(*doc, {10, 10}, false, true)->End();
    return Changed(before, doc->image);
  };
  const auto speckles = paint(5);
  // About half the 144 pixels (a draw below 128), all inside the dab.
  EXPECT_GT(speckles.size(), 40u);
  EXPECT_LT(speckles.size(), 104u);
  for (auto [x, y] : speckles) {
    // Size 12 at 10 starts at 10 − 6 = 4 and ends before 16.
    EXPECT_GE(x, 4);
    EXPECT_LT(x, 16);
    EXPECT_GE(y, 4);
    EXPECT_LT(y, 16);
  }
  // The same seed must give the same speckles, on a fresh document as well.
  EXPECT_EQ(paint(5), speckles);
}

}  // namespace
}  // namespace imageeditor::paint
