/*
 * Tests the region fill BuildColorMatchRegion and the selection step MagicWandSelect. Picture
 * turns rows of digits into an image and MaskRows turns a mask back into rows of '#' and '.', so
 * regions are compared as text. The fill is held against hand-drawn regions, against the queue
 * fill in Reference on random pictures, and against a Python library where that is installed. The
 * selection test works on a document instead, because there the tolerance comes from the settings
 * and the result is a cropped rectangle with its own mask.
 */
#include "imageeditor/paint/magic_wand.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/tests/peer_tools.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

// An image from rows of characters: '0'-'9' pick colour-table indices (or
// grey levels × 25 at 24 bits).
HDIB Picture(const std::vector<std::string>& rows, std::uint32_t bits) {
  HDIB dib;
  // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
  // function returning HDIB. The width is taken from the first row, so the rows must be of equal
  // length and there must be at least one.
  EXPECT_EQ(CreateDIB(&dib, rows[0].size(), rows.size(), bits, false, 0, 0, 0), kOk);
  DibAccess a(dib);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      // At 24 bits '3' becomes grey 75 and '9' becomes 225, so a single digit cannot overflow the
      // byte. A 1-bit picture can hold only the digits 0 and 1.
      const int v = rows[y][x] - '0';
      if (bits == 24)
        for (int c = 0; c < 3; ++c) a.row(y)[3 * x + c] = static_cast<std::uint8_t>(v * 25);
      else
        SetRowIndex(a.row(y), x, bits, v);
    }
  return dib;
}

std::vector<std::string> MaskRows(const HDIB& mask) {
  DibAccess a(const_cast<HDIB&>(mask));
  std::vector<std::string> rows;
  for (std::uint32_t y = 0; y < a.height(); ++y) {
    std::string row;
    // '?' stands for a partly selected pixel. It occurs in no expected region, so a mask value
    // other than 0 and 255 fails the comparison.
    for (std::uint32_t x = 0; x < a.width(); ++x)
      row += a.row(y)[x] == 255 ? '#' : a.row(y)[x] == 0 ? '.' : '?';
    rows.push_back(row);
  }
  return rows;
}

// A plain breadth-first 4-connected region of pixels equal to the seed's.
std::vector<std::string> Reference(const HDIB& image, int sx, int sy) {
  const DibLayout l = LayoutOf(image);
  const int w = l.width, h = l.height;
  std::vector<std::string> rows(h, std::string(w, '.'));
  // Neighbours must equal this value exactly, so the result can stand in only for fills made with
  // tolerance 0.
  const std::uint32_t seed = GetDIBPixelColor(sx, sy, image);
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  // The seed is marked before the loop, and a neighbour at the moment it is queued. No pixel can
  // then enter the queue twice, and the loop ends after at most w × h turns.
  rows[sy][sx] = '#';
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || rows[ny][nx] == '#') continue;
      if (GetDIBPixelColor(nx, ny, image) != seed) continue;
      rows[ny][nx] = '#';
      queue.push_back({nx, ny});
    }
  }
  return rows;
}

TEST(MagicWand, RegionsOfSmallPictures) {
  // In the second case the seed (2, 2) lies in a pocket: the region leaves it downwards, runs left
  // along row 3, up column 0, along row 0 and down column 4 to (4, 4). In the last case grey 50 is
  // 25 from its neighbour but 50 from the seed, and stays out at tolerance 30: the distance is
  // measured from the seed, not from pixel to pixel.
  struct Case {
    std::vector<std::string> picture;
    std::uint32_t bits;
    int x, y, tolerance;
    std::vector<std::string> region;
  } cases[] = {
      // Diagonal neighbours alone do not join.
      {{"100", "010", "001"}, 8, 0, 0, 0, {"#..", "...", "..."}},
      // Around corners and into pockets on both sides of the seed's row.
      {{"00000", "01110", "01010", "00010", "11110"}, 24, 2, 2, 0,
       {"#####", "#...#", "#.#.#", "###.#", "....#"}},
      {{"00000", "01110", "01010", "00010", "11110"}, 4, 0, 4, 0,
       {".....", ".###.", ".#.#.", "...#.", "####."}},
      // 1 bit: equal bits only, whatever the tolerance.
      {{"0101", "0001"}, 1, 0, 0, 200, {"#.#.", "###."}},
      // A tolerance takes in near greys at 24 bits (25 apart).
      {{"0120", "0000"}, 24, 0, 0, 30, {"##.#", "####"}},
  };
  for (const Case& c : cases) {
    HDIB image = Picture(c.picture, c.bits);
    HDIB mask;
    ASSERT_EQ(BuildColorMatchRegion(c.x, c.y, image, &mask, 0, c.tolerance), kOk);
    EXPECT_EQ(MaskRows(mask), c.region) << c.bits << " bits";
  }
}

TEST(MagicWand, RandomPicturesMatchABreadthFirstFill) {
  // The fixed seed gives the same pictures on each run, so a reported round can be repeated.
  std::mt19937 random(118);
  for (int round = 0; round < 60; ++round) {
    // Sixty rounds over four depths give fifteen pictures per depth. Sizes start at 1, so single
    // rows and columns can occur too.
    const std::uint32_t bits = std::vector<std::uint32_t>{1, 4, 8, 24}[round % 4];
    const int w = 1 + random() % 40, h = 1 + random() % 30;
    std::vector<std::string> rows(h, std::string(w, '0'));
    for (auto& row : rows)
      for (char& ch : row) ch = static_cast<char>('0' + random() % (bits == 1 ? 2 : 3));
    HDIB image = Picture(rows, bits);
    const int sx = random() % w, sy = random() % h;
    HDIB mask;
    ASSERT_EQ(BuildColorMatchRegion(sx, sy, image, &mask, 0, 0), kOk);
    ASSERT_EQ(MaskRows(mask), Reference(image, sx, sy)) << "round " << round;
  }
}

TEST(MagicWand, RaggedRegionsAreSelectedWhole) {
  // Holes on every odd column of every odd row: thousands of pending spans
  // per row. Everything but the holes is one region.
  const int w = 3001, h = 1201;
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, w, h, 8, true, 0, 0, 0), kOk);
  DibAccess a(image);
  for (int y = 1; y < h; y += 2)
    for (int x = 1; x < w; x += 2) a.row(y)[x] = 9;
  HDIB mask;
  // The seed is (1500, 600), even in both coordinates, so it is not itself a hole.
  ASSERT_EQ(BuildColorMatchRegion(w / 2, h / 2, image, &mask, 0, 0), kOk);
  DibAccess m(mask);
  long selected = 0, wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool hole = x % 2 == 1 && y % 2 == 1;
      selected += m.row(y)[x] == 255;
      // Counts errors both ways: a hole that was selected and a pixel outside the holes that was
      // missed.
      wrong += (m.row(y)[x] == 255) == hole;
    }
  EXPECT_EQ(wrong, 0);
  // The integer halves count the odd columns and rows: 3001 × 1201 − 1500 × 600 = 2704201 selected
  // pixels.
  EXPECT_EQ(selected, static_cast<long>(w) * h - static_cast<long>(w / 2) * (h / 2));
}

TEST(MagicWand, RefusesBadArguments) {
  // Column 2 is one past the last of a two-column image. The mask handle is shared by the refused
  // calls and must still be null at the end.
  HDIB image = Picture({"00", "00"}, 8), mask;
  EXPECT_EQ(BuildColorMatchRegion(0, 0, image, nullptr, 0, 0), kBadArgument);
  EXPECT_EQ(BuildColorMatchRegion(2, 0, image, &mask, 0, 0), kBadArgument);
  EXPECT_EQ(BuildColorMatchRegion(0, -1, image, &mask, 0, 0), kBadArgument);
  EXPECT_EQ(BuildColorMatchRegion(0, 0, HDIB(), &mask, 0, 0), kBadArgument);
  EXPECT_FALSE(mask);
}

// The region against scikit-image's flood (connectivity 1, tolerance 0).
TEST(MagicWand, MatchesTheFloodOfScikitImage) {
  if (imageeditor::testing::RunCommand("/usr/bin/python3 -c 'import skimage' 2>/dev/null && echo yes") !=
      "yes\n")
    GTEST_SKIP() << "python3-skimage is not installed";
  imageeditor::testing::ScratchFolder scratch;
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    const int w = 20 + random() % 30, h = 10 + random() % 30;
    std::vector<std::string> rows(h, std::string(w, '0'));
    for (auto& row : rows)
      for (char& ch : row) ch = static_cast<char>('0' + random() % 3);
    const int sx = random() % w, sy = random() % h;
    const std::string input = (scratch.path() / "picture.txt").string();
    {
      // The inner block closes the stream, so the picture is on disk before the Python process
      // opens it.
      std::ofstream out(input);
      for (const auto& row : rows) out << row << "\n";
    }
    // The array is indexed row first, so y (argument 3) goes before x (argument 2) in the seed.
    const std::string script =
        "import sys, numpy as np\n"
        "from skimage.segmentation import flood\n"
        "a = np.array([[int(c) for c in l.strip()] for l in open(sys.argv[1]) if l.strip()])\n"
        "m = flood(a, (int(sys.argv[3]), int(sys.argv[2])), connectivity=1, tolerance=0)\n"
        "print('\\n'.join(''.join('#' if v else '.' for v in r) for r in m))\n";
    const std::string script_path = (scratch.path() / "flood.py").string();
    std::ofstream(script_path) << script;
    const std::string peer = imageeditor::testing::RunCommand(
        "/usr/bin/python3 " + script_path + " " + input + " " + std::to_string(sx) + " " +
        std::to_string(sy));
    HDIB mask;
    ASSERT_EQ(BuildColorMatchRegion(sx, sy, Picture(rows, 24), &mask, 0, 0), kOk);
    std::string ours;
    // The newline after the last row matches the one Python's print adds.
    for (const auto& row : MaskRows(mask)) ours += row + "\n";
    EXPECT_EQ(ours, peer) << "round " << round;
  }
}

class WandSelectTest : public imageeditor::testing::QrxDocTest {};

TEST_F(WandSelectTest, CropsToTheRegionAndSmooths) {
  auto doc = std::make_unique<CQRXDoc>(app_, &host_);
  doc->image = Picture({"00000", "00000", "00300", "00000", "00000"}, 24);
  doc->UpdateImageState();
  // One handle serves the calls that follow, so each has to replace the mask left by the one
  // before: 1 × 1 first, then 3 × 3.
  HDIB mask;
  // Without smoothing a one-pixel island is a 1 × 1 selection.
  EXPECT_EQ(MagicWandSelect(2, 2, &mask, *doc, 0), (DibRect{2, 2, 3, 3}));
  EXPECT_EQ(MaskRows(mask), std::vector<std::string>{"#"});
  // One pass (amounts 1 to 3): 255 / 9 = 28 on the pixel and its neighbours.
  for (int amount : {1, 2, 3}) {
    EXPECT_EQ(MagicWandSelect(2, 2, &mask, *doc, amount), (DibRect{1, 1, 4, 4}));
    DibAccess m(mask);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(m.row(y)[x], 28) << amount;
  }
  // Two passes spread the island further.
  EXPECT_EQ(MagicWandSelect(2, 2, &mask, *doc, 4), (DibRect{0, 0, 5, 5}));
  // The tolerance comes from the settings: 75 apart joins.
  profile_.WriteInt("MagicWand", "Tolerance", 100);
  // The seed is the grey 75 island and the rest is 0, so a tolerance of 100 takes in the full 5 ×
  // 5 image.
  EXPECT_EQ(MagicWandSelect(2, 2, &mask, *doc, 0), (DibRect{0, 0, 5, 5}));
  // A seed outside the image is reported and selects nothing.
  messages_.Clear();
  EXPECT_EQ(MagicWandSelect(9, 9, &mask, *doc, 0), DibRect{});
  EXPECT_EQ(messages_.messages.size(), 1u);
}

}  // namespace
}  // namespace imageeditor::paint
