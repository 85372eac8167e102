/*
 * Exercises the converters for two old drawing layouts, one with a 1024-byte header and 16-bit
 * words, the other with a 4096-byte header and 32-bit words, both holding entries of seven words.
 * Named fields reach the header bytes through BuildHeader and come back through ParseHeader, while
 * Write, Image, Read and ReadFromBuffer move header and columns as one block. A changed field
 * therefore needs BuildHeader before saving, and a loaded one is read after ParseHeader. The tests
 * allocate the columns first and then set count by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "fileio/byte_order.h"
#include "fileio/old_native_formats.h"
#include "fileio/tests/test_drawings.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using testing::ReadBytes;
using testing::TestFolder;

// The stream is a temporary, so it is closed, and the bytes flushed, at the end of the statement,
// before a test reads the file. Opening truncates, which lets a loop write the same name again.
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class OldNativeFormats : public ::testing::Test {
 protected:
  platform::RecordingUserServices user;
  // Must stay below user: members are built in order and destroyed in reverse, so the recorder
  // exists for as long as this scope points at it.
  platform::ScopedUserServices scope{&user};
};

// MBF singles: byte 3 the exponent (IEEE + 2), sign in bit 7 of byte 2.
TEST_F(OldNativeFormats, MppHeaderRealsAreMbfSingles) {
  // 5.0 is 1.25 * 2^2: the IEEE exponent 129 plus 2 gives 0x83 in byte 3, and the fraction .25 is
  // bit 5 of byte 2, 0x20. For -1.0 the sign bit alone turns byte 2 into 0x80.
  struct Case {
    double value;
    unsigned char bytes[4];
  } cases[] = {
      {1.0, {0x00, 0x00, 0x00, 0x81}},
      {5.0, {0x00, 0x00, 0x20, 0x83}},
      {-1.0, {0x00, 0x00, 0x80, 0x81}},
      {0.5, {0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    CMppConverter mpp;
    mpp.version = 1;
    mpp.scale = c.value;
    mpp.BuildHeader();
    EXPECT_EQ(0, std::memcmp(mpp.header + 4, c.bytes, 4)) << c.value;
    CMppConverter back;
    std::memcpy(back.header, mpp.header, sizeof back.header);
    back.ParseHeader();
    EXPECT_EQ(back.version, 1);
    EXPECT_DOUBLE_EQ(back.scale, c.value);
  }
}

TEST_F(OldNativeFormats, MppReadTakesWholeEntriesColumnByColumn) {
  const auto folder = TestFolder("old_mpp_read");
  // 13 bytes is one short of a 14-byte entry: (1024 + 42 + 13 - 1024) / 14 still gives 3 entries.
  for (int extra : {0, 13}) {
    constexpr int kEntries = 3;
    std::vector<unsigned char> file(1024 + 14 * kEntries + extra, 0xEE);
    for (int column = 0; column < 7; ++column)
      for (int i = 0; i < kEntries; ++i)
        StoreU16(&file[1024 + 2 * kEntries * column + 2 * i],
                 static_cast<std::uint16_t>(0x100 * column + i));
    WriteBytes(folder / "A.MPP", file);
    CMppConverter mpp;
    ASSERT_EQ(mpp.Read(folder / "A.MPP"), 0);
    ASSERT_EQ(mpp.count, kEntries) << extra;
    EXPECT_EQ(mpp.Word(2, 5), 0x502);
    EXPECT_EQ(mpp.Word(0, 6), 0x600);
    EXPECT_EQ(mpp.header[1023], 0xEE);
    // The image written back is the file without its extra bytes.
    const auto image = mpp.Image();
    EXPECT_EQ(image, std::vector<unsigned char>(file.begin(), file.begin() + 1024 + 14 * kEntries));
  }
  // A file shorter than the header still reads with result 0, only without entries; a file that is
  // not there gives 1. Neither puts a message before the user.
  WriteBytes(folder / "SHORT.MPP", std::vector<unsigned char>(1000, 0));
  CMppConverter mpp;
  EXPECT_EQ(mpp.Read(folder / "SHORT.MPP"), 0);
  EXPECT_EQ(mpp.count, 0);
  EXPECT_EQ(mpp.Read(folder / "MISSING.MPP"), 1);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(OldNativeFormats, LayerBitsAreMostSignificantFirst) {
  CMppConverter mpp;
  mpp.version = 5;
  // Cleared first because a new converter starts with layers visible; otherwise the bits set below
  // would not stand out.
  std::memset(mpp.visible_layers, 0, 256);
  mpp.visible_layers[0] = 1;
  mpp.visible_layers[7] = 1;
  mpp.visible_layers[8] = 1;
  mpp.locked_layers[255] = 1;
  mpp.BuildHeader();
  // Layer n is bit 7 - n % 8 of byte n / 8. Layers 0 and 7 give 0x80 + 0x01 = 0x81, layer 8 opens
  // the next byte with 0x80, and locked layer 255 is the lowest bit of byte 31 of its own block.
  EXPECT_EQ(mpp.header[200], 0x81);
  EXPECT_EQ(mpp.header[201], 0x80);
  EXPECT_EQ(mpp.header[248 + 31], 0x01);
  CMppConverter back;
  std::memcpy(back.header, mpp.header, 1024);
  back.ParseHeader();
  for (int n : {0, 7, 8}) EXPECT_EQ(back.visible_layers[n], 1) << n;
  for (int n : {1, 6, 9, 255}) EXPECT_EQ(back.visible_layers[n], 0) << n;
  EXPECT_EQ(back.locked_layers[255], 1);
  EXPECT_EQ(back.locked_layers[0], 0);
}

TEST_F(OldNativeFormats, OlderVersionsLeaveLaterFieldsAtTheirStart) {
  CMppConverter source;
  source.version = 5;
  source.scale = 2.0;
  source.grid_spacing_x = 500.0;
  source.point_a_x = 20.0;
  source.view_window = {0.0, -10.0, 100.0, 52.5};
  // Zeros here differ from the starting value of 1, so the check on layer 3 below can tell a field
  // left alone from one that was read.
  std::memset(source.visible_layers, 0, 256);
  std::strcpy(source.comment, "memo");
  source.BuildHeader();
  // The same header declared version 3.
  const unsigned char three[4] = {0x00, 0x00, 0x40, 0x82};
  std::memcpy(source.header, three, 4);
  CMppConverter mpp;
  std::memcpy(mpp.header, source.header, 1024);
  mpp.ParseHeader();
  EXPECT_EQ(mpp.version, 3);
  EXPECT_DOUBLE_EQ(mpp.scale, 2.0);
  EXPECT_DOUBLE_EQ(mpp.grid_spacing_x, 500.0);
  EXPECT_DOUBLE_EQ(mpp.point_a_x, 20.0);
  // The window, layers and comment are in the header bytes, yet version 3 leaves them at their
  // starting values, while scale, grid and point A are taken.
  EXPECT_DOUBLE_EQ(mpp.view_window.right, 0.0);
  EXPECT_EQ(mpp.visible_layers[3], 1);
  EXPECT_EQ(mpp.locked_layers[3], 0);
  EXPECT_STREQ(mpp.comment, "");
}

TEST_F(OldNativeFormats, MppViewsAndWindowConvertAndEmptyViewsAreZero) {
  CMppConverter mpp;
  mpp.version = 5;
  mpp.scale = 10.0;
  mpp.centre_x = 1000.0;
  mpp.centre_y = 2000.0;
  // The right edge is stored relative to the centre in scaled units: 1e9 / 10 - 1000 / 10 is far
  // above the limit and becomes 31900. Reading adds the 100 back and multiplies by 10, giving
  // 320000.
  mpp.view_window = {0.0, 0.0, 1e9, 3000.0};
  mpp.views[1] = {5.0, 5.0, 5.0, 5.0};
  mpp.views[2] = {1000.0, 1000.0, 2000.0, 2000.0};
  // Junk under view 0 shows that BuildHeader writes zeros for an empty view instead of skipping
  // it.
  std::memset(mpp.header + 280, 0x55, 12);
  mpp.BuildHeader();
  CMppConverter read;
  std::memcpy(read.header, mpp.header, 1024);
  read.ParseHeader();
  // Left X, top Y, right X clamped to the coordinate range.
  EXPECT_DOUBLE_EQ(read.view_window.left, 0.0);
  EXPECT_DOUBLE_EQ(read.view_window.top, 3000.0);
  EXPECT_DOUBLE_EQ(read.view_window.right, (31900.0 + 100.0) * 10.0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(mpp.header[280 + 12 + i], 0) << i;
  // View 0 was never set: its left equals its right, so zeros too.
  EXPECT_EQ(mpp.header[280], 0);
  EXPECT_DOUBLE_EQ(read.views[2].left, 1000.0);
  EXPECT_DOUBLE_EQ(read.views[2].right, 2000.0);
  // A view stores no bottom edge; it is rebuilt from the width. Here 2000 - 1000 * 0.625 = 1375,
  // not the 1000 that was set.
  EXPECT_DOUBLE_EQ(read.views[2].bottom, read.views[2].top - 1000.0 * 0.625);
}

TEST_F(OldNativeFormats, SavingAgainKeepsTheUninterpretedHeaderBytes) {
  const auto folder = TestFolder("old_mpp_again");
  CMppConverter first;
  // A pattern in every byte lets the comparison at the end notice any uninterpreted byte that was
  // cleared or moved. BuildHeader then lays the known fields over it.
  for (int i = 0; i < 1024; ++i) first.header[i] = static_cast<unsigned char>(i * 7 + 3);
  first.version = 5;
  first.scale = 1.0;
  first.BuildHeader();
  ASSERT_TRUE(first.Allocate(2));
  first.count = 2;
  first.SetWord(0, 0, 0xFFFF);
  ASSERT_EQ(first.Write(folder / "A.MPP"), 0);
  const std::string original = ReadBytes(folder / "A.MPP");

  CMppConverter again;
  ASSERT_EQ(again.Read(folder / "A.MPP"), 0);
  again.ParseHeader();
  // Frees the columns but must keep the header, since the bytes to preserve live only there until
  // BuildHeader and Write.
  again.Free();
  again.comment[0] = 'X';
  again.BuildHeader();
  ASSERT_TRUE(again.Allocate(1));
  again.count = 1;
  ASSERT_EQ(again.Write(folder / "A.MPP"), 0);
  const std::string written = ReadBytes(folder / "A.MPP");
  ASSERT_EQ(written.size(), 1024u + 14u);
  // Inclusive ranges that no field owns. The size check above also shows that the shorter image
  // replaced the two-entry file completely.
  for (auto [from, to] : {std::pair{16, 163}, std::pair{232, 235}, std::pair{508, 1023}})
    for (int i = from; i <= to; ++i) ASSERT_EQ(written[i], original[i]) << i;
  EXPECT_EQ(written[388], 'X');
}

TEST_F(OldNativeFormats, AFailedWriteLeavesTheOldFileAndReports) {
  const auto folder = TestFolder("old_mpp_fail");
  CMppConverter mpp;
  mpp.version = 5;
  mpp.BuildHeader();
  // The folder does not exist, so the file cannot be opened: the result is 3 and exactly one
  // message names the path.
  EXPECT_EQ(mpp.Write(folder / "missing" / "A.MPP"), 3);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "ファイルがオープンできません。\n" + (folder / "missing" / "A.MPP").string());
  CMpwConverter mpw;
  EXPECT_EQ(mpw.Write(folder / "missing" / "A.MPW"), 3);
}

TEST_F(OldNativeFormats, ColumnsGrowKeepingTheirContents) {
  CMpwConverter mpw;
  ASSERT_TRUE(mpw.AllocateDefault());
  EXPECT_EQ(mpw.capacity, 20000);
  // The last word of the last entry is the one that a copy with a wrong column length would lose;
  // the entries gained by growing must read as 0.
  mpw.SetWord(19999, 6, 0x12345678);
  ASSERT_EQ(mpw.Grow(30000), 1);
  EXPECT_EQ(mpw.capacity, 30000);
  EXPECT_EQ(mpw.Word(19999, 6), 0x12345678u);
  EXPECT_EQ(mpw.Word(29999, 6), 0u);
  mpw.count = 5;
  mpw.Free();
  EXPECT_EQ(mpw.count, 0);
  EXPECT_EQ(mpw.Grow(-1), 0);
}

TEST_F(OldNativeFormats, MpwHeaderFieldsAtTheirOffsets) {
  CMpwConverter mpw;
  EXPECT_DOUBLE_EQ(mpw.view_window.right, 100.0);
  EXPECT_DOUBLE_EQ(mpw.extents_max_y, 1.0);
  mpw.version = 6;
  mpw.scale = 0.5;
  // Lengths are divided by the scale on the way out: origin 10 / 0.5 = 20, extents -1 / 0.5 = -2
  // and 3 / 0.5 = 6. The minimum is held both as an integer at 952 and as a real at 968.
  mpw.origin_x = 10.0;  // drawing point of the file's origin while exporting
  mpw.extents_min_x = -1.0;
  mpw.extents_max_x = 3.0;
  mpw.drafter_state = 2.0;
  mpw.drafter_angle = 30.0;
  // 1e12 / 0.5 exceeds the coordinate range and is held at 2147400000, just below the 32-bit
  // signed limit.
  mpw.views[0] = {0.0, 0.0, 1e12, 1.0};
  ASSERT_TRUE(mpw.Allocate(4));
  mpw.count = 4;
  mpw.BuildHeader();
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header), 6.0);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 8), 0.5);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 16), 20.0);
  for (int offset : {88, 96, 168, 176, 248, 256}) EXPECT_DOUBLE_EQ(LoadF64(mpw.header + offset), 1000.0);
  EXPECT_EQ(LoadI32(mpw.header + 952), -2);
  EXPECT_EQ(LoadI32(mpw.header + 960), 6);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 968), -2.0);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 576), 2147400000.0);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 1072), 2.0);
  EXPECT_DOUBLE_EQ(LoadF64(mpw.header + 1144), 4.0);

  CMpwConverter back;
  std::memcpy(back.header, mpw.header, 4096);
  back.ParseHeader();
  EXPECT_EQ(back.version, 6);
  // Parsing leaves the origin in file units, 20 and not 10, and takes it off the extents before
  // scaling: (-2 - 20) * 0.5 = -11. A build followed by a parse therefore does not restore these
  // fields.
  EXPECT_DOUBLE_EQ(back.origin_x, 20.0);
  EXPECT_DOUBLE_EQ(back.extents_min_x, (-2.0 - 20.0) * 0.5);
  EXPECT_DOUBLE_EQ(back.drafter_angle, 30.0);
}

// Each bad real is dropped on its own and its field keeps its starting value; the finite version
// beside them does not rescue them.
TEST_F(OldNativeFormats, MpwHeaderRealsThatAreNotFiniteAreIgnored) {
  CMpwConverter mpw;
  StoreF64(mpw.header, 6.0);
  StoreF64(mpw.header + 8, std::numeric_limits<double>::quiet_NaN());
  StoreF64(mpw.header + 16, std::numeric_limits<double>::infinity());
  StoreF64(mpw.header + 376, std::numeric_limits<double>::quiet_NaN());
  StoreF64(mpw.header + 1080, std::numeric_limits<double>::infinity());
  mpw.ParseHeader();
  EXPECT_DOUBLE_EQ(mpw.scale, 1.0);
  EXPECT_DOUBLE_EQ(mpw.origin_x, 0.0);
  EXPECT_DOUBLE_EQ(mpw.view_window.right, 100.0);
  EXPECT_DOUBLE_EQ(mpw.drafter_angle, 0.0);
}

TEST_F(OldNativeFormats, MpwFileAndClipboardImages) {
  const auto folder = TestFolder("old_mpw");
  CMpwConverter mpw;
  mpw.version = 6;
  ASSERT_TRUE(mpw.Allocate(2));
  mpw.count = 2;
  mpw.SetWord(0, 0, 0x0203);
  mpw.SetWord(0, 6, 0xCAFEBABE);
  mpw.SetWord(1, 0, 0x0000FFFF);
  // Comes after count is set, because the header carries the count at offset 1144 and
  // ReadFromBuffer relies on it.
  mpw.BuildHeader();
  ASSERT_EQ(mpw.Write(folder / "A.MPW"), 0);
  std::string bytes = ReadBytes(folder / "A.MPW");
  ASSERT_EQ(bytes.size(), 4096u + 56u);
  bytes += std::string(27, '\0');  // less than one more entry
  std::ofstream(folder / "B.MPW", std::ios::binary) << bytes;
  CMpwConverter file;
  ASSERT_EQ(file.Read(folder / "B.MPW"), 0);
  EXPECT_EQ(file.count, 2);
  EXPECT_EQ(file.Word(0, 6), 0xCAFEBABEu);
  EXPECT_EQ(file.Word(1, 0), 0x0000FFFFu);

  const std::vector<unsigned char> image = mpw.Image();
  CMpwConverter pasted;
  ASSERT_EQ(pasted.ReadFromBuffer(image.data(), image.size()), 0);
  EXPECT_EQ(pasted.count, 2);
  EXPECT_EQ(pasted.Word(0, 0), 0x0203u);

  // A count whose columns the block does not hold, or that is no number, is refused.
  struct Bad {
    double count;
    std::size_t size;
  } bad[] = {{3.0, image.size()},
             {2.0, image.size() - 1},
             {-1.0, image.size()},
             {std::numeric_limits<double>::quiet_NaN(), image.size()},
             {1e300, image.size()},
             {0.0, 100}};
  // With count 3 the block would need 4096 + 3 * 28 = 4180 bytes but has 4152; the second case
  // lacks just one byte. The last is shorter than a header, so its count of 0 does not help. A
  // refusal returns 2 and leaves no entries.
  for (const Bad& b : bad) {
    std::vector<unsigned char> copy = image;
    StoreF64(copy.data() + 1144, b.count);
    CMpwConverter refused;
    EXPECT_EQ(refused.ReadFromBuffer(copy.data(), b.size), 2) << b.count << " " << b.size;
    EXPECT_EQ(refused.count, 0);
  }
  // A bare header with count 0 is a valid, empty block, unlike the 100-byte case above.
  std::vector<unsigned char> empty(4096, 0);
  CMpwConverter none;
  EXPECT_EQ(none.ReadFromBuffer(empty.data(), empty.size()), 0);
  EXPECT_EQ(none.count, 0);
}

}  // namespace
}  // namespace fileio
