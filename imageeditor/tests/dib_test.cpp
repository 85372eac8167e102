/*
 * Checks the bitmap routines on small images made in memory: creating, copying, pasting, masks,
 * blending, filling, colour replacement, colour matching and resizing, besides the file type
 * mapping. The simple cases compare with numbers worked out by hand; the wide ones compute the
 * expected pixels with a plain loop and compare whole images or count the pixels that differ.
 * Refused calls are checked for the error code and often also for leaving their target unchanged
 * or empty. Images come from CreateDIB, mostly through the helpers Mask and Rgb, and their pixels
 * are set through DibAccess rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "imageeditor/colour_match.h"
#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/file_types.h"
#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {
namespace {

// An 8-bit grey image whose bytes serve as weights from 0 to 255. The check is an EXPECT because
// an ASSERT returns without a value, which does not compile in a function that returns an HDIB.
HDIB Mask(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
  HDIB mask;
  EXPECT_EQ(CreateDIB(&mask, w, h, 8, true, value, value, value), kOk);
  return mask;
}

HDIB Rgb(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  HDIB image;
  EXPECT_EQ(CreateDIB(&image, w, h, 24, false, r, g, b), kOk);
  return image;
}

// Writes one byte per pixel, so it suits 8-bit images alone, and x and y must lie inside the mask:
// nothing here checks them.
void SetMask(HDIB& mask, std::uint32_t x, std::uint32_t y, std::uint8_t v) {
  DibAccess(mask).row(y)[x] = v;
}

TEST(CreateDibTest, HeaderTablesAndFills) {
  HDIB dib;
  ASSERT_EQ(CreateDIB(&dib, 10, 1, 24, false, 255, 0, 0), kOk);
  const DibLayout layout = LayoutOf(dib);
  ASSERT_TRUE(layout.valid);
  EXPECT_EQ(ReadLe32(dib.data()), 40u);
  // Ten pixels take 30 bytes, padded to a multiple of four: 32.
  EXPECT_EQ(ReadLe32(dib.data() + 20), 32u);  // stride 32 x 1 row
  EXPECT_EQ(dib.size(), 40u + 32u);
  // A pixel is stored blue, green, red, so pure red is 0, 0, 255 in memory. GetDIBPixelColor
  // returns the opposite arrangement, with red in the lowest byte.
  EXPECT_EQ(dib.data()[40], 0);
  EXPECT_EQ(dib.data()[41], 0);
  EXPECT_EQ(dib.data()[42], 255);

  // At 1 bit a colour turns into black or white: 200 gives white, 100 below gives black. With 9
  // columns, pixel 8 is the first one in the row's second byte.
  ASSERT_EQ(CreateDIB(&dib, 9, 2, 1, false, 200, 200, 200), kOk);
  EXPECT_EQ(GetDIBPixelColor(8, 1, dib), 0xFFFFFFu & 0xFFFFFF);
  ASSERT_EQ(CreateDIB(&dib, 9, 2, 1, false, 100, 100, 100), kOk);
  EXPECT_EQ(GetDIBPixelColor(8, 1, dib), 0u);

  ASSERT_EQ(CreateDIB(&dib, 3, 3, 8, false, 51, 102, 153), kOk);
  int index = -1;
  GetDIBPixelColor(1, 1, dib, &index);
  EXPECT_EQ(index, 81);
  // The pixels follow the 40-byte header and a table of 256 entries of 4 bytes: 40 + 1024 = 1064.
  EXPECT_EQ(LayoutOf(dib).pixel_offset, 1064u);
}

TEST(CreateDibTest, RefusesBadArguments) {
  HDIB dib;
  struct Case { std::uint32_t w, h, bits; bool grey; };
  // In turn: no width, no height, a depth of 16 bits, grey at a depth other than 8, and a width of
  // 65536.
  for (const Case& c : {Case{0, 5, 8, false}, Case{5, 0, 8, false}, Case{5, 5, 16, false},
                        Case{5, 5, 4, true}, Case{65536, 1, 8, false}}) {
    EXPECT_EQ(CreateDIB(&dib, c.w, c.h, c.bits, c.grey, 0, 0, 0), kBadArgument) << c.w << "x" << c.h;
    EXPECT_TRUE(dib.empty());
  }
}

TEST(NearestPaletteTest, ExactTiesAndTrueColour) {
  HDIB dib;
  ASSERT_EQ(CreateDIB(&dib, 1, 1, 4, false, 0, 0, 0), kOk);
  std::uint8_t r = 255, g = 255, b = 0;
  EXPECT_EQ(FindNearestPaletteIndex(dib, r, g, b, false), 11u);
  // (64, 0, 0) is as near to black as to dark red: the lower index wins.
  r = 64, g = 0, b = 0;
  EXPECT_EQ(FindNearestPaletteIndex(dib, r, g, b, false), 0u);
  r = 120, g = 10, b = 10;
  // With true as the last argument the colour found is written back into r, g and b, so (120, 10,
  // 10) becomes the table's dark red with red 128 and green 0.
  EXPECT_EQ(FindNearestPaletteIndex(dib, r, g, b, true), 1u);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(g, 0);
  HDIB rgb = Rgb(1, 1, 0, 0, 0);
  r = 5;
  // A 24-bit image has no table to search: the result is the marker 0xFFFF, and r stays as it was
  // even though writing back was asked for.
  EXPECT_EQ(FindNearestPaletteIndex(rgb, r, g, b, true), 0xFFFFu);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(FindNearestPaletteIndex(HDIB(), r, g, b, false), kBadArgument);
}

TEST(CopyDibTest, CopiesSubPixelRectanglesAndRefusesOutside) {
  HDIB dib;
  ASSERT_EQ(CreateDIB(&dib, 13, 5, 4, false, 0, 0, 0), kOk);
  DibAccess access(dib);
  // Column x holds index x % 16 in every row.
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 13; ++x) {
      std::uint8_t* row = access.row(y);
      // Two pixels share a byte, the even column in the upper half and the odd one in the lower.
      // Each write masks out its own half and keeps its neighbour's.
      row[x / 2] = x % 2 == 0 ? static_cast<std::uint8_t>((row[x / 2] & 0x0F) | x << 4)
                              : static_cast<std::uint8_t>((row[x / 2] & 0xF0) | x);
    }
  HDIB part;
  // Right and bottom are one past the last pixel: columns 3 to 9 and rows 1 to 3 give 7 x 3.
  // Starting at an odd column means that the copy has to shift the pixels by half a byte, so
  // column x of the part must hold index x + 3.
  ASSERT_EQ(CopyDIBRect(dib, &part, 3, 1, 10, 4), kOk);
  EXPECT_EQ(LayoutOf(part).width, 7u);
  EXPECT_EQ(LayoutOf(part).height, 3u);
  for (int x = 0; x < 7; ++x) {
    int index = -1;
    GetDIBPixelColor(x, 2, part, &index);
    EXPECT_EQ(index, x + 3);
  }
  // Left equals right, so the rectangle is empty. The refusal also clears the part left over from
  // the copy above.
  EXPECT_EQ(CopyDIBRect(dib, &part, 4, 4, 4, 5), kBadArgument);
  EXPECT_TRUE(part.empty());
  // Outside the image: refused rather than read past the block.
  EXPECT_EQ(CopyDIBArea(dib, &part, 10, 0, 4, 1), kBadArgument);
  EXPECT_EQ(CopyDIBArea(dib, &part, -1, 0, 2, 1), kBadArgument);
  EXPECT_EQ(CopyDIBArea(dib, &part, 0, 3, 1, 3), kBadArgument);
}

TEST(PasteDibTest, CopiesOnlyTheOverlap) {
  HDIB destination = Rgb(4, 4, 0, 0, 0);
  HDIB source = Rgb(3, 3, 0, 0, 0);
  DibAccess s(source);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) s.row(y)[3 * x + 2] = static_cast<std::uint8_t>(10 * y + x + 1);
  // Red holds 10 * y + x + 1, so each source pixel has its own value and none is 0. Pixel (1, 2)
  // holds 22 and (2, 2) holds 23.
  ASSERT_EQ(PasteDIBAt(destination, source, -1, -2), kOk);
  // Source (1, 2) and (2, 2) land on (0, 0) and (1, 0).
  EXPECT_EQ(GetDIBPixelColor(0, 0, destination), 22u);
  EXPECT_EQ(GetDIBPixelColor(1, 0, destination), 23u);
  EXPECT_EQ(GetDIBPixelColor(2, 0, destination), 0u);
  EXPECT_EQ(GetDIBPixelColor(0, 1, destination), 0u);
  const HDIB before = destination;
  // At x = 4 the source lies wholly to the right of the 4 columns, and at -3 its 3 columns end
  // just before the first. No overlap is a success that changes nothing, not an error.
  EXPECT_EQ(PasteDIBAt(destination, source, 4, 0), kOk);
  EXPECT_EQ(PasteDIBAt(destination, source, -3, 0), kOk);
  EXPECT_EQ(destination, before);
}

// A selection may start and end inside a byte of a 1- or 4-bit row: copying
// out, pasting back (partly outside too) and blending through a mask must
// move exactly the pixels they name, at every depth and every column.
TEST(PasteDibTest, EveryDepthAtEveryColumnMovesExactlyItsPixels) {
  const auto patterned = [](std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t seed) {
    HDIB dib;
    EXPECT_EQ(CreateDIB(&dib, w, h, bits, false, 0, 0, 0), kOk);
    DibAccess access(dib);
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        // The product x * y makes the step from one column to the next differ between rows, so
        // that pixels from a wrong row or column are likely to show. The seed sets the patch apart
        // from the base image.
        const std::uint32_t value = x * 5 + y * 3 + x * y + seed;
        if (bits == 24) {
          for (std::uint32_t c = 0; c < 3; ++c) access.row(y)[3 * x + c] = static_cast<std::uint8_t>(value + 71 * c);
        } else {
          // The value is reduced to the indexes the depth can hold: 0 and 1 at 1 bit, 0 to 15 at 4
          // bits.
          SetRowIndex(access.row(y), x, bits, value % (1u << bits));
        }
      }
    return dib;
  };
  // An odd width that is no multiple of 8 leaves the last byte of a row partly used: 3 bits of it
  // at 1 bit a pixel, half of it at 4 bits.
  constexpr std::uint32_t kW = 19, kH = 5;
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    const HDIB base = patterned(kW, kH, bits, 0);
    for (std::uint32_t x0 = 0; x0 < kW; ++x0) {
      // The piece is cut at the right edge: at x0 = 13 the width is min(6, 7) = 6. The remainder
      // for y0 keeps y0 + height within the 5 rows, so the copy itself is never refused for its
      // place.
      const std::uint32_t width = std::min(kW - x0, 1 + x0 % 7), height = 1 + x0 % kH;
      const std::uint32_t y0 = (x0 * 3) % (kH - height + 1);
      SCOPED_TRACE(::testing::Message() << bits << " bits, " << width << " x " << height << " at " << x0 << "," << y0);
      HDIB part;
      ASSERT_EQ(CopyDIBArea(base, &part, x0, y0, width, height), kOk);
      // Counts the differing pixels, so that a failure gives one line and not one for each pixel.
      // The same counter is set back to 0 before the paste and the blend are checked.
      int wrong = 0;
      for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
          wrong += GetDIBPixelColor(x, y, part) != GetDIBPixelColor(x0 + x, y0 + y, base);
      EXPECT_EQ(wrong, 0) << "copied";

      // The piece, with other pixels, pasted one up and one to the left of
      // where it came from (so part of it falls outside at the edges).
      const HDIB patch = patterned(width, height, bits, 11);
      HDIB pasted = base;
      const int px = static_cast<int>(x0) - 1, py = static_cast<int>(y0) - 1;
      ASSERT_EQ(PasteDIBAt(pasted, patch, px, py), kOk);
      // Tells whether image pixel (x, y) is covered by a piece placed at (ox, oy). It works on
      // signed numbers, because the pasted piece may start at -1, and it has to be asked before
      // the offset is taken from x and y to read the patch.
      const auto inside = [&](std::uint32_t x, std::uint32_t y, int ox, int oy) {
        const int sx = static_cast<int>(x) - ox, sy = static_cast<int>(y) - oy;
        return sx >= 0 && sy >= 0 && sx < static_cast<int>(width) && sy < static_cast<int>(height);
      };
      wrong = 0;
      for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x)
          wrong += GetDIBPixelColor(x, y, pasted) !=
                   (inside(x, y, px, py) ? GetDIBPixelColor(x - px, y - py, patch) : GetDIBPixelColor(x, y, base));
      EXPECT_EQ(wrong, 0) << "pasted";

      // Through a chequered mask: every other pixel of the piece.
      HDIB mask = Mask(width, height, 0);
      for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
          if ((x + y) % 2) SetMask(mask, x, y, 255);
      HDIB blended;
      // Both forms of the blend run on the same input: one builds a new image from base, the other
      // changes a copy of it. They must agree with the one expected picture.
      ASSERT_EQ(BlendDIBWithMaskInto(base, patch, mask, x0, y0, false, &blended), kOk);
      HDIB in_place = base;
      ASSERT_EQ(BlendDIBWithMask(in_place, patch, mask, x0, y0, false), kOk);
      wrong = 0;
      for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x) {
          // The sum is odd exactly where the mask was set to 255. The differences are unsigned, so
          // inside is tested first and the rest is evaluated just for pixels of the piece, where
          // they cannot go below 0.
          const bool taken = inside(x, y, x0, y0) && (x - x0 + y - y0) % 2;
          const std::uint32_t want = taken ? GetDIBPixelColor(x - x0, y - y0, patch) : GetDIBPixelColor(x, y, base);
          wrong += GetDIBPixelColor(x, y, blended) != want;
          wrong += GetDIBPixelColor(x, y, in_place) != want;
        }
      EXPECT_EQ(wrong, 0) << "blended";
    }
  }
}

TEST(MaskTest, MultiplyReduceAndBounds) {
  HDIB a = Mask(2, 1, 128), b = Mask(2, 1, 255);
  // The product goes into the second mask: 128 * 255 / 255 = 128.
  ASSERT_EQ(MultiplyMask(a, b), kOk);
  EXPECT_EQ(DibAccess(b).row(0)[0], 128);
  HDIB c = Mask(3, 1, 10);
  // Masks of different width are refused, and the second one keeps its value of 10.
  EXPECT_EQ(MultiplyMask(a, c), kBadArgument);
  EXPECT_EQ(DibAccess(c).row(0)[0], 10);

  HDIB corners = Mask(4, 4, 0);
  for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) SetMask(corners, x, y, 255);
  HDIB reduced;
  ASSERT_EQ(ReduceMaskByFour(corners, &reduced), kOk);
  EXPECT_EQ(LayoutOf(reduced).width, 1u);
  // The four corners add up to 1020, and 1020 / 12 = 85; a plain mean of the sixteen pixels would
  // give 63. The corners thus weigh more than a sixteenth each, while a mask of 255 throughout
  // must still come out as 255.
  EXPECT_EQ(DibAccess(reduced).row(0)[0], 85);
  ASSERT_EQ(ReduceMaskByFour(Mask(4, 4, 255), &reduced), kOk);
  EXPECT_EQ(DibAccess(reduced).row(0)[0], 255);

  DibRect rect;
  // A mask without any set pixel is no error: the call succeeds with a rectangle of zeros.
  ASSERT_EQ(GetMaskBoundingRect(Mask(10, 10, 0), &rect), kOk);
  EXPECT_EQ(rect, (DibRect{0, 0, 0, 0}));
  // Set pixels inside, and on each edge of the mask: the rectangle ends one
  // past the last set column and row.
  const struct {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> set;
    DibRect want;
  } cases[] = {
      {{{5, 7}}, {5, 7, 6, 8}},
      {{{9, 4}}, {9, 4, 10, 5}},
      {{{3, 9}}, {3, 9, 4, 10}},
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{2, 1}, {9, 9}}, {2, 1, 10, 10}},
  };
  for (const auto& c : cases) {
    HDIB mask = Mask(10, 10, 0);
    // The value 1 is the faintest that is not 0, and it already counts as set.
    for (auto [x, y] : c.set) SetMask(mask, x, y, 1);
    ASSERT_EQ(GetMaskBoundingRect(mask, &rect), kOk);
    EXPECT_EQ(rect, c.want) << c.set.back().first << "," << c.set.back().second;
  }
}

TEST(MaskTest, SmoothingPassesAndEdges) {
  // One row 0 0 255 0 0: the edge rows repeat, so each pass is a 1 x 3 mean.
  struct Case {
    int amount;
    std::vector<int> row;
  };
  // Amounts 0 and 3 make one pass, 4 and 5 make two. The first pass spreads 255 to three pixels of
  // 255 / 3 = 85; the second gives 85 / 3 = 28, 170 / 3 = 56 and 255 / 3 = 85, with the fractions
  // dropped.
  for (const Case& c : {Case{0, {0, 85, 85, 85, 0}}, Case{3, {0, 85, 85, 85, 0}},
                        Case{4, {28, 56, 85, 56, 28}}, Case{5, {28, 56, 85, 56, 28}}}) {
    HDIB mask = Mask(5, 1, 0);
    SetMask(mask, 2, 0, 255);
    ASSERT_EQ(SmoothMask(&mask, c.amount), kOk);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(DibAccess(mask).row(0)[x], c.row[x]) << c.amount << " " << x;
  }
  // A lone pixel in a 3 x 3 mask reaches every pixel once, corners included.
  HDIB centre = Mask(3, 3, 0);
  SetMask(centre, 1, 1, 255);
  // The centre falls once into the 3 x 3 surroundings of each of the nine pixels, so they all
  // become 255 / 9 = 28.
  ASSERT_EQ(SmoothMask(&centre, 1), kOk);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(DibAccess(centre).row(y)[x], 28) << x << "," << y;
  HDIB colour = Rgb(2, 2, 1, 2, 3);
  const HDIB before = colour;
  // A 24-bit image cannot serve as a mask and is left as it was.
  EXPECT_EQ(SmoothMask(&colour, 2), kBadArgument);
  EXPECT_EQ(colour, before);
  EXPECT_EQ(SmoothMask(nullptr, 2), kBadArgument);
}

TEST(BlendTest, WeightsInvertAndArrangements) {
  HDIB destination = Rgb(2, 2, 100, 0, 0);
  HDIB source = Rgb(2, 2, 200, 0, 0);
  ASSERT_EQ(BlendDIBWithMask(destination, source, Mask(2, 2, 128), 0, 0, false), kOk);
  // The mask's value weighs the source and 255 less that value the destination: (128 * 200 + 127 *
  // 100) / 255 = 38300 / 255 = 150.
  EXPECT_EQ(GetDIBPixelColor(0, 0, destination) & 0xFF, (128u * 200 + 127 * 100) / 255);

  HDIB d2 = Rgb(3, 3, 1, 2, 3);
  const HDIB original = d2;
  HDIB s2 = Rgb(3, 3, 9, 8, 7);
  // Inverted, a full mask has weight 0 and must not change a single byte; taken as it is, it must
  // give the source exactly, without any rounding loss.
  ASSERT_EQ(BlendDIBWithMask(d2, s2, Mask(3, 3, 255), 0, 0, true), kOk);
  EXPECT_EQ(d2, original);
  ASSERT_EQ(BlendDIBWithMask(d2, s2, Mask(3, 3, 255), 0, 0, false), kOk);
  EXPECT_EQ(d2, s2);

  // (b): the source covers the destination; a 1 x 1 mask picks pixel (2, 1).
  HDIB d3 = Rgb(3, 3, 0, 0, 0);
  ASSERT_EQ(BlendDIBWithMask(d3, s2, Mask(1, 1, 255), 2, 1, false), kOk);
  EXPECT_EQ(GetDIBPixelColor(2, 1, d3), 9u | 8u << 8 | 7u << 16);
  EXPECT_EQ(GetDIBPixelColor(1, 1, d3), 0u);
  // This source has neither the mask's size nor the destination's, so there is no telling which of
  // its pixels belongs to which, and the call is refused.
  HDIB other = Rgb(2, 2, 0, 0, 0);
  EXPECT_EQ(BlendDIBWithMask(d3, other, Mask(1, 1, 255), 0, 0, false), kBadArgument);
}

// Pixels that differ from column to column and row to row, so that a byte
// taken from the wrong place shows.
void Scramble(HDIB& dib, std::uint32_t seed) {
  DibAccess a(dib);
  const std::size_t bytes = DibStride(a.width(), a.bits());
  // Fills whole rows, padding included. Since 251 is prime, the values in a row do not repeat
  // within 251 bytes, and the seed shifts the pattern so that two images differ at the same place.
  for (std::uint32_t y = 0; y < a.height(); ++y)
    for (std::size_t i = 0; i < bytes; ++i)
      a.row(y)[i] = static_cast<std::uint8_t>((i * 37 + y * 101 + seed * 59) % 251);
}

TEST(BlendTest, LongRowsFollowThePixelRuleInPlaceAndIntoANewImage) {
  struct Case {
    const char* name;
    std::uint32_t bits;
    bool grey;
    int x, y;       // where the mask (and, together, the source) goes
    bool together;  // the source has the mask's size; else the destination's
    bool invert;
  };
  // The mask is 150 x 6 in a picture of 203 x 9. At (-5, -3) it loses columns and rows at the
  // start; at (60, 4) it ends at 210 and 10, so 7 columns and 1 row fall off the far edges.
  const Case cases[] = {
      {"colour, together, inside", 24, false, 7, 2, true, false},
      {"colour, together, off the left and top", 24, false, -5, -3, true, false},
      {"colour, source over the whole picture, inverted", 24, false, 11, 1, false, true},
      {"grey, together, off the right", 8, true, 60, 4, true, false},
      {"grey, source over the whole picture, inverted", 8, true, 0, 0, false, true},
      {"sixteen colours, together", 4, false, 3, 1, true, false},
  };
  constexpr std::uint32_t kWidth = 203, kHeight = 9, kMaskWidth = 150, kMaskHeight = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDIB destination, source;
    ASSERT_EQ(CreateDIB(&destination, kWidth, kHeight, c.bits, c.grey, 0, 0, 0), kOk);
    const std::uint32_t sw = c.together ? kMaskWidth : kWidth, sh = c.together ? kMaskHeight : kHeight;
    ASSERT_EQ(CreateDIB(&source, sw, sh, c.bits, c.grey, 0, 0, 0), kOk);
    Scramble(destination, 1);
    Scramble(source, 2);
    // A run of full weights, a run of none, then every level.
    HDIB mask = Mask(kMaskWidth, kMaskHeight, 0);
    for (std::uint32_t y = 0; y < kMaskHeight; ++y)
      for (std::uint32_t x = 0; x < kMaskWidth; ++x)
        SetMask(mask, x, y, x < 64 ? 255 : x < 128 ? 0 : static_cast<std::uint8_t>(x * 11 + y * 3));

    // Taken before either blend runs, since the loop below works on the untouched destination.
    HDIB expected = destination;
    DibAccess e(expected), s(source), m(mask);
    for (int my = 0; my < static_cast<int>(kMaskHeight); ++my)
      for (int mx = 0; mx < static_cast<int>(kMaskWidth); ++mx) {
        const int dx = c.x + mx, dy = c.y + my;
        if (dx < 0 || dy < 0 || dx >= static_cast<int>(kWidth) || dy >= static_cast<int>(kHeight))
          continue;
        // A source of the mask's size is read at the mask's own position, one of the destination's
        // size at the destination's position.
        const int sx = c.together ? mx : dx, sy = c.together ? my : dy;
        const int w = c.invert ? 255 - m.row(my)[mx] : m.row(my)[mx];
        // Palette indexes cannot be mixed: a weight other than 0 takes the source's index whole.
        if (c.bits == 4) {
          if (w != 0) SetRowIndex(e.row(dy), dx, 4, RowIndex(s.row(sy), sx, 4));
          continue;
        }
        const int channels = c.bits / 8;
        for (int k = 0; k < channels; ++k) {
          std::uint8_t& p = e.row(dy)[dx * channels + k];
          p = static_cast<std::uint8_t>((w * s.row(sy)[sx * channels + k] + (255 - w) * p) / 255);
        }
      }

    HDIB made;
    // The form that makes a new image goes first, because the one after it overwrites the
    // destination that both start from.
    ASSERT_EQ(BlendDIBWithMaskInto(destination, source, mask, c.x, c.y, c.invert, &made), kOk);
    EXPECT_EQ(made, expected);
    ASSERT_EQ(BlendDIBWithMask(destination, source, mask, c.x, c.y, c.invert), kOk);
    EXPECT_EQ(destination, expected);
  }
  HDIB made;
  EXPECT_EQ(BlendDIBWithMaskInto(Rgb(3, 3, 0, 0, 0), Rgb(2, 2, 0, 0, 0), Mask(1, 1, 255), 0, 0,
                                 false, &made),
            kBadArgument);
  EXPECT_TRUE(made.empty());
}

TEST(CopyDibTest, WholeByteRectanglesKeepTheTableAndZeroThePadding) {
  for (const std::uint32_t bits : {24u, 8u}) {
    SCOPED_TRACE(bits);
    HDIB dib;
    ASSERT_EQ(CreateDIB(&dib, 29, 7, bits, false, 0, 0, 0), kOk);
    // This also puts bytes into the source's padding, so a copy that took whole padded rows along
    // would fail the check for zeros below.
    Scramble(dib, 3);
    HDIB part;
    ASSERT_EQ(CopyDIBArea(dib, &part, 4, 2, 9, 3), kOk);
    const DibLayout l = LayoutOf(part);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.width, 9u);
    EXPECT_EQ(l.height, 3u);
    // At 24 bits a row uses 27 of 28 bytes, at 8 bits 9 of 12, which leaves 1 and 3 bytes of
    // padding to check.
    EXPECT_EQ(part.size(), l.pixel_offset + l.stride * 3);
    EXPECT_EQ(ReadLe32(part.data() + 20), l.stride * 3);
    // The header's other fields and the colour table are the source's.
    EXPECT_TRUE(std::equal(part.data() + 12, part.data() + 20, dib.data() + 12));
    EXPECT_TRUE(std::equal(part.data() + 24, part.data() + l.pixel_offset, dib.data() + 24));
    DibAccess from(dib), to(part);
    const std::size_t used = bits / 8 * 9;
    for (std::uint32_t y = 0; y < 3; ++y) {
      EXPECT_TRUE(std::equal(to.row(y), to.row(y) + used, from.row(y + 2) + bits / 8 * 4)) << y;
      for (std::size_t i = used; i < l.stride; ++i) EXPECT_EQ(to.row(y)[i], 0) << y;
    }
  }
}

TEST(FillTest, ThroughMaskOnPaletteAndRectangles) {
  HDIB sixteen;
  ASSERT_EQ(CreateDIB(&sixteen, 2, 1, 4, false, 0, 0, 0), kOk);
  HDIB mask = Mask(2, 1, 0);
  SetMask(mask, 1, 0, 1);
  // A mask value of 1 is enough to give a palette pixel the new colour in full, here white at
  // index 15.
  ASSERT_EQ(FillDIBThroughMask(sixteen, mask, 255, 255, 255, 0, 0, false), kOk);
  int index = -1;
  GetDIBPixelColor(1, 0, sixteen, &index);
  EXPECT_EQ(index, 15);
  GetDIBPixelColor(0, 0, sixteen, &index);
  EXPECT_EQ(index, 0);

  HDIB grey = Mask(1, 1, 0);
  ASSERT_EQ(FillDIBThroughMask(grey, Mask(1, 1, 128), 200, 200, 200, 0, 0, false), kOk);
  EXPECT_EQ(DibAccess(grey).row(0)[0], 128 * 200 / 255);

  // An inverted mask fills where the mask is clear, weighted by 255 less
  // the mask's value; the palette image takes its colour where the mask is 0.
  HDIB weights = Mask(3, 1, 0);
  SetMask(weights, 1, 0, 255);
  SetMask(weights, 2, 0, 51);
  HDIB rgb = Rgb(3, 1, 10, 20, 30);
  ASSERT_EQ(FillDIBThroughMask(rgb, weights, 250, 120, 60, 0, 0, true), kOk);
  // The mask is 0 here, so the inverted weight is 255 and the pixel takes the fill colour exactly.
  EXPECT_EQ(GetDIBPixelColor(0, 0, rgb), 250u | 120u << 8 | 60u << 16);
  EXPECT_EQ(GetDIBPixelColor(1, 0, rgb), 10u | 20u << 8 | 30u << 16);
  const std::uint32_t w = 255 - 51;
  // With w = 204 red is (51000 + 510) / 255 = 202, green 25500 / 255 = 100 and blue 13770 / 255 =
  // 54. The division binds tighter than the shift, so each channel is finished before it is moved
  // into place.
  EXPECT_EQ(GetDIBPixelColor(2, 0, rgb), (w * 250 + 51 * 10) / 255 | (w * 120 + 51 * 20) / 255 << 8 |
                                             (w * 60 + 51 * 30) / 255 << 16);
  HDIB inverted_sixteen;
  ASSERT_EQ(CreateDIB(&inverted_sixteen, 2, 1, 4, false, 0, 0, 0), kOk);
  ASSERT_EQ(FillDIBThroughMask(inverted_sixteen, mask, 255, 255, 255, 0, 0, true), kOk);
  GetDIBPixelColor(0, 0, inverted_sixteen, &index);
  EXPECT_EQ(index, 15);
  // The mask holds 1 here, which would invert to a weight of 254, yet the pixel keeps its index:
  // for a palette image the test is whether the mask itself is 0.
  GetDIBPixelColor(1, 0, inverted_sixteen, &index);
  EXPECT_EQ(index, 0);

  HDIB image = Rgb(4, 4, 0, 0, 0);
  HDIB filled;
  // Right and bottom are exclusive, so row 1 is filled in columns 1 and 2 and row 2 stays black.
  // The result goes into the second image, and the first is not changed.
  ASSERT_EQ(FillDIBRect(&image, &filled, {1, 1, 3, 2}, 1, 2, 3), kOk);
  EXPECT_EQ(GetDIBPixelColor(2, 1, filled), 1u | 2u << 8 | 3u << 16);
  EXPECT_EQ(GetDIBPixelColor(2, 2, filled), 0u);
  EXPECT_EQ(GetDIBPixelColor(2, 1, image), 0u);
  // Rectangles outside the image are refused, nothing changed.
  HDIB untouched = image;
  // In turn: a right edge of 5 in 4 columns, a left edge of -1, and a rectangle without width.
  EXPECT_EQ(FillDIBRect(nullptr, &untouched, {2, 2, 5, 3}, 9, 9, 9), kBadArgument);
  EXPECT_EQ(FillDIBRect(nullptr, &untouched, {-1, 0, 1, 1}, 9, 9, 9), kBadArgument);
  EXPECT_EQ(FillDIBRect(nullptr, &untouched, {1, 1, 1, 2}, 9, 9, 9), kBadArgument);
  EXPECT_EQ(untouched, image);
}

TEST(ReplaceColourTest, ToleranceAndMask) {
  HDIB image = Rgb(2, 1, 100, 100, 100);
  // Byte 5 is the red of pixel 1, as 3 * 1 + 2 = 5. That pixel then reads 0x646400 and no longer
  // matches the colour searched for.
  DibAccess(image).row(0)[5] = 0;  // pixel 1: red 0
  HDIB mask = Mask(2, 1, 200);
  // The mask selects pixels here and does not weigh them: at 200 the matching pixel becomes pure
  // red, where a blend would give a red of (200 * 255 + 55 * 100) / 255 = 221.
  ASSERT_EQ(ReplaceDIBColor(nullptr, &image, &mask, 0, 0, 0x646464, 0x0000FF, 0, kMatchRgb), kOk);
  EXPECT_EQ(GetDIBPixelColor(0, 0, image), 0x0000FFu);
  EXPECT_EQ(GetDIBPixelColor(1, 0, image), 0x646400u);
  HDIB bigger = Mask(3, 1, 255);
  // The mask is 3 wide on an image of 2 columns and is refused.
  EXPECT_EQ(ReplaceDIBColor(nullptr, &image, &bigger, 0, 0, 0, 0, 0, 0), kBadArgument);
}

TEST(ColourMatchTest, Modes) {
  EXPECT_FALSE(IsColorOutsideTolerance(0x102030, 0x102030, 0, kMatchRgb));
  EXPECT_TRUE(IsColorOutsideTolerance(0x102030, 0x102031, 0, kMatchRgb));
  // The tolerance is not a plain difference per channel: black and white are 255 apart in each,
  // yet 200 lets them match.
  EXPECT_FALSE(IsColorOutsideTolerance(0x000000, 0xFFFFFF, 200, kMatchRgb));
  // Two greys differ in brightness alone, so by hue they match even at tolerance 0.
  EXPECT_FALSE(IsColorOutsideTolerance(0x202020, 0xE0E0E0, 0, kMatchHue));
  EXPECT_FALSE(IsColorOutsideTolerance(0x000000, 0xFFFFFF, 200, kMatchBrightness));
  // For the mode 7 even black and white match at tolerance 0.
  EXPECT_FALSE(IsColorOutsideTolerance(0x000000, 0xFFFFFF, 0, 7));
  EXPECT_EQ(RGBToHSL(255, 0, 0).hue, 246);
  EXPECT_EQ(RGBToHSL(255, 0, 0).saturation, 255);
  EXPECT_EQ(RGBToHSL(255, 0, 0).lightness, 128);
  // Red with a little blue stays near 246; with a little green it is near 0.
  EXPECT_FALSE(IsColorOutsideTolerance(0x0000FF, 0x0A00FF, 10, kMatchHue));
  // The distance between hues does not wrap round: from about 246 to near 0 it counts as large,
  // although both colours look red, and exceeds even a tolerance of 100.
  EXPECT_TRUE(IsColorOutsideTolerance(0x0000FF, 0x000AFF, 100, kMatchHue));
}

TEST(FileTypeTest, MappingBothWays) {
  // Format 15 maps to 1000, but neither 15 nor 1000 maps back. Format 4 has no file type, while
  // file type 4 does give 4. That is why the loop below leaves out both numbers; the other formats
  // up to 28 must survive the trip there and back.
  EXPECT_EQ(SaveFormatToFileType(15), 1000);
  EXPECT_EQ(FileTypeToSaveFormat(15), 0);
  EXPECT_EQ(FileTypeToSaveFormat(113), 0);
  EXPECT_EQ(SaveFormatToFileType(4), 0);
  EXPECT_EQ(FileTypeToSaveFormat(4), 4);
  EXPECT_EQ(FileTypeToSaveFormat(1000), 0);
  for (int format = 1; format <= 28; ++format) {
    if (format == 4 || format == 15) continue;
    EXPECT_EQ(FileTypeToSaveFormat(SaveFormatToFileType(format)), format) << format;
  }
  DrawColours colours{{1, 2, 3}, {4, 5, 6}};
  std::uint8_t r = 9, g = 9, b = 9;
  GetDrawColor(colours, 1, r, g, b);
  // The sum 4 + 5 + 6 = 15 shows that the second colour was chosen; the first would give 6, and
  // the starting values 27.
  EXPECT_EQ(r + g + b, 15);
  // A selector of 7 gives the second colour as well.
  GetDrawColor(colours, 7, r, g, b);
  EXPECT_EQ(r, 4);
}

TEST(DibOpsTest, InvertResizeAndGrey) {
  HDIB grey = Mask(2, 1, 0);
  DibAccess(grey).row(0)[1] = 200;
  EXPECT_TRUE(IsDIBGreyScaled(grey));
  HDIB inverted;
  ASSERT_EQ(InvertDIB(grey, &inverted), kOk);
  EXPECT_EQ(DibAccess(inverted).row(0)[0], 255);
  EXPECT_EQ(DibAccess(inverted).row(0)[1], 55);
  HDIB colour;
  ASSERT_EQ(CreateDIB(&colour, 2, 2, 8, false, 0, 0, 0), kOk);
  // It has the same 8 bits as the grey image above, so the depth alone does not make an image
  // grey.
  EXPECT_FALSE(IsDIBGreyScaled(colour));

  HDIB wide = Rgb(4, 2, 0, 0, 0);
  DibAccess w(wide);
  for (int x = 0; x < 4; ++x) w.row(0)[3 * x] = w.row(1)[3 * x] = static_cast<std::uint8_t>(x * 80);
  HDIB half;
  ASSERT_EQ(ResizeDIB(wide, &half, 2, 1), kOk);
  // Blue runs 0, 80, 160, 240 along the row. At half the size the new pixels lie midway between
  // two old ones: (0 + 80) / 2 = 40 and (160 + 240) / 2 = 200.
  EXPECT_EQ(GetDIBPixelColor(0, 0, half) >> 16, 40u);
  EXPECT_EQ(GetDIBPixelColor(1, 0, half) >> 16, 200u);
  HDIB nearest;
  ASSERT_EQ(ResizeDIB(colour, &nearest, 5, 3), kOk);
  EXPECT_EQ(LayoutOf(nearest).width, 5u);
}

// The resizing as it was, one row after another on one thread: the
// reference for the bytes it gives.
HDIB ReferenceResize(const HDIB& in, std::uint32_t width, std::uint32_t height) {
  // DibAccess is given a reference that is not const, but the source is just read here.
  HDIB& source = const_cast<HDIB&>(in);
  DibAccess from(source);
  const std::uint32_t bits = from.bits();
  HDIB result;
  EXPECT_EQ(AllocateDib(&result, width, height, bits, from.layout().colours), kOk);
  // Copies the header and the colour table whole, then corrects the width, height and image size
  // that follow. The copy has to come first, or it would put the old sizes back.
  std::memcpy(result.data(), in.data(), kDibHeaderSize + 4 * from.layout().colours);
  WriteLe32(result.data() + 4, width);
  WriteLe32(result.data() + 8, height);
  WriteLe32(result.data() + 20, static_cast<std::uint32_t>(DibStride(width, bits) * height));
  DibAccess to(result);
  // In a grey image the index stands for the brightness and can be averaged. In other palette
  // images the mean of two indexes may be an unrelated colour, so they take the nearest pixel.
  const bool linear = bits == 24 || IsDIBGreyScaled(in);
  const double sx = static_cast<double>(from.width()) / width;
  const double sy = static_cast<double>(from.height()) / height;
  if (!linear) {
    for (std::uint32_t y = 0; y < height; ++y) {
      // Takes the old row under the middle of the new one: from 4 rows to 2, the new rows 0 and 1
      // read the old rows 1 and 3. The min keeps the result on the last row.
      const auto fy = std::min<std::uint32_t>(static_cast<std::uint32_t>((y + 0.5) * sy), from.height() - 1);
      const std::uint8_t* src = from.row(fy);
      std::uint8_t* dst = to.row(y);
      for (std::uint32_t x = 0; x < width; ++x) {
        const auto fx = std::min<std::uint32_t>(static_cast<std::uint32_t>((x + 0.5) * sx), from.width() - 1);
        SetRowIndex(dst, x, bits, RowIndex(src, fx, bits));
      }
    }
    return result;
  }
  const int channels = bits == 24 ? 3 : 1;
  std::vector<std::uint32_t> x0(width), x1(width);
  std::vector<float> wx(width);
  for (std::uint32_t x = 0; x < width; ++x) {
    // Lines up the middles of the pixels, which is where both halves come from. From 2 columns to
    // 4 the ends land on -0.25 and 1.25, outside the old middles, and are clamped to 0 and 1.
    double p = (x + 0.5) * sx - 0.5;
    p = std::clamp(p, 0.0, static_cast<double>(from.width() - 1));
    x0[x] = static_cast<std::uint32_t>(p);
    // On the last column the right neighbour is the column itself, which keeps the read inside the
    // row and also covers sources one pixel wide.
    x1[x] = std::min(x0[x] + 1, from.width() - 1);
    wx[x] = static_cast<float>(p - x0[x]);
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    double p = (y + 0.5) * sy - 0.5;
    p = std::clamp(p, 0.0, static_cast<double>(from.height() - 1));
    const auto y0 = static_cast<std::uint32_t>(p);
    const std::uint32_t y1 = std::min(y0 + 1, from.height() - 1);
    const auto wy = static_cast<float>(p - y0);
    const std::uint8_t* top = from.row(y0);
    const std::uint8_t* bottom = from.row(y1);
    std::uint8_t* dst = to.row(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Blends along the row first, then between the two rows, and adds 0.5 so that the cast
        // rounds. The results are compared byte for byte, so the order of the steps and the float
        // precision are part of what is expected.
        const float a = top[x0[x] * channels + c] * (1 - wx[x]) + top[x1[x] * channels + c] * wx[x];
        const float b = bottom[x0[x] * channels + c] * (1 - wx[x]) + bottom[x1[x] * channels + c] * wx[x];
        dst[x * channels + c] = static_cast<std::uint8_t>(a * (1 - wy) + b * wy + 0.5f);
      }
    }
  }
  return result;
}

// Colour and grey pictures blend their neighbours, palette pictures take
// the nearest index; up and down, one axis each way, odd sizes, single
// lines, a third larger and half: the same bytes as before, header and
// table included.
TEST(DibOpsTest, ResizeGivesTheSameBytesAsBefore) {
  struct Case {
    std::uint32_t from_w, from_h, to_w, to_h;
  };
  // At 1 x 1 to 9 x 4 there is no neighbour to blend with, and at 5 x 7 to 5 x 7 the positions
  // fall exactly on old pixels, so the weights are 0.
  const Case cases[] = {{1001, 601, 1371, 823}, {1000, 600, 500, 300}, {1001, 601, 500, 300}, {640, 480, 877, 658},
                        {7, 5, 23, 17},         {5, 7, 5, 7},          {1, 1, 9, 4},          {9, 4, 1, 1},
                        {333, 97, 500, 40},     {17, 300, 17, 29},     {300, 17, 299, 18},    {2000, 3, 61, 1},
                        {3, 2000, 1, 333},      {61, 1, 2000, 3}};
  struct Kind {
    std::uint32_t bits;
    bool grey;
  };
  for (const Kind kind : {Kind{24, false}, Kind{8, true}, Kind{8, false}, Kind{4, false}, Kind{1, false}}) {
    for (const Case& c : cases) {
      HDIB source;
      ASSERT_EQ(CreateDIB(&source, c.from_w, c.from_h, kind.bits, kind.grey, 0, 0, 0), kOk);
      DibAccess access(source);
      // Seeded from the case itself, so a failing size and depth gives the same picture on the
      // next run.
      std::mt19937 random(c.from_w * 7 + c.to_w + kind.bits);
      for (std::uint32_t y = 0; y < c.from_h; ++y)
        for (std::size_t i = 0; i < access.layout().stride; ++i) access.row(y)[i] = static_cast<std::uint8_t>(random());
      HDIB ours;
      ASSERT_EQ(ResizeDIB(source, &ours, c.to_w, c.to_h), kOk);
      const HDIB theirs = ReferenceResize(source, c.to_w, c.to_h);
      EXPECT_TRUE(ours == theirs) << c.from_w << "x" << c.from_h << " to " << c.to_w << "x" << c.to_h << " at "
                                  << kind.bits << " bits" << (kind.grey ? " grey" : "");
    }
  }
}

}  // namespace
}  // namespace imageeditor
