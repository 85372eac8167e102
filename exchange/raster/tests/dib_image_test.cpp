/*
 * Checks CDibImage from the outside with GoogleTest: size rules, pixel access at each bit count,
 * conversion between counts, BMP reading and writing, file saving and palettes made from an image.
 * MakeBmp, Put16, Put32 and Bytes build BMP bytes by hand, so that the reader and writer are
 * compared with data they did not make, and U32At picks header numbers out of what was written. A
 * test usually calls Create or ReadBmp first, changes rows or table entries directly, and then
 * looks at the pixels or the saved bytes. Many tests reuse one image, so a later step depends on
 * the Create before it.
 */
#include "exchange/raster/dib_image.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace exchange::raster {
namespace {

namespace fs = std::filesystem;

// Appends the low byte first, as BMP headers store their numbers: 54 becomes 36 00 00 00 in hex.
// The cast to char keeps just the low eight bits of each shifted value.
void Put32(std::string* s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string* s, std::uint16_t v) {
  s->push_back(static_cast<char>(v));
  s->push_back(static_cast<char>(v >> 8));
}

// A BMP made by hand: file header, an info header of `info_size` bytes
// (its tail zero), the given table and rows.
std::string MakeBmp(int width, int height, int bits, const std::string& table, const std::string& rows,
                    std::uint32_t info_size = 40, std::uint32_t compression = 0,
                    std::uint32_t colors_used = 0) {
  std::string s = "BM";
  // The rows start after the 14-byte file header, the info header and the table. A 24-bit image
  // with a 40-byte info header gives 54; with 24 bytes of rows the file size written next is 78.
  const std::uint32_t offset = 14 + info_size + static_cast<std::uint32_t>(table.size());
  Put32(&s, offset + static_cast<std::uint32_t>(rows.size()));
  Put32(&s, 0);
  Put32(&s, offset);
  Put32(&s, info_size);
  Put32(&s, static_cast<std::uint32_t>(width));
  // A negative height keeps its bit pattern through the cast (-2 becomes 0xFFFFFFFE), which lets
  // the same helper build the top-down file that must be refused.
  Put32(&s, static_cast<std::uint32_t>(height));
  Put16(&s, 1);
  Put16(&s, static_cast<std::uint16_t>(bits));
  Put32(&s, compression);
  Put32(&s, static_cast<std::uint32_t>(rows.size()));
  Put32(&s, 2834);
  Put32(&s, 2834);
  Put32(&s, colors_used);
  Put32(&s, 0);
  // The tail of a larger header: masks and colour space, made non-zero so
  // that it shows if it ever lands in the colour table.
  for (std::uint32_t i = 40; i < info_size; ++i) s.push_back('\x7f');
  return s + table + rows;
}

// Takes ints so that byte values above 127 can be listed without a narrowing error where char is
// signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Each char goes through uint8_t first, or a byte such as 0xFF would be sign-extended and fill the
// higher bits. The top byte is widened to 32 unsigned bits before its shift by 24.
std::uint32_t U32At(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

TEST(DibImageRules, RowBytesAndTableEntries) {
  // Rows are padded to a multiple of four bytes: 5 pixels of 16 bits need 10 bytes and take 12,
  // and 33 pixels of 1 bit need 5 bytes and take 8.
  struct Case { int width, bits, row_bytes; } cases[] = {
      {1, 1, 4}, {1, 4, 4}, {1, 8, 4}, {1, 24, 4}, {3, 24, 12}, {33, 1, 8}, {3, 32, 12}, {5, 16, 12}};
  for (const Case& c : cases)
    EXPECT_EQ(CDibImage::GetRowBytes(c.width, c.bits), c.row_bytes) << c.width << "x" << c.bits;
  // Three outcomes are kept apart: the number of entries, 0 for a valid bit count that has no
  // table, and -1 for a bit count that is not supported.
  struct Entries { int bits, entries; } entries[] = {
      {1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}, {2, -1}, {0, -1}, {48, -1}};
  for (const Entries& e : entries) EXPECT_EQ(CDibImage::GetColorTableEntries(e.bits), e.entries) << e.bits;
}

TEST(DibImageRules, CreateAndCopy) {
  CDibImage image;
  ASSERT_TRUE(image.Create(3, 2, 8));
  EXPECT_EQ(image.row_bytes(), 4);
  EXPECT_EQ(image.color_table_entries(), 256);
  // The header block includes the colour table: 40 bytes plus 256 entries of four bytes each.
  EXPECT_EQ(image.header().size(), 40u + 1024u);
  EXPECT_EQ(image.header_field(20), 8);  // image size
  EXPECT_EQ(image.x_pixels_per_metre(), 2834);
  image.set_table_color(5, {1, 2, 3});
  // Stored row 1 of a two-row image is its top row, so this byte is what GetPixel(2, 0) reads from
  // the copy below, through table entry 5.
  image.stored_row(1)[2] = 5;
  CDibImage copy;
  ASSERT_TRUE(copy.CopyFrom(&image));
  PixelColor c;
  ASSERT_TRUE(copy.GetPixel(2, 0, &c));
  EXPECT_EQ(c, (PixelColor{1, 2, 3, 0}));
  EXPECT_TRUE(copy.palette().empty());  // the palette is not copied
  // A refused copy empties the destination instead of leaving the earlier copy in it. A refused
  // Create does the same below.
  EXPECT_FALSE(copy.CopyFrom(nullptr));
  EXPECT_TRUE(copy.empty());
  for (int bits : {2, 0, 48}) EXPECT_FALSE(image.Create(3, 2, bits)) << bits;
  EXPECT_TRUE(image.empty());
  EXPECT_FALSE(image.Create(0, 2, 24));
  EXPECT_FALSE(image.Create(70000, 1, 24));
}

TEST(DibImageRules, FitRect) {
  // The image is scaled to fit and centred. 200 by 100 in a square of 100 becomes 100 by 50, which
  // leaves a margin of 25 above and below.
  struct Case { int w, h; view::PixelRect in, out; } cases[] = {
      {200, 100, {0, 0, 100, 100}, {0, 25, 100, 75}},
      {100, 200, {0, 0, 100, 100}, {25, 0, 75, 100}},
      {100, 100, {10, 10, 60, 60}, {10, 10, 60, 60}},
      {3, 1, {0, 0, 10, 10}, {0, 3, 10, 7}},  // margin 3.33 truncated
  };
  for (const Case& c : cases) {
    CDibImage image;
    ASSERT_TRUE(image.Create(c.w, c.h, 24));
    view::PixelRect r = c.in;
    image.FitRect(&r);
    EXPECT_EQ(r, c.out) << c.w << "x" << c.h;
  }
  CDibImage empty;
  view::PixelRect r{0, 0, 10, 10};
  empty.FitRect(&r);
  EXPECT_EQ(r, (view::PixelRect{0, 0, 10, 10}));
}

TEST(DibImagePixels, TopDownAddressingAndEveryBitCount) {
  CDibImage image;
  ASSERT_TRUE(image.Create(2, 2, 24));
  // Rows are stored bottom first and a 24-bit pixel as blue, green, red. Byte 0 of stored row 1 is
  // therefore the blue of the top-left pixel, and byte 2 of row 0 the red of the bottom-left one.
  image.stored_row(1)[0] = 10;  // top-left blue
  image.stored_row(0)[2] = 20;  // bottom-left red
  PixelColor c;
  ASSERT_TRUE(image.GetPixel(0, 0, &c));
  EXPECT_EQ(c, (PixelColor{0, 0, 10, 0}));
  ASSERT_TRUE(image.GetRowPixel(0, 0, &c));
  EXPECT_EQ(c, (PixelColor{20, 0, 0, 0}));
  EXPECT_FALSE(image.GetPixel(2, 0, &c));
  EXPECT_FALSE(image.GetPixel(0, -1, &c));
  EXPECT_FALSE(image.SetPixel(0, 2, {}));

  // 16 bits read as 5-5-5: 0x7FFF is (248, 248, 248).
  ASSERT_TRUE(image.Create(1, 1, 16));
  image.stored_row(0)[0] = 0xFF;
  image.stored_row(0)[1] = 0x7F;
  ASSERT_TRUE(image.GetPixel(0, 0, &c));
  EXPECT_EQ(c, (PixelColor{248, 248, 248, 0}));
  image.stored_row(0)[0] = 0x1F;  // blue only
  image.stored_row(0)[1] = 0x00;
  ASSERT_TRUE(image.GetPixel(0, 0, &c));
  EXPECT_EQ(c, (PixelColor{0, 0, 248, 0}));
  ASSERT_TRUE(image.SetPixel(0, 0, {255, 8, 7, 0}));
  // Each channel loses its low three bits: 255, 8 and 7 become 31, 1 and 0. Packed as 5-5-5 that
  // is 0x7C20, stored low byte first.
  EXPECT_EQ(image.stored_row(0)[0], 0x20);  // 11111 00001 00000
  EXPECT_EQ(image.stored_row(0)[1], 0x7C);

  // 1 bit reads the table (not always white).
  ASSERT_TRUE(image.Create(9, 1, 1));
  image.set_table_color(0, {10, 20, 30});
  image.set_table_color(1, {200, 210, 220});
  // The leftmost pixel of a byte is its highest bit, so pixel 8 is the top bit of the second byte,
  // and pixel 7 is the lowest bit of the first, still 0.
  image.stored_row(0)[1] = 0x80;  // pixel 8
  ASSERT_TRUE(image.GetRowPixel(8, 0, &c));
  EXPECT_EQ(c, (PixelColor{200, 210, 220, 0}));
  ASSERT_TRUE(image.GetRowPixel(7, 0, &c));
  EXPECT_EQ(c, (PixelColor{10, 20, 30, 0}));

  // 32 bits keep the fourth byte.
  ASSERT_TRUE(image.Create(1, 1, 32));
  ASSERT_TRUE(image.SetPixel(0, 0, {1, 2, 3, 4}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.bits()), 4), Bytes({3, 2, 1, 4}));
  ASSERT_TRUE(image.GetPixel(0, 0, &c));
  EXPECT_EQ(c, (PixelColor{1, 2, 3, 4}));
}

TEST(DibImagePixels, IndexedSetPixelUsesPaletteAndTouchesOnlyItsBits) {
  CDibImage image;
  ASSERT_TRUE(image.Create(2, 1, 8));
  EXPECT_TRUE(image.SetPixel(0, 0, {255, 0, 0, 0}));  // no palette: nothing stored
  EXPECT_EQ(image.stored_row(0)[0], 0);

  ASSERT_TRUE(image.Create(3, 1, 4));
  for (int i = 0; i < 16; ++i) image.set_table_color(i, {static_cast<std::uint8_t>(i * 17), 0, 0});
  ASSERT_TRUE(image.MakeColorTablePalette());
  image.stored_row(0)[0] = 0xAB;
  // Entry i has red 17 * i, so red 88 is nearest to entry 5 (85). Pixel 1 is the low half of the
  // byte: 0xAB becomes 0xA5 and the neighbour's A stays.
  ASSERT_TRUE(image.SetPixel(1, 0, {5 * 17 + 3, 0, 0, 0}));
  EXPECT_EQ(image.stored_row(0)[0], 0xA5);
  ASSERT_TRUE(image.SetPixel(0, 0, {255, 0, 0, 0}));
  EXPECT_EQ(image.stored_row(0)[0], 0xF5);

  ASSERT_TRUE(image.Create(8, 1, 1));
  image.set_table_color(1, {255, 255, 255});
  image.MakeColorTablePalette();
  ASSERT_TRUE(image.SetPixel(3, 0, {250, 250, 250, 0}));
  EXPECT_EQ(image.stored_row(0)[0], 0x10);
}

TEST(DibImageConvert, NearestColourOfThePalette) {
  CDibImage image;
  ASSERT_TRUE(image.Create(3, 1, 24));
  image.SetPixel(0, 0, {250, 10, 10, 0});
  image.SetPixel(1, 0, {10, 10, 240, 0});
  image.SetPixel(2, 0, {0, 0, 0, 0});
  // The palette is shorter than the 256-entry table on purpose: the entries from 236 on must come
  // out black, not hold leftovers.
  Palette palette(236, PaletteColor{0, 0, 0});
  palette[1] = {255, 0, 0};
  palette[2] = {0, 0, 255};
  ASSERT_TRUE(image.ConvertBitCount(8, &palette));
  EXPECT_EQ(image.bit_count(), 8);
  EXPECT_EQ(image.row_bytes(), 4);
  EXPECT_EQ(image.header_field(20), 4);
  EXPECT_EQ(image.stored_row(0)[0], 1);
  EXPECT_EQ(image.stored_row(0)[1], 2);
  EXPECT_EQ(image.stored_row(0)[2], 0);
  EXPECT_EQ(image.table_color(1), (PaletteColor{255, 0, 0}));
  for (int i = 236; i < 256; ++i) EXPECT_EQ(image.table_color(i), (PaletteColor{0, 0, 0})) << i;

  // Back to 24 bits by the table; and 8 bits without a palette are refused.
  ASSERT_TRUE(image.ConvertBitCount(24, nullptr));
  PixelColor c;
  image.GetPixel(1, 0, &c);
  // The pixel was (10, 10, 240) before it was reduced to index 2. Going back to 24 bits gives the
  // palette's blue, not the first colour.
  EXPECT_EQ(c, (PixelColor{0, 0, 255, 0}));
  EXPECT_FALSE(image.ConvertBitCount(8, nullptr));
  EXPECT_FALSE(image.ConvertBitCount(2, &palette));
  EXPECT_EQ(image.bit_count(), 24);

  ASSERT_TRUE(image.ConvertBitCount(1, nullptr));
  EXPECT_EQ(image.stored_row(0)[0], 0x00);  // red, blue and black are all nearer black
  ASSERT_TRUE(image.ConvertBitCount(16, nullptr));
  image.GetPixel(0, 0, &c);
  EXPECT_EQ(c, (PixelColor{0, 0, 0, 0}));
}

// ---- BMP ----

TEST(DibImageBmp, WrittenByteForByte) {
  CDibImage image;
  ASSERT_TRUE(image.Create(3, 2, 24));
  for (int i = 0; i < 24; ++i) image.bits()[i] = static_cast<std::uint8_t>(i + 1);
  std::string bytes = image.BmpBytes();
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(U32At(bytes, 2), 78u);
  EXPECT_EQ(U32At(bytes, 10), 54u);
  EXPECT_EQ(U32At(bytes, 6), 0u);
  std::string rows;
  for (int i = 0; i < 24; ++i) rows.push_back(static_cast<char>(i + 1));
  EXPECT_EQ(bytes, MakeBmp(3, 2, 24, "", rows));

  ASSERT_TRUE(image.Create(3, 2, 8));
  bytes = image.BmpBytes();
  EXPECT_EQ(bytes.size(), 1086u);
  EXPECT_EQ(U32At(bytes, 2), 1086u);
  EXPECT_EQ(U32At(bytes, 10), 1078u);
}

TEST(DibImageBmp, ReadsAndWritesBackTheSameFile) {
  const std::string table = Bytes({0, 0, 0, 0, 255, 255, 255, 0});
  // Three pixels per row in the top bits: 0xA0 is 1, 0, 1 and 0x40 is 0, 1, 0. The table has black
  // first, since a white-first one would be inverted on loading and the bytes would differ.
  const std::string rows = Bytes({0xA0, 0, 0, 0, 0x40, 0, 0, 0});
  const std::string file = MakeBmp(3, 2, 1, table, rows);
  CDibImage image;
  ASSERT_TRUE(image.ReadBmp(file));
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  EXPECT_EQ(image.bit_count(), 1);
  EXPECT_EQ(image.palette().size(), 2u);
  EXPECT_EQ(image.BmpBytes(), file);
}

TEST(DibImageBmp, OneBitWhiteFirstLoadsInverted) {
  struct Case {
    std::string table;
    bool inverted;
  } cases[] = {
      {Bytes({255, 255, 255, 0, 0, 0, 0, 0}), true},       // (white, black)
      {Bytes({0, 0, 0, 0, 255, 255, 255, 0}), false},      // (black, white)
      {Bytes({200, 10, 200, 0, 100, 100, 100, 0}), false}, // not darker in all three
  };
  for (const Case& c : cases) {
    CDibImage image;
    ASSERT_TRUE(image.ReadBmp(MakeBmp(8, 1, 1, c.table, Bytes({0x0F, 0, 0, 0}))));
    // Bits and table are swapped together, so each pixel keeps its colour: 0x0F under (white,
    // black) looks the same as 0xF0 under (black, white).
    EXPECT_EQ(image.stored_row(0)[0], c.inverted ? 0xF0 : 0x0F);
    if (c.inverted) {
      EXPECT_EQ(image.table_color(0), (PaletteColor{0, 0, 0}));
      EXPECT_EQ(image.table_color(1), (PaletteColor{255, 255, 255}));
    }
  }
}

TEST(DibImageBmp, ShortTableLoadsBlackAndSavesFull) {
  std::string table;
  for (int i = 0; i < 16; ++i) table += Bytes({i, i, i, 0});
  CDibImage image;
  // The last argument says that 16 entries are used, so the rows start at 54 + 64 = 118. Saving
  // writes all 256 entries and moves them to 54 + 1024 = 1078.
  ASSERT_TRUE(image.ReadBmp(MakeBmp(3, 2, 8, table, Bytes({15, 1, 2, 0, 3, 4, 5, 0}), 40, 0, 16)));
  EXPECT_EQ(image.table_color(15), (PaletteColor{15, 15, 15}));
  EXPECT_EQ(image.table_color(16), (PaletteColor{0, 0, 0}));
  const std::string saved = image.BmpBytes();
  EXPECT_EQ(U32At(saved, 10), 1078u);
  EXPECT_EQ(saved.size(), 1086u);
}

TEST(DibImageBmp, LargerInfoHeaderIsReadBySizeAndSavedAsForty) {
  for (std::uint32_t info_size : {108u, 124u}) {
    const std::string table = Bytes({1, 2, 3, 0, 4, 5, 6, 0});
    CDibImage image;
    // The table begins after the whole info header. A reader that assumed 40 bytes would take the
    // 0x7F filler for colours.
    ASSERT_TRUE(image.ReadBmp(MakeBmp(1, 1, 1, table, Bytes({0x80, 0, 0, 0}), info_size))) << info_size;
    EXPECT_EQ(image.table_color(0), (PaletteColor{3, 2, 1}));
    EXPECT_EQ(image.table_color(1), (PaletteColor{6, 5, 4}));
    const std::string saved = image.BmpBytes();
    EXPECT_EQ(U32At(saved, 14), 40u);
    EXPECT_EQ(saved, MakeBmp(1, 1, 1, table, Bytes({0x80, 0, 0, 0})));
  }
}

TEST(DibImageBmp, RefusesWhatItDoesNotHold) {
  const std::string rows24(24, '\0');
  std::string short_rows = MakeBmp(3, 2, 24, "", rows24);
  short_rows.resize(short_rows.size() - 1);
  std::string not_bm = MakeBmp(3, 2, 24, "", rows24);
  not_bm[1] = 'A';
  std::string low_offset = MakeBmp(3, 2, 24, "", rows24);
  low_offset[10] = 50;
  std::string header_past_end = MakeBmp(1, 1, 24, "", Bytes({0, 0, 0, 0}));
  // Byte 17 is the highest byte of the info header size, which starts at byte 14. The huge size
  // checks that bounds are tested before the header is used.
  header_past_end[17] = '\x7f';  // info header size 0x7F000028
  std::string core = "BM";
  Put32(&core, 14 + 12 + 24);
  Put32(&core, 0);
  Put32(&core, 26);
  Put32(&core, 12);
  Put16(&core, 3);
  Put16(&core, 2);
  Put16(&core, 1);
  Put16(&core, 24);
  core += rows24;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"top-down", MakeBmp(3, -2, 24, "", rows24)},
      {"zero width", MakeBmp(0, 2, 24, "", rows24)},
      {"rle8", MakeBmp(3, 2, 8, std::string(1024, '\0'), rows24, 40, 1)},
      {"bit fields", MakeBmp(3, 2, 16, "", rows24, 40, 3)},
      {"bit count 2", MakeBmp(3, 2, 2, "", rows24)},
      {"short rows", short_rows},
      {"not BM", not_bm},
      {"offset below 54", low_offset},
      {"core header", core},
      {"header size past the end", header_past_end},
      {"huge", MakeBmp(60000, 60000, 32, "", rows24)},
      {"truncated", "BM"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    CDibImage image;
    // The image starts out non-empty, so the check for empty() below shows that a refused read
    // clears it.
    ASSERT_TRUE(image.Create(1, 1, 24));
    EXPECT_FALSE(image.ReadBmp(c.bytes)) << c.what;
    EXPECT_TRUE(image.empty()) << c.what;
  }
}

TEST(DibImageBmp, FilesByPathEnding) {
  const fs::path dir = fs::path(::testing::TempDir()) / "dib_image_files";
  fs::create_directories(dir);
  CDibImage image;
  ASSERT_TRUE(image.Create(3, 2, 24));
  image.SetPixel(1, 1, {9, 8, 7, 0});
  ASSERT_TRUE(image.Save(dir / "a.BMP"));
  ASSERT_TRUE(image.Save(dir / "a.jpe"));  // written as BMP
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "a.jpe", &bytes));
  EXPECT_EQ(bytes, image.BmpBytes());
  CDibImage loaded;
  ASSERT_TRUE(loaded.Load(dir / "a.BMP"));
  EXPECT_EQ(loaded.BmpBytes(), image.BmpBytes());
  EXPECT_FALSE(loaded.Load(dir / "a.jpe"));
  EXPECT_TRUE(loaded.empty());
  EXPECT_FALSE(loaded.Load(dir / "missing.bmp"));

  // A failed save leaves the old file.
  CDibImage empty;
  // An empty image cannot be saved, and the earlier a.BMP must still hold its bytes afterwards.
  EXPECT_FALSE(empty.Save(dir / "a.BMP"));
  ASSERT_TRUE(platform::ReadWholeFile(dir / "a.BMP", &bytes));
  EXPECT_EQ(bytes, image.BmpBytes());
  fs::remove_all(dir);
}

// ---- octree ----

TEST(DibImageOctree, FewColoursKeptManyReduced) {
  CDibImage image;
  ASSERT_TRUE(image.Create(10, 1, 24));
  for (int x = 0; x < 10; ++x) image.SetPixel(x, 0, {static_cast<std::uint8_t>(x * 25), 7, static_cast<std::uint8_t>(255 - x)});
  ASSERT_TRUE(image.MakeOctreePalette(8, 8));
  ASSERT_EQ(image.palette().size(), 10u);
  for (int x = 0; x < 10; ++x) {
    const PaletteColor want{static_cast<std::uint8_t>(x * 25), 7, static_cast<std::uint8_t>(255 - x)};
    EXPECT_NE(std::find(image.palette().begin(), image.palette().end(), want), image.palette().end()) << x;
  }

  // The three channels repeat after 256 pixels, so the 300 pixels hold 256 different colours. That
  // is more than the 236 allowed at 8 bits, and the palette has to be reduced.
  ASSERT_TRUE(image.Create(300, 1, 32));
  for (int x = 0; x < 300; ++x)
    image.SetPixel(x, 0, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(x * 13), 0});
  ASSERT_TRUE(image.MakeOctreePalette(8, 8));
  EXPECT_LE(image.palette().size(), 236u);
  EXPECT_GT(image.palette().size(), 16u);
  ASSERT_TRUE(image.MakeOctreePalette(4, 8));
  EXPECT_LE(image.palette().size(), 16u);

  // 16 bits: 0x7FFF is (248, 248, 248).
  ASSERT_TRUE(image.Create(1, 1, 16));
  image.stored_row(0)[0] = 0xFF;
  image.stored_row(0)[1] = 0x7F;
  ASSERT_TRUE(image.MakeOctreePalette(8, 8));
  EXPECT_EQ(image.palette(), (Palette{{248, 248, 248}}));

  // Refused: images with a table, bit counts without one; palette kept.
  ASSERT_TRUE(image.Create(1, 1, 8));
  image.CopyPalette({{1, 2, 3}});
  EXPECT_FALSE(image.MakeOctreePalette(8, 8));
  EXPECT_EQ(image.palette(), (Palette{{1, 2, 3}}));
  ASSERT_TRUE(image.Create(1, 1, 24));
  EXPECT_FALSE(image.MakeOctreePalette(24, 8));
  EXPECT_FALSE(image.MakeOctreePalette(8, 9));
}

}  // namespace
}  // namespace exchange::raster
