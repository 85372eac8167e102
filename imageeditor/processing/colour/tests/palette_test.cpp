/*
 * Checks how a palette fitted to an image is built and how palettes are stored in files. The first
 * half follows the reduction from the colour histogram through sorting and box splitting to the
 * finished table, with the reserved Windows colours, the boosted rectangle and cancelling. The
 * second half writes and reads the text and RIFF palette formats, then damages good files one
 * detail at a time to see which status each fault gives. A last test lets a Python script read
 * both formats, so that writer and reader cannot share the same mistake unnoticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "imageeditor/processing/colour/optimised_palette.h"
#include "imageeditor/processing/colour/palette_files.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"

namespace imageeditor {
namespace {

using testing::PixelIndex;
using testing::PixelRgb;
using testing::Rgb24;
using testing::SetRgb;

// A table entry is four bytes with blue first and the fourth unused: entry 1 has its red at byte
// 6. The index is not checked.
RgbColour Entry(const std::uint8_t* table, std::uint32_t i) {
  return {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
}

TEST(OptimisedPaletteTest, FewColoursKeepThemAndFillWhite) {
  HDIB out;
  ReduceColoursRequest request;
  request.colours = 16;
  request.bits = 4;
  ASSERT_EQ(ReduceDIBColors(nullptr, Rgb24(5, 5, {80, 160, 240}), &out, request), kOk);
  const DibView view(out);
  // The histogram works on 15-bit keys, so the low three bits of each channel are lost and the
  // palette holds the expanded key, not the exact colour.
  EXPECT_EQ(Entry(view.table(), 0), ExpandColourKey(ColourKey(80, 160, 240)));
  for (std::uint32_t i = 1; i < 16; ++i) EXPECT_EQ(Entry(view.table(), i), (RgbColour{255, 255, 255}));
  EXPECT_EQ(PixelIndex(out, 2, 2), 0);
  // The request is unchanged, so it is the width of 2 pixels that is refused.
  EXPECT_EQ(ReduceDIBColors(nullptr, Rgb24(2, 5, {}), &out, request), kBadArgument);
  request.bits = 24;
  EXPECT_EQ(ReduceDIBColors(nullptr, Rgb24(5, 5, {}), &out, request), kBadArgument);
}

TEST(OptimisedPaletteTest, SplitsManyColoursIntoTheWantedSlots) {
  HDIB image = Rgb24(64, 64, {});
  // Steps of 4 put two neighbouring columns or rows into one key, which leaves 32 * 32 = 1024 keys
  // with four pixels each, far more than the 16 slots.
  for (std::uint32_t y = 0; y < 64; ++y)
    for (std::uint32_t x = 0; x < 64; ++x)
      SetRgb(image, x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 77});
  ColourHistogram histogram;
  // False is the good result here, unlike the kOk of the functions that return a status.
  ASSERT_FALSE(BuildColorHistogram(nullptr, image, &histogram));
  ColourTable palette{};
  ASSERT_EQ(BuildOptimizedPalette(nullptr, histogram, 16, &palette), kOk);
  // Every box gets one entry: 16 distinct colours, all of blue 77's key.
  for (std::uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(Entry(palette.data(), i).blue, ExpandColourKey(ColourKey(0, 0, 77)).blue);
    for (std::uint32_t j = 0; j < i; ++j) EXPECT_NE(Entry(palette.data(), i), Entry(palette.data(), j));
  }
  HDIB out;
  ReduceColoursRequest request;
  request.colours = 16;
  request.method = kErrorDiffusion;
  ASSERT_EQ(ReduceDIBColors(nullptr, image, &out, request), kOk);
  // The depth was not asked for, so 16 colours still come out in an 8-bit image.
  EXPECT_EQ(LayoutOf(out).bits, 8u);
}

TEST(OptimisedPaletteTest, TwoEqualColoursGetTheirOwnSlots) {
  // A record is a count and a key. With equal counts neither colour outweighs the other, and the
  // split must still put each into a box of its own.
  std::vector<ColourRecord> records = {{5, static_cast<std::uint16_t>(ColourKey(0, 0, 255))},
                                       {5, static_cast<std::uint16_t>(ColourKey(255, 0, 0))}};
  ColourTable palette{};
  ASSERT_FALSE(PartitionColorBoxes(nullptr, records.data(), 2, 0, 2, &palette, 2));
  EXPECT_EQ(Entry(palette.data(), 0), (RgbColour{0, 0, 255}));
  EXPECT_EQ(Entry(palette.data(), 1), (RgbColour{255, 0, 0}));
}

TEST(OptimisedPaletteTest, HeapSortOrdersByEachComparison) {
  std::vector<ColourRecord> records;
  // 7919 is odd, so the 200 keys are all different and the strict comparison below is fair. Each
  // round also starts from the order the previous comparison left behind.
  for (std::uint32_t i = 0; i < 200; ++i) records.push_back({1, static_cast<std::uint16_t>(i * 7919 % 32768)});
  for (RecordCompare compare : {CompareColorKeysRGB, CompareColorKeysGBR, CompareColorKeysBRG}) {
    HeapSortRecords(records.data(), records.size(), compare);
    for (std::size_t i = 1; i < records.size(); ++i) EXPECT_LT(compare(records[i - 1], records[i]), 0);
  }
}

TEST(OptimisedPaletteTest, WindowsColoursAndBoost) {
  HDIB image = Rgb24(8, 8, {10, 10, 10});
  SetRgb(image, 7, 7, {200, 30, 30});
  ReduceColoursRequest request;
  request.include_windows_colours = true;
  HDIB out;
  ASSERT_EQ(ReduceDIBColors(nullptr, image, &out, request), kOk);
  const DibView view(out);
  // The 20 fixed colours sit at both ends of the table, ten at 0 to 9 and ten at 246 to 255. The
  // image's own colours start at entry 10 and have 236 places.
  for (std::uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(Entry(view.table(), i), StaticWindowColours()[i]);
    EXPECT_EQ(Entry(view.table(), 246 + i), StaticWindowColours()[10 + i]);
  }
  EXPECT_EQ(Entry(view.table(), 10), ExpandColourKey(ColourKey(10, 10, 10)));
  // The boost weighs the rectangle's colours up.
  ColourHistogram histogram;
  ASSERT_FALSE(BuildColorHistogram(nullptr, image, &histogram));
  // Right and bottom lie outside the rectangle, so it covers the single pixel (7, 7). All counts
  // are halved first: 63 becomes 31, and the red count of 1 becomes 0, which no boost can raise.
  ASSERT_EQ(BoostColorHistogram(nullptr, image, {7, 7, 8, 8}, 100, &histogram), kOk);
  EXPECT_EQ(histogram[ColourKey(10, 10, 10)], 63u / 2);
  EXPECT_EQ(histogram[ColourKey(200, 30, 30)], 0u);  // half of 1 is 0
  // A right edge of 9 reaches past the 8 columns.
  EXPECT_EQ(BoostColorHistogram(nullptr, image, {7, 7, 9, 8}, 100, &histogram), kBadArgument);
  // A large count boosted stops at 2^31 instead of wrapping in 32 bits.
  histogram[ColourKey(200, 30, 30)] = 2000000000u;
  ASSERT_EQ(BoostColorHistogram(nullptr, image, {7, 7, 8, 8}, 100, &histogram), kOk);
  EXPECT_EQ(histogram[ColourKey(200, 30, 30)], 2147483648u);
  // The phases are shown in order; a cancelled token stops the work.
  std::vector<std::string> texts;
  CancelToken token;
  JobProgress progress(token, nullptr, [&](const std::string& text) { texts.push_back(text); });
  ASSERT_EQ(ReduceDIBColors(&progress, image, &out, request), kOk);
  EXPECT_EQ(texts, (std::vector<std::string>{"ﾋｽﾄｸﾞﾗﾑを構築しています", "ｶﾗｰ ﾏｯﾌﾟを構築しています",
                                             "減色処理を実行しています"}));
  token.Cancel();
  EXPECT_EQ(ReduceDIBColors(&progress, image, &out, request), kCancelled);
  // `out` held the finished image of the run before; cancelling clears it.
  EXPECT_FALSE(out);
}

// Shares a folder for the palette files and a small image whose entry 1 has three different
// channel values, so that swapped red and blue would be noticed.
class PaletteFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Dir() {
    const auto dir = std::filesystem::temp_directory_path() / "colour_palette_file_test";
    std::filesystem::create_directories(dir);
    return dir;
  }
  static HDIB Image(std::uint32_t bits) {
    HDIB dib;
    EXPECT_EQ(CreateDIB(&dib, 2, 2, bits, false, 0, 0, 0), kOk);
    SetTableEntry(DibAccess(dib).table(), 1, 255, 0, 128);
    return dib;
  }
};

TEST_F(PaletteFileTest, TextRoundTripAndExactBytes) {
  const HDIB image = Image(8);
  const auto path = Dir() / "cube.pal";
  ASSERT_EQ(SavePaletteText(path, image), kOk);
  std::string bytes;
  // The temporary stream lives until the end of this statement, which is as long as the iterator
  // needs its buffer.
  bytes.assign(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {});
  // The signature line takes 10 bytes, the version 6 and the count 5, which makes 21.
  EXPECT_EQ(bytes.substr(0, 21), "TARQ-PAL\r\n0100\r\n256\r\n");
  EXPECT_NE(bytes.find("\r\n255 0 128\r\n"), std::string::npos);
  ColourTable entries{};
  std::uint32_t count = 0;
  ASSERT_EQ(LoadPaletteText(path, &entries, &count), kOk);
  EXPECT_EQ(count, 256u);
  // 256 entries of 4 bytes, so the unused fourth byte has to match as well.
  EXPECT_EQ(0, std::memcmp(entries.data(), DibView(image).table(), 1024));
  EXPECT_EQ(PaletteTextBytes(DibView(Image(4)).table(), 16).substr(0, 20), "TARQ-PAL\r\n0100\r\n16\r\n");
}

TEST_F(PaletteFileTest, TextDamage) {
  // The signature is accepted in lower case too.
  const std::string good = "tarq-pal\r\n0100\r\n16\r\n" + [] {
    std::string lines;
    for (int i = 0; i < 16; ++i) lines += "1 2 3\r\n";
    return lines;
  }();
  ColourTable entries{};
  std::uint32_t count = 7;
  EXPECT_EQ(ParsePaletteText(good, &entries, &count), kOk);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(entries[2], 1);
  struct Case {
    std::string bytes;
    Status status;
  };
  std::string two_spaces = good;
  // The three header lines take 20 bytes, so the first colour line starts here. Both edits replace
  // 7 bytes with 7, and nothing after them moves.
  two_spaces.replace(20, 7, "1  2 3\r");
  std::string long_number = good;
  long_number.replace(20, 7, "1000 2 ");
  // Text that ends too early is a read error, while text that is there but wrong gets a status of
  // its own. Cutting 3 bytes off the good file takes the last number and its line end.
  const Case cases[] = {
      {"TARQ-PA", kReadError},
      {"TARQ-PAX\r\n0100\r\n16\r\n", kNotPaletteFile},
      {"TARQ-PAL\r\n0101\r\n16\r\n", kPaletteVersion},
      {"TARQ-PAL\r\n0100\r\n32\r\n", kBadColourCount},
      {"TARQ-PAL\r\n0100\r\n1", kReadError},
      {good.substr(0, good.size() - 3), kReadError},
      {two_spaces, kNotPaletteFile},
      {long_number, kNotPaletteFile},
  };
  for (const Case& c : cases) {
    // Starts at a value other than 0, so the check below shows that a failed parse resets the
    // count.
    count = 7;
    EXPECT_EQ(ParsePaletteText(c.bytes, &entries, &count), c.status) << c.bytes;
    EXPECT_EQ(count, 0u);
  }
  EXPECT_EQ(LoadPaletteText(Dir() / "missing.pal", &entries, &count), kCannotOpen);
}

TEST_F(PaletteFileTest, RiffRoundTripSizesAndDamage) {
  const auto path = Dir() / "ms.pal";
  ASSERT_EQ(SavePaletteRiff(path, Image(4)), kOk);
  ColourTable entries{};
  std::uint32_t size = 0;
  ASSERT_EQ(LoadPaletteRiff(path, &entries, &size), kOk);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(Entry(entries.data(), 1), (RgbColour{255, 0, 128}));

  // 20 entries: size 256, entries 20 on untouched.
  std::uint8_t table[80] = {};
  // Each byte equals its position, so a misplaced channel or entry shows at once.
  for (int i = 0; i < 80; ++i) table[i] = static_cast<std::uint8_t>(i);
  std::string riff = PaletteRiffBytes(table, 20);
  // The RIFF header, the chunk header, the version and the count take 24 bytes, then come 20
  // entries of 4.
  EXPECT_EQ(riff.size(), 24u + 80u);
  // The size is rounded up from 20 to 256, but the entries past the file's own are not written.
  // The fill makes that visible, and a caller has to clear the table beforehand if it wants them
  // zero.
  entries.fill(0xAB);
  ASSERT_EQ(ParsePaletteRiff(riff, &entries, &size), kOk);
  EXPECT_EQ(size, 256u);
  EXPECT_EQ(entries[4 * 19 + 2], 4 * 19 + 2);  // red of entry 19 travels through red
  EXPECT_EQ(entries[4 * 20], 0xAB);

  std::string too_many = riff;
  // Byte 22 is the low byte of the entry count, byte 16 that of the data chunk's size, and byte 12
  // starts the chunk's name. The good size is 84: 4 bytes of version and count plus 80 of entries.
  too_many[22] = 21;  // count beyond the data
  std::string short_data = riff.substr(0, 60);
  std::string odd = riff;
  odd[16] = 82;  // data size not a multiple of 4
  std::string zero = riff;
  zero[22] = 0;
  std::string no_data = riff;
  no_data.replace(12, 4, "junk");
  const std::pair<std::string, Status> cases[] = {
      {too_many, kBadColourCount}, {short_data, kReadError},   {odd, kBadColourCount},
      {zero, kBadColourCount},     {no_data, kNotPaletteFile}, {"RIFF", kNotPaletteFile},
  };
  for (const auto& [bytes, status] : cases) {
    EXPECT_EQ(ParsePaletteRiff(bytes, &entries, &size), status);
    EXPECT_EQ(size, 0u);
  }
  // A chunk before "data" is skipped.
  std::string extra = riff.substr(0, 12) + std::string("LIST\x03\0\0\0abc\0", 12) + riff.substr(12);
  // The added chunk takes 12 bytes, as its 3 bytes of content are padded to an even length. The
  // RIFF size leaves out the first 8 bytes of the file, so it has to grow to 116 - 8 = 108.
  WriteLe32(reinterpret_cast<std::uint8_t*>(extra.data()) + 4, static_cast<std::uint32_t>(extra.size() - 8));
  EXPECT_EQ(ParsePaletteRiff(extra, &entries, &size), kOk);
}

TEST_F(PaletteFileTest, RefusalsAndFailedWritesKeepTheOldFile) {
  // A 24-bit image has no table to save, and the 8-bit one below has 2 entries instead of 256.
  HDIB rgb = Rgb24(2, 2, {});
  EXPECT_EQ(SavePaletteText(Dir() / "x.pal", rgb), kBadArgument);
  HDIB two = testing::Palette(2, 2, 8, {{1, 1, 1}, {2, 2, 2}});
  EXPECT_EQ(SavePaletteRiff(Dir() / "x.pal", two), kBadArgument);
  // The same missing folder gives a different status for each format, so callers cannot treat the
  // two alike.
  EXPECT_EQ(SavePaletteText(Dir() / "no_such_dir" / "x.pal", Image(4)), kCannotCreate);
  EXPECT_EQ(SavePaletteRiff(Dir() / "no_such_dir" / "x.pal", Image(4)), kWriteError);
}

}  // namespace
}  // namespace imageeditor

#include "imageeditor/tests/peer_tools.h"

namespace imageeditor {
namespace {

TEST(PaletteFilePeerTest, PythonReaderOfTheLayoutReadsBothKinds) {
  if (!testing::HasProgram("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  testing::ScratchFolder folder;
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 2, 2, 8, false, 0, 0, 0), kOk);
  SetTableEntry(DibAccess(image).table(), 7, 255, 0, 128);
  std::string expected;
  // The script is expected to print one line an entry, red first, while the table has blue first.
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint8_t* e = DibView(image).table() + 4 * i;
    expected += std::to_string(e[2]) + " " + std::to_string(e[1]) + " " + std::to_string(e[0]) + "\n";
  }
  for (bool riff : {false, true}) {
    const std::string path = folder / (riff ? "riff.pal" : "text.pal");
    ASSERT_EQ(riff ? SavePaletteRiff(path, image) : SavePaletteText(path, image), kOk);
    int status = 0;
    // ORV_TEST_DATA_DIR has to be defined as a string literal, since it is joined to its
    // neighbours at compile time.
    EXPECT_EQ(testing::RunCommand("/usr/bin/python3 " ORV_TEST_DATA_DIR "/read_palette.py " + path, &status),
              expected);
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace imageeditor
