/*
 * Builds small gradient pictures with the four gradient functions and reads single pixels back to
 * check where the two colours land, how they blend and which arguments are refused. The tests
 * share two fixed colours and a pixel reader that counts rows from the bottom, so the expected
 * positions below follow stored order rather than screen order. Later tests cover the helpers
 * around drawing: turning a percentage into an origin pixel and matching colours to a palette.
 */
#include "imageeditor/tools/gradients.h"

#include <gtest/gtest.h>

namespace imageeditor {
namespace {

// Red and green fall from the first colour to the second (200 to 0, 100 to 20) while blue rises
// (40 to 240), so a blend is tested in both directions at once.
constexpr RgbColour kFirst{200, 100, 40};
constexpr RgbColour kSecond{0, 20, 240};

// Pixel at column c, row r counted from the bottom row as stored.
RgbColour At(const HDIB& dib, int c, int r) {
  // The cast is needed because DibAccess takes a non-const handle; the pixels are only read here.
  // Its rows count from the other end, hence height - 1 - r.
  DibAccess a(const_cast<HDIB&>(dib));
  const std::uint8_t* p = a.row(a.height() - 1 - r) + 3 * c;
  // A 24-bit pixel is stored blue, green, red, so the bytes are taken in reverse.
  return {p[2], p[1], p[0]};
}

// Accepts the bounds in either order and includes both ends, which blue needs because its first
// value is the smaller one.
bool Between(std::uint8_t v, std::uint8_t a, std::uint8_t b) {
  return v >= std::min(a, b) && v <= std::max(a, b);
}

TEST(Gradients, MakeA24BitPictureWithoutColourTable) {
  HDIB out;
  ASSERT_EQ(LinearGradient(7, 3, &out, kFirst, kSecond, 0), kOk);
  const DibLayout l = LayoutOf(out);
  EXPECT_TRUE(l.valid);
  EXPECT_EQ(l.bits, 24u);
  EXPECT_EQ(l.colours, 0u);
  // Offset 20 of the header holds the image size: 7 pixels take 21 bytes, padded to 24, times 3
  // rows gives 72.
  EXPECT_EQ(ReadLe32(out.data() + 20), 24u * 3);  // rows padded to 4 bytes
  EXPECT_EQ(out.size(), kDibHeaderSize + 24u * 3);
  // The unary plus turns the captureless lambdas into plain function pointers of one type, without
  // which the braced list could not be deduced. Between them they pass a zero width, a zero height
  // and both at once.
  for (auto build : {+[](HDIB* o) { return LinearGradient(0, 3, o, kFirst, kSecond, 0); },
                     +[](HDIB* o) { return RectangularGradient(3, 0, 0, 0, o, kFirst, kSecond); },
                     +[](HDIB* o) { return CircularGradient(0, 0, 0, 0, o, kFirst, kSecond); },
                     +[](HDIB* o) { return RadialGradient(5, 0, 0, 0, o, kFirst, kSecond); }}) {
    HDIB none;
    EXPECT_EQ(build(&none), kBadArgument);
    EXPECT_FALSE(none);
  }
  EXPECT_EQ(LinearGradient(3, 3, nullptr, kFirst, kSecond, 0), kBadArgument);
}

TEST(Gradients, LinearDirectionsPutTheFirstColourWhereTheDirectionComesFrom) {
  // Each direction: where the first colour lies (column, row from the
  // bottom) for every pixel of that edge, and the opposite edge's second.
  struct Case {
    int direction;
    bool rows;     // the colour changes from row to row
    bool reverse;  // the first colour on the top or right
  };
  const Case cases[] = {{0, true, false}, {90, false, false}, {180, true, true},
                        {270, false, true}};
  const int w = 12, h = 10;
  for (const Case& c : cases) {
    HDIB out;
    ASSERT_EQ(LinearGradient(w, h, &out, kFirst, kSecond, c.direction), kOk);
    for (int k = 0; k < (c.rows ? w : h); ++k) {
      // Index of the starting edge along the axis on which the colour changes, while k walks along
      // the edge. For direction 180 this gives near = 9 and far = 0, so the first colour is
      // expected in the top row.
      const int near = c.reverse ? (c.rows ? h : w) - 1 : 0;
      const int far = c.reverse ? 0 : (c.rows ? h : w) - 1;
      EXPECT_EQ(c.rows ? At(out, k, near) : At(out, near, k), kFirst) << c.direction << " " << k;
      EXPECT_EQ(c.rows ? At(out, k, far) : At(out, far, k), kSecond) << c.direction << " " << k;
    }
  }
}

TEST(Gradients, LinearDiagonalRunsCornerToCornerSymmetrically) {
  HDIB out;
  ASSERT_EQ(LinearGradient(10, 10, &out, kFirst, kSecond, 45), kOk);
  EXPECT_EQ(At(out, 0, 0), kFirst);
  EXPECT_EQ(At(out, 9, 9), kSecond);
  // On a square picture the 45 degree line is the mirror axis, so swapping column and row must
  // give the same colour exactly, rounding included.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) EXPECT_EQ(At(out, c, r), At(out, r, c));
}

TEST(Gradients, LinearStaysBetweenTheColoursForEveryDirectionAndOddSides) {
  // Odd sides, even sides, a single column and a single row: the centre falls on a pixel or
  // between two, and one axis may have no extent at all.
  for (auto [w, h] : {std::pair{41, 31}, std::pair{40, 30}, std::pair{1, 17}, std::pair{17, 1}}) {
    for (int direction = 0; direction < 360; ++direction) {
      HDIB out;
      ASSERT_EQ(LinearGradient(w, h, &out, kFirst, kSecond, direction), kOk);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
          const RgbColour p = At(out, c, r);
          // A blend weight slightly outside its range would overshoot an end colour or wrap round
          // in the 8-bit channel; either shows up here as a channel outside its two ends.
          ASSERT_TRUE(Between(p.red, kFirst.red, kSecond.red) &&
                      Between(p.green, kFirst.green, kSecond.green) &&
                      Between(p.blue, kFirst.blue, kSecond.blue))
              << w << "x" << h << " direction " << direction << " at " << c << "," << r;
        }
    }
  }
}

TEST(Gradients, RectangularFallsOffFromTheOriginToTheEdges) {
  HDIB out;
  ASSERT_EQ(RectangularGradient(9, 9, 4, 4, &out, kFirst, kSecond), kOk);
  EXPECT_EQ(At(out, 4, 4), kFirst);
  for (auto [c, r] : {std::pair{0, 0}, std::pair{8, 0}, std::pair{0, 8}, std::pair{8, 8}})
    EXPECT_EQ(At(out, c, r), kSecond) << c << "," << r;
  // Compares pixels lying opposite each other through the centre (4, 4), such as (1, 2) and (7,
  // 6).
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(At(out, c, r), At(out, 8 - c, 8 - r));
  // Off-centre origins on either half fill every pixel between the colours.
  for (auto [ox, oy] : {std::pair{1, 2}, std::pair{10, 5}, std::pair{0, 0}, std::pair{11, 7}}) {
    // The handle still holds the previous picture, so this also checks that a builder replaces
    // what it is given.
    ASSERT_EQ(RectangularGradient(12, 8, ox, oy, &out, kFirst, kSecond), kOk);
    EXPECT_EQ(At(out, ox, oy), kFirst);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 12; ++c) ASSERT_TRUE(Between(At(out, c, r).red, 0, 200));
  }
}

TEST(Gradients, OneColumnAndOnePixelAreasDoNotDivideByZero) {
  HDIB out;
  // One column: the rows alone give the weight.
  ASSERT_EQ(RectangularGradient(1, 5, 0, 2, &out, kFirst, kSecond), kOk);
  EXPECT_EQ(At(out, 0, 2), kFirst);
  // Rows 0 and 4 both lie two rows from the origin at row 2, so they must match, and the next
  // check makes sure they have moved away from the first colour.
  EXPECT_EQ(At(out, 0, 0), At(out, 0, 4));
  EXPECT_NE(At(out, 0, 0), kFirst);
  // One pixel: the first colour.
  for (auto build : {&RectangularGradient, &CircularGradient, &RadialGradient}) {
    ASSERT_EQ(build(1, 1, 0, 0, &out, kFirst, kSecond), kOk);
    EXPECT_EQ(At(out, 0, 0), kFirst);
  }
  ASSERT_EQ(LinearGradient(1, 1, &out, kFirst, kSecond, 0), kOk);
  EXPECT_EQ(At(out, 0, 0), kFirst);
}

TEST(Gradients, CircularFromACornerReachesTheSecondColourOnlyAtTheOppositeCorner) {
  HDIB out;
  ASSERT_EQ(CircularGradient(10, 8, 0, 0, &out, kFirst, kSecond), kOk);
  EXPECT_EQ(At(out, 0, 0), kFirst);
  // Comparing two truth values tests both ways: (9, 7) must be the second colour, and no other
  // pixel may reach it, even by rounding.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 10; ++c)
      EXPECT_EQ(At(out, c, r) == kSecond, c == 9 && r == 7) << c << "," << r;
  // Circles: equal distances, equal colours.
  ASSERT_EQ(CircularGradient(11, 11, 5, 5, &out, kFirst, kSecond), kOk);
  // From the centre (5, 5) these offsets are (3, 4) and (4, 3), and the next line's is (5, 0); all
  // have length 5.
  EXPECT_EQ(At(out, 8, 9), At(out, 9, 8));  // 3,4 and 4,3 away
  EXPECT_EQ(At(out, 8, 9), At(out, 10, 5));  // 5 away
}

TEST(Gradients, RadialSweepsFromBelowToAboveSymmetricAboutTheOriginColumn) {
  HDIB out;
  // Channels divisible by four make the quarter blends whole numbers, so exact comparison does not
  // depend on rounding.
  const RgbColour first{200, 120, 40}, second{0, 0, 0};  // quarter steps 50, 30, 10
  ASSERT_EQ(RadialGradient(11, 9, 5, 4, &out, first, second), kOk);
  // Starts at 1 because the origin column would only be compared with itself; d = 5 reaches the
  // outer columns 0 and 10.
  for (int r = 0; r < 9; ++r)
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(At(out, 5 - d, r), At(out, 5 + d, r)) << d << "," << r;
  EXPECT_EQ(At(out, 5, 0), second);  // straight below
  EXPECT_EQ(At(out, 5, 8), first);   // straight above
  EXPECT_EQ(At(out, 5, 4), first);   // the origin counts as above
  EXPECT_EQ(At(out, 0, 4), (RgbColour{100, 60, 20}));  // level: halfway
  // Pixel (1, 0) is 4 left and 4 below the origin, a quarter of the sweep up from straight below,
  // so a quarter of the first colour remains: 200 / 4 = 50.
  EXPECT_EQ(At(out, 1, 0), (RgbColour{50, 30, 10}));   // 45 degrees below
  EXPECT_EQ(At(out, 1, 8), (RgbColour{150, 90, 30}));  // 45 degrees above
}

TEST(Gradients, OriginPerCentBecomesAPixelInsideTheArea) {
  EXPECT_EQ(GradientOriginPixel(50, 9), 4);
  // A full 100 per cent must give the last pixel, 8, since 9 would lie outside the area. Values
  // beyond either end, such as 250 and -3, are held to 8 and 0.
  EXPECT_EQ(GradientOriginPixel(100, 9), 8);
  EXPECT_EQ(GradientOriginPixel(0, 9), 0);
  EXPECT_EQ(GradientOriginPixel(250, 9), 8);
  EXPECT_EQ(GradientOriginPixel(-3, 9), 0);
}

TEST(Gradients, ColoursOnAPaletteImageBecomeItsNearestEntries) {
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 2, 2, 8, true, 0, 0, 0), kOk);
  RgbColour a{200, 100, 40}, b{3, 5, 250};
  // Both colours are replaced in place. The palette here is grey, so a match shows itself by equal
  // channels, whichever entry was nearest.
  MatchGradientColours(&grey, &a, &b);
  EXPECT_EQ(a.red, a.green);
  EXPECT_EQ(a.green, a.blue);
  EXPECT_EQ(b.red, b.blue);
  HDIB colour;
  ASSERT_EQ(CreateDIB(&colour, 2, 2, 24, false, 0, 0, 0), kOk);
  RgbColour c = kFirst, d = kSecond;
  // A 24-bit picture has no palette to match against, so both colours must come back untouched.
  MatchGradientColours(&colour, &c, &d);
  EXPECT_EQ(c, kFirst);
  EXPECT_EQ(d, kSecond);
}

}  // namespace
}  // namespace imageeditor
