// Built-in kernel filters, the unsharp mask and the custom filters with
// their file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/custom_filters.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

using testing::PixelRgb;

using testing::Grey8;
// Short name for the helper that reads one pixel's 8-bit value by column and row.
const auto At = testing::PixelIndex;

// The height limit is the kernel's own size: three rows for a 3 × 3 kernel, five for a 5 × 5 one.
// Width has no such limit, as the one-pixel-wide test below shows.
TEST(KernelFilterTest, ShortImagesAreRefused) {
  HDIB out;
  for (int code : {1, 20, 30, 31, 40, 50, 51, 61, 62, 63})
    EXPECT_EQ(ApplyKernelFilter(nullptr, testing::Rgb24(6, 2, {}), &out, 24, code), kBadArgument) << code;
  // The 5 × 5 kernels. Four rows fail and five pass, which pins the limit exactly.
  for (int code : {10, 11, 21}) {
    EXPECT_EQ(ApplyKernelFilter(nullptr, testing::Rgb24(6, 4, {}), &out, 24, code), kBadArgument) << code;
    EXPECT_EQ(ApplyKernelFilter(nullptr, testing::Rgb24(6, 5, {}), &out, 24, code), kOk) << code;
  }
  // Six rows are enough for either kernel size, so the unknown code alone causes the refusal.
  EXPECT_EQ(ApplyKernelFilter(nullptr, testing::Rgb24(6, 6, {}), &out, 24, 99), kBadArgument);
}

TEST(KernelFilterTest, FlatImages) {
  struct Case {
    int code, value, expected;
  };
  // On a flat picture the result is value × coefficient sum ÷ divisor + bias. Code 1 sums to 0,
  // leaving its bias 128; code 40 sums to 1, so 90 + 255 clamps to 255; code 10 gives 90 × 44 ÷ 44
  // = 90.
  for (const Case c : {Case{1, 90, 128}, Case{40, 90, 255}, Case{10, 90, 90}, Case{61, 90, 0},
                       Case{31, 90, 90}}) {
    HDIB out;
    ASSERT_EQ(ApplyKernelFilter(nullptr, Grey8(6, 6, static_cast<std::uint8_t>(c.value)), &out, 8, c.code), kOk);
    EXPECT_EQ(At(out, 2, 3), c.expected) << c.code;
  }
}

TEST(KernelFilterTest, EdgeEnhanceDividesByMinusOne) {
  HDIB image = Grey8(5, 5, 50);
  testing::SetIndex(image, 2, 2, 100);
  HDIB out;
  // Code 50 weighs the centre -5 and its four direct neighbours 1. At the bright pixel 4 × 50 - 5
  // × 100 = -300, and ÷ -1 gives 300, clamped to 255. Beside it 3 × 50 + 100 - 250 = 0. In the
  // flat corner -50 ÷ -1 gives back 50.
  ASSERT_EQ(ApplyKernelFilter(nullptr, image, &out, 8, 50), kOk);
  EXPECT_EQ(At(out, 2, 2), 255);
  EXPECT_EQ(At(out, 2, 1), 0);
  EXPECT_EQ(At(out, 1, 2), 0);
  EXPECT_EQ(At(out, 0, 0), 50);
}

TEST(KernelFilterTest, HorizontalEdgesPairKernelRowZeroWithTheRowBelow) {
  // Upper half white, lower half black: the positive row reads the white
  // row above, so both rows at the border light up. Turned upside down the
  // positive row reads black and nothing lights up.
  for (const bool white_above : {true, false}) {
    SCOPED_TRACE(white_above);
    HDIB image = Grey8(4, 6, 0);
    for (std::uint32_t y = 0; y < 6; ++y)
      for (std::uint32_t x = 0; x < 4; ++x)
        testing::SetIndex(image, x, y, (y < 3) == white_above ? 255 : 0);
    HDIB out;
    ASSERT_EQ(ApplyKernelFilter(nullptr, image, &out, 8, 62), kOk);
    // At y = 2 the row above adds 3 × 255 and the row below 0, so 765 clamps to 255. Away from the
    // border both rows are equal and cancel. With black above, the sum is -765 and clamps to 0.
    for (std::uint32_t y = 0; y < 6; ++y)
      EXPECT_EQ(At(out, 1, y), white_above && (y == 2 || y == 3) ? 255 : 0) << y;
  }
}

TEST(KernelFilterTest, OnePixelWideUsesItselfAsNeighbours) {
  HDIB image = Grey8(1, 4, 80);
  HDIB out;
  // The eight neighbours cancel the centre's 8 × 80 only if the missing columns repeat the pixel.
  // Counted as black, they would leave 640 - 160 = 480 in the middle rows, which clamps to 255.
  ASSERT_EQ(ApplyKernelFilter(nullptr, image, &out, 8, 61), kOk);
  for (std::uint32_t y = 0; y < 4; ++y) EXPECT_EQ(At(out, 0, y), 0);
}

TEST(KernelFilterTest, UnsharpMaskClipping) {
  HDIB image = Grey8(6, 6, 100);
  testing::SetIndex(image, 3, 3, 140);
  HDIB out;
  // With 255 here even the step of 40 is left alone, and the output equals the input.
  ASSERT_EQ(UnsharpMaskDIB(nullptr, image, &out, 255, 1), kOk);
  EXPECT_EQ(out, image);
  // With 0 the step is exaggerated on both sides: the peak rises above 140 and its neighbour falls
  // below 100.
  ASSERT_EQ(UnsharpMaskDIB(nullptr, image, &out, 0, 1), kOk);
  EXPECT_GT(At(out, 3, 3), 140);
  EXPECT_LT(At(out, 3, 2), 100);
  // The same picture with 1 as last argument was accepted just before, so it is the 5 that is
  // refused.
  EXPECT_EQ(UnsharpMaskDIB(nullptr, image, &out, 0, 5), kBadArgument);
}

TEST(KernelFilterTest, KernelRecordBytes) {
  KernelRecord record;
  // The lambda gives the call a throwaway size, which this test does not need.
  ASSERT_TRUE([&] { int size; return BuiltInKernel(21, &record, &size); }());
  record.name = "Sharp";
  std::uint8_t bytes[KernelRecord::kSize];
  WriteKernelRecord(record, bytes);
  // Fixed places in the record: the divisor is a little-endian 16-bit value at byte 25, and the
  // coefficients start at byte 28 with two bytes each. Coefficient 12 is the centre of the 5 × 5
  // grid (2 × 5 + 2), so it lies at byte 52.
  EXPECT_EQ(ReadLe16(bytes + 25), 32);
  EXPECT_EQ(static_cast<std::int16_t>(ReadLe16(bytes + 28 + 2 * 12)), 64);
  const KernelRecord back = ReadKernelRecord(bytes);
  EXPECT_EQ(back.name, "Sharp");
  EXPECT_EQ(back.coefficients, record.coefficients);
}

// Every built-in code against the kernel computed here pixel by pixel on a
// picture with a diagonal step edge: kernel row 0 pairs with the picture row
// below the output pixel, edges repeat, the sum is divided truncating toward
// zero, the bias added and the value clamped.
TEST(KernelFilterTest, EveryCodeMatchesItsKernelOnADiagonalEdge) {
  // The rows are stored one after another, size × size values, row 0 first.
  struct Kernel {
    int code, size, divisor, bias;
    std::vector<int> rows;
  };
  const std::vector<int> ones25(25, 1), ones9(9, 1);
  // Written out by hand rather than taken from BuiltInKernel, so a changed coefficient, divisor or
  // bias in the filters shows up as a mismatch.
  const Kernel kKernels[] = {
      {1, 3, 1, 128, {-1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {10, 5, 44, 0, {1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 2, 8, 2, 2, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1}},
      {11, 5, 25, 0, ones25},
      {20, 3, 6, 0, {0, -1, 0, -1, 10, -1, 0, -1, 0}},
      {21, 5, 32, 0, {-1, -1, -1, -1, -1, -1, -2, -2, -2, -1, -1, -2, 64, -2, -1,
                      -1, -2, -2, -2, -1, -1, -1, -1, -1, -1}},
      {30, 3, 97, 0, {6, 12, 6, 12, 25, 12, 6, 12, 6}},
      {31, 3, 9, 0, ones9},
      {40, 3, 1, 255, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
      {50, 3, -1, 0, {0, 1, 0, 1, -5, 1, 0, 1, 0}},
      {51, 3, 1, 0, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
      {61, 3, 1, 0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
      {62, 3, 1, 0, {-1, -1, -1, 0, 0, 0, 1, 1, 1}},
      {63, 3, 1, 0, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
  };
  // Nine pixels leave an interior where even a 5 × 5 kernel touches no edge (2 to 6), besides the
  // margins where edges repeat.
  constexpr int kSide = 9;
  // Grey: dark above the diagonal, bright below it, with a ramp along x so
  // that no kernel sees a symmetric neighbourhood. Colour: three different
  // pictures in the three channels.
  const auto grey_at = [](int x, int y) { return (x < y ? 200 : 30) + 3 * x; };
  // Channel 0 is blue, 1 green and 2 red. The largest values are 200, 240 and 221, so the casts to
  // a byte below lose nothing.
  const auto colour_at = [&](int x, int y, int channel) {
    if (channel == 2) return grey_at(x, y);
    if (channel == 1) return x + y < kSide ? 10 : 240;
    return 25 * x;
  };
  HDIB grey = Grey8(kSide, kSide, 0);
  HDIB colour = testing::Rgb24(kSide, kSide, {});
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      DibAccess(grey).row(y)[x] = static_cast<std::uint8_t>(grey_at(x, y));
      testing::SetRgb(colour, x, y,
                      {static_cast<std::uint8_t>(colour_at(x, y, 2)),
                       static_cast<std::uint8_t>(colour_at(x, y, 1)),
                       static_cast<std::uint8_t>(colour_at(x, y, 0))});
    }
  const auto expected = [&](const Kernel& k, const auto& sample, int x, int y) {
    const int h = (k.size - 1) / 2;
    long long sum = 0;
    for (int r = 0; r < k.size; ++r)
      for (int c = 0; c < k.size; ++c) {
        // For a 3 × 3 kernel at y = 4, row 0 reads picture row 5 and row 2 reads row 3. At y = 8,
        // row 0 would read row 9 and is held at 8.
        const int sy = std::clamp(y + h - r, 0, kSide - 1);  // row 0 is below
        const int sx = std::clamp(x - h + c, 0, kSide - 1);
        sum += static_cast<long long>(k.rows[r * k.size + c]) * sample(sx, sy);
      }
    // The bias must go in before the clamp: with code 1 a sum of -100 gives 28, while clamping
    // first would give 128.
    return static_cast<int>(std::clamp<long long>(sum / k.divisor + k.bias, 0, 255));
  };
  for (const Kernel& k : kKernels) {
    KernelRecord record;
    int size = 0;
    ASSERT_TRUE(BuiltInKernel(k.code, &record, &size)) << k.code;
    EXPECT_EQ(size, k.size) << k.code;
    HDIB grey_out, colour_out;
    ASSERT_EQ(ApplyKernelFilter(nullptr, grey, &grey_out, 8, k.code), kOk) << k.code;
    ASSERT_EQ(ApplyKernelFilter(nullptr, colour, &colour_out, 24, k.code), kOk) << k.code;
    // Mismatches are counted so that a wrong kernel reports one failure with its code instead of
    // one for every pixel.
    int mismatches = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        if (DibAccess(grey_out).row(y)[x] != expected(k, grey_at, x, y)) ++mismatches;
        const RgbColour got = PixelRgb(colour_out, x, y);
        const int want[3] = {
            expected(k, [&](int sx, int sy) { return colour_at(sx, sy, 0); }, x, y),
            expected(k, [&](int sx, int sy) { return colour_at(sx, sy, 1); }, x, y),
            expected(k, [&](int sx, int sy) { return colour_at(sx, sy, 2); }, x, y)};
        if (got.blue != want[0] || got.green != want[1] || got.red != want[2]) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << "code " << k.code;
  }
}

// A filter with a single coefficient set in the 7 × 7 grid, so the output shows directly which
// neighbour that place reads. Row 3, column 3 (index 24) is the centre.
CustomFilterRecord OnlyAt(int row, int column, int value = 1, int divisor = 1, int bias = 0) {
  CustomFilterRecord record;
  record.name = "one";
  record.divisor = divisor;
  record.bias = bias;
  record.coefficients[row * 7 + column] = value;
  return record;
}

TEST(CustomFilterTest, WindowAndRowPairing) {
  HDIB image = Grey8(3, 8, 0);
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) testing::SetIndex(image, x, y, 10 * y + x);
  HDIB out;
  // Only the centre: a 1 × 1 window, bias + value × 3 ÷ 2.
  ASSERT_EQ(ApplyCustomFilter(nullptr, image, &out, 7, {OnlyAt(3, 3, 3, 2, 1)}, 0), kOk);
  // The pixel is 10 × 5 + 1 = 51; 153 ÷ 2 truncates to 76, and the bias makes 77.
  EXPECT_EQ(At(out, 1, 5), 1 + 51 * 3 / 2);
  // Row 0, column 3: each row copies the row three above; the top three
  // rows repeat the top row.
  ASSERT_EQ(ApplyCustomFilter(nullptr, image, &out, 7, {OnlyAt(0, 3)}, 0), kOk);
  // Row 0 reads upwards here, the opposite of the built-in kernels: y = 5 gets row 2's value, 21.
  for (std::uint32_t y = 0; y < 8; ++y)
    EXPECT_EQ(At(out, 1, y), y < 3 ? 1 : static_cast<int>(10 * (y - 3) + 1)) << y;
  // A 7 × 7 window on an image of 6 rows.
  EXPECT_EQ(ApplyCustomFilter(nullptr, Grey8(3, 6, 0), &out, 7, {OnlyAt(0, 3)}, 0), kBadArgument);
  // Outside the list.
  EXPECT_EQ(ApplyCustomFilter(nullptr, image, &out, 7, {OnlyAt(3, 3)}, 1), kBadArgument);
  EXPECT_EQ(ApplyCustomFilter(nullptr, image, &out, 7, {OnlyAt(3, 3)}, -1), kBadArgument);
}

TEST(CustomFilterTest, MarginsRepeatTheEdgeBlock) {
  // h = 2: a row a b c d e reads as a b a b c d e d e.
  HDIB image = Grey8(5, 5, 0);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 5; ++x) testing::SetIndex(image, x, y, 10 + x);
  HDIB out;
  // Column 1 of a 5 × 5 window: the pixel two to the left... of x - 2 + 0.
  ASSERT_EQ(ConvolveCustom(nullptr, image, &out, 7, OnlyAt(3, 1), 1, 1, 5, 5), kOk);
  // At x = 2 the filter reads a (10), at x = 1 the repeated b (11). Repeating just the edge pixel
  // would give 10 there instead.
  const int expected[] = {10, 11, 10, 11, 12};
  for (std::uint32_t x = 0; x < 5; ++x) EXPECT_EQ(At(out, x, 2), expected[x]) << x;
  ASSERT_EQ(ConvolveCustom(nullptr, image, &out, 7, OnlyAt(3, 5), 1, 1, 5, 5), kOk);
  // Column 5 reads two to the right. At x = 3 that is the repeated d (13), where a repeated edge
  // pixel would give 14.
  const int right[] = {12, 13, 14, 13, 14};
  for (std::uint32_t x = 0; x < 5; ++x) EXPECT_EQ(At(out, x, 2), right[x]) << x;
}

TEST(CustomFilterTest, ChannelFlags) {
  HDIB image = testing::Rgb24(4, 4, {10, 20, 30});
  HDIB out;
  const std::vector<CustomFilterRecord> list{OnlyAt(3, 3, 2)};
  ASSERT_EQ(ApplyCustomFilter(nullptr, image, &out, kChannelGreen, list, 0), kOk);
  EXPECT_EQ(PixelRgb(out, 1, 1), (RgbColour{10, 40, 30}));
  ASSERT_EQ(ApplyCustomFilter(nullptr, image, &out, kChannelToGrey, list, 0), kOk);
  // The filter doubles the channels first, then they are weighted 30, 59 and 11 per cent: 3620 ÷
  // 100 truncates to 36.
  const auto grey = static_cast<std::uint8_t>((20 * 30 + 40 * 59 + 60 * 11) / 100);
  EXPECT_EQ(PixelRgb(out, 1, 1), (RgbColour{grey, grey, grey}));
}

// Builds a file in the older form: a 16-bit count and then the 5 × 5 records, with no header text.
std::string OldFile(const std::vector<KernelRecord>& records) {
  std::string bytes(2, '\0');
  WriteLe16(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(records.size()));
  for (const KernelRecord& r : records) {
    std::uint8_t one[KernelRecord::kSize];
    WriteKernelRecord(r, one);
    // The length is passed because a record holds zero bytes, which would end a plain C string.
    bytes.append(reinterpret_cast<const char*>(one), sizeof one);
  }
  return bytes;
}

TEST(CustomFilterFileTest, OlderFileDropsEmptyAndZeroDivisorRecords) {
  KernelRecord good, empty, zero;
  good.name = "Good";
  good.divisor = -3;
  good.bias = 200;
  good.coefficients[0] = 5;
  good.coefficients[24] = -7;
  // Copied once good is complete, so the two differ in the divisor alone.
  zero = good;
  zero.divisor = 0;
  std::vector<CustomFilterRecord> list;
  ASSERT_EQ(ParseCustomFilters(OldFile({empty, good, zero}), &list), kOk);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Good");
  EXPECT_EQ(list[0].divisor, -3);
  EXPECT_EQ(list[0].bias, 200);
  // The 5 × 5 grid lands in the middle of the 7 × 7 one: its corners (0, 0) and (4, 4) move to (1,
  // 1) and (5, 5), and the outer ring stays zero.
  EXPECT_EQ(list[0].coefficients[1 * 7 + 1], 5);
  EXPECT_EQ(list[0].coefficients[5 * 7 + 5], -7);
  EXPECT_EQ(list[0].coefficients[0], 0);
  // Written back in the current form, it reads the same.
  const std::string current = FormatCustomFilters(list);
  EXPECT_EQ(current.substr(0, 17), "TARQ_FILT\r\n0150\r\n");
  // 17 characters of header, a two-byte count, then 232 bytes for the one record.
  EXPECT_EQ(current.size(), 19u + 232u);
  std::vector<CustomFilterRecord> again;
  ASSERT_EQ(ParseCustomFilters(current, &again), kOk);
  EXPECT_EQ(again, list);
}

TEST(CustomFilterFileTest, CurrentFormRefusesUnsafeRecordsAndShortFiles) {
  CustomFilterRecord big = OnlyAt(3, 3, kMaxCustomCoefficient + 1);
  CustomFilterRecord zero = OnlyAt(3, 3, 1, 0);
  // The largest coefficient itself is still accepted; one more is not.
  CustomFilterRecord ok = OnlyAt(2, 2, kMaxCustomCoefficient);
  std::vector<CustomFilterRecord> list;
  // Formatting writes the bad records unchecked. Reading drops them one by one and still succeeds,
  // unlike a short file, which fails as a whole.
  ASSERT_EQ(ParseCustomFilters(FormatCustomFilters({big, ok, zero}), &list), kOk);
  EXPECT_EQ(list, std::vector<CustomFilterRecord>{ok});
  std::string cut = FormatCustomFilters({ok, ok});
  cut.resize(cut.size() - 1);
  EXPECT_EQ(ParseCustomFilters(cut, &list), kReadError);
  // The first record was complete, yet a failed read leaves nothing of it in the list.
  EXPECT_TRUE(list.empty());
  std::string negative = FormatCustomFilters({});
  // Bytes 17 and 18 are the record count, which becomes -1 when read as a signed 16-bit value.
  negative[17] = '\xFF';
  negative[18] = '\xFF';
  EXPECT_EQ(ParseCustomFilters(negative, &list), kReadError);
  EXPECT_EQ(ParseCustomFilters(FormatCustomFilters({}), &list), kOk);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ParseCustomFilters("short", &list), kReadError);
}

TEST(CustomFilterFileTest, WriteLeavesOutAddsSortsAndKeepsOldFileOnFailure) {
  testing::ScratchFolder folder;
  // The folder "sub" does not exist yet; the first write has to make it.
  const std::filesystem::path path = folder / "sub/DEVUR.FLT";
  std::vector<CustomFilterRecord> list;
  EXPECT_EQ(ReadCustomFilterFile(path, &list), kOk);  // no file: no filters
  EXPECT_TRUE(list.empty());
  CustomFilterRecord b = OnlyAt(3, 3), a = OnlyAt(2, 2);
  b.name = "beta";
  a.name = "Alpha";
  // The third argument is a filter to add to those in the list. The list is read back before the
  // next write, which would otherwise lose "beta".
  ASSERT_EQ(WriteCustomFilterFile(path, list, &b), kOk);
  ASSERT_EQ(ReadCustomFilterFile(path, &list), kOk);
  ASSERT_EQ(WriteCustomFilterFile(path, list, &a), kOk);
  ASSERT_EQ(ReadCustomFilterFile(path, &list), kOk);
  SortCustomFilters(&list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Alpha");
  // Nothing is added, and the last argument is the index to leave out. It counts in the list as
  // passed, so after the sort 0 means "Alpha".
  ASSERT_EQ(WriteCustomFilterFile(path, list, nullptr, 0), kOk);
  ASSERT_EQ(ReadCustomFilterFile(path, &list), kOk);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "beta");
  // A folder in the file's place: the write fails and nothing is lost.
  const std::filesystem::path blocked = folder / "blocked";
  std::filesystem::create_directories(blocked / "DEVUR.FLT");
  EXPECT_EQ(WriteCustomFilterFile(blocked / "DEVUR.FLT", list), kWriteError);
  ASSERT_EQ(ReadCustomFilterFile(path, &list), kOk);
  EXPECT_EQ(list.size(), 1u);
  // Deleting the only filter leaves a file that reads as no list.
  ASSERT_EQ(WriteCustomFilterFile(path, list, nullptr, 0), kOk);
  ASSERT_EQ(ReadCustomFilterFile(path, &list), kOk);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace imageeditor
