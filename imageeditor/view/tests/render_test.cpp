/*
 * Checks DrawImage pixel by pixel against a slow second implementation of the same drawing rules.
 * Small synthetic images and masks are built, a DrawRequest and a ViewGeometry describe the view,
 * DrawImage fills a buffer that starts out holding a marker value, and Reference works out what
 * each pixel has to be. The large paints are the exception, since they compare the vector code
 * with the baseline code instead. The choice of instructions is a setting outside the request, so
 * the tests that change it put the widest level back at their end. The remaining tests take the
 * mask overlay, scaling, the pixel grid, the background and dithering one at a time.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "imageeditor/processing/colour/display_palette.h"
#include "imageeditor/view/render.h"

namespace imageeditor {
namespace {

// An image of the depth with a recognisable pattern; 8-bit grey when asked.
HDIB MakeImage(int w, int h, int bits, bool grey, int seed) {
  // EXPECT is used here because gtest's ASSERT macros return void and so cannot stand in a
  // function that returns a value.
  HDIB dib;
  EXPECT_EQ(CreateDIB(&dib, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                      static_cast<std::uint32_t>(bits), grey, 0, 0, 0),
            kOk);
  DibAccess a(dib);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The factors make neighbours differ in both directions, so a pixel fetched from the wrong
      // column or row nearly always shows. The seed shifts the whole pattern, which keeps an image
      // and the floating image laid over it apart.
      const int v = x * 37 + y * 91 + seed * 53;
      if (bits == 24) {
        std::uint8_t* p = a.row(static_cast<std::uint32_t>(y)) + 3 * x;
        p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(v >> 3),
        p[2] = static_cast<std::uint8_t>(v * 7);
      } else {
        // Indices are kept inside the range the depth can use: 0 to 1 for one bit, 0 to 15 for
        // four, 0 to 255 for grey, but only 0 to 215 for 8-bit colour, whose table is used up to
        // 216 entries.
        SetRowIndex(a.row(static_cast<std::uint32_t>(y)), static_cast<std::uint32_t>(x),
                    static_cast<std::uint32_t>(bits),
                    static_cast<std::uint32_t>(v) % (bits == 8 ? (grey ? 256u : 216u) : 1u << bits));
      }
    }
  return dib;
}

// Mask values mixed pixel by pixel, or (`runs`) in runs of 20 equal values
// along a row, so whole groups of pixels are untouched, cleared or full.
HDIB MakeMask(int w, int h, int seed, bool runs = false) {
  HDIB mask;
  EXPECT_EQ(CreateDIB(&mask, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 8, true,
                      0, 0, 0),
            kOk);
  DibAccess a(mask);
  // The list holds both ends twice and the values next to them, where rounding and the shortcuts
  // change over. In the mixed pattern x advances by 3 modulo 10, so ten neighbouring pixels meet
  // all ten entries. With runs and seed 2, row 0 starts with 20 pixels of values[2] = 1, then 20
  // of values[3] = 127.
  const int values[] = {0, 255, 1, 127, 253, 254, 64, 200, 0, 255};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      a.row(static_cast<std::uint32_t>(y))[x] =
          static_cast<std::uint8_t>(
              values[runs ? (x / 20 + y + seed) % 10 : (x * 3 + y * 7 + seed) % 10]);
  return mask;
}

// 0: the processor's widest instructions, 1: 256-bit vectors at most,
// 2: the baseline ones.
RenderInstructions Level(int level) {
  return level == 0   ? RenderInstructions::kWidest
         : level == 1 ? RenderInstructions::kWide
                      : RenderInstructions::kBaseline;
}

// Reads a mask through its grey colour table: the three channels are equal there, so the low byte
// is the mask value itself.
int Mask(const HDIB& mask, int x, int y) {
  return GetDIBPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), mask) &
         0xFF;
}

// The colour a whole-image nearest-neighbour rendering gives one client
// pixel, following the overlay and compositing rules pixel by pixel.
std::uint32_t Reference(const DrawRequest& q, const ViewGeometry& g, const HDIB& image, bool grey,
                        int x, int y) {
  // Pixels beside the image are settled first, because ClientToImage would give them coordinates
  // that do not exist in the image.
  const DibRect extent = g.ContentClientRect();
  if (x < extent.left || x >= extent.right || y < extent.top || y >= extent.bottom) {
    const ViewPoint s = g.ScrollOrigin();
    // The 8 x 8 brush moves with the scroll position. With no scrolling ox is 7, so client column
    // 0 takes brush column (0 - 7) & 7 = 1; scrolled by 2, ox is 5 and the same column takes 3.
    // The & 7 also wraps negative differences into 0 to 7, which % would not do.
    const int ox = 7 - s.x % 8, oy = 7 - s.y % 8;
    return q.background[static_cast<std::size_t>(((y - oy) & 7) * 8 + ((x - ox) & 7))];
  }
  const ViewPoint p = g.ClientToImage({x, y});
  const DibLayout l = LayoutOf(image);
  int index = -1;
  // Both forms of the pixel are fetched: the colour serves 24-bit images, and the table index
  // serves the others, which are blended or replaced as indices and turned into a colour only at
  // the end.
  const std::uint32_t c = GetDIBPixelColor(static_cast<std::uint32_t>(p.x),
                                           static_cast<std::uint32_t>(p.y), image, &index);
  int rgb[3] = {static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                static_cast<int>(c >> 16 & 0xFF)};
  if (q.mask_view) {
    const int m = Mask(*q.mask, p.x, p.y);
    const int d = q.mask_view_type ? 63 : 127;
    // The weight of the image out of 128. A full mask gives 127 and an empty one 127 - d, which is
    // 0 for black and 64 for the red tint. Halving m first makes 254 count as 255, while 253 with
    // d = 127 gives 126. The integer divisions have to stay in this order to match the drawing
    // code exactly.
    const int w = d * (m / 2) / 127 - d + 127;
    if (l.bits == 24) {
      const int over[3] = {q.mask_view_type ? 255 : 0, 0, 0};
      // A weight of 127 has to be skipped, not computed: 255 * 127 / 128 would give 253 and darken
      // a fully selected pixel.
      if (w != 127)
        for (int k = 0; k < 3; ++k) rgb[k] = (rgb[k] * w + over[k] * (127 - w)) / 128;
    } else if (l.bits == 8 && grey) {
      // Grey has no such exception, so even a full mask turns 255 into 253. The index is scaled as
      // if it were the brightness, and the table is consulted afterwards.
      index = index * w / 128;
    } else if (m == 0) {
      std::uint8_t r = q.mask_view_type ? 255 : 0, gg = 0, b = 0;
      // Images with a colour table cannot be tinted by degrees, so only mask value 0 changes them.
      // Four-bit images look up the entry nearest to red or black; one-bit and 8-bit colour images
      // take entry 0 for either tint.
      index = l.bits == 4 ? static_cast<int>(FindNearestPaletteIndex(image, r, gg, b, false)) : 0;
    }
  }
  const DibRect& s = q.selection;
  // The floating selection comes after the overlay, so its pixels are mixed over the tinted image
  // and are not tinted themselves. The right and bottom edges are exclusive, and coordinates
  // inside the selection start at its corner.
  if (q.floating && p.x >= s.left && p.x < s.right && p.y >= s.top && p.y < s.bottom) {
    const int fx = p.x - s.left, fy = p.y - s.top;
    const int m = Mask(*q.selection_mask, fx, fy);
    int findex = -1;
    const std::uint32_t fc = GetDIBPixelColor(static_cast<std::uint32_t>(fx),
                                              static_cast<std::uint32_t>(fy), *q.floating_image,
                                              &findex);
    if (l.bits == 24) {
      const int f[3] = {static_cast<int>(fc & 0xFF), static_cast<int>(fc >> 8 & 0xFF),
                        static_cast<int>(fc >> 16 & 0xFF)};
      // Dividing by 255 makes both ends exact: m = 255 gives the floating colour and m = 0 leaves
      // the one beneath. The sum reaches at most 255 * 255 = 65025, which still fits 16 unsigned
      // bits, the room the vector versions have.
      for (int k = 0; k < 3; ++k) rgb[k] = (m * f[k] + (255 - m) * rgb[k]) / 255;
    } else if (grey) {
      index = (m * findex + (255 - m) * index) / 255;
    } else if (m != 0) {
      // Table indices cannot be averaged, so any mask value but 0 takes the floating pixel whole.
      // This relies on both images having the same colour table.
      index = findex;
    }
  }
  if (l.bits < 24) {
    // Table entries are four bytes in the order blue, green, red, unused, hence the reversed
    // reading. The result has red in bits 16 to 23, the other way round from GetDIBPixelColor,
    // which has red in the low byte.
    const std::uint8_t* e = image.data() + l.table_offset + 4 * index;
    rgb[0] = e[2], rgb[1] = e[1], rgb[2] = e[0];
  }
  return 0xFF000000u | static_cast<std::uint32_t>(rgb[0]) << 16 |
         static_cast<std::uint32_t>(rgb[1]) << 8 | static_cast<std::uint32_t>(rgb[2]);
}

// A true-colour view through the mask channel (red tint) with a floating
// selection, the background brush filling what the image leaves.
DrawRequest MaskedFloatingRequest(const DibRect& paint, const HDIB& image, const HDIB& mask,
                                  const DibRect& selection, const HDIB& floating_image,
                                  const HDIB& selection_mask) {
  // The request keeps pointers to the images and masks, so the caller's objects have to outlive
  // each DrawImage call and each Reference call made with it.
  DrawRequest q;
  q.fill_with_brush = true;
  q.paint = paint;
  q.image = &image;
  q.mask_view = true;
  q.mask_view_type = 1;
  q.mask = &mask;
  q.floating = true;
  q.selection = selection;
  q.floating_image = &floating_image;
  q.selection_mask = &selection_mask;
  return q;
}

TEST(ViewRenderTest, TilesMatchAWholeImageNearestNeighbourRendering) {
  const int kW = 45, kH = 33, kClientW = 230, kClientH = 150;
  // One scratch object serves all the views of this test, so anything left in it by another depth,
  // zoom or selection size would show up as wrong pixels in the next view.
  RenderScratch scratch;
  struct Depth {
    int bits;
    bool grey;
  };
  // Four depths run once and 24-bit runs in six variants, which makes ten rounds; with ten zooms,
  // three mask views and three floating states that is 900 views. Positive steps enlarge and
  // negative ones reduce.
  const Depth depths[] = {{1, false}, {4, false}, {8, false}, {8, true}, {24, false}};
  const int steps[] = {1, 2, 3, 4, 9, 16, -2, -3, -4, -16};
  // The first selection lies inside the 45 x 33 image. The second reaches to column 52 and row 40,
  // so it hangs over the right and bottom edges and has to be clipped.
  const DibRect selections[] = {{7, 5, 20, 14}, {38, 27, 52, 40}};
  for (const Depth& depth : depths) {
    const HDIB image = MakeImage(kW, kH, depth.bits, depth.grey, 1);
    // True colour is drawn by whole groups of pixels: runs of equal mask
    // values take the shortcuts for untouched, cleared and full groups.
    // ... with the processor's widest instructions, with 256-bit vectors at
    // most and with the baseline ones.
    for (int variant = 0; variant < (depth.bits == 24 ? 6 : 1); ++variant) {
    // The lowest bit picks the mask pattern and the rest the level: variant 5 is runs with the
    // baseline instructions. Other depths have only variant 0, mixed masks with the widest level.
    const int runs = variant & 1;
    const int level = variant / 2;  // 0 widest, 1 wide, 2 baseline
    DrawWithInstructions(Level(level));
    const HDIB mask_channel = MakeMask(kW, kH, 2, runs != 0);
    for (const int step : steps)
      for (int mask_view = 0; mask_view < 3; ++mask_view)
        for (int floating = 0; floating < 3; ++floating) {
          const DibRect s = selections[floating == 2 ? 1 : 0];
          const HDIB floating_image =
              MakeImage(s.right - s.left, s.bottom - s.top, depth.bits, depth.grey, 5);
          const HDIB selection_mask = MakeMask(s.right - s.left, s.bottom - s.top, 4, runs != 0);
          ViewGeometry g;
          g.step = step;
          g.image_width = kW, g.image_height = kH;
          g.client_width = kClientW, g.client_height = kClientH;
          g.scroll_x = step > 0 ? 2 : 3;
          g.scroll_y = 1;
          DrawRequest q;
          q.fill_with_brush = true;
          // All 64 brush entries are different greys, so a brush that is shifted by one pixel or
          // has rows and columns exchanged fails.
          for (std::size_t i = 0; i < 64; ++i) q.background[i] = 0xFF000000u | (0x10101u * i);
          q.paint = {0, 0, kClientW, kClientH};
          q.image = &image;
          q.grey = depth.grey;
          // Value 0 draws without the mask channel, 1 tints with black and 2 with red. The mask
          // and the floating image are handed over in every case, so the flags alone have to
          // switch them off.
          q.mask_view = mask_view != 0;
          q.mask_view_type = mask_view == 2 ? 1 : 0;
          q.mask = &mask_channel;
          q.floating = floating != 0;
          q.selection = s;
          q.floating_image = &floating_image;
          q.selection_mask = &selection_mask;
          // The marker has 0x12 in its top byte while expected colours have 0xFF there, so a pixel
          // DrawImage skipped can never pass for a right one.
          std::vector<std::uint32_t> pixels(kClientW * kClientH, 0x12345678u);
          PixelBuffer out{pixels.data(), kClientW, kClientH, kClientW, 0, 0};
          DrawImage(q, g, out, scratch);
          // Both loops stop at the third wrong pixel of a view; otherwise one mistake would print
          // thousands of lines.
          int wrong = 0;
          for (int y = 0; y < kClientH && wrong < 3; ++y)
            for (int x = 0; x < kClientW && wrong < 3; ++x) {
              const std::uint32_t expected = Reference(q, g, image, depth.grey, x, y);
              if (pixels[static_cast<std::size_t>(y * kClientW + x)] != expected) {
                ++wrong;
                ADD_FAILURE() << "bits " << depth.bits << " grey " << depth.grey << " runs "
                              << runs << " level " << level << " step "
                              << step << " mask view " << mask_view << " floating " << floating
                              << " at " << x << "," << y << std::hex << " got "
                              << pixels[static_cast<std::size_t>(y * kClientW + x)]
                              << " expected " << expected;
              }
            }
        }
    }
  }
  // The level outlives this test, and later tests that set none should not inherit the baseline
  // one.
  DrawWithInstructions(RenderInstructions::kWidest);
}

// True-colour rows are drawn in pieces of a few hundred pixels: a wide view
// whose floating selection and mask runs straddle the pieces' seams.
TEST(ViewRenderTest, WideTrueColourViewsMatchTheReference) {
  const int kW = 700, kH = 6, kClientW = 720, kClientH = 12;
  const HDIB image = MakeImage(kW, kH, 24, false, 3);
  // The selection is 430 pixels wide and starts off any round boundary. At zoom 1 the image ends
  // 20 pixels before the client does, so the last piece of each row also changes over to
  // background.
  const DibRect s{180, 1, 610, 5};
  const HDIB floating_image = MakeImage(RectWidth(s), RectHeight(s), 24, false, 7);
  RenderScratch scratch;
  for (const int variant : {0, 1, 2, 3, 4, 5}) {
    const bool runs = variant & 1;
    const int level = variant / 2;
    DrawWithInstructions(Level(level));
    const HDIB mask_channel = MakeMask(kW, kH, 1, runs);
    const HDIB selection_mask = MakeMask(RectWidth(s), RectHeight(s), 6, runs);
    for (const int step : {1, 2, -2, -4}) {
      ViewGeometry g;
      g.step = step;
      g.image_width = kW, g.image_height = kH;
      g.client_width = kClientW, g.client_height = kClientH;
      DrawRequest q = MaskedFloatingRequest({0, 0, kClientW, kClientH}, image, mask_channel, s,
                                            floating_image, selection_mask);
      std::vector<std::uint32_t> pixels(kClientW * kClientH, 0x12345678u);
      PixelBuffer out{pixels.data(), kClientW, kClientH, kClientW, 0, 0};
      DrawImage(q, g, out, scratch);
      int wrong = 0;
      for (int y = 0; y < kClientH && wrong < 3; ++y)
        for (int x = 0; x < kClientW && wrong < 3; ++x) {
          const std::uint32_t expected = Reference(q, g, image, false, x, y);
          const std::uint32_t got = pixels[static_cast<std::size_t>(y * kClientW + x)];
          if (got != expected) {
            ++wrong;
            ADD_FAILURE() << "runs " << runs << " level " << level << " step " << step
                          << " at " << x << "," << y
                          << std::hex << " got " << got << " expected " << expected;
          }
        }
    }
  }
  DrawWithInstructions(RenderInstructions::kWidest);
}

// Every mask value under every selection value, on channels from 0 to 255
// (the ends included) in both tint colours: the arithmetic of the groups
// of pixels, whose products come close to the limits of 16 bits, gives
// the reference's colours exactly, whether the row is read in order (zoom
// 1) or sampled (reduced).
TEST(ViewRenderTest, EveryMaskAndSelectionValueMatchesTheReference) {
  const int kW = 256, kH = 8;
  // Fills three channels with different courses, so that exchanged channels are noticed: for x =
  // 10 and seed 0 in row 2 they are 10, 245 and 50. Rows 0 and 1 hold the two extremes, where the
  // products are smallest and largest.
  auto channels = [](int w, int h, int seed) {
    HDIB dib;
    EXPECT_EQ(CreateDIB(&dib, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 24,
                        false, 0, 0, 0),
              kOk);
    DibAccess a(dib);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = a.row(static_cast<std::uint32_t>(y)) + 3 * x;
        // Rows of black and of white, then ramps both ways.
        const int v = (x + seed) % 256;
        p[0] = static_cast<std::uint8_t>(y == 0 ? 0 : y == 1 ? 255 : v);
        p[1] = static_cast<std::uint8_t>(y == 0 ? 0 : y == 1 ? 255 : 255 - v);
        p[2] = static_cast<std::uint8_t>(y == 0 ? 0 : y == 1 ? 255 : (v * (y + 3)) % 256);
      }
    return dib;
  };
  // A mask that counts up along the row, wraps at 256 and starts shift higher on each row. With
  // width 256 each row therefore holds every value once.
  auto values = [](int w, int h, int shift) {
    HDIB mask;
    EXPECT_EQ(CreateDIB(&mask, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 8,
                        true, 0, 0, 0),
              kOk);
    DibAccess a(mask);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        a.row(static_cast<std::uint32_t>(y))[x] = static_cast<std::uint8_t>(x + shift * y);
    return mask;
  };
  const HDIB image = channels(kW, kH, 0);
  const HDIB mask_channel = values(kW, kH, 0);
  // The floating image covers the whole image: its ends are white and
  // black where the image's are black and white.
  const DibRect s{0, 0, kW, kH};
  const HDIB floating_image = channels(kW, kH, 128);
  // At zoom 1 column x has mask value x and selection value x + 37y modulo 256. In row 7 the
  // selection starts at 259 - 256 = 3, so each mask value meets eight different selection values.
  const HDIB selection_mask = values(kW, kH, 37);
  RenderScratch scratch;
  struct Case {
    int step, mask_view_type;
    bool floating;
  };
  const Case cases[] = {{1, 0, false}, {1, 1, false}, {1, 0, true},
                        {1, 1, true},  {-2, 1, true}, {2, 1, true}};
  for (int level = 0; level < 3; ++level) {
    DrawWithInstructions(Level(level));
    for (const Case& c : cases) {
      ViewGeometry g;
      g.step = c.step;
      g.image_width = kW, g.image_height = kH;
      // The client is exactly as large as the scaled image, 128 x 4 at step -2 and 512 x 16 at
      // step 2, so no background pixels arise and the request sets no brush.
      g.client_width = c.step > 0 ? kW * c.step : kW / -c.step;
      g.client_height = c.step > 0 ? kH * c.step : kH / -c.step;
      DrawRequest q;
      q.paint = {0, 0, g.client_width, g.client_height};
      q.image = &image;
      q.mask_view = true;
      q.mask_view_type = c.mask_view_type;
      q.mask = &mask_channel;
      q.floating = c.floating;
      q.selection = s;
      q.floating_image = &floating_image;
      q.selection_mask = &selection_mask;
      std::vector<std::uint32_t> pixels(
          static_cast<std::size_t>(g.client_width) * g.client_height, 0x12345678u);
      PixelBuffer out{pixels.data(), g.client_width, g.client_height, g.client_width, 0, 0};
      DrawImage(q, g, out, scratch);
      int wrong = 0;
      for (int y = 0; y < g.client_height && wrong < 3; ++y)
        for (int x = 0; x < g.client_width && wrong < 3; ++x) {
          const std::uint32_t expected = Reference(q, g, image, false, x, y);
          const std::uint32_t got = pixels[static_cast<std::size_t>(y * g.client_width + x)];
          if (got != expected) {
            ++wrong;
            ADD_FAILURE() << "level " << level << " step " << c.step << " tint "
                          << c.mask_view_type << " floating " << c.floating << " at " << x << ","
                          << y << std::hex << " got " << got << " expected " << expected;
          }
        }
    }
  }
  DrawWithInstructions(RenderInstructions::kWidest);
}

// Paints larger than a core's caches write their pixels past the caches, in
// groups on 32-byte boundaries of the buffer: rows at every alignment (an
// odd stride), paint areas and floating selections that start and end
// between groups give the same pixels as the baseline instructions, and
// nothing outside the painted area is written.
TEST(ViewRenderTest, LargePaintsGiveTheBaselinePixelsAtEveryRowAlignment) {
  const int kW = 2100, kH = 1060;
  const HDIB image = MakeImage(kW, kH, 24, false, 3);
  const HDIB mask_channel = MakeMask(kW, kH, 1, true);
  struct Case {
    int step;
    int client_w, client_h;
    // Odd strides make the alignment wander: 1040 + 3 = 1043 pixels is 3 more than a multiple of
    // 8, so eight rows in succession start at all eight positions within a 32-byte group. The
    // first case has stride 1040 and keeps one alignment throughout.
    int extra_stride;  // pixels past each row of the buffer
    int lead;          // pixels before the first row's first pixel
    DibRect paint, selection;
  };
  const Case cases[] = {
      {1, 1040, 520, 0, 0, {0, 0, 1040, 520}, {200, 100, 808, 400}},
      {1, 1040, 530, 3, 5, {5, 3, 1033, 528}, {301, 7, 917, 519}},
      {-2, 1050, 530, 1, 2, {0, 0, 1050, 530}, {403, 11, 1561, 803}},
      {2, 1040, 1040, 5, 1, {3, 0, 1040, 1040}, {101, 51, 377, 301}},
  };
  RenderScratch scratch;
  for (const Case& c : cases) {
    const HDIB floating_image =
        MakeImage(RectWidth(c.selection), RectHeight(c.selection), 24, false, 7);
    const HDIB selection_mask =
        MakeMask(RectWidth(c.selection), RectHeight(c.selection), 6, true);
    ViewGeometry g;
    g.step = c.step;
    g.image_width = kW, g.image_height = kH;
    g.client_width = c.client_w, g.client_height = c.client_h;
    g.scroll_x = c.step > 0 ? 9 : 5;
    g.scroll_y = 3;
    const int stride = c.client_w + c.extra_stride;
    auto draw = [&](RenderInstructions level) {
      DrawWithInstructions(level);
      DrawRequest q = MaskedFloatingRequest(c.paint, image, mask_channel, c.selection,
                                            floating_image, selection_mask);
      // The buffer has a margin before the first row, gaps after the rows and 8 pixels behind the
      // last one, all holding the marker.
      std::vector<std::uint32_t> pixels(
          static_cast<std::size_t>(c.lead) + static_cast<std::size_t>(stride) * c.client_h + 8,
          0x12345678u);
      PixelBuffer out{pixels.data() + c.lead, c.client_w, c.client_h, stride, 0, 0};
      DrawImage(q, g, out, scratch);
      return pixels;
    };
    const std::vector<std::uint32_t> baseline = draw(RenderInstructions::kBaseline);
    for (const RenderInstructions level : {RenderInstructions::kWide, RenderInstructions::kWidest}) {
      const std::vector<std::uint32_t> got = draw(level);
      ASSERT_EQ(got.size(), baseline.size());
      int wrong = 0;
      // The whole vectors are compared, margins and gaps included, so a vector store that reaches
      // beyond the paint area differs from the baseline as surely as a wrong colour does.
      for (std::size_t i = 0; i < got.size() && wrong < 3; ++i)
        if (got[i] != baseline[i]) {
          ++wrong;
          // Turns the index back into a place in the buffer. With a lead of 5 and stride 1043,
          // index 1048 is reported as 0,1 and index 3, which lies in the lead, as -2,-1.
          const long at = static_cast<long>(i) - c.lead;
          ADD_FAILURE() << "step " << c.step << " level " << static_cast<int>(level) << " at "
                        << (at < 0 ? at : at % stride) << "," << (at < 0 ? -1 : at / stride)
                        << std::hex << " got " << got[i] << " expected " << baseline[i];
        }
    }
  }
  DrawWithInstructions(RenderInstructions::kWidest);
}

// Full views are painted in bands of rows on several threads: odd sizes
// whose band seams fall inside enlarged rows, the floating selection and
// the mask's runs, painted by two threads at once, give the reference's
// pixels, and the buffer outside the paint area is left alone.
TEST(ViewRenderTest, PaintsSharedBetweenThreadsMatchTheReference) {
  const int kW = 733, kH = 611, kClientW = 701, kClientH = 523;
  const HDIB image = MakeImage(kW, kH, 24, false, 2);
  const HDIB mask_channel = MakeMask(kW, kH, 3, true);
  const DibRect s{151, 97, 618, 455};
  const HDIB floating_image = MakeImage(RectWidth(s), RectHeight(s), 24, false, 8);
  const HDIB selection_mask = MakeMask(RectWidth(s), RectHeight(s), 5, true);
  struct Case {
    int step;
    DibRect paint;
  };
  const Case cases[] = {
      {1, {0, 0, kClientW, kClientH}},
      {1, {3, 7, kClientW - 2, kClientH - 1}},
      {2, {0, 1, kClientW, kClientH}},
      {3, {0, 0, kClientW, kClientH}},
      {-2, {1, 0, kClientW, kClientH}},
  };
  for (const Case& c : cases) {
    ViewGeometry g;
    g.step = c.step;
    g.image_width = kW, g.image_height = kH;
    g.client_width = kClientW, g.client_height = kClientH;
    g.scroll_x = c.step > 0 ? 11 : 5;
    g.scroll_y = 7;
    DrawRequest q = MaskedFloatingRequest(c.paint, image, mask_channel, s,
                                          floating_image, selection_mask);
    // At step -2 the image is about 366 pixels wide in a client of 701, so much of that view is
    // background and the brush needs known contents.
    for (std::size_t i = 0; i < 64; ++i) q.background[i] = 0xFF000000u | (0x10101u * i);
    constexpr std::uint32_t kUntouched = 0x12345678u;
    std::vector<std::uint32_t> pixels[2];
    // Each thread has its own scratch, its own copy of the request and its own vector. The images,
    // masks and geometry are shared and only read.
    auto paint = [&](int i) {
      RenderScratch scratch;
      DrawRequest request = q;
      pixels[i].assign(static_cast<std::size_t>(kClientW) * kClientH, kUntouched);
      PixelBuffer out{pixels[i].data(), kClientW, kClientH, kClientW, 0, 0};
      DrawImage(request, g, out, scratch);
    };
    std::thread other(paint, 1);
    paint(0);
    // The pixels may be read only after the join, which also keeps the captured locals alive until
    // the second thread has finished with them.
    other.join();
    for (const std::vector<std::uint32_t>& got : pixels) {
      int wrong = 0;
      for (int y = 0; y < kClientH && wrong < 3; ++y)
        for (int x = 0; x < kClientW && wrong < 3; ++x) {
          // Outside the paint area the marker itself is expected, so a band that writes one row or
          // column too far is caught.
          const bool painted = x >= c.paint.left && x < c.paint.right && y >= c.paint.top &&
                               y < c.paint.bottom;
          const std::uint32_t expected =
              painted ? Reference(q, g, image, false, x, y) : kUntouched;
          const std::uint32_t value = got[static_cast<std::size_t>(y) * kClientW + x];
          if (value != expected) {
            ++wrong;
            ADD_FAILURE() << "step " << c.step << " at " << x << "," << y << std::hex << " got "
                          << value << " expected " << expected;
          }
        }
    }
  }
}

TEST(ViewRenderTest, MaskOverlayOfSinglePixels) {
  struct Case {
    int bits;
    bool grey;
    std::uint8_t pixel;
    int mask, a, d;
    int red, green, blue;  // expected (24 bits) or the value (grey)
  };
  // With mask 0 and d = 63 the weight is 64, so red becomes (255 * 64 + 255 * 63) / 128 = 253 and
  // the other channels 255 * 64 / 128 = 127. With mask 253 and d = 127 the weight is 126, and 255
  // * 126 / 128 = 251.
  const Case cases[] = {
      {24, false, 255, 0, 255, 63, 253, 127, 127},  // MaskViewType 1: halfway to red
      {24, false, 255, 0, 0, 127, 0, 0, 0},         // MaskViewType 0: black
      {24, false, 200, 255, 0, 127, 200, 200, 200}, // selected: kept
      {24, false, 200, 254, 0, 127, 200, 200, 200},
      {24, false, 255, 253, 0, 127, 251, 251, 251},
      {8, true, 255, 255, 0, 127, 253, 253, 253},   // grey always darkens
      {8, true, 100, 0, 0, 127, 0, 0, 0},
  };
  for (const Case& c : cases) {
    HDIB tile, mask;
    ASSERT_EQ(CreateDIB(&tile, 1, 1, static_cast<std::uint32_t>(c.bits), c.grey, c.pixel, c.pixel,
                        c.pixel),
              kOk);
    ASSERT_EQ(CreateDIB(&mask, 1, 1, 8, true, static_cast<std::uint8_t>(c.mask),
                        static_cast<std::uint8_t>(c.mask), static_cast<std::uint8_t>(c.mask)),
              kOk);
    ASSERT_EQ(ApplyMaskOverlay(tile, mask, c.a, 0, 0, c.d, c.grey), kOk);
    const std::uint32_t colour = GetDIBPixelColor(0, 0, tile);
    EXPECT_EQ(static_cast<int>(colour & 0xFF), c.red) << c.mask;
    EXPECT_EQ(static_cast<int>(colour >> 8 & 0xFF), c.green) << c.mask;
    EXPECT_EQ(static_cast<int>(colour >> 16 & 0xFF), c.blue) << c.mask;
  }
  // The mask is one column narrower than the tile, and a mask that does not cover the tile is
  // refused.
  HDIB tile, small;
  ASSERT_EQ(CreateDIB(&tile, 2, 2, 24, false, 0, 0, 0), kOk);
  ASSERT_EQ(CreateDIB(&small, 1, 2, 8, true, 0, 0, 0), kOk);
  EXPECT_EQ(ApplyMaskOverlay(tile, small, 0, 0, 0, 127, false), kBadArgument);
}

TEST(ViewRenderTest, ScalingRefusesEmptyResultsAndLeavesTheTile) {
  const HDIB image = MakeImage(10, 10, 24, false, 0);
  HDIB tile = MakeImage(2, 2, 24, false, 3);
  const HDIB before = tile;
  // Three pixels reduced by 4 leave 3 / 4 = 0, so there is nothing to produce. The next call gives
  // a 24-bit image to the function for indexed ones, and the last has an area without width.
  EXPECT_EQ(ScaleDIBRect24(image, &tile, 0, 0, 3, 3, -4), kBadArgument);
  EXPECT_EQ(ScaleDIBRectIndexed(image, &tile, 0, 0, 3, 3, 1), kBadArgument);
  EXPECT_EQ(ScaleDIBRect24(image, &tile, 4, 4, 4, 8, 2), kBadArgument);
  EXPECT_EQ(tile, before);
}

TEST(ViewRenderTest, GridOnlyAboveZoomNineOnEveryPixelBoundary) {
  const HDIB image = MakeImage(8, 8, 24, false, 0);
  // Nine is the last zoom without a grid. At both zooms the 8 x 8 image, 72 or 128 pixels wide,
  // covers the whole client.
  for (const int step : {9, 16}) {
    ViewGeometry g;
    g.step = step, g.image_width = 8, g.image_height = 8, g.client_width = 64,
    g.client_height = 64;
    RenderScratch scratch;
    DrawRequest q;
    q.image = &image;
    q.paint = {0, 0, 64, 64};
    std::vector<std::uint32_t> pixels(64 * 64), plain;
    PixelBuffer out{pixels.data(), 64, 64, 64, 0, 0};
    DrawImage(q, g, out, scratch);
    // The picture is kept before the grid goes on, and only the difference is checked. The test
    // does not set q.drawn itself, so the grid comes after DrawImage has had the request.
    plain = pixels;
    DrawPixelGrid(out, q.drawn, step, q.paint);
    for (int y = 1; y < 64; ++y)
      for (int x = 1; x < 64; ++x) {
        // Exactly one coordinate may be a multiple of the step. At step 16 the pixel 16,5 has to
        // change, while the crossing 16,16 has to look as it did before.
        const bool line = step > 9 && ((x % step == 0) != (y % step == 0));
        EXPECT_EQ(pixels[static_cast<std::size_t>(y * 64 + x)] !=
                      plain[static_cast<std::size_t>(y * 64 + x)],
                  line)
            << step << " " << x << "," << y;
      }
  }
}

TEST(ViewRenderTest, BackgroundFillsAPaintAreaOutsideTheImageBlackInFullScreen) {
  const HDIB image = MakeImage(4, 4, 24, false, 0);
  ViewGeometry g;
  g.image_width = 4, g.image_height = 4, g.client_width = 40, g.client_height = 40;
  RenderScratch scratch;
  DrawRequest q;
  q.image = &image;
  q.paint = {10, 10, 30, 30};
  q.fill_black = true;
  std::vector<std::uint32_t> pixels(20 * 20, 0x11111111u);
  // The last two values place the buffer in the client: its first pixel is client pixel 10,10, and
  // it is just as large as the paint area.
  PixelBuffer out{pixels.data(), 20, 20, 20, 10, 10};
  DrawImage(q, g, out, scratch);
  for (const std::uint32_t p : pixels) EXPECT_EQ(p, 0xFF000000u);
}

TEST(ViewRenderTest, DitheredOutputIsFixedToTheImageWhileItScrolls) {
  DisplayPalette display;
  // An 8-bit display makes DrawImage reduce the colours, which it does not do for requests without
  // a display.
  display.Init(8);
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 64, 32, 24, false, 100, 150, 200), kOk);
  HDIB white;
  ASSERT_EQ(CreateDIB(&white, 16, 16, 24, false, 255, 255, 255), kOk);
  auto render = [&](const HDIB& image, int scroll_x) {
    ViewGeometry g;
    g.image_width = 64, g.image_height = 32, g.client_width = 32, g.client_height = 16;
    g.scroll_x = scroll_x;
    RenderScratch scratch;
    DrawRequest q;
    q.image = &image;
    q.paint = {0, 0, 32, 16};
    q.display = &display;
    std::vector<std::uint32_t> pixels(32 * 16);
    PixelBuffer out{pixels.data(), 32, 16, 32, 0, 0};
    DrawImage(q, g, out, scratch);
    return pixels;
  };
  const auto at0 = render(grey, 0), at5 = render(grey, 5);
  // Scrolled by 5, column x shows image column x + 5, so it has to equal column x + 5 of the
  // unscrolled view. Only 27 columns are compared, because 27 + 5 reaches the view's width of 32.
  // A dither pattern tied to the window would fail.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 27; ++x)
      EXPECT_EQ(at5[static_cast<std::size_t>(y * 32 + x)], at0[static_cast<std::size_t>(y * 32 + x + 5)]);
  // Flat white has to stay pure white, with no dither dots in it.
  const auto whites = render(white, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(whites[static_cast<std::size_t>(y * 32 + x)], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace imageeditor
